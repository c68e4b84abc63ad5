#include "editoren/fahrsound.h"

#include "editoren/geaendert.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"

#include <algorithm>

namespace editoren::fahrsound {

using hauptfenster::Hauptfenster;

std::array<int, 4> schwellen_verteilen(int n, int neutral, bool vorwaerts) {
    // In whole numbers: a quotient in floating point could land just below a whole
    // value and cut one too low.
    const int N = std::clamp(neutral, 0, 255);
    std::array<int, 4> s{};
    for (int i = 0; i < 4; ++i) {
        if (i >= n - 1)
            s[size_t(i)] = vorwaerts ? 255 : 0;
        else if (vorwaerts)
            s[size_t(i)] = N + (255 - N) * (i + 1) / n;
        else
            s[size_t(i)] = N - (N * (i + 1) + n - 1) / n;  // N minus the quotient rounded up
    }
    return s;
}

void gaenge_verteilen(Hauptfenster& h, bool vorwaerts) {
    auto& k = h.konfig;
    const formular::Liste& liste = vorwaerts ? *k.cmb_fg_vw : *k.cmb_fg_rw;
    const int neutral = int(projekt::fuehrende_zahl(k.txt_cv[44].text()));
    const auto s = schwellen_verteilen(liste.list_index() + 1, neutral, vorwaerts);
    const int erste = vorwaerts ? 16 : 20;
    for (int i = 0; i < 4; ++i) k.txt_cv[erste + i].set_text(QString::number(s[size_t(i)]));
    draw_fg(h);
    // The count itself is a setting: with the neutral point at an end no threshold moves.
    als_geaendert_markieren(h);
}

void fahrsound2_abhaengigkeiten(Hauptfenster& h) {
    auto& k = h.konfig;
    auto& bit = k.chk_cv470;
    // Starting one drive sound stops the other (bit 5): only then may the start and stop
    // sounds be skipped (bit 6), and the start with the throttle (bit 4) and its
    // switch-off delay do not apply.
    bool start_mit_gas;
    if (bit[5].ist_an()) {
        bit[6].set_enabled(true);
        bit[4].set_wert(0);
        start_mit_gas = false;
    } else {
        bit[6].set_wert(0);
        bit[6].set_enabled(false);
        start_mit_gas = true;
    }
    bit[4].set_enabled(start_mit_gas);
    k.txt_cv[94].set_enabled(start_mit_gas);
    k.Label1[185].set_enabled(start_mit_gas);
    k.Label1[186].set_enabled(start_mit_gas);
    if (bit[4].ist_an()) {
        bit[5].set_wert(0);
        bit[5].set_enabled(false);
    } else {
        bit[5].set_enabled(true);
    }
}

void fahrsound2_anwenden(Hauptfenster& h) {
    fahrsound2_abhaengigkeiten(h);
    als_geaendert_markieren(h);
}

void verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    k.cmb_fg_vw->bei_klick = [&h] { gaenge_verteilen(h, true); };
    k.cmb_fg_rw->bei_klick = [&h] { gaenge_verteilen(h, false); };
    // Every box of CV470, also those on the light and gear frames.
    for (const auto& [i, kasten] : k.chk_cv470) kasten->bei_klick = [&h] { fahrsound2_anwenden(h); };
    // Channel sharing and the CV008 rule belong to other pages, wired later; until they
    // replace it the click marks the project changed.
    k.cmb_fahrsound_2->bei_klick = [&h] { als_geaendert_markieren(h); };
    nur_markieren(h, k.chk_cv008);
    // The boxes start unticked: bit 6 is not usable before bit 5 is ticked.
    fahrsound2_abhaengigkeiten(h);
    diagramm_verbinden(h);
}

}  // namespace editoren::fahrsound
