#include "sound/soundseite.h"

namespace sound {

// Until the sound page's drawing is built the rows show without titles.
void spaltentitel_zeichnen(hauptfenster::Hauptfenster&) {}
void beschriftungen_aktualisieren(hauptfenster::Hauptfenster&) {}

}  // namespace sound
