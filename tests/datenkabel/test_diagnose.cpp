// The diagnosis window on a scripted port with the fake clock: the poll's counters and
// reconnect, the timer, recording, playback, the card's log, closing during a poll and
// the opening commands.

#include "datenkabel/diagnose.h"
#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "geraet/diagnose_saetze.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/prozess.h"
#include "projekt/regional.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <random>

using datenkabel::Diagnose;
using geraet::Statussatz;

namespace {

// The scripted "replies" that pull the cable: while the frame is written (the send
// notices) or right after it (the wait for the reply notices).
const QByteArray bricht_beim_senden = QByteArrayLiteral("<pulled while sending>");
// Both markers are matched by content in SkriptPort::schreiben, so a scripted reply equal to
// either string stands for a pulled cable rather than for bytes the controller sent.
const QByteArray bricht_danach = QByteArrayLiteral("<pulled after sending>");

// A port that answers each frame written with the next scripted reply ("" = nothing).
struct SkriptPort : datenkabel::SeriellerPort {
    // Consumed front first, one per frame written; once it is empty, further writes get no reply,
    // which the window sees as a time-out.
    std::deque<QByteArray> antworten;
    // Every frame handed to schreiben, in order, including the one whose scripted reply throws, so
    // tests can read the bytes of the last poll.
    std::vector<QByteArray> gesendet;
    // Replies pile up here until lesen drains them; wartend reports this size, so an empty buffer
    // means nothing is waiting.
    QByteArray puffer;
    bool offen = false;
    // Counts opens since SetUp reset it, so each counted open is one reconnect by the window.
    int oeffnungen = 0;
    int schliessungen = 0;
    // Runs after each write that does not throw, when the reply is already in puffer.
    std::function<void()> beim_senden;

protected:
    // Opening always succeeds and ignores the name and line settings, so a reconnect after a
    // failed poll never fails here.
    bool oeffnen(const QString&, const datenkabel::Leitung&, QString&) override {
        offen = true;
        ++oeffnungen;
        return true;
    }
    void schliessen() override {
        offen = false;
        ++schliessungen;
    }
    bool ist_offen() const override { return offen; }
    bool leitung_setzen(const datenkabel::Leitung&) override { return true; }
    // The frame is recorded before the reply is looked at. bricht_beim_senden closes the port and
    // throws a Portfehler from inside the write, as a send that fails would. bricht_danach reports
    // the loss through verbindung_abgebrochen and returns normally, so it is the wait for the
    // reply that notices. Any other reply, including the empty one, is appended as received bytes.
    void schreiben(const QByteArray& d) override {
        gesendet.push_back(d);
        if (!antworten.empty()) {
            const QByteArray a = antworten.front();
            antworten.pop_front();
            if (a == bricht_beim_senden) {
                offen = false;
                throw datenkabel::Portfehler(datenkabel::fehler_lesen, "The device is gone", name());
            }
            if (a == bricht_danach) verbindung_abgebrochen("The device is gone");
            else puffer += a;
        }
        if (beim_senden) beim_senden();
    }
    // Hands over everything buffered and empties the buffer, so each reply is read once.
    QByteArray lesen() override {
        QByteArray p = puffer;
        puffer.clear();
        return p;
    }
    int wartend() const override { return int(puffer.size()); }
    Rate rate_setzen(int) override { return Rate::Gesetzt; }
};

// Pushed as a reply, the empty array appends nothing, so the poll waits on an empty buffer.
const QByteArray timeout;  // no reply at all
// A 256-byte status record with command byte 0x02 whose byte 70 holds the table position; the
// window shows that byte in txt_tabelle, e.g. gut(77) shows "77".
QByteArray gut(int tabelle = 0) { return Statussatz(0x02).u8(70, tabelle); }
// The same record with 0x05 in place of 0x02; the sequences below show it counted as a failed
// poll.
QByteArray falsches_echo() { return Statussatz(0x05); }

class DiagnoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins the locale so formatted captions such as "001.950 s" compare the same on every
        // machine; TearDown clears it again.
        projekt::regional_setzen(QLocale(QLocale::English));
        ASSERT_TRUE(ordner.isValid());
        h = std::make_unique<hauptfenster::Hauptfenster>();
        // Each text n becomes "T<n>", so a caption like "T226#16:" shows which text the window
        // used and how it was built from it.
        for (int n : {35, 45, 46, 51, 69, 71, 97, 156, 157, 158, 220, 223, 224, 225, 226, 228, 229, 231, 232, 241, 380,
                      633, 643, 663, 667, 668, 679, 731, 680, 681, 682, 683, 684, 685, 686, 687, 688, 689, 719})
            h->sprachtexte[size_t(n)] = "T" + QString::number(n);
        // A dialog filter in "description|pattern" form, used by the record and playback file
        // dialogs.
        h->sprachtexte[690] = "Diagnosis data (*.dat)|*.dat";
        // The main window owns the port after the move; the raw pointer stays valid until h is
        // reset in TearDown.
        auto p = std::make_unique<SkriptPort>();
        port = p.get();
        h->Comm1 = std::move(p);
        h->Comm1->set_comm_port("/dev/ttyTEST");
        h->Comm1->set_port_open(true);
        // The open just done by the fixture is not counted; e.g. the sequence EinTimeout expects 1
        // after a single time-out.
        port->oeffnungen = 0;
    }
    void TearDown() override {
        // The window is destroyed first because it was built on a reference to the main window.
        d.reset();
        h.reset();
        projekt::regional_setzen(std::nullopt);
    }

    // diagnose_quelle must be set before construction: 0 polls the port, 1 reads the card's log. A
    // second call replaces the previous window.
    Diagnose& fenster(int quelle = 0) {
        h->diagnose_quelle = quelle;
        d = std::make_unique<Diagnose>(*h);
        datenkabel::diagnose_aktivieren(*d);
        return *d;
    }
    // Queues the reply for the next frame written and runs one tick by hand, without waiting for
    // Timer1.
    void poll(const QByteArray& antwort) {
        port->antworten.push_back(antwort);
        datenkabel::diagnose_tick(*d);
    }
    QString datei(const QString& name) const { return ordner.filePath(name); }
    void schreiben(const QString& pfad, const QByteArray& b) { ASSERT_TRUE(testhilfen::schreiben(pfad, b)); }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir ordner;
    std::unique_ptr<hauptfenster::Hauptfenster> h;
    SkriptPort* port = nullptr;
    std::unique_ptr<Diagnose> d;
};

