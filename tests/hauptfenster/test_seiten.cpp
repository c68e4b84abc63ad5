// The main pages: which slots the sound rows show with which labels and hints, the
// configuration sub-pages and their frames, the tab-strip refresh and the notes page.

#include "hauptfenster/hauptfenster.h"

#include "hilfen/gestartet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

using formular::Rechteck;
using hauptfenster::Hauptfenster;

namespace {

// Fixture for the main-page tests, built on the started window `h` from the shared helper. Each
// test starts from the window that start-up left, with every language text 0..750 swapped for a
// numbered marker. The expected labels and hints below are therefore chains of these markers.
class Seiten : public testhilfen::GestartetesFenster {
protected:
    // Runs the base start-up first, so the marker texts overwrite whatever the start-up loaded.
    // The markers cover numbers 0 to 750, which includes 750.
    void SetUp() override {
        // Start-up fills the fixed lists and makes a new project (there is no language file).
        GestartetesFenster::SetUp();
        // Every language text names its number, so a label shows which texts it joins.
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    }

    // Shows main page `seite` (1..7) at scroll position `pos` where the page scrolls.
    void zeige(int seite, int pos = -1) {
        // The tab index counts from zero, so page 1 is tab 0 and the configuration page 6 is tab
        // 5.
        h.xts_main.set_aktiver_tab(seite - 1);
        h.seite_anzeigen();
        // The position is set after the page is built. The scroll control therefore clamps it to
        // that page's maximum: 999 on page 1 ends at 40. The default -1 leaves the position as the
        // previous page left it.
        if (pos >= 0) h.zeilen.scroll_sound->set_wert(pos);
    }
    // Collects the slots that rows `von` to `bis` show, both ends included. `gezeigte_slots(14,
    // 21)` returns eight values.
    std::vector<int> gezeigte_slots(int von, int bis) const {
        std::vector<int> v;
        for (int i = von; i <= bis; ++i) v.push_back(h.zeilen_slot[size_t(i)]);
        return v;
    }
    // Caption of the description label in row `zeile`.
    QString beschriftung(int zeile) const { return h.zeilen.lab_beschreibung[zeile].caption(); }
    // Hint text kept for row `zeile` in `zeilen_hinweis`, not read from a control.
    QString hinweis(int zeile) const { return h.zeilen_hinweis[size_t(zeile)]; }
};

// The maximum is the list length minus the 22 rows. Page 1 has 62 slots, giving 40, and page 3 has
// 50, giving 28. At the end, row 21 shows the list's last entry.
TEST_F(Seiten, BildlaufZeigtDieSlotsDerListeBisZumEnde) {
    zeige(1, 999);
    EXPECT_EQ(h.zeilen.scroll_sound->maximum(), 40);
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 40);
    // At position 40, rows 14..21 show list entries 54..61. Those are the last eight driving
    // sounds.
    EXPECT_EQ(gezeigte_slots(14, 21), (std::vector<int>{67, 68, 69, 70, 71, 72, 73, 74}));

    zeige(3, 999);
    EXPECT_EQ(h.zeilen.scroll_sound->maximum(), 28);
    EXPECT_EQ(gezeigte_slots(12, 21), (std::vector<int>{83, 76, 77, 78, 79, 47, 48, 98, 88, 89}));

    // Page 3's list does not follow slot order: row 0 shows 75 and then rows 1..4 show 16, 17,
    // 100, 101.
    zeige(3, 0);
    EXPECT_EQ(gezeigte_slots(0, 4), (std::vector<int>{75, 16, 17, 100, 101}));
    EXPECT_TRUE(h.zeilen.scroll_sound->visible());
}

// Switching pages keeps the scroll position where it fits the new list and clamps it where it does
// not.
TEST_F(Seiten, SeitenwechselBehaeltDieLageUndKlemmtSieAnsNeueEnde) {
    zeige(1, 30);
    zeige(2);
    // Page 2 has no list, so its scroll bar is hidden and the value 30 survives untouched.
    EXPECT_FALSE(h.zeilen.scroll_sound->visible());
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 30) << "pages without a list leave the position alone";
    zeige(5);
    // Page 5 lists slots 134..163, which is 30 entries. Its maximum is 30 - 22 = 8, so 30 is
    // clamped to 8.
    EXPECT_EQ(h.zeilen.scroll_sound->maximum(), 8);
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 8);
    EXPECT_EQ(h.zeilen_slot.front(), 142);
    EXPECT_EQ(h.zeilen_slot.back(), 163);
    zeige(1);
    // The clamped 8 carries back to page 1. It does not return to the 30 that was set there
    // before.
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 8);
    EXPECT_EQ(h.zeilen_slot[0], 7) << "entry 8 of the driving-sound list";
}

