#pragma once
// Sub-page 3: driving-sound options, driving sound 2, driving noises and gears (frames
// 12..15).

#include <array>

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

// Redraws the gear diagram.
void draw_fg(hauptfenster::Hauptfenster& h);

}  // namespace editoren::fahrsound
