// The busy lock and the status line.

#include "hauptfenster/hauptfenster.h"
#include "projekt/soundmodul.h"

namespace hauptfenster {

namespace {
// The lock has no state of its own: it is the enabled state of these controls,
// always set all together, so it is not counted.
void sperre_setzen(Hauptfenster& h, bool frei) {
    h.cmd_daten_uebertragen[0].set_enabled(frei);
    h.cmd_daten_uebertragen[1].set_enabled(frei);
    for (Menueeintrag* m : {&h.mnu_datei, &h.mnu_sdcard, &h.mnu_datenkabel, &h.mnu_sprache, &h.mnu_hilfe})
        m->set_enabled(frei);
    for (Registerleiste* x : {&h.xts_main, &h.xts_konfig, &h.xts_fahrsound, &h.xts_prop, &h.xts_nautic,
                              &h.xts_a_seq, &h.xts_f_seq, &h.xts_servo, &h.xts_steuerpads,
                              &h.xts_motoren})
        x->set_enabled(frei);
    for (int i = 0; i < Soundzeilen::anzahl; ++i) {
        h.zeilen.cmd_open[i].set_enabled(frei);
        h.zeilen.cmd_delete[i].set_enabled(frei);
        h.zeilen.cmd_play[i].set_enabled(frei);
    }
    h.cmd_m_lnk_3[1].set_enabled(frei);
    projekt::warten(0);
}
}  // namespace

void Hauptfenster::bedienung_sperren() { sperre_setzen(*this, false); }

void Hauptfenster::bedienung_freigeben() {
    sperre_setzen(*this, true);
    angefragtes_schliessen();
}

bool Hauptfenster::befehl_haelt_fenster() const { return upload_laeuft || kabel_belegt || bedienung_gesperrt(); }

void Hauptfenster::angefragtes_schliessen() {
    // An upload shows its verdict first and then closes the window itself.
    if (schliessen_angefragt && !befehl_haelt_fenster()) {
        schliessen_angefragt = false;
        benutzer_schliessen();
    }
}

void Hauptfenster::status_konfiguration_changed() {
    if (zustand.laden_aktiv) return;
    lab_status.set_caption(text(233) + text(234) + text(235) + text(236));
}

}  // namespace hauptfenster