// Pages 2 and 4 show a fixed number of consecutive slots: 6 rows from slot 10 and 8 rows from slot
// 90. Their remaining rows must be hidden.
TEST_F(Seiten, SeitenOhneListeSchreibenIhreZeilenUndVerbergenDenRest) {
    const struct {
        int seite, erster, zeilen;
    } faelle[] = {{2, 10, 6}, {4, 90, 8}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.seite);
        zeige(f.seite);
        EXPECT_FALSE(h.zeilen.scroll_sound->visible());
        for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i) {
            EXPECT_EQ(h.zeilen.pic_sound[i].visible(), i < f.zeilen) << i;
            if (i < f.zeilen) {
                EXPECT_EQ(h.zeilen_slot[size_t(i)], f.erster + i) << i;
            }
        }
    }
    // Page 1 fills all 22 rows again, so rows hidden by page 4 must become visible.
    zeige(1);
    for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i) EXPECT_TRUE(h.zeilen.pic_sound[i].visible());
}

// A user scroll first runs pending events and only then rebuilds the rows. The hook records row
// 0's slot at each event run.
TEST_F(Seiten, ScrollAenderungLaesstErstEreignisseLaufenUndBautDannNeu) {
    zeige(1, 0);
    std::vector<int> slot_beim_durchlauf;
    dienste.warter.bei_durchlauf = [&] { slot_beim_durchlauf.push_back(h.zeilen_slot[0]); };
    h.zeilen.scroll_sound->benutzer_scrollt(5);
    ASSERT_FALSE(slot_beim_durchlauf.empty());
    // At the first event run, row 0 still shows slot 1 from position 0. After the rebuild at
    // position 5 it shows slot 4.
    EXPECT_EQ(slot_beim_durchlauf.front(), 1) << "pending events run before the rows change";
    EXPECT_EQ(h.zeilen_slot[0], 4);
}

// Re-entry into the page builder: the scroll clamp lets pending events run, and
// those may switch the page and scroll it before the first build goes on.
TEST_F(Seiten, SeitenwechselWaehrendDesKlemmensBautDieNeueSeiteFertig) {
    // Position 30 on page 1 is above page 5's maximum of 8. Switching to page 5 therefore has to
    // clamp, which runs pending events.
    zeige(1, 30);  // driving sounds, 62 slots

    // While the WAV player page clamps the position to 8, the user goes back to the
    // driving sounds and scrolls to their end.
    bool einmal = true;
    // The hook acts only on its first run. Without the flag, every later event run would switch
    // the page back again.
    dienste.warter.bei_durchlauf = [&] {
        if (!einmal) return;
        einmal = false;
        h.xts_main.set_aktiver_tab(0);
        h.zeilen.scroll_sound->set_wert(40);
    };
    // Selecting tab 4 starts building page 5. The hook re-enters the builder from inside the
    // clamp, and the outer build must then end with page 1 complete.
    h.xts_main.set_aktiver_tab(4);
    // Cleared so that later calls in this test do not keep invoking the lambda and its captured
    // references.
    dienste.warter.bei_durchlauf = nullptr;

    EXPECT_EQ(h.seite, 1);
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 40);
    EXPECT_EQ(h.zeilen_slot[21], 74);  // the last driving sound in the last row
    EXPECT_EQ(h.zeilen_slot[14], 67);
    // The fill flag must be cleared once the nested build and the outer build have both finished.
    EXPECT_FALSE(h.zeilen_fuellen);
}

