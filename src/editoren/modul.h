#pragma once
// Sub-page 1: module configuration, volume, battery watch, WAV player, multi-function,
// battle unit and Bluetooth controller (frames 0..3, 21, 48, 49).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::modul {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

}  // namespace editoren::modul
