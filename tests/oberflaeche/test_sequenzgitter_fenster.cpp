// The sequence grids in the real window: a grid the mouse wheel scrolls under its open
// cell list or function picker takes that cell over and closes them, so that no key or
// click afterwards edits a step the user no longer sees.

#include "editoren/ausgangssequenzen.h"
#include "editoren/funktionssequenzen.h"
#include "hilfen/gestartet.h"
#include "oberflaeche/formular_ansicht.h"
#include "projekt/projektmodell.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

namespace {

namespace ff = projekt::f_seq_feld;
namespace af = projekt::a_seq_feld;

class SequenzgitterFenster : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        fenster = std::make_unique<oberflaeche::FormularFenster>(h);
        fenster->show();
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
    }
    void TearDown() override { fenster.reset(); }

    // The configuration sub-page (0-based tab) on screen.
    void unterseite(int tab, int ausgaenge_tab = 0) {
        h.xts_main.set_aktiver_tab(5);
        h.xts_konfig.set_aktiver_tab(tab);
        h.xts_ausgaenge.set_aktiver_tab(ausgaenge_tab);
        h.seite_anzeigen();
        QApplication::processEvents();
    }
    QTableWidget* tabelle(formular::Gitter& g) {
        auto* t = qobject_cast<QTableWidget*>(fenster->widget_von(&g));
        EXPECT_NE(t, nullptr);
        if (t) {
            EXPECT_TRUE(t->isVisible()) << g.name().toStdString();
        }
        return t;
    }
    QWidget* widget(formular::Steuerelement& e) { return fenster->widget_von(&e); }
    // A left click on model cell (r, c) of a grid with one fixed row and column.
    void klicken(QTableWidget* t, int r, int c) {
        t->scrollToItem(t->item(r - 1, c - 1));
        QApplication::processEvents();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(r - 1, c - 1)).center());
        QApplication::processEvents();
    }
    // One notch of the wheel towards the user over the grid's cells, where no floating
    // control lies (the step-number column's right end).
    void rad(QTableWidget* t) {
        const int vorher = t->verticalScrollBar()->value();
        const QPoint p(2, t->viewport()->height() - 4);
        QWheelEvent e(p, t->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(t->viewport(), &e);
        QApplication::processEvents();
        EXPECT_GT(t->verticalScrollBar()->value(), vorher) << "the wheel scrolled nothing";
    }

    std::unique_ptr<oberflaeche::FormularFenster> fenster;
};

// 14 steps: step 06 lasts 0,03 s, step 07 0,01 s. The list over step 06's duration has a
// new choice when the wheel turns; the list closes with step 06 keeping that choice, no
// cell is current, and a Down afterwards changes nothing. The step picker closes too.
TEST_F(SequenzgitterFenster, FunktionssequenzGescrolltSchliesstListeUndPicker) {
    std::uint8_t* r = h.sequenzen.f_seq(1);
    r[ff::schritte] = 14;
    r[ff::schleife_start] = 1;
    r[ff::schleife_ende] = 14;
    for (int k = 1; k <= 14; ++k) r[ff::dauer(k)] = 1;
    r[ff::dauer(6)] = 3;
    r[ff::funktion(3)] = 35;
    editoren::funktionssequenzen::f_seq_anzeigen(h);
    unterseite(11);
    auto& s = h.sequenzelemente;
    QTableWidget* t = tabelle(s.tab_f_seq);
    ASSERT_NE(t, nullptr);
    auto* liste = qobject_cast<QComboBox*>(widget(s.cmb_f_seq));
    ASSERT_NE(liste, nullptr);

    klicken(t, 7, 3);
    ASSERT_TRUE(liste->isVisible());
    ASSERT_EQ(liste->currentText(), s.tab_f_seq.text_matrix(7, 3));
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Down);
    const QString gewaehlt = s.tab_f_seq.text_matrix(7, 3);
    EXPECT_EQ(r[ff::dauer(6)], 4) << "the choice is taken at once";
    rad(t);
    EXPECT_FALSE(liste->isVisible()) << "the list stays open over another step";
    EXPECT_FALSE(s.cmb_f_seq.visible());
    EXPECT_EQ(s.tab_f_seq.zeile(), 1);
    // The key goes where the focus went.
    if (QWidget* fokus = QApplication::focusWidget()) QTest::keyClick(fokus, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(r[ff::dauer(6)], 4);
    EXPECT_EQ(r[ff::dauer(7)], 1);
    EXPECT_EQ(s.tab_f_seq.text_matrix(7, 3), gewaehlt);
    // Step 07's cell clicked where it now lies: the list opens over it, not over step 06.
    klicken(t, 8, 3);
    ASSERT_TRUE(liste->isVisible());
    EXPECT_EQ(liste->currentText(), s.tab_f_seq.text_matrix(8, 3));
    EXPECT_EQ(r[ff::dauer(7)], 1);
    const QRect zelle(t->viewport()->mapTo(liste->parentWidget(), t->visualItemRect(t->item(7, 2)).topLeft()),
                      t->visualItemRect(t->item(7, 2)).size());
    EXPECT_LE(std::abs(liste->y() - zelle.top() - 3), 2) << liste->y() << " over the cell at " << zelle.top();

    // The step picker over step 03's function.
    t->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    klicken(t, 4, 1);
    QWidget* picker = widget(h.konfig.uctr_funktion[276]);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    rad(t);
    EXPECT_FALSE(picker->isVisible()) << "the picker stays over another step";
    EXPECT_FALSE(h.konfig.uctr_funktion[276].visible());
    EXPECT_EQ(s.tab_f_seq.zeile(), 1);
}

// The output-sequence grid, scrolled under its open list, does the same.
TEST_F(SequenzgitterFenster, AusgangssequenzGescrolltSchliesstDieListe) {
    std::uint8_t* r = h.sequenzen.a_seq(1);
    r[af::schritte] = 14;
    r[af::schleife_start] = 1;
    r[af::schleife_ende] = 14;
    for (int k = 0; k < 14; ++k) r[af::dauer + k] = 1;
    unterseite(9, 3);
    editoren::ausgaenge::a_seq_anzeigen(h);
    QApplication::processEvents();
    auto& s = h.sequenzelemente;
    QTableWidget* t = tabelle(s.tab_seq);
    ASSERT_NE(t, nullptr);
    auto* liste = qobject_cast<QComboBox*>(widget(s.cmb_seq));
    ASSERT_NE(liste, nullptr);
    klicken(t, 7, 1);
    ASSERT_TRUE(liste->isVisible());
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Down);
    EXPECT_EQ(r[af::dauer + 5], 2);
    rad(t);
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(s.tab_seq.zeile(), 1);
    if (QWidget* fokus = QApplication::focusWidget()) QTest::keyClick(fokus, Qt::Key_Down);
    EXPECT_EQ(r[af::dauer + 5], 2);
    EXPECT_EQ(r[af::dauer + 6], 1);
}

}  // namespace
