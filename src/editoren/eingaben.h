#pragma once
// The one rule for a value being typed: every command and every change of what the window
// shows first takes over the inputs still open, so that what is written, sent or shown
// next is what the screen checked.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren {

// Takes over every open input: the choice of an open output-, function- or servo-sequence
// cell list that its cell does not show yet, then the field with the focus by its own
// leaving rule while it keeps the focus (a CV field's range check, a sound row's volume,
// a sound row's file name and an output name refreshing the names), and the header fields
// of both sequence editors (steps 1..36, the loop within them). The notes and the
// throttle points take every change at once and have nothing left to take. The shown
// sequences are committed by the writers themselves (a sequence export writes the mode of
// the last commit). False when a value was refused: its range message was shown, the
// field has the focus again (a CV field its old text), and the command or the switch
// must stop before it writes or shows anything. Taking what was taken already changes
// nothing, so a command may run it again.
bool eingaben_uebernehmen(hauptfenster::Hauptfenster& h);

// True when eingaben_uebernehmen would refuse a value open now (the focused CV field or
// volume, a header field of a sequence editor shown, outside its range); shows and changes
// nothing. The close asks its question before that refusal.
bool eingabe_abgelehnt(hauptfenster::Hauptfenster& h);

}  // namespace editoren
