// Writing files onto the controller and reading them back, against the emulated
// controller's card: header bytes, blocks, rates, progress, every failing step, and
// the port at 115200 after each call.

#include "uebertragung_hilfen.h"

#include "formular/dienste.h"

using datenkabel::rs232_datei_empfangen;
using datenkabel::rs232_datei_senden;
using formular::Antwort;
using geraet::Stoerstelle;
using kabeltest::Karte;
using kabeltest::zufallsbytes;

namespace {

// The header as the controller reads it, written out by hand.
QByteArray kopf(int teiler, std::uint32_t laenge, const char* name) {
    QByteArray k;
    k += char(teiler);
    k += char(laenge >> 24), k += char(laenge >> 16), k += char(laenge >> 8), k += char(laenge);
    k += name;
    k += QByteArray(18 - k.size(), '\0');
    return k;
}

class Datei : public Karte {
protected:
    void SetUp() override {
        Karte::SetUp();
        port_oeffnen();
    }
    // The port is open and back at 115200 after every call.
    void grundzustand_pruefen() {
        EXPECT_TRUE(h->Comm1->port_open());
        EXPECT_EQ(geraet.baudrate(), 115200);
    }
};

TEST_F(Datei, SendenNachGroesseUndArt) {
    struct Fall {
        const char* name;
        int rate;   // rs232_baudrate
        int teiler;
    };
    const Fall faelle[] = {
        {"config.cfg", 1500000, 103},
        {"001.raw", 1500000, 7},
        {"sounds.cfg", 1500000, 103},
        {"002.raw", 115200, 103},
    };
    for (const Fall& f : faelle) {
        for (int groesse : {0, 1, 2048, 2049, 4096}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(groesse));
            karte.leeren();
            h->rs232_baudrate = f.rate;
            const QByteArray inhalt = zufallsbytes(groesse, unsigned(groesse));
            const QString pfad = datei(f.name, inhalt);
            kabeltest::Mitschrift prozent(h->lab_fortschritt[0]);

            rs232_datei_senden(*h, pfad);

            EXPECT_EQ(h->uebertragung_fehler, 0);
            EXPECT_EQ(h->fehler_status, 408);
            EXPECT_TRUE(dienste.dialog.aufrufe.empty());
            ASSERT_EQ(karte.koepfe().size(), 1u);
            EXPECT_EQ(karte.koepfe()[0], kopf(f.teiler, std::uint32_t(groesse), f.name));
            EXPECT_EQ(karte.datei(f.name), inhalt);
            EXPECT_EQ(karte.ratenfehler(), 0);
            ASSERT_EQ(karte.datenphasen().size(), 1u);
            if (groesse > 0) {
                EXPECT_EQ(karte.datenphasen()[0].baud, geraet::rate_von_teiler(f.teiler));
            }
            EXPECT_EQ(h->bar_fortschritt[0].wert(), 100);
            const QStringList erwartet = groesse == 4096   ? QStringList{"0 %", "50 %", "100 %"}
                                         : groesse == 2049 ? QStringList{"0 %", "99 %", "100 %"}
                                                           : QStringList{"0 %", "100 %"};
            EXPECT_EQ(prozent.texte, erwartet);
            grundzustand_pruefen();
        }
    }
}

TEST_F(Datei, EmpfangenNachGroesse) {
    for (const char* name : {"sounds.cfg", "config.cfg", "001.raw"}) {
        for (int groesse : {0, 1, 512, 513, 2048, 4096}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(groesse));
            karte.leeren();
            const QByteArray inhalt = zufallsbytes(groesse, unsigned(groesse) + 7);
            karte.ablegen(name, inhalt);
            const QString ziel = datei(name, "an older file");

            rs232_datei_empfangen(*h, ziel);

            EXPECT_EQ(h->uebertragung_fehler, 0);
            EXPECT_TRUE(dienste.dialog.aufrufe.empty());
            ASSERT_EQ(karte.lesekoepfe().size(), 1u);
            EXPECT_EQ(karte.lesekoepfe()[0], kopf(103, 0, name));
            EXPECT_EQ(kabeltest::lesen(ziel), inhalt);
            EXPECT_TRUE(QFileInfo::exists(ziel));
            EXPECT_FALSE(h->bar_fortschritt[0].visible());
            grundzustand_pruefen();
        }
    }
}

