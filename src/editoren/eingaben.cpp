#include "editoren/eingaben.h"

#include "editoren/ausgangssequenzen.h"
#include "editoren/cv_felder.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/sequenzkern.h"
#include "editoren/servosequenzen.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projektmodell.h"

namespace editoren {

using hauptfenster::Hauptfenster;

namespace {

// Header fields that make no header the controller takes (a value typed and never left)
// are checked as leaving them does, in the order steps, loop start, loop end; a refused
// value gives way to the record's. A header that holds is left as it is.
bool kopf_pruefen(Hauptfenster& h, const sequenzkern::Kopffelder& k, const std::uint8_t* datensatz) {
    using sequenzkern::feldzahl;
    if (!datensatz ||
        projekt::sequenzkopf_stimmig(feldzahl(h, k.schritte), feldzahl(h, k.start), feldzahl(h, k.ende)))
        return true;
    const int felder[] = {k.schritte, k.start, k.ende};
    for (int i = 0; i < 3; ++i)
        if (!cv_felder::feld_pruefen(h, felder[i], QString::number(datensatz[i]))) return false;
    return true;
}

}  // namespace

bool eingaben_uebernehmen(Hauptfenster& h) {
    // The open lists first: the checks below may rebuild the grids under them.
    auto& s = h.sequenzelemente;
    if (s.cmb_seq.visible()) ausgaenge::a_seq_zelle_uebernehmen(h);
    if (s.cmb_f_seq.visible()) funktionssequenzen::f_seq_zelle_uebernehmen(h);
    servos::s_seq_listen_uebernehmen(h);
    if (!cv_felder::fokus_feld_pruefen(h)) return false;
    const bool a_gezeigt = h.a_seq_nr >= 1 && h.a_seq_nr <= projekt::anzahl_sequenzen;
    const bool f_gezeigt = h.f_seq_nr >= 1 && h.f_seq_nr <= projekt::anzahl_sequenzen;
    if (!kopf_pruefen(h, {350, 351, 352}, a_gezeigt ? h.sequenzen.a_seq(h.a_seq_nr) : nullptr)) return false;
    return kopf_pruefen(h, {353, 354, 355}, f_gezeigt ? h.sequenzen.f_seq(h.f_seq_nr) : nullptr);
}

}  // namespace editoren
