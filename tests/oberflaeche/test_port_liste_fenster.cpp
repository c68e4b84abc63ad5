// The port list as a user works it in the real window: the emulated controller's pty,
// which no enumeration lists, is chosen with "Other device…" and the input box, and the
// transfer then reaches it; opened, the list shows the devices there now, whole.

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

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program's folder: both language files and the settings file given.
void programmordner_anlegen(const QTemporaryDir& programm, const char* ini_inhalt) {
    ASSERT_TRUE(programm.isValid());
    for (const char* name : {"English.lang", "Deutsch.lang"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name, programm.filePath(name)));
    QFile ini(programm.filePath("soundmodul.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(ini_inhalt);
}

// The main window, loaded, shown with its port list in view; null when it never showed.
std::unique_ptr<oberflaeche::FormularFenster> mit_portliste_zeigen(hauptfenster::Hauptfenster& h) {
    h.form_load();
    for (formular::Steuerelement* e = &h.cmb_port; e; e = e->eltern()) e->set_visible(true);
    auto fenster = std::make_unique<oberflaeche::FormularFenster>(h);
    fenster->show();
    if (!QTest::qWaitForWindowExposed(fenster.get())) return nullptr;
    return fenster;
}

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
    ASSERT_NO_FATAL_FAILURE(programmordner_anlegen(programm, "[SETTINGS]\r\nLANGUAGE=English\r\n"));
    auto& d = formular::dienste();
    d.dialog = &qt_dialoge;
    d.uhr = &uhr;
    d.warter = &warter;
    d.schnittstellen = &schnittstellen;
    d.programmordner = programm.path() + "/";

    geraet::Steuergeraet geraet;
    hauptfenster::Hauptfenster h;
    const auto fenster = mit_portliste_zeigen(h);
    ASSERT_NE(fenster, nullptr);
    auto* liste = qobject_cast<QComboBox*>(fenster->widget_von(&h.cmb_port));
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

// Ports the test plugs in and pulls.
struct Wechselnde : plattform::SystemSchnittstellen {
    QStringList jetzt;
    QStringList ports() const override { return jetzt; }
    QStringList usb_ports() const override { return jetzt; }
};

// A cable plugged in and the chosen one pulled after the start: opening the real list shows
// them (the chosen one kept, marked), with "Other device…" last; the open list is wide
// enough for its longest entry.
TEST(PortListeFenster, AufklappenZeigtDieGeraeteVonJetzt) {
    testhilfen::DiensteFuerTest dienste;
    Wechselnde schnittstellen;
    schnittstellen.jetzt = {QStringLiteral("/dev/ttyUSB0")};
    QTemporaryDir programm;
    ASSERT_NO_FATAL_FAILURE(programmordner_anlegen(programm, "[SETTINGS]\r\nLANGUAGE=English\r\n[RS232]\r\nPORT=1\r\nDEVICE=/dev/ttyUSB0\r\n"));
    auto& d = formular::dienste();
    d.schnittstellen = &schnittstellen;
    d.programmordner = programm.path() + "/";

    hauptfenster::Hauptfenster h;
    const auto fenster = mit_portliste_zeigen(h);
    ASSERT_NE(fenster, nullptr);
    auto* liste = qobject_cast<QComboBox*>(fenster->widget_von(&h.cmb_port));
    ASSERT_NE(liste, nullptr);
    const auto eintraege = [liste] {
        QStringList l;
        for (int i = 0; i < liste->count(); ++i) l << liste->itemText(i);
        return l;
    };
    const QString keins = h.text(579);
    ASSERT_EQ(eintraege(), (QStringList{keins, "/dev/ttyUSB0", "Other device\u2026"}));

    const QString lang = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    schnittstellen.jetzt = {"/dev/ttyUSB9", lang};
    liste->showPopup();
    EXPECT_EQ(eintraege(),
              (QStringList{keins, "/dev/ttyUSB9", lang, "/dev/ttyUSB0 (not connected)", "Other device\u2026"}));
    EXPECT_EQ(liste->currentIndex(), 3);
    EXPECT_EQ(h.cmb_port.list_index(), 3);
    EXPECT_EQ(datenkabel::port_name(h), "/dev/ttyUSB0");
    QAbstractItemView* offen = liste->view();
    ASSERT_TRUE(offen->isVisible());
    for (int i = 0; i < liste->count(); ++i)
        EXPECT_GE(offen->viewport()->width(), offen->sizeHintForIndex(offen->model()->index(i, 0)).width())
            << liste->itemText(i).toStdString();
    liste->hidePopup();

    // Plugged in again, it is no longer marked.
    schnittstellen.jetzt = {"/dev/ttyUSB0", "/dev/ttyUSB9"};
    liste->showPopup();
    EXPECT_EQ(eintraege(), (QStringList{keins, "/dev/ttyUSB0", "/dev/ttyUSB9", "Other device\u2026"}));
    EXPECT_EQ(liste->currentText(), "/dev/ttyUSB0");
    liste->hidePopup();
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

// The list the cable messages name ('Port:') is captioned so on screen in both languages:
// a label before it in the data-cable frame, whole and apart from the list, that names the
// list for a screen reader.
TEST(PortListeFenster, DieListeTraegtDieBeschriftungDieDieMeldungenNennen) {
    for (const char* sprache : {"Deutsch", "English"}) {
        SCOPED_TRACE(sprache);
        testhilfen::DiensteFuerTest dienste;
        QTemporaryDir programm;
        const QByteArray ini = QByteArray("[SETTINGS]\r\nLANGUAGE=") + sprache + "\r\n";
        ASSERT_NO_FATAL_FAILURE(programmordner_anlegen(programm, ini.constData()));
        formular::dienste().programmordner = programm.path() + "/";
        hauptfenster::Hauptfenster h;
        const auto fenster = mit_portliste_zeigen(h);
        ASSERT_NE(fenster, nullptr);
        ASSERT_EQ(h.sprache, sprache);
        QWidget* liste = fenster->widget_von(&h.cmb_port);
        ASSERT_NE(liste, nullptr);
        QLabel* label = nullptr;
        for (QLabel* l : fenster->findChildren<QLabel*>())
            if (l->buddy() == liste) label = l;
        ASSERT_NE(label, nullptr) << "no label names the list";
        EXPECT_TRUE(h.text(605).contains("'" + label->text() + "'")) << label->text().toStdString();
        EXPECT_EQ(liste->accessibleName(), "Port");
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->parentWidget(), liste->parentWidget()) << "in the data-cable frame";
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the caption whole";
        EXPECT_LE(label->geometry().right(), liste->geometry().left()) << "before the list, not on it";
        EXPECT_TRUE(label->geometry().intersects(QRect(0, liste->y(), label->x() + 1, liste->height())))
            << "on the list's line";
    }
}

}  // namespace
