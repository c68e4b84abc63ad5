// The SD menu through the real window: opened with the mouse's menu, a card chosen, another
// card mounted before it in the list; the tick, the label and the memory bar go with the
// card chosen.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "projekt/regional.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using oberflaeche::FormularFenster;

class SdMenueFenster : public testing::Test {
protected:
    void SetUp() override { projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { projekt::regional_setzen(std::nullopt); }

    // Opens the SD menu as the menu bar does and closes it again.
    void menue_oeffnen(FormularFenster& f) {
        auto* m = f.findChild<QMenu*>("mnu_sdcard");
        ASSERT_NE(m, nullptr);
        m->popup(f.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        m->hide();
        QApplication::processEvents();
    }
    QAction* eintrag(FormularFenster& f, int i) { return f.findChild<QAction*>(QStringLiteral("mnu_sdcard_lw(%1)").arg(i)); }
    std::string gehakt(FormularFenster& f) {
        QStringList l;
        for (int i = 0; i <= 22; ++i)
            if (QAction* a = eintrag(f, i); a && a->isVisible() && a->isChecked()) l << a->text();
        return l.join(" | ").toStdString();
    }

    testhilfen::DiensteFuerTest dienste;
};

TEST_F(SdMenueFenster, HakenLabelUndBalkenBeiDerGewaehltenKarte) {
    auto& l = dienste.laufwerke;
    l.laufwerke.clear();
    l.wechsel_hinzufuegen("/media/CARD1/", "CARD1", 4e9);
    hauptfenster::Hauptfenster h;
    for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    h.sound.sounds_speicherbedarf = 1000000000;
    FormularFenster f(h);
    f.show();
    QApplication::processEvents();

    menue_oeffnen(f);
    ASSERT_NE(eintrag(f, 0), nullptr);
    EXPECT_EQ(eintrag(f, 0)->text().toStdString(), "/media/CARD1: [CARD1] (4,0 GB)");
    eintrag(f, 0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(h.sd_laufwerk, "/media/CARD1/");
    auto* label = qobject_cast<QLabel*>(f.widget_von(&h.lab_sdcard));
    auto* prozent = qobject_cast<QLabel*>(f.widget_von(&h.Label1[266]));
    ASSERT_TRUE(label && prozent);
    EXPECT_EQ(label->text().toStdString(), "CARD1");
    EXPECT_EQ(prozent->text().toStdString(), "25,00 %");

    // A second card, mounted before the first in the list, without a label the system knows.
    l.wechsel_hinzufuegen("/media/AAA/", "", 8e9);
    menue_oeffnen(f);
    EXPECT_EQ(eintrag(f, 0)->text().toStdString(), "/media/AAA (8,0 GB)");
    EXPECT_EQ(gehakt(f), "/media/CARD1: [CARD1] (4,0 GB)");
    h.Timer1.bei_tick();
    QApplication::processEvents();
    EXPECT_EQ(label->text().toStdString(), "CARD1");
    EXPECT_EQ(prozent->text().toStdString(), "25,00 %");

    // The other card chosen: tick, label and bar move with it at once.
    eintrag(f, 0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(label->text().toStdString(), "AAA");
    EXPECT_EQ(prozent->text().toStdString(), "12,50 %");
    menue_oeffnen(f);
    EXPECT_EQ(gehakt(f), "/media/AAA (8,0 GB)");
    // The ticked card chosen again: Qt would untick the action on its own; the tick stays.
    eintrag(f, 0)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(gehakt(f), "/media/AAA (8,0 GB)");
    menue_oeffnen(f);
    EXPECT_EQ(gehakt(f), "/media/AAA (8,0 GB)");
}

}  // namespace
