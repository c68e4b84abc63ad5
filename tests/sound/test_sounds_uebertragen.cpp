// The sound transfer onto a card (a temporary folder) and over a fake data cable: what is
// converted again, what is deleted, sounds.cfg, the status line, the clip warning and the
// failures.

#include "sound_fixture.h"
#include "hilfen/dateien.h"

#include "projekt/soundmodul.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

using formular::Antwort;
using formular::Symbol;

namespace {

using testhilfen::lesen;
using testhilfen::schreiben;

// Packs each value as a little-endian 16-bit sample, low byte first, keeping only its low 16 bits,
// so −32768 becomes the bytes 0x00 0x80 and 32767 becomes 0xFF 0x7F, the layout the raw files
// hold.
QByteArray s16_daten(std::initializer_list<int> werte) {
    QByteArray b;
    for (int w : werte) b += char(w & 0xFF), b += char((w >> 8) & 0xFF);
    return b;
}

// Fixture for the transfer onto a card: a temporary folder serves as the card drive, and the
// waiter records the status line on every event pass, so tests can find texts that were shown only
// during the run.
class Uebertragung : public testhilfen::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(karte.isValid());
        // Every raw file and sounds.cfg of these tests lands in the temporary folder.
        h.sd_laufwerk = karte.path();
        // Called on each event pass of a transfer; a caption is stored only when it differs from
        // the last one stored, so a line shown over many passes appears once.
        dienste.warter.bei_durchlauf = [this] {
            const QString s = h.lab_status.caption();
            if (statuszeilen.empty() || statuszeilen.back() != s) statuszeilen.push_back(s);
        };
    }
    QString auf_karte(const QString& name) const { return karte.filePath(name); }
    QString roh(int s) const { return auf_karte(sound::rohname(s)); }
    // A slot that is converted again gets this text replaced, while a skipped slot keeps it, which
    // is how the tests tell the two apart.
    void markieren(std::initializer_list<int> nummern) {
        for (int s : nummern) ASSERT_TRUE(schreiben(roh(s), "MARKE"));
    }
    bool markiert(int s) const { return lesen(roh(s)) == "MARKE"; }
    // Splits on CRLF only and drops the empty tail left by the final line end, so 163 terminated
    // lines give 163 entries.
    QStringList cfg_zeilen() const {
        QStringList z = QString::fromLatin1(lesen(auf_karte("sounds.cfg"))).split("\r\n");
        if (!z.isEmpty() && z.back().isEmpty()) z.removeLast();
        return z;
    }
    // Mode 0 writes to the card; the cable tests pass 1 and a cable side.
    void uebertragen() { sound::sounds_uebertragen(h, 0); }

    QTemporaryDir karte;
    std::vector<QString> statuszeilen;  // the status line at each event pass
};

TEST_F(Uebertragung, SchreibtRohdateienUndSignaturen) {
    // Each 8-bit byte b becomes (b − 128) × 256, so 0x00, 0x80 and 0xFF give −32768, 0 and 32512.
    wav(1, "a.wav", 1, 22050, 8, QByteArray("\x00\x80\xff", 3));
    // Stereo at 44100 Hz with volume 200: the expected values fit four samples averaged per output
    // value, (100+200+300+401)/4 = 250.25, doubled to 500, while 20000 doubled passes 32767 and is
    // held there.
    wav(2, "b.wav", 2, 44100, 16, s16_daten({100, 200, 300, 401, 20000, 20000, 20000, 20000}), 200);
    uebertragen();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(lesen(roh(1)), s16_daten({-32768, 0, 32512}));
    EXPECT_EQ(lesen(roh(2)), s16_daten({500, 32767}));
    // Slot 3 has no file, so no raw file is written for it.
    EXPECT_FALSE(QFileInfo::exists(roh(3)));

    const QByteArray cfg = lesen(auf_karte("sounds.cfg"));
    // Equal counts of CRLF and LF mean every line ends in CRLF and none in a bare LF.
    EXPECT_EQ(cfg.count("\r\n"), 163);
    EXPECT_EQ(cfg.count('\n'), 163);
    const QStringList z = cfg_zeilen();
    ASSERT_EQ(z.size(), 163);
    // A signature is the file date, the converted sample count (3 for slot 1, 2 for slot 2) and
    // the volume; an empty slot has an empty date, 0 samples and volume 100.
    EXPECT_EQ(z[0], h.soundtabelle[1].dateidatum + " 3 100");
    EXPECT_EQ(z[1], h.soundtabelle[2].dateidatum + " 2 200");
    EXPECT_EQ(z[2], " 0 100");
    // The fixture shows texts as their number in angle brackets; the progress line with the file
    // name and percentage is seen only during the run, <286> stays afterwards.
    EXPECT_EQ(h.lab_status.caption(), "<286>\r\n");
    EXPECT_NE(std::find(statuszeilen.begin(), statuszeilen.end(), "<285> 'b.wav' (100,0%)"), statuszeilen.end());
}

