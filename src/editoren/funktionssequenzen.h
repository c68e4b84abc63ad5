#pragma once
// Sub-page 12: the function-sequence editor on frame 34: the header fields 353..355, the
// mode options, the tab strip of the eight sequences, the grid tab_f_seq with the step
// picker uctr_funktion(276) and the floating list cmb_f_seq, and the popup menu
// mnu_f_seq. The records are bytes of h.sequenzen; everything here runs without a window
// shown.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::funktionssequenzen {

// Whether a step may hold function nr: a function number, but no function sequence. The
// import refuses a file with another, the loader makes another none.
bool schrittfunktion(int nr);

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Shows the function sequence of the active xts_f_seq tab (committing the one shown
// first when the tab is unchanged).
void f_seq_umschalten(hauptfenster::Hauptfenster& h);

// Writes the record of f_seq_nr into the header fields and mode options and rebuilds
// the grid.
void f_seq_anzeigen(hauptfenster::Hauptfenster& h);

// Commits the shown function sequence into its record (the step functions are written
// by the step picker at once).
void f_seq_uebernehmen(hauptfenster::Hauptfenster& h);

// Takes the floating list's choice into the current cell and commits.
void f_seq_zelle_uebernehmen(hauptfenster::Hauptfenster& h);

// The step picker chose function nr: the function byte of the step under the grid's
// current row and that cell's text take it.
void f_seq_schritt_funktion_setzen(hauptfenster::Hauptfenster& h, int nr);

// Rebuilds the function-sequence grid from the record and the header fields.
void f_seq_tabelle_aufbauen(hauptfenster::Hauptfenster& h);

// The popup menu's commands on the current cell.
void f_seq_schritt_loeschen(hauptfenster::Hauptfenster& h);
void f_seq_schritt_einfuegen(hauptfenster::Hauptfenster& h);
void f_seq_exportieren(hauptfenster::Hauptfenster& h);
void f_seq_importieren(hauptfenster::Hauptfenster& h);

}  // namespace editoren::funktionssequenzen
