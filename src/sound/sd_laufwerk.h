#pragma once
// The SD drive: its menu tick and the watch of the drive list.

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// Ticks the drive item of the SD menu that is sd_laufwerk.
void sd_laufwerk_markieren(hauptfenster::Hauptfenster& h);
// Timer1's tick: follows cards put in or taken out.
void sd_laufwerk_pruefen(hauptfenster::Hauptfenster& h);

}  // namespace sound