TEST_F(DiagnoseTest, ErsterTickNach200msDannAlle25msMitDemStatusrahmen) {
    auto& f = fenster();
    EXPECT_TRUE(h->diagnose_aktiv);
    EXPECT_TRUE(f.Timer1.laeuft());
    EXPECT_EQ(f.Timer1.intervall(), 200);
    EXPECT_EQ(f.geometrie().breite + 90, datenkabel::diagnose_breite);
    EXPECT_EQ(f.fra_prop.caption(), "T220");
    EXPECT_EQ(f.lab_prop[15].caption(), "T226#16:");
    EXPECT_EQ(f.lab_ausgang[0].caption(), "T51 1:");
    EXPECT_EQ(f.lab_lastregelung.caption(), "T97:");
    poll(gut(77));
    EXPECT_EQ(f.Timer1.intervall(), 25);
    ASSERT_EQ(port->gesendet.size(), 1u);
    // A 4-byte poll frame; later tests read byte 1 as the command (0x02 here) and byte 2 as the
    // test step.
    EXPECT_EQ(port->gesendet[0], QByteArray("\xAA\x02\x00\x00", 4));
    EXPECT_EQ(f.txt_tabelle.text(), "77");
    EXPECT_EQ(datenkabel::diagnose_tabellenposition(*h), 77);
    EXPECT_EQ(f.shp_online.hintergrund(), datenkabel::lampe_an);
    EXPECT_EQ(f.lab_status.caption(), "       T684");
    // The 256-byte record minus its first byte, the echo of the command.
    EXPECT_EQ(h->rs232_antwort.size(), 255) << "the decoder drops the echo";

    // A tick while a poll runs does nothing.
    f.abfrage_laeuft = true;
    // The flag is set by hand; a tick that finds it set returns without writing a frame.
    datenkabel::diagnose_tick(f);
    EXPECT_EQ(port->gesendet.size(), 1u);
}

