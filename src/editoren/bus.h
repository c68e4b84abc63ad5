#pragma once
// Sub-page 5: bus receiver and digital switches (frames 4, 46), with the boxes of CV476
// and CV477 wherever they stand.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::bus {

// Wires the handlers of the page's controls and of every CV476 and CV477 box; run once
// by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The rule every CV476 box runs after box index was clicked: 16 channels while a bus
// receiver is ticked, else 8; the receivers exclude each other and the Bluetooth
// controller; EasyBus takes servo output 1 and servo sequence 1.
void empfaenger_optionen_anwenden(hauptfenster::Hauptfenster& h, int index);

// EasyBus (CV476 bit 5) takes servo output 1 and servo sequence 1: their boxes are then
// disabled and clear.
void easybus_freigeben(hauptfenster::Hauptfenster& h);

// Click of CV477 box index: the Bluetooth controller (bit 3) unticks the bus receivers.
void cv477_klick(hauptfenster::Hauptfenster& h, int index);

}  // namespace editoren::bus
