#pragma once
// The servo-sequence editors on frames 37 and 38: one grid per servo with its floating
// position or time list, the popup menu mnu_s_seq and the .s_seq files. The steps are
// held as display texts in h.s_seq_pos and h.s_seq_speed (rows 1..10, column = servo);
// the step counts are CV401 and CV402.

#include <QString>
#include <QStringList>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::servos {

// Wires grids, lists and menu items; run once by the window's constructor.
void s_seq_verbinden(hauptfenster::Hauptfenster& h);

// The list entries and the entry a cell's number t preselects: positions 1,000..2,000 ms
// (extended path 0,700..2,300 ms) and times 0,1..25,5 s.
QStringList positionsliste(bool erweitert);
QStringList zeitliste();
int positionsindex(double t, bool erweitert);
int zeitindex(double t);

// Takes list j's text into the current cell and the text table; marks the project.
void s_seq_zelle_uebernehmen(hauptfenster::Hauptfenster& h, int j);
// Takes over each servo list that is open (before a save, the SD write, the cable send).
void s_seq_listen_uebernehmen(hauptfenster::Hauptfenster& h);

// The popup menu's commands on servo h.s_seq_nr.
void s_seq_schritt_loeschen(hauptfenster::Hauptfenster& h);
void s_seq_schritt_einfuegen(hauptfenster::Hauptfenster& h);
void s_seq_exportieren(hauptfenster::Hauptfenster& h);
void s_seq_importieren(hauptfenster::Hauptfenster& h);

}  // namespace editoren::servos
