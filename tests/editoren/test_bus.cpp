// The bus-receiver rule of the CV476 boxes and the Bluetooth box of CV477.

#include "editoren/bus.h"
#include "hilfen/gestartet.h"

#include <vector>

namespace {

using formular::Liste;

// bit(b) is box b of CV476; bluetooth is box 3 of CV477.
class Bus : public testhilfen::GestartetesFenster {
protected:
    formular::Kontrollkasten& bit(int b) { return h.konfig.chk_cv476[b]; }
    formular::Kontrollkasten& bluetooth() { return h.konfig.chk_cv477[3]; }
    // These are the lists whose entry count follows the channel count: volume, second drive sound
    // and the six direct servo lists.
    std::vector<Liste*> kanallisten() {
        auto& k = h.konfig;
        std::vector<Liste*> l{k.cmb_prop_volume, k.cmb_fahrsound_2};
        for (int i = 0; i <= 5; ++i) l.push_back(&k.cmb_servo_direkt[i]);
        return l;
    }
    // Checks the whole 16-channel state at once. The Prop strip has 14 tabs, with tab 13 "Prop
    // #16" and tab 6 "Prop #9". Each channel list has 17 entries, ending with "Prop #16". All
    // eight CV148 boxes are visible, and all 16 bus lists and reset button 5 are enabled.
    bool sechzehn_kanaele() {
        auto& k = h.konfig;
        bool ja = h.xts_prop.anzahl() == 14 && h.xts_prop.tab_caption(13) == "Prop #16" &&
                  h.xts_prop.tab_caption(6) == "Prop #9";
        for (Liste* l : kanallisten()) ja = ja && l->anzahl() == 17 && l->eintrag(16) == "Prop #16";
        for (int b = 0; b < 8; ++b) ja = ja && k.chk_cv148[b].visible();
        for (int n = 0; n < 16; ++n) ja = ja && k.cmb_sbus[n].enabled();
        return ja && k.cmd_reset[5].enabled();
    }
    // The 8-channel counterpart: 6 tabs, 9 entries per channel list, CV148 boxes hidden, and the
    // bus lists and reset button 5 disabled.
    bool acht_kanaele() {
        auto& k = h.konfig;
        bool ja = h.xts_prop.anzahl() == 6;
        for (Liste* l : kanallisten()) ja = ja && l->anzahl() == 9;
        for (int b = 0; b < 8; ++b) ja = ja && !k.chk_cv148[b].visible();
        for (int n = 0; n < 16; ++n) ja = ja && !k.cmb_sbus[n].enabled();
        return ja && !k.cmd_reset[5].enabled();
    }
    // The caption left of bus list n, found among the frame's labels.
    const formular::Bezeichnung* sbus_beschriftung(int n) {
        // Only direct children of config frame 4 are searched. n is 0-based, so n 0 matches "Prop
        // #1:". The result is nullptr when no label matches, which the test asserts before
        // dereferencing.
        for (auto* e : h.konfig.fra_config[4].kinder())
            if (e->art() == formular::Art::Bezeichnung &&
                static_cast<formular::Bezeichnung*>(e)->caption() == "Prop #" + QString::number(n + 1) + ":")
                return static_cast<formular::Bezeichnung*>(e);
        return nullptr;
    }
};

TEST_F(Bus, EmpfaengerSchliessenSichAusUndBringenSechzehnKanaele) {
    auto& k = h.konfig;
    EXPECT_TRUE(acht_kanaele()) << "a new project has no bus receiver";
    ASSERT_NE(sbus_beschriftung(0), nullptr);
    EXPECT_FALSE(sbus_beschriftung(0)->enabled());

    // Setting Bluetooth's value, not only clicking it, already unticks i-BUS; the reverse also
    // holds.
    bit(0).benutzer_klick();
    bluetooth().set_wert(1);
    ASSERT_FALSE(bit(0).ist_an()) << "Bluetooth unticks i-BUS";
    bit(0).benutzer_klick();
    EXPECT_FALSE(bluetooth().ist_an()) << "i-BUS unticks Bluetooth";
    // Ticking S-BUS leaves it the only receiver ticked among boxes 0 to 2 and switches to 16
    // channels.
    bit(1).benutzer_klick();
    EXPECT_TRUE(bit(1).ist_an());
    EXPECT_FALSE(bit(0).ist_an());
    EXPECT_FALSE(bit(2).ist_an());
    EXPECT_TRUE(sechzehn_kanaele());
    EXPECT_TRUE(sbus_beschriftung(15)->enabled());
    // The motor lists are not channel lists and keep their 9 entries.
    EXPECT_EQ(k.cmb_motor[0].anzahl(), 9);
    EXPECT_EQ(k.cmb_motor[1].anzahl(), 9);

    // Every CV476 box runs the rule; a rerun adds nothing.
    bit(3).benutzer_klick();
    // The second click returns box 3 to its state. A rerun that appended entries again would break
    // the 17-entry check.
    bit(3).benutzer_klick();
    EXPECT_TRUE(sechzehn_kanaele());

    bit(2).benutzer_klick();
    EXPECT_FALSE(bit(1).ist_an()) << "ZRBD unticks S-BUS";
    EXPECT_TRUE(sechzehn_kanaele());
}

TEST_F(Bus, ZurueckAufAchtKanaeleSetztHoehereKanaeleZurueck) {
    auto& k = h.konfig;
    // This starts in 16-channel mode with servo 5 on entry 12, beyond channel 8, the volume on
    // entry 3 and tab 10 active.
    bit(2).benutzer_klick();
    k.cmb_servo_direkt[5].benutzer_waehlt(12);
    k.cmb_prop_volume->benutzer_waehlt(3);
    h.sprachtexte[529] = "Bluetooth";
    h.xts_prop.set_aktiver_tab(10);  // Prop #13
    h.zustand.projekt_geaendert = false;

    // Bluetooth unticks ZRBD and falls back to 8 channels. Servo 5 drops to entry 0, "-", while
    // the volume keeps entry 3, which still exists.
    bluetooth().benutzer_klick();
    EXPECT_FALSE(bit(2).ist_an());
    EXPECT_TRUE(acht_kanaele());
    EXPECT_EQ(k.cmb_servo_direkt[5].list_index(), 0);
    EXPECT_EQ(k.cmb_servo_direkt[5].text(), "-");
    EXPECT_EQ(k.cmb_prop_volume->list_index(), 3);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    // The strip fell back to Prop #8; the page shows that channel, not channel 13's.
    EXPECT_EQ(h.xts_prop.aktiver_tab(), 5);
    EXPECT_TRUE(k.uctr_funktion[156].visible());
    EXPECT_FALSE(k.uctr_funktion[216].visible());
    EXPECT_FALSE(k.uctr_funktion[156].enabled()) << "Bluetooth holds Prop #8";

    // On again: the entries come back, the channel stays "-".
    bit(2).benutzer_klick();
    EXPECT_TRUE(sechzehn_kanaele());
    EXPECT_EQ(k.cmb_servo_direkt[5].list_index(), 0);
    bit(2).benutzer_klick();
    EXPECT_TRUE(acht_kanaele());
}

// EasyBus unticks and disables CV005 box 6 and CV009 box 0. Unticking it enables them again but
// does not restore the tick.
TEST_F(Bus, EasyBusNimmtServoausgang1UndSequenz1) {
    auto& k = h.konfig;
    k.chk_cv005[6].set_wert(1);
    bit(5).benutzer_klick();
    for (auto* kasten : {&k.chk_cv005[6], &k.chk_cv009[0]}) {
        EXPECT_FALSE(kasten->ist_an());
        EXPECT_FALSE(kasten->enabled());
    }
    bit(5).benutzer_klick();
    for (auto* kasten : {&k.chk_cv005[6], &k.chk_cv009[0]}) {
        EXPECT_FALSE(kasten->ist_an());
        EXPECT_TRUE(kasten->enabled());
    }
}

// The bus lists and these boxes only mark the project as changed.
TEST_F(Bus, BuskanaeleUndBoxenMarkierenGeaendert) {
    auto& k = h.konfig;
    std::vector<std::function<void()>> klicks{[&] { k.cmb_sbus[7].benutzer_waehlt(3); },
                                              [&] { k.chk_cv477[0].benutzer_klick(); },
                                              [&] { bit(4).benutzer_klick(); }};
    for (auto& klick : klicks) {
        h.zustand.projekt_geaendert = false;
        klick();
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
}

}  // namespace
