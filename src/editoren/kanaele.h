#pragma once
// Sub-page 6: proportional channels, their inversion, thresholds and trigger delays
// (frames 17..20), and the channel lists of the other pages that take a channel.

#include <QString>

#include <array>

namespace formular {
class Liste;
struct Mausereignis;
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

// Whether the twelve pickers of channel c (3..16) act: no switch system, control pad,
// Bluetooth controller or channel list holds the channel.
bool prop_kanal_frei(const hauptfenster::Hauptfenster& h, int c);
// The reason text of lab_prop_verfuegbar for channel c ("" when the channel is free).
QString prop_belegt_grund(const hauptfenster::Hauptfenster& h, int c);

// The channel-threshold diagram (kanaldiagramm.cpp). draw_prop redraws it for the channel
// of the active tab: its zones, the four threshold lines with their handles and the zone
// letters.
void draw_prop(hauptfenster::Hauptfenster& h);
// The threshold CVs t1..t4 of channel c (2..16): t1, t2 above neutral, t3, t4 below.
std::array<int, 4> schwellen_cvs(int c);
// Mouse events of pic_prop: a left press on a handle starts a drag (cross pointer); each
// move then puts the threshold under the mouse within its limits and shows its value
// at the top; the release ends the drag and redraws.
void prop_maus_bewegt(hauptfenster::Hauptfenster& h, const formular::Mausereignis& m);
void prop_maus_runter(hauptfenster::Hauptfenster& h, const formular::Mausereignis& m);
void prop_maus_hoch(hauptfenster::Hauptfenster& h, const formular::Mausereignis& m);
// Wires the diagram's button and mouse events; run by verbinden.
void diagramm_verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::kanaele
