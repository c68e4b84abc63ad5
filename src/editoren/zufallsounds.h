#pragma once
// Sub-page 4: random sounds (frame 16).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::zufallsounds {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::zufallsounds