// Each case names a page, a scroll position, a row, the slot expected there, and that row's label
// and hint. Where a case passes pos -1, the position is left unchanged.
TEST_F(Seiten, ZeilenlabelUndHinweise) {
    // Index 3 is what makes some page 2 hints end in " (Prop. #3)" below. Index 0 at the end
    // removes that suffix.
    h.konfig.cmb_fahrsound_2->set_list_index(3);
    const struct {
        int seite, pos, zeile, slot;
        const char* beschriftung;
        const char* hinweis;
    } faelle[] = {
        {1, 0, 0, 1, "<167>:", "<194>"},
        {1, 0, 3, 35, "<169>:", "<199>"},
        {1, 0, 10, 18, "<693>:", "<62>"},
        {1, 0, 12, 21, "FG1 <175>:", "<207> 1"},
        {1, 0, 17, 20, "FG1 <174>:", "<207> 1 <208>"},
        {1, 0, 21, 32, "FG5 <174>:", "<207> 5 <208>"},
        {1, 20, 2, 22, "FG1 <176>:", "<207> 1 <209>"},
        {1, 20, 7, 37, "<152> FG1 --> FG2:", "<210>FG1<211>FG2<212>"},
        {1, 20, 14, 44, "<152> FG4 <-- FG5:", "<210>FG5<211>FG4<213>"},
        {1, 20, 15, 45, "<621>", "<621>"},
        {1, 20, 17, 65, "<169><409>:", "<199>"},
        {1, 40, 0, 54, "FG2 <175><409>:", "<207> 2"},
        {1, 40, 13, 64, "FG5 <176><409>:", "<207> 5 <209>"},
        {1, 40, 14, 67, "<152> FG1 --> FG2<409>:", "<210>FG1<211>FG2<212>"},
        {1, 40, 21, 74, "<152> FG4 <-- FG5<409>:", "<210>FG5<211>FG4<213>"},
        {2, -1, 0, 10, "<556> 2:", "<558>"},
        {2, -1, 1, 11, "<168> 2:", "<118> (Prop. #3)"},
        {2, -1, 3, 13, "<557> 2:", "<119> (Prop. #3)"},
        {2, -1, 5, 15, "<171> 2:", "<558>"},
        {3, 0, 0, 75, "<718>:", "<718>"},
        {3, 0, 3, 100, "<125> 1 <177>:", ""},
        {3, 0, 8, 105, "<125> 2 <179>:", ""},
        {3, 0, 9, 106, "<125> 3:", ""},
        {3, 28, 0, 125, "<125> 22:", ""},
        {3, 28, 9, 80, "<373> 1 <386>:", "<381> 1"},
        {3, 28, 14, 77, "<373> 3 <387>:", "<381> 3"},
        {3, 28, 16, 79, "<373> 4 <387>:", "<381> 4"},
        {3, 28, 17, 47, "<721> - <722>:", "<721> - <722>:"},
        {3, 28, 19, 98, "<496>:", ""},
        {3, 28, 21, 89, "<375>:", "<423>"},
        {4, -1, 0, 90, "<113> 1:", "<219>1"},
        {4, -1, 7, 97, "<113> 8:", "<219>8"},
        {5, 0, 0, 134, "<490>1:", "WAV-Player"},
        {5, 8, 21, 163, "<490>30:", "WAV-Player"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "page " << f.seite << " slot " << f.slot);
        zeige(f.seite, f.pos);
        // ASSERT so that a wrong slot stops the case before its label checks, which would
        // otherwise report confusing mismatches.
        ASSERT_EQ(h.zeilen_slot[size_t(f.zeile)], f.slot);
        EXPECT_EQ(beschriftung(f.zeile), f.beschriftung);
        EXPECT_EQ(hinweis(f.zeile), f.hinweis);
    }
    h.konfig.cmb_fahrsound_2->set_list_index(0);
    zeige(2);
    EXPECT_EQ(hinweis(1), "<118>") << "no channel, no suffix";
}

// Motor rows take their label and hint from the name fields: `txt_a_name[16]` feeds M3 in row 1,
// and `txt_a_name[17]` feeds M4 in row 2.
TEST_F(Seiten, MotorsoundsTragenDenNamenDesMotors) {
    const struct {
        const char* name;
        const char* beschriftung;
        const char* hinweis;
    } faelle[] = {
        {"", "<716> M3:", "<717> M3"},
        {"AB", "<716> M3:", "<717> M3 (AB)"},
        {"Turm", "Turm (M3):", "<717> M3 (Turm)"},
    };
    // With an empty name, the generic label stays and the hint has no suffix. "AB" appears only in
    // the hint, in parentheses. "Turm" also replaces the label, as "Turm (M3):".
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        h.konfig.txt_a_name[16].set_text(f.name);
        // M4 gets the same name plus "x", so that names taken from the wrong motor would show.
        h.konfig.txt_a_name[17].set_text(QString(f.name) + "x");
        zeige(3, 0);
        EXPECT_EQ(beschriftung(1), f.beschriftung);
        EXPECT_EQ(hinweis(1), f.hinweis);
    }
    // Row 2 is checked after the loop, where the last case left M4's name as "Turmx".
    EXPECT_EQ(beschriftung(2), "Turmx (M4):");
    EXPECT_EQ(hinweis(2), "<717> M4 (Turmx)");
}

