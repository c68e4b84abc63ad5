#pragma once
// Sub-page 3: driving-sound options, driving sound 2, driving noises and gears (frames
// 12..15).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::fahrsound {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Redraws the gear diagram.
void draw_fg(hauptfenster::Hauptfenster& h);

}  // namespace editoren::fahrsound
