#pragma once
// Sub-page 10: outputs, output and light options, the light-switch table and the output
// sequences (frames 30..33).

#include "editoren/ausgangssequenzen.h"

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::ausgaenge {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Redraws the light-switch table from lichtschalter_masken.
void lichtschalter_tabelle_anzeigen(hauptfenster::Hauptfenster& h);

}  // namespace editoren::ausgaenge
