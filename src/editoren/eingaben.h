#pragma once
// What every command that writes the project somewhere runs first: the inputs still open
// on the window are taken over and checked, so that what is written is what the screen
// checked.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren {

// Takes over every open input: the choice of an open output-, function- or servo-sequence
// cell list, then the CV field with the focus (checked as leaving it does) and the header
// fields of both sequence editors (steps 1..36, the loop within them). The shown
// sequences are committed by the writers themselves (a sequence export writes the mode of
// the last commit). False when a value was refused: its range message was
// shown, the field holds its old text again and has the focus, and the command must stop
// before it writes anything.
bool eingaben_uebernehmen(hauptfenster::Hauptfenster& h);

}  // namespace editoren
