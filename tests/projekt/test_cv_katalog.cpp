/*
 * Tests the CV catalogue and the functions built on it: which keys exist and in what order, which
 * window controls hold each key, how `cv_lesen` turns controls into file text for each holder
 * kind, and how `cv_setzen` and `cv_einlesen` put file values back. It also covers what `cv_neu`
 * resets or keeps, the key lists of the reset buttons, field ranges and filters, layout texts, and
 * the regional number helpers. The fixture forces the German regional form and fills every list
 * before each test. Cases that change controls build a fresh `Hauptfenster`, so one case's state
 * cannot leak into the next.
 */
#include "projekt/cv_katalog.h"

#include "hauptfenster/hauptfenster.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using hauptfenster::Hauptfenster;
using hauptfenster::KonfigElemente;
using namespace projekt;

namespace {

// `komma` writes numbers with a decimal comma and `punkt` with a decimal point; tests pick one as
// the regional setting or pass it straight to `cv_lesen`.
const QLocale komma(QLocale::German, QLocale::Germany);
const QLocale punkt = QLocale::c();

// Lists as start-up leaves them: every list has entries to choose from.
void listen_fuellen(Hauptfenster& h) {
    auto& k = h.konfig;
    // Gives list `l` the entries "0" to "n-1", so indexes 0 to n-1 can be selected; with 51
    // entries, `cmb_pwm` takes index 50 as its last.
    auto fuellen = [](formular::Liste& l, int n) {
        QStringList e;
        for (int i = 0; i < n; ++i) e << QString::number(i);
        l.set_eintraege(e);
    };
    fuellen(*k.cmb_prop_volume, 9);
    fuellen(*k.cmb_fahrsound_2, 9);
    // The `<=` bounds cover six servo lists (0..5), two motor lists and, below, sixteen PWM lists
    // (0..15).
    for (int i = 0; i <= 5; ++i) fuellen(k.cmb_servo_direkt[i], 9);
    for (int i = 0; i <= 1; ++i) fuellen(k.cmb_motor[i], 9);
    fuellen(*k.cmb_lautstaerkereduzierung, 7);
    fuellen(*k.cmb_lichtflackern, 4);
    fuellen(*k.cmb_gluehlampeneffekt, 4);
    fuellen(*k.cmb_nautic_typ, 14);
    fuellen(*k.cmb_nautic2_typ, 14);
    for (int i = 0; i <= 15; ++i) fuellen(k.cmb_pwm[i], 51);
    fuellen(k.cmb_lichtschalter[0], 7);
    fuellen(k.cmb_lichtschalter[1], 5);
    fuellen(*k.cmb_battleunit, 3);
}

class Katalog : public ::testing::Test {
protected:
    // Every test in this fixture runs under the comma form, with the lists filled as listed in
    // `listen_fuellen`.
    Katalog() {
        regional_setzen(komma);
        listen_fuellen(h);
    }
    // Clears the forced regional setting, so the next test starts without one.
    ~Katalog() override { regional_setzen(std::nullopt); }

