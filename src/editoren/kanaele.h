#pragma once
// Sub-page 6: proportional channels, their inversion, thresholds and trigger delays
// (frames 17..20).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::kanaele {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Shows the pickers of the channel of the active xts_prop tab.
void prop_kanal_anzeigen(hauptfenster::Hauptfenster& h);

// Redraws the channel-threshold diagram.
void draw_prop(hauptfenster::Hauptfenster& h);

}  // namespace editoren::kanaele
