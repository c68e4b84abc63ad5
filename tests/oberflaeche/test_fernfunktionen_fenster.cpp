// The remote-functions window on screen against the emulated controller on a pty: a press
// whose reply comes late, released and closed meanwhile through the real widgets, sends
// the release after the press and leaves remote mode before the window goes.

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

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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

TEST(FernfunktionenFenster, LoslassenUndSchliessenWaehrendDerAntwortUeberDieWidgets) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/English.lang"), ordner.path() + "/English.lang"));
    oberflaeche::QtDialogdienst fenster;
    oberflaeche::QtTextmass textmass;
    formular::SystemUhr uhr;
    formular::QtWarter warter{uhr};
    PtyPorts ports;
    auto& d = formular::dienste();
    d.programmordner = ordner.path() + "/";
    d.dialog = &fenster;
    d.textmass = &textmass;
    d.uhr = &uhr;
    d.warter = &warter;
    d.schnittstellen = &ports;
    geraet::Steuergeraet geraet;
    geraet::Fernbedienung fern(geraet);
    auto h = std::make_unique<hauptfenster::Hauptfenster>();
    h->form_load();
    h->sprache = "English";
    h->sprache_anwenden();
    h->rs232_port = 1;
    h->rs232_geraet = geraet.pfad();

    bool geoeffnet = false, zu_verweigert = false;
    QString knopf;
    // Once the window is on screen (opening the port with identify comes first).
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<datenkabel::Fernfunktionen*>(formular::Formular::nach_name("frm_rs232_function"));
        auto* qt = w ? fenster.vorhandenes_fenster(*w) : nullptr;
        if (!qt || !qt->isVisible()) return;
        takt.stop();
        geoeffnet = true;
        auto* statisch = qobject_cast<QPushButton*>(qt->widget_von(&w->cmd_statisch[0]));
        ASSERT_NE(statisch, nullptr);
        knopf = statisch->text();
        geraet.verzoegerung(700);
        QTimer::singleShot(200, [&, statisch] { QTest::mouseRelease(statisch, Qt::LeftButton); });
        QTimer::singleShot(300, [&, qt] { zu_verweigert = !qt->close(); });
        QTest::mousePress(statisch, Qt::LeftButton);
    });
    takt.start(50);
    datenkabel::fernfunktionen_oeffnen(*h);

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

}  // namespace
