#include "sound/sd_laufwerk.h"

namespace sound {

// Until the SD drive choice is built the menu shows no tick and nothing is watched.
void sd_laufwerk_markieren(hauptfenster::Hauptfenster&) {}
void sd_laufwerk_pruefen(hauptfenster::Hauptfenster&) {}

}  // namespace sound