// The hint of slot 106 names a trigger whose picker is set to function number 3. When several
// match, the expectations show the last found one winning. Among Prop channels the higher number
// wins, a TRUPO row beats Prop, Nautic beats both, and Nautic 2 beats Nautic 1.
TEST_F(Seiten, HinweisNenntDenZuletztGefundenenAusloeser) {
    // Labels are set here that the hints copy without the trailing colon. "5 x A:" becomes "5 x
    // A", and "Schalter 2 unten:" becomes "Schalter 2 unten".
    auto& k = h.konfig;
    k.lab_trupo[4].set_caption("5 x A:");
    h.Label4[3].set_caption("Schalter 2 unten:");
    h.Label6[7].set_caption("Schalter 4 unten:");
    const struct {
        const char* was;
        std::vector<int> picker;
        const char* hinweis;
    } faelle[] = {
        {"nowhere", {}, ""},
        {"Prop #2", {90}, "<214>#2:"},
        {"Prop #4", {119}, "<214>#4:"},
        {"Prop #3 and Prop #2", {96, 84}, "<214>#3:"},
        {"Prop #2 and a Nautic 1 row", {90, 9}, "<28> 1: Schalter 2 unten"},
        {"TRUPO", {58}, "<358>: 5 x A"},
        {"Nautic 1 before TRUPO", {9, 58}, "<28> 1: Schalter 2 unten"},
        {"Nautic 2 last", {37, 9, 58, 84}, "<28> 2: Schalter 4 unten"},
        {"Prop #16 and Prop #5", {263, 120}, "<214>#16:"},
        {"Prop #9 and a TRUPO row", {180, 58}, "<358>: 5 x A"},
    };
    // Clears every existing picker from 6 to 437 so that each case starts with no trigger. It then
    // sets only the case's pickers and returns row 9's hint.
    auto zeigen_mit = [&](const std::vector<int>& picker) {
        for (int p = 6; p <= 437; ++p)
            if (k.uctr_funktion.hat(p)) k.uctr_funktion[p].set_funktion_nr(0);
        // Case pickers with no matching trigger row, as in "nowhere", leave the hint empty.
        for (int p : picker) k.uctr_funktion[p].set_funktion_nr(3);
        k.uctr_funktion[85].set_funktion_nr(4);  // another sound function changes nothing
        zeige(3, 0);
        // Row 9 on page 3 at position 0 must be slot 106, or the hint would belong to another
        // slot.
        EXPECT_EQ(h.zeilen_slot[9], 106);
        return hinweis(9);
    };
    for (const auto& f : faelle) EXPECT_EQ(zeigen_mit(f.picker), f.hinweis) << f.was;
    // Every picker of the channels a bus receiver adds, first and last of each channel.
    for (int c = 5; c <= 16; ++c)
        for (int p : {0, 11})
            EXPECT_EQ(zeigen_mit({84 + 12 * (c - 2) + p}), "<214>#" + QString::number(c) + ":") << c << " " << p;
}

// Only a file lying directly in the project folder, with the same letter case, loses its folder in
// row 0. The folder is set with a trailing slash so that it joins the file name directly.
TEST_F(Seiten, DateinameOhneOrdnerNurImProjektordnerGenauGeschrieben) {
    h.zustand.projektordner = "/daten/Projekt/";
    const struct {
        const char* gespeichert;
        const char* gezeigt;
    } faelle[] = {
        {"/daten/Projekt/anlassen.wav", "anlassen.wav"},
        {"/daten/projekt/anlassen.wav", "/daten/projekt/anlassen.wav"},
        {"/daten/Projekt/sub/a.wav", "/daten/Projekt/sub/a.wav"},
        {"C:\\Sounds\\a.wav", "C:\\Sounds\\a.wav"},
        {"", ""},
    };
    // A case difference, a subfolder, a backslash path or an empty name all keep the stored text
    // unchanged.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        h.soundtabelle[1].filename = f.gespeichert;
        zeige(1, 0);
        const auto& feld = h.zeilen.txt_filename[0];
        EXPECT_EQ(feld.text(), f.gezeigt);
        // After filling, the caret stands at the end of the text with nothing selected, even for
        // the empty name.
        EXPECT_EQ(feld.auswahl_start(), feld.text().size()) << "caret at the end";
        EXPECT_EQ(feld.auswahl_laenge(), 0);
    }
}

