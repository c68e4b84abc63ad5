// The port list, the stored port, the rate menu and the stored data-phase rate.

#include "kabel_hilfen.h"
#include "projekt/einstellungen.h"

#include <QFile>

using kabeltest::Kabel;

namespace {

struct Liste {
    const char* name;
    bool com;
    QStringList system;  // what the enumeration lists
    int port;            // stored PORT
    QString geraet;      // stored DEVICE; "<pty>" = the emulator's path (there, not listed)
    QStringList eintraege;  // after entry 0
    int auswahl;
    QString port_danach;    // PORT as stored again by the start-up selection
};

void PrintTo(const Liste& l, std::ostream* os) { *os << l.name; }

class PortListe : public Kabel, public ::testing::WithParamInterface<Liste> {};

TEST_P(PortListe, ZeigtDiePortsUndWaehltDenGespeicherten) {
    const Liste& l = GetParam();
    auto pty = [&](QString s) { return s.replace("<pty>", geraet.pfad()); };
    schnittstellen.com = l.com;
    schnittstellen.alle = l.system;
    h->rs232_port = l.port;
    h->rs232_geraet = pty(l.geraet);

    datenkabel::port_liste_fuellen(*h);

    QStringList erwartet{"-"};
    for (const QString& e : l.eintraege) erwartet << pty(e);
    EXPECT_EQ(h->cmb_port.eintraege(), erwartet);
    EXPECT_EQ(h->cmb_port.list_index(), l.auswahl);
    EXPECT_EQ(einstellung("PORT"), l.port_danach);
    if (l.auswahl > 0) EXPECT_EQ(datenkabel::port_name(*h), erwartet[l.auswahl]);
    else EXPECT_EQ(h->rs232_port, 0);
}

const QStringList linux_ports{"/dev/ttyACM0", "/dev/ttyUSB0"};

INSTANTIATE_TEST_SUITE_P(
    Faelle, PortListe,
    ::testing::Values(
        Liste{"NichtsGespeichert", false, linux_ports, 0, "", linux_ports, 0, "0"},
        Liste{"GeraetInDerListe", false, linux_ports, 1, "/dev/ttyUSB0", linux_ports, 2, "2"},
        // A device that is there but not enumerated (udev link, pty) is offered.
        Liste{"GeraetDaAberNichtGelistet", false, linux_ports, 1, "<pty>", linux_ports + QStringList{"<pty>"}, 3, "3"},
        Liste{"GeraetFehlt", false, linux_ports, 1, "/dev/serial/by-id/tonarix-fehlt", linux_ports, 0, "0"},
        Liste{"NummerOhneGeraetsnamen", false, linux_ports, 4, "", linux_ports, 0, "0"},
        // Windows: numbers keep their meaning, even for a port that is missing now.
        Liste{"ComVorhanden", true, {"COM3", "COM10"}, 10, "", {"COM3", "COM10"}, 2, "10"},
        Liste{"ComFehlt", true, {"COM3", "COM10"}, 7, "", {"COM3", "COM7", "COM10"}, 2, "7"},
        Liste{"ComKeiner", true, {"COM3"}, 0, "", {"COM3"}, 0, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Kabel, PortWahlSpeichertNummerUndGeraetsnamenSofort) {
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
    projekt::einstellungen_laden(neu);
    datenkabel::port_liste_fuellen(neu);
    EXPECT_EQ(neu.cmb_port.list_index(), 1);
    EXPECT_EQ(datenkabel::port_name(neu), "/dev/ttyUSB0");

    h->cmb_port.benutzer_waehlt(0);
    EXPECT_EQ(h->rs232_port, 0);
    EXPECT_EQ(datenkabel::port_name(*h), "");
    EXPECT_EQ(einstellung("PORT"), "0");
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
