#pragma once
// Sub-page 1: module configuration, volume, battery watch, WAV player, multi-function,
// battle unit and Bluetooth controller (frames 0..3, 21, 48, 49).

#include <QString>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::modul {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The thresholds a battery type presets: CV213 (charge) and CV212 (under-voltage) as
// the fields show them; empty for entry 0, the manual setting.
struct Akkuvorgabe {
    QString laden;
    QString unterspannung;
};
Akkuvorgabe akkuvorgabe(int eintrag);

// Click of cmb_akku: writes the chosen type's thresholds without turning the list back
// to the manual setting, and marks the project changed.
void akku_gewaehlt(hauptfenster::Hauptfenster& h);

// The information box on the diagnosis recording (CV007 bit 0), once per run while the
// bit is ticked. Every Click of a CV007 box runs it first; a page that rewires those
// boxes for its own rule must keep calling it.
void diagnose_hinweis(hauptfenster::Hauptfenster& h);

}  // namespace editoren::modul