// Filling a row copies the slot's fields into the controls without marking the project or the
// sounds as changed.
TEST_F(Seiten, ZeilenZeigenDenSlotOhneEtwasZuMarkieren) {
    auto& s = h.soundtabelle[106];
    s.laengentext = "1,250 s";
    // Bits 0, 2 and 15 are set. The cast keeps 0x8005 as the 16-bit pattern, since the value is
    // above the range of int16_t.
    s.ausgang = std::int16_t(0x8005);  // outputs 1, 3 and 16
    s.sequenz = 0x0500;                 // output sequence 1, servo sequence 1
    // Mode m selects option m + 1, so mode 2 is expected in `opt_mode[3]`.
    s.mode = 2;
    s.volume = 150;
    // Writing the row runs its handlers; they must see the rows being filled.
    std::vector<bool> fuellen_bei_aenderung;
    for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i)
        h.zeilen.txt_volume[i].bei_aenderung = [&] { fuellen_bei_aenderung.push_back(h.zeilen_fuellen); };

    zeige(3, 0);
    const int z = 9;
    ASSERT_EQ(h.zeilen_slot[z], 106);
    EXPECT_EQ(h.zeilen.lab_laenge[z].caption(), "1,250 s");
    std::vector<int> boxen;
    // The control arrays are indexed from 1, so output n is `chk_ausgang[n]` and the row is the
    // inner index.
    for (int n = 1; n <= 16; ++n) boxen.push_back((*h.zeilen.chk_ausgang[size_t(n)])[z].wert());
    EXPECT_EQ(boxen, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    std::vector<int> sequenzen;
    for (int n = 1; n <= 4; ++n) sequenzen.push_back((*h.zeilen.chk_sequenz[size_t(n)])[z].wert());
    EXPECT_EQ(sequenzen, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_TRUE((*h.zeilen.opt_mode[3])[z].wert());
    EXPECT_FALSE((*h.zeilen.opt_mode[1])[z].wert());
    EXPECT_EQ(h.zeilen.txt_volume[z].text(), "150");

    // Also the redraw that the scroll position clamped on the way to page 5 starts.
    for (int slot = 134; slot <= 163; ++slot) h.soundtabelle[slot].volume = std::int16_t(slot);
    // Going from position 30 on page 1 to page 5 clamps the scroll to 8. That clamped redraw must
    // also set the fill flag around its writes.
    zeige(1, 30);
    zeige(5);
    ASSERT_FALSE(fuellen_bei_aenderung.empty());
    for (bool f : fuellen_bei_aenderung) EXPECT_TRUE(f);
    EXPECT_FALSE(h.zeilen_fuellen);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_FALSE(h.zustand.sounds_geaendert);
    EXPECT_EQ(h.lab_status.caption(), "");
}

// The play-mode options show only for slots 76..83 and 106..133. Pages 1, 2, 4 and 5 show none.
TEST_F(Seiten, WiedergabeartNurBeiServoUndZusatzsounds) {
    zeige(3, 0);
    for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i) {
        const int s = h.zeilen_slot[size_t(i)];
        // The rule is checked row by row against whatever slot the row shows, so the list order on
        // page 3 does not matter.
        const bool soll = (s >= 76 && s <= 83) || (s >= 106 && s <= 133);
        for (int m = 1; m <= 4; ++m) EXPECT_EQ((*h.zeilen.opt_mode[size_t(m)])[i].visible(), soll) << s;
    }
    zeige(3, 28);
    EXPECT_TRUE((*h.zeilen.opt_mode[1])[9].visible()) << "slot 80";
    EXPECT_FALSE((*h.zeilen.opt_mode[1])[17].visible()) << "slot 47";
    for (int seite : {1, 2, 4, 5}) {
        zeige(seite);
        for (int i = 0; i < hauptfenster::Soundzeilen::anzahl; ++i)
            EXPECT_FALSE((*h.zeilen.opt_mode[4])[i].visible()) << seite << " " << i;
    }
}

// A stored play mode outside 0..3 selects no option instead of leaving the one the
// row showed for the slot before.
TEST_F(Seiten, UnbekannteWiedergabeartZeigtKeineOption) {
    // The page is built directly with `seite_anzeigen` after each mode change, without `zeige`.
    h.xts_main.set_aktiver_tab(2);  // additional sounds; row 0 shows slot 75
    h.soundtabelle[75].mode = 2;
    h.seite_anzeigen();
    ASSERT_TRUE((*h.zeilen.opt_mode[3])[0].wert());

    h.soundtabelle[75].mode = 7;
    h.seite_anzeigen();
    // Mode 7 has no option m + 1 among 1..4, so all four options must be cleared.
    for (int m = 1; m <= 4; ++m) EXPECT_FALSE((*h.zeilen.opt_mode[size_t(m)])[0].wert()) << m;
}

// Pages 1..5 share one container for sound rows, page 6 uses the configuration container and page
// 7 the notes container. Exactly one of them is visible at a time.
TEST_F(Seiten, JedeSeiteZeigtIhrenBehaelter) {
    h.zustand.projektdatei = "/p/lkw.qtx-4-m";
    for (int seite = 1; seite <= 7; ++seite) {
        SCOPED_TRACE(seite);
        zeige(seite);
        EXPECT_EQ(h.seite, seite);
        EXPECT_EQ(h.pic_sounds.visible(), seite <= 5);
        EXPECT_EQ(h.pic_konfig_1.visible(), seite == 6);
        EXPECT_EQ(h.pic_notiz.visible(), seite == 7);
    }
    // The project file path is checked once, after every page has been shown.
    EXPECT_EQ(h.Label1[135].caption(), "/p/lkw.qtx-4-m");
}

// Pages 6 and 7 leave the row slots and hints as page 3 at position 10 set them.
TEST_F(Seiten, ZeilenBleibenWieDieLetzteSoundseiteSieLiess) {
    zeige(3, 10);
    const auto slot = h.zeilen_slot;
    const auto hinweise = h.zeilen_hinweis;
    zeige(6);
    zeige(7);
    EXPECT_EQ(h.zeilen_slot, slot);
    EXPECT_EQ(h.zeilen_hinweis, hinweise);
}

// --- configuration sub-pages

struct Unterseite {
    const char* name;
    int k;                                   // sub-page 1..12
    const char* leiste;                      // its own strip, or nullptr
    int tab;                                 // tab of that strip
    std::map<int, std::pair<int, int>> rahmen;  // frame -> (left, top) of every frame shown
};

// Lets gtest print a parameter by its name in failure messages, instead of a byte dump.
void PrintTo(const Unterseite& u, std::ostream* os) { *os << u.name; }

