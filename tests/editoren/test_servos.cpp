// The servo page: slider labels, travel rules, the sound-option copies, servo outputs
// against servo sequences, and direct control by a channel.

#include "editoren/seitenhilfen.h"
#include "editoren/servos.h"
#include "hilfen/gestartet.h"
#include "projekt/regional.h"

namespace {

// Fixture for the servo page tests; regler(i) and anzeige(i) index the konfig slider and label
// arrays directly, so the test bodies pick rows by raw array index.
class Servos : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        // The German locale is set before the base SetUp so that labels use a decimal comma, as in
        // "2,200ms"; TearDown clears it again so later tests see the default.
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        GestartetesFenster::SetUp();
    }
    void TearDown() override { projekt::regional_setzen(std::nullopt); }
    formular::Schieberegler& regler(int i) { return h.konfig.sli_servo[i]; }
    formular::Bezeichnung& anzeige(int i) { return h.konfig.lab_servo[i]; }
    static constexpr formular::Farbe rot = formular::rgb(255, 0, 0);
    static constexpr formular::Farbe schwarz = formular::rgb(0, 0, 0);
};

TEST_F(Servos, ServowegUndBeschriftung) {
    auto& k = h.konfig;
    // Ticking CV006 box 5 widens sliders 5 to 9 to 700..2300, leaves slider 0 at a maximum of
    // 2000, and ticks the copy chk_servoweg[1].
    k.chk_cv006[5].benutzer_klick();  // extended travel of servo 2
    for (int i = 5; i <= 9; ++i) {
        EXPECT_EQ(regler(i).minimum(), 700) << i;
        EXPECT_EQ(regler(i).maximum(), 2300) << i;
    }
    EXPECT_EQ(regler(0).maximum(), 2000) << "servo 1 keeps its range";
    EXPECT_TRUE(k.chk_servoweg[1].ist_an());

    h.zustand.projekt_geaendert = false;
    // 2200 lies above the normal maximum of 2000, so the label turns red, and a user scroll sets
    // projekt_geaendert.
    regler(7).benutzer_scrollt(2200);
    EXPECT_EQ(anzeige(7).caption(), "2,200ms");
    EXPECT_EQ(anzeige(7).vordergrund(), rot);
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // Unticking the copy unticks the servo's box; the value moves to the nearer end.
    k.chk_servoweg[1].benutzer_klick();
    EXPECT_FALSE(k.chk_cv006[5].ist_an());
    // 2200 no longer fits once the range narrows, so it lands on the upper end, 2000, and the
    // label goes back to black.
    EXPECT_EQ(regler(7).wert(), 2000);
    EXPECT_EQ(anzeige(7).caption(), "2,000ms");
    EXPECT_EQ(anzeige(7).vordergrund(), schwarz);

    // Servos 3 and 4 follow CV471, the infrared servos CV007.
    k.chk_cv471[4].benutzer_klick();
    // 750 is below the normal minimum and is accepted only because CV471 box 4 widened this
    // slider.
    regler(12).benutzer_scrollt(750);
    EXPECT_EQ(anzeige(12).caption(), "0,750ms");
    // Slider 17 keeps its minimum of 1000, so CV471 box 4 does not widen every servo.
    EXPECT_EQ(regler(17).minimum(), 1000);
    k.chk_cv007[5].benutzer_klick();
    // CV007 box 5 widens infrared slider 5 to 2300, while infrared slider 2 keeps 2000.
    EXPECT_EQ(k.sli_ir_servo[5].maximum(), 2300);
    EXPECT_EQ(k.sli_ir_servo[2].maximum(), 2000);
    k.sli_ir_servo[4].benutzer_scrollt(1000);
    EXPECT_EQ(k.lab_ir_servo[4].caption(), "1,000ms");

    // A value set from code (New, a reset) is labelled too, and marks nothing.
    h.zustand.projekt_geaendert = false;
    regler(13).set_wert(1600);
    EXPECT_EQ(anzeige(13).caption(), "1,600ms");
    EXPECT_FALSE(h.zustand.projekt_geaendert);

    // Speed sliders get no label but mark the project.
    h.zustand.projekt_geaendert = false;
    // Slider 22 is treated here as a speed slider.
    regler(22).benutzer_scrollt(3);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

TEST_F(Servos, SoundoptionenUndIhreKopien) {
    auto& k = h.konfig;
    // A click on index 1 of the _s copy selects index 1 in the main group and the reverse, and
    // clears index 0.
    k.opt_servo1_s[1].benutzer_klick();
    EXPECT_TRUE(k.opt_servo1[1].wert());
    k.opt_servo2[1].benutzer_klick();
    EXPECT_TRUE(k.opt_servo2_s[1].wert());
    EXPECT_FALSE(k.opt_servo1_s[0].wert());
    for (auto* o : {&k.opt_servo3[1], &k.opt_servo4[1], &k.opt_ir_servo2[1], &k.opt_servo2_seq[1]}) {
        // The flag is reset before each click, so each option is checked for marking the project
        // on its own.
        h.zustand.projekt_geaendert = false;
        o->benutzer_klick();
        EXPECT_TRUE(h.zustand.projekt_geaendert) << o->voller_name().toStdString();
    }
}

TEST_F(Servos, AusgangUndSequenzSchliessenSichAus) {
    auto& k = h.konfig;
    for (int j = 0; j < 2; ++j) {
        // CV005 boxes 6 and 7 pair with CV009 boxes 0 and 1.
        auto& ausgang = k.chk_cv005[6 + j];
        auto& sequenz = k.chk_cv009[j];
        // set_wert ticks the output from code, so the exclusion rule runs only on the following
        // user clicks.
        ausgang.set_wert(1);
        sequenz.benutzer_klick();
        EXPECT_TRUE(sequenz.ist_an()) << j;
        EXPECT_FALSE(ausgang.ist_an()) << j;
        ausgang.benutzer_klick();
        EXPECT_TRUE(ausgang.ist_an()) << j;
        EXPECT_FALSE(sequenz.ist_an()) << j;
    }
}

TEST_F(Servos, Direktsteuerung) {
    auto& k = h.konfig;
    // Servo 4 with every option on.
    k.opt_servo4[1].benutzer_klick();
    for (auto* kasten : {&k.chk_cv471[5], &k.chk_cv471[7], &k.chk_cv477[5]}) kasten->set_wert(1);
    regler(19).benutzer_scrollt(2250);
    // Entry 2 forces servo 4's option to index 0, unticks and disables its three boxes, clamps
    // slider 19 from 2250 to 2000, and disables sliders 17 to 21, 23, their labels and the row
    // captions.
    k.cmb_servo_direkt[5].benutzer_waehlt(2);
    EXPECT_TRUE(k.opt_servo4[0].wert());
    EXPECT_FALSE(k.opt_servo4[1].enabled());
    EXPECT_TRUE(k.opt_servo3[1].enabled()) << "servo 3 is not directly controlled";
    for (auto* kasten : {&k.chk_cv471[5], &k.chk_cv471[7], &k.chk_cv477[5]}) {
        EXPECT_FALSE(kasten->ist_an());
        EXPECT_FALSE(kasten->enabled());
    }
    EXPECT_EQ(regler(19).maximum(), 2000);
    EXPECT_EQ(regler(19).wert(), 2000);
    for (int i = 17; i <= 21; ++i) {
        EXPECT_FALSE(regler(i).enabled()) << i;
        EXPECT_FALSE(anzeige(i).enabled()) << i;
    }
    EXPECT_FALSE(regler(23).enabled());
    EXPECT_FALSE(editoren::beschriftung_links(regler(17))->enabled()) << "the row's caption";
    EXPECT_FALSE(editoren::beschriftung_links(regler(23))->enabled());
    EXPECT_TRUE(regler(16).enabled()) << "servo 3's sliders stay";

    // Back to "-": enabled again, nothing ticked or moved back.
    k.cmb_servo_direkt[5].benutzer_waehlt(0);
    EXPECT_TRUE(k.opt_servo4[1].enabled());
    EXPECT_TRUE(k.opt_servo4[0].wert());
    for (auto* kasten : {&k.chk_cv471[5], &k.chk_cv471[7], &k.chk_cv477[5]}) {
        EXPECT_FALSE(kasten->ist_an());
        EXPECT_TRUE(kasten->enabled());
    }
    for (int i = 17; i <= 21; ++i) EXPECT_TRUE(regler(i).enabled()) << i;
    EXPECT_TRUE(regler(23).enabled());

    // The infrared servos decide standstill on their own: that box stays disabled.
    for (int kanal : {3, 0}) {
        // CV475 box 7 stays disabled for channel 3 and for 0; infrared slider 3 is enabled only
        // for 0.
        k.cmb_servo_direkt[1].benutzer_waehlt(kanal);
        EXPECT_FALSE(k.chk_cv475[7].enabled()) << kanal;
        EXPECT_EQ(k.sli_ir_servo[3].enabled(), kanal == 0) << kanal;
    }
}

}  // namespace
