#include "editoren/ausgaenge.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::ausgaenge {

void verbinden(hauptfenster::Hauptfenster& h) { lichtoptionen_verbinden(h); }

// Until the page's editor is built these keep the program consistent and draw nothing.
void lichtschalter_tabelle_anzeigen(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::ausgaenge