// The box below shows either the nautic block or the states of the bus receiver's digital
// switches; its caption says which.
TEST_F(DiagnoseTest, DerUntereRahmenNenntWasErZeigt) {
    auto& f = fenster();
    // Byte 225 selects the listing of the bus receiver's switches rather than the nautic block.
    poll(Statussatz(0x02).u8(225, 1));
    EXPECT_EQ(f.fra_nautic.caption(), "T731");
    EXPECT_TRUE(f.txt_nautic.text().contains("1234567890"));
    f.nautic_anfordern = true;
    poll(Statussatz(0x02).u8(154, 0x08));
    EXPECT_EQ(f.fra_nautic.caption(), "T225");
    EXPECT_TRUE(f.txt_nautic.text().startsWith("000 "));
}

// Each step: the reply, then the lamp, the status line and uebertragung_fehler after it,
// and how often the port was opened again in all.
struct Schritt {
    QByteArray antwort;
    bool gruen;
    const char* status;
    int fehler;
    int neu_geoeffnet;
};
struct Folge {
    const char* name;
    std::vector<Schritt> schritte;
};
void PrintTo(const Folge& f, std::ostream* os) { *os << f.name; }

class Zaehler : public DiagnoseTest, public ::testing::WithParamInterface<Folge> {};

// The first good poll gives each sequence a known start: lamp green, no error, no reopen yet. In
// EchoTimeoutEcho, three failed polls in a row still leave the lamp green and uebertragung_fehler
// at 0, while ZweiFalscheEchos and ZweiTimeouts turn the lamp off at the second poll. Each failure
// still reopens the port once.
TEST_P(Zaehler, FehlgeschlageneAbfragenVerbindenNeuUndErstDieZweiteInFolgeZaehlt) {
    auto& f = fenster();
    poll(gut());
    int n = 0;
    for (const Schritt& s : GetParam().schritte) {
        SCOPED_TRACE(n++);
        // A snapshot before each step, so the check below sees whether exactly this poll decoded a
        // record.
        const int gezeigt = f.saetze_gezeigt;
        // A marker that only a poll clearing the main status line replaces.
        h->lab_status.set_caption("alt");
        poll(s.antwort);
        EXPECT_EQ(h->lab_status.caption(), s.antwort == gut() ? "" : "alt")
            << "only a good record empties the main status line";
        EXPECT_EQ(f.shp_online.hintergrund() == datenkabel::lampe_an, s.gruen);
        EXPECT_EQ(f.lab_status.caption(), QString::fromLatin1(s.status));
        EXPECT_EQ(h->uebertragung_fehler, s.fehler);
        EXPECT_EQ(port->oeffnungen, s.neu_geoeffnet);
        EXPECT_TRUE(port->offen);
        EXPECT_EQ(f.saetze_gezeigt - gezeigt, s.antwort == gut() ? 1 : 0) << "only a good record is decoded";
    }
}

