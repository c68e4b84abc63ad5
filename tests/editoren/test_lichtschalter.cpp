// The light-switch table: marks from the masks, positions hidden by the two lists, and a
// press that toggles a light and rebuilds its row's mask.

#include "editoren/ausgaenge.h"
#include "hilfen/gestartet.h"

namespace {

// The fixture names text 616 so that the row labels can be checked. It then clears the changed
// flag, so each test sees only the changes its own presses make.
class Lichtschalter : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        h.sprachtexte[616] = "Stellung";
        editoren::ausgaenge::lichtschalter_tabelle_anzeigen(h);
        h.zustand.projekt_geaendert = false;
    }
    formular::Gitter& g() { return *h.konfig.tab_ls; }
    auto& masken() { return h.konfig.lichtschalter_masken; }
    // A light counts as marked when its cell in columns 1 to 13 holds text.
    std::vector<int> markiert(int zeile) {
        std::vector<int> c;
        for (int i = 1; i <= 13; ++i)
            if (!g().text_matrix(zeile, i).isEmpty()) c.push_back(i);
        return c;
    }
    // Rows 0 to 10 are positions 6 down to −4; a hidden position has row height 0.
    std::vector<int> sichtbar() {
        std::vector<int> z;
        for (int j = 0; j < 11; ++j)
            if (g().zeilenhoehe(j) > 0) z.push_back(j);
        return z;
    }
    void druecken(int knopf, int zeile, int spalte) { g().benutzer_maus_runter({knopf, 0, 0, 0}, zeile, spalte); }
};

// Mask 502 is 256 + 128 + 64 + 32 + 16 + 4 + 2, which sets bits 1, 2, 4, 5, 6, 7 and 8. Bit k is
// column k + 1, so the marks are 2, 3, 5 to 9. Row 7 is position −1.
TEST_F(Lichtschalter, StandardmaskenUndBeschriftung) {
    EXPECT_EQ(masken()[0], 502);
    EXPECT_EQ(markiert(0), (std::vector<int>{2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(markiert(7), (std::vector<int>{}));
    EXPECT_EQ(g().text_matrix(0, 0), "Stellung: 6");
    EXPECT_EQ(g().text_matrix(10, 0), "Stellung: -4");
    EXPECT_EQ(g().spalten(), 14);
    EXPECT_EQ(g().spaltenbreite(0), 900);
    EXPECT_EQ(g().spaltenbreite(13), 400);
    EXPECT_FALSE(g().text_matrix(0, 2).trimmed().isEmpty()) << "the mark is a visible character";
}

// The plus list hides positions above its choice and the minus list hides those below. For
// example, "4" and "0" leave rows 2 to 6. Each visible row adds 320 to the grid height over a base
// of 86, so 7 rows give 2326.
TEST_F(Lichtschalter, ListenVerbergenStellungen) {
    auto& plus = h.konfig.cmb_lichtschalter[0];
    auto& minus = h.konfig.cmb_lichtschalter[1];
    struct Fall {
        const char *plus, *minus;
        std::vector<int> zeilen;
    };
    const Fall faelle[] = {
        {"6", "0", {0, 1, 2, 3, 4, 5, 6}},
        {"4", "0", {2, 3, 4, 5, 6}},
        {"0", "0", {6}},
        {"0", "-2", {6, 7, 8}},
        {"6", "-4", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Fall& f : faelle) {
        plus.benutzer_waehlt(plus.eintraege().indexOf(f.plus));
        minus.benutzer_waehlt(minus.eintraege().indexOf(f.minus));
        EXPECT_EQ(sichtbar(), f.zeilen) << f.plus << " " << f.minus;
        EXPECT_EQ(g().hoehe(), int(f.zeilen.size()) * 320 + 86) << f.plus << " " << f.minus;
        EXPECT_EQ(masken()[0], 502) << "a hidden position keeps its mask";
    }
    EXPECT_EQ(markiert(0), (std::vector<int>{2, 3, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

// −7690 is 0xE1F6 as 16 bits, which is 502 plus bits 13 to 15. A press on column 1 toggles bit 0
// and the row's mask is rebuilt from the marks, so the high bits go and 503 results. Column 13 is
// bit 12, which is 4096.
TEST_F(Lichtschalter, DruckSchaltetUndBautDieMaskeNeu) {
    masken()[3] = -7690;  // 502 and bits 13..15, as a file may hold it
    editoren::ausgaenge::lichtschalter_tabelle_anzeigen(h);
    druecken(1, 3, 1);
    EXPECT_EQ(masken()[3], 503);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    druecken(2, 3, 1);  // any button
    EXPECT_EQ(masken()[3], 502);
    druecken(1, 3, 13);
    EXPECT_EQ(masken()[3], 502 + 4096);
    EXPECT_EQ(markiert(3).back(), 13);
    // The label column and places outside the cells do nothing.
    h.zustand.projekt_geaendert = false;
    // The places tried are the label column, row −1 and column −1.
    for (auto [z, s] : {std::pair{3, 0}, {-1, 4}, {3, -1}}) druecken(1, z, s);
    EXPECT_EQ(masken()[3], 502 + 4096);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

}  // namespace
