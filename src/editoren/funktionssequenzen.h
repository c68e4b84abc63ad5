#pragma once
// Sub-page 12: the function sequences (frame 34).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::funktionssequenzen {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Shows the function sequence of the active xts_f_seq tab.
void f_seq_umschalten(hauptfenster::Hauptfenster& h);

// Shows the record of the function sequence f_seq_nr in the grid.
void f_seq_anzeigen(hauptfenster::Hauptfenster& h);

// Commits the shown function sequence into its record.
void f_seq_uebernehmen(hauptfenster::Hauptfenster& h);

// Commits the open cell of the floating picker into the grid and the record.
void f_seq_zelle_uebernehmen(hauptfenster::Hauptfenster& h);

// The step picker chose function nr: the function byte of the step under the grid's
// current row and that cell's text take it.
void f_seq_schritt_funktion_setzen(hauptfenster::Hauptfenster& h, int nr);

// Rebuilds the function-sequence grid from its header fields.
void f_seq_tabelle_aufbauen(hauptfenster::Hauptfenster& h);

}  // namespace editoren::funktionssequenzen
