// The port list, the stored port, the rate menu and the stored data-phase rate.

#include "kabel_hilfen.h"
#include "projekt/einstellungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <optional>

#include <unistd.h>

using kabeltest::Kabel;

namespace {

// The program's own language files beside the program, so the list shows its real texts.
void sprachdateien_kopieren(const QString& ordner) {
    for (const char* name : {"English.lang", "Deutsch.lang"}) {
        const QString ziel = ordner + "/" + name;
        QFile::remove(ziel);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name, ziel)) << name;
    }
}

class Portliste : public Kabel {
protected:
    void SetUp() override {
        Kabel::SetUp();
        h->sprachtexte[596] = "(not connected)";
        h->sprachtexte[597] = "Other device...";
        h->sprachtexte[598] = "Path of the device:";
        h->sprachtexte[599] = "'%1' is no device.";
    }
    void ini_schreiben(const QByteArray& inhalt) {
        QFile d(ordner.path() + "/soundmodul.ini");
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(inhalt);
    }
    // Start-up's part: the settings read, the list filled (its selection stores the port).
    void starten(hauptfenster::Hauptfenster& f) {
        projekt::einstellungen_laden(f);
        datenkabel::port_liste_fuellen(f);
    }
    int anderes() const { return h->cmb_port.anzahl() - 1; }
};

struct Liste {
    const char* name;
    bool com;
    QStringList system;  // what the enumeration lists
    QByteArray port;     // stored PORT
    QString geraet;      // stored DEVICE; "<pty>" the emulator's path (there, not listed),
                         // "<ordner>" the test's folder (a path that is no device)
    QStringList eintraege;  // after entry 0
    int auswahl;
    QString gewaehlt;       // the device the chosen entry stands for
    QString port_danach;    // PORT in the file after start-up and exit
};

void PrintTo(const Liste& l, std::ostream* os) { *os << l.name; }

class PortListe : public Portliste, public ::testing::WithParamInterface<Liste> {};

// Start-up and exit: the list, its selection, and the file afterwards. A stored device
// stays chosen whether the enumeration lists it, misses it or it is absent now, and the
// file keeps PORT and DEVICE as they were.
TEST_P(PortListe, ZeigtDiePortsUndBehaeltDenGespeicherten) {
    const Liste& l = GetParam();
    auto pfad = [&](QString s) { return s.replace("<pty>", geraet.pfad()).replace("<ordner>", ordner.path()); };
    schnittstellen.com = l.com;
    schnittstellen.alle = l.system;
    QByteArray ini = "[RS232]\r\nPORT=" + l.port + "\r\n";
    if (!l.geraet.isEmpty()) ini += "DEVICE=" + pfad(l.geraet).toUtf8() + "\r\n";
    ini_schreiben(ini);

    starten(*h);
    projekt::einstellungen_speichern(*h);

    QStringList erwartet{"-"};
    for (const QString& e : l.eintraege) erwartet << pfad(e);
    if (!l.com) erwartet << "Other device...";
    EXPECT_EQ(h->cmb_port.eintraege(), erwartet);
    EXPECT_EQ(h->cmb_port.list_index(), l.auswahl);
    EXPECT_EQ(datenkabel::port_name(*h), pfad(l.gewaehlt));
    EXPECT_EQ(h->rs232_port != 0, l.auswahl != 0);
    EXPECT_EQ(einstellung("PORT"), l.port_danach);
    EXPECT_EQ(einstellung("DEVICE"), l.geraet.isEmpty() ? "(fehlt)" : pfad(l.geraet)) << "DEVICE is never lost";
}

const QStringList linux_ports{"/dev/ttyACM0", "/dev/ttyUSB0"};