// One card through several transfers: only what changed is converted again.
TEST_F(Uebertragung, NurGeaenderteSlotsWerdenUmgewandelt) {
    wav(1, "a.wav", 1, 22050, 8, "abc");
    wav(2, "b.wav", 1, 22050, 16, s16_daten({1, 2, 3}));
    wav(3, "c.wav", 2, 22050, 8, "abcd");
    uebertragen();
    ASSERT_EQ(h.uebertragung_fehler, 0);
    const QByteArray erste_cfg = lesen(auf_karte("sounds.cfg"));

    struct Schritt {
        const char* was;
        std::function<void()> aenderung;
        std::vector<int> neu;      // slots converted again (their mark is gone)
        std::vector<int> geloescht;
    };
    // The steps act in order on one project and card, so each change stays in force: slot 1,
    // emptied in the fourth step, is still empty in the fifth, and its freshly marked raw file is
    // deleted again there.
    const std::vector<Schritt> schritte = {
        {"the same project again", [] {}, {}, {}},
        {"a changed volume", [&] { h.soundtabelle[2].volume = 50; }, {2}, {}},
        {"a sound moved to another slot",
         [&] { std::swap(h.soundtabelle[1].filename, h.soundtabelle[3].filename); }, {1, 3}, {}},
        {"an emptied slot", [&] { h.soundtabelle[1].filename.clear(); }, {}, {1}},
        {"no sounds.cfg on the card", [&] { QFile::remove(auf_karte("sounds.cfg")); }, {2, 3}, {1}},
    };
    // All three raw files are marked and the recorded lines cleared each step, so a missing mark
    // means a conversion in that run alone.
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        markieren({1, 2, 3});
        statuszeilen.clear();
        s.aenderung();
        uebertragen();
        ASSERT_EQ(h.uebertragung_fehler, 0);
        EXPECT_TRUE(dienste.dialog.aufrufe.empty());
        for (int slot : {1, 2, 3}) {
            const bool neu = std::count(s.neu.begin(), s.neu.end(), slot) > 0;
            const bool weg = std::count(s.geloescht.begin(), s.geloescht.end(), slot) > 0;
            // A deleted slot has no raw file left whose mark could be checked.
            EXPECT_EQ(QFileInfo::exists(roh(slot)), !weg) << slot;
            if (!weg) {
                EXPECT_EQ(markiert(slot), !neu) << slot;
            }
        }
        if (!s.geloescht.empty()) {
            // A deleted raw file is reported as <457> with its full path.
            EXPECT_NE(std::find(statuszeilen.begin(), statuszeilen.end(), "<457> '" + roh(1) + "'"),
                      statuszeilen.end());
        }
    }
    EXPECT_NE(lesen(auf_karte("sounds.cfg")), erste_cfg);
    // Slot 1 stayed empty after the fourth step, so the cfg's first line is the empty-slot
    // signature.
    EXPECT_EQ(cfg_zeilen()[0], " 0 100");
}

