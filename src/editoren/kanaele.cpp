#include "editoren/kanaele.h"

#include "editoren/seitenhilfen.h"
#include "editoren/nautic.h"
#include "editoren/servos.h"
#include "hauptfenster/hauptfenster.h"

#include <vector>

namespace editoren::kanaele {

using formular::Liste;
using hauptfenster::Hauptfenster;

namespace {

enum class Verbraucher { Lautstaerke, Fahrsound2, Motor, Servo };

struct Kanalliste {
    Liste* liste;
    Verbraucher art;
    int servo = -1;  // index of cmb_servo_direkt
};

std::vector<Kanalliste> kanallisten(Hauptfenster& h) {
    auto& k = h.konfig;
    std::vector<Kanalliste> l{{k.cmb_prop_volume, Verbraucher::Lautstaerke},
                              {k.cmb_fahrsound_2, Verbraucher::Fahrsound2},
                              {&k.cmb_motor[0], Verbraucher::Motor},
                              {&k.cmb_motor[1], Verbraucher::Motor}};
    for (int i = 0; i <= 5; ++i) l.push_back({&k.cmb_servo_direkt[i], Verbraucher::Servo, i});
    return l;
}

// Whether a list of kind `andere` gives up its channel when a list of kind `geklickt`
// takes the same one. The motors share with each other and with drive sound 2, the
// servos with each other; the infrared-module servos (lists 0, 1) never give way.
bool gibt_nach(Verbraucher geklickt, const Kanalliste& andere) {
    using V = Verbraucher;
    if (andere.art == V::Servo && andere.servo < 2) return false;
    switch (geklickt) {
        case V::Lautstaerke: return andere.art != V::Lautstaerke;
        case V::Fahrsound2: return andere.art == V::Servo || andere.art == V::Lautstaerke;
        case V::Motor: return andere.art == V::Servo || andere.art == V::Lautstaerke;
        case V::Servo: return andere.art != V::Servo;
    }
    return false;
}

// The twelve pickers of channel c (2..16).
int erster_picker(int c) { return 84 + 12 * (c - 2); }

}  // namespace

void verbinden(Hauptfenster& h) {
    h.xts_prop.bei_wechsel = [&h](int) { prop_kanal_anzeigen(h); };
    for (const Kanalliste& l : kanallisten(h)) {
        Liste* liste = l.liste;
        liste->bei_klick = [&h, liste] { kanal_gewaehlt(h, *liste); };
    }
    // Inversion of the channels 1..16.
    for (auto* kaesten : {&h.konfig.chk_cv142, &h.konfig.chk_cv148})
        for (auto& [b, kasten] : *kaesten) kasten->bei_klick = [&h] { geaendert(h); };
    diagramm_verbinden(h);
}

void kanal_gewaehlt(Hauptfenster& h, Liste& liste) {
    auto& k = h.konfig;
    const int a = liste.list_index();
    const auto alle = kanallisten(h);
    Kanalliste geklickt{&liste, Verbraucher::Lautstaerke};
    for (const Kanalliste& l : alle)
        if (l.liste == &liste) geklickt = l;
    if (a > 0) {
        // The switch systems that own channels 5 and 6 give them up.
        if (a == 5) {
            k.chk_cv005[4].set_wert(0);
            k.chk_cv005[1].set_wert(0);
            k.chk_cv476[6].set_wert(0);
        } else if (a == 6) {
            k.chk_cv008[3].set_wert(0);
            k.chk_cv476[7].set_wert(0);
        }
        // Channel 8 may serve several consumers at once.
        if (a != 8)
            for (const Kanalliste& l : alle)
                if (l.liste != &liste && l.liste->list_index() == a && gibt_nach(geklickt.art, l))
                    l.liste->set_list_index(0);
    }
    if (geklickt.art == Verbraucher::Servo) servos::direktsteuerung_anwenden(h, geklickt.servo);
    nautic::nautic_trupo_freigeben(h);
    geaendert(h);
}

namespace {

// Who holds channel c: the number of the reason's text, named after the channel for the
// channel lists; 0 when nobody does. Each later holder found replaces the earlier one.
struct Halter {
    int text = 0;
    bool mit_kanal = false;
};

Halter halter(const Hauptfenster& h, int c) {
    const auto& k = h.konfig;
    Halter x;
    auto ist = [&x](bool an, int text, bool mit_kanal = false) {
        if (an) x = {text, mit_kanal};
    };
    if (c == 5) {
        ist(k.chk_cv005[4].ist_an(), 498);
        ist(k.chk_cv005[1].ist_an(), 499);
        ist(k.chk_cv476[6].ist_an(), 700);
    }
    if (c == 6) {
        ist(k.chk_cv008[3].ist_an(), 500);
        ist(k.chk_cv476[7].ist_an(), 701);
    }
    ist(c == 8 && k.chk_cv477[3].ist_an(), 529);
    ist(k.cmb_prop_volume->list_index() == c, 524, true);
    for (int i = 0; i <= 5; ++i) ist(k.cmb_servo_direkt[i].list_index() == c, 528, true);
    ist(k.cmb_fahrsound_2->list_index() == c, 497, true);
    ist(k.cmb_motor[0].list_index() == c || k.cmb_motor[1].list_index() == c, 525, true);
    return x;
}

}  // namespace

bool prop_kanal_frei(const Hauptfenster& h, int c) { return halter(h, c).text == 0; }

QString prop_belegt_grund(const Hauptfenster& h, int c) {
    const Halter x = halter(h, c);
    if (x.text == 0) return QString();
    return (x.mit_kanal ? QStringLiteral("Prop #") + QString::number(c) + QStringLiteral(" ") : QString()) +
           h.text(x.text);
}

void prop_kanal_anzeigen(Hauptfenster& h) {
    auto& k = h.konfig;
    const int c = h.xts_prop.aktiver_tab() + 3;
    for (int n = 84; n <= 263; ++n) k.uctr_funktion[n].set_visible(false);
    k.lab_prop_verfuegbar->set_caption(prop_belegt_grund(h, c));
    k.fra_config[17].set_caption(h.text(95) + QString::number(c));
    const bool frei = prop_kanal_frei(h, c);
    for (int n = erster_picker(c); n < erster_picker(c) + 12; ++n) {
        k.uctr_funktion[n].set_visible(true);
        k.uctr_funktion[n].set_enabled(frei);
    }
    draw_prop(h);
}

}  // namespace editoren::kanaele
