// Opening the link with the identify exchange, rs232_in, closing, the port search and a
// pulled cable, against the emulated controller.

#include "kabel_hilfen.h"

#include "projekt/soundmodul.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

using datenkabel::timeout_marke;
using kabeltest::Kabel;

namespace {

// CPU time of the whole process (every thread) in milliseconds.
double cpu_ms() {
    // User and system time are added, seconds scaled to ms and microseconds divided by 1000.
    // Example: 1 s of user time plus 250000 µs of system time gives 1250 ms.
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
}

struct Kennung {
    const char* name;
    QByteArray antwort;  // the controller's reply to identify; empty: silent
    bool hallberg;
    bool geoeffnet;
    const char* version;  // characters 10..15 shown in the greeting
};

// Makes gtest print the case name instead of the raw bytes of the reply.
void PrintTo(const Kennung& k, std::ostream* os) { *os << k.name; }

class Oeffnen : public Kabel, public ::testing::WithParamInterface<Kennung> {};

// Whatever the reply, exactly the identify frame goes out, and fehler_status ends at 351. The port
// stays open only for an accepted reply. The name in the greeting follows the HALLBERG flag, not
// the reply. The greeting is followed by an empty status text.
TEST_P(Oeffnen, KennungEntscheidetUndDieBegruessungZeigtDieVersion) {
    const Kennung& k = GetParam();
    geraet.kennung(k.antwort);
    h->HALLBERG = k.hallberg;
    kabeltest::Mitschrift status(h->lab_status);

    const bool ergebnis = datenkabel::rs232_port_open(*h);

    EXPECT_EQ(ergebnis, k.geoeffnet);
    EXPECT_EQ(h->fehler_status, 351);
    ASSERT_TRUE(geraet.warte_auf_empfang(4, 5000));
    EXPECT_EQ(geraet.empfangen(), datenkabel::kennung_rahmen);
    EXPECT_EQ(h->rs232_befehl, datenkabel::kennung_rahmen);
    EXPECT_EQ(h->rs232_antwort, k.antwort);
    EXPECT_EQ(h->Comm1->port_open(), k.geoeffnet);
    if (k.geoeffnet) {
        const QString name = k.hallberg ? " Klavix 2 (" : " QTX-4-M (";
        EXPECT_EQ(status.texte, QStringList({"Connected to" + name + k.version + ") on " + geraet.pfad() + ".", ""}));
        EXPECT_EQ(h->uebertragung_fehler, 0);
    } else {
        EXPECT_EQ(status.texte, QStringList({"No answer!\r\nCheck the cable\r\nand switch on."}));
        EXPECT_EQ(h->uebertragung_fehler, -1);
    }
    // A silent or unrecognised controller leaves the port number unchanged. Only the failed open
    // in the next test resets it to 0.
    EXPECT_EQ(h->rs232_port, 1) << "only a port that cannot be opened is forgotten";
}

INSTANTIATE_TEST_SUITE_P(
    Kennungen, Oeffnen,
    ::testing::Values(Kennung{"Standard", geraet::standard_kennung(), false, true, "V1.23a"},
                      Kennung{"Hallberg", geraet::standard_kennung(), true, true, "V1.23a"},
                      // Shorter than 15 characters: the version is what characters 10..15 hold.
                      Kennung{"Kurz", QByteArray("abQTX-4-M12"), false, true, "12"},
                      Kennung{"NameIrgendwo", QByteArray(20, 'x') + "QTX-4-M", false, true, "xxxxxx"},
                      Kennung{"Falsch", QByteArray("\x01QTX-4-m V1.23a "), false, false, ""},
                      Kennung{"Stumm", QByteArray(), false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// When the chosen device path does not exist, the open fails with one error box and state 350. The
// port number drops to 0, but the list selection and the stored PORT and DEVICE settings keep the
// old choice.
TEST_F(Kabel, EinPortDerSichNichtOeffnenLaesstWirdVergessenDieListeBehaeltIhn) {
    const QString fehlt = ordner.path() + "/ttyUSB9";
    schnittstellen.alle = {fehlt};
    h->rs232_geraet = fehlt;
    datenkabel::port_liste_fuellen(*h);
    ASSERT_EQ(h->cmb_port.list_index(), 1);
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);

    EXPECT_FALSE(datenkabel::rs232_port_open(*h));

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "Cannot open the port.");
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "Data cable");
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Fehler);
    EXPECT_EQ(h->rs232_port, 0);
    EXPECT_EQ(h->uebertragung_fehler, -1);
    EXPECT_EQ(h->fehler_status, 350);
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(h->cmb_port.list_index(), 1);
    EXPECT_EQ(einstellung("PORT"), "1");
    EXPECT_EQ(einstellung("DEVICE"), fehlt);