// A failure part-way stops the run with one box and leaves no new sounds.cfg; the old one
// no longer vouches for the slots that were being replaced.
TEST_F(Uebertragung, FehlerMittenImLauf) {
    // Each case converts all three slots onto an empty card, then changes the volume of slots 1
    // and 2 so that these two are due for conversion while slot 3 is not.
    wav(1, "a.wav", 1, 22050, 8, "abc");
    wav(2, "b.wav", 1, 22050, 8, "abc");
    wav(3, "c.wav", 1, 22050, 8, "abc");
    struct Fall {
        const char* was;
        bool alte_cfg;
    };
    for (const Fall& f : {Fall{"with an old sounds.cfg", true}, Fall{"without one", false}}) {
        SCOPED_TRACE(f.was);
        // Wiping and recreating the folder gives each case an empty card, with no folder left over
        // from the previous case.
        QDir(karte.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(karte.path()));
        uebertragen();
        ASSERT_EQ(h.uebertragung_fehler, 0);
        const QStringList alt = cfg_zeilen();
        // Without an old sounds.cfg no slot can be vouched for before the failing run.
        if (!f.alte_cfg) QFile::remove(auf_karte("sounds.cfg"));
        markieren({1, 3});
        for (int s : {1, 2}) h.soundtabelle[s].volume = 90;
        // A folder where slot 2's raw file would go cannot be deleted.
        QFile::remove(roh(2));
        ASSERT_TRUE(QDir().mkpath(roh(2) + "/inhalt"));
        // Queues the Ok answer for the error box of the failing run.
        dienste.dialog.antworte_meldung(Antwort::Ok);
        uebertragen();

        EXPECT_EQ(h.uebertragung_fehler, -1);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        const auto& box = dienste.dialog.aufrufe[0];
        EXPECT_TRUE(box.text.startsWith("State: 61\r\nError: 75\r\n")) << box.text.toStdString();
        // The box also names the blocked path in the system's separators.
        EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(roh(2))));
        EXPECT_EQ(box.symbol, Symbol::Fehler);
        // After a failure the status line is emptied and progress bar 1 is hidden.
        EXPECT_EQ(h.lab_status.caption(), "");
        EXPECT_FALSE(h.bar_fortschritt[1].visible());
        EXPECT_FALSE(markiert(1)) << "slot 1 was converted before the failure";
        EXPECT_TRUE(markiert(3)) << "the run stopped at slot 2";
        // With an old file, the lines of the slots being replaced (1 and 2) are emptied and slot
        // 3's line stays, so no later run trusts stale raw files for slots 1 and 2.
        if (f.alte_cfg) {
            const QStringList z = cfg_zeilen();
            ASSERT_EQ(z.size(), 163);
            EXPECT_EQ(z[0], "");
            EXPECT_EQ(z[1], "");
            EXPECT_EQ(z[2], alt[2]);
        } else {
            EXPECT_FALSE(QFileInfo::exists(auf_karte("sounds.cfg")));
        }

        // Once the obstacle is gone, the next run converts what the failed one left.
        dienste.dialog.aufrufe.clear();
        QDir(roh(2)).removeRecursively();
        markieren({1});
        uebertragen();
        EXPECT_EQ(h.uebertragung_fehler, 0);
        EXPECT_FALSE(markiert(1));
        // Slot 3 is skipped again only when the old cfg still carries its signature; without that
        // file it is converted too.
        EXPECT_EQ(markiert(3), f.alte_cfg);
        // Three 8-bit samples become three 16-bit ones, 6 bytes.
        EXPECT_EQ(lesen(roh(2)).size(), 6);
    }
}

TEST_F(Uebertragung, BlockanzeigeUndUebersteuerung) {
    // Exactly one block of data gives two block steps, the second one empty.
    wav(1, "laut.wav", 1, 22050, 8, QByteArray(5120000, '\xff'), 300);
    // An empty data chunk still gives an empty raw file and a 100% status line.
    wav(2, "leer.wav", 1, 22050, 8, QByteArray(), 300);
    // 0x81 is (129 − 128) × 256 = 256, times 3 gives 768, well inside the range, so this file
    // stays out of the warning.
    wav(3, "leise.wav", 1, 22050, 8, QByteArray(100, '\x81'), 300);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    uebertragen();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const auto& box = dienste.dialog.aufrufe[0];
    EXPECT_EQ(box.text, "<336>\r\n<337>laut.wav<338>100<92>\r\n<93>\r\n<94>");
    EXPECT_EQ(box.titel, "<335>");
    EXPECT_EQ(box.symbol, Symbol::Warnung);
    EXPECT_EQ(lesen(roh(1)).size(), 2 * 5120000);
    EXPECT_TRUE(QFileInfo::exists(roh(2)));
    EXPECT_EQ(lesen(roh(2)).size(), 0);
    EXPECT_EQ(lesen(roh(3)).left(2), s16_daten({768}));
    for (const char* zeile : {"<285> 'laut.wav' (50,0%)", "<285> 'laut.wav' (100,0%)", "<285> 'leer.wav' (100,0%)"})
        EXPECT_NE(std::find(statuszeilen.begin(), statuszeilen.end(), zeile), statuszeilen.end()) << zeile;
}