// The name lambda puts each Folge's name into the test names; PrintTo does the same for messages.
INSTANTIATE_TEST_SUITE_P(
    Folgen, Zaehler,
    ::testing::Values(
        Folge{"EinTimeout", {{timeout, true, "       T684", 0, 1}, {gut(), true, "       T684", 0, 1}}},
        Folge{"ZweiTimeouts", {{timeout, true, "       T684", 0, 1}, {timeout, false, "       T686", -1, 2}}},
        Folge{"EchoTimeoutEcho",
              {{falsches_echo(), true, "       T684", 0, 1},
               {timeout, true, "       T684", 0, 2},
               {falsches_echo(), true, "       T684", 0, 3}}},
        Folge{"ZweiFalscheEchos",
              {{falsches_echo(), true, "       T684", 0, 1}, {falsches_echo(), false, "       T687", -1, 2}}},
        Folge{"ZuKurz", {{QByteArray(100, 0x02), true, "       T684", 0, 1}, {gut(), true, "       T684", 0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cable pulled while the window polls has one box, whichever side notices it (the send
// or the wait for the reply): each failed poll opens the port again, and a port that
// opens but breaks before the controller answered is the same loss. Once it answered
// again, the next loss has its box.
TEST_F(DiagnoseTest, EinGezogenesKabelEineMeldungBisDasGeraetWiederAntwortet) {
    h->sprachtexte[602] = "T602";
    // One Ok for each of the three boxes the steps expect; a fourth box would find no answer.
    for (int i = 0; i < 3; ++i) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    auto& f = fenster();
    poll(gut());
    // Each pair is a reply and the number of boxes expected after it. The four losses from send,
    // wait, time-out and send again share box 1. A good record makes the next loss (bricht_danach)
    // box 2, the loss after it keeps 2, and after the next good record bricht_beim_senden gives
    // box 3.
    const std::pair<QByteArray, size_t> schritte[] = {
        {bricht_beim_senden, 1}, {bricht_danach, 1}, {timeout, 1}, {bricht_beim_senden, 1},
        {gut(), 1},              {bricht_danach, 2}, {bricht_danach, 2}, {gut(), 2},
        {bricht_beim_senden, 3},
    };
    int n = 0;
    for (const auto& [antwort, boxen] : schritte) {
        SCOPED_TRACE(n++);
        poll(antwort);
        EXPECT_EQ(dienste.dialog.aufrufe.size(), boxen);
        if (antwort == gut()) {
            EXPECT_EQ(f.shp_online.hintergrund(), datenkabel::lampe_an) << "it answers again";
        }
    }
    for (const auto& a : dienste.dialog.aufrufe) EXPECT_TRUE(a.text.startsWith("T602")) << a.text.toStdString();
    // Seven of the nine steps fail. The check is a lower bound, so further reopens inside one poll
    // also pass.
    EXPECT_GE(port->oeffnungen, 7) << "each of the 7 failed polls opened the port again";
}

TEST_F(DiagnoseTest, AufzeichnungSchreibtJeGuteAbfrageEinenSatzIm20stelSekundenTakt) {
    auto& f = fenster();
    const QString pfad = datei("aufnahme.dat");
    // Old contents, so the size check below shows the file was replaced rather than appended to.
    schreiben(pfad, "old contents");
    dienste.dialog.antworte_speichern(pfad);
    datenkabel::diagnose_aufnahme_klick(f);
    EXPECT_TRUE(f.aufzeichnung_laeuft);
    EXPECT_EQ(f.cmd_diagnose_record.caption(), "T680");
    EXPECT_FALSE(f.cmd_diagnose_play.enabled());
    const auto& auswahl = dienste.dialog.aufrufe.back().auswahl;
    // Only the shape of the proposed name is checked: six digits, then four digits.
    EXPECT_TRUE(QRegularExpression("^diagnose_\\d{6}_\\d{4}\\.dat$").match(auswahl.dateiname).hasMatch());
    EXPECT_EQ(auswahl.standard_endung, "dat");

    // At 50 ms apart, each of the 40 polls is written. The last one is stamped 39 × 50 = 1950 ms,
    // which shows as "001.950 s".
    for (int i = 0; i < 40; ++i) {
        poll(Statussatz(0x02).u8(70, i));
        dienste.uhr.vorstellen(50);
    }
    EXPECT_EQ(f.lab_time.caption(), "001.950 s");
    EXPECT_EQ(f.lab_status.caption(), "       T685");
    // Polls twice as fast as the time base: every other one is written.
    for (int i = 0; i < 40; ++i) {
        poll(Statussatz(0x02).u8(70, 100 + i));
        dienste.uhr.vorstellen(25);
    }
    // A failed poll writes no record, so the file keeps 40 + 20 records.
    poll(timeout);
    datenkabel::diagnose_aufnahme_klick(f);
    EXPECT_FALSE(f.aufzeichnung_laeuft);
    EXPECT_EQ(f.cmd_diagnose_record.caption(), "T679");
    EXPECT_TRUE(f.cmd_diagnose_play.enabled());

    const QByteArray b = testhilfen::lesen(pfad);
    ASSERT_EQ(b.size(), 60 * 256);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(b.mid(i * 256, 256), Statussatz(0x02).u8(70, i).bytes()) << i;
    // Only every other poll of the second run is written, so byte 70 runs 100, 102, … 138.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(uint8_t(b[(40 + i) * 256 + 70]), 100 + 2 * i) << i;

    // A cancelled dialog starts nothing.
    dienste.dialog.antworte_speichern("");
    datenkabel::diagnose_aufnahme_klick(f);
    EXPECT_FALSE(f.aufzeichnung_laeuft);
}

TEST_F(DiagnoseTest, AufzeichnungInEinenNichtBeschreibbarenOrdnerMeldetUndStartetNicht) {
    auto& f = fenster();
    // The folder "fehlt" is never created, so the file cannot be made; the Ok answers the error
    // box.
    dienste.dialog.antworte_speichern(datei("fehlt/aufnahme.dat"));
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    datenkabel::diagnose_aufnahme_klick(f);
    EXPECT_FALSE(f.aufzeichnung_laeuft);
    EXPECT_TRUE(f.cmd_diagnose_play.enabled());
}

TEST_F(DiagnoseTest, WiedergabeZeigtNurGanzeSaetzeMitDerZeitDerQuelle) {
    auto& f = fenster();
    QByteArray b;
    for (int i = 0; i < 3; ++i) b += Statussatz(0x02).u8(70, 10 + i).bytes();
    // 3 × 256 + 232 = 1000 bytes, so the file ends in a partial record.
    b += QByteArray(232, char(0xFF));
    ASSERT_EQ(b.size(), 1000);
    const QString pfad = datei("spiel.dat");
    schreiben(pfad, b);

    dienste.dialog.antworte_oeffnen(pfad);
    datenkabel::diagnose_wiedergabe_klick(f);
    EXPECT_TRUE(f.wiedergabe_laeuft);
    EXPECT_FALSE(f.Timer1.laeuft());
    EXPECT_FALSE(f.cmd_diagnose_record.enabled());
    EXPECT_EQ(f.cmd_diagnose_play.caption(), "T682");
    EXPECT_EQ(f.shp_online.hintergrund(), datenkabel::lampe_rot);
    EXPECT_EQ(f.lab_status.caption(), "       T688");
    EXPECT_EQ(f.sli_diagnose.maximum(), 3);
    EXPECT_EQ(f.txt_tabelle.text(), "10");
    // Slider positions count from 1: position 3 shows the third record (byte 70 = 12), stamped (3
    // − 1) / 20 s = 0.100 s.
    f.sli_diagnose.benutzer_scrollt(3);
    EXPECT_EQ(f.txt_tabelle.text(), "12");
    EXPECT_EQ(f.lab_time.caption(), "000.100 s");
    // Position 4 is past the last whole record, so the display keeps record 3.
    datenkabel::diagnose_satz_zeigen(f, 4);
    EXPECT_EQ(f.txt_tabelle.text(), "12") << "the trailing 232 bytes are never shown";

    // The second click ends playback, restarts polling and disables the slider back at position 1.
    datenkabel::diagnose_wiedergabe_klick(f);
    EXPECT_FALSE(f.wiedergabe_laeuft);
    EXPECT_TRUE(f.Timer1.laeuft());
    EXPECT_FALSE(f.sli_diagnose.enabled());
    EXPECT_EQ(f.sli_diagnose.wert(), 1);

    // Shorter than one record: nothing is shown.
    schreiben(pfad, QByteArray(255, 0x02));
    dienste.dialog.antworte_oeffnen(pfad);
    datenkabel::diagnose_wiedergabe_klick(f);
    EXPECT_EQ(f.txt_tabelle.text(), "12");
}

// With quelle 1 the window reads the card's diagnose.dat instead of polling. Position 101 is
// stamped (101 − 1) / 100 = 1.000 s.
TEST_F(DiagnoseTest, DieKarteZeigtIhrProtokollMit100SaetzenJeSekunde) {
    QDir(ordner.path()).mkdir("karte");
    h->sd_laufwerk = datei("karte") + "/";
    QByteArray b;
    for (int i = 0; i < 120; ++i) b += Statussatz(0x02).u8(70, i).bytes();
    schreiben(datei("karte/diagnose.dat"), b);

    auto& f = fenster(1);
    EXPECT_FALSE(f.Timer1.laeuft());
    EXPECT_EQ(f.fra_sdcard.caption(), "T241");
    EXPECT_FALSE(f.cmd_diagnose_record.enabled());
    EXPECT_EQ(f.sli_diagnose.maximum(), 120);
    EXPECT_EQ(f.txt_tabelle.text(), "0");
    EXPECT_EQ(f.lab_status.caption(), "       T689");
    f.sli_diagnose.benutzer_scrollt(101);
    EXPECT_EQ(f.lab_time.caption(), "001.000 s");
    EXPECT_EQ(f.txt_tabelle.text(), "100");
    // Reading the card's log writes no frame to the port.
    EXPECT_TRUE(port->gesendet.empty());
}

// A recording played from the SD drive counts 100 records a second, any other 20. On the
// card means inside its folder as the rest of the program holds it: a sibling whose name
// begins with the card's, or one that differs in letter case on a system that tells
// letter case apart, is another folder.
TEST_F(DiagnoseTest, WiedergabeVonDerKarteZaehlt100SaetzeJeSekunde) {
    // karte2 only shares a prefix with the card's folder, and KARTE only differs from it in letter
    // case.
    for (const char* o : {"karte", "karte/unter", "karte2", "KARTE"}) ASSERT_TRUE(QDir(ordner.path()).mkpath(o));
    QByteArray b;
    for (int i = 0; i < 120; ++i) b += Statussatz(0x02).u8(70, i).bytes();
    auto& f = fenster();
    // The drive as the menu sets it, and as a settings file may hold it.
    const std::pair<const char*, const char*> faelle[] = {
        {"karte/aufnahme.dat", "001.000 s"}, {"karte/unter/aufnahme.dat", "001.000 s"},
        {"aufnahme.dat", "005.000 s"},       {"karte2/aufnahme.dat", "005.000 s"},
        {"KARTE/aufnahme.dat", "005.000 s"},
    };
    // The drive with a trailing slash and without one must give the same results.
    for (const QString& laufwerk : {datei("karte") + "/", datei("karte")}) {
        h->sd_laufwerk = laufwerk;
        for (auto [name, zeit] : faelle) {
            SCOPED_TRACE(laufwerk.toStdString() + " " + name);
            schreiben(datei(name), b);
            dienste.dialog.antworte_oeffnen(datei(name));
            datenkabel::diagnose_wiedergabe_klick(f);
            ASSERT_TRUE(f.wiedergabe_laeuft);
            f.sli_diagnose.benutzer_scrollt(101);
            EXPECT_EQ(f.txt_tabelle.text(), "100");
            EXPECT_EQ(f.lab_time.caption().toStdString(), zeit);
            // Ends playback, so the next case's click starts a new one.
            datenkabel::diagnose_wiedergabe_klick(f);
        }
    }
}

// The nautic block is listed only at the next good record after a request, and once.
TEST_F(DiagnoseTest, NauticBlockNurAufAnforderung) {
    // Bytes 120 to 147 count up from erster, so the listing begins "001 002 003" for erster = 1;
    // byte 151 carries the value that marks the nautic block.
    auto nautic = [](int erster) {
        Statussatz s(0x02);
        s.u8(151, 0x10);
        for (int i = 120; i <= 147; ++i) s.u8(i, erster + i - 120);
        return QByteArray(s);
    };
    auto& f = fenster();
    f.txt_nautic.set_text("vorher");
    poll(nautic(1));
    EXPECT_EQ(f.txt_nautic.text(), "vorher") << "no request, no listing";
    // The button sets the request that the next good record uses.
    f.cmd_nautic_lesen.klick();
    poll(timeout);
    EXPECT_EQ(f.txt_nautic.text(), "vorher") << "a failed poll keeps the request";
    poll(nautic(1));
    EXPECT_TRUE(f.txt_nautic.text().startsWith("001 002 003 "));
    EXPECT_TRUE(f.fra_nautic.enabled());
    poll(nautic(50));
    EXPECT_TRUE(f.txt_nautic.text().startsWith("001 002 003 ")) << "the request was used up";
}

#ifdef Q_OS_UNIX
// The card's log grows by 25.6 KB a second while it is on: one of some twelve hours is a
// gigabyte (sparse here). The slider reads the record it shows, never the whole file.
TEST_F(DiagnoseTest, LangesProtokollWirdSatzFuerSatzGelesen) {
    QDir(ordner.path()).mkdir("karte");
    h->sd_laufwerk = datei("karte") + "/";
    // 4 Mi records of 256 bytes make 1 GiB. Only the first and last records are written, and the
    // seek leaves the rest as zeros, so position 2 shows table 0.
    constexpr int saetze = 4 * 1024 * 1024;
    {
        QFile f(datei("karte/diagnose.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Statussatz(0x02).u8(70, 7).bytes());
        ASSERT_TRUE(f.seek(qint64(saetze - 1) * 256));
        f.write(Statussatz(0x02).u8(70, 9).bytes());
    }
    // The peak is taken before the window opens; growth stays far below the file's size only if
    // records are read one by one.
    const long vorher = testhilfen::hoechster_speicher_kb();
    auto& f = fenster(1);
    EXPECT_EQ(f.sli_diagnose.maximum(), saetze);
    EXPECT_EQ(f.txt_tabelle.text(), "7");
    f.sli_diagnose.benutzer_scrollt(saetze);
    EXPECT_EQ(f.txt_tabelle.text(), "9");
    f.sli_diagnose.benutzer_scrollt(2);
    EXPECT_EQ(f.txt_tabelle.text(), "0");
    EXPECT_LT(testhilfen::hoechster_speicher_kb() - vorher, 100 * 1024);
}
#endif

TEST_F(DiagnoseTest, SchliessenWaehrendEinerAbfrageWartetAufIhrEnde) {
    auto& f = fenster();
    f.set_sichtbar(true);
    QByteArray datei_inhalt;
    bool abgelehnt = false;
    // The hook refuses only the first close that comes while a poll runs; checks that the window
    // stays shown and active meanwhile.
    dienste.warter.bei_durchlauf = [&] {
        if (f.abfrage_laeuft && !abgelehnt) {
            abgelehnt = !f.benutzer_schliessen();
            EXPECT_TRUE(f.sichtbar());
            EXPECT_TRUE(h->diagnose_aktiv);
        }
    };
    // The time-out keeps the poll waiting long enough for the hook to run. Afterwards the refused
    // close has been carried out: the window is hidden, the port closed and the timer stopped.
    poll(timeout);
    EXPECT_TRUE(abgelehnt);
    EXPECT_TRUE(f.geschlossen);
    EXPECT_FALSE(f.sichtbar());
    EXPECT_FALSE(port->offen);
    EXPECT_FALSE(h->diagnose_aktiv);
    EXPECT_FALSE(f.Timer1.laeuft());
}

TEST_F(DiagnoseTest, TastenEscapeSchliesstLeertasteSchaltetTest) {
    auto& f = fenster();
    f.set_sichtbar(true);
    EXPECT_TRUE(f.benutzer_taste_runter(' ', 0));
    EXPECT_EQ(f.chk_test.wert(), 1);
    poll(gut());
    // After one poll the step is still 0; with 0.15 added per poll, the seventh poll's frame
    // carries step 1 (7 × 0.15 = 1.05).
    EXPECT_EQ(uint8_t(port->gesendet.back()[2]), 0) << "phase 0.15: the step stays 0";
    for (int i = 0; i < 6; ++i) poll(gut());
    EXPECT_EQ(uint8_t(port->gesendet.back()[2]), 1);
    // Escape is the window's cancel key, its Close button.
    EXPECT_TRUE(f.benutzer_escape());
    EXPECT_TRUE(f.geschlossen);
    EXPECT_FALSE(port->offen);
}

// In test mode the window is wider, starts with the test on and polls with command 0x03. Each
// cycle takes 54 polls, since 54 × 0.15 = 8.1 is the first sum to reach 8, so five cycles take 270
// polls.
TEST_F(DiagnoseTest, PruefmodusFragtMit03UndEndetDenTestNachFuenfZyklen) {
    h->pruefmodus = true;
    auto& f = fenster();
    EXPECT_EQ(f.geometrie().breite + 90, datenkabel::diagnose_breite_pruefung);
    EXPECT_EQ(f.chk_test.wert(), 1);
    int ausgewertet = 0;
    f.pruefprogramm_auswerten = [&](Diagnose&) { ++ausgewertet; };
    int polls = 0;
    // The cap stops the loop if the test never switches itself off.
    while (f.chk_test.wert() == 1 && polls < 1000) {
        poll(Statussatz(0x03));
        ++polls;
    }
    EXPECT_EQ(f.testzyklen, 5);
    EXPECT_EQ(polls, 5 * 54) << "0.15 per poll: the 54th poll reaches 8";
    EXPECT_EQ(uint8_t(port->gesendet.back()[1]), 0x03);
    EXPECT_EQ(ausgewertet, polls);
    poll(timeout);
    // The evaluation runs for the first time-out as well, but not for the second, after which the
    // link counts as lost.
    EXPECT_EQ(ausgewertet, polls + 1) << "a single time-out only reconnects";
    poll(timeout);
    EXPECT_EQ(ausgewertet, polls + 1) << "not once the link counts as lost";
}

TEST_F(DiagnoseTest, DieKabeldiagnoseOeffnetDenPortZeigtModalUndSchliesstIhn) {
    h->Comm1->set_port_open(false);
    h->rs232_port = 1;
    h->rs232_geraet = "/dev/ttyTEST";
    // The replies come in order: one to the identification, then one for each of the two ticks, so
    // the second tick shows 6.
    port->antworten = {geraet::standard_kennung(), gut(5), gut(6)};
    // Runs while the window is shown modally; once it returns, the window must be gone, its name
    // unregistered and the port closed.
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& w = dynamic_cast<Diagnose&>(f);
        EXPECT_TRUE(h->diagnose_aktiv);
        w.Timer1.tick();
        w.Timer1.tick();
        EXPECT_EQ(w.txt_tabelle.text(), "6");
        w.cmd_exit.klick();
        EXPECT_FALSE(w.sichtbar());
    });
    datenkabel::diagnose_kabel_oeffnen(*h);
    EXPECT_FALSE(h->diagnose_aktiv);
    EXPECT_FALSE(port->offen);
    EXPECT_EQ(formular::Formular::nach_name("frm_diagnose"), nullptr);

    // No answer to identify: the window is not shown.
    port->antworten = {QByteArray()};
    datenkabel::diagnose_kabel_oeffnen(*h, true);
    // A failed identification leaves test mode off even though it was asked for.
    EXPECT_FALSE(h->pruefmodus);
    EXPECT_TRUE(dienste.dialog.alles_beantwortet());
}

TEST_F(DiagnoseTest, OeffneteDateienUngeraderLaengeUndMuellStuerzenNicht) {
    auto& f = fenster();
    // A fixed seed makes the 40 random files the same on every run.
    std::mt19937 zufall(7);
    const QString pfad = datei("muell.dat");
    for (int n = 0; n < 40; ++n) {
        QByteArray b(int(zufall() % 2000), '\0');
        for (auto& c : b) c = char(zufall());
        schreiben(pfad, b);
        dienste.dialog.antworte_oeffnen(pfad);
        datenkabel::diagnose_wiedergabe_klick(f);
        // The slider counts whole records and is at least 1, e.g. 700 bytes give 2 and 100 bytes
        // give 1.
        ASSERT_EQ(f.sli_diagnose.maximum(), std::max<int>(1, int(b.size() / 256)));
        // Scrolls through every position and one past the last, which must not read outside the
        // file.
        for (int s = 1; s <= f.sli_diagnose.maximum() + 1; ++s) f.sli_diagnose.benutzer_scrollt(s);
        datenkabel::diagnose_wiedergabe_klick(f);
    }
}

}  // namespace
