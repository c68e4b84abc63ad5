// The sequence grids in the real window: a grid the mouse wheel scrolls under its open
// cell list or function picker takes that cell over and closes them, so that no key or
// click afterwards edits a step the user no longer sees. The keys reach every step: the
// grid scrolls to the cell they make current, and the list or picker opens on that cell.

#include "editoren/ausgaenge.h"
#include "editoren/ausgangssequenzen.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/servosequenzen.h"
#include "hilfen/gezeigt.h"
#include "oberflaeche/formular_ansicht.h"
#include "projekt/projektmodell.h"
#include "projekt/soundmodul.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

namespace ff = projekt::f_seq_feld;
namespace af = projekt::a_seq_feld;

class SequenzgitterFenster : public testhilfen::GezeigtesFenster {
protected:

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

    // A key to whatever holds the focus.
    void taste(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_NE(fokus, nullptr);
        QTest::keyClick(fokus, k, m);
        QApplication::processEvents();
    }
    // Model cell (r, c) lies wholly among the cells shown, and the floating control w lies
    // on it, not cut off by the frame it lies in.
    void liegt_auf_der_zelle(QTableWidget* t, int r, int c, QWidget* w) {
        const QRect zelle = t->visualItemRect(t->item(r - 1, c - 1));
        EXPECT_TRUE(t->viewport()->rect().contains(zelle))
            << "row " << r << " at " << zelle.top() << ".." << zelle.bottom() << ", the cells shown end at "
            << t->viewport()->height();
        ASSERT_TRUE(w->isVisible()) << "row " << r;
        const QPoint ort = t->viewport()->mapTo(w->parentWidget(), zelle.topLeft());
        EXPECT_LE(std::abs(w->y() - ort.y() - 3), 2) << "row " << r << ": drawn at " << w->y() << ", the cell at "
                                                    << ort.y();
        EXPECT_LE(std::abs(w->x() - ort.x() - 3), 2) << "row " << r << ": drawn at " << w->x() << ", the cell at "
                                                    << ort.x();
        const QRect zellen(t->viewport()->mapTo(w->parentWidget(), QPoint(0, 0)), t->viewport()->size());
        EXPECT_TRUE(zellen.contains(w->geometry().topLeft())) << "row " << r << ": not on the cells shown";
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << "row " << r << " clipped";
    }
    void aktiv_machen(QTableWidget* t) {
        t->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), t);
    }
    void funktionssequenz_mit(int n) {
        std::uint8_t* r = h.sequenzen.f_seq(1);
        r[ff::schritte] = std::uint8_t(n);
        r[ff::schleife_start] = 1;
        r[ff::schleife_ende] = std::uint8_t(n);
        for (int k = 1; k <= 36; ++k) r[ff::dauer(k)] = 1;
        editoren::funktionssequenzen::f_seq_anzeigen(h);
        unterseite(11);
    }
    void ausgangssequenz_mit(int n) {
        std::uint8_t* r = h.sequenzen.a_seq(1);
        r[af::schritte] = std::uint8_t(n);
        r[af::schleife_start] = 1;
        r[af::schleife_ende] = std::uint8_t(n);
        for (int k = 0; k < 36; ++k) r[af::dauer + k] = 1;
        unterseite(9, 3);
        editoren::ausgaenge::a_seq_anzeigen(h);
        QApplication::processEvents();
    }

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