// sounds.cfg read back from a card is outside input.
TEST_F(Uebertragung, FremdeSignaturdatei) {
    // The check fills the slot fields that signatur reads; every cfg below holds slot 2's real
    // signature on its second line, and its first line never matches slot 1.
    wav(1, "a.wav", 1, 22050, 8, "abc");
    wav(2, "b.wav", 1, 22050, 8, "abc");
    sound::sounds_pruefen(h);
    struct Fall {
        const char* was;
        QByteArray cfg;
        bool slot2_neu;
    };
    const QByteArray sig2 = sound::signatur(h.soundtabelle[2]).toLatin1();
    QByteArray viele = QByteArray(100000, 'x') + "\r\n" + sig2 + "\n";
    for (int i = 0; i < 400; ++i) viele += "zeile\r";
    // 3 << 20 bytes without a line end never yield the signature, so slot 2 is converted again;
    // the binary case puts a NUL, 0xFF and CRLF before the signature and a 0x1A byte after it, and
    // slot 2 is still kept.
    const Fall faelle[] = {
        {"a long line, lone LF and CR ends, 400 lines", viele, false},
        {"3 MB without a line end", QByteArray(3 << 20, 's'), true},
        {"binary", QByteArray("\0\xff\r\n", 4) + sig2 + "\r\n\x1a", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        ASSERT_TRUE(schreiben(auf_karte("sounds.cfg"), f.cfg));
        markieren({1, 2});
        uebertragen();
        EXPECT_EQ(h.uebertragung_fehler, 0);
        EXPECT_FALSE(markiert(1));
        EXPECT_EQ(markiert(2), !f.slot2_neu);
        // Whatever was read, the cfg written back has 163 lines.
        EXPECT_EQ(cfg_zeilen().size(), 163);
    }
}

// A check that stopped early leaves fields of an earlier run; no transfer follows it.
TEST_F(Uebertragung, AbgebrochenePruefungVerhindertDieUebertragung) {
    wav(1, "a.wav", 1, 22050, 8, "abc");
    // A 48000 Hz file sits between two ordinary ones; the one box, answered Ok, ends the check,
    // and nothing is written to the card.
    wav(5, "x.wav", 1, 48000, 8, "abc");
    wav(6, "b.wav", 1, 22050, 8, "abc");
    dienste.dialog.antworte_meldung(Antwort::Ok);
    uebertragen();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(QDir(karte.path()).isEmpty());
}

TEST_F(Uebertragung, Fehlermeldungen) {
    h.fehler_status = 61;
    // The message starts with the stored state and the given code; code 70 adds a blank line and
    // three hint texts, code 53 does not.
    EXPECT_EQ(sound::fehlermeldung(h, 70, "Permission denied: /karte/001.raw"),
              "State: 61\r\nError: 70\r\nPermission denied: /karte/001.raw\r\n\r\n<449>\r\n<450>\r\n<451>");
    EXPECT_EQ(sound::fehlermeldung(h, 53, "File not found: a.wav"), "State: 61\r\nError: 53\r\nFile not found: a.wav");
    // No card chosen.
    wav(1, "a.wav", 1, 22050, 8, "abc");
    // With no card drive set, the run fails with state 60 and error 76.
    h.sd_laufwerk.clear();
    dienste.dialog.antworte_meldung(Antwort::Ok);
    uebertragen();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith("State: 60\r\nError: 76\r\n"));
}

// --- over the data cable, with a fake controller side

class FalschesKabel : public sound::Kabelseite {
public:
    // Only code 0 counts as received, and only then is the controller's old cfg written to the
    // target path.
    int datei_empfangen(const QString& name, const QString& ziel) override {
        empfangen << name;
        if (empfangscode == 0) {
            EXPECT_TRUE(schreiben(ziel, alte_cfg));
        }
        return empfangscode;
    }
    // Records the sample count the transfer asks to confirm and answers with zustimmen.
    bool zeit_bestaetigen(std::int64_t samples) override {
        gefragt.push_back(samples);
        return zustimmen;
    }
    // Name, content and folder are recorded before the hook runs, so the hook sees this send at
    // the back; false is returned only on the send whose number equals fehler_bei, and −1 never
    // matches.
    bool datei_senden(const QString& pfad) override {
        gesendet << projekt::dateiname_von(pfad);
        inhalte.push_back(lesen(pfad));
        ordner << projekt::pfad_von(pfad);
        if (bei_senden) bei_senden();
        return gesendet.size() != fehler_bei;
    }
    // With the nonzero default, the controller side has no old file.
    int empfangscode = 507;
    QByteArray alte_cfg;
    bool zustimmen = true;
    int fehler_bei = -1;  // 1-based number of the send that fails
    std::function<void()> bei_senden;
    QStringList empfangen, gesendet, ordner;
    std::vector<QByteArray> inhalte;
    std::vector<std::int64_t> gefragt;
};

class Kabel : public testhilfen::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Slot 1 converts as on the card; slot 2, 16-bit mono at 44100 Hz, halves to 15, 35, 55,
        // each the mean of a pair.
        wav(1, "a.wav", 1, 22050, 8, QByteArray("\x00\x80\xff", 3));
        wav(2, "b.wav", 1, 44100, 16, s16_daten({10, 20, 30, 40, 50, 60}));
    }
    // Mode 1 with a cable side sends through it instead of writing to a card.
    void senden() { sound::sounds_uebertragen(h, 1, &kabel); }
    FalschesKabel kabel;
};