// Every step the controller can fail at: the code, one report, the port back at 115200,
// the status frame hidden, and the emulator reading frames again for the next transfer.
TEST_F(Datei, SendenScheitertAnJedemSchritt) {
    struct Fall {
        Stoerstelle stelle;
        int block;
        int code;
        const char* name;
        bool hinweis_rate;  // texts 670 and 671
    };
    const Fall faelle[] = {
        {Stoerstelle::BefehlStumm, 0, 403, "001.raw", false},
        {Stoerstelle::BefehlFalsch, 0, 404, "001.raw", false},
        {Stoerstelle::KopfStumm, 0, 406, "001.raw", false},
        {Stoerstelle::KopfFalsch, 0, 407, "001.raw", false},
        {Stoerstelle::BlockStumm, 1, 409, "001.raw", true},
        {Stoerstelle::BlockStumm, 0, 409, "config.cfg", false},
    };
    h->rs232_baudrate = 1500000;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        dienste.dialog.aufrufe.clear();
        const QString pfad = datei(f.name, zufallsbytes(4096));
        for (int i = 0; i <= 3; ++i) h->lab_fortschritt[i].set_visible(true);
        h->bar_fortschritt[0].set_visible(true);
        karte.stoerung({f.stelle, f.block});
        dienste.dialog.antworte_meldung(Antwort::Ok);

        rs232_datei_senden(*h, pfad);

        EXPECT_EQ(h->uebertragung_fehler, -1);
        EXPECT_EQ(h->fehler_status, f.code);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        const QString b = dienste.dialog.aufrufe[0].text;
        EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Fehler);
        // A silent controller is named in words, with what to check, before the codes.
        const bool stumm = f.stelle == Stoerstelle::BefehlStumm || f.stelle == Stoerstelle::KopfStumm ||
                           f.stelle == Stoerstelle::BlockStumm;
        EXPECT_TRUE(b.startsWith("<574>\r\n" + QString(stumm ? "<735>\r\n<247>\r\n<248>\r\n" : "") + "\r\n<0>: " +
                                 QString(f.name) + "\r\n\r\nState: " + QString::number(f.code) +
                                 "\r\nError: 0\r\n\r\nData: 4096 / "))
            << b.toStdString();
        EXPECT_TRUE(b.contains("\r\nT1: ") && b.contains("\r\nT2: ") && b.contains("\r\nT3: "));
        EXPECT_EQ(b.contains("<670>\r\n<671>"), f.hinweis_rate);
        EXPECT_FALSE(h->bar_fortschritt[0].visible());
        EXPECT_FALSE(h->lab_fortschritt[3].visible());
        EXPECT_EQ(h->lab_status.caption(), "");
        grundzustand_pruefen();

        karte.stoerung({});
        dienste.dialog.aufrufe.clear();
        rs232_datei_senden(*h, pfad);
        EXPECT_EQ(h->uebertragung_fehler, 0) << "the next transfer goes through";
    }
}