// Adds the sub-page parameter to the main-page fixture, so each instance starts from a fresh
// started window.
class KonfigSeiten : public Seiten, public testing::WithParamInterface<Unterseite> {};

TEST_P(KonfigSeiten, ZeigtGenauIhreRahmenAnIhremPlatz) {
    const Unterseite& u = GetParam();
    // The sub-page's own strip is set to the wanted tab before the page is shown, so the sub-page
    // opens on that tab.
    if (u.leiste) {
        auto* x = static_cast<formular::Registerleiste*>(h.finden(u.leiste));
        ASSERT_NE(x, nullptr);
        x->set_aktiver_tab(u.tab);
    }
    // Something else shown before, so the switch has to hide it.
    zeige(6);
    // Shows a different sub-page first: tab 10 when testing sub-page 1, tab 0 otherwise. The
    // switch to sub-page k must then hide that page's frames.
    h.xts_konfig.set_aktiver_tab(u.k == 1 ? 10 : 0);
    h.xts_konfig.set_aktiver_tab(u.k - 1);

    std::map<int, std::pair<int, int>> gezeigt;
    // Only visible frames are collected. Comparing whole maps fails on an extra frame, a missing
    // frame or a wrong position.
    for (const auto& [nr, r] : h.konfig.fra_config)
        if (r->visible()) gezeigt[nr] = {r->links(), r->oben()};
    EXPECT_EQ(gezeigt, u.rahmen);
    for (auto* x : {&h.xts_fahrsound, &h.xts_prop, &h.xts_a_seq, &h.xts_f_seq, &h.xts_servo,
                    &h.xts_nautic, &h.xts_steuerpads, &h.xts_ausgaenge, &h.xts_motoren}) {
        // A strip is expected visible when it belongs to the sub-page, or on the three fixed
        // pairings. Those are xts_a_seq on sub-page 10 tab 3, xts_prop on sub-page 6 and xts_f_seq
        // on sub-page 12. Every other strip in the list must be hidden.
        const bool soll = (u.leiste && x->name() == u.leiste) ||
                          (x == &h.xts_a_seq && u.k == 10 && u.tab == 3) ||
                          (x == &h.xts_prop && u.k == 6) || (x == &h.xts_f_seq && u.k == 12);
        EXPECT_EQ(x->visible(), soll) << x->name().toStdString();
    }
}

// The name generator turns each parameter into the test name. The names use only letters, digits
// and underscores, which gtest requires for test names.
INSTANTIATE_TEST_SUITE_P(
    Alle, KonfigSeiten,
    testing::Values(
        Unterseite{"module", 1, nullptr, 0,
                   {{0, {120, 480}}, {1, {120, 1995}}, {2, {120, 3630}}, {3, {4695, 480}},
                    {48, {9270, 480}}, {21, {9270, 1515}}, {49, {9270, 2310}}}},
        Unterseite{"motors_M1_M2", 2, "xts_motoren", 0,
                   {{5, {260, 800}}, {6, {260, 3515}}, {7, {260, 4670}}, {8, {4295, 800}},
                    {10, {4295, 2555}}, {11, {8210, 800}}}},
        Unterseite{"motors_M3_M4", 2, "xts_motoren", 1, {{43, {260, 800}}, {47, {6455, 800}}}},
        Unterseite{"drive_sound", 3, "xts_fahrsound", 0, {{12, {260, 800}}, {14, {4955, 800}}}},
        Unterseite{"drive_sound_2", 3, "xts_fahrsound", 1, {{13, {260, 800}}}},
        Unterseite{"random", 4, nullptr, 0, {{16, {120, 480}}}},
        // Frame 4 is 3540 wide here (its one column of lists), so 46 stands at 120 + 3540 + 120.
        Unterseite{"bus", 5, nullptr, 0, {{4, {120, 480}}, {46, {3780, 480}}}},
        Unterseite{"prop", 6, nullptr, 0, {{17, {260, 800}}, {18, {11400, 800}}, {20, {11400, 4110}}}},
        Unterseite{"nautic_1", 7, "xts_nautic", 0, {{22, {260, 800}}, {23, {11435, 800}}}},
        Unterseite{"nautic_2", 7, "xts_nautic", 1, {{25, {260, 800}}, {26, {11435, 800}}}},
        Unterseite{"trupo", 8, nullptr, 0, {{28, {120, 480}}, {29, {9700, 480}}}},
        Unterseite{"pad_1", 9, "xts_steuerpads", 0, {{44, {260, 800}}}},
        Unterseite{"pad_2", 9, "xts_steuerpads", 1, {{45, {260, 800}}}},
        Unterseite{"outputs", 10, "xts_ausgaenge", 0, {{30, {260, 800}}}},
        Unterseite{"output_options", 10, "xts_ausgaenge", 1, {{31, {260, 800}}}},
        Unterseite{"light_switch", 10, "xts_ausgaenge", 2, {{32, {260, 800}}}},
        Unterseite{"output_sequences", 10, "xts_ausgaenge", 3, {{33, {420, 1200}}}},
        Unterseite{"servo_sequences", 11, "xts_servo", 0, {{37, {260, 800}}, {38, {6035, 800}}}},
        Unterseite{"servos_1_2", 11, "xts_servo", 1, {{35, {260, 800}}, {36, {5795, 800}}}},
        Unterseite{"servos_3_4", 11, "xts_servo", 2, {{41, {260, 800}}, {42, {5795, 800}}}},
        Unterseite{"function_sequences", 12, nullptr, 0, {{34, {260, 800}}}}),
    [](const testing::TestParamInfo<Unterseite>& i) { return std::string(i.param.name); });

