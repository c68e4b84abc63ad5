#include "editoren/nautic.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::nautic {

void verbinden(hauptfenster::Hauptfenster&) {}

// Until the page's editor is built these keep the program consistent and draw nothing.
void nautic_trupo_freigeben(hauptfenster::Hauptfenster&) {}
void nautic_memory_pruefen(hauptfenster::Hauptfenster&, int, int, int) {}

}  // namespace editoren::nautic
