/*
 * Checks the configuration page that Hauptfenster builds: every control lies within its frame's
 * bounds, and visible controls in the same frame do not overlap. Chosen controls are found by name
 * and index and checked against their frame and caption. The reset buttons, the set of CV text
 * fields and the exclusive option groups are checked as well. The last test walks each sub-page
 * and each visible inner tab strip, and requires every frame shown to report that sub-page through
 * seite_von.
 */
#include "hauptfenster/hauptfenster.h"

#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

using hauptfenster::Hauptfenster;

namespace {

// The comparisons are strict, so rectangles that only share an edge, where one's rechts equals the
// other's links, do not count as overlapping.
bool ueberlappen(const formular::Rechteck& a, const formular::Rechteck& b) {
    return a.links < b.rechts() && b.links < a.rechts() && a.oben < b.unten() && b.oben < a.unten();
}

// Every control of a configuration frame lies inside it, and no two visible ones
// cover each other.
TEST(KonfigElemente, JedesElementLiegtFreiInSeinemRahmen) {
    Hauptfenster h;
    for (const auto& [nr, rahmen] : h.konfig.fra_config) {
        SCOPED_TRACE(nr);
        const auto& kinder = rahmen->kinder();
        for (const auto* e : kinder) {
            const auto& g = e->geometrie();
            // Child coordinates are taken relative to the frame, so the frame's own size bounds
            // them from 0.
            EXPECT_TRUE(g.links >= 0 && g.oben >= 0 && g.rechts() <= rahmen->breite() &&
                        g.unten() <= rahmen->hoehe())
                << e->voller_name().toStdString();
        }
        // Each unordered pair is tested once. Hidden controls are skipped, so they may share space
        // with others.
        for (size_t i = 0; i < kinder.size(); ++i)
            for (size_t j = i + 1; j < kinder.size(); ++j) {
                if (!kinder[i]->visible() || !kinder[j]->visible()) continue;
                EXPECT_FALSE(ueberlappen(kinder[i]->geometrie(), kinder[j]->geometrie()))
                    << kinder[i]->voller_name().toStdString() << " / "
                    << kinder[j]->voller_name().toStdString();
            }
    }
}

TEST(KonfigElemente, HalterSitzenInIhremRahmenMitIhrerBeschriftung) {
    Hauptfenster h;
    // A null caption means only the frame is checked for that control.
    const struct {
        const char* name;
        int index;
        int rahmen;
        const char* caption;
    } faelle[] = {
        {"chk_cv004", 0, 6, "Motor M1 invertieren"},
        {"chk_cv004", 2, 31, "Bremslicht im Stand immer ein"},
        {"chk_cv005", 2, 8, "Notbremsung m\u00f6glich"},
        {"chk_cv005", 8, 41, "Servoausgang 3 ein"},
        {"chk_cv142", 0, 6, "Prop #1"},
        {"chk_cv142", 7, 18, "Prop #8"},
        {"chk_cv148", 7, 18, "Prop #16"},
        {"chk_cv476", 5, 0, "Ruzizudad EasyBus auf X5/1 (Servo 1) aktivieren"},
        {"chk_cv477", 3, 49, "Bluetooth auf X2/8 aktivieren"},
        {"opt_cv_474", 0, 7, "Lastregelung aus"},
        {"opt_cv_474", 6, 10, "Handbremse mittel"},
        {"opt_cv_478", 7, 5, "Differential mit festem Wert"},
        {"opt_servo2", 1, 36, "Sound wenn nicht in Grundstellung"},
        {"opt_servo1_s", 0, 37, "Sound bei Servobewegung"},
        {"chk_servoweg", 1, 38, "Erweiterter Servoweg (0,700 - 2,300ms)"},
        {"opt_motor_m4", 1, 47, "Motorausgang \u00fcber einen Proportionalkanal steuern"},
        {"chk_blinker_auto_off", -1, 31, "Blinker nach           mal blinken, automatisch abschalten"},
        {"lab_cv", 210, 1, "Lautst\u00e4rke (%):"},
        {"Label1", 49, 24, "Schalter-Anzahl:"},
        {"txt_cv", 126, 49, nullptr},
        {"txt_cv", 16, 15, nullptr},
        {"txt_cv", 901, 19, nullptr},
        {"txt_cv", 353, 34, nullptr},
        {"txt_cv", 653, 30, nullptr},
        {"cmb_servo_direkt", 0, 39, nullptr},
        {"cmb_servo_direkt", 2, 35, nullptr},
        {"cmb_servo_direkt", 5, 42, nullptr},
        {"cmb_akku", -1, 2, nullptr},
        {"cmb_sbus", 15, 4, nullptr},
        {"cmb_pad_typ", 1, 45, nullptr},
        {"uctr_funktion", 437, 0, nullptr},
        {"uctr_funktion", 275, 3, nullptr},
        {"uctr_funktion", 29, 22, nullptr},
        {"uctr_funktion", 83, 28, nullptr},
        {"uctr_funktion", 388, 46, nullptr},
        {"sli_servo", 23, 42, nullptr},
        {"txt_gas_r", 19, 11, nullptr},
        {"txt_a_name", 17, 47, nullptr},
    };
    for (const auto& f : faelle) {
        auto* e = h.finden(QString::fromLatin1(f.name), f.index);
        ASSERT_NE(e, nullptr) << f.name << "(" << f.index << ")";
        // Directly on the frame or on a frame inside it.
        const formular::Steuerelement* r = e->eltern();
        // One level of nesting is accepted: if the parent's parent is the expected frame, the
        // parent is an inner frame and the check moves up to it.
        if (r && r->eltern() == &h.konfig.fra_config[f.rahmen]) r = r->eltern();
        EXPECT_EQ(r, &h.konfig.fra_config[f.rahmen]) << f.name << "(" << f.index << ")";
        if (!f.caption) continue;
        QString c;
        // Only check boxes, option fields and labels give a caption; any other type leaves c
        // empty.
        if (auto* k = dynamic_cast<formular::Kontrollkasten*>(e)) c = k->caption();
        if (auto* o = dynamic_cast<formular::Optionsfeld*>(e)) c = o->caption();
        if (auto* b = dynamic_cast<formular::Bezeichnung*>(e)) c = b->caption();
        EXPECT_EQ(c, QString::fromUtf8(f.caption));
    }
    // There are 17 reset buttons, indexed 0 to 16. Frame 17 holds two of them, at indexes 0 and 6.
    const int reset_rahmen[] = {17, 20, 29, 32, 11, 4, 17, 22, 25, 28, 33, 34, 37, 38, 46, 44, 45};
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(h.konfig.cmd_reset[i].eltern(), &h.konfig.fra_config[reset_rahmen[i]]) << i;
}

TEST(KonfigElemente, CvFelderSindDieDokumentierten) {
    Hauptfenster h;
    std::set<int> erwartet;
    // Both ends are included, so bereich(10, 13) adds 10, 11, 12 and 13.
    auto bereich = [&](int von, int bis) {
        for (int i = von; i <= bis; ++i) erwartet.insert(i);
    };
    bereich(10, 13), bereich(16, 44), bereich(47, 47), bereich(82, 89), bereich(91, 94);
    bereich(96, 98), bereich(108, 123), bereich(126, 126), bereich(130, 141), bereich(174, 197);
    bereich(200, 208), bereich(210, 210), bereich(212, 214), bereich(218, 219), bereich(262, 265);
    bereich(324, 325), bereich(346, 347), bereich(350, 355), bereich(392, 399), bereich(401, 402);
    bereich(480, 487), bereich(590, 613), bereich(640, 643), bereich(650, 653), bereich(684, 685);
    bereich(692, 692), bereich(696, 696), bereich(702, 703), bereich(878, 901);
    std::set<int> da;
    for (const auto& [i, feld] : h.konfig.txt_cv) da.insert(i);
    EXPECT_EQ(da, erwartet);
    // The count guards the ranges themselves: the 29 ranges above add up to 211 numbers.
    EXPECT_EQ(da.size(), 211u);
}

// The two halves of opt_cv_474 are separate groups; each group allows one choice.
TEST(KonfigElemente, OptionsgruppenSchliessenSichAus) {
    Hauptfenster h;
    auto& o = h.konfig.opt_cv_474;
    // Setting 2 clears 1 because they share a group. 5 is in the other half and stays set.
    o[1].set_wert(true);
    o[5].set_wert(true);
    o[2].set_wert(true);
    EXPECT_FALSE(o[1].wert());
    EXPECT_TRUE(o[2].wert());
    EXPECT_TRUE(o[5].wert());
    // opt_servo1_seq and opt_servo1_s are separate groups: choosing s[1] clears s[0] but leaves
    // seq[1].
    h.konfig.opt_servo1_seq[1].set_wert(true);
    h.konfig.opt_servo1_s[1].set_wert(true);
    EXPECT_TRUE(h.konfig.opt_servo1_seq[1].wert());
    EXPECT_FALSE(h.konfig.opt_servo1_s[0].wert());
}

// Every frame names the sub-page that shows it: whatever tab of whatever strip is chosen,
// the frames shown belong to the chosen sub-page.
TEST(KonfigElemente, JederRahmenKenntSeineSeite) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    ASSERT_TRUE(programmordner.isValid());
    formular::dienste().programmordner = programmordner.path() + "/";
    Hauptfenster h;
    h.form_load();
    // Tab 5 of the main strip is the configuration page.
    h.xts_main.set_aktiver_tab(5);
    // The walk runs with both nautic type boxes at list index 13.
    h.konfig.cmb_nautic_typ->set_list_index(13);
    h.konfig.cmb_nautic2_typ->set_list_index(13);
    std::set<int> gesehen;
    // Every frame that is actually shown must belong to sub-page k, and it is recorded as seen.
    auto pruefen = [&](int k) {
        for (const auto& [nr, rahmen] : h.konfig.fra_config)
            if (rahmen->wirklich_sichtbar()) {
                EXPECT_EQ(h.konfig.seite_von(*rahmen), k) << "frame " << nr;
                gesehen.insert(nr);
            }
    };
    // Sub-pages are numbered from 1, while the strip's tabs are numbered from 0.
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        h.xts_konfig.set_aktiver_tab(k - 1);
        pruefen(k);
        // Only inner strips visible on this sub-page are stepped through. Each is reset to tab 0
        // so the next sub-page starts from its first tab.
        for (formular::Registerleiste* x : {&h.xts_motoren, &h.xts_fahrsound, &h.xts_prop, &h.xts_nautic,
                                            &h.xts_steuerpads, &h.xts_ausgaenge, &h.xts_servo}) {
            if (!x->visible()) continue;
            for (int t = 0; t < x->anzahl(); ++t) {
                x->set_aktiver_tab(t);
                pruefen(k);
            }
            x->set_aktiver_tab(0);
        }
    }
    // The frames never shown hold values other controls edit (gear and channel thresholds)
    // or the infrared module's servos; they too have their sub-page.
    for (const auto& [nr, rahmen] : h.konfig.fra_config) {
        EXPECT_GT(h.konfig.seite_von(*rahmen), 0) << "frame " << nr;
        if (!gesehen.count(nr)) {
            EXPECT_TRUE(nr == 15 || nr == 19 || nr == 39 || nr == 40) << "frame " << nr << " never shown";
        }
    }
    // A control's sub-page comes from its frame, and a control outside the configuration page
    // gives 0.
    EXPECT_EQ(h.konfig.seite_von(h.konfig.txt_cv[10]), 3) << "a control finds its frame's sub-page";
    EXPECT_EQ(h.konfig.seite_von(h.lab_status), 0);
}

}  // namespace