    // The next open searches and finds nothing on USB: that is said.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_FALSE(datenkabel::rs232_port_open(*h));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_TRUE(dienste.dialog.aufrufe[1].text.startsWith("No cable found.")) << dienste.dialog.aufrufe[1].text.toStdString();
    EXPECT_EQ(h->uebertragung_fehler, -1);
}

// No port chosen and no controller found: the status line and a box say so, name the
// ports tried and what to check; nothing else goes out.
TEST_F(Kabel, OhnePortUndOhneFundSagtEsUndNenntWasGesuchtWurde) {
    // Two cases are run: no USB port at all, and a missing path followed by a silent controller.
    // Clearing rs232_port and the device each time forces the search. The main emulated controller
    // is not in the USB list, so it must receive nothing.
    geraet::Steuergeraet stumm;
    stumm.stumm(true);
    const QString fehlt = ordner.path() + "/ttyUSB9";
    struct Fall {
        const char* name;
        QStringList usb;
        QString wo;
    };
    for (const Fall& f : {Fall{"no USB port", {}, "No USB port to search."},
                          Fall{"none answers", {fehlt, stumm.pfad()}, "Searched: " + fehlt + ", " + stumm.pfad() + "."}}) {
        SCOPED_TRACE(f.name);
        schnittstellen.usb = f.usb;
        h->rs232_port = 0;
        h->rs232_geraet.clear();
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(formular::Antwort::Ok);

        EXPECT_FALSE(datenkabel::rs232_port_open(*h));

        EXPECT_EQ(h->lab_status.caption(), "No cable found.\r\n" + f.wo);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        const auto& m = dienste.dialog.aufrufe[0];
        EXPECT_EQ(m.text, "No cable found.\r\n\r\n" + f.wo + "\r\n\r\nPlug it in or choose the port.");
        EXPECT_EQ(m.titel, "Data cable");
        EXPECT_EQ(m.symbol, formular::Symbol::Fehler);
        EXPECT_EQ(h->uebertragung_fehler, -1);
        EXPECT_FALSE(h->Comm1->port_open());
        EXPECT_TRUE(geraet.empfangen().isEmpty());
    }
    // Only the second case lists the silent controller, so it sees the identify frame just once.
    EXPECT_EQ(stumm.empfangen(), datenkabel::kennung_rahmen) << "probed once by the search";
}

