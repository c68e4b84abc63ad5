#pragma once
// The drive-sound table: for each of the 256 throttle positions the sound slot the
// controller plays (bytes 1536..1791 of the image) and its pitch byte (1792..2047,
// 13600 / speed in percent: 136 plays the sound at its own speed), computed from the
// neutral band, the gears, their thresholds, the ramp delay and the gear speeds.

#include "sound/konfigurationsabbild.h"

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

constexpr int fahrsound_slots = 1536;
constexpr int fahrsound_tonhoehen = 1792;

// The gear settings as whole numbers and speeds.
struct Gangwerte {
    int K = 127;  // neutral throttle position (CV044)
    int D = 5;    // half width of the neutral band (CV010)
    int W = 5;    // ramp delay in positions (CV011)
    int L = 1;    // forward gears (list index of CV014 + 1)
    int M = 1;    // reverse gears (list index of CV015 + 1)
    std::array<int, 4> T{};  // forward positions where gears 2..5 begin (CV016..019)
    std::array<int, 4> R{};  // reverse positions where gears 2..5 begin (CV020..023)
    std::array<double, 5> S{}, E{};    // start and end speed of forward gears 1..5, %
    std::array<double, 5> Sr{}, Er{};  // the same for reverse (CV034..043)
};

// Writes bytes 44..46 and 16..23 from the CV values and reads the gear values
// (fehler_status 200, then 201). Throws Abbildfehler.
Gangwerte fahrsound_kopf(const Cvwerte& cv, Konfigurationsabbild& a, int& fehler_status);

// Puts the thresholds of unused gears out of reach (and their bytes 16..23 to the
// 255 / 0 their fields get), then the forward and the reverse pass (fehler_status 202,
// 203). A pitch that does not fit a byte leaves that byte as it was.
void fahrsound_tabelle(Gangwerte g, Konfigurationsabbild& a, int& fehler_status);

// The whole run on the window's image: the two steps above, the warnings about
// missing gear loop sounds and the rewritten threshold fields of unused gears, with
// laden_aktiv set meanwhile (and restored to what it was). Throws Abbildfehler.
void fahrsoundtabelle(hauptfenster::Hauptfenster& h);

}  // namespace sound
