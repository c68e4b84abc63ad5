// The grid's view: headers from the fixed row and column, hidden rows, cell colours, and
// clicks that reach the model's entry points.

#include "formular/formular.h"
#include "formular/gitter.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace formular;
using oberflaeche::FormularFenster;

namespace {

// Row 0 and column 0 of the model become the headers, so the 5 × 3 model shows as a 4 × 2 table,
// and model cell (3, 2) is table item (2, 1).
struct GitterFormular : Formular {
    GitterFormular() : Formular("frm_gitter") {
        set_geometrie({0, 0, 6000, 4500});
        g.set_zeilen(5);
        g.set_spalten(3);
        // Row 1 is the only one with height 0, and so the only hidden row.
        for (int r = 0; r < 5; ++r) g.set_zeilenhoehe(r, r == 1 ? 0 : 320);
        g.set_spaltenbreite(0, 600);
        g.set_text_matrix(0, 1, "Dauer");
        g.set_text_matrix(0, 2, "Ausgang 3");
        g.set_text_matrix(3, 0, "02");
        g.set_text_matrix(3, 2, "50%");
        g.set_zell_hintergrund(3, 2, rgb(208, 255, 208));
        // The current row starts at 1, which the click test checks a right click leaves alone.
        g.set_zeile(1);
    }
    // As a member initialiser this runs before the constructor body, so the body can already use
    // g.
    Gitter& g = anlegen<Gitter>("tab_a", -1, nullptr, {150, 150, 5000, 3000});
};

TEST(GitterAnsicht, ZeigtKoepfeVersteckteZeileUndFarben) {
    testhilfen::DiensteFuerTest dienste;
    GitterFormular f;
    FormularFenster fenster(f);
    // The table is filled only after pending events run.
    QApplication::processEvents();
    auto* t = qobject_cast<QTableWidget*>(fenster.widget_von(&f.g));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount(), 4);
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "Ausgang 3");
    EXPECT_EQ(t->verticalHeaderItem(2)->text(), "02");
    EXPECT_TRUE(t->isRowHidden(0)) << "row 1 has height 0";
    EXPECT_EQ(t->item(2, 1)->text(), "50%");
    EXPECT_EQ(t->item(2, 1)->background().color(), QColor(208, 255, 208));
    // Many changes, one refresh: the model's text reaches the table after events ran.
    f.g.set_text_matrix(4, 1, "0,10 s");
    f.g.set_zeilen(6);
    QApplication::processEvents();
    EXPECT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->item(3, 0)->text(), "0,10 s");
}

// Where the header row and the header column meet stands the text of cell (0, 0), the
// step-number column's title.
TEST(GitterAnsicht, EckeZeigtDenTextDerZelleNullNull) {
    testhilfen::DiensteFuerTest dienste;
    GitterFormular f;
    FormularFenster fenster(f);
    fenster.show();
    QApplication::processEvents();
    auto* t = qobject_cast<QTableWidget*>(fenster.widget_von(&f.g));
    ASSERT_TRUE(t);
    // The corner starts inside the frame and is as wide as the row header and as high as the
    // column header.
    const QRect ecke(t->frameWidth(), t->frameWidth(), t->verticalHeader()->width(), t->horizontalHeader()->height());
    // A width over 10 shows that the row header is really there.
    ASSERT_GT(ecke.width(), 10);
    // Counts the pixels darker than grey 100 after pending events have applied the last change.
    auto dunkle_punkte = [&] {
        QApplication::processEvents();
        const QImage bild = t->grab(ecke).toImage();
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) n += qGray(bild.pixel(x, y)) < 100;
        return n;
    };
    const int leer = dunkle_punkte();
    f.g.set_text_matrix(0, 0, "Nr.");
    const int mit_text = dunkle_punkte();
    // Text in the corner must add more than 10 dark pixels; clearing it must bring back exactly
    // the empty count.
    EXPECT_GT(mit_text, leer + 10) << "the corner shows no text";
    f.g.set_text_matrix(0, 0, "");
    EXPECT_EQ(dunkle_punkte(), leer);
}

TEST(GitterAnsicht, KlicksErreichenDasModell) {
    testhilfen::DiensteFuerTest dienste;
    GitterFormular f;
    std::vector<int> knoepfe;
    f.g.bei_maus_runter = [&](const Mausereignis& m) { knoepfe.push_back(m.knopf); };
    FormularFenster fenster(f);
    fenster.show();
    QApplication::processEvents();
    auto* t = qobject_cast<QTableWidget*>(fenster.widget_von(&f.g));
    ASSERT_TRUE(t);
    // Item (2, 1) is model cell (3, 2).
    const QPoint zelle = t->visualItemRect(t->item(2, 1)).center();
    QTest::mouseClick(t->viewport(), Qt::RightButton, {}, zelle);
    EXPECT_EQ(f.g.zeile(), 1) << "a right click moves nothing by itself";
    EXPECT_EQ(f.g.maus_zeile(), 3);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, zelle);
    EXPECT_EQ(std::make_pair(f.g.zeile(), f.g.spalte()), std::make_pair(3, 2));
    // Button 2 is recorded for the right click first, then button 1 for the left click.
    EXPECT_EQ(knoepfe, (std::vector<int>{2, 1}));
    QApplication::processEvents();
    // After events, the table's current cell follows the model's (3, 2), which is item (2, 1).
    EXPECT_EQ(t->currentRow(), 2);
    EXPECT_EQ(t->currentColumn(), 1);
    // A press on the header is the header row's MouseDown.
    const QHeaderView* kopf = t->horizontalHeader();
    // A press 5 pixels into header section 1 lands on model row 0, column 2, and leaves the
    // current row at 3.
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(f.g.maus_zeile(), 0);
    EXPECT_EQ(f.g.maus_spalte(), 2);
    EXPECT_EQ(f.g.zeile(), 3);
}

// A list made before the grid floats over it once it is brought to the front.
TEST(GitterAnsicht, NachVornGebrachteListeLiegtUeberDemGitter) {
    testhilfen::DiensteFuerTest dienste;
    Formular f("frm_stapel");
    // The list is made first, so it comes before the grid among the parent's children.
    auto& liste = f.anlegen<Liste>("cmb_a", -1, nullptr, {300, 300, 900, 300});
    auto& g = f.anlegen<Gitter>("tab_a", -1, nullptr, {150, 150, 5000, 3000});
    FormularFenster fenster(f);
    QWidget* lw = fenster.widget_von(&liste);
    QWidget* gw = fenster.widget_von(&g);
    // The index in the shared parent's children list gives the stacking order: later children lie
    // above earlier ones.
    auto stelle = [&](QWidget* w) { return lw->parentWidget()->children().indexOf(w); };
    ASSERT_LT(stelle(lw), stelle(gw));
    liste.nach_vorn();
    EXPECT_GT(stelle(lw), stelle(gw));
}

}  // namespace
