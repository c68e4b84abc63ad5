// The grid: sizing keeps cells, the current cell and its EnterCell, hidden rows, cell
// positions after scrolling, and what a click or a right click does to the current cell.

#include "formular/gitter.h"

#include <gtest/gtest.h>

namespace {

using formular::Gitter;
using formular::Mausereignis;

struct GitterTest : testing::Test {
    GitterTest() {
        g.bei_zelle_betreten = [this] { betreten.push_back({g.zeile(), g.spalte()}); };
        g.set_zeilen(6);
        g.set_spalten(4);
    }
    Gitter g{"tab_test", -1};
    std::vector<std::pair<int, int>> betreten;
};

TEST_F(GitterTest, GroesseAendernBehaeltZellenInnerhalb) {
    g.set_text_matrix(2, 3, "a");
    g.set_text_matrix(5, 1, "b");
    g.set_zeilen(4);
    g.set_zeilen(8);
    EXPECT_EQ(g.text_matrix(2, 3), "a");
    EXPECT_EQ(g.text_matrix(5, 1), "") << "the row was cut off and came back empty";
    g.set_spalten(3);
    g.set_spalten(4);
    EXPECT_EQ(g.text_matrix(2, 3), "");
    EXPECT_EQ(g.text_matrix(9, 0), "") << "outside the grid";
    g.set_text_matrix(9, 0, "x");  // ignored
    EXPECT_EQ(g.zeilen(), 8);
}

TEST_F(GitterTest, AktuelleZelleVonCodeLoestEnterCellAus) {
    EXPECT_TRUE(g.set_zeile(3));
    EXPECT_TRUE(g.set_spalte(2));
    EXPECT_TRUE(g.set_zeile(3)) << "the cell held: accepted, nothing raised";
    EXPECT_EQ(betreten, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}}));
    // Fixed cells and cells outside never become current.
    EXPECT_FALSE(g.set_zeile(0));
    EXPECT_FALSE(g.set_spalte(0));
    EXPECT_FALSE(g.set_zeile(6));
    EXPECT_EQ(std::make_pair(g.zeile(), g.spalte()), std::make_pair(3, 2));
    g.set_text("mitte");
    EXPECT_EQ(g.text_matrix(3, 2), "mitte");
    // Shrinking past the current cell keeps one that can be current, without an event.
    g.set_zeilen(3);
    EXPECT_EQ(g.zeile(), 2);
    EXPECT_EQ(betreten.size(), 2u);
}

TEST_F(GitterTest, ZeileDerHoeheNullIstNichtAnklickbar) {
    g.set_zeilenhoehe(1, 0);
    const Mausereignis links{1, 0, 0, 0};
    g.benutzer_maus_runter(links, 1, 2);
    EXPECT_TRUE(betreten.empty()) << "a hidden row is not clicked";
    g.benutzer_zelle_waehlen(1, 2);
    EXPECT_TRUE(betreten.empty());
    // Code may still make it current: the editors park the grid there.
    g.set_zeile(2);
    EXPECT_TRUE(g.set_zeile(1));
    EXPECT_EQ(g.zeile(), 1);
}

TEST_F(GitterTest, LinksklickMachtZelleAktuellVorMouseDownRechtsklickNicht) {
    std::vector<std::string> ablauf;
    g.bei_zelle_betreten = [&] { ablauf.push_back("enter " + std::to_string(g.zeile()) + "," + std::to_string(g.spalte())); };
    g.bei_maus_runter = [&](const Mausereignis& m) {
        ablauf.push_back("down " + std::to_string(m.knopf) + " " + std::to_string(g.maus_zeile()) + "," +
                         std::to_string(g.maus_spalte()));
    };
    g.benutzer_maus_runter({1, 0, 0, 0}, 4, 3);
    g.benutzer_maus_runter({2, 0, 0, 0}, 2, 2);
    EXPECT_EQ(std::make_pair(g.zeile(), g.spalte()), std::make_pair(4, 3)) << "a right click moves nothing";
    EXPECT_TRUE(g.zelle_unter_maus_waehlen());
    g.benutzer_maus_runter({1, 0, 0, 0}, 0, 2);  // the header: MouseDown only
    EXPECT_FALSE(g.zelle_unter_maus_waehlen());
    EXPECT_EQ(ablauf, (std::vector<std::string>{"enter 4,3", "down 1 4,3", "down 2 2,2", "enter 2,2", "down 1 0,2"}));
}

