// The port list as a user works it in the real window: the emulated controller's pty,
// which no enumeration lists, is chosen with "Other device…" and the input box, and the
// transfer then reaches it.

#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "formular/warten_qt.h"
#include "geraet/steuergeraet.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "plattform/seriell.h"
#include "projekt/ini_datei.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct EinePortSchnittstelle : plattform::SystemSchnittstellen {
    QStringList ports() const override { return {QStringLiteral("/dev/ttyS0")}; }
    QStringList usb_ports() const override { return {}; }
};

TEST(PortListeFenster, AnderesGeraetMitDerEingabeboxWaehlen) {
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::QtDialogdienst qt_dialoge;
    formular::SystemUhr uhr;
    formular::QtWarter warter(uhr);
    EinePortSchnittstelle schnittstellen;
    QTemporaryDir programm;
    ASSERT_TRUE(programm.isValid());
    for (const char* name : {"English.lang", "Deutsch.lang"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name, programm.filePath(name)));
    {
        QFile ini(programm.filePath("soundmodul.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SETTINGS]\r\nLANGUAGE=English\r\n");
    }
    auto& d = formular::dienste();
    d.dialog = &qt_dialoge;
    d.uhr = &uhr;
    d.warter = &warter;
    d.schnittstellen = &schnittstellen;
    d.programmordner = programm.path() + "/";

    geraet::Steuergeraet geraet;
    hauptfenster::Hauptfenster h;
    h.form_load();
    for (formular::Steuerelement* e = &h.cmb_port; e; e = e->eltern()) e->set_visible(true);
    oberflaeche::FormularFenster fenster(h);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    auto* liste = qobject_cast<QComboBox*>(fenster.widget_von(&h.cmb_port));
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->itemText(2), "Other device\u2026");

    // The input box, answered as a user does: the path typed, then Enter.
    QString frage;
    int boxen = 0;
    QString tippen = geraet.pfad();
    QTimer bediener;
    QObject::connect(&bediener, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        ++boxen;
        frage = box->labelText();
        auto* feld = box->findChild<QLineEdit*>();
        ASSERT_NE(feld, nullptr);
        feld->selectAll();
        QTest::keyClicks(feld, tippen);
        QTest::keyClick(feld, Qt::Key_Return);
    });
    bediener.start(20);

    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_End);

    EXPECT_EQ(boxen, 1);
    EXPECT_TRUE(frage.startsWith("Path of the serial device")) << frage.toStdString();
    ASSERT_EQ(liste->count(), 4);
    EXPECT_EQ(liste->currentIndex(), 2);
    EXPECT_EQ(liste->currentText(), geraet.pfad());
    EXPECT_EQ(h.rs232_geraet, geraet.pfad());
    const auto ini = projekt::IniDatei::lesen(programm.filePath("soundmodul.ini"), projekt::Kodierung::Utf8);
    EXPECT_EQ(ini.wert("RS232", "DEVICE"), geraet.pfad());
    EXPECT_TRUE(datenkabel::rs232_port_open(h)) << "the emulator answers on the path chosen";
    h.Comm1->set_port_open(false);
    bediener.stop();
}

}  // namespace
