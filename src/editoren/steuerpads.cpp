/*
 * Wires both control-pad type lists to one handler that, for each pad whose list sits on entry 0,
 * hides and zeroes the twelfth function picker in each of its four groups.
 */
#include "editoren/steuerpads.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::steuerpads {

void verbinden(hauptfenster::Hauptfenster& h) {
    for (auto& [n, liste] : h.konfig.cmb_pad_typ) liste->bei_klick = [&h] { typ_gewaehlt(h); };
}

void typ_gewaehlt(hauptfenster::Hauptfenster& h) {
    auto& k = h.konfig;
    for (int pad = 0; pad < 2; ++pad) {
        if (k.cmb_pad_typ[pad].list_index() != 0) continue;
        const int erster = pad == 0 ? 277 : 389;
        for (int gruppe = 0; gruppe < 4; ++gruppe) {
            // Twelve pickers per group counted from erster: pad 1, group 3 gives 389 + 36 + 11 =
            // 436.
            auto& w = k.uctr_funktion[erster + 12 * gruppe + 11];
            w.set_visible(false);
            w.set_funktion_nr(0);
        }
    }
}

}  // namespace editoren::steuerpads