TEST_F(Kabel, OhneAlteDateiWirdAllesGesendet) {
    int mit_balken = 0;  // raw files sent while bar 0 and its labels were shown
    // Runs inside each send and counts the raw files sent while bar 0 and labels 0 and 2 were
    // visible; both raw files should count.
    kabel.bei_senden = [&] {
        mit_balken += kabel.gesendet.back().endsWith(".raw") && h.bar_fortschritt[0].visible() &&
                      h.lab_fortschritt[0].visible() && h.lab_fortschritt[2].visible();
    };
    senden();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_EQ(kabel.empfangen, QStringList{"sounds.cfg"});
    EXPECT_TRUE(kabel.gefragt.empty()) << "no estimate without an old file";
    // Without an old file every filled slot is sent, and the new sounds.cfg last.
    EXPECT_EQ(kabel.gesendet, (QStringList{"001.raw", "002.raw", "sounds.cfg"}));
    EXPECT_EQ(kabel.inhalte[0], s16_daten({-32768, 0, 32512}));
    EXPECT_EQ(kabel.inhalte[1], s16_daten({15, 35, 55}));
    EXPECT_EQ(kabel.inhalte[2].count("\r\n"), 163);
    EXPECT_EQ(mit_balken, 2);
    EXPECT_FALSE(h.bar_fortschritt[0].visible());
    // The run's own temporary folder, emptied of what was sent.
    for (const QString& o : kabel.ordner) EXPECT_EQ(o, projekt::temp_pfad());
    for (const char* n : {"001.raw", "002.raw", "sounds.cfg"})
        EXPECT_FALSE(QFileInfo::exists(projekt::temp_pfad() + n)) << n;
    EXPECT_EQ(h.lab_status.caption(), "<286>\r\n");
}

TEST_F(Kabel, AlteDateiZeitfrageUndFehler) {
    sound::sounds_pruefen(h);
    // The old file vouches for slot 1 with its real signature but has a stale line for slot 2, so
    // only 002.raw needs sending.
    const QByteArray alt = sound::signatur(h.soundtabelle[1]).toLatin1() + "\r\nalt 1 100\r\n";
    struct Fall {
        const char* was;
        int empfangscode;
        bool zustimmen;
        int fehler_bei;
        QStringList gesendet;
        int fehler;
    };
    // A declined estimate or a failed receive sends nothing; a failure on send 2 stops before the
    // final sounds.cfg.
    const Fall faelle[] = {
        {"estimate accepted", 0, true, -1, {"sounds.cfg", "002.raw", "sounds.cfg"}, 0},
        {"estimate declined", 0, false, -1, {}, -1},
        {"a failed send ends the run", 0, true, 2, {"sounds.cfg", "002.raw"}, -1},
        {"receiving failed", 501, true, -1, {}, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A fresh cable per case keeps records and answers from carrying over.
        kabel = FalschesKabel{};
        kabel.empfangscode = f.empfangscode;
        kabel.alte_cfg = alt;
        kabel.zustimmen = f.zustimmen;
        kabel.fehler_bei = f.fehler_bei;
        senden();
        EXPECT_EQ(h.uebertragung_fehler, f.fehler);
        EXPECT_EQ(kabel.gesendet, f.gesendet);
        if (f.empfangscode == 0) {
            // The estimate asked is 3, the sample count of slot 2's converted data.
            EXPECT_EQ(kabel.gefragt, std::vector<std::int64_t>{3});
        }
        if (!f.gesendet.isEmpty()) {
            // Before the first sound, the controller's sounds.cfg stops vouching for slot 2.
            const QList<QByteArray> z = kabel.inhalte[0].split('\n');
            // The first cfg sent keeps slot 1's line, minus its LF, and has slot 2's line emptied
            // to a bare CR.
            EXPECT_EQ(z[0], alt.left(alt.indexOf('\n') + 1).chopped(1));
            EXPECT_EQ(z[1], "\r");
        }
        if (f.fehler == 0) {
            EXPECT_TRUE(h.bar_fortschritt[1].visible());
            EXPECT_EQ(h.bar_fortschritt[1].links(), 840);
            EXPECT_EQ(h.bar_fortschritt[1].breite(), 4695);
        }
        // The temporary 002.raw is gone whether the run succeeded or not.
        EXPECT_FALSE(QFileInfo::exists(projekt::temp_pfad() + "002.raw"));
    }
}

}  // namespace
