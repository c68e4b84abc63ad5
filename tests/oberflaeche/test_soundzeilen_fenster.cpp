// The sound rows worked with the keyboard alone in the real window: Tab past the last row
// shown and the arrow, page and Ctrl+Home/End keys scroll the rows through the bar's own
// scroll (the value being typed taken first), and the focus stays on its row.

#include "hilfen/gezeigt.h"
#include "oberflaeche/formular_ansicht.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace {

using formular::Steuerelement;
using hauptfenster::Soundzeilen;

// Page 1 lists 62 slots (the bar goes to 40), page 3 50 (28), page 5 30 (8).
constexpr int fahrsound_62 = 74;  // the last entry of the driving sounds
constexpr int zusatzsound_30 = 133;

class SoundzeilenFenster : public testhilfen::GezeigtesFenster {
protected:

    void seite(int tab, int position = 0) {
        h.xts_main.set_aktiver_tab(tab);
        if (h.zeilen.scroll_sound->visible()) h.zeilen.scroll_sound->set_wert(position);
        QCoreApplication::processEvents();
    }
    QWidget* w(const Steuerelement& e) const { return fenster->widget_von(&e); }
    Steuerelement& zelle(int zeile, int spalte) const { return h.zeilen.element(zeile, spalte); }
    void fokus(const Steuerelement& e) {
        QWidget* x = w(e);
        ASSERT_TRUE(x && x->isVisible()) << e.voller_name().toStdString() << " is not shown";
        x->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), x);
    }
    void taste(Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget* jetzt = QApplication::focusWidget();
        ASSERT_NE(jetzt, nullptr);
        QTest::keyClick(jetzt, k, m);
    }
    // The row control holding the focus, as "txt_volume(21)"; the focus must be visible.
    std::string im_fokus() const {
        QWidget* f = QApplication::focusWidget();
        if (!f || !f->isVisible()) return "nothing shown";
        const Steuerelement* e = fenster->element_von(f);
        return e ? e->voller_name().toStdString() : f->objectName().toStdString();
    }

};

