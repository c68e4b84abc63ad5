#include "editoren/ausgaenge.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::ausgaenge {

void verbinden(hauptfenster::Hauptfenster& h) { lichtoptionen_verbinden(h); }

// Until the page's editor is built these keep the program consistent and draw nothing.
void lichtschalter_tabelle_anzeigen(hauptfenster::Hauptfenster&) {}
void a_seq_umschalten(hauptfenster::Hauptfenster& h) {
    h.a_seq_nr = h.xts_a_seq.aktiver_tab() + 1;
}
void a_seq_anzeigen(hauptfenster::Hauptfenster&) {}
void a_seq_uebernehmen(hauptfenster::Hauptfenster&) {}
void a_seq_zelle_uebernehmen(hauptfenster::Hauptfenster&) {}
void a_seq_tabelle_aufbauen(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::ausgaenge
