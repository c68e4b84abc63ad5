#pragma once
// Sub-page 10: outputs, output and light options, the light-switch table and the output
// sequences (frames 30..33).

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

// The American blinker mode (CV005 bit 3) for the outputs on functions 13 and 14, after
// a CV005 box was clicked.
void blinkermodus_anwenden(hauptfenster::Hauptfenster& h);

// Redraws the light-switch table from lichtschalter_masken.
void lichtschalter_tabelle_anzeigen(hauptfenster::Hauptfenster& h);

// Shows the output sequence of the active xts_a_seq tab.
void a_seq_umschalten(hauptfenster::Hauptfenster& h);

// Shows the record of the output sequence a_seq_nr in the grid.
void a_seq_anzeigen(hauptfenster::Hauptfenster& h);

// Commits the shown output sequence into its record.
void a_seq_uebernehmen(hauptfenster::Hauptfenster& h);

// Commits the open cell of the floating list cmb_seq into the grid and the record.
void a_seq_zelle_uebernehmen(hauptfenster::Hauptfenster& h);

// Rebuilds the output-sequence grid from its header fields.
void a_seq_tabelle_aufbauen(hauptfenster::Hauptfenster& h);

}  // namespace editoren::ausgaenge