// Nautic type 13 shows manual-setting frame 24 and type 12 does not. In both cases the frame's
// position is fixed relative to frames 22 and 23.
TEST_F(Seiten, HandeinstellungDesNauticUnterDemTyprahmen) {
    auto& f = h.konfig.fra_config;
    for (int typ : {13, 12}) {
        SCOPED_TRACE(typ);
        h.konfig.cmb_nautic_typ->set_list_index(typ);
        // Nautic 2 is set to type 13 so that frame 27 shows on the second Nautic tab.
        h.konfig.cmb_nautic2_typ->set_list_index(13);
        zeige(6);
        h.xts_konfig.set_aktiver_tab(6);
        EXPECT_EQ(f[24].visible(), typ == 13);
        EXPECT_FALSE(f[27].visible()) << "Nautic 2 is on the other tab";
        // Frame 24 sits 80 below frame 23 and 120 right of frame 22, aligned with frame 23's left
        // edge. These checks hold even when frame 24 is hidden.
        EXPECT_EQ(f[24].oben(), f[23].oben() + f[23].hoehe() + 80);
        EXPECT_EQ(f[24].links(), f[22].links() + f[22].breite() + 120);
        EXPECT_EQ(f[23].links(), f[24].links());
        h.xts_nautic.set_aktiver_tab(1);
        EXPECT_TRUE(f[27].visible());
        EXPECT_FALSE(f[24].visible());
        // Both strips are reset to tab 0 so that the next type starts from the same sub-page
        // state.
        h.xts_nautic.set_aktiver_tab(0);
        h.xts_konfig.set_aktiver_tab(0);
    }
}

// On the output-sequences tab, frame 33 and its strip must lie above the other output frames in
// z-order. Otherwise those frames could cover it.
TEST_F(Seiten, AusgangssequenzLiegtVorDenAnderenAusgangsrahmen) {
    zeige(6);
    h.xts_konfig.set_aktiver_tab(9);
    h.xts_ausgaenge.set_aktiver_tab(3);
    const auto& f = h.konfig.fra_config;
    for (int nr : {30, 31, 32}) EXPECT_GT(f[33].z_ordnung(), f[nr].z_ordnung()) << nr;
    EXPECT_GT(h.xts_a_seq.z_ordnung(), f[32].z_ordnung());
}

// Frames 15, 19, 39 and 40 must stay hidden on every sub-page and every tab of the four strips.
// This includes strips that do not belong to the current sub-page.
TEST_F(Seiten, NieGezeigteRahmenBleibenVerborgen) {
    zeige(6);
    for (int k = 0; k < 12; ++k)
        for (const char* leiste : {"xts_motoren", "xts_fahrsound", "xts_servo", "xts_ausgaenge"}) {
            auto* x = static_cast<formular::Registerleiste*>(h.finden(leiste));
            h.xts_konfig.set_aktiver_tab(k);
            for (int tab = 0; tab < x->anzahl(); ++tab) {
                x->set_aktiver_tab(tab);
                for (int nr : {15, 19, 39, 40})
                    EXPECT_FALSE(h.konfig.fra_config[nr].visible()) << k << " " << leiste << " " << nr;
            }
        }
}

// --- tab strips

TEST_F(Seiten, AuffrischenGibtDenSichtbarenLeistenDenFokusInIhrerFolge) {
    zeige(6);
    h.xts_konfig.set_aktiver_tab(1);  // motors: xts_motoren and, in frame 11, xts_gaskurve
    std::map<QString, int> vorher;
    // Takes a snapshot of each strip's refresh counter by name, so the strips refreshed afterwards
    // can be found by difference.
    for (auto* x : h.alle_registerleisten()) vorher[x->name()] = x->auffrisch_zaehler();
    std::vector<QString> fokus_beim_durchlauf;
    dienste.warter.bei_durchlauf = [&] {
        // Records which control has focus at each event run. The refresh gives each strip focus
        // while events run.
        fokus_beim_durchlauf.push_back(h.fokus() ? h.fokus()->name() : QString());
    };

    h.tabs_auffrischen();
    std::set<QString> aufgefrischt;
    for (auto* x : h.alle_registerleisten())
        if (x->auffrisch_zaehler() != vorher[x->name()]) aufgefrischt.insert(x->name());
    // Only visible strips are refreshed: the main and configuration strips, then the motor page's
    // gas-curve strip and motor strip. Focus stays on the last of them.
    EXPECT_EQ(aufgefrischt, (std::set<QString>{"xts_main", "xts_konfig", "xts_gaskurve", "xts_motoren"}));
    EXPECT_EQ(fokus_beim_durchlauf,
              (std::vector<QString>{"xts_main", "xts_konfig", "xts_gaskurve", "xts_motoren"}));
    EXPECT_EQ(h.fokus(), &h.xts_motoren);

    // Locked, only the strips the lock leaves enabled are refreshed.
    h.bedienung_sperren();
    fokus_beim_durchlauf.clear();
    h.tabs_auffrischen();
    EXPECT_EQ(fokus_beim_durchlauf, (std::vector<QString>{"xts_gaskurve"}));
}

