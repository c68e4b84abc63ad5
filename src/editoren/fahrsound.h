#pragma once
// Sub-page 3: driving-sound options, driving sound 2, driving noises and gears (frames
// 12..15).

#include "formular/elemente.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::fahrsound {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The four thresholds between n gears (n <= 0: none used) for the neutral point N
// (0..255): forward from N up to 255, reverse from N down to 0; unused ones are 255
// forward and 0 reverse.
std::array<int, 4> schwellen_verteilen(int n, int neutral, bool vorwaerts);

// Click of cmb_fg_vw (vorwaerts) or cmb_fg_rw: spreads the thresholds of that direction
// over its gear count (CV016..019 or CV020..023) and redraws the gear diagram.
void gaenge_verteilen(hauptfenster::Hauptfenster& h, bool vorwaerts);

// Click of a CV470 box: drive sound 2's options that exclude each other (bits 4, 5, 6
// and the switch-off delay CV094); marks the project changed.
void fahrsound2_anwenden(hauptfenster::Hauptfenster& h);
// The same without the mark.
void fahrsound2_abhaengigkeiten(hauptfenster::Hauptfenster& h);

// The gear diagram (gangdiagramm.cpp). draw_fg redraws it from the fields: thresholds,
// gear names, speed lines with their handles and, while the diagnosis window is open, the
// live position.
void draw_fg(hauptfenster::Hauptfenster& h);
// One line from (x1, y1) to (x2, y2) in throttle steps and percent. Its colour names its
// handles: a speed line (blue 255 or 247) gets one at each end, a threshold line (red 247
// or 239) one at its end; each handle goes into the diagram's handle list.
void fg_linie_zeichnen(hauptfenster::Hauptfenster& h, double x1, double y1, double x2, double y2,
                       formular::Farbe farbe);
// The CV a handle colour stands for: (247, 8(i-1), 8) forward threshold i = CV015+i,
// (239, ..) reverse CV019+i, (8 | 16, 8(g-1), 255 | 247) start | end speed of forward |
// reverse gear g; 0 for any other colour.
int griff_cv(formular::Farbe farbe);
// The throttle value and percentage under a mouse position (twips), rounded, with the
// scale of the last drawing; none while the picture is too small to have a scale.
std::optional<std::pair<double, double>> fg_wert_an(const hauptfenster::Hauptfenster& h, double x, double y);
// Mouse events of pic_fg: a left press on a handle starts a drag (cross pointer), each move
// moves the dragged CV within its limits and redraws, and names the handle under the mouse
// in lab_fg; the release ends the drag.
void fg_maus_bewegt(hauptfenster::Hauptfenster& h, const formular::Mausereignis& m);
void fg_maus_runter(hauptfenster::Hauptfenster& h, const formular::Mausereignis& m);
void fg_maus_hoch(hauptfenster::Hauptfenster& h, const formular::Mausereignis& m);
// Wires the diagram's button and mouse events; run by verbinden.
void diagramm_verbinden(hauptfenster::Hauptfenster& h);
// The diagnosis window gives the live throttle-table position it shows (its text).
void live_position_setzen(hauptfenster::Hauptfenster& h, const QString& position);

}  // namespace editoren::fahrsound
