#pragma once
// Sub-page 9: the two control pads (frames 44, 45).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::steuerpads {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::steuerpads