// With the keys alone every step of every sequence grid is reached: each Down makes the
// next step current, the grid scrolls to it and its list or picker opens on it. At the last
// step the list is chosen from with the keys, and that step, the one the list lay on, gets
// the choice.
TEST_F(SequenzgitterFenster, TastenErreichenJedenSchrittUndBearbeitenIhn) {
    struct Raster {
        const char* name;
        std::function<void()> aufbauen;
        formular::Gitter& gitter;
        int schritte;
        formular::Steuerelement& beim_gehen;  // shown over the current cell while Down goes on
        int listenspalte;                     // the column of the list chosen from at the end
        formular::Liste& liste;
        std::function<int(int)> dauer_oder_position;  // what step k holds, as a number
    };
    auto& s = h.sequenzelemente;
    const Raster raster[] = {
        {"output sequence", [this] { ausgangssequenz_mit(30); }, s.tab_seq, 30, s.cmb_seq, 1, s.cmb_seq,
         [this](int k) { return int(h.sequenzen.a_seq(1)[af::dauer + k - 1]); }},
        {"function sequence", [this] { funktionssequenz_mit(30); }, s.tab_f_seq, 30, h.konfig.uctr_funktion[276], 3,
         s.cmb_f_seq, [this](int k) { return int(h.sequenzen.f_seq(1)[ff::dauer(k)]); }},
        {"servo 1",
         [this] {
             h.konfig.txt_cv[401].set_text("10");
             unterseite(10);
             h.xts_servo.set_aktiver_tab(0);
             QApplication::processEvents();
         },
         s.tab_servo_seq[0], 10, s.cmb_servo_seq[0], 1, s.cmb_servo_seq[0],
         [this](int k) { return int(std::lround(projekt::zahl_aus_text(h.s_seq_pos[size_t(k)][0]) * 1000)); }},
    };
    for (const Raster& r : raster) {
        SCOPED_TRACE(r.name);
        r.aufbauen();
        QTableWidget* t = tabelle(r.gitter);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(r.gitter.zeilen(), r.schritte + 2);
        QWidget* gehend = widget(r.beim_gehen);
        QWidget* liste = widget(r.liste);
        ASSERT_TRUE(gehend && liste);
        aktiv_machen(t);
        for (int k = 1; k <= r.schritte; ++k) {
            taste(Qt::Key_Down);
            ASSERT_EQ(r.gitter.zeile(), k + 1);
            liegt_auf_der_zelle(t, k + 1, r.gitter.spalte(), gehend);
        }
        taste(Qt::Key_Down);
        EXPECT_EQ(r.gitter.zeile(), r.schritte + 1) << "past the last step";
        while (r.gitter.spalte() < r.listenspalte) taste(Qt::Key_Right);
        liegt_auf_der_zelle(t, r.schritte + 1, r.listenspalte, liste);
        std::vector<int> vorher;
        for (int k = 1; k <= r.schritte; ++k) vorher.push_back(r.dauer_oder_position(k));
        taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), liste);
        taste(Qt::Key_Down);
        // The servo list takes its choice when it is left.
        taste(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), t);
        for (int k = 1; k <= r.schritte; ++k)
            if (k == r.schritte)
                EXPECT_GT(r.dauer_oder_position(k), vorher[size_t(k - 1)]) << "the step the list lay on";
            else
                EXPECT_EQ(r.dauer_oder_position(k), vorher[size_t(k - 1)]) << "step " << k;
    }
}

// The wheel turned, then the keys: the first Down makes step 01 current, scrolled out of
// sight above by the wheel; the grid scrolls back to it and the list opens on it, and the
// choice goes into step 01, not into the step now shown where the list lay before.
TEST_F(SequenzgitterFenster, NachDemRadFolgtDasGitterDenTasten) {
    auto& s = h.sequenzelemente;
    struct Fall {
        const char* name;
        std::function<void()> aufbauen;
        formular::Gitter& gitter;
        int listenspalte;
        formular::Liste& liste;
        std::function<int(int)> dauer;
    };
    const Fall faelle[] = {
        {"function sequence", [this] { funktionssequenz_mit(30); }, s.tab_f_seq, 3, s.cmb_f_seq,
         [this](int k) { return int(h.sequenzen.f_seq(1)[ff::dauer(k)]); }},
        {"output sequence", [this] { ausgangssequenz_mit(30); }, s.tab_seq, 1, s.cmb_seq,
         [this](int k) { return int(h.sequenzen.a_seq(1)[af::dauer + k - 1]); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.aufbauen();
        QTableWidget* t = tabelle(f.gitter);
        ASSERT_NE(t, nullptr);
        QWidget* liste = widget(f.liste);
        aktiv_machen(t);
        rad(t);
        rad(t);
        const int oben = t->rowAt(0) + 1;
        ASSERT_GT(oben, 3) << "step 01 scrolled out of sight";
        taste(Qt::Key_Down);
        EXPECT_EQ(f.gitter.zeile(), 2);
        while (f.gitter.spalte() < f.listenspalte) taste(Qt::Key_Right);
        liegt_auf_der_zelle(t, 2, f.listenspalte, liste);
        EXPECT_EQ(liste->property("currentText").toString(), f.gitter.text_matrix(2, f.listenspalte));
        taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), liste);
        taste(Qt::Key_Down);
        EXPECT_EQ(f.dauer(1), 2) << "step 01, the one the list lies on";
        EXPECT_EQ(f.dauer(oben - 1), 1) << "the step shown first before";
        liegt_auf_der_zelle(t, 2, f.listenspalte, liste);
    }
}

