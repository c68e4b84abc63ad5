#pragma once
// Sub-page 8: TRUPO rows and their trigger delays (frames 28, 29).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::trupo {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::trupo
