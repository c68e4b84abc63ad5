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

// Wires the parameter rule of the outputs and the light options (ausgaenge_optionen.cpp).
void lichtoptionen_verbinden(hauptfenster::Hauptfenster& h);

// Click of cmb_ausgang i (outputs 1..16 = 0..15): the parameter fields the function
// needs, with their tooltips and starting values, and the output's name field.
void ausgang_gewaehlt(hauptfenster::Hauptfenster& h, int i);

// The hazard lights after the hazard brake light (CV476 bit 3) only with that brake light
// (CV472 bit 1): without it the box is disabled and clear.
void warnblinken_freigeben(hauptfenster::Hauptfenster& h);

// The American blinker mode (CV005 bit 3) for the outputs on functions 13 and 14, after
// a CV005 box was clicked.
void blinkermodus_anwenden(hauptfenster::Hauptfenster& h);

// Redraws the light-switch table from lichtschalter_masken: rows of the positions the
// two lists leave out are hidden, and the grid is as high as the rows shown.
void lichtschalter_tabelle_anzeigen(hauptfenster::Hauptfenster& h);
// Wires the two position lists and the grid's mouse press (lichtschalter.cpp).
void lichtschalter_verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::ausgaenge
