#pragma once
// The output-sequence editor on frame 33: the header fields 350..352, the 16 output boxes,
// the immediate-stop box, the tab strip of the eight sequences, the grid tab_seq with its
// floating list cmb_seq and the popup menu mnu_a_seq. The records are bytes of
// h.sequenzen; everything here runs without a window shown.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::ausgaenge {

// Wires the editor's controls and menu items; run once by the window's constructor.
void a_seq_verbinden(hauptfenster::Hauptfenster& h);

// Shows the output sequence of the active xts_a_seq tab (committing the one shown first
// when the tab is unchanged).
void a_seq_umschalten(hauptfenster::Hauptfenster& h);

// Writes the record of a_seq_nr into the header fields and boxes and rebuilds the grid.
void a_seq_anzeigen(hauptfenster::Hauptfenster& h);

// Commits the shown output sequence into the record of a_seq_nr.
void a_seq_uebernehmen(hauptfenster::Hauptfenster& h);

// Takes the floating list's choice into the current cell and commits.
void a_seq_zelle_uebernehmen(hauptfenster::Hauptfenster& h);

// Rebuilds the grid from the record and the header fields and boxes as shown.
void a_seq_tabelle_aufbauen(hauptfenster::Hauptfenster& h);

// The popup menu's commands on the current cell.
void a_seq_schritt_loeschen(hauptfenster::Hauptfenster& h);
void a_seq_schritt_einfuegen(hauptfenster::Hauptfenster& h);
void a_seq_ausgang_kopieren(hauptfenster::Hauptfenster& h);
void a_seq_exportieren(hauptfenster::Hauptfenster& h);
void a_seq_importieren(hauptfenster::Hauptfenster& h);

}  // namespace editoren::ausgaenge
