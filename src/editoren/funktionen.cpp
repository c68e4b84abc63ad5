#include "editoren/funktionen.h"

namespace editoren::funktionen {

// Until the function selection dialog is built the pickers keep their captions.
void funktionsauswahl_vorladen(hauptfenster::Hauptfenster&) {}
void funktionsnamen_aktualisieren(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::funktionen