// Tab past the last control of the last row shown goes on into the next slot, on the row's
// first control; Shift+Tab before the first row's first control back, on its last. At the
// end of the list Tab leaves the rows.
TEST_F(SoundzeilenFenster, TabUeberDieLetzteZeileGehtInDenNaechstenSlot) {
    for (const int tab : {0, 2, 4}) {
        SCOPED_TRACE("page " + std::to_string(tab + 1));
        seite(tab);
        const int hoechste = h.zeilen.scroll_sound->maximum();
        fokus(h.zeilen.txt_volume[21]);
        const int neunte_vorher = h.zeilen_slot[9];
        taste(Qt::Key_Tab);
        EXPECT_EQ(h.zeilen.scroll_sound->wert(), 1);
        EXPECT_EQ(h.zeilen_slot[8], neunte_vorher) << "the rows moved up by one";
        EXPECT_EQ(im_fokus(), "txt_filename(21)");

        seite(tab, 3);
        fokus(h.zeilen.txt_filename[0]);
        taste(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(h.zeilen.scroll_sound->wert(), 2);
        EXPECT_EQ(im_fokus(), "txt_volume(0)");

        seite(tab, hoechste);
        fokus(h.zeilen.txt_volume[21]);
        taste(Qt::Key_Tab);
        EXPECT_EQ(h.zeilen.scroll_sound->wert(), hoechste);
        EXPECT_FALSE(h.zeilen.stelle(*fenster->element_von(QApplication::focusWidget())))
            << "the last slot shown: Tab leaves the rows, to " << im_fokus();
        seite(tab, 0);
        fokus(h.zeilen.txt_filename[0]);
        taste(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(h.zeilen.scroll_sound->wert(), 0);
        EXPECT_FALSE(h.zeilen.stelle(*fenster->element_von(QApplication::focusWidget()))) << im_fokus();
    }
}

// The keys in a row: each case starts on a page at a scroll position with the focus on
// a row's control and ends at a position with the focus on a row and column.
TEST_F(SoundzeilenFenster, PfeilBildUndStrgTastenRollenDieZeilen) {
    struct Fall {
        const char* was;
        int tab, position, zeile, spalte;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        int position_danach, zeile_danach, spalte_danach;
    };
    const Qt::KeyboardModifiers ohne{}, strg = Qt::ControlModifier;
    const std::vector<Fall> faelle = {
        {"Down in the middle", 0, 0, 5, 28, Qt::Key_Down, ohne, 0, 6, 28},
        {"Up in the middle", 0, 7, 5, 0, Qt::Key_Up, ohne, 7, 4, 0},
        {"Down at the last row", 0, 0, 21, 28, Qt::Key_Down, ohne, 1, 21, 28},
        {"Down at the last row on a box", 0, 12, 21, 12, Qt::Key_Down, ohne, 13, 21, 12},
        {"Up at the first row on a button", 0, 12, 0, 1, Qt::Key_Up, ohne, 11, 0, 1},
        {"Down at the end of the list", 0, 40, 21, 28, Qt::Key_Down, ohne, 40, 21, 28},
        {"PageDown", 0, 0, 4, 0, Qt::Key_PageDown, ohne, 5, 4, 0},
        {"PageUp", 0, 20, 4, 0, Qt::Key_PageUp, ohne, 15, 4, 0},
        {"PageDown at the end", 0, 40, 4, 0, Qt::Key_PageDown, ohne, 40, 21, 0},
        {"PageUp at the start", 0, 0, 4, 9, Qt::Key_PageUp, ohne, 0, 0, 9},
        {"Ctrl+End", 0, 0, 3, 28, Qt::Key_End, strg, 40, 21, 28},
        {"Ctrl+Home", 0, 30, 10, 2, Qt::Key_Home, strg, 0, 0, 2},
        {"Ctrl+End on the extra sounds", 2, 0, 0, 0, Qt::Key_End, strg, 28, 21, 0},
        {"Ctrl+End on the WAV players", 4, 0, 0, 0, Qt::Key_End, strg, 8, 21, 0},
        // Driving sound 2 has six rows and no bar: the keys move among them.
        {"Down at driving sound 2's last row", 1, 0, 5, 28, Qt::Key_Down, ohne, 0, 5, 28},
        {"PageDown on driving sound 2", 1, 0, 1, 28, Qt::Key_PageDown, ohne, 0, 5, 28},
        {"Ctrl+Home on the random sounds", 3, 0, 6, 8, Qt::Key_Home, strg, 0, 0, 8},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        seite(f.tab, f.position);
        const bool mit_leiste = h.zeilen.scroll_sound->visible();
        fokus(zelle(f.zeile, f.spalte));
        taste(f.taste, f.mit);
        if (mit_leiste) {
            EXPECT_EQ(h.zeilen.scroll_sound->wert(), f.position_danach);
        }
        EXPECT_EQ(im_fokus(), zelle(f.zeile_danach, f.spalte_danach).voller_name().toStdString());
    }
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

// A value typed goes into the slot its row showed before the rows move; a refused one keeps
// the rows and the focus, and the field keeps what was typed.
TEST_F(SoundzeilenFenster, GetippteLautstaerkeGehtVorDemRollenInIhrenSlot) {
    seite(0);
    const int vorher = h.zeilen_slot[21];
    fokus(h.zeilen.txt_volume[21]);
    auto* feld = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(feld, nullptr);
    feld->selectAll();
    QTest::keyClicks(feld, "150");
    taste(Qt::Key_Down);
    EXPECT_EQ(h.soundtabelle[vorher].volume, 150);
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 1);
    EXPECT_EQ(h.soundtabelle[h.zeilen_slot[21]].volume, 100) << "the next slot keeps its volume";
    EXPECT_EQ(feld->text().toStdString(), "100") << "the field shows the slot of its row";

    const std::pair<Qt::Key, const char*> tasten[] = {
        {Qt::Key_Down, "Down"}, {Qt::Key_Tab, "Tab"}, {Qt::Key_PageDown, "PageDown"}};
    for (const auto& [k, name] : tasten) {
        SCOPED_TRACE(name);
        feld->selectAll();
        QTest::keyClicks(feld, "5");
        dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        taste(k);
        EXPECT_EQ(h.zeilen.scroll_sound->wert(), 1);
        EXPECT_EQ(QApplication::focusWidget(), feld);
        EXPECT_EQ(feld->text().toStdString(), "5");
        feld->selectAll();
        QTest::keyClicks(feld, "100");
    }
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 3u) << "one box per refused key";
}

// On the extra sounds only the sound functions and the servo sounds have play modes: a
// scroll that brings a slot without them leaves the focus on the row, on its next control.
TEST_F(SoundzeilenFenster, SpielartOhneGegenstueckLaesstDenFokusInDerZeile) {
    seite(2, 23);
    ASSERT_EQ(h.zeilen_slot[21], 79);
    fokus(zelle(21, 5));
    taste(Qt::Key_Down);
    ASSERT_EQ(h.zeilen_slot[21], 47);
    EXPECT_EQ(im_fokus(), "chk_ausgang1(21)");

    seite(2, 9);
    ASSERT_EQ(h.zeilen_slot[0], 106);
    fokus(zelle(0, 7));
    taste(Qt::Key_Up);
    ASSERT_EQ(h.zeilen_slot[0], 105);
    EXPECT_EQ(im_fokus(), "chk_ausgang1(0)");
}

// The last of the 62 driving sounds by Down alone, Extra sound 30 by Tab alone, each given
// a file typed into its row.
TEST_F(SoundzeilenFenster, JederSlotIstMitTastenErreichbar) {
    struct Fall {
        int tab;
        Qt::Key taste;
        int slot;
        int spalte;
    };
    for (const Fall& f : {Fall{0, Qt::Key_Down, fahrsound_62, 0}, Fall{2, Qt::Key_Tab, zusatzsound_30, 0}}) {
        SCOPED_TRACE(f.slot);
        seite(f.tab);
        fokus(h.zeilen.txt_filename[0]);
        int zeile = -1;
        for (int i = 0; i < 2000 && zeile < 0; ++i) {
            const auto stelle = h.zeilen.stelle(*fenster->element_von(QApplication::focusWidget()));
            ASSERT_TRUE(stelle) << "the focus left the rows for " << im_fokus();
            if (stelle->second == f.spalte && h.zeilen_slot[size_t(stelle->first)] == f.slot)
                zeile = stelle->first;
            else
                taste(f.taste);
        }
        ASSERT_GE(zeile, 0) << "slot " << f.slot << " never reached";
        const QString pfad = programmordner.filePath(QStringLiteral("brumm.wav"));
        QTest::keyClicks(QApplication::focusWidget(), pfad);
        EXPECT_EQ(h.soundtabelle[f.slot].filename, pfad);
    }
}

}  // namespace