// A wheel turn that closes the focused list hands the focus to the grid: the next Right
// moves in the grid and switches no page.
TEST_F(SequenzgitterFenster, GescrollteListeGibtDenFokusDemGitter) {
    funktionssequenz_mit(30);
    auto& s = h.sequenzelemente;
    QTableWidget* t = tabelle(s.tab_f_seq);
    ASSERT_NE(t, nullptr);
    QWidget* liste = widget(s.cmb_f_seq);
    klicken(t, 4, 3);
    ASSERT_TRUE(liste->isVisible());
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), liste);
    rad(t);
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), t)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_TRUE(s.tab_f_seq.hat_fokus());
    const int seite = h.xts_main.aktiver_tab(), unterseite = h.xts_konfig.aktiver_tab();
    taste(Qt::Key_Right);
    EXPECT_EQ(h.xts_main.aktiver_tab(), seite);
    EXPECT_EQ(h.xts_konfig.aktiver_tab(), unterseite);
}

// Space on a grid's current cell does what a press of the mouse on it does: a light of the
// light-switch table goes on and off, a function-sequence step switches on and off.
TEST_F(SequenzgitterFenster, LeertasteIstDerDruckAufDieZelle) {
    auto& s = h.sequenzelemente;
    struct Fall {
        const char* name;
        std::function<void()> aufbauen;
        formular::Gitter& gitter;
        int zeile, spalte;        // reached with Down and Right from the cell current at first
        std::function<int()> wert;
    };
    const Fall faelle[] = {
        {"light-switch table", [this] { unterseite(9, 2); }, *h.konfig.tab_ls, 6, 3,
         [this] { return int(h.konfig.lichtschalter_masken[6]); }},
        {"function sequence on/off",
         [this] {
             h.sprachtexte[120] = "off";
             h.sprachtexte[121] = "on";
             funktionssequenz_mit(10);
         },
         s.tab_f_seq, 4, 2,
         [this] { return int(h.sequenzen.f_seq(1)[ff::ein_aus(3)]); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        f.aufbauen();
        QTableWidget* t = tabelle(f.gitter);
        ASSERT_NE(t, nullptr);
        aktiv_machen(t);
        for (int i = 0; i < 12 && f.gitter.zeile() < f.zeile; ++i) taste(Qt::Key_Down);
        for (int i = 0; i < 12 && f.gitter.zeile() > f.zeile; ++i) taste(Qt::Key_Up);
        for (int i = 0; i < 12 && f.gitter.spalte() < f.spalte; ++i) taste(Qt::Key_Right);
        ASSERT_EQ(std::make_pair(f.gitter.zeile(), f.gitter.spalte()), std::make_pair(f.zeile, f.spalte));
        const int vorher = f.wert();
        const QString text = f.gitter.text_matrix(f.zeile, f.spalte);
        h.zustand.projekt_geaendert = false;
        taste(Qt::Key_Space);
        EXPECT_NE(f.wert(), vorher);
        EXPECT_NE(f.gitter.text_matrix(f.zeile, f.spalte).toStdString(), text.toStdString());
        EXPECT_TRUE(h.zustand.projekt_geaendert);
        taste(Qt::Key_Space);
        EXPECT_EQ(f.wert(), vorher);
        EXPECT_EQ(f.gitter.text_matrix(f.zeile, f.spalte).toStdString(), text.toStdString());
    }
}

// A function picker opens its dialog on Space, F4 and Alt+Down, as a closed list does.
TEST_F(SequenzgitterFenster, PickerOeffnetAufLeertasteF4UndAltRunter) {
    funktionssequenz_mit(10);
    QTableWidget* t = tabelle(h.sequenzelemente.tab_f_seq);
    ASSERT_NE(t, nullptr);
    aktiv_machen(t);
    taste(Qt::Key_Down);
    QWidget* picker = widget(h.konfig.uctr_funktion[276]);
    ASSERT_TRUE(picker->isVisible());
    picker->setFocus(Qt::TabFocusReason);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> tasten[] = {
        {Qt::Key_Space, {}}, {Qt::Key_F4, {}}, {Qt::Key_Down, Qt::AltModifier}};
    for (const auto& [k, m] : tasten) {
        SCOPED_TRACE(QKeySequence(int(k) | int(m)).toString().toStdString());
        dienste.dialog.aufrufe.clear();
        dienste.dialog.erwarte_modal([](formular::Formular&) {});
        QTest::keyClick(picker, k, m);
        QApplication::processEvents();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].art, testhilfen::SkriptDialog::Art::Modal);
    }
}

}  // namespace
