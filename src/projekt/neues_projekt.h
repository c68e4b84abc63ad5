#pragma once
// New: the project becomes an unnamed one with the program's defaults.

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

void neues_projekt(hauptfenster::Hauptfenster& h);
// File menu New (and the toolbar's New): the unsaved-changes question, then New.
void neu_befehl(hauptfenster::Hauptfenster& h);
// Wires New and the reset buttons; run once by the window's constructor.
void neu_und_ruecksetzen_verbinden(hauptfenster::Hauptfenster& h);

// Every step of servo sequence j (0, 1) at home position and slowest speed.
void servosequenz_leeren(hauptfenster::Hauptfenster& h, int j);

// Reset button knopf 0..16 restores its section and marks the project changed.
// Buttons 6..16 ask first when fragen is set; No changes nothing.
void reset_ausfuehren(hauptfenster::Hauptfenster& h, int knopf, bool fragen);

}  // namespace projekt
