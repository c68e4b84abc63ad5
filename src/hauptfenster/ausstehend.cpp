// Routines that start-up, the loader, New and the pages call at their place and whose
// full behaviour comes with the configuration editors, the function picker, the sound
// page and the SD card. Each keeps the program consistent until then; delete a line
// here when its routine is built.

#include "hauptfenster/hauptfenster.h"

namespace hauptfenster {

void Hauptfenster::sd_laufwerk_markieren() {}
void Hauptfenster::a_seq_uebernehmen() {}
void Hauptfenster::f_seq_uebernehmen() {}
void Hauptfenster::a_seq_zelle_uebernehmen() {}
void Hauptfenster::f_seq_zelle_uebernehmen() {}
void Hauptfenster::spaltentitel_zeichnen() {}
void Hauptfenster::a_seq_tabelle_aufbauen() {}
void Hauptfenster::f_seq_tabelle_aufbauen() {}
void Hauptfenster::s_seq_tabelle_aufbauen() {}
void Hauptfenster::prop_kanal_anzeigen() {}
void Hauptfenster::sd_laufwerk_pruefen() {}
void Hauptfenster::funktionsauswahl_vorladen() {}
void Hauptfenster::funktionsnamen_aktualisieren() {}
void Hauptfenster::draw_fg() {}
void Hauptfenster::draw_prop() {}
void Hauptfenster::servo34_optionen_anwenden() {}
void Hauptfenster::servo_regler_beschriften(int) {}
void Hauptfenster::empfaenger_optionen_anwenden(int) {}
void Hauptfenster::nautic_trupo_freigeben() {}
void Hauptfenster::beschriftungen_aktualisieren() {}

// Sequence editors, light-switch table and throttle curve: New and the resets call
// these; until the editors exist they only keep which sequence counts as shown.
void Hauptfenster::a_seq_umschalten() { a_seq_nr = xts_a_seq.aktiver_tab() + 1; }
void Hauptfenster::f_seq_umschalten() { f_seq_nr = xts_f_seq.aktiver_tab() + 1; }
void Hauptfenster::a_seq_anzeigen() {}
void Hauptfenster::f_seq_anzeigen() {}
void Hauptfenster::lichtschalter_tabelle_anzeigen() {}
void Hauptfenster::gaskurve_zeichnen() {}
void Hauptfenster::gaskurve_umschalten() {}
}  // namespace hauptfenster