    // `h` must stay declared before `k`: members are built in declaration order, and `k` binds to
    // `h.konfig`.
    Hauptfenster h;
    KonfigElemente& k = h.konfig;
};

// Numbers between 1 and 1087 without a key in the CV section.
std::set<int> ohne_schluessel() {
    std::set<int> s;
    // Inserts `von`, `von+schritt`, … up to `bis`; for example, `bereich(301, 319, 2)` adds only
    // the odd numbers 301 to 319.
    auto bereich = [&](int von, int bis, int schritt = 1) {
        for (int i = von; i <= bis; i += schritt) s.insert(i);
    };
    // The comma operator runs the calls left to right, as separate statements would.
    bereich(1, 3), bereich(45, 46), bereich(49, 49), bereich(74, 81), bereich(99, 99);
    bereich(127, 129), bereich(143, 147), bereich(149, 149), bereich(215, 215), bereich(217, 217);
    bereich(256, 261), bereich(266, 269), bereich(301, 319, 2), bereich(326, 349);
    bereich(358, 359), bereich(384, 391), bereich(403, 469), bereich(479, 479);
    bereich(488, 511), bereich(584, 589), bereich(614, 619), bereich(624, 629);
    bereich(634, 639), bereich(644, 649), bereich(654, 659), bereich(661, 679, 2);
    bereich(686, 689), bereich(693, 693), bereich(697, 701), bereich(704, 705);
    bereich(707, 709), bereich(722, 725), bereich(729, 749, 2), bereich(951, 958);
    bereich(1008, 1023);
    return s;
}

TEST_F(Katalog, HaeltGenauDieSchluesselDerDateiInSchreibreihenfolge) {
    const auto& kat = cv_katalog();
    // 815 entries is 1087 numbers less the holes listed in `ohne_schluessel`.
    ASSERT_EQ(kat.size(), 815u);
    std::set<int> erwartet;
    const auto ohne = ohne_schluessel();
    for (int cv = 1; cv <= 1087; ++cv)
        if (!ohne.count(cv)) erwartet.insert(cv);
    std::set<int> gefunden;
    // `insert().second` is false for a number already seen, so this flags any key that appears
    // twice.
    for (const auto& e : kat) EXPECT_TRUE(gefunden.insert(e.cv).second) << e.cv;
    EXPECT_EQ(gefunden, erwartet);

    // The writer's three stretches follow each other, with their documented ends.
    EXPECT_EQ(kat.front().cv, 4);
    EXPECT_EQ(kat.back().cv, 1087);
    // `teil` may only grow. At each change, the entry before is the last of its stretch: 383 ends
    // part 1, and 47 ends part 2. Part 3 opens at 401 and runs to 1087.
    int teil = 1;
    for (size_t i = 0; i < kat.size(); ++i) {
        ASSERT_GE(kat[i].teil, teil) << kat[i].cv;
        if (kat[i].teil != teil) {
            EXPECT_EQ(kat[i - 1].cv, teil == 1 ? 383 : 47);
            if (kat[i].teil == 3) {
                EXPECT_EQ(kat[i].cv, 401);
            }
            teil = kat[i].teil;
        }
    }
    EXPECT_EQ(teil, 3);
    // Numbers below 1000 are padded to three digits; four-digit numbers are written as they are.
    EXPECT_EQ(cv_schluessel(4), "CV004");
    EXPECT_EQ(cv_schluessel(1024), "CV1024");
    // 45 is a hole and 1088 lies past the last key; both give no entry.
    EXPECT_EQ(cv_eintrag(45), nullptr);
    EXPECT_EQ(cv_eintrag(1088), nullptr);
}

TEST_F(Katalog, JederSchluesselHatHalterAufEinerKonfigurationsseite) {
    for (const auto& e : cv_katalog()) {
        SCOPED_TRACE(cv_schluessel(e.cv).toStdString());
        auto halter = cv_halter(h, e.cv);
        // Only rows of form `Null` or of kind `Tabelle` have no holder; every other row must name
        // at least one control.
        const bool ohne_halter = e.form == Dateiform::Null || e.art == Halterart::Tabelle;
        EXPECT_EQ(halter.empty(), ohne_halter);
        for (auto* s : halter) {
            ASSERT_NE(s, nullptr);
            // Walks up the parent chain until it finds `fra_config`; reaching null means the
            // control is not on the configuration page.
            const formular::Steuerelement* r = s->eltern();
            while (r && r->name() != "fra_config") r = r->eltern();
            EXPECT_NE(r, nullptr) << s->voller_name().toStdString();
        }
        // Keys without holders must still read without throwing.
        EXPECT_NO_THROW(cv_lesen(h, e.cv));
    }
    EXPECT_EQ(k.txt_cv.anzahl(), 211);
}

// A write case: a label for the trace, the key, how to set the controls, the locale handed to
// `cv_lesen`, and the expected file text.
struct Schreibfall {
    const char* was;
    int cv;
    std::function<void(KonfigElemente&)> vorbereiten;
    const QLocale* locale;
    const char* erwartet;
};

// Worked examples: under the comma form, "142,5" reads as the leading number 142, while "1.5"
// keeps its fraction as "1,5". Bits 0 and 7 give 1+128 = 129. The `int16` 0x8000 is written signed
// as -32768. Memory boxes 16 and 23 are bits 0 and 7 of CV351, giving 129. A box of value 2 counts
// as a clear bit.
TEST_F(Katalog, SchreibtJedeHalterartInIhrerDateiform) {
    const Schreibfall faelle[] = {
        {"number cut at the comma", 82, [](auto& k) { k.txt_cv[82].set_text("142,5"); }, &komma, "142"},
        {"number keeps its point fraction", 82, [](auto& k) { k.txt_cv[82].set_text("1.5"); }, &komma, "1,5"},
        {"number under a decimal point", 82, [](auto& k) { k.txt_cv[82].set_text("1.5"); }, &punkt, "1.5"},
        {"empty field", 10, [](auto& k) { k.txt_cv[10].set_text(""); }, &komma, "0"},
        {"blanks inside the number", 10, [](auto& k) { k.txt_cv[10].set_text(" 1 2x"); }, &komma, "12"},
        {"leading zeros dropped", 126, [](auto& k) { k.txt_cv[126].set_text("0093"); }, &komma, "93"},
        {"text as shown", 96, [](auto& k) { k.txt_cv[96].set_text("1,50"); }, &punkt, "1,50"},
        {"throttle point as text", 765, [](auto& k) { k.txt_gas_r[5].set_text("55"); }, &komma, "55"},
        {"list without selection", 150, [](auto& k) { k.cmb_ausgang[0].set_list_index(-1); }, &komma, "-1"},
        {"list index", 163, [](auto& k) { k.cmb_pwm[1].set_list_index(50); }, &komma, "50"},
        {"index-or-0 without selection", 790, [](auto& k) { k.cmb_sbus[0].set_list_index(-1); }, &komma, "0"},
        {"mask with bit 15", 728, [](auto& k) { k.lichtschalter_masken[0] = std::int16_t(0x8000); }, &komma, "-32768"},
        {"nautic entry 2", 90, [](auto& k) { k.cmb_nautic_typ->set_list_index(2); }, &komma, "7"},
        {"nautic manual setting", 400, [](auto& k) { k.cmb_nautic2_typ->set_list_index(13); }, &komma, "2"},
        {"nautic without selection", 90, [](auto& k) { k.cmb_nautic_typ->set_list_index(-1); }, &komma, "0"},
        {"box clear hides the field", 200,
         [](auto& k) { k.chk_blinker_auto_off->set_wert(0); k.txt_cv[200].set_text("7"); }, &komma, "0"},
        {"box ticked gives the field as number", 201,
         [](auto& k) { k.chk_bremslichtnachleuchten->set_wert(1); k.txt_cv[201].set_text("7,5"); }, &komma, "7"},
        {"box ticked gives the field's text", 214,
         [](auto& k) { k.chk_anker_auto->set_wert(1); k.txt_cv[214].set_text("12 s"); }, &komma, "12 s"},
        {"random sound conditions", 100,
         [](auto& k) { k.chk_zufall_stand[1].set_wert(1); k.chk_zufall_fg_ein[1].set_wert(1); }, &komma, "9"},
        {"bit boxes", 4,
         [](auto& k) { for (int b : {0, 7}) k.chk_cv004[b].set_wert(1); }, &komma, "129"},
        {"a grey box is no set bit", 477, [](auto& k) { k.chk_cv477[0].set_wert(2); }, &komma, "0"},
        {"option pair bit", 6,
         [](auto& k) { for (int b : {6, 7}) k.chk_cv006[b].set_wert(0); k.opt_servo1[1].set_wert(true); }, &komma, "4"},
        {"two groups in one CV", 474,
         [](auto& k) { k.opt_cv_474[1].set_wert(true); k.opt_cv_474[5].set_wert(true); }, &komma, "34"},
        {"box read but never written", 472, [](auto& k) { k.chk_cv472[3].set_wert(1); }, &komma, "0"},
        {"memory boxes of rows 17..24", 351,
         [](auto& k) { k.chk_nautic_memory[16].set_wert(1); k.chk_nautic_memory[23].set_wert(1); }, &komma, "129"},
        {"option index", 690, [](auto& k) { k.opt_motor_m3[0].set_wert(true); }, &komma, "0"},
        {"picker", 50, [](auto& k) { k.uctr_funktion[6].set_funktion_nr(45); }, &komma, "45"},
        {"slider", 300, [](auto& k) { k.sli_servo[0].set_wert(1700); }, &komma, "1700"},
        {"zero", 354, [](auto&) {}, &komma, "0"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        // A fresh window per case keeps the settings of one case out of the next.
        Hauptfenster frisch;
        listen_fuellen(frisch);
        f.vorbereiten(frisch.konfig);
        // The locale is passed explicitly, so cases can compare the point and comma forms
        // regardless of the fixture's setting.
        EXPECT_EQ(cv_lesen(frisch, f.cv, *f.locale), QString::fromUtf8(f.erwartet));
    }
}

// A read case: a label, the key, the text as stored in the file, and the checks on the controls
// after `cv_setzen`.
struct Lesefall {
    const char* was;
    int cv;
    const char* dateiwert;
    std::function<void(KonfigElemente&)> pruefen;
};

// Rounding is half to even: "2.5" gives 2, so bit 1 is set and bit 0 is clear, while "3.5" gives
// 4, setting bit 2. 40000 does not fit 16 bits and leaves the boxes alone. -1 sets every bit.
TEST_F(Katalog, SetztHalterAusDateiwerten) {
    const Lesefall faelle[] = {
        {"whole numbers round half to even", 4, "2.5",
         [](auto& k) { EXPECT_EQ(k.chk_cv004[1].wert(), 1); EXPECT_EQ(k.chk_cv004[0].wert(), 0); }},
        {"3.5 rounds up to 4", 4, "3.5", [](auto& k) { EXPECT_EQ(k.chk_cv004[2].wert(), 1); }},
        {"out of 16 bits is skipped", 4, "40000", [](auto& k) { EXPECT_EQ(k.chk_cv004[5].wert(), 0); }},
        {"negative numbers set every bit", 477, "-1",
         [](auto& k) { for (int b = 0; b < 7; ++b) EXPECT_EQ(k.chk_cv477[b].wert(), 1) << b; }},
        {"list index", 161, "46", [](auto& k) { EXPECT_EQ(k.cmb_ausgang[11].list_index(), 46); }},
        {"index past the entries is skipped", 150, "47", [](auto& k) { EXPECT_EQ(k.cmb_ausgang[0].list_index(), -1); }},
        {"index-or-0 reads none as 0", 790, "-1", [](auto& k) { EXPECT_EQ(k.cmb_sbus[0].list_index(), 0); }},
        {"nautic code 7 is entry 2", 90, "7", [](auto& k) { EXPECT_EQ(k.cmb_nautic_typ->list_index(), 2); }},
        {"unused nautic code is skipped", 400, "4", [](auto& k) { EXPECT_EQ(k.cmb_nautic2_typ->list_index(), -1); }},
        {"slider outside its range is skipped", 300, "2100", [](auto& k) { EXPECT_EQ(k.sli_servo[0].wert(), 1500); }},
        {"slider value", 678, "1200", [](auto& k) { EXPECT_EQ(k.sli_servo[21].wert(), 1200); }},
        {"a stored -1 reaches the picker", 50, "-1", [](auto& k) { EXPECT_EQ(k.uctr_funktion[6].funktion_nr(), -1); }},
        {"mask", 748, "-32768", [](auto& k) { EXPECT_EQ(k.lichtschalter_masken[10], -32768); }},
        {"number text in the regional form", 82, "142.5", [](auto& k) { EXPECT_EQ(k.txt_cv[82].text(), "142,5"); }},
        {"number text of nothing", 44, "", [](auto& k) { EXPECT_EQ(k.txt_cv[44].text(), "0"); }},
        {"raw text", 96, "1,75", [](auto& k) { EXPECT_EQ(k.txt_cv[96].text(), "1,75"); }},
        {"box with field: 0", 200, "0",
         [](auto& k) { EXPECT_EQ(k.chk_blinker_auto_off->wert(), 0); EXPECT_EQ(k.txt_cv[200].text(), "5"); }},
        {"box with field: a number", 201, "7",
         [](auto& k) { EXPECT_EQ(k.chk_bremslichtnachleuchten->wert(), 1); EXPECT_EQ(k.txt_cv[201].text(), "7"); }},
        {"anchor box: 0", 214, "0", [](auto& k) { EXPECT_EQ(k.txt_cv[214].text(), "10"); }},
        {"servo bits set their copies", 6, "60",
         [](auto& k) {
             // 60 is 4+8+16+32, bits 2 to 5; each set bit reaches every copy of its control, on
             // both servo pages.
             EXPECT_TRUE(k.opt_servo1[1].wert());
             EXPECT_TRUE(k.opt_servo2[1].wert());
             EXPECT_TRUE(k.opt_servo1_s[1].wert());
             EXPECT_TRUE(k.opt_servo2_s[1].wert());
             EXPECT_EQ(k.chk_servoweg[0].wert(), 1);
             EXPECT_EQ(k.chk_servoweg[1].wert(), 1);
             // Bit 6 is clear in 60, so its box stays clear.
             EXPECT_EQ(k.chk_cv006[6].wert(), 0);
         }},
        {"a clear option bit selects option 0", 9, "0",
         [](auto& k) { EXPECT_TRUE(k.opt_servo1_seq[0].wert()); EXPECT_TRUE(k.opt_zufallsound[0].wert()); }},
        {"a group without a set bit keeps its choice", 473, "0",
         [](auto& k) { EXPECT_TRUE(k.opt_cv_473[3].wert()); }},
        {"a set bit selects its option", 473, "4", [](auto& k) { EXPECT_TRUE(k.opt_cv_473[2].wert()); }},
        {"the mixer bits deselect", 478, "0",
         [](auto& k) { for (int i = 0; i < 8; ++i) EXPECT_FALSE(k.opt_cv_478[i].wert()) << i; }},
        {"bit 3 of CV472 reaches its box", 472, "8", [](auto& k) { EXPECT_EQ(k.chk_cv472[3].wert(), 1); }},
        {"random sound conditions", 107, "9",
         [](auto& k) {
             // The file value 9 ticks the same two condition boxes the write case turns into 9 for
             // CV100, and leaves the drive box clear.
             EXPECT_EQ(k.chk_zufall_stand[8].wert(), 1);
             EXPECT_EQ(k.chk_zufall_fahrt[8].wert(), 0);
             EXPECT_EQ(k.chk_zufall_fg_ein[8].wert(), 1);
         }},
        {"memory rows 1..8", 353, "2", [](auto& k) { EXPECT_EQ(k.chk_nautic_memory[1].wert(), 1); }},
        {"option index", 694, "0", [](auto& k) { EXPECT_TRUE(k.opt_motor_m4[0].wert()); }},
        {"option index out of range is skipped", 690, "2", [](auto& k) { EXPECT_TRUE(k.opt_motor_m3[1].wert()); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        Hauptfenster frisch;
        listen_fuellen(frisch);
        // These preset choices let the option cases show whether a group keeps its choice or drops
        // it when its bits are clear.
        frisch.konfig.opt_cv_473[3].set_wert(true);
        frisch.konfig.opt_cv_478[2].set_wert(true);
        // The comma form here is why "142.5" from the file shows as "142,5".
        cv_setzen(frisch, f.cv, QString::fromUtf8(f.dateiwert), komma);
        f.pruefen(frisch.konfig);
    }
}

TEST_F(Katalog, SetzenLaesstDieHandlerLaufenUndGleicheWerteNicht) {
    int klicks = 0;
    // `bei_klick` counts how often setting the box runs its handler.
    k.chk_cv004[0].bei_klick = [&] { ++klicks; };
    int spiegel = 0;
    k.chk_servoweg[0].bei_klick = [&] { ++spiegel; };
    // Bit 0 goes from clear to set, which is a change, so the handler runs once.
    cv_setzen(h, 4, "1");
    EXPECT_EQ(klicks, 1);
    // The same value again leaves the box unchanged, and no handler runs.
    cv_setzen(h, 4, "1");
    EXPECT_EQ(klicks, 1);
    // The mirror box starts ticked: clear it first, so the tick is a change.
    cv_setzen(h, 6, "0");
    // Resets the count, so the clearing above, if it clicked, is not counted.
    spiegel = 0;
    // 16 is bit 4, the bit mirrored into `chk_servoweg[0]`.
    cv_setzen(h, 6, "16");
    EXPECT_EQ(spiegel, 1);
}

// What the writer writes, the reader restores: every key, after New and after
// a changed project, under a decimal point.
TEST_F(Katalog, GeschriebeneWerteKommenGleichZurueck) {
    // The round trip runs under the point form, where "142.5" keeps its fraction.
    regional_setzen(punkt);
    // New first, so every key starts at its default before a few are changed away from it.
    for (const auto& e : cv_katalog()) cv_neu(h, e.cv);
    k.txt_cv[82].set_text("142.5");
    k.chk_cv005[4].set_wert(1);
    k.opt_cv_478[5].set_wert(true);
    k.uctr_funktion[280].set_funktion_nr(77);
    k.sli_servo[3].set_wert(1999);
    k.lichtschalter_masken[4] = -3;
    k.cmb_sbus[7].set_list_index(0);
    QStringList vorher;
    // `vorher` follows catalogue order; the loops below use the same order to pair each key with
    // its text.
    for (const auto& e : cv_katalog()) vorher << cv_lesen(h, e.cv);

    Hauptfenster anderes;
    // The receiving window gets the same list entries, or list indexes past its entries would be
    // skipped.
    listen_fuellen(anderes);
    int n = 0;
    for (const auto& e : cv_katalog()) cv_setzen(anderes, e.cv, vorher[n++]);
    n = 0;
    for (const auto& e : cv_katalog())
        EXPECT_EQ(cv_lesen(anderes, e.cv), vorher[n++]) << e.cv;
}

TEST_F(Katalog, NeuSetztDieBitfelderNachIhrenRegeln) {
    // `hat(b)` skips bits with no box, such as bit 6 of CV004.
    for (int b = 0; b < 8; ++b)
        for (auto* feld : {&k.chk_cv004, &k.chk_cv005, &k.chk_cv006, &k.chk_cv148})
            if (feld->hat(b)) (*feld)[b].set_wert(1);
    // New applies each bit field's own rule to the ticked boxes: some bits are cleared, some set,
    // and the rest kept.
    for (int cv : {4, 5, 6, 148, 473, 474, 478}) cv_neu(h, cv);
    // CV004: bits 2 and 3 cleared, bit 7 set, the rest kept (bit 6 has no box).
    EXPECT_EQ(cv_lesen(h, 4), "179");
    EXPECT_EQ(cv_lesen(h, 5), "204");
    EXPECT_EQ(cv_lesen(h, 6), "243");
    EXPECT_EQ(cv_lesen(h, 148), "252");
    EXPECT_EQ(cv_lesen(h, 473), "1");
    EXPECT_EQ(cv_lesen(h, 474), "65");
    EXPECT_EQ(cv_lesen(h, 478), "2");

    // Each element is a pair of bit number and box pointer; clearing all of them shows what New
    // sets by itself.
    for (auto& [b, kasten] : k.chk_cv004) kasten->set_wert(0);
    cv_neu(h, 4);
    // With every box clear, only bit 7, set by New, remains: 128.
    EXPECT_EQ(cv_lesen(h, 4), "128");
}

TEST_F(Katalog, NeuSetztFelderListenUndWahlen) {
    k.txt_cv[126].set_text("1234");
    k.txt_cv[203].set_text("33");
    k.uctr_funktion[204].set_funktion_nr(12);
    k.uctr_funktion[191].set_funktion_nr(12);
    k.chk_blinker_auto_off->set_wert(1);
    // New on every key, after a few fields were changed, to check which values it resets and which
    // it keeps.
    for (const auto& e : cv_katalog()) cv_neu(h, e.cv);

    // The field shows "142,5" in the comma form, but reading it gives 142, because the comma ends
    // the leading number.
    EXPECT_EQ(k.txt_cv[82].text(), "142,5");
    EXPECT_EQ(cv_lesen(h, 82), "142");
    EXPECT_EQ(k.txt_cv[84].text(), "123,75");
    EXPECT_EQ(k.txt_cv[212].text(), "5,0");
    EXPECT_EQ(k.txt_cv[213].text(), "5,5");
    EXPECT_EQ(k.txt_cv[203].text(), "33");
    EXPECT_EQ(k.txt_cv[109].text(), "250");
    EXPECT_EQ(k.txt_cv[613].text(), "60");
    EXPECT_EQ(k.txt_cv[43].text(), "200");
    EXPECT_EQ(k.txt_cv[483].text(), "50");
    EXPECT_EQ(k.txt_cv[126].text(), "1234") << "New keeps the PIN";
    EXPECT_EQ(k.txt_cv[265].text(), "100");  // kept: the layout text
    EXPECT_EQ(k.cmb_pwm[15].list_index(), 50);
    EXPECT_EQ(k.cmb_lautstaerkereduzierung->list_index(), 2);
    EXPECT_EQ(k.chk_blinker_auto_off->wert(), 0);
    EXPECT_EQ(k.txt_cv[200].text(), "5");
    // Picker 191 goes back to 0 and shows "-"; picker 204 keeps its channel.
    EXPECT_EQ(k.uctr_funktion[191].funktion_nr(), 0);
    EXPECT_EQ(k.uctr_funktion[191].caption(), "-");
    EXPECT_EQ(k.uctr_funktion[204].funktion_nr(), 12);  // channel 12 is kept
    EXPECT_EQ(cv_lesen(h, 90), "0");
    EXPECT_EQ(cv_lesen(h, 728), "502");
    EXPECT_EQ(cv_lesen(h, 748), "7680");
}

TEST_F(Katalog, ResetKnoepfeNennenIhreSchluessel) {
    // `reset_cvs` gives the keys of one reset button in order; button 10 names none.
    auto r3 = reset_cvs(3);
    EXPECT_EQ(r3.size(), 13u);
    EXPECT_EQ(r3.front(), 726);
    EXPECT_EQ(r3.back(), 748);
    EXPECT_EQ(reset_cvs(1), (std::vector<int>{480, 481, 482, 483, 484, 485}));
    EXPECT_EQ(reset_cvs(2), (std::vector<int>{486, 487}));
    EXPECT_EQ(reset_cvs(0).size(), 60u);
    EXPECT_EQ(reset_cvs(4).size(), 40u);
    EXPECT_EQ(reset_cvs(5).size(), 16u);
    EXPECT_EQ(reset_cvs(6).size(), 180u);
    EXPECT_EQ(reset_cvs(7).size(), 24u);
    EXPECT_EQ(reset_cvs(9).size(), 30u);
    EXPECT_EQ(reset_cvs(14).size(), 64u);
    EXPECT_EQ(reset_cvs(15).size(), 48u);
    EXPECT_TRUE(reset_cvs(10).empty());
}

// Every field of the window has one row saying its range and filter, and only fields
// have a filter; the rows carry the ranges the fields' check refuses values outside.
TEST_F(Katalog, JedesFeldHatBereichUndFilter) {
    // Every text field must have a catalogue row, and that row must have a filter.
    for (const auto& [n, feld] : k.txt_cv) {
        const CvEintrag* e = txt_cv_eintrag(n);
        ASSERT_NE(e, nullptr) << "txt_cv(" << n << ")";
        EXPECT_NE(e->filter, Eingabefilter::Keiner) << "txt_cv(" << n << ")";
    }
    for (const auto& e : cv_katalog()) {
        // Lists, option groups and bit boxes take no typed input, so their rows carry no filter.
        if (e.art == Halterart::Liste || e.art == Halterart::Wahl || e.art == Halterart::Bitkaesten) {
            EXPECT_EQ(e.filter, Eingabefilter::Keiner) << e.cv;
        }
    }
    EXPECT_EQ(txt_cv_eintrag(100), nullptr);  // the random-sound boxes hold no field

    // One field's expected row: whether a range exists, its limits, its text, its closing-text
    // number and its input filter.
    struct Fall {
        int feld;
        bool bereich;
        double min, max;
        const char* text;
        int schlusstext;
        Eingabefilter filter;
    };
    using E = Eingabefilter;
    const Fall faelle[] = {
        {10, true, 1, 30, "1 - 30", 330, E::Ziffern},     {11, true, 1, 10, "1 - 10", 330, E::Ziffern},
        {108, true, 1, 999, "1 - 999", 329, E::Ziffern},  {123, true, 1, 999, "1 - 999", 329, E::Ziffern},
        {200, true, 1, 255, "1 - 255", 329, E::Ziffern},  {207, true, 1, 255, "1 - 255", 329, E::Ziffern},
        {203, true, 10, 255, "10 - 255", 330, E::Ziffern}, {89, true, 4, 16, "4 - 16", 330, E::Ziffern},
        {47, true, -50, 50, "-50 - +50", 330, E::Vorzeichen},
        {212, true, 4.5, 18, "4,5 - 18,0", 330, E::Komma}, {96, true, 1, 2, "1,00 - 2,00", 330, E::Komma},
        {346, true, -100, 100, "-100 - +100", 330, E::Vorzeichen},
        {350, true, 1, 36, "1 - 36", 330, E::Ziffern},    {351, false, 0, 0, "", 330, E::Ziffern},
        {16, false, 0, 0, "", 330, E::Ziffern},           {590, false, 0, 0, "", 330, E::Ziffern},
        {126, true, 0, 9999, "0 - 9999", 330, E::Ziffern}, {265, true, 0, 100, "0 - 100", 330, E::Ziffern},
    };
    // Range texts use the regional comma, such as "4,5 - 18,0", and signed ranges write a plus,
    // such as "-50 - +50".
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        const CvEintrag* e = txt_cv_eintrag(f.feld);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->bereich.vorhanden, f.bereich);
        EXPECT_EQ(e->filter, f.filter);
        // Without a range, only the filter is checked.
        if (!f.bereich) continue;
        EXPECT_EQ(e->bereich.min, f.min);
        EXPECT_EQ(e->bereich.max, f.max);
        EXPECT_EQ(e->bereich.text, f.text);
        EXPECT_EQ(e->bereich.schlusstext, f.schlusstext);
    }
}

// The window is built showing the catalogue's layout texts, and nothing else writes them.
TEST_F(Katalog, FensterZeigtDieLayouttexte) {
    int mit_layout = 0;
    for (const auto& e : cv_katalog()) {
        const auto halter = cv_halter(h, e.cv);
        // Only text-field holders carry a layout text; other controls are skipped by the cast.
        for (auto* s : halter)
            if (auto* t = dynamic_cast<formular::Textfeld*>(s)) {
                EXPECT_EQ(t->text(), e.layout) << e.cv;
                // Adds 1 for each text field whose row has a non-empty layout text.
                mit_layout += !e.layout.isEmpty();
            }
    }
    EXPECT_EQ(mit_layout, 59);  // 19 fields and the 40 throttle-curve points
    EXPECT_EQ(k.txt_cv[203].text(), "20");
    EXPECT_EQ(k.txt_cv[96].text(), "1,50");
    EXPECT_EQ(k.txt_gas_r[19].text(), "100");
    EXPECT_EQ(k.txt_cv[347].text(), "100");
}

// The read rules of the rows, on the values that need their correction.
TEST_F(Katalog, LeseregelnKorrigierenDenDateiwert) {
    // A read-rule case: the key, the stored text, and either the expected field text or, when
    // `feldtext` is null, the expected list index.
    struct Fall {
        int cv;
        const char* dateiwert;
        const char* feldtext;  // nullptr: the list index below
        int index;
    };
    // For example, CV126 is shown as four digits: "7" becomes "0007" and "-1" becomes "0000". An
    // empty value takes the row's default, such as 30 for CV218.
    const Fall faelle[] = {
        {97, "0,5", "5", 0},      {97, "12x", "12", 0},     {98, "59", "150", 0},
        {210, "0", "100", 0},     {210, "0.5", "0,5", 0},   {218, "", "30", 0},
        {96, "3", "1,50", 0},     {96, "1,255", "1,26", 0}, {212, "20", "5,0", 0},
        {213, "12.6", "12,6", 0}, {126, "7", "0007", 0},    {126, "-1", "0000", 0},
        {401, "0", "2", 0},       {402, "7 x", "2", 0},     {402, "7", "7", 0},   {130, "1", "60", 0},
        {131, "", "20", 0},       {10, "", "1", 0},         {265, "", "100", 0},
        {200, "0", "5", 0},       {214, "0", "10", 0},      {16, "142.5", "142,5", 0},
        {162, "-1", nullptr, 0},  {322, "-5", nullptr, 0},  {790, "99", nullptr, 0},
        {790, "-1", nullptr, 0},  {48, "-1", nullptr, -1},
    };
    k.cmb_akku->set_list_index(3);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.cv) + " <- " + f.dateiwert);
        cv_einlesen(h, f.cv, QString::fromLatin1(f.dateiwert), 100);
        for (auto* s : cv_halter(h, f.cv)) {
            // Text fields are checked only in cases that give a field text; lists only in cases
            // that give none.
            if (auto* t = dynamic_cast<formular::Textfeld*>(s); t && f.feldtext) {
                EXPECT_EQ(t->text(), f.feldtext);
            }
            if (auto* l = dynamic_cast<formular::Liste*>(s); l && !f.feldtext) {
                EXPECT_EQ(l->list_index(), f.index);
            }
        }
    }
    // Only 0 selects the one entry of a pad-type list.
    k.cmb_pad_typ[0].set_list_index(-1);
    // Reading -1 leaves the list without a selection.
    cv_einlesen(h, 902, QStringLiteral("-1"), 100);
    EXPECT_EQ(k.cmb_pad_typ[0].list_index(), -1);
    cv_einlesen(h, 902, QStringLiteral("0"), 100);
    EXPECT_EQ(k.cmb_pad_typ[0].list_index(), 0);
    // A slider position outside its limits takes the row's replacement.
    cv_einlesen(h, 660, QStringLiteral("2400"), 100);
    EXPECT_EQ(k.sli_servo[12].wert(), 1500);
    cv_einlesen(h, 680, QStringLiteral("25"), 100);
    EXPECT_EQ(k.sli_servo[22].wert(), 10);
}

