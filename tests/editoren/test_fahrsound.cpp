// The drive-sound page: the thresholds spread over the gear counts, the options of drive
// sound 2 that exclude each other, and the random-sound boxes.

#include "editoren/fahrsound.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/gestartet.h"

#include <gtest/gtest.h>

using editoren::fahrsound::schwellen_verteilen;

namespace {

class Fahrsound : public testhilfen::GestartetesFenster {
protected:
    hauptfenster::KonfigElemente& k = h.konfig;
    std::array<int, 4> schwellen(int erste) const {
        std::array<int, 4> s{};
        for (int i = 0; i < 4; ++i) s[size_t(i)] = k.txt_cv[erste + i].text().toInt();
        return s;
    }
};

using Vier = std::array<int, 4>;

TEST(Gangschwellen, VerteilungInGanzenZahlen) {
    struct Fall {
        int neutral, gaenge;
        bool vorwaerts;
        Vier erwartet;
    };
    const Fall faelle[] = {
        {127, 3, true, {169, 212, 255, 255}},
        {127, 2, false, {63, 0, 0, 0}},  // 127 - 63.5 is 63, not 64
        {127, 5, true, {152, 178, 203, 229}},
        {127, 5, false, {101, 76, 50, 25}},
        {127, 1, true, {255, 255, 255, 255}},
        {127, 1, false, {0, 0, 0, 0}},
        {0, 5, true, {51, 102, 153, 204}},
        {255, 5, false, {204, 153, 102, 51}},
        {255, 5, true, {255, 255, 255, 255}},
        {0, 4, false, {0, 0, 0, 0}},
        {127, 0, true, {255, 255, 255, 255}},  // no count chosen
        {127, 0, false, {0, 0, 0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "N " << f.neutral << ", " << f.gaenge
                                        << (f.vorwaerts ? " forward" : " reverse"));
        EXPECT_EQ(schwellen_verteilen(f.gaenge, f.neutral, f.vorwaerts), f.erwartet);
    }
}

// Each gear-count combo spreads only its own direction's block of four thresholds, forward at 16
// to 19 and reverse at 20 to 23. List index 2 gives the 3-gear row of the table and index 1 the
// 2-gear row, so the count is the index plus one.
TEST_F(Fahrsound, GangzahlVerteiltDieSchwellenSeinerRichtung) {
    // Spreading starts from the neutral point in field 44, so it is set before any choice.
    k.txt_cv[44].set_text("127");
    const QString anfang = k.txt_cv[24].text(), ende_rw = k.txt_cv[43].text();
    k.cmb_fg_vw->benutzer_waehlt(2);
    EXPECT_EQ(schwellen(16), (Vier{169, 212, 255, 255}));
    k.cmb_fg_rw->benutzer_waehlt(1);
    EXPECT_EQ(schwellen(20), (Vier{63, 0, 0, 0}));
    EXPECT_EQ(schwellen(16), (Vier{169, 212, 255, 255}));
    // Fields 24 and 43 lie just outside the two threshold blocks, and they must keep the text they
    // had before the two choices.
    EXPECT_EQ(k.txt_cv[24].text(), anfang) << "gear speeds stay";
    EXPECT_EQ(k.txt_cv[43].text(), ende_rw);

    // The same count chosen again spreads again, over the neutral point now shown.
    k.txt_cv[17].set_text("200");
    // Field 17 is spoiled by hand, and the neutral point moves to 0. Choosing index 2 again, which
    // is already selected, must still spread: 0 + 255/3 = 85, then 170, then 255.
    k.txt_cv[44].set_text("0");
    // The flag is cleared so that only the repeated choice can set it.
    h.zustand.projekt_geaendert = false;
    k.cmb_fg_vw->benutzer_waehlt(2);
    EXPECT_EQ(schwellen(16), (Vier{85, 170, 255, 255}));
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // With the neutral point at the top no threshold moves, yet the count is a change.
    k.txt_cv[44].set_text("255");
    // Index 0 is chosen first so that index 4 is a real change of selection. At neutral 255, five
    // gears leave every threshold at 255, and the flag must be set anyway.
    k.cmb_fg_vw->benutzer_waehlt(0);
    h.zustand.projekt_geaendert = false;
    k.cmb_fg_vw->benutzer_waehlt(4);
    EXPECT_EQ(schwellen(16), (Vier{255, 255, 255, 255}));
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

TEST_F(Fahrsound, FahrsoundZweiOptionenSchliessenSichAus) {
    // These are the boxes of CV 470, indexed by bit. Bits 4 and 5 exclude each other, and bit 6
    // depends on bit 5.
    auto& bit = k.chk_cv470;
    EXPECT_FALSE(bit[6].enabled()) << "not usable before bit 5 is ticked";
    EXPECT_TRUE(bit[4].enabled());
    // Ticks of bits 4, 5, 6 as "456" digits; enables of 4, 5, 6 and the switch-off delay.
    struct Fall {
        // Ticks of bits 4, 5 and 6 before the toggle, set without the rule running.
        const char* vorher;
        int bit;  // the box ticked or unticked
        const char* nachher;
        // Expected enable states of bits 4, 5 and 6, followed by that of the switch-off delay
        // field 94.
        const char* frei;
    };
    const Fall faelle[] = {
        {"000", 4, "100", "1001"},  // bit 4 ticked: bit 5 disabled
        {"000", 5, "010", "0110"},
        {"000", 6, "000", "1101"},  // bit 6 needs bit 5
        {"100", 4, "000", "1101"},
        {"100", 5, "010", "0110"},  // bit 5 by code: bit 4 off, it and the delay disabled
        {"100", 6, "100", "1001"},
        {"010", 4, "010", "0110"},
        {"010", 5, "000", "1101"},  // bit 5 off: bit 6 off and disabled, bit 4 enabled
        {"010", 6, "011", "0110"},
        {"011", 4, "011", "0110"},
        {"011", 5, "000", "1101"},
        {"011", 6, "010", "0110"},
        {"110", 2, "010", "0110"},  // the gear frame's box runs the rule too
        {"101", 1, "100", "1001"},  // and the light frame's
    };
    // While each box's value is set, its click handler is taken off and then put back. This keeps
    // the exclusion rule from running, so a case can start from any tick pattern, including ones
    // the rule would reject, such as "110".
    auto setzen_ohne_regel = [&](const char* t) {
        for (int b = 4; b <= 6; ++b) {
            auto klick = bit[b].bei_klick;
            bit[b].bei_klick = nullptr;
            bit[b].set_wert(t[b - 4] == '1');
            bit[b].bei_klick = klick;
        }
    };
    // Ticks of bits 4 to 6 as a three-digit string, in the same form as vorher and nachher.
    auto ticks = [&] {
        QString s;
        for (int b = 4; b <= 6; ++b) s += bit[b].ist_an() ? '1' : '0';
        return s;
    };
    // Enables of bits 4 to 6 plus the delay field. Labels 185 and 186 are also checked to follow
    // the delay field's enable state.
    auto frei = [&] {
        QString s;
        for (int b = 4; b <= 6; ++b) s += bit[b].enabled() ? '1' : '0';
        EXPECT_EQ(k.Label1[185].enabled(), k.txt_cv[94].enabled());
        EXPECT_EQ(k.Label1[186].enabled(), k.txt_cv[94].enabled());
        return s + (k.txt_cv[94].enabled() ? '1' : '0');
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.vorher << ", bit " << f.bit);
        setzen_ohne_regel(f.vorher);
        // For a toggle of bit 4, 5 or 6, the rule is applied once so that the enables match the
        // starting ticks. For bits 1 and 2 it is skipped, leaving the invalid starts "110" and
        // "101" for the toggle to resolve.
        if (f.bit >= 4) editoren::fahrsound::fahrsound2_anwenden(h);
        ASSERT_EQ(ticks(), f.vorher);
        h.zustand.projekt_geaendert = false;
        // Here the handler is in place, so setting the value runs the rule as a user tick would.
        bit[f.bit].set_wert(bit[f.bit].ist_an() ? 0 : 1);
        EXPECT_EQ(ticks(), f.nachher);
        EXPECT_EQ(frei(), f.frei);
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
}

// Every random-sound control on the page, used as a user would, must mark the project as changed.
TEST_F(Fahrsound, ZufallsoundKaestenMarkierenGeaendert) {
    // Each entry pairs a trace label with the user action on one control.
    std::vector<std::pair<const char*, std::function<void()>>> klicks = {
        {"standing", [&] { k.chk_zufall_stand[1].benutzer_klick(); }},
        {"driving", [&] { k.chk_zufall_fahrt[8].benutzer_klick(); }},
        {"drive sound off", [&] { k.chk_zufall_fg_aus[4].benutzer_klick(); }},
        {"drive sound on", [&] { k.chk_zufall_fg_ein[5].benutzer_klick(); }},
        {"only with the function", [&] { k.opt_zufallsound[0].benutzer_klick(); }},
        {"never two at once", [&] { k.chk_cv472[0].benutzer_klick(); }},
        {"drive-sound options", [&] { k.chk_cv004[5].benutzer_klick(); }},
        {"skip gear changes", [&] { k.chk_cv008[5].benutzer_klick(); }},
        {"drive sound 2 channel", [&] { k.cmb_fahrsound_2->benutzer_waehlt(1); }},
    };
    for (const auto& [was, klick] : klicks) {
        SCOPED_TRACE(was);
        // The flag is cleared before each action, so each control must set it by itself.
        h.zustand.projekt_geaendert = false;
        klick();
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
}

}  // namespace
