#include "editoren/funktionssequenzen.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::funktionssequenzen {

void verbinden(hauptfenster::Hauptfenster&) {}

// Until the page's editor is built these keep the program consistent and draw nothing.
void f_seq_umschalten(hauptfenster::Hauptfenster& h) {
    h.f_seq_nr = h.xts_f_seq.aktiver_tab() + 1;
}
void f_seq_anzeigen(hauptfenster::Hauptfenster&) {}
void f_seq_uebernehmen(hauptfenster::Hauptfenster&) {}
void f_seq_zelle_uebernehmen(hauptfenster::Hauptfenster&) {}
void f_seq_tabelle_aufbauen(hauptfenster::Hauptfenster&) {}
void f_seq_schritt_funktion_setzen(hauptfenster::Hauptfenster&, int) {}

}  // namespace editoren::funktionssequenzen
