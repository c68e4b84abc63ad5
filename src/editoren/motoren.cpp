#include "editoren/motoren.h"

#include "editoren/geaendert.h"
#include "hauptfenster/hauptfenster.h"

namespace editoren::motoren {

using hauptfenster::Hauptfenster;

namespace {

// Tops of the rows of options 6 and 7 in the mixer frame, where CV702 is shown.
constexpr int zeile_x2 = 1590;
constexpr int zeile_fester_wert = 1850;

int gewaehlter_mischer(const Hauptfenster& h) {
    for (const auto& [i, o] : h.konfig.opt_cv_478)
        if (o->wert()) return i;
    return -1;
}

}  // namespace

void mischer_anwenden(Hauptfenster& h) {
    auto& k = h.konfig;
    auto& feld = k.txt_cv[702];
    auto& prozent = k.lab_cv[702];
    feld.set_visible(false);
    prozent.set_visible(false);
    k.lab_m2->set_visible(false);

    const int m = gewaehlter_mischer(h);
    const bool kreuzmischer = m >= 1 && m <= 4;
    k.txt_cv[703].set_enabled(kreuzmischer);
    k.lab_cv[703].set_enabled(kreuzmischer);
    k.chk_cv004[1].set_enabled(kreuzmischer);

    if (m == 6) {
        feld.set_position(feld.links(), zeile_x2);
        feld.set_visible(true);
        prozent.set_visible(true);
        k.chk_cv004[1].set_enabled(true);
    } else if (m == 7) {
        feld.set_position(feld.links(), zeile_fester_wert);
        feld.set_visible(true);
        k.lab_m2->set_visible(true);
    }
    als_geaendert_markieren(h);
}

void verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    gaskurven_verbinden(h);
    for (const auto& [i, o] : k.opt_cv_478) o->bei_klick = [&h] { mischer_anwenden(h); };
    nur_markieren(h, k.chk_cv004);
    nur_markieren(h, k.chk_cv142);
    nur_markieren(h, k.opt_motor_m3);
    nur_markieren(h, k.opt_motor_m4);
    // Load control, hand brake and inertia have no rule of their own; a choice made there
    // alone must still ask to be saved.
    nur_markieren(h, k.opt_cv_474);
    nur_markieren(h, k.opt_cv_473);
    // Rules of other pages (emergency braking with the CV005 rule, the hand brake box
    // with the CV472 rule, channel sharing for M3 and M4); those pages are wired later
    // and replace the plain mark.
    nur_markieren(h, k.chk_cv005);
    nur_markieren(h, k.chk_cv472);
    nur_markieren(h, k.cmb_motor);
}

}  // namespace editoren::motoren
