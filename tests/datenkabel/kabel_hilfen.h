/*
 * Provides a gtest fixture in which the main window talks over a real serial port to the emulated
 * controller on a pty, in real time. SetUp points the shared services at a temporary program
 * folder, the system clock, a Qt waiter and a port list the test fills in, and only then builds
 * the window, giving it the texts the cable routines show and port 1 on the emulator's path.
 * Mitschrift watches a label and keeps the sequence of captions it showed.
 */
#pragma once
// The main window with its real serial port on a pty, real time, the emulated controller
// and a port list the test sets.

#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "formular/warten_qt.h"
#include "geraet/steuergeraet.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "plattform/seriell.h"
#include "projekt/ini_datei.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kabeltest {

// ports() and usb_ports() return only what a test put in alle and usb, while the existence check
// and the port object are the system's, so a listed pty opens for real.
struct TestSchnittstellen : datenkabel::Schnittstellendienst {
    QStringList alle;
    QStringList usb;
    bool com = false;
    QStringList ports() const override { return alle; }
    QStringList usb_ports() const override { return usb; }
    // The system's own test: a character device at that path.
    bool vorhanden(const QString& n) const override { return plattform::SystemSchnittstellen().vorhanden(n); }
    bool com_nummern() const override { return com; }
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override {
        return std::make_unique<plattform::QtSeriellerPort>();
    }
};

// Records every caption a label shows.
struct Mitschrift : formular::Beobachter {
    // Registers in the constructor and unregisters in the destructor, so the label must outlive
    // the recording.
    explicit Mitschrift(formular::Bezeichnung& l) : label(l) { l.anmelden(this); }
    ~Mitschrift() override { label.abmelden(this); }
    void modell_geaendert(formular::Steuerelement&, formular::Aenderung) override {
        // A caption equal to the last one recorded is skipped; notifications showing "0 %", "0 %",
        // "50 %" give "0 %", "50 %".
        if (texte.isEmpty() || texte.back() != label.caption()) texte << label.caption();
    }
    formular::Bezeichnung& label;
    QStringList texte;
};

class Kabel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        auto& d = formular::dienste();
        // The trailing "/" matters: einstellung reads programmordner's soundmodul.ini.
        d.programmordner = ordner.path() + "/";
        // The emulator answers in real time, so the waits are real.
        d.uhr = &uhr;
        d.warter = &warter;
        d.schnittstellen = &schnittstellen;
        // The window is built only after the services point at the test's clock, waiter and port
        // list.
        h = std::make_unique<hauptfenster::Hauptfenster>();
        // Texts by number that tests compare against; for example, 264 under title 289 is the
        // message expected when port 6 cannot be opened.
        const std::pair<int, const char*> texte[] = {
            {238, "Connected to"}, {239, " on COM"}, {240, "."},
            {246, "No answer!"},   {247, "Check the cable"}, {248, "and switch on."},
            {264, "Cannot open the port."}, {289, "Data cable"}, {574, "Error in the data cable transfer!"},
            {579, "-"}, {602, "The connection was lost."}, {603, "Plug the cable in again."},
            {604, "No cable found."}, {605, "Searched: %1."}, {733, "No USB port to search."},
            {734, "Plug it in or choose the port."},
        };
        for (const auto& [nr, t] : texte) h->sprachtexte[size_t(nr)] = QString::fromLatin1(t);
        h->rs232_port = 1;
        // Port 1 is the fixture's emulator geraet.
        h->rs232_geraet = geraet.pfad();
    }
    // The window goes first, while the clock, waiter, port list and emulator it was given still
    // exist.
    void TearDown() override { h.reset(); }

    void port_oeffnen() {
        h->Comm1->set_comm_port(geraet.pfad());
        h->Comm1->set_port_open(true);
        ASSERT_TRUE(h->Comm1->port_open()) << h->Comm1->fehlertext().toStdString();
    }
    // The RS232 section read as UTF-8; "(fehlt)" comes back when the key is absent.
    QString einstellung(const char* schluessel) const {
        return projekt::IniDatei::lesen(ordner.path() + "/soundmodul.ini", projekt::Kodierung::Utf8)
            .wert("RS232", QString::fromLatin1(schluessel), "(fehlt)");
    }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    formular::SystemUhr uhr;
    // Constructed from uhr, so uhr must stay declared above it: members are built in declaration
    // order.
    formular::QtWarter warter{uhr};
    TestSchnittstellen schnittstellen;
    geraet::Steuergeraet geraet;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
};

}  // namespace kabeltest
