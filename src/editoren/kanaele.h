#pragma once
// Sub-page 6: proportional channels, their inversion, thresholds and trigger delays
// (frames 17..20), and the channel lists of the other pages that take a channel.

#include <QString>

namespace formular {
class Liste;
}
namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::kanaele {

// Wires the handlers of the page's controls and of every channel list; run once by the
// window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// Click of a channel list (cmb_prop_volume, cmb_fahrsound_2, cmb_motor 0/1,
// cmb_servo_direkt 0..5): the channel it now holds is taken from the consumers that
// may not share it, then the consumer's own rule runs.
void kanal_gewaehlt(hauptfenster::Hauptfenster& h, formular::Liste& liste);

// Shows the pickers of the channel of the active xts_prop tab, with the reason why they
// are disabled when another consumer holds the channel.
void prop_kanal_anzeigen(hauptfenster::Hauptfenster& h);

// The reason text of lab_prop_verfuegbar for channel c ("" = the channel is free).
QString prop_belegt_grund(hauptfenster::Hauptfenster& h, int c);

// Redraws the channel-threshold diagram.
void draw_prop(hauptfenster::Hauptfenster& h);

}  // namespace editoren::kanaele
