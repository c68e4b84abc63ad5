/*
 * Wires the outputs sub-page by running the light-options wiring and then the light-switch table's
 * wiring.
 */
#include "editoren/ausgaenge.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::ausgaenge {

void verbinden(hauptfenster::Hauptfenster& h) {
    lichtoptionen_verbinden(h);
    lichtschalter_verbinden(h);
}

}  // namespace editoren::ausgaenge
