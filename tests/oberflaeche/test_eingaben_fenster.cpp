// A value being typed in the real window, then a click on a tab, which takes no focus from
// the field: the value is taken before the page changes, or its box stops the change.

#include "hilfen/gezeigt.h"
#include "oberflaeche/qt_dialogdienst.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

class EingabenFenster : public testhilfen::GezeigtesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        formular::dienste().dialog = &qt_dialoge;
        h.seite_anzeigen();
        zeigen();
        if (HasFatalFailure()) return;
        // Every box that comes up is counted and closed: by the next button of `knoepfe`
        // where it has it, else accepted.
        QObject::connect(&schliesser, &QTimer::timeout, [this] {
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxen << b->text();
                QAbstractButton* k = knoepfe.isEmpty() ? nullptr : b->button(knoepfe.front());
                if (k) {
                    knoepfe.removeFirst();
                    k->click();
                } else {
                    b->accept();
                }
            }
        });
        schliesser.start(20);
    }
    void TearDown() override {
        schliesser.stop();
        GezeigtesFenster::TearDown();
        formular::dienste().dialog = &dienste.dialog;
    }

    QTabBar* leiste(formular::Registerleiste& r) { return qobject_cast<QTabBar*>(fenster->widget_von(&r)); }
    void tab_klicken(formular::Registerleiste& r, int tab) {
        QTabBar* t = leiste(r);
        ASSERT_NE(t, nullptr);
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(tab).center());
        QTest::qWait(100);
    }
    // Clicks into the field, puts the text in place of what it holds by keys.
    QLineEdit* tippen(formular::Textfeld& f, const QString& text) {
        auto* w = qobject_cast<QLineEdit*>(fenster->widget_von(&f));
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        QTest::mouseClick(w, Qt::LeftButton);
        QTest::keyClick(w, Qt::Key_End);
        for (int i = int(w->text().size()); i > 0; --i) QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, text);
        EXPECT_EQ(f.text(), text);
        return w;
    }

    oberflaeche::QtDialogdienst qt_dialoge;
    QTimer schliesser;
    QStringList boxen;
    QList<QMessageBox::StandardButton> knoepfe;
};

// Driving sound page, idle volume 250, then "Extra sounds" and back: the slot took it.
TEST_F(EingabenFenster, LautstaerkeUeberlebtDenSeitenwechsel) {
    ASSERT_EQ(h.xts_main.aktiver_tab(), 0);
    const int slot = h.zeilen_slot[0];
    QLineEdit* w = tippen(h.zeilen.txt_volume[0], "250");
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Enter);
    tab_klicken(h.xts_main, 2);
    ASSERT_EQ(h.xts_main.aktiver_tab(), 2);
    tab_klicken(h.xts_main, 0);
    ASSERT_EQ(h.xts_main.aktiver_tab(), 0);
    EXPECT_EQ(h.soundtabelle[slot].volume, 250);
    EXPECT_EQ(w->text(), "250");
    EXPECT_TRUE(boxen.isEmpty());
}

// A volume out of range: its box, and the page stays, on the strip as in the model.
TEST_F(EingabenFenster, AbgelehnteLautstaerkeHaeltDieSeite) {
    QLineEdit* w = tippen(h.zeilen.txt_volume[0], "5");
    ASSERT_NE(w, nullptr);
    tab_klicken(h.xts_main, 2);
    EXPECT_EQ(boxen.size(), 1);
    EXPECT_EQ(h.xts_main.aktiver_tab(), 0);
    EXPECT_EQ(leiste(h.xts_main)->currentIndex(), 0);
    EXPECT_EQ(w->text(), "5");
    EXPECT_EQ(fenster->focusWidget(), w);
}

// The volume of the module (CV210, 10..100) out of range, then another sub-page: one box, the sub-page stays, the field
// has its old text and the focus.
TEST_F(EingabenFenster, AbgelehnterCvWertHaeltDieUnterseite) {
    tab_klicken(h.xts_main, 5);
    ASSERT_EQ(h.xts_konfig.aktiver_tab(), 0);
    auto& cv210 = h.konfig.txt_cv[210];
    ASSERT_TRUE(cv210.wirklich_sichtbar());
    const QString alt = cv210.text();
    QLineEdit* w = tippen(cv210, "5");
    ASSERT_NE(w, nullptr);
    tab_klicken(h.xts_konfig, 1);
    EXPECT_EQ(boxen.size(), 1);
    EXPECT_EQ(h.xts_konfig.aktiver_tab(), 0);
    EXPECT_EQ(leiste(h.xts_konfig)->currentIndex(), 0);
    EXPECT_EQ(cv210.text(), alt);
    EXPECT_EQ(fenster->focusWidget(), w);
    // In range, the sub-page changes without a box.
    tippen(cv210, "50");
    tab_klicken(h.xts_konfig, 1);
    EXPECT_EQ(boxen.size(), 1);
    EXPECT_EQ(h.xts_konfig.aktiver_tab(), 1);
    EXPECT_EQ(cv210.text(), "50");
}

// A volume out of range, then the window's close box: the question whether to save comes
// (not the range box); Cancel keeps the window, Yes shows the range box from the save and
// keeps it, No ends the program.
TEST_F(EingabenFenster, AbgelehnteLautstaerkeHindertDasSchliessenNicht) {
    const QString frage = "The project was changed. Save it?";
    h.sprachtexte[272] = frage;
    h.zustand.projektdatei.clear();
    const bool beenden = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QLineEdit* w = tippen(h.zeilen.txt_volume[0], "5");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(h.zustand.projekt_geaendert);

    knoepfe = {QMessageBox::Cancel};
    EXPECT_FALSE(fenster->close());
    EXPECT_EQ(boxen, QStringList{frage});
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_TRUE(h.sichtbar());
    EXPECT_EQ(w->text(), "5");

    boxen.clear();
    knoepfe = {QMessageBox::Yes, QMessageBox::Ok};
    EXPECT_FALSE(fenster->close());
    ASSERT_EQ(boxen.size(), 2);
    EXPECT_EQ(boxen[0], frage);
    EXPECT_TRUE(boxen[1].contains("10 - 300")) << boxen[1].toStdString();
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(w->text(), "5");
    QTest::qWait(50);
    EXPECT_EQ(fenster->focusWidget(), w);

    boxen.clear();
    knoepfe = {QMessageBox::No};
    EXPECT_TRUE(fenster->close());
    EXPECT_EQ(boxen, QStringList{frage});
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_FALSE(h.sichtbar());
    QGuiApplication::setQuitOnLastWindowClosed(beenden);
}

}  // namespace