TEST(RegionaleZahlen, FuehrendeZahlUndKuerzesterText) {
    const struct {
        const char* text;
        double zahl;
    } faelle[] = {{"", 0}, {"abc", 0}, {"142,5", 142}, {"1.5", 1.5}, {" - 1 . 2 5", -1.25},
                  {"7.", 7}, {".5", 0.5}, {"1e3", 1000}, {"2e", 2}, {"+3", 3}, {"1.2.3", 1.2}};
    // `fuehrende_zahl` takes the longest leading number: blanks are ignored and a point is the
    // decimal sign. It stops at a comma, a second point or a bare "e", so "1.2.3" gives 1.2 and
    // "2e" gives 2. Text with no number gives 0.
    for (const auto& f : faelle) EXPECT_DOUBLE_EQ(fuehrende_zahl(f.text), f.zahl) << f.text;
    // `zahl_regional` writes the shortest text in the given form: -0 becomes "0", and a million is
    // written without an exponent.
    EXPECT_EQ(zahl_regional(0.1, komma), "0,1");
    EXPECT_EQ(zahl_regional(123.75, punkt), "123.75");
    EXPECT_EQ(zahl_regional(-0.0, komma), "0");
    EXPECT_EQ(zahl_regional(1e6, komma), "1000000");
}

}  // namespace