INSTANTIATE_TEST_SUITE_P(
    Faelle, PortListe,
    ::testing::Values(
        Liste{"NichtsGespeichert", false, linux_ports, "0", "", linux_ports, 0, "", "0"},
        Liste{"GeraetInDerListe", false, linux_ports, "1", "/dev/ttyUSB0", linux_ports, 2, "/dev/ttyUSB0", "1"},
        // The number is written back as it was, not as where the entry stands today.
        Liste{"NummerBleibt", false, linux_ports, "7", "/dev/ttyACM0", linux_ports, 1, "/dev/ttyACM0", "7"},
        // A device that is there but not enumerated (udev link, pty) is offered.
        Liste{"GeraetDaAberNichtGelistet", false, linux_ports, "1", "<pty>", linux_ports + QStringList{"<pty>"}, 3,
              "<pty>", "1"},
        // The cable not plugged in yet: offered as absent, and still chosen.
        Liste{"GeraetFehlt", false, linux_ports, "1", "<ordner>/ttyUSB7",
              linux_ports + QStringList{"<ordner>/ttyUSB7 (not connected)"}, 3, "<ordner>/ttyUSB7", "1"},
        // A path that is there but no device (a folder) is absent as a port.
        Liste{"KeinGeraet", false, {}, "2", "<ordner>", {"<ordner> (not connected)"}, 1, "<ordner>", "2"},
        Liste{"NummerOhneGeraetsnamen", false, linux_ports, "4", "", linux_ports, 0, "", "0"},
        Liste{"GeraetOhneNummer", false, linux_ports, "0", "/dev/ttyUSB0", linux_ports, 0, "", "0"},
        // Windows: numbers keep their meaning, even for a port that is missing now.
        Liste{"ComVorhanden", true, {"COM3", "COM10"}, "10", "", {"COM3", "COM10"}, 2, "COM10", "10"},
        Liste{"ComFehlt", true, {"COM3", "COM10"}, "7", "", {"COM3", "COM7 (not connected)", "COM10"}, 2, "COM7", "7"},
        Liste{"ComKeiner", true, {"COM3"}, "0", "", {"COM3"}, 0, "", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list that is current each time it is opened.
struct Aufklappen {
    const char* name;
    bool com;
    QStringList beim_start;  // what the enumeration lists at start-up
    QByteArray port;         // stored PORT
    QString geraet;          // stored DEVICE
    QStringList jetzt;       // what it lists when the list is opened
    QStringList eintraege;   // after entry 0 ("Other device…" follows where ports have names)
    int auswahl;
    QString gewaehlt;        // the device the next open uses
};

void PrintTo(const Aufklappen& a, std::ostream* os) { *os << a.name; }

class PortListeAufklappen : public Portliste, public ::testing::WithParamInterface<Aufklappen> {};

// Devices plugged in and pulled since start-up show when the list is opened; the chosen one
// stays chosen, marked "(not connected)" while it is gone, as at start-up, and the device
// the next open uses is its own. Opening stores nothing and asks nothing.
TEST_P(PortListeAufklappen, ZeigtDieGeraeteVonJetzt) {
    const Aufklappen& a = GetParam();
    schnittstellen.com = a.com;
    schnittstellen.alle = a.beim_start;
    QByteArray ini = "[RS232]\r\nPORT=" + a.port + "\r\n";
    if (!a.geraet.isEmpty()) ini += "DEVICE=" + a.geraet.toUtf8() + "\r\n";
    ini_schreiben(ini);
    starten(*h);
    const QString port_vorher = einstellung("PORT"), geraet_vorher = einstellung("DEVICE");

    schnittstellen.alle = a.jetzt;
    h->cmb_port.benutzer_aufklappen();

    QStringList erwartet = QStringList{"-"} + a.eintraege;
    if (!a.com) erwartet << "Other device...";
    EXPECT_EQ(h->cmb_port.eintraege(), erwartet);
    EXPECT_EQ(h->cmb_port.list_index(), a.auswahl);
    EXPECT_EQ(datenkabel::port_name(*h), a.gewaehlt);
    if (!a.com && h->rs232_port != 0) {
        EXPECT_EQ(h->rs232_geraete[h->rs232_port], a.gewaehlt);
    }
    EXPECT_EQ(einstellung("PORT"), port_vorher);
    EXPECT_EQ(einstellung("DEVICE"), geraet_vorher);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());

    // Opened again with nothing changed, it stays as it is; the entry chosen next is the
    // device it shows.
    const QStringList einmal = h->cmb_port.eintraege();
    h->cmb_port.benutzer_aufklappen();
    EXPECT_EQ(h->cmb_port.eintraege(), einmal);
    const int letzter = a.com ? h->cmb_port.anzahl() - 1 : anderes() - 1;
    h->cmb_port.benutzer_waehlt(letzter);
    EXPECT_EQ(datenkabel::port_name(*h), QString(h->rs232_geraete[letzter]));
}

const QString usb0 = "/dev/ttyUSB0", usb1 = "/dev/ttyUSB1";

INSTANTIATE_TEST_SUITE_P(
    Faelle, PortListeAufklappen,
    ::testing::Values(
        // Plugged in after the start, in the order the system gives.
        Aufklappen{"Eingesteckt", false, {usb0}, "0", "",
                   {"/dev/ttyACM0", usb0, "/dev/ttyUSB2", "/dev/ttyUSB10"},
                   {"/dev/ttyACM0", usb0, "/dev/ttyUSB2", "/dev/ttyUSB10"}, 0, ""},
        // Another one pulled: gone from the list; the chosen one moves up and is still used.
        Aufklappen{"AndererGezogen", false, {usb0, usb1}, "2", usb1, {usb1}, {usb1}, 1, usb1},
        // The chosen one pulled: kept and chosen, marked.
        Aufklappen{"GewaehlterGezogen", false, {usb0, usb1}, "1", usb0, {usb1},
                   {usb1, usb0 + " (not connected)"}, 2, usb0},
        // Absent at the start, plugged in now: no longer marked.
        Aufklappen{"GewaehlterZurueck", false, {usb1}, "1", usb0, {usb0, usb1}, {usb0, usb1}, 1, usb0},
        Aufklappen{"AllesGezogen", false, {usb0, usb1}, "0", "", {}, {}, 0, ""},
        // COM ports by their numbers.
        Aufklappen{"ComZurueck", true, {"COM3"}, "7", "", {"COM3", "COM7", "COM10"}, {"COM3", "COM7", "COM10"}, 2,
                   "COM7"},
        Aufklappen{"ComGezogen", true, {"COM3", "COM10"}, "10", "", {"COM3"}, {"COM3", "COM10 (not connected)"}, 2,
                   "COM10"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device typed in with "Other device…" stays in the list while it is there, also when
// another entry is chosen; a port a search found that is gone is searched for again.
TEST_F(Portliste, AufklappenBehaeltDasEingegebeneGeraetUndVergisstEinGefundenesDasFehlt) {
    schnittstellen.alle = {usb0};
    h->rs232_port = 0;
    h->rs232_geraet.clear();
    datenkabel::port_liste_fuellen(*h);
    dienste.dialog.antworte_eingabe(geraet.pfad());
    h->cmb_port.benutzer_waehlt(anderes());
    ASSERT_EQ(h->cmb_port.eintraege(), (QStringList{"-", usb0, geraet.pfad(), "Other device..."}));
    h->cmb_port.benutzer_waehlt(0);

    schnittstellen.alle = {usb0, usb1};
    h->cmb_port.benutzer_aufklappen();
    EXPECT_EQ(h->cmb_port.eintraege(), (QStringList{"-", usb0, usb1, geraet.pfad(), "Other device..."}));
    EXPECT_EQ(h->cmb_port.list_index(), 0);

    // As a search leaves it: the list's choice stays "-", the next open uses usb1.
    h->rs232_port = 2;
    h->rs232_geraet = usb1;
    schnittstellen.alle = {usb1, usb0};
    h->cmb_port.benutzer_aufklappen();
    EXPECT_EQ(h->rs232_port, 1);
    EXPECT_EQ(datenkabel::port_name(*h), usb1);
    schnittstellen.alle = {usb0};
    h->cmb_port.benutzer_aufklappen();
    EXPECT_EQ(h->cmb_port.eintraege(), (QStringList{"-", usb0, geraet.pfad(), "Other device..."}));
    EXPECT_EQ(h->rs232_port, 0) << "the next open searches";
    EXPECT_EQ(h->cmb_port.list_index(), 0);
}

// The whole start-up and exit of the window, with the program's language files: a cable
// not plugged in yet stays chosen, shown as not connected in either language.
TEST_F(Portliste, AbwesendesKabelBleibtUeberStartUndEndeGewaehlt) {
    sprachdateien_kopieren(ordner.path());
    const QString fehlt = ordner.path() + "/ttyUSB7";
    schnittstellen.alle = {"/dev/ttyS0"};
    const QByteArray vorher = "[SETTINGS]\r\nLANGUAGE=English\r\n[RS232]\r\nPORT=1\r\nDEVICE=" + fehlt.toUtf8() + "\r\n";
    ini_schreiben(vorher);

    h->form_load();
    EXPECT_EQ(h->cmb_port.eintraege(), (QStringList{"-", "/dev/ttyS0", fehlt + " (not connected)", "Other device\u2026"}));
    EXPECT_EQ(h->cmb_port.list_index(), 2);
    EXPECT_EQ(datenkabel::port_name(*h), fehlt);

    // The texts follow the language.
    h->sprache_waehlen(0);
    EXPECT_EQ(h->cmb_port.eintraege(),
              (QStringList{h->text(579), "/dev/ttyS0", fehlt + " (nicht angeschlossen)", "Anderes Ger\u00e4t\u2026"}));
    EXPECT_EQ(h->cmb_port.list_index(), 2);

    ASSERT_TRUE(h->form_unload());
    EXPECT_EQ(einstellung("PORT"), "1");
    EXPECT_EQ(einstellung("DEVICE"), fehlt);
}

// "Other device…" takes a path typed in when it is a device that is there: the emulated
// controller's pty, which no enumeration lists, is chosen, stored and answers.
TEST_F(Portliste, AnderesGeraetNimmtDenPfadDesEmulators) {
    schnittstellen.alle = {"/dev/ttyS0"};
    h->rs232_port = 0;
    h->rs232_geraet.clear();
    datenkabel::port_liste_fuellen(*h);
    ASSERT_EQ(h->cmb_port.eintrag(anderes()), "Other device...");
    dienste.dialog.antworte_eingabe(" " + geraet.pfad() + " ");

    h->cmb_port.benutzer_waehlt(anderes());

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "Path of the device:");
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "Data cable");
    EXPECT_EQ(h->cmb_port.eintraege(), (QStringList{"-", "/dev/ttyS0", geraet.pfad(), "Other device..."}));
    EXPECT_EQ(h->cmb_port.list_index(), 2);
    EXPECT_EQ(datenkabel::port_name(*h), geraet.pfad());
    EXPECT_EQ(einstellung("PORT"), "2");
    EXPECT_EQ(einstellung("DEVICE"), geraet.pfad());
    EXPECT_TRUE(datenkabel::rs232_port_open(*h));
    datenkabel::rs232_port_close(*h);

    // Typed once more, the same device keeps its one entry.
    dienste.dialog.antworte_eingabe(geraet.pfad());
    h->cmb_port.benutzer_waehlt(anderes());
    EXPECT_EQ(h->cmb_port.anzahl(), 4);
    EXPECT_EQ(h->cmb_port.list_index(), 2);
}

// Cancelled, empty, or no device there: the list shows the entry chosen before, and
// nothing is stored; what is not a device is said.
TEST_F(Portliste, AnderesGeraetOhnePassendenPfadLaesstDieWahl) {
    const QString datei = ordner.path() + "/keine_schnittstelle";
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Fall {
        const char* name;
        std::optional<QString> eingabe;
        bool meldung;
    };
    const Fall faelle[] = {
        {"cancelled", std::nullopt, false},
        {"empty", QString("  "), false},
        {"missing", ordner.path() + "/ttyUSB9", true},
        {"regular file", datei, true},
        {"folder", ordner.path(), true},
    };
    schnittstellen.alle = {"/dev/ttyACM0", "/dev/ttyUSB0"};
    ini_schreiben("[RS232]\r\nPORT=2\r\nDEVICE=/dev/ttyUSB0\r\n");
    starten(*h);
    const QStringList vorher = h->cmb_port.eintraege();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_eingabe(f.eingabe);
        if (f.meldung) dienste.dialog.antworte_meldung(formular::Antwort::Ok);

        h->cmb_port.benutzer_waehlt(anderes());

        EXPECT_EQ(h->cmb_port.list_index(), 2);
        EXPECT_EQ(h->cmb_port.eintraege(), vorher);
        EXPECT_EQ(datenkabel::port_name(*h), "/dev/ttyUSB0");
        EXPECT_EQ(einstellung("PORT"), "2");
        EXPECT_EQ(einstellung("DEVICE"), "/dev/ttyUSB0");
        ASSERT_EQ(dienste.dialog.aufrufe.size(), f.meldung ? 2u : 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].vorgabe, "/dev/ttyUSB0") << "the device chosen is proposed";
        if (f.meldung) {
            EXPECT_EQ(dienste.dialog.aufrufe[1].text, "'" + f.eingabe->trimmed() + "' is no device.");
            EXPECT_EQ(dienste.dialog.aufrufe[1].symbol, formular::Symbol::Fehler);
        }
    }
    // The entry chosen before was "-": that is shown again.
    h->cmb_port.benutzer_waehlt(0);
    dienste.dialog.antworte_eingabe(std::nullopt);
    h->cmb_port.benutzer_waehlt(anderes());
    EXPECT_EQ(h->cmb_port.list_index(), 0);
    EXPECT_EQ(h->rs232_port, 0);
}

TEST_F(Portliste, PortWahlSpeichertNummerUndGeraetsnamenSofort) {
    schnittstellen.alle = {"/dev/ttyACM0", "/dev/ttyUSB0"};
    h->rs232_port = 0;
    datenkabel::port_liste_fuellen(*h);
    h->cmb_port.benutzer_waehlt(2);
    EXPECT_EQ(h->rs232_port, 2);
    EXPECT_EQ(h->rs232_geraet, "/dev/ttyUSB0");
    EXPECT_EQ(einstellung("PORT"), "2");
    EXPECT_EQ(einstellung("DEVICE"), "/dev/ttyUSB0");

    // Read back at the next start, the name chooses the entry even when the order changed.
    schnittstellen.alle = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    hauptfenster::Hauptfenster neu;
    starten(neu);
    EXPECT_EQ(neu.cmb_port.list_index(), 1);
    EXPECT_EQ(datenkabel::port_name(neu), "/dev/ttyUSB0");

    h->cmb_port.benutzer_waehlt(0);
    EXPECT_EQ(h->rs232_port, 0);
    EXPECT_EQ(datenkabel::port_name(*h), "");
    EXPECT_EQ(einstellung("PORT"), "0");
}

// With more ports than the settings reader takes numbers (1..32), an entry further down is
// still found again at the next start.
TEST_F(Portliste, PortWeitUntenInDerListeBleibtGewaehlt) {
    QStringList viele;
    for (int i = 0; i < 40; ++i) viele << "/dev/ttyS" + QString::number(i);
    schnittstellen.alle = viele;
    h->rs232_port = 0;
    datenkabel::port_liste_fuellen(*h);
    h->cmb_port.benutzer_waehlt(36);
    EXPECT_EQ(einstellung("DEVICE"), "/dev/ttyS35");
    EXPECT_EQ(einstellung("PORT"), "32");

    hauptfenster::Hauptfenster neu;
    starten(neu);
    EXPECT_EQ(neu.cmb_port.list_index(), 36);
    EXPECT_EQ(datenkabel::port_name(neu), "/dev/ttyS35");
}

// The emulator to try the program by hand keeps running whatever its standard input (none
// at all, /dev/null, a pipe closed), prints the path to choose, answers on it, and ends on
// SIGTERM.
TEST_F(Portliste, EmulatorLaeuftOhneTerminalBisErBeendetWird) {
    const QString programm = QCoreApplication::applicationDirPath() + "/tonarix_geraet";
    ASSERT_TRUE(QFileInfo(programm).isExecutable()) << programm.toStdString();
    enum class Eingabe { Null, Pipe, Geschlossen };
    for (Eingabe e : {Eingabe::Null, Eingabe::Pipe, Eingabe::Geschlossen}) {
        SCOPED_TRACE(int(e));
        QProcess p;
        if (e == Eingabe::Null) p.setStandardInputFile(QProcess::nullDevice());
        if (e == Eingabe::Geschlossen)
            p.setChildProcessModifier([] { ::close(0); });
        p.start(programm, {});
        ASSERT_TRUE(p.waitForStarted(5000));
        if (e == Eingabe::Pipe) p.closeWriteChannel();
        ASSERT_TRUE(p.waitForReadyRead(5000));
        while (!p.canReadLine() && p.waitForReadyRead(2000)) {
        }
        const QString pfad = QString::fromLocal8Bit(p.readLine()).trimmed();
        ASSERT_TRUE(pfad.startsWith("/dev/")) << pfad.toStdString();
        while (p.bytesAvailable() == 0 && p.waitForReadyRead(2000)) {
        }
        EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains("Other device\u2026"));
        p.waitForFinished(700);
        ASSERT_EQ(p.state(), QProcess::Running) << "ended by itself";

        // Chosen by its path in the list, it answers the program.
        h->rs232_port = 0;
        h->rs232_geraet.clear();
        datenkabel::port_liste_fuellen(*h);
        dienste.dialog.antworte_eingabe(pfad);
        h->cmb_port.benutzer_waehlt(anderes());
        EXPECT_EQ(datenkabel::port_name(*h), pfad);
        EXPECT_TRUE(datenkabel::rs232_port_open(*h));
        h->Comm1->set_port_open(false);

        p.terminate();
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
}

TEST_F(Kabel, RatenMenueTicktNurDenGewaehltenEintrag) {
    h->mnu_datenkabel_baud[5].set_checked(true);
    h->mnu_datenkabel_baud[0].klick();
    EXPECT_EQ(h->rs232_baudrate, 115200);
    h->mnu_datenkabel_baud[4].klick();
    EXPECT_EQ(h->rs232_baudrate, 1200000);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h->mnu_datenkabel_baud[i].checked(), i == 4) << i;
    EXPECT_EQ(einstellung("BAUDRATE"), "(fehlt)") << "the menu stores nothing itself";
}

