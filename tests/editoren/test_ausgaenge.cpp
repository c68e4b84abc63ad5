// The outputs' parameter rule, the American blinker mode and the afterglow rule.

#include "editoren/ausgaenge.h"
#include "hilfen/gestartet.h"

namespace {

// Each fixture text is "L" plus its number, so an expected tooltip such as "L350 L412 (0-100%)"
// shows which language texts were joined, and in what order, around the fixed range suffix.
class Ausgaenge : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        for (int n : {61, 64, 65, 109, 110, 111, 112, 350, 411, 412, 413, 415, 419, 420, 421, 555, 659, 660,
                      730, 732})
            h.sprachtexte[size_t(n)] = "L" + QString::number(n);
    }
    // feld takes the CV number as its key into txt_cv. ausgang and pwm take the 1-based output
    // number and subtract one, so output 1 is list index 0.
    formular::Textfeld& feld(int cv) { return h.konfig.txt_cv[cv]; }
    formular::Liste& ausgang(int k) { return h.konfig.cmb_ausgang[k - 1]; }
    formular::Liste& pwm(int k) { return h.konfig.cmb_pwm[k - 1]; }
};

// Each row sets an output's previous function, the texts of its two parameter fields and its PWM
// index. It then picks the new function as the user would and checks the resulting texts, PWM
// index, tooltips, visibility and name field.
TEST_F(Ausgaenge, ParameterTabelle) {
    struct Fall {
        const char* was;
        int ausgang, vorher_funktion, funktion;
        int cv1, cv2;
        const char *text1_vorher, *text2_vorher;
        int pwm_vorher;
        const char *text1, *text2;
        int pwm;
        const char *tipp1, *tipp2, *tipp_pwm;
    };
    // Row one traces the starting values: output 3 with both fields at "0" gets "40", "50" and PWM
    // index 5. Row two has "60" already in the first field, so that text and PWM 20 stay, while
    // the second field still becomes "50".
    const Fall faelle[] = {
        {"starting values and brightness", 3, 0, 17, 176, 188, "0", "0", 20, "40", "50", 5,
         "L350 L412 (0-100%)", "L350 L413 (0-100%)", "L350 L411"},
        {"a set first field keeps the brightness", 3, 0, 17, 176, 188, "60", "0", 20, "60", "50", 20,
         "L350 L412 (0-100%)", "L350 L413 (0-100%)", "L350 L411"},
        {"outputs 13..16 have their own fields", 14, 0, 40, 641, 651, "0", "0", 20, "20", "90", 50,
         "L420 (0 - 100 %)", "L421 (0 - 100 %)", "L419"},
        {"a function without parameters hides the fields", 2, 3, 6, 175, 187, "3", "0", 20, "3", "0", 20,
         "", "", ""},
        {"a brightness tooltip without an index", 7, 0, 46, 180, 192, "0", "0", 20, "40", "50", 20,
         "L659", "L660", "L419"},
        {"one parameter", 1, 0, 4, 174, 186, "0", "0", 20, "20", "0", 20, "L110", "", ""},
        {"two plain parameters", 12, 0, 5, 185, 197, "0", "7", 20, "100", "7", 20, "L730", "L732", ""},
        {"glow", 16, 0, 25, 643, 653, "0", "0", 20, "100", "0", 5, "L64 (0-100%)", "", "L65"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        ausgang(f.ausgang).set_list_index(f.vorher_funktion);
        feld(f.cv1).set_text(f.text1_vorher);
        feld(f.cv2).set_text(f.text2_vorher);
        pwm(f.ausgang).set_list_index(f.pwm_vorher);
        // The name is filled in before every choice so that the check below can tell a kept name
        // from a cleared one.
        h.konfig.txt_a_name[f.ausgang - 1].set_text("Heck");
        // Cleared first, so that the last expectation proves the user's choice itself marked the
        // project.
        h.zustand.projekt_geaendert = false;
        ausgang(f.ausgang).benutzer_waehlt(f.funktion);
        EXPECT_EQ(feld(f.cv1).text(), f.text1);
        EXPECT_EQ(feld(f.cv2).text(), f.text2);
        EXPECT_EQ(pwm(f.ausgang).list_index(), f.pwm);
        EXPECT_EQ(feld(f.cv1).tooltip(), f.tipp1);
        EXPECT_EQ(feld(f.cv2).tooltip(), f.tipp2);
        EXPECT_EQ(pwm(f.ausgang).tooltip(), f.tipp_pwm);
        // A parameter field is expected visible exactly when its tooltip is non-empty. The row
        // with all-empty tooltips therefore expects both fields hidden and their texts left as
        // they were.
        EXPECT_EQ(feld(f.cv1).visible(), *f.tipp1 != 0);
        EXPECT_EQ(feld(f.cv2).visible(), *f.tipp2 != 0);
        // Only functions 1 to 4 keep the name field shown with its text. Any other function
        // expects it hidden and emptied.
        const bool name = f.funktion >= 1 && f.funktion <= 4;
        EXPECT_EQ(h.konfig.txt_a_name[f.ausgang - 1].visible(), name);
        EXPECT_EQ(h.konfig.txt_a_name[f.ausgang - 1].text(), name ? "Heck" : "");
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
}

// Box 3 of CV005 switches the mode. Outputs 5 and 15 get function 13, with their fields 178 and
// 642 set to "0", and output 6 gets function 12.
TEST_F(Ausgaenge, AmerikanischerBlinkermodus) {
    auto& modus = h.konfig.chk_cv005[3];
    modus.set_wert(0);
    for (int k : {5, 15}) {
        ausgang(k).benutzer_waehlt(13);
        feld(k == 5 ? 178 : 642).set_text("0");
    }
    ausgang(6).benutzer_waehlt(12);
    // With the mode off, the blinker outputs' fields stay hidden.
    EXPECT_FALSE(feld(178).visible());
    EXPECT_FALSE(feld(642).visible());

    // Switching the mode on shows both fields with the brightness tooltip but writes no starting
    // value; their "0" stays. Output 6's field 179 stays hidden.
    modus.benutzer_klick();
    for (int cv : {178, 642}) {
        EXPECT_TRUE(feld(cv).visible()) << cv;
        EXPECT_EQ(feld(cv).tooltip(), "L350 L411 (0-100%)") << cv;
        EXPECT_EQ(feld(cv).text(), "0") << "no starting value here";
    }
    EXPECT_EQ(pwm(5).tooltip(), "L350 L555");
    EXPECT_FALSE(feld(179).visible()) << "function 12 is no blinker";

    // Off again, the field hides and the field and PWM tooltips are cleared.
    modus.benutzer_klick();
    EXPECT_FALSE(feld(178).visible());
    EXPECT_EQ(feld(178).tooltip(), "");
    EXPECT_EQ(pwm(15).tooltip(), "");
    // With the mode on, choosing the blinker gives the starting value.
    modus.benutzer_klick();
    // Unlike the toggle, choosing a blinker function while the mode is on writes the starting
    // value "20".
    ausgang(5).benutzer_waehlt(14);
    EXPECT_EQ(feld(178).text(), "20");
}

TEST_F(Ausgaenge, NachleuchtenUndGefahrenbremslicht) {
    auto& k = h.konfig;
    auto& gefahr = k.chk_cv472[1];
    auto& nachleuchten = *k.chk_bremslichtnachleuchten;
    auto& warnblinker = k.chk_cv476[3];
    // The asserts pin the state the clicks below start from: afterglow on and the hazard-blinker
    // box enabled.
    gefahr.set_wert(1);
    warnblinker.set_wert(1);
    ASSERT_TRUE(nachleuchten.ist_an());
    ASSERT_TRUE(warnblinker.enabled());

    // Unticking afterglow unticks the hazard brake light, and also unticks and disables the
    // hazard-blinker box.
    nachleuchten.benutzer_klick();
    EXPECT_FALSE(gefahr.ist_an());
    EXPECT_FALSE(warnblinker.ist_an());
    EXPECT_FALSE(warnblinker.enabled());

    // Ticking the hazard brake light turns afterglow back on and re-enables the hazard-blinker
    // box, but leaves it unticked.
    gefahr.benutzer_klick();
    EXPECT_TRUE(nachleuchten.ist_an());
    EXPECT_TRUE(warnblinker.enabled());
    EXPECT_FALSE(warnblinker.ist_an());

    // Another CV472 box runs the same rule.
    h.zustand.projekt_geaendert = false;
    k.chk_cv472[4].benutzer_klick();
    EXPECT_TRUE(warnblinker.enabled());
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

// Each of these clicks and choices is expected to do nothing but mark the project. The flag is
// cleared before each one, and the index i names the failing entry.
TEST_F(Ausgaenge, KlicksDieNurMarkieren) {
    auto& k = h.konfig;
    std::vector<std::function<void()>> klicks{
        [&] { k.chk_gluehlampe[3].benutzer_klick(); },   [&] { pwm(9).benutzer_waehlt(7); },
        [&] { k.cmb_lichtflackern->benutzer_waehlt(2); }, [&] { k.cmb_gluehlampeneffekt->benutzer_waehlt(0); },
        [&] { k.chk_blinker_auto_off->benutzer_klick(); }, [&] { k.chk_anker_auto->benutzer_klick(); },
        [&] { k.chk_cv004[2].benutzer_klick(); },         [&] { k.chk_cv475[3].benutzer_klick(); },
    };
    for (size_t i = 0; i < klicks.size(); ++i) {
        h.zustand.projekt_geaendert = false;
        klicks[i]();
        EXPECT_TRUE(h.zustand.projekt_geaendert) << i;
    }
}

}  // namespace
