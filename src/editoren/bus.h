#pragma once
// Sub-page 5: bus receiver and digital switches (frames 4, 46).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::bus {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The rule between the bus-receiver boxes (CV476 bits 0..2) after box index changed.
void empfaenger_optionen_anwenden(hauptfenster::Hauptfenster& h, int index);

}  // namespace editoren::bus
