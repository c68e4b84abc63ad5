#include "editoren/bus.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::bus {

void verbinden(hauptfenster::Hauptfenster&) {}

// Until the page's editor is built these keep the program consistent and draw nothing.
void empfaenger_optionen_anwenden(hauptfenster::Hauptfenster&, int) {}

}  // namespace editoren::bus
