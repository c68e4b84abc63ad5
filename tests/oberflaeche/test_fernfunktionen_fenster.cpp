// The remote-functions window on screen against the emulated controller on a pty: a press
// whose reply comes late, released and closed meanwhile through the real widgets, sends
// the release after the press and leaves remote mode before the window goes; Space holds
// the momentary button as the mouse does.

#include "datenkabel/fernfunktionen.h"
#include "datenkabel/schnittstelle.h"
#include "formular/warten_qt.h"
#include "geraet/fernbedienung.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "plattform/seriell.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

struct PtyPorts : datenkabel::Schnittstellendienst {
    QStringList ports() const override { return {}; }
    QStringList usb_ports() const override { return {}; }
    bool vorhanden(const QString& n) const override { return QFileInfo::exists(n); }
    bool com_nummern() const override { return false; }
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override {
        return std::make_unique<plattform::QtSeriellerPort>();
    }
};

class FernfunktionenFenster : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/English.lang"), ordner.path() + "/English.lang"));
        auto& d = formular::dienste();
        d.programmordner = ordner.path() + "/";
        d.dialog = &fenster;
        d.textmass = &textmass;
        d.uhr = &uhr;
        d.warter = &warter;
        d.schnittstellen = &ports;
        h = std::make_unique<hauptfenster::Hauptfenster>();
        h->form_load();
        h->sprache = "English";
        h->sprache_anwenden();
        h->rs232_port = 1;
        h->rs232_geraet = geraet.pfad();
    }

    // Opens the window and, once it is on screen (opening the port with identify comes
    // first), works it; the window is gone when this returns.
    void bedienen(const std::function<void(datenkabel::Fernfunktionen&, oberflaeche::FormularFenster&)>& tun) {
        QTimer takt;
        QObject::connect(&takt, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<datenkabel::Fernfunktionen*>(formular::Formular::nach_name("frm_rs232_function"));
            auto* qt = w ? fenster.vorhandenes_fenster(*w) : nullptr;
            if (!qt || !qt->isVisible()) return;
            takt.stop();
            geoeffnet = true;
            tun(*w, *qt);
        });
        takt.start(50);
        datenkabel::fernfunktionen_oeffnen(*h);
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    oberflaeche::QtDialogdienst fenster;
    oberflaeche::QtTextmass textmass;
    formular::SystemUhr uhr;
    formular::QtWarter warter{uhr};
    PtyPorts ports;
    geraet::Steuergeraet geraet;
    geraet::Fernbedienung fern{geraet};
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    bool geoeffnet = false;
};

TEST_F(FernfunktionenFenster, LoslassenUndSchliessenWaehrendDerAntwortUeberDieWidgets) {
    bool zu_verweigert = false;
    QString knopf;
    bedienen([&](datenkabel::Fernfunktionen& w, oberflaeche::FormularFenster& qt) {
        auto* statisch = qobject_cast<QPushButton*>(qt.widget_von(&w.cmd_statisch[0]));
        ASSERT_NE(statisch, nullptr);
        knopf = statisch->text();
        geraet.verzoegerung(700);
        QTimer::singleShot(200, [&, statisch] { QTest::mouseRelease(statisch, Qt::LeftButton); });
        QTimer::singleShot(300, [&] { zu_verweigert = !qt.close(); });
        QTest::mousePress(statisch, Qt::LeftButton);
    });

    EXPECT_TRUE(geoeffnet);
    EXPECT_EQ(knopf, h->text(538));
    EXPECT_TRUE(zu_verweigert) << "the close waited for the command";
    const QByteArray e = geraet.empfangen();
    EXPECT_EQ(e.right(12), QByteArray("\xAA\x05\x42\x01\xAA\x05\x42\x00\xAA\x04\x00\x00", 12));
    EXPECT_TRUE(fern.an().empty());
    EXPECT_FALSE(fern.fernmodus());
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(formular::Formular::nach_name("frm_rs232_function"), nullptr);
}

// Space on the momentary button is the left mouse button held: the function is on from
// the key's press to its release, and the key's auto-repeat meanwhile sends nothing. A
// hold the focus ends (Tab to the next button) switches it off there, and the key's
// release on the other button presses nothing.
TEST_F(FernfunktionenFenster, LeertasteHaeltDieMomentfunktionBisZumLoslassen) {
    const QByteArray an("\xAA\x05\x42\x01", 4), aus("\xAA\x05\x42\x00", 4);
    // What the controller had received at each point, and the functions it had on.
    std::vector<std::pair<QByteArray, std::set<int>>> stand;
    const auto merken = [&] { stand.push_back({geraet.empfangen(), fern.an()}); };
    bedienen([&](datenkabel::Fernfunktionen& w, oberflaeche::FormularFenster& qt) {
        QWidget* statisch = qt.widget_von(&w.cmd_statisch[0]);
        QWidget* ein = qt.widget_von(&w.cmd_memory_ein[0]);
        ASSERT_TRUE(statisch && ein);
        geraet.empfangen_leeren();
        statisch->setFocus(Qt::TabFocusReason);
        QTest::keyPress(statisch, Qt::Key_Space);
        merken();
        // X11 repeats a held key as release/press pairs marked as repeats.
        for (int i = 0; i < 5; ++i) {
            QKeyEvent los(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QKeyEvent wieder(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QApplication::sendEvent(statisch, &los);
            QApplication::sendEvent(statisch, &wieder);
            QTest::qWait(40);
        }
        merken();
        QTest::keyRelease(statisch, Qt::Key_Space);
        merken();

        geraet.empfangen_leeren();
        QTest::keyPress(statisch, Qt::Key_Space);
        ein->setFocus(Qt::TabFocusReason);
        merken();
        QTest::keyRelease(ein, Qt::Key_Space);
        QTest::qWait(100);
        merken();
        qt.close();
    });
    EXPECT_TRUE(geoeffnet);
    ASSERT_EQ(stand.size(), 5u);
    EXPECT_EQ(stand[0].first, an) << "on at the key's press";
    EXPECT_EQ(stand[0].second, std::set<int>{0x42});
    EXPECT_EQ(stand[1].first, an) << "the repeats send nothing";
    EXPECT_EQ(stand[1].second, std::set<int>{0x42}) << "still held";
    EXPECT_EQ(stand[2].first, an + aus) << "off at the key's release";
    EXPECT_TRUE(stand[2].second.empty());
    EXPECT_EQ(stand[3].first, an + aus) << "the hold ends where the focus leaves";
    EXPECT_TRUE(stand[3].second.empty());
    EXPECT_EQ(stand[4].first, an + aus) << "the release on the latch button presses nothing";
    EXPECT_FALSE(fern.fernmodus());
    EXPECT_EQ(formular::Formular::nach_name("frm_rs232_function"), nullptr);
}

}  // namespace