TEST_F(Kabel, GespeicherteRateNurWennMenueOderTasteSieSetzenKann) {
    struct Fall {
        const char* text;
        int rate;
        int tick;  // menu item ticked, -1 none
    };
    const Fall faelle[] = {
        {"115200", 115200, 0}, {"1200000", 1200000, 4}, {"460800", 460800, -1}, {"134400", 134400, -1},
        {"230400 Baud", 230400, -1}, {"", 1500000, 5}, {"0", 1500000, 5}, {"123456", 1500000, 5},
        {"-115200", 1500000, 5}, {"115200.5", 1500000, 5}, {"1e9", 1500000, 5}, {"abc", 1500000, 5},
        {"99999999999999999999", 1500000, 5}, {"2000000", 1500000, 5},
    };
    for (const Fall& f : faelle) {
        QFile d(ordner.path() + "/soundmodul.ini");
        ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
        d.write(QByteArray("[RS232]\r\nBAUDRATE=") + f.text + "\r\n");
        d.close();
        for (int i = 0; i < 6; ++i) h->mnu_datenkabel_baud[i].set_checked(false);
        projekt::einstellungen_laden(*h);
        EXPECT_EQ(h->rs232_baudrate, f.rate) << f.text;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(h->mnu_datenkabel_baud[i].checked(), i == f.tick) << f.text << " " << i;
    }
}

}  // namespace