TEST_F(Datei, EmpfangenScheitertAnJedemSchritt) {
    struct Fall {
        Stoerstelle stelle;
        int code;
    };
    // The older file is gone from the start, and a reply broken off leaves no half file.
    const Fall faelle[] = {
        {Stoerstelle::BefehlStumm, 503},  {Stoerstelle::BefehlFalsch, 504}, {Stoerstelle::KopfStumm, 506},
        {Stoerstelle::KopfFalsch, 507},   {Stoerstelle::BlockStumm, 509},
    };
    const QByteArray inhalt = zufallsbytes(2048);
    karte.ablegen("sounds.cfg", inhalt);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.code);
        dienste.dialog.aufrufe.clear();
        const QString ziel = datei("sounds.cfg", "an older file");
        karte.stoerung({f.stelle, 1});
        dienste.dialog.antworte_meldung(Antwort::Ok);

        rs232_datei_empfangen(*h, ziel);

        EXPECT_EQ(h->uebertragung_fehler, -1);
        EXPECT_EQ(h->fehler_status, f.code);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        const QString text = dienste.dialog.aufrufe[0].text;
        EXPECT_TRUE(text.contains("State: " + QString::number(f.code) + "\r\n"));
        // A silent controller is named in words before the codes.
        const bool stumm = f.code == 503 || f.code == 506 || f.code == 509;
        EXPECT_EQ(text.startsWith("<574>\r\n<735>\r\n<247>\r\n<248>\r\n\r\n"), stumm) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ziel));
        EXPECT_EQ(QDir(lokal.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nor a new file";
        grundzustand_pruefen();
    }
    // A controller without the file, for a caller that takes that as an answer: no report.
    karte.stoerung({});
    dienste.dialog.aufrufe.clear();
    rs232_datei_empfangen(*h, QDir(lokal.path()).filePath("fehlt.cfg"), 1 << 20, true);
    EXPECT_EQ(h->fehler_status, 507);
    EXPECT_EQ(h->uebertragung_fehler, -1);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

// The fast data phase follows the file's name only, and only at a rate the controller has.
TEST_F(Datei, RateNachDateinameUndTabelle) {
    h->rs232_baudrate = 1500000;
    const QString im_ordner = datei("j.bakker/config.cfg", zufallsbytes(100));
    rs232_datei_senden(*h, im_ordner);
    EXPECT_EQ(h->uebertragung_fehler, 0);
    ASSERT_EQ(karte.koepfe().size(), 1u);
    EXPECT_EQ(karte.koepfe()[0][0], char(103));
    EXPECT_EQ(karte.datenphasen()[0].baud, 115200);

    karte.leeren();
    const QString kopie = datei("projekt.bak", zufallsbytes(3000));
    h->rs232_baudrate = 900000;
    rs232_datei_senden(*h, kopie);
    EXPECT_EQ(h->uebertragung_fehler, 0);
    EXPECT_EQ(karte.koepfe()[0][0], char(12));
    EXPECT_EQ(karte.datenphasen()[0].baud, 900000);
    grundzustand_pruefen();

    // 1000000 has no divisor: refused before a byte goes out.
    karte.leeren();
    geraet.empfangen_leeren();
    h->rs232_baudrate = 1000000;
    dienste.dialog.antworte_meldung(Antwort::Ok);
    rs232_datei_senden(*h, datei("003.raw", zufallsbytes(10)));
    EXPECT_EQ(h->uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.contains("Error: 8015\r\n"));
    EXPECT_TRUE(geraet.empfangen().isEmpty());
    grundzustand_pruefen();
    // A file that is not a sound still goes, at 115200.
    dienste.dialog.aufrufe.clear();
    rs232_datei_senden(*h, datei("config.cfg", zufallsbytes(10)));
    EXPECT_EQ(h->uebertragung_fehler, 0);
}

TEST_F(Datei, NamenBisZwoelfZeichen) {
    rs232_datei_senden(*h, datei("firmware.tmp", "x"));
    EXPECT_EQ(h->uebertragung_fehler, 0);
    ASSERT_EQ(karte.koepfe().size(), 1u);
    EXPECT_EQ(karte.koepfe()[0], kopf(103, 1, "firmware.tmp"));

    geraet.empfangen_leeren();
    dienste.dialog.antworte_meldung(Antwort::Ok);
    rs232_datei_senden(*h, datei("firmware.tmp1", "x"));
    EXPECT_EQ(h->uebertragung_fehler, -1);
    EXPECT_TRUE(geraet.empfangen().isEmpty());
}

TEST_F(Datei, EmpfangenNimmtGenauDieBloecke) {
    // A controller that sends every block at once: nothing is lost or added.
    const QByteArray inhalt = zufallsbytes(1800);
    karte.ablegen("sounds.cfg", inhalt);
    karte.stoerung({Stoerstelle::OhneQuittung});
    const QString ziel = QDir(lokal.path()).filePath("sounds.cfg");
    rs232_datei_empfangen(*h, ziel);
    EXPECT_EQ(h->uebertragung_fehler, 0);
    EXPECT_EQ(kabeltest::lesen(ziel), inhalt);

    // A length beyond what the caller allows is refused before the data phase.
    karte.stoerung({});
    karte.gemeldete_laenge(200u << 20);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    rs232_datei_empfangen(*h, ziel, 1 << 20);
    EXPECT_EQ(h->uebertragung_fehler, -1);
    EXPECT_EQ(h->fehler_status, 508);
    grundzustand_pruefen();
}

// The overall bar counts the raw files down and stops at 99.
TEST_F(Datei, GesamtfortschrittBleibtUnterHundert) {
    h->uebertragung_bytes_gesamt = h->uebertragung_bytes_offen = 8192;
    rs232_datei_senden(*h, datei("config.cfg", zufallsbytes(4096)));
    EXPECT_EQ(h->uebertragung_bytes_offen, 8192) << "only sounds count";
    rs232_datei_senden(*h, datei("001.raw", zufallsbytes(4096)));
    EXPECT_EQ(h->uebertragung_bytes_offen, 4096);
    EXPECT_EQ(h->bar_fortschritt[1].wert(), 50);
    EXPECT_EQ(h->lab_fortschritt[1].caption(), "50 %");
    rs232_datei_senden(*h, datei("002.raw", zufallsbytes(4096)));
    EXPECT_EQ(h->uebertragung_bytes_offen, 0);
    EXPECT_EQ(h->bar_fortschritt[1].wert(), 99);
}

// The cable pulled in the data phase: the lost connection's one box, the port closed.
TEST_F(Datei, KabelGezogenImDatenteil) {
    h->rs232_baudrate = 1500000;
    karte.stoerung({Stoerstelle::Auflegen, 1});
    dienste.dialog.antworte_meldung(Antwort::Ok);
    rs232_datei_senden(*h, datei("001.raw", zufallsbytes(8192)));
    EXPECT_EQ(h->uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    // In words what happened and what to do; the codes after them.
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith("<602>\r\n<603>\r\n\r\nState: 408\r\nError: 8020\r\n"))
        << dienste.dialog.aufrufe[0].text.toStdString();
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<289>");
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_TRUE(h->rs232_verbindung_verloren);

    // A closed port fails at once with a report of its own.
    h->rs232_verbindung_verloren = false;
    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_meldung(Antwort::Ok);
    rs232_datei_empfangen(*h, QDir(lokal.path()).filePath("sounds.cfg"));
    EXPECT_EQ(h->uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.contains("Error: 8018\r\n"));
}

}  // namespace
