// The data cable's port on QSerialPort, against the emulated controller on a pty.

#include "datenkabel/schnittstelle.h"
#include "formular/warten_qt.h"
#include "geraet/steuergeraet.h"
#include "plattform/seriell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using datenkabel::Portfehler;

namespace {

class Seriell : public ::testing::Test {
protected:
    void SetUp() override {
        vorher = formular::dienste();
        formular::dienste().uhr = &uhr;
        formular::dienste().warter = &warter;
        port.set_comm_port(geraet.pfad());
    }
    void TearDown() override { formular::dienste() = vorher; }

    // Lets events run until the port has n bytes or the time ran out.
    QByteArray empfangen(int n, int max_ms = 5000) {
        QByteArray b;
        QDeadlineTimer ende(max_ms);
        while (b.size() < n && !ende.hasExpired()) {
            warter.warten(0.05);
            if (port.port_open()) b += port.input();
        }
        return b;
    }

    // The error a call raises; 0 when it raised none.
    template <class F>
    static int fehler_von(F&& f) {
        try {
            f();
        } catch (const Portfehler& e) {
            EXPECT_EQ(e.quelle, "Comm1");
            return e.nummer;
        }
        return 0;
    }

    formular::Dienste vorher;
    formular::SystemUhr uhr;
    formular::QtWarter warter{uhr};
    geraet::Steuergeraet geraet;
    plattform::QtSeriellerPort port;
};

TEST_F(Seriell, OeffnetRoh8N1OhneFlusssteuerungMitDenEinstellungen) {
    port.set_settings("115200,N,8,1");
    port.set_port_open(true);
    ASSERT_TRUE(port.port_open()) << port.fehlertext().toStdString();
    auto l = geraet.leitung();
    EXPECT_EQ(l.baud, 115200);
    EXPECT_EQ(l.datenbits, 8);
    EXPECT_EQ(l.paritaet, 'N');
    EXPECT_EQ(l.stoppbits, 1);
    EXPECT_FALSE(l.rts_cts);
    EXPECT_FALSE(l.xon_xoff);
    EXPECT_TRUE(l.roh);
    // Settings of an open port take at once (a pty keeps 8 bits without parity whatever
    // it is told, so only rate and stop bits show here).
    port.set_settings("9600,N,8,2");
    l = geraet.leitung();
    EXPECT_EQ(l.baud, 9600);
    EXPECT_EQ(l.stoppbits, 2);
    EXPECT_EQ(fehler_von([&] { port.set_settings("115200,X,8,1"); }), datenkabel::fehler_ungueltige_einstellung);
    EXPECT_EQ(port.settings(), "9600,N,8,2");
}

TEST_F(Seriell, JedesBytGehtUnveraendertHinUndZurueck) {
    // XON/XOFF, CR, LF, NUL and 0xFF included: nothing is swallowed or translated.
    QByteArray alle;
    for (int i = 0; i < 256; ++i) alle.append(char(i));
    port.set_port_open(true);
    ASSERT_TRUE(port.port_open());
    port.output(alle + alle);
    ASSERT_TRUE(geraet.warte_auf_empfang(512, 5000));
    EXPECT_EQ(geraet.empfangen(), alle + alle);
    geraet.senden(alle + alle);
    EXPECT_EQ(empfangen(512), alle + alle);
}

TEST_F(Seriell, GeschlossenerPortMeldet8018UndOeffnenOhneGeraetScheitertStill) {
    EXPECT_EQ(fehler_von([&] { port.output("x"); }), datenkabel::fehler_nicht_offen);
    EXPECT_EQ(fehler_von([&] { port.input(); }), datenkabel::fehler_nicht_offen);
    EXPECT_EQ(fehler_von([&] { port.in_buffer_count(); }), datenkabel::fehler_nicht_offen);
    EXPECT_EQ(fehler_von([&] { port.SetBaudRate(1500000); }), datenkabel::fehler_nicht_offen);
    port.set_port_open(false);  // closing a closed port is no error

    port.set_comm_port("/dev/tonarix-gibt-es-nicht");
    EXPECT_EQ(fehler_von([&] { port.set_port_open(true); }), 0);
    EXPECT_FALSE(port.port_open());
    EXPECT_FALSE(port.fehlertext().isEmpty());
}

TEST_F(Seriell, SetBaudRateSetztDenOffenenPortDieEinstellungenBleiben) {
    port.set_port_open(true);
    ASSERT_TRUE(port.port_open());
    for (int rate : {1500000, 1200000, 900000, 600000, 460800, 300000, 230400, 201600, 161280, 134400, 115200}) {
        EXPECT_EQ(fehler_von([&] { port.SetBaudRate(rate); }), 0) << rate;
        EXPECT_EQ(geraet.baudrate(), rate);
    }
    port.SetBaudRate(1500000);
    for (int rate : {0, -1, 1500001, 3000000}) {
        EXPECT_EQ(fehler_von([&] { port.SetBaudRate(rate); }), datenkabel::fehler_rate_setzen) << rate;
        EXPECT_EQ(geraet.baudrate(), 1500000) << "rate unchanged after " << rate;
    }
    EXPECT_EQ(port.settings(), "115200,N,8,1");
    // The next open runs at the settings' rate again.
    port.set_port_open(false);
    port.set_port_open(true);
    EXPECT_EQ(geraet.baudrate(), 115200);
}

TEST_F(Seriell, AufgelegtSchliesstDenPortSofortUndDasNaechsteLesenMeldetEs) {
    port.set_port_open(true);
    ASSERT_TRUE(port.port_open());
    geraet.auflegen();
    QDeadlineTimer ende(5000);
    while (port.port_open() && !ende.hasExpired()) warter.warten(0.05);
    EXPECT_FALSE(port.port_open());
    EXPECT_FALSE(port.fehlertext().isEmpty());
    EXPECT_EQ(fehler_von([&] { port.input(); }), datenkabel::fehler_lesen);
    EXPECT_EQ(fehler_von([&] { port.input(); }), datenkabel::fehler_nicht_offen) << "reported once";
}

#if defined(Q_OS_LINUX)
// The port list holds every USB serial and ACM device node, a cable plugged in as either,
// in the order of their numbers (ttyUSB2 before ttyUSB10); other nodes and names that are
// no device are not offered as USB ports.
TEST(Schnittstellen, UsbUndAcmGeraeteInDerReihenfolgeIhrerNummern) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString dev = ordner.path() + "/";
    // Links to a character device stand for the nodes.
    for (const char* n : {"ttyUSB10", "ttyACM1", "ttyUSB2", "ttyACM0", "ttyUSB1", "ttyS0"})
        ASSERT_TRUE(QFile::link("/dev/null", dev + n)) << n;
    {
        QFile keins(dev + "ttyUSB3");
        ASSERT_TRUE(keins.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dev).mkdir("ttyACM7"));
    const plattform::SystemSchnittstellen s(ordner.path());
    const auto eigene = [&dev](const QStringList& l) {
        return l.filter(QRegularExpression("^" + QRegularExpression::escape(dev)));
    };
    const QStringList erwartet{dev + "ttyACM0", dev + "ttyACM1", dev + "ttyUSB1", dev + "ttyUSB2", dev + "ttyUSB10"};
    EXPECT_EQ(eigene(s.ports()).join(' ').toStdString(), erwartet.join(' ').toStdString());
    EXPECT_EQ(eigene(s.usb_ports()).join(' ').toStdString(), erwartet.join(' ').toStdString());
}
#endif

}  // namespace
