// The seventeen reset buttons: which settings each restores to which values, which
// stay, the question of buttons 6..16, and the changed mark.

#include "neu_hilfen.h"
#include "projekt/neues_projekt.h"

#include <QStringList>

#include <functional>

using formular::Antwort;
using hauptfenster::Hauptfenster;
using neuhilfen::MitFenster;
using neuhilfen::Schnappschuss;

namespace {

using Werte = std::vector<std::pair<int, QString>>;

// CVs von..bis with ";"-separated values taken in turn.
Werte werte(int von, int bis, const char* w, int schritt = 1) {
    // Splits the value list and hands the values out in turn, wrapping with the modulo, so a
    // single value fills a whole range: werte(790, 805, "0") gives sixteen zeros.
    const QStringList l = QString::fromLatin1(w).split(';');
    Werte r;
    // With schritt 2, werte(728, 748, ...) covers CVs 728, 730 up to 748: eleven entries for
    // eleven values, so CV 748 gets 7680.
    for (int cv = von, i = 0; cv <= bis; cv += schritt, ++i) r.push_back({cv, l[i % l.size()]});
    return r;
}

// Joins two ranges so a case can leave a gap: 790 plus 792..805 skips CV 791, which must then keep
// its set-up value.
Werte plus(Werte a, const Werte& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One reset case. CVs not listed here are compared too and must stay as set up.
struct Resetfall {
    const char* was;
    int knopf;
    std::function<void(Hauptfenster&)> vorher;  // tabs and lists before the click
    Werte cvs;                                  // what the reset writes, file form
    // Changes beyond the CVs: sequence records and servo-sequence texts.
    std::function<void(Schnappschuss&)> sonst = {};
};

// With fourteen tabs, tab index 0 is Prop #3 and 13 is Prop #16. A failing ASSERT only leaves this
// helper, not the calling test.
void prop_tab(Hauptfenster& h, int tab) {
    h.xts_prop.set_anzahl(14);  // with a bus receiver: Prop #3..Prop #16
    ASSERT_TRUE(h.xts_prop.set_aktiver_tab(tab));
}

// Expects rows 0 to 10 of servo sequence column j to show the reset position and speed texts.
void servosequenz(Schnappschuss& s, int j) {
    for (int r = 0; r <= 10; ++r) {
        s.s_seq_pos[r][j] = "1,500 ms";
        s.s_seq_speed[r][j] = "0,1 s";
    }
}

// Built once, on the first call. Buttons 0, 4 and 6 act on the active tab, so their cases pick a
// tab first and expect only that tab's CVs to change. Buttons 10 to 13 write no CV, only sequence
// records or servo-sequence texts.
const std::vector<Resetfall>& faelle() {
    static const std::vector<Resetfall> f = {
        {"0: thresholds of Prop #3", 0, [](auto& h) { prop_tab(h, 0); }, werte(134, 137, "60;20;20;60")},
        {"0: thresholds of Prop #5", 0, [](auto& h) { prop_tab(h, 2); }, werte(590, 593, "60;20;20;60")},
        {"0: thresholds of Prop #11", 0, [](auto& h) { prop_tab(h, 8); }, werte(878, 881, "60;20;20;60")},
        {"0: thresholds of Prop #16", 0, [](auto& h) { prop_tab(h, 13); }, werte(898, 901, "60;20;20;60")},
        {"1: first trigger delays, CV483 500", 1, {}, werte(480, 485, "50;50;2000;500;500;2000")},
        {"2: second trigger delays", 2, {}, werte(486, 487, "1000;500")},
        {"3: light switch", 3, {},
         plus(werte(726, 727, "0"), werte(728, 748, "502;470;462;454;450;449;448;0;5120;512;7680", 2))},
        {"4: throttle curve 1", 4, [](auto& h) { h.xts_gaskurve.set_aktiver_tab(0); },
         werte(750, 769, "10;20;30;40;50;60;70;80;90;100")},
        {"4: throttle curve 2", 4, [](auto& h) { h.xts_gaskurve.set_aktiver_tab(1); },
         werte(770, 789, "10;20;30;40;50;60;70;80;90;100")},
        {"5: bus channels in use become none", 5, {}, werte(790, 805, "0")},
        {"5: Prop #4 alone in use is enough", 5,
         [](auto& h) { h.konfig.cmb_sbus[1].set_list_index(0); h.konfig.cmb_sbus[3].set_list_index(2); },
         plus(werte(790, 790, "0"), werte(792, 805, "0"))},
        {"5: Prop #2 and #4 free give one to one", 5,
         [](auto& h) { for (int i = 0; i < 16; ++i) h.konfig.cmb_sbus[i].set_list_index(0); },
         werte(790, 805, "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16")},
        {"6: pickers of Prop #3", 6, [](auto& h) { prop_tab(h, 0); }, werte(232, 243, "0")},
        {"6: pickers of Prop #5", 6, [](auto& h) { prop_tab(h, 2); }, werte(512, 523, "0")},
        {"6: pickers of Prop #11", 6, [](auto& h) { prop_tab(h, 8); }, werte(806, 817, "0")},
        {"6: pickers of Prop #16", 6, [](auto& h) { prop_tab(h, 13); }, werte(866, 877, "0")},
        {"7: Nautic 1", 7, {}, werte(50, 73, "0")},
        {"8: Nautic 2", 8, {}, werte(360, 383, "0")},
        {"9: TRUPO", 9, {}, werte(270, 299, "0")},
        {"10: output sequence 3 only", 10, [](auto& h) { h.xts_a_seq.set_aktiver_tab(2); }, {},
         [](Schnappschuss& s) {
             // Expected output record 3 is the default record written out byte by byte: zeros,
             // ones from byte 596 to the end, and 10 steps looping 1 to 10 in the first three
             // bytes.
             std::uint8_t* r = s.sequenzen.a_seq(3);
             for (int i = 0; i < projekt::a_seq_groesse; ++i) r[i] = i >= 596 ? 1 : 0;
             r[0] = 10, r[1] = 1, r[2] = 10;
         }},
        {"11: function sequence 5 only", 11, [](auto& h) { h.xts_f_seq.set_aktiver_tab(4); }, {},
         [](Schnappschuss& s) {
             std::uint8_t* r = s.sequenzen.f_seq(5);
             r[0] = 10, r[1] = 1, r[2] = 10, r[3] = 0;
             // Thirty-six steps of three bytes from byte 4: function 0, off, duration 1.
             for (int k = 0; k < 36; ++k) r[4 + 3 * k] = 0, r[5 + 3 * k] = 0, r[6 + 3 * k] = 1;
         }},
        {"12: servo sequence 1", 12, {}, {}, [](Schnappschuss& s) { servosequenz(s, 0); }},
        {"13: servo sequence 2", 13, {}, {}, [](Schnappschuss& s) { servosequenz(s, 1); }},
        {"14: digital switches", 14, {}, werte(1024, 1087, "0")},
        {"15: control pad 1", 15, {}, werte(903, 950, "0")},
        {"16: control pad 2", 16, {}, werte(960, 1007, "0")},
    };
    return f;
}

class Ruecksetzen : public MitFenster {
protected:
    // Every fixture test starts from a window whose settings all differ from what a reset writes.
    void SetUp() override {
        MitFenster::SetUp();
        neuhilfen::alles_verstellen(*h);
    }
};

// Each case builds its own services and window instead of using the fixture's, so one case's reset
// cannot change the next case's starting state.
TEST_F(Ruecksetzen, JederKnopfSetztGenauSeinenAbschnitt) {
    for (const auto& f : faelle()) {
        SCOPED_TRACE(f.was);
        testhilfen::DiensteFuerTest d;
        Hauptfenster w;
        w.form_load();
        neuhilfen::texte_setzen(w);
        neuhilfen::alles_verstellen(w);
        if (f.vorher) f.vorher(w);
        // Cleared after set-up, so a mark seen after the click can only come from the reset.
        w.zustand.projekt_geaendert = false;
        Schnappschuss erwartet = neuhilfen::schnappschuss(w);
        for (const auto& [cv, wert] : f.cvs) {
            // If the set-up already held the reset value, the case would pass even if the button
            // did nothing.
            EXPECT_NE(erwartet.cv.at(cv).toStdString(), wert.toStdString()) << cv << ": the set-up must differ";
            erwartet.cv.at(cv) = wert;
            // A picker set to 0 shows the name of function 0 and its empty tooltip.
            if (auto* p = neuhilfen::wahl_von(w, cv)) erwartet.wahl[p->index()] = {"-", ""};
        }
        if (f.sonst) f.sonst(erwartet);
        // Buttons 6 to 16 ask first, so the Yes answer must be queued before the click.
        if (f.knopf >= 6) d.dialog.antworte_meldung(Antwort::Ja);

        w.konfig.cmd_reset[f.knopf].klick();

        const Schnappschuss nach = neuhilfen::schnappschuss(w);
        // Loops over every CV in the snapshot, so CVs outside the case must come out unchanged.
        for (const auto& [cv, wert] : erwartet.cv) EXPECT_EQ(nach.cv.at(cv).toStdString(), wert.toStdString()) << "CV" << cv;
        for (const auto& [nr, cw] : erwartet.wahl) {
            EXPECT_EQ(nach.wahl.at(nr).first.toStdString(), cw.first.toStdString()) << "picker " << nr;
            EXPECT_EQ(nach.wahl.at(nr).second.toStdString(), cw.second.toStdString()) << "picker " << nr;
        }
        EXPECT_TRUE(nach.sequenzen.a_seq_daten == erwartet.sequenzen.a_seq_daten);
        EXPECT_TRUE(nach.sequenzen.f_seq_daten == erwartet.sequenzen.f_seq_daten);
        EXPECT_EQ(nach.s_seq_pos, erwartet.s_seq_pos);
        EXPECT_EQ(nach.s_seq_speed, erwartet.s_seq_speed);
        EXPECT_TRUE(w.zustand.projekt_geaendert);
        EXPECT_EQ(w.lab_status.caption(), geaendert_text());
        // Exactly one question is expected, with this text and title, the question symbol and
        // Yes/No buttons.
        if (f.knopf >= 6) {
            ASSERT_EQ(d.dialog.aufrufe.size(), 1u);
            EXPECT_EQ(d.dialog.aufrufe[0].text, "Wirklich zur\u00fccksetzen?");
            EXPECT_EQ(d.dialog.aufrufe[0].titel, "Zur\u00fccksetzen");
            EXPECT_EQ(d.dialog.aufrufe[0].symbol, formular::Symbol::Frage);
            EXPECT_EQ(d.dialog.aufrufe[0].knoepfe, formular::Knoepfe::JaNein);
        } else {
            EXPECT_TRUE(d.dialog.aufrufe.empty()) << "buttons 0..5 act at once";
        }
    }
}

// Reuses the fixture window for all eleven buttons. Since No changes nothing, each click starts
// from the same state and must leave no mark and no status text.
TEST_F(Ruecksetzen, NeinAendertNichtsUndMarkiertNichts) {
    for (int knopf = 6; knopf <= 16; ++knopf) {
        SCOPED_TRACE(knopf);
        const Schnappschuss vorher = neuhilfen::schnappschuss(*h);
        dienste.dialog.antworte_meldung(Antwort::Nein);
        h->konfig.cmd_reset[knopf].klick();
        EXPECT_TRUE(neuhilfen::schnappschuss(*h) == vorher);
        EXPECT_FALSE(h->zustand.projekt_geaendert);
        EXPECT_EQ(h->lab_status.caption(), "");
    }
}

// Calls the reset directly with false, as the loader does: no question is asked, yet the project
// is still marked changed.
TEST_F(Ruecksetzen, OhneFrageWieDerLaderSieAufruft) {
    // With curve 2 shown, button 4 resets CVs 770..789, so curve 1's CV 759 keeps its set-up
    // value.
    h->xts_gaskurve.set_aktiver_tab(1);
    projekt::reset_ausfuehren(*h, 3, false);
    projekt::reset_ausfuehren(*h, 4, false);
    projekt::reset_ausfuehren(*h, 7, false);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    // CV 748 is the last value of button 3's stepped range.
    EXPECT_EQ(projekt::cv_lesen(*h, 748), "7680");
    EXPECT_EQ(projekt::cv_lesen(*h, 789), "100");
    EXPECT_EQ(projekt::cv_lesen(*h, 759), "7") << "the curve not shown stays";
    EXPECT_EQ(projekt::cv_lesen(*h, 73), "0");
    EXPECT_TRUE(h->zustand.projekt_geaendert);
}

// When all sixteen channels are none, button 5 sets them one to one, indices 1 to 16. Clicked
// again with channels in use, it sets all of them back to none.
TEST_F(Ruecksetzen, BuskanaeleWechselnZwischenEinsZuEinsUndKeinem) {
    for (int i = 0; i < 16; ++i) h->konfig.cmb_sbus[i].set_list_index(0);
    h->konfig.cmd_reset[5].klick();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h->konfig.cmb_sbus[i].list_index(), i + 1) << i;
    h->konfig.cmd_reset[5].klick();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h->konfig.cmb_sbus[i].list_index(), 0) << i;
}

}  // namespace