// The tab-strip refresh lets pending events run; a sub-page chosen meanwhile must
// not get the frames of the one that was being built laid over it.
TEST_F(Seiten, UnterseitenwechselWaehrendDesAuffrischensZeigtNurDieNeue) {
    // Shows the configuration page, which opens on sub-page 1.
    h.xts_main.set_aktiver_tab(5);  // configuration page, sub-page 1

    bool einmal = true;
    // On the first event run only, the user picks sub-page 4. Without the flag, every later run
    // would pick it again.
    dienste.warter.bei_durchlauf = [&] {
        if (!einmal) return;
        einmal = false;
        h.xts_konfig.set_aktiver_tab(3);  // random sounds, frame 16 alone
    };
    // Switching to motors refreshes its strips, which runs events. The motors build that resumes
    // afterwards must not show its frames over sub-page 4.
    h.xts_konfig.set_aktiver_tab(1);  // motors: its strip refresh lets events run
    dienste.warter.bei_durchlauf = nullptr;
    // Confirms that the hook really ran, so the checks below test the re-entry.
    ASSERT_FALSE(einmal);

    EXPECT_EQ(h.xts_konfig.aktiver_tab(), 3);
    EXPECT_TRUE(h.konfig.fra_config[16].visible());
    // None of the motor frames from either motor tab may stay visible.
    for (int nr : {5, 6, 7, 8, 10, 11, 43, 47}) EXPECT_FALSE(h.konfig.fra_config[nr].visible()) << nr;
    EXPECT_FALSE(h.xts_motoren.visible());
}

// Showing pages, cycling all 12 sub-pages and scrolling must not mark the project, leave the fill
// flag set or write a status.
TEST_F(Seiten, SeitenwechselMarkiertNichts) {
    // Type 13 makes the Nautic manual frame take part in the sub-page switches below.
    h.konfig.cmb_nautic_typ->set_list_index(13);
    // Choosing the type is an edit; only the switches after it are watched.
    h.zustand.projekt_geaendert = false;
    h.lab_status.set_caption("");
    for (int seite = 1; seite <= 7; ++seite) {
        zeige(seite);
        if (seite == 6)
            for (int k = 0; k < 12; ++k) h.xts_konfig.set_aktiver_tab(k);
    }
    // Position 40 on page 1 is clamped on page 3 to 28, so the clamped redraw is covered too.
    zeige(1, 40);
    zeige(3);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_FALSE(h.zeilen_fuellen);
    EXPECT_EQ(h.lab_status.caption(), "");
}

// --- notes page

TEST_F(Seiten, NotizAenderungMarkiertDasProjekt) {
    // Text typed by the user marks the project changed and sets the status caption from four
    // language texts.
    h.txt_projektnotiz.benutzer_text("Zeile 1\r\nZeile 2");
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.lab_status.caption(), "<233><234><235><236>");
}

// Only key code 65 with Ctrl alone selects the whole text. Adding Shift or Alt, using no modifier,
// or pressing another key leaves the caret where it was.
TEST_F(Seiten, StrgANurMitStrgAllein) {
    auto& t = h.txt_projektnotiz;
    // The text "eins\r\nzwei" is 4 + 2 + 4 = 10 characters long, so select-all gives start 0 and
    // length 10.
    t.set_text("eins\r\nzwei");
    const struct {
        int code, shift;
        bool waehlt;
    } faelle[] = {
        {65, formular::umschalt::strg, true},
        {65, formular::umschalt::strg | formular::umschalt::shift, false},
        {65, formular::umschalt::strg | formular::umschalt::alt, false},
        {65, 0, false},
        {66, formular::umschalt::strg, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.code << " " << f.shift);
        // The caret is put back at 3 with nothing selected before each case, so a case that does
        // not select leaves start 3 and length 0.
        t.set_auswahl(3, 0);
        t.benutzer_taste_runter(f.code, f.shift);
        EXPECT_EQ(t.auswahl_start(), f.waehlt ? 0 : 3);
        EXPECT_EQ(t.auswahl_laenge(), f.waehlt ? 10 : 0);
    }
}

}  // namespace
