#pragma once
// Sub-page 11: servos 1..4, the infrared-module servos and the servo sequences (frames
// 35..42).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::servos {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The options of servos 3 and 4 that their output boxes allow.
void servo34_optionen_anwenden(hauptfenster::Hauptfenster& h);

// Writes the value label of servo slider index.
void servo_regler_beschriften(hauptfenster::Hauptfenster& h, int index);

// Direct control of the servo of cmb_servo_direkt k (0, 1 infrared-module servos, 2..5
// servos 1..4) after its channel list was clicked.
void direktsteuerung_anwenden(hauptfenster::Hauptfenster& h, int k);

// Servo outputs 1 and 2 against servo sequences 1 and 2, after a CV005 box was clicked.
void servoausgaenge_anwenden(hauptfenster::Hauptfenster& h);

// Rebuilds the servo-sequence grids from their step counts (CV401, CV402).
void s_seq_tabelle_aufbauen(hauptfenster::Hauptfenster& h);

}  // namespace editoren::servos
