#pragma once
// Sub-page 9: the two control pads (frames 44, 45).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::steuerpads {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Click of a pad type list: the pad type in use has eleven buttons per group, so the
// twelfth picker of each group goes away and its function is cleared.
void typ_gewaehlt(hauptfenster::Hauptfenster& h);

}  // namespace editoren::steuerpads
