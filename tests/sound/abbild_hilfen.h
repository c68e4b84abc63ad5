#pragma once
// Shared by the tests of the configuration image and the drive-sound table: a started
// window with a new project, and the drive-sound table of its default gears.

#include "hilfen/fakes.h"
#include "projekt/cv_katalog.h"
#include "projekt/neu_hilfen.h"
#include "sound/fahrsoundtabelle.h"
#include "sound/konfigurationsabbild.h"
#include "projekt/neues_projekt.h"

#include <array>
#include <vector>

namespace abbildhilfen {

// One forward and one reverse gear, neutral 127 with a band of 5 and a delay of 5,
// speeds 100 % to 200 %: what a new project holds.
// Forward: 127..131 standstill, 132 start-off, then gear 1 whose pitch stays 136 up to
// 138 and falls from 139 on; reverse mirrors it from 122 down, falling from 115 on.
constexpr std::array<int, 117> vor_ab_139 = {
    135, 134, 133, 132, 130, 129, 128, 127, 126, 125, 124, 123, 123, 122, 121, 120, 119, 118,
    117, 116, 115, 115, 114, 113, 112, 111, 111, 110, 109, 108, 108, 107, 106, 106, 105, 104,
    104, 103, 102, 102, 101, 100, 100, 99,  98,  98,  97,  97,  96,  96,  95,  94,  94,  93,
    93,  92,  92,  91,  91,  90,  90,  89,  89,  88,  88,  87,  87,  86,  86,  85,  85,  84,
    84,  84,  83,  83,  82,  82,  81,  81,  81,  80,  80,  79,  79,  79,  78,  78,  78,  77,
    77,  76,  76,  76,  75,  75,  75,  74,  74,  74,  73,  73,  73,  72,  72,  72,  71,  71,
    71,  70,  70,  70,  69,  69,  69,  69,  68};
// Positions 115 down to 0.
constexpr std::array<int, 116> rueck_ab_115 = {
    135, 134, 133, 132, 130, 129, 128, 127, 126, 125, 124, 123, 122, 121, 121, 120, 119, 118,
    117, 116, 115, 114, 114, 113, 112, 111, 110, 110, 109, 108, 108, 107, 106, 105, 105, 104,
    103, 103, 102, 101, 101, 100, 99,  99,  98,  98,  97,  96,  96,  95,  95,  94,  94,  93,
    93,  92,  91,  91,  90,  90,  89,  89,  88,  88,  87,  87,  86,  86,  86,  85,  85,  84,
    84,  83,  83,  82,  82,  82,  81,  81,  80,  80,  80,  79,  79,  78,  78,  78,  77,  77,
    76,  76,  76,  75,  75,  75,  74,  74,  74,  73,  73,  73,  72,  72,  72,  71,  71,  71,
    70,  70,  70,  69,  69,  69,  69,  68};

struct Fahrtabelle {
    std::array<int, 256> slot{};
    std::array<int, 256> tonhoehe{};
};

inline Fahrtabelle standard_fahrtabelle() {
    Fahrtabelle t;
    for (int p = 0; p < 256; ++p) {
        t.slot[size_t(p)] = p > 122 && p < 132 ? 3 : (p == 122 || p == 132) ? 35 : 21;
        t.tonhoehe[size_t(p)] = 136;
    }
    for (int p = 139; p <= 255; ++p) t.tonhoehe[size_t(p)] = vor_ab_139[size_t(p - 139)];
    for (int p = 115; p >= 0; --p) t.tonhoehe[size_t(p)] = rueck_ab_115[size_t(115 - p)];
    return t;
}

inline Fahrtabelle tabelle_von(const sound::Konfigurationsabbild& a) {
    Fahrtabelle t;
    for (int p = 0; p < 256; ++p) {
        t.slot[size_t(p)] = a[size_t(sound::fahrsound_slots + p)];
        t.tonhoehe[size_t(p)] = a[size_t(sound::fahrsound_tonhoehen + p)];
    }
    return t;
}

// A new project with the loop sound of gear 1 present, so the drive-sound table warns
// about nothing unless a test asks for more gears.
class MitProjekt : public neuhilfen::MitFenster {
protected:
    void SetUp() override {
        MitFenster::SetUp();
        h->soundtabelle[21].filename = "/sounds/fg1.wav";
    }
    // New again, with the loop sound of gear 1.
    void neu() {
        projekt::neues_projekt(*h);
        h->soundtabelle[21].filename = "/sounds/fg1.wav";
    }
    const sound::Konfigurationsabbild& bauen() {
        sound::konfiguration_erstellen(*h);
        return h->konfigurationsabbild;
    }
    void cv(int n, const QString& wert) { projekt::cv_setzen(*h, n, wert); }
    formular::Liste& liste(int n) {
        return *static_cast<formular::Liste*>(projekt::cv_halter(*h, n).front());
    }
};

}  // namespace abbildhilfen
