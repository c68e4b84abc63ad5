#include "editoren/eingaben.h"

#include "editoren/ausgangssequenzen.h"
#include "editoren/cv_felder.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/sequenzkern.h"
#include "editoren/servosequenzen.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projektmodell.h"
#include "sound/soundseite.h"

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

// An open list holds a choice its cell does not show yet. A choice its cell shows was
// taken when it was made: taking it again would only mark the project changed, at every
// page switch and every command.
bool neue_wahl(const formular::Liste& l, const formular::Gitter& g) {
    return l.visible() && l.list_index() >= 0 && l.text() != g.text();
}

template <class T>
bool gehoert_zu(const formular::Steuerfeld<T>& feld, const formular::Steuerelement& e) {
    return feld.hat(e.index()) && &feld[e.index()] == &e;
}

// The field being typed in, taken by its own leaving rule while it keeps the focus.
bool fokus_feld_uebernehmen(Hauptfenster& h) {
    auto* f = dynamic_cast<formular::Textfeld*>(h.fokus());
    if (!f) return true;
    if (gehoert_zu(h.konfig.txt_cv, *f)) return cv_felder::fokus_feld_pruefen(h);
    if (gehoert_zu(h.zeilen.txt_volume, *f)) return sound::volumen_uebernehmen(h, f->index());
    // The other fields' leaving refuses nothing (a sound row's file name, an output name
    // refresh the names): their rule runs as it is.
    if (f->bei_fokus_verloren) f->bei_fokus_verloren();
    return true;
}

// Field n's own range check on its text (no message, nothing written).
bool im_bereich(Hauptfenster& h, int n) {
    if (!h.konfig.txt_cv.hat(n)) return true;
    const auto text = [&h](int m) { return h.konfig.txt_cv.hat(m) ? h.konfig.txt_cv[m].text() : QString(); };
    return cv_felder::pruefen(n, text(n), {text, false}).angenommen;
}

}  // namespace

bool eingabe_abgelehnt(Hauptfenster& h) {
    // What the takeover writes before a check (a loop field clamped, a partner set) lies
    // within its field's range, so a value in range now is never refused later.
    if (auto* f = dynamic_cast<formular::Textfeld*>(h.fokus())) {
        if (gehoert_zu(h.konfig.txt_cv, *f) && h.cv_text_beim_fokus.count(f->index()) && !im_bereich(h, f->index()))
            return true;
        if (gehoert_zu(h.zeilen.txt_volume, *f) && !sound::volumen_gueltig(f->text())) return true;
    }
    const bool a_gezeigt = h.a_seq_nr >= 1 && h.a_seq_nr <= projekt::anzahl_sequenzen;
    const bool f_gezeigt = h.f_seq_nr >= 1 && h.f_seq_nr <= projekt::anzahl_sequenzen;
    for (int n : {350, 351, 352})
        if (a_gezeigt && !im_bereich(h, n)) return true;
    for (int n : {353, 354, 355})
        if (f_gezeigt && !im_bereich(h, n)) return true;
    return false;
}

bool eingaben_uebernehmen(Hauptfenster& h) {
    // The open lists first: the checks below may rebuild the grids under them.
    auto& s = h.sequenzelemente;
    if (neue_wahl(s.cmb_seq, s.tab_seq)) ausgaenge::a_seq_zelle_uebernehmen(h);
    if (neue_wahl(s.cmb_f_seq, s.tab_f_seq)) funktionssequenzen::f_seq_zelle_uebernehmen(h);
    for (int j : {0, 1})
        if (neue_wahl(s.cmb_servo_seq[j], s.tab_servo_seq[j])) servos::s_seq_zelle_uebernehmen(h, j);
    if (!fokus_feld_uebernehmen(h)) return false;
    const bool a_gezeigt = h.a_seq_nr >= 1 && h.a_seq_nr <= projekt::anzahl_sequenzen;
    const bool f_gezeigt = h.f_seq_nr >= 1 && h.f_seq_nr <= projekt::anzahl_sequenzen;
    if (!kopf_pruefen(h, {350, 351, 352}, a_gezeigt ? h.sequenzen.a_seq(h.a_seq_nr) : nullptr)) return false;
    return kopf_pruefen(h, {353, 354, 355}, f_gezeigt ? h.sequenzen.f_seq(h.f_seq_nr) : nullptr);
}

}  // namespace editoren
