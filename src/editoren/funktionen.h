#pragma once
// Function names and the function selection dialog the pickers open.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::funktionen {

// Loads the function selection dialog once at start-up, hidden.
void funktionsauswahl_vorladen(hauptfenster::Hauptfenster& h);
// Writes every picker's caption and tooltip from its function number in the language.
void funktionsnamen_aktualisieren(hauptfenster::Hauptfenster& h);

}  // namespace editoren::funktionen