// Space on the current cell is a left press there, with the cell as MouseRow and MouseCol
// (the light-switch table toggles from them); on the hidden row the editors park the grid
// on, nothing. A scroll the view made to show the current cell moves the positions and is
// no scroll of the user's.
TEST_F(GitterTest, LeertasteDruecktUndGefolgteSichtScrolltNicht) {
    std::vector<std::string> druecke;
    g.bei_maus_runter = [&](const Mausereignis& m) {
        druecke.push_back(std::to_string(m.knopf) + " " + std::to_string(g.maus_zeile()) + "," +
                          std::to_string(g.maus_spalte()));
    };
    int gescrollt = 0;
    g.bei_scroll = [&] { ++gescrollt; };
    g.set_zeilenhoehe(1, 0);
    g.set_zeile(1);
    g.benutzer_leertaste();
    EXPECT_TRUE(druecke.empty()) << "the hidden row";
    g.benutzer_maus_runter({2, 0, 0, 0}, 5, 1);
    g.set_zeile(3);
    g.set_spalte(2);
    g.benutzer_leertaste();
    EXPECT_EQ(druecke, (std::vector<std::string>{"2 5,1", "1 3,2"}));
    EXPECT_EQ(std::make_pair(g.zeile(), g.spalte()), std::make_pair(3, 2));

    for (int r = 0; r < 6; ++r) g.set_zeilenhoehe(r, r == 1 ? 0 : 320);
    g.sicht_folgt(3, 1);
    EXPECT_EQ(gescrollt, 0);
    EXPECT_EQ(g.zeilen_position(3), 320);
    g.benutzer_scrollt(2, 1);
    EXPECT_EQ(gescrollt, 1);
}

TEST_F(GitterTest, PositionenFolgenBreitenHoehenUndScrollen) {
    g.set_spaltenbreite(0, 600);
    g.set_spaltenbreite(1, 990);
    g.set_spaltenbreite(2, 500);
    for (int r = 0; r < 6; ++r) g.set_zeilenhoehe(r, 320);
    g.set_zeilenhoehe(1, 0);
    EXPECT_EQ(g.spalten_position(0), 0);
    EXPECT_EQ(g.spalten_position(3), 600 + 990 + 500);
    EXPECT_EQ(g.zeilen_position(1), 320);
    EXPECT_EQ(g.zeilen_position(2), 320) << "the hidden row takes no room";
    EXPECT_EQ(g.zeilen_position(4), 3 * 320);
    int gescrollt = 0;
    g.bei_scroll = [&] { ++gescrollt; };
    g.benutzer_scrollt(3, 2);
    EXPECT_EQ(gescrollt, 1);
    EXPECT_EQ(g.zeilen_position(4), 320 + 320) << "rows 1 and 2 scrolled away, the header stays";
    EXPECT_EQ(g.spalten_position(3), 600 + 500);
    // The first row shown lies partly out of sight: every row after the header moves up
    // by that much; a move of less than a row is a scroll too.
    g.benutzer_scrollt(3, 2, 200, 100);
    EXPECT_EQ(gescrollt, 2);
    EXPECT_EQ(g.zeilen_position(3), 320 - 200);
    EXPECT_EQ(g.zeilen_position(4), 320 + 320 - 200);
    EXPECT_EQ(g.zeilen_position(0), 0);
    EXPECT_EQ(g.spalten_position(2), 600 - 100);
    EXPECT_EQ(g.spalten_position(1), 600) << "a column scrolled away has no room of its own";
    EXPECT_EQ(g.spalten_position(0), 0);
}

TEST_F(GitterTest, ZellformatUndAusrichtung) {
    g.set_spaltenausrichtung(1, formular::ausrichtung::mitte);
    g.set_zeile(2);
    g.set_spalte(1);
    g.set_zell_hintergrund(formular::rgb(208, 255, 208));
    g.set_zell_fett(true);
    g.set_zell_schriftname("Arial");
    g.set_zell_ausrichtung(0, 1, formular::ausrichtung::links);
    EXPECT_EQ(g.zell_hintergrund(2, 1), formular::rgb(208, 255, 208));
    EXPECT_EQ(g.zell_hintergrund(3, 1), formular::keine_farbe);
    EXPECT_TRUE(g.zell_fett(2, 1));
    EXPECT_EQ(g.zell_schriftname(2, 1), "Arial");
    EXPECT_EQ(g.zell_ausrichtung(2, 1), formular::ausrichtung::mitte) << "the column's";
    EXPECT_EQ(g.zell_ausrichtung(0, 1), formular::ausrichtung::links) << "the cell's own";
}

}  // namespace
