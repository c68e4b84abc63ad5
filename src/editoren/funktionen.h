#pragma once
// Function numbers 0..154: their names, their sound slots, the selection dialog's
// groups, and the picker protocol the main window's pickers run.

#include <QString>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::funktionen {

constexpr int hoechste_funktion = 154;

// The frame of the selection dialog a number is offered in.
enum class Funktionsgruppe { Extrasounds, Ausgaenge, Sonstiges, Wavplayer, Servos, MotorM3M4, Fahrregler, Keine };
Funktionsgruppe funktion_gruppe(int nr);
// Numbers that have an option in the dialog but are never shown there.
bool funktion_verborgen(int nr);
// Sound slot of sound function 1..30; -1 for every other number.
int funktion_slot(int nr);

// The display name of a number in the current language; empty for retired and invalid ones.
QString funktion_2_cmb(const hauptfenster::Hauptfenster& h, int nr);
// The file name (without folder) in the slot of sound function 1..30; else empty.
QString funktion_soundname(const hauptfenster::Hauptfenster& h, int nr);

// Wires every picker of the main window to the selection dialog and the output-name
// fields to the name refresh; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);
// Loads the function selection dialog once at start-up: shown, centred, hidden.
void funktionsauswahl_vorladen(hauptfenster::Hauptfenster& h);
// Writes every name that depends on the language, the slot files or the output names:
// the dialog's options and tooltips, every picker's name and tooltip.
void funktionsnamen_aktualisieren(hauptfenster::Hauptfenster& h);
// A click on picker k (6..437): the dialog, then the choice into the picker.
void funktion_waehlen(hauptfenster::Hauptfenster& h, int k);

}  // namespace editoren::funktionen