// The search order is a missing path, a silent controller, the answering geraet, and then a second
// one that never gets probed because the first answer wins. kein_usb appears only in the full list
// and is never tried. The found port is used without changing the list selection or the stored
// PORT, and without any dialog.
TEST_F(Kabel, SucheProbiertNurUsbPortsUndNimmtDenErstenDerAntwortet) {
    geraet::Steuergeraet stumm, zweites, kein_usb;
    stumm.stumm(true);
    const QString fehlt = ordner.path() + "/ttyUSB9";
    schnittstellen.usb = {fehlt, stumm.pfad(), geraet.pfad(), zweites.pfad()};
    schnittstellen.alle = QStringList{kein_usb.pfad()} + schnittstellen.usb;
    h->rs232_port = 0;
    h->rs232_geraet.clear();
    datenkabel::port_liste_fuellen(*h);
    const QString port_vorher = einstellung("PORT");

    EXPECT_TRUE(datenkabel::rs232_port_open(*h));

    EXPECT_EQ(h->rs232_geraet, geraet.pfad());
    EXPECT_EQ(h->cmb_port.eintrag(h->rs232_port), geraet.pfad());
    EXPECT_TRUE(h->Comm1->port_open());
    EXPECT_EQ(h->Comm1->comm_port(), geraet.pfad());
    ASSERT_TRUE(stumm.warte_auf_empfang(4, 5000));
    EXPECT_EQ(stumm.empfangen(), datenkabel::kennung_rahmen);
    // Probed once by the search, then identified by the open.
    EXPECT_EQ(geraet.empfangen(), datenkabel::kennung_rahmen + datenkabel::kennung_rahmen);
    EXPECT_TRUE(zweites.empfangen().isEmpty());
    EXPECT_TRUE(kein_usb.empfangen().isEmpty());
    EXPECT_EQ(h->cmb_port.list_index(), 0) << "the choice in the list stays";
    EXPECT_EQ(einstellung("PORT"), port_vorher);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

// With an amount of 0, the call returns after one pass, well inside the 5 s deadline. The second
// part shows that bytes already waiting are still returned.
TEST_F(Kabel, Rs232InMitMengeNullKehrtNachDemErstenDurchlaufZurueck) {
    port_oeffnen();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(datenkabel::rs232_in(*h, 0, 5.0), QByteArray());
    EXPECT_LT(t.elapsed(), 2500);

    geraet.senden("12345");
    ASSERT_TRUE(geraet.warte_bis_wartend(5, 5000));
    EXPECT_EQ(datenkabel::rs232_in(*h, 0, 5.0), "12345");
    EXPECT_EQ(h->rs232_empfangen, 5);
}

// Asking for 256 bytes still returns all 300 that are waiting, and rs232_empfangen counts them
// all.
TEST_F(Kabel, Rs232InGibtAllesZurueckWasDaIstAuchUeberDieMengeHinaus) {
    port_oeffnen();
    QByteArray antwort;
    for (int i = 0; i < 300; ++i) antwort.append(char(i));
    geraet.senden(antwort);
    ASSERT_TRUE(geraet.warte_bis_wartend(300, 5000));
    EXPECT_EQ(datenkabel::rs232_in(*h, 256, 5.0), antwort);
    EXPECT_EQ(h->rs232_empfangen, 300);
}

// The 156 bytes arrive 300 ms after the first 100. The read must wake for that part and return
// once 256 bytes are there, long before its 10 s deadline.
TEST_F(Kabel, Rs232InWachtBeiJedemTeilAufUndEndetSobaldGenugDaSind) {
    port_oeffnen();
    QElapsedTimer t;
    t.start();
    geraet.senden(QByteArray(100, 'a'));
    geraet.senden(QByteArray(156, 'b'), 300);
    EXPECT_EQ(datenkabel::rs232_in(*h, 256, 10.0), QByteArray(100, 'a') + QByteArray(156, 'b'));
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_LT(t.elapsed(), 5000);
}

// The second part is due after 3 s, past the 0.4 s deadline. The read returns the timeout mark
// without waiting for it, and rs232_empfangen keeps the 100 bytes that did arrive.
TEST_F(Kabel, Rs232InNachDerFristGibtDieMarkeUndZaehltWasKam) {
    port_oeffnen();
    geraet.senden(QByteArray(100, 'a'));
    ASSERT_TRUE(geraet.warte_bis_wartend(100, 5000));
    geraet.senden(QByteArray(156, 'b'), 3000);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(datenkabel::rs232_in(*h, 256, 0.4), timeout_marke);
    // Whole milliseconds of another clock: the full 0.4 s may read as exactly 400.
    EXPECT_GE(t.elapsed(), 400);
    EXPECT_LT(t.elapsed(), 2900) << "the late part is not waited for";
    EXPECT_EQ(h->rs232_empfangen, 100);
}

TEST_F(Kabel, Rs232InBekommtDieAntwortAuchWennEinTimerWaehrenddessenWartet) {
    // A timer's handler pauses while the reply arrives; the reply must still end the wait.
    port_oeffnen();
    int ticks = 0;
    QObject ziel;
    // The handler fires at 50 ms and blocks for about a second inside projekt::warten. The reply
    // sent at 200 ms therefore lands during that wait.
    QTimer::singleShot(50, &ziel, [&] {
        ++ticks;
        projekt::warten(1.0);
    });
    geraet.senden(QByteArray(256, 'r'), 200);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(datenkabel::rs232_in(*h, 256, 8.0), QByteArray(256, 'r'));
    EXPECT_EQ(ticks, 1);
    EXPECT_LT(t.elapsed(), 5000);
}

// Closing takes at least 500 ms. A second close on a port that is already closed must pass without
// error.
TEST_F(Kabel, Rs232PortCloseSchliesstNachEinerPause) {
    port_oeffnen();
    QElapsedTimer t;
    t.start();
    datenkabel::rs232_port_close(*h);
    EXPECT_GE(t.elapsed(), 500);
    EXPECT_FALSE(h->Comm1->port_open());
    datenkabel::rs232_port_close(*h);  // a closed port stays closed, no error
}

// The cable is pulled 400 ms into a read with a 4 s deadline. The read must end on the pull, not
// at the deadline. CPU use must stay under 5 % of the wall time, for example under 25 ms for a 500
// ms wait. Afterwards the port is closed, the loss is flagged, and exactly one message shows state
// 402 and error 8020.
TEST_F(Kabel, GezogenesKabelWaehrendDesWartensEineMeldungPortZuKeineLast) {
    port_oeffnen();
    h->fehler_status = 402;
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    QElapsedTimer t;
    t.start();
    geraet.auflegen_nach(400);
    const double cpu_vorher = cpu_ms();
    const QByteArray r = datenkabel::rs232_in(*h, 256, 4.0);
    const double cpu = cpu_ms() - cpu_vorher;
    const qint64 dauer = t.elapsed();

    EXPECT_EQ(r, timeout_marke);
    EXPECT_GE(dauer, 400);
    EXPECT_LT(dauer, 3500) << "the wait ends when the cable goes, not at its deadline";
    EXPECT_LT(cpu, 0.05 * double(dauer)) << cpu << " ms CPU in " << dauer << " ms";
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_EQ(h->uebertragung_fehler, -1);
    EXPECT_TRUE(h->rs232_verbindung_verloren);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const auto& m = dienste.dialog.aufrufe[0];
    // What happened and what to do in words; the codes follow.
    EXPECT_TRUE(m.text.startsWith("The connection was lost.\r\nPlug the cable in again.\r\n\r\nState: 402\r\nError: 8020\r\n"))
        << m.text.toStdString();
    EXPECT_EQ(m.titel, "Data cable");
    EXPECT_EQ(m.symbol, formular::Symbol::Fehler);

    // Waiting on the closed port afterwards: no second message, no load.
    t.restart();
    const double cpu2_vorher = cpu_ms();
    // A further read on the closed port returns the mark with no new message and no busy wait.
    EXPECT_EQ(datenkabel::rs232_in(*h, 1, 0.5), timeout_marke);
    EXPECT_LT(cpu_ms() - cpu2_vorher, 0.05 * double(t.elapsed()));
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
}

// The pull happens while datenkabel::pause is waiting. The loop checks every 0.05 s, with a 5 s
// cap, that the port closes during the pause itself.
TEST_F(Kabel, GezogenesKabelInEinerPauseMeldetDasNaechsteLesenSofort) {
    port_oeffnen();
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    geraet.auflegen_nach(50);
    QDeadlineTimer ende(5000);
    while (h->Comm1->port_open() && !ende.hasExpired()) datenkabel::pause(0.05);
    EXPECT_FALSE(h->Comm1->port_open()) << "closed at once, not by the next read";
    QElapsedTimer t;
    t.start();
    // The next read returns the timeout mark at once. The message count stays at the single one
    // from the pull.
    EXPECT_EQ(datenkabel::rs232_in(*h, 256, 4.0), timeout_marke);
    EXPECT_LT(t.elapsed(), 3500);
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
}

}  // namespace
