// The motor page: the mixer decides which of its fields and the steering inversion are
// usable; the other controls mark the project changed.

#include "editoren/motoren.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/gestartet.h"

#include <gtest/gtest.h>

namespace {

class Motoren : public testhilfen::GestartetesFenster {
protected:
    hauptfenster::KonfigElemente& k = h.konfig;
};

// A control is watched for each thing the mixer may change. The field's top position counts as 0
// while the field is hidden, so a hidden field's place is never compared. Option 6 shows CV702 at
// 1590 with its percent label. Option 7 shows it at 1850 in the M2 label.
TEST_F(Motoren, MischerZustandHaengtNurVonDerGewaehltenOptionAb) {
    struct Zustand {
        bool feld_702;
        int oben_702;  // only compared while shown
        bool prozent, m2, cv703, lenkung_invertieren;
        bool operator==(const Zustand&) const = default;
    };
    const Zustand erwartet[8] = {
        {false, 0, false, false, false, false},   // no mixer
        {false, 0, false, false, true, true},     // cross mixer #1
        {false, 0, false, false, true, true},     // #2
        {false, 0, false, false, true, true},     // #3
        {false, 0, false, false, true, true},     // #4
        {false, 0, false, false, false, false},   // differential through the curves
        {true, 1590, true, false, false, true},   // differential through X2
        {true, 1850, false, true, false, false},  // differential with a fixed value
    };
    // While reading the state, the lambda also checks that CV703's label is enabled exactly when
    // its field is.
    auto jetzt = [&] {
        const auto& f = k.txt_cv[702];
        EXPECT_EQ(k.lab_cv[703].enabled(), k.txt_cv[703].enabled()) << "CV703's label follows it";
        return Zustand{f.visible(), f.visible() ? f.oben() : 0, k.lab_cv[702].visible(),
                       k.lab_m2->visible(), k.txt_cv[703].enabled(), k.chk_cv004[1].enabled()};
    };
    // All 56 ordered pairs of different options are tried. The expected state may depend only on
    // the option chosen last and not on the one before.
    for (int vorher = 0; vorher < 8; ++vorher)
        for (int m = 0; m < 8; ++m) {
            if (m == vorher) continue;
            SCOPED_TRACE(testing::Message() << "option " << vorher << " -> " << m);
            k.opt_cv_478[vorher].benutzer_klick();
            h.zustand.projekt_geaendert = false;
            k.opt_cv_478[m].benutzer_klick();
            EXPECT_EQ(jetzt(), erwartet[m]);
            EXPECT_TRUE(h.zustand.projekt_geaendert);
        }
}

// With the fixed-value option, the field lies inside the M2 label across its width and overlaps it
// in height.
TEST_F(Motoren, FeldDesFestenWertsLiegtImM2Label) {
    k.opt_cv_478[7].benutzer_klick();
    const auto f = k.txt_cv[702].geometrie();
    const auto l = k.lab_m2->geometrie();
    EXPECT_GE(f.links, l.links);
    EXPECT_LE(f.rechts(), l.rechts());
    EXPECT_LT(f.oben, l.unten());
    EXPECT_GT(f.unten(), l.oben);
}

TEST_F(Motoren, OptionenUndKaestenOhneEigeneRegelMarkierenGeaendert) {
    std::vector<std::pair<const char*, formular::Steuerelement*>> klicks = {
        {"invert M1", &k.chk_cv004[0]},      {"invert M2", &k.chk_cv004[4]},
        {"invert Prop 1", &k.chk_cv142[0]},  {"invert Prop 2", &k.chk_cv142[1]},
        {"M3 by channel", &k.opt_motor_m3[0]}, {"M4 by channel", &k.opt_motor_m4[0]},
        {"load control", &k.opt_cv_474[2]},  {"hand brake", &k.opt_cv_474[5]},
        {"inertia", &k.opt_cv_473[3]},       {"emergency braking", &k.chk_cv005[2]},
        {"hand brake at standstill", &k.chk_cv472[7]},
    };
    // Each option button must start unset so that the click really changes it. Any control that is
    // not an option button is a check box.
    for (const auto& [was, e] : klicks) {
        SCOPED_TRACE(was);
        h.zustand.projekt_geaendert = false;
        if (auto* o = dynamic_cast<formular::Optionsfeld*>(e)) {
            ASSERT_FALSE(o->wert());
            o->benutzer_klick();
        } else {
            dynamic_cast<formular::Kontrollkasten*>(e)->benutzer_klick();
        }
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
    h.zustand.projekt_geaendert = false;
    k.cmb_motor[1].benutzer_waehlt(2);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

}  // namespace
