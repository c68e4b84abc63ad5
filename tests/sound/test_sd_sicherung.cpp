// The backup on the SD card and the import of a card's project, on a card in a temporary
// folder: the WAV header, the names a card may give, the backup's runs one after another,
// the import's refusals and questions, and the round trip from a write to an import.

#include "sound_fixture.h"

#include "hilfen/dateien.h"

#include "projekt/ini_datei.h"
#include "projekt/projekt_laden.h"
#include "projekt/projektmodell.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"
#include "sound/wav_umwandlung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

using formular::Antwort;
using formular::Symbol;
using testhilfen::baum;
using testhilfen::lesen;
using testhilfen::schreiben;

namespace {

// Reads four bytes at offset ab as a little-endian unsigned value: the loop starts at the highest
// byte and shifts each lower one in, so bytes 0C 04 00 00 give 0x040C = 1036.
std::uint32_t le32(const QByteArray& b, int ab) {
    std::uint32_t w = 0;
    for (int i = 3; i >= 0; --i) w = (w << 8) | std::uint8_t(b[ab + i]);
    return w;
}
// Both bytes are cast to unsigned 8 bits before the shift, so a byte above 0x7F does not
// sign-extend: bytes 22 56 give 0x5622 = 22050.
std::uint16_t le16(const QByteArray& b, int ab) { return std::uint16_t(std::uint8_t(b[ab]) | std::uint8_t(b[ab + 1]) << 8); }

// A raw sound of n bytes whose bytes tell their position.
QByteArray roh(qsizetype n, int saat = 0) {
    // Each byte is the low eight bits of i*7+saat, so the pattern repeats every 256 bytes and a
    // different saat shifts it: with saat 5, byte 2 is 19.
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char((i * 7 + saat) & 0xFF);
    return b;
}

// A 1000-byte raw becomes a 44-byte canonical WAV header plus the same 1000 bytes, which gives
// 1044 bytes in all.
TEST(WavKopf, TausendByteWerden1044) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    testhilfen::DiensteFuerTest dienste;
    const QString r = d.filePath("001.raw"), w = d.filePath("x.wav");
    ASSERT_TRUE(schreiben(r, roh(1000)));
    // The result converts to false when nothing went wrong; on failure it carries a number, as the
    // missing-raw case further down shows.
    ASSERT_FALSE(sound::wav_aus_roh(r, w));
    const QByteArray b = lesen(w);
    ASSERT_EQ(b.size(), 1044);
    EXPECT_EQ(b.left(4), "RIFF");
    // RIFF size counts everything after its own eight bytes: 1044 - 8 = 1036.
    EXPECT_EQ(le32(b, 4), 1036u);
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    // A PCM format chunk of 16 bytes, format 1, one channel at 22050 Hz: byte rate 22050 * 2 =
    // 44100 and block align 2, for 16-bit samples.
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1);
    EXPECT_EQ(le16(b, 22), 1);
    EXPECT_EQ(le32(b, 24), 22050u);
    EXPECT_EQ(le32(b, 28), 44100u);
    EXPECT_EQ(le16(b, 32), 2);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(b.mid(36, 4), "data");
    EXPECT_EQ(le32(b, 40), 1000u);
    EXPECT_EQ(b.mid(44), roh(1000));
    // QDir::Hidden also counts dot files, so a hidden temporary file left by the write would raise
    // the count above raw plus WAV.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file left";
    // The check after the import reads it as the sound it is.
    const auto k = sound::wav_kopf_lesen(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
    EXPECT_EQ(sound::wav_mangel(k), sound::WavMangel::keiner);
    EXPECT_EQ(k.datenbeginn, 44);
    EXPECT_EQ(k.datengroesse, 1000);
}

// The raw is 16 MiB plus 3 odd bytes with seed 5, so the conversion cannot be done in one piece
// and the last block is not a whole multiple of the first.
TEST(WavKopf, GrosseRohdateiInBloeckenUndLinkAlsZiel) {
    QTemporaryDir d, draussen;
    ASSERT_TRUE(d.isValid() && draussen.isValid());
    testhilfen::DiensteFuerTest dienste;
    const QString r = d.filePath("002.raw"), w = d.filePath("gross.wav");
    const QByteArray daten = roh(16 * 1024 * 1024 + 3, 5);
    ASSERT_TRUE(schreiben(r, daten));
    // A link at the target is replaced; the file it points to stays as it was.
    const QString fremd = draussen.filePath("fremd.wav");
    ASSERT_TRUE(schreiben(fremd, "fremd"));
    // The target path is made a symbolic link to a file in another temporary folder before the
    // conversion writes to it.
    ASSERT_TRUE(QFile::link(fremd, w));
    const int vorher = dienste.warter.aufrufe;
    ASSERT_FALSE(sound::wav_aus_roh(r, w));
    EXPECT_EQ(dienste.warter.aufrufe - vorher, 2) << "events run before each of the two blocks";
    EXPECT_FALSE(QFileInfo(w).isSymLink());
    const QByteArray b = lesen(w);
    EXPECT_EQ(le32(b, 40), std::uint32_t(daten.size()));
    // EXPECT_TRUE on the comparison keeps gtest from printing both 16 MiB arrays if they differ.
    EXPECT_TRUE(b.mid(44) == daten);
    EXPECT_EQ(lesen(fremd), "fremd");

    // A missing raw leaves no file behind.
    EXPECT_EQ(sound::wav_aus_roh(d.filePath("003.raw"), d.filePath("neu.wav")).nummer, 53);
    EXPECT_FALSE(QFileInfo::exists(d.filePath("neu.wav")));
}

// The table shows what importname keeps. It keeps only the part after the last / or \. It refuses
// empty results, "." and "..", a colon, a tab or DEL, and the device names CON, NUL, COMn and LPTn
// in any case and with any extension. It accepts COM10, console and spaces.
TEST(Importname, NurSchlichteDateinamen) {
    const struct {
        const char* filename;
        const char* name;  // "" = refused
    } faelle[] = {
        {"motor.wav", "motor.wav"},
        {"C:\\Sounds\\motor.wav", "motor.wav"},
        {"a/../../x.wav", "x.wav"},
        {"dir\\", ""},
        {"..", ""},
        {".", ""},
        {"sub/..", ""},
        {"x:y.wav", ""},
        {"CON.wav", ""},
        {"con", ""},
        {"Nul.tar.gz", ""},
        {"COM1.wav", ""},
        {"lpt9", ""},
        {"COM10.wav", "COM10.wav"},
        {"console.wav", "console.wav"},
        {"a\tb.wav", ""},
        {"a\x7f.wav", ""},
        {"ohne punkt", "ohne punkt"},
    };
    // Streaming the filename names the failing row, since all rows share one EXPECT.
    for (const auto& f : faelle) EXPECT_EQ(sound::importname(f.filename), f.name) << f.filename;
}

// A card in a temporary folder with a project of two slots on the PC.
class Sicherung : public testhilfen::KartenTest {
protected:
    // Paths in the card's backup folder under wurzel; with no name it is the folder itself, ending
    // in a slash.
    QString backup(const QString& name = {}) const { return wurzel + "backup/" + name; }
    // Only regular files, sorted by name, so the expected lists below can be compared in
    // alphabetical order.
    QStringList im_backup() const { return QDir(backup()).entryList(QDir::Files, QDir::Name); }
    // Text of the first error box shown, or an empty string when no box carried the error symbol.
    QString fehlertext() const {
        for (const auto& a : dienste.dialog.aufrufe)
            if (a.symbol == Symbol::Fehler) return a.text;
        return QString();
    }
};

// Five backups run one after another on the same card. Each run must rewrite only what changed
// since the run before.
TEST_F(Sicherung, LaeufeNacheinander) {
    wav(1, "a.wav", 1, 22050, 8, QByteArray(300, char(0x90)));
    wav(2, "b.wav", 1, 22050, 8, QByteArray(500, char(0x70)));
    // A second a.wav from another folder in a later slot: kept under a name of its own.
    const QString erster = h.soundtabelle[1].filename;
    // The same bare name a.wav from a subfolder; wav returns the full source path, kept for
    // comparing the copy's bytes.
    const QString spaeter = wav(3, "x/a.wav", 1, 22050, 8, QByteArray(700, char(0x60)));
    h.zustand.projektdatei = ordner.path() + "/proj.qtx-4-m";
    sound::sounds_pruefen(h);
    ASSERT_TRUE(QDir().mkpath(backup()));
    // Two stray files, one in upper case. The listing checked in every run holds neither, so the
    // backup removes them whatever the case.
    ASSERT_TRUE(schreiben(backup("old.plk"), "alt"));
    ASSERT_TRUE(schreiben(backup("OLD2.PLK"), "alt"));

    // One run: what to change before it, which WAV names it must have rewritten, and the FILENAME
    // slot 3 carries in the project copy.
    struct Lauf {
        const char* name;
        std::function<void()> vorher;
        QStringList neu_kopiert;  // WAVs the run copied
        const char* name3;        // the name slot 3 has in the copy
    } laeufe[] = {
        {"first run: every WAV", [] {}, {"a.wav", "a_2.wav", "b.wav"}, "a_2.wav"},
        {"nothing changed: no WAV", [] {}, {}, "a_2.wav"},
        {"a changed volume: that slot again", [&] { h.soundtabelle[2].volume = 50; }, {"b.wav"}, "a_2.wav"},
        {"slot 1 emptied: slot 3's sound goes under the name it takes now",
         [&] { h.soundtabelle[1].filename.clear(); }, {"a.wav"}, "a.wav"},
        {"no project file: no copy of it", [&] { h.zustand.projektdatei.clear(); }, {}, "a.wav"},
    };
    // Title and recent list are taken before any run so the end can show the backup never switched
    // the open project.
    const QString titel = h.caption();
    const auto recent = h.recent_liste;
    for (const Lauf& l : laeufe) {
        SCOPED_TRACE(l.name);
        // The change is applied before the marks, so the marks only tell what this run wrote.
        l.vorher();
        // Marks show what the run rewrote; a line past the 163rd is no signature.
        for (const char* n : {"a.wav", "a_2.wav", "b.wav", "proj.qtx-4-m"})
            if (QFileInfo::exists(backup(n))) {
                ASSERT_TRUE(schreiben(backup(n), "mark"));
            }
        if (QFileInfo::exists(backup("sounds.cfg"))) {
            // An extra line is appended to sounds.cfg; the line count check below then shows the
            // run wrote the file anew rather than leaving or extending it.
            ASSERT_TRUE(schreiben(backup("sounds.cfg"), lesen(backup("sounds.cfg")) + "extra\r\n"));
        }
        const bool mit_projekt = !h.zustand.projektdatei.isEmpty();
        h.lab_status.set_caption("vorher");
        // The backup succeeds without a box, leaves the status line as it was and leaves
        // fehler_status at 305.
        EXPECT_TRUE(sound::sd_backup_schreiben(h));
        EXPECT_EQ(h.fehler_status, 305);
        EXPECT_TRUE(dienste.dialog.aufrufe.empty());
        EXPECT_EQ(h.lab_status.caption(), "vorher");
        QStringList kopiert;
        for (const char* n : {"a.wav", "a_2.wav", "b.wav"})
            if (lesen(backup(n)) != "mark") kopiert << n;
        EXPECT_EQ(kopiert, l.neu_kopiert);
        // a.wav belongs to slot 1 while slot 1 names a file, and to slot 3's later source once
        // slot 1 is emptied.
        const QString a_von = h.soundtabelle[1].filename.isEmpty() ? spaeter : erster;
        if (kopiert.contains("a.wav")) {
            EXPECT_EQ(lesen(backup("a.wav")), lesen(a_von));
        }
        if (kopiert.contains("a_2.wav")) {
            EXPECT_EQ(lesen(backup("a_2.wav")), lesen(spaeter));
        }
        EXPECT_EQ(im_backup(), QStringList({"a.wav", "a_2.wav", "b.wav", "proj.qtx-4-m", "sounds.cfg"}));
        // Without a project file the old copy stays in the folder but is not rewritten, so it
        // still reads "mark".
        EXPECT_EQ(lesen(backup("proj.qtx-4-m")) != "mark", mit_projekt);
        // sounds.cfg holds the current signatures, and the project copy is written anew.
        const QList<QByteArray> zeilen = lesen(backup("sounds.cfg")).split('\n');
        // Splitting on '\n' gives 164 parts: 163 lines each ending in a newline, plus the empty
        // tail after the last one.
        ASSERT_EQ(zeilen.size(), 164);
        // The second line belongs to slot 2. trimmed drops the \r, and after the volume change it
        // must show slot 2's new signature.
        EXPECT_EQ(zeilen[1].trimmed(), sound::signatur(h.soundtabelle[2]).toLatin1());
        EXPECT_EQ(zeilen[163], "");
        if (mit_projekt) {
            const auto kopie = projekt::IniDatei::aus_bytes(lesen(backup("proj.qtx-4-m")));
            // The copy keeps bare names, and slot 3's name follows the renaming: a_2.wav while
            // slot 1 holds a.wav, then a.wav.
            EXPECT_EQ(kopie.wert("SOUND003", "FILENAME"), l.name3) << "bare names";
        }
    }
    // The silent save names no project.
    EXPECT_EQ(h.caption(), titel);
    EXPECT_EQ(h.recent_liste, recent);
}

// Each case breaks a different backup step; the error box must begin with that step's state number
// and, where given, the error number.
TEST_F(Sicherung, FehlerZeigenDenSchritt) {
    wav(1, "a.wav", 1, 22050, 8, QByteArray(300, char(0x90)));
    sound::sounds_pruefen(h);
    struct Fall {
        const char* name;
        std::function<void()> anrichten;
        const char* anfang;
    } faelle[] = {
        {"backup is a file", [&] { ASSERT_TRUE(schreiben(wurzel + "backup", "x")); }, "State: 300\r\nError: 75"},
        {"sounds.cfg cannot be replaced",
         [&] { ASSERT_TRUE(QDir().mkpath(backup("sounds.cfg/x"))); }, "State: 303\r\n"},
        {"source WAV gone", [&] { QFile::remove(h.soundtabelle[1].filename); }, "State: 302\r\nError: 53"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Both a backup folder and a plain file at that path are removed, so each case starts from
        // a card with neither.
        QDir(backup()).removeRecursively();
        QFile::remove(wurzel + "backup");
        f.anrichten();
        dienste.dialog.aufrufe.clear();
        // One Ok is queued for the expected error box.
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.lab_status.set_caption("vorher");
        // The flag is cleared first, so a nonzero value afterwards could only come from the
        // backup.
        h.uebertragung_fehler = 0;
        EXPECT_FALSE(sound::sd_backup_schreiben(h));
        EXPECT_TRUE(fehlertext().startsWith(f.anfang)) << fehlertext().toStdString();
        // A failed backup clears the status line to empty instead of leaving the earlier caption.
        EXPECT_EQ(h.lab_status.caption(), "");
        EXPECT_EQ(h.uebertragung_fehler, 0) << "the backup sets no flag";
    }
}

// A file named backup stands where the folder should be, and the user starts a write.
TEST_F(Sicherung, MisslungeneSicherungEndetDenSchreibbefehl) {
    wav(21, "b.wav", 1, 22050, 8, QByteArray(500, char(0x70)));
    ASSERT_TRUE(schreiben(wurzel + "backup", "kein Ordner"));
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    // The box starts with the backup's state and ends with a blank line and the notice that the
    // controller's files are on the card.
    EXPECT_TRUE(fehlertext().startsWith("State: 300\r\n")) << fehlertext().toStdString();
    EXPECT_TRUE(fehlertext().endsWith("\r\n\r\n<353>")) << "the controller's files are on the card";
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    // The write as a whole reports -1 even though the controller's files and projekt.bak were
    // written.
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_EQ(h.lab_status.caption(), "<353>") << "no success message, but what is on the card";
    EXPECT_EQ(dienste.laufwerke.auf_geraet.size(), 1u) << "what was written is put onto the device";
    // The SD menu is enabled again after the failure.
    EXPECT_TRUE(h.mnu_sdcard.enabled());
    EXPECT_TRUE(QFileInfo::exists(wurzel + "projekt.bak"));
}

// A backup that fails once the controller's files are written, planned or not: one box
// after those files, naming every name the card refused, saying that the controller's
// files are on the card, as the status line does; the card is put onto the device, and
// the write is not counted.
TEST_F(Sicherung, MisslungeneSicherungNachDenReglerdateien) {
    wav(1, "x.wav", 1, 22050, 8, QByteArray(300, char(0x90)));
    wav(2, "y.wav", 1, 22050, 8, QByteArray(400, char(0x80)));
    wav(21, "b.wav", 1, 22050, 8, QByteArray(500, char(0x70)));
    // A project file is set so the backup has a project copy to write as well.
    h.zustand.projektdatei = quellen.filePath("modell.qtx");
    // A file service that can refuse chosen paths with a chosen reason; it is put in place only by
    // the second case.
    testhilfen::FalscheDateien falsche;
    struct Fall {
        const char* name;
        std::function<void()> anrichten;
        QString box;
        QStringList im_backup;
    } faelle[] = {
        {"its signatures a link: not planned",
         [&] {
             // sounds.cfg in the backup is a link to a file outside the card, which the backup
             // refuses with state 301.
             ASSERT_TRUE(QDir().mkpath(backup()));
             ASSERT_TRUE(schreiben(ordner.filePath("fremd.cfg"), "fremd"));
             ASSERT_TRUE(QFile::link(ordner.filePath("fremd.cfg"), backup("sounds.cfg")));
         },
         "State: 301\r\nError: 75\r\nPath/File access error: " + QDir::toNativeSeparators(backup("sounds.cfg")) +
             "\r\n<736>\r\n\r\n<353>",
         {"sounds.cfg"}},
        {"two names the card refuses",
         [&] {
             // Only the two named backup paths are refused, as a card refusing those names would;
             // the controller's files and b.wav pass.
             falsche.einsetzen_grund = formular::Dateigrund::NameAbgelehnt;
             falsche.einsetzen_nur = QStringList{"backup/x.wav", "backup/y.wav"};
             formular::dienste().dateien = &falsche;
         },
         "State: 302\r\nError: 52\r\nBad file name: " + QDir::toNativeSeparators(backup("x.wav")) +
             "\r\nBad file name: " + QDir::toNativeSeparators(backup("y.wav")) + "\r\n<237>\r\n\r\n<353>",
         {"b.wav"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh card for each case, holding only defrag.cfg with a known content.
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        ASSERT_TRUE(schreiben(wurzel + "defrag.cfg", "7\r\n"));
        f.anrichten();
        dienste.dialog.aufrufe.clear();
        dienste.laufwerke.auf_geraet.clear();
        bool reglerdateien_da = false;
        // Runs when the box is shown, and records whether the controller's files were already
        // written and put onto the device at that moment.
        dienste.dialog.bei_aufruf = [&](const auto&) {
            reglerdateien_da = QFileInfo::exists(wurzel + "config.cfg") && QFileInfo::exists(wurzel + "021.raw") &&
                               !dienste.laufwerke.auf_geraet.empty();
        };
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        // Both hooks are cleared right after the click, so no later test sees them.
        dienste.dialog.bei_aufruf = nullptr;
        formular::dienste().dateien = nullptr;
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
        // Comparing std::string gives readable output for the long box texts on failure.
        EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(), f.box.toStdString());
        EXPECT_TRUE(reglerdateien_da) << "the box comes once they are on the device";
        EXPECT_EQ(h.lab_status.caption().toStdString(), "<353>");
        EXPECT_EQ(h.uebertragung_fehler, -1);
        EXPECT_EQ(lesen(wurzel + "defrag.cfg").toStdString(), "7\r\n") << "not counted";
        EXPECT_TRUE(QFileInfo::exists(wurzel + "projekt.bak"));
        // QDir::System also lists links whose target is gone, so the sounds.cfg link is counted
        // whatever became of its target.
        const QStringList da = QDir(backup()).entryList(QDir::Files | QDir::System, QDir::Name);
        EXPECT_EQ(da.join(", ").toStdString(), f.im_backup.join(", ").toStdString());
    }
}

// The status line follows the backup as it follows the conversion: each copy named, with
// its share done before each piece of it (a megabyte), in the user's number format.
TEST_F(Sicherung, StatuszeileZeigtDenFortschritt) {
    // b.wav is large enough to be copied in three pieces; a.wav fits in one.
    wav(1, "a.wav", 1, 22050, 8, QByteArray(3000, char(0x90)));
    wav(21, "b.wav", 1, 22050, 8, QByteArray(2500000, char(0x70)));  // three pieces
    QStringList zeilen;
    // Called on each event pass; it records the status line only when it differs from the last
    // recorded one, giving the sequence of distinct captions.
    dienste.warter.bei_durchlauf = [&] {
        if (zeilen.isEmpty() || zeilen.back() != h.lab_status.caption()) zeilen << h.lab_status.caption();
    };
    h.cmd_daten_uebertragen[0].benutzer_klick();
    dienste.warter.bei_durchlauf = nullptr;
    ASSERT_EQ(h.lab_status.caption(), "<347>");
    // Starts from the end of b.wav's conversion, so the lines of the conversion before it are not
    // compared.
    const qsizetype ab = zeilen.indexOf("<285> 'b.wav' (100,0%)");
    ASSERT_GE(ab, 0) << zeilen.join(" | ").toStdString();
    // The share counts pieces, not bytes: b.wav's three pieces show 1/3 = 33,3 %, 2/3 = 66,7 % and
    // 3/3 = 100,0 %, with a decimal comma.
    EXPECT_EQ(zeilen.mid(ab).join(" | ").toStdString(),
              "<285> 'b.wav' (100,0%) | <503> 'a.wav' (100,0%) | <503> 'b.wav' (33,3%) | "
              "<503> 'b.wav' (66,7%) | <503> 'b.wav' (100,0%) | <347>");
}

// ------------------------------------------------------------ import

// A card carrying a project copy and raw sounds, and an empty folder to import into.
class Import : public Sicherung {
protected:
    // Every import test starts with an empty target folder, an unchanged open project at an old
    // path and the window title recorded.
    void SetUp() override {
        Sicherung::SetUp();
        ASSERT_TRUE(ziel_basis.isValid());
        ziel_ordner = ziel_basis.path() + "/projekte/";
        ASSERT_TRUE(QDir().mkpath(ziel_ordner));
        ziel = ziel_ordner + "neu.qtx-4-m";
        h.zustand.projektdatei = "/alt/alt.qtx-4-m";
        h.zustand.projekt_geaendert = false;
        titel_vorher = h.caption();
    }
    // projekt.bak with these FILENAMEs in slots 1.., and a raw of 100 bytes for each.
    void karte(const QStringList& namen, const QString& version = "QTX-4-M V1.0") {
        QByteArray b = "[SOUNDMODUL]\r\nVERSION=" + version.toLatin1() + "\r\n";
        for (int s = 1; s <= namen.size(); ++s) {
            b += "\r\n[SOUND" + QByteArray::number(s).rightJustified(3, '0') + "]\r\nFILENAME=" +
                 namen[s - 1].toLatin1() + "\r\nVOLUME=40\r\n";
            // The ASSERT inside a helper only ends the helper; the test goes on after a failed
            // write.
            ASSERT_TRUE(schreiben(wurzel + sound::rohname(s), roh(100, s)));
        }
        ASSERT_TRUE(schreiben(wurzel + "projekt.bak", b));
    }
    // Imports through the same menu command a user clicks.
    void importieren() { h.mnu_datei_import_from_sd.benutzer_klick(); }
    // The SD menu being disabled is taken as the sign that a card operation is still running.
    bool gesperrt() const { return !h.mnu_sdcard.enabled(); }

    QTemporaryDir ziel_basis;
    QString ziel_ordner, ziel, titel_vorher;
};

// Each refusal must leave no file in the target, the old project open, the menu enabled and the
// normal mouse pointer.
TEST_F(Import, Ablehnungen) {
    struct Fall {
        const char* name;
        std::function<void()> anrichten;
        QStringList boxen;  // texts of the boxes shown
        const char* status;
        // Cases that reach the save dialog answer it with ziel, or with an empty name when
        // abbrechen is set.
        bool dialog;  // the save dialog is shown (and answered with `ziel` or Cancel)
        bool abbrechen = false;
    } faelle[] = {
        {"no projekt.bak", [&] { QFile::remove(wurzel + "projekt.bak"); }, {"<704>!"}, "vorher", false},
        {"earlier module's project", [&] { karte({"a.wav"}, "PLK-QA-5 V2"); }, {"<704>!"}, "<704>.", false},
        {"empty version", [&] { karte({"a.wav"}, ""); }, {"<704>!"}, "<704>.", false},
        {"Cancel in the dialog", [] {}, {}, "vorher", true, true},
        {"read-only target folder",
         [&] { QFile::setPermissions(ziel_ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
         {"<276>" + QDir::toNativeSeparators(ziel_ordner) + "<277>\r\n\r\n<278>"}, "vorher", true},
        {"program-files folder",
         [&] { formular::dienste().programme_ordner = ziel_basis.path(); },
         {"<276>" + QDir::toNativeSeparators(ziel_ordner) + "<277>\r\n\r\n<278>"}, "vorher", true},
        {"changed project, Cancel on the question",
         [&] { h.zustand.projekt_geaendert = true; }, {"<273>/alt/alt.qtx-4-m<274>"}, "vorher", false},
    };
    formular::Dateiauswahl auswahl;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        karte({"a.wav"});
        f.anrichten();
        dienste.dialog.aufrufe.clear();
        if (f.dialog) dienste.dialog.antworte_speichern(f.abbrechen ? "" : ziel);
        // One Cancel is queued per expected box; for the changed-project case this answers its
        // question with Cancel.
        for (int i = 0; i < f.boxen.size(); ++i) dienste.dialog.antworte_meldung(Antwort::Abbrechen);
        h.lab_status.set_caption("vorher");
        importieren();
        QStringList boxen;
        // Message boxes are collected by text. The file dialog's settings are kept, the last one
        // shown winning, for the checks after the loop.
        for (const auto& a : dienste.dialog.aufrufe)
            if (a.art == testhilfen::SkriptDialog::Art::Meldung) boxen << a.text;
            else auswahl = a.auswahl;
        EXPECT_EQ(boxen, f.boxen);
        EXPECT_EQ(h.lab_status.caption(), f.status);
        EXPECT_FALSE(gesperrt());
        EXPECT_EQ(dienste.dialog.zeiger_jetzt(), formular::Mauszeiger::Normal);
        EXPECT_TRUE(QDir(ziel_ordner).isEmpty()) << "nothing copied";
        EXPECT_EQ(h.zustand.projektdatei, "/alt/alt.qtx-4-m");
        // Permissions, the program folder and the changed flag are put back, so each case starts
        // from the state SetUp gave.
        QFile::setPermissions(ziel_ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        formular::dienste().programme_ordner.clear();
        h.zustand.projekt_geaendert = false;
    }
    // The dialog is the one Save as shows.
    EXPECT_EQ(auswahl.filter, "<279>");
    EXPECT_EQ(auswahl.startordner, h.zustand.projekt_startordner);
    EXPECT_EQ(auswahl.standard_endung, "qtx-4-m");
    EXPECT_TRUE(auswahl.dateiname.isEmpty());
}

TEST_F(Import, NamenVonDerKarte) {
    // One good name, the names importname refuses, one it reduces to x.wav, and riesig.wav whose
    // raw is made too large below.
    const QStringList namen{"gut.wav", "..", ".", "dir\\", "a/../../x.wav", "x:y.wav", "CON.wav", "t\tab.wav",
                            "riesig.wav"};
    karte(namen);
    // A raw sound longer than a WAV header can say (sparse: nothing is read of it).
    {
        QFile f(wurzel + "009.raw");
        // resize on an existing file grows it past roh_max without writing the data, so slot 9
        // fails the size check.
        ASSERT_TRUE(f.resize(sound::roh_max + 1));
    }
    // A snapshot of the whole target base, to show afterwards that only the chosen folder gained
    // files.
    const auto vorher = baum(ziel_basis.path());
    dienste.dialog.antworte_speichern(ziel);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    importieren();
    // Two calls: the save dialog, then one warning.
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    const auto& box = dienste.dialog.aufrufe[1];
    EXPECT_EQ(box.symbol, Symbol::Warnung);
    // The warning lists every refused slot as a three-digit number and the card's name, the
    // oversize raw included.
    EXPECT_EQ(box.text, "<748>\r\n\r\n002: ..\r\n003: .\r\n004: dir\\\r\n006: x:y.wav\r\n007: CON.wav\r\n008: t\tab.wav"
                        "\r\n009: riesig.wav");
    EXPECT_EQ(h.lab_status.caption(), "<705>");
    EXPECT_EQ(QDir(ziel_ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"gut.wav", "neu.qtx-4-m", "x.wav"}));
    // Nothing beside the chosen folder changed.
    auto nachher = baum(ziel_basis.path());
    for (const char* n : {"gut.wav", "neu.qtx-4-m", "x.wav"}) nachher.erase(ziel_ordner + n);
    EXPECT_EQ(nachher, vorher);
    // The project names the rebuilt files, and no sound for the refused names.
    EXPECT_EQ(h.soundtabelle[1].filename, ziel_ordner + "gut.wav");
    // a/../../x.wav from slot 5 arrives as x.wav in the chosen folder and not above it.
    EXPECT_EQ(h.soundtabelle[5].filename, ziel_ordner + "x.wav");
    for (int s : {2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(h.soundtabelle[s].filename, "") << s;
    // The data after the 44-byte header is slot 5's own raw, seeded with 5.
    EXPECT_EQ(lesen(ziel_ordner + "x.wav").mid(44), roh(100, 5));
}

// A raw sound the WAV check would refuse once rebuilt (a data size past the signed 32-bit
// range) or that is no file of the card's own (a link) is left out before anything is
// written, and named.
TEST_F(Import, RohdateiDieDiePruefungAblehntWirdAusgelassen) {
    QTemporaryDir draussen;
    ASSERT_TRUE(draussen.isValid());
    struct Fall {
        const char* name;
        std::function<void(const QString&)> anrichten;
        const char* grund;
    } faelle[] = {
        {"2 GiB", [](const QString& r) { ASSERT_TRUE(QFile(r).resize(qint64(1) << 31)); }, ""},
        {"link",
         [&](const QString& r) {
             ASSERT_TRUE(schreiben(draussen.filePath("geheim"), roh(100, 9)));
             // The card's raw is replaced by a link to a file outside the card.
             ASSERT_TRUE(QFile::remove(r) && QFile::link(draussen.filePath("geheim"), r));
         },
         "<736>"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(ziel_ordner).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(ziel_ordner));
        h.zustand.projekt_geaendert = false;
        karte({"a.wav", "b.wav"});
        const QString r = wurzel + "001.raw";
        f.anrichten(r);
        // Should the long one be copied after all, it ends after its first block.
        dienste.warter.bei_durchlauf = [&] {
            // Only the real large file is truncated, never the link's target, and only while the
            // status line shows that caption.
            if (!QFileInfo(r).isSymLink() && h.lab_status.caption() == "<703>") QFile(r).resize(0);
        };
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_speichern(ziel);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        importieren();
        dienste.warter.bei_durchlauf = nullptr;

        EXPECT_EQ(h.lab_status.caption(), "<705>");
        // Slot 1 is left out entirely while slot 2 is still imported.
        EXPECT_FALSE(QFileInfo::exists(ziel_ordner + "a.wav"));
        EXPECT_TRUE(QFileInfo::exists(ziel_ordner + "b.wav"));
        EXPECT_EQ(h.soundtabelle[1].filename, "");
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u) << "no box of the WAV check";
        const QString text = dienste.dialog.aufrufe[1].text;
        // The 2 GiB case has no reason key to find; contains("") always holds, so only the slot
        // line is checked.
        EXPECT_TRUE(text.startsWith("<748>\r\n\r\n001: a.wav") && text.contains(f.grund)) << text.toStdString();
    }
}

TEST_F(Import, WavsBekommenDieRechteDerProjektdatei) {
    karte({"a.wav"});
    dienste.dialog.antworte_speichern(ziel);
    importieren();
    ASSERT_EQ(h.lab_status.caption(), "<705>");
    // Each rebuilt WAV gets exactly the permissions the new project file was given.
    EXPECT_EQ(QFile::permissions(ziel_ordner + "a.wav"), QFile::permissions(ziel));
}

TEST_F(Import, VorhandeneWavNurNachFrage) {
    // The same setup is answered No and then Yes. karte rewrites the card each time and the
    // existing WAV is written again.
    for (Antwort a : {Antwort::Nein, Antwort::Ja}) {
        SCOPED_TRACE(a == Antwort::Ja ? "Yes" : "No");
        // Slots 1 and 3 both name eigen.wav, which already exists in the target.
        karte({"eigen.wav", "neu.wav", "eigen.wav"});
        ASSERT_TRUE(schreiben(ziel_ordner + "eigen.wav", "die eigene Quelle"));
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_speichern(ziel);
        dienste.dialog.antworte_meldung(a);
        importieren();
        // One question for the one existing file, though two slots name it.
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u) << "asked once";
        EXPECT_EQ(dienste.dialog.aufrufe[1].text,
                  "<745>1<746>\r\n" + QDir::toNativeSeparators(ziel_ordner + "eigen.wav") + "\r\n\r\n<747>");
        EXPECT_FALSE(gesperrt());
        if (a == Antwort::Nein) {
            EXPECT_EQ(QDir(ziel_ordner).entryList(QDir::Files), QStringList{"eigen.wav"}) << "nothing written";
            EXPECT_EQ(lesen(ziel_ordner + "eigen.wav"), "die eigene Quelle");
            EXPECT_EQ(h.zustand.projektdatei, "/alt/alt.qtx-4-m");
        } else {
            // With Yes the file holds slot 3's raw: the later slot of a shared name is written
            // last.
            EXPECT_EQ(lesen(ziel_ordner + "eigen.wav").mid(44), roh(100, 3)) << "the later slot's sound";
            EXPECT_EQ(h.zustand.projektdatei, ziel);
            EXPECT_EQ(h.lab_status.caption(), "<705>");
        }
    }
}

TEST_F(Import, FehlendeRohdatei) {
    karte({"a.wav", "b.wav"});
    // The second slot's raw is missing.
    QFile::remove(wurzel + "002.raw");
    dienste.dialog.antworte_speichern(ziel);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    importieren();
    EXPECT_EQ(h.lab_status.caption(), "<704>");
    EXPECT_FALSE(gesperrt());
    EXPECT_EQ(dienste.dialog.zeiger_jetzt(), formular::Mauszeiger::Normal);
    EXPECT_EQ(h.zustand.projektdatei, "/alt/alt.qtx-4-m");
    EXPECT_EQ(h.caption(), titel_vorher);
    EXPECT_FALSE(h.zustand.sd_import_aktiv);
    // Found before anything is written, and named.
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_FALSE(QFileInfo::exists(ziel_ordner + "a.wav"));
    EXPECT_FALSE(QFileInfo::exists(ziel_ordner + "b.wav"));
    ASSERT_FALSE(dienste.dialog.aufrufe.empty());
    // The last box names the missing raw with native separators; the status line shows the key
    // without it.
    EXPECT_EQ(dienste.dialog.aufrufe.back().text, "<704>\r\n\r\nFile not found: " + QDir::toNativeSeparators(wurzel + "002.raw"));
}

// ------------------------------------------------------------ write, then import

TEST_F(Import, RundreiseUeberDieKarte) {
    // A write of two sources of different formats to the card, then an import of that card into a
    // new folder.
    wav(1, "a.wav", 1, 22050, 8, QByteArray(3000, char(0x90)), 50);
    wav(21, "b.wav", 2, 44100, 16, QByteArray(8000, char(0x10)), 100);
    h.soundtabelle[21].beschreibung = "Fahrstufe 1";
    h.zustand.projektdatei = quellen.filePath("quelle.qtx-4-m");
    h.cmd_daten_uebertragen[0].benutzer_klick();
    // The whole write succeeds and shows no box.
    ASSERT_EQ(h.uebertragung_fehler, 0);
    ASSERT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(h.lab_status.caption(), "<347>");
    EXPECT_TRUE(QFileInfo::exists(wurzel + "projekt.bak"));
    EXPECT_EQ(im_backup(), (QStringList{"a.wav", "b.wav", "quelle.qtx-4-m", "sounds.cfg"}));
    // Every file, the backup's too, is put onto the device.
    ASSERT_EQ(dienste.laufwerke.auf_geraet.size(), 1u);
    // The backup's copies are among the files handed to the device.
    EXPECT_TRUE(dienste.laufwerke.auf_geraet[0].second.contains(backup("b.wav")));
    // Sample counts after the write, compared with those of the rebuilt WAVs after the import.
    const std::int32_t samples1 = h.soundtabelle[1].samplezahl, samples21 = h.soundtabelle[21].samplezahl;

    h.zustand.projekt_geaendert = false;
    dienste.dialog.antworte_speichern(ziel);
    importieren();
    // Every queued answer was used, so the save dialog was shown.
    EXPECT_TRUE(dienste.dialog.alles_beantwortet());
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u) << "no box: the WAVs pass the check";
    EXPECT_EQ(h.lab_status.caption(), "<705>");
    EXPECT_FALSE(gesperrt());
    EXPECT_EQ(h.zustand.projektdatei, ziel);
    EXPECT_EQ(h.caption(), projekt::fenstertitel(h.tonarix_version, ziel));
    EXPECT_EQ(h.recent_liste[0], ziel);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_FALSE(h.zustand.sd_import_aktiv);
    EXPECT_EQ(h.soundtabelle[1].filename, ziel_ordner + "a.wav");
    EXPECT_EQ(h.soundtabelle[21].filename, ziel_ordner + "b.wav");
    EXPECT_EQ(h.soundtabelle[21].beschreibung, "Fahrstufe 1");
    // Every slot reads volume 100 after the import, whatever it had when written.
    for (int s = 1; s <= projekt::anzahl_slots; ++s) EXPECT_EQ(h.soundtabelle[s].volume, 100) << s;
    // The rebuilt WAVs hold the converted sounds: as many samples as before.
    EXPECT_EQ(h.soundtabelle[1].samplezahl, samples1);
    EXPECT_EQ(h.soundtabelle[21].samplezahl, samples21);
    // Slot 21 was written as 44100 Hz and comes back at 22050 Hz, the rate of its converted raw.
    EXPECT_EQ(h.soundtabelle[21].abtastrate, 22050);
    EXPECT_EQ(lesen(ziel_ordner + "b.wav").mid(44), lesen(wurzel + "021.raw"));
}

TEST_F(Import, GleichnamigeSoundsKommenJederInIhrenSlot) {
    // Two files named x.wav, and one of them again at another volume: three sounds.
    wav(1, "a/x.wav", 1, 22050, 8, QByteArray(3000, char(0x90)));
    wav(21, "b/x.wav", 1, 22050, 8, QByteArray(2000, char(0x30)));
    // Slot 5 copies slot 1 and gets a different volume, so the same source file makes a third
    // sound.
    h.soundtabelle[5] = h.soundtabelle[1];
    h.soundtabelle[5].volume = 50;
    h.zustand.projektdatei = quellen.filePath("quelle.qtx-4-m");
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.uebertragung_fehler, 0);
    // x.wav for slot 1, x_2.wav for slot 5, x_3.wav for slot 21: each sound that differs gets its
    // own numbered name.
    EXPECT_EQ(im_backup(), (QStringList{"quelle.qtx-4-m", "sounds.cfg", "x.wav", "x_2.wav", "x_3.wav"}));
    EXPECT_EQ(lesen(backup("x_3.wav")), lesen(quellen.filePath("b/x.wav")));

    dienste.dialog.antworte_speichern(ziel);
    importieren();
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u) << "nothing to warn about";
    EXPECT_EQ(h.lab_status.caption(), "<705>");
    const std::pair<int, const char*> erwartet[] = {{1, "x.wav"}, {5, "x_2.wav"}, {21, "x_3.wav"}};
    for (auto [s, name] : erwartet) {
        SCOPED_TRACE(s);
        EXPECT_EQ(h.soundtabelle[s].filename, ziel_ordner + name);
        EXPECT_EQ(lesen(ziel_ordner + name).mid(44), lesen(wurzel + sound::rohname(s))) << "the slot's own sound";
    }
    // The two raws from one source differ because their volumes differ.
    EXPECT_NE(lesen(wurzel + "001.raw"), lesen(wurzel + "005.raw"));
}

// Names the card's project file cannot hold (Windows-1252): the silent copies give them
// names it can, so the backup's files match its project copy and no two sounds become one
// "?" name.
TEST_F(Import, NamenAusserhalbVonWindows1252KommenJederInIhrenSlot) {
    // Three names outside Windows-1252, two of them differing in one letter only.
    wav(1, "Motor_\u0142.wav", 1, 22050, 8, QByteArray(3000, char(0x90)));
    wav(21, "Motor_\u0144.wav", 1, 22050, 8, QByteArray(2000, char(0x30)));
    wav(22, "\u0417\u0432\u0443\u043a.wav", 1, 22050, 8, QByteArray(1000, char(0x50)));
    h.zustand.projektdatei = quellen.filePath("quelle.qtx-4-m");
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty()) << "the silent copies ask nothing";
    QStringList da = im_backup();
    da.sort();
    // The expected names: each of the first two letters becomes a plain letter, and each of the
    // four Cyrillic letters becomes an underscore.
    EXPECT_EQ(da, (QStringList{"Motor_l.wav", "Motor_n.wav", "____.wav", "quelle.qtx-4-m", "sounds.cfg"}));
    // IniDatei::lesen reads the project copy from the card the way the import will.
    const auto kopie = projekt::IniDatei::lesen(backup("quelle.qtx-4-m"));
    EXPECT_EQ(kopie.wert("SOUND001", "FILENAME"), "Motor_l.wav");
    EXPECT_EQ(kopie.wert("SOUND022", "FILENAME"), "____.wav");
    // Slot 21's copy is the file named after it, not slot 1's.
    EXPECT_EQ(lesen(backup("Motor_n.wav")), lesen(h.soundtabelle[21].filename));

    dienste.dialog.antworte_speichern(ziel);
    importieren();
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u) << "nothing to warn about";
    EXPECT_EQ(h.lab_status.caption(), "<705>");
    const std::pair<int, const char*> erwartet[] = {{1, "Motor_l.wav"}, {21, "Motor_n.wav"}, {22, "____.wav"}};
    for (auto [s, name] : erwartet) {
        SCOPED_TRACE(s);
        EXPECT_EQ(h.soundtabelle[s].filename, ziel_ordner + name);
        EXPECT_EQ(lesen(ziel_ordner + name).mid(44), lesen(wurzel + sound::rohname(s))) << "the slot's own sound";
    }
}

// A new import does not leave the last one's outcome in the status line, whatever becomes
// of it (here No to replacing the folder's WAVs); the write's notice is not the import's.
TEST_F(Import, NeuerImportLaesstKeinenAltenHinweis) {
    const struct {
        const char* vorher;
        const char* nachher;
    } faelle[] = {{"<705>", ""}, {"<704>", ""}, {"<704>.", ""}, {"<347>", "<347>"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.vorher);
        karte({"eigen.wav"});
        ASSERT_TRUE(schreiben(ziel_ordner + "eigen.wav", "die eigene Quelle"));
        dienste.dialog.antworte_speichern(ziel);
        dienste.dialog.antworte_meldung(Antwort::Nein);
        h.lab_status.set_caption(f.vorher);
        importieren();
        EXPECT_TRUE(dienste.dialog.alles_beantwortet());
        EXPECT_EQ(h.lab_status.caption().toStdString(), f.nachher);
        EXPECT_EQ(h.zustand.projektdatei, "/alt/alt.qtx-4-m") << "nothing imported";
    }
}

// A card that filled since the last write, written again at every room from none to
// enough: afterwards its projekt.bak is that of the write its sounds came from, or there is
// none, the box says so and the backup that belongs beside it is left out too. The import
// refuses such a card and otherwise gives the project of the card's sounds.
TEST_F(Import, ProjektkopieGehoertZuDenSoundsDerKarte) {
    // turm.wav and motor.wav are both made for slot 8; the projekt lambda chooses which one slot 8
    // names.
    const QString turm = wav(8, "turm.wav", 1, 22050, 8, QByteArray(3000, char(0x90)));
    const QString motor = wav(8, "motor.wav", 1, 22050, 8, QByteArray(6000, char(0x20)));
    const QString hupe = wav(12, "hupe.wav", 1, 22050, 8, QByteArray(4000, char(0x50)));
    const QString fahrt = wav(21, "fahrt.wav", 1, 22050, 8, QByteArray(2000, char(0x70)));
    // A: slot 8 the turret. B: slot 8 the engine, slot 12 new, and a copy larger by far
    // than A's (its note), so that the room the old copy gives back does not hold it.
    const auto projekt = [&](bool b) {
        // Every slot is cleared first, so A and B differ only in the slots set here.
        for (int s = 1; s <= projekt::anzahl_slots; ++s) h.soundtabelle[s].filename.clear();
        h.soundtabelle[8].filename = b ? motor : turm;
        h.soundtabelle[21].filename = fahrt;
        if (b) h.soundtabelle[12].filename = hupe;
        // B's 40000-character note makes its project copy far larger than A's.
        h.txt_projektnotiz.set_text(b ? QString(40000, 'B') : QStringLiteral("A"));
        h.zustand.projektdatei.clear();
        h.zustand.projekt_geaendert = false;
    };
    // Writes with the given free space or, with nullopt, with no space set. It returns the first
    // box's text.
    const auto schreiben_lassen = [&](std::optional<std::int64_t> frei) {
        dienste.laufwerke.platz.reset();
        if (frei) dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{*frei, 4096, 8000000000};
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.cmd_daten_uebertragen[0].benutzer_klick();
        const QString text = dienste.dialog.aufrufe.empty() ? QString() : dienste.dialog.aufrufe[0].text;
        // An answer still open after the write is used up here, so it cannot answer a box of a
        // later write.
        if (dienste.dialog.offen() > 0) dienste.dialog.meldung("", "", Symbol::Keins, formular::Knoepfe::Ok);
        return text;
    };
    int ohne_kopie = 0;
    bool ganz = false;
    // Free space grows by one 4096-byte block per step, from none, until a write shows the
    // full-success caption or 100 blocks are tried.
    for (std::int64_t frei = 0; !ganz && frei < 100 * 4096; frei += 4096) {
        SCOPED_TRACE(frei);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        projekt(false);
        // Card A is written with no limit first, and its slot 8 raw and signatures are kept for
        // comparison.
        ASSERT_TRUE(schreiben_lassen(std::nullopt).isEmpty());
        ASSERT_EQ(h.lab_status.caption(), "<347>");
        const QByteArray roh_a = lesen(wurzel + "008.raw"), signaturen_a = lesen(backup("sounds.cfg"));

        projekt(true);
        const QString text = schreiben_lassen(frei);
        ganz = h.lab_status.caption() == "<347>";
        const auto kopie = projekt::IniDatei::lesen(wurzel + "projekt.bak");
        // A nonzero flag means the write of B was refused before anything changed.
        if (h.uebertragung_fehler != 0) {
            // Refused before anything changed: A whole.
            EXPECT_TRUE(text.startsWith("<508>")) << text.toStdString();
            EXPECT_TRUE(lesen(wurzel + "008.raw") == roh_a);
            EXPECT_EQ(kopie.wert("SOUND008", "FILENAME").toStdString(), "turm.wav");
            continue;
        }
        ASSERT_FALSE(lesen(wurzel + "008.raw") == roh_a) << "B's sounds are on the card";
        ASSERT_TRUE(QFileInfo::exists(wurzel + "012.raw"));
        // When a copy is on the card, it must be B's, matching the sounds now on it.
        if (QFileInfo::exists(wurzel + "projekt.bak")) {
            EXPECT_EQ(kopie.wert("SOUND008", "FILENAME").toStdString(), "motor.wav") << "the copy of the sounds on the card";
            EXPECT_EQ(kopie.wert("SOUND012", "FILENAME").toStdString(), "hupe.wav");
            continue;
        }
        // Without a copy, the box lists projekt.bak and backup as left out.
        EXPECT_TRUE(text.startsWith("<215>\r\n\r\n<216>\r\nprojekt.bak\r\nbackup\r\n\r\n<283>\r\n\r\n<217>"))
            << text.toStdString();
        EXPECT_TRUE(lesen(backup("sounds.cfg")) == signaturen_a) << "no backup beside a copy left out";
        // The import is tried on the first card without a copy only; later ones add nothing.
        if (ohne_kopie++ > 0) continue;
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ok);
        importieren();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u) << "no save dialog";
        EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<704>!");
        EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Fehler);
        EXPECT_TRUE(QDir(ziel_ordner).isEmpty());
    }
    // Some step must have had room for the full write, or the card B import below would not be
    // tested.
    ASSERT_TRUE(ganz);
    EXPECT_GT(ohne_kopie, 0) << "a room that holds the sounds but not the copy";

    // With room the card has its copy again: the import gives B.
    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_speichern(ziel);
    importieren();
    EXPECT_EQ(h.lab_status.caption(), "<705>");
    EXPECT_EQ(h.soundtabelle[8].filename, ziel_ordner + "motor.wav");
    EXPECT_EQ(h.soundtabelle[12].filename, ziel_ordner + "hupe.wav");
    EXPECT_EQ(lesen(ziel_ordner + "motor.wav").mid(44), lesen(wurzel + "008.raw"));
    // The 40000-character note came through the import with B's project.
    EXPECT_EQ(h.txt_projektnotiz.text().size(), 40000);
}

// The raw sounds carry their volume, so the file the import makes says 100 % for every
// sound it rebuilt and is otherwise the card's copy line for line: opened again later and
// written, it gives the card the very sounds it came from.
TEST_F(Import, ImportierteDateiTraegtDieLautstaerkeNichtNochmal) {
    // Two slots at volumes other than 100 and one left at its default.
    wav(4, "laut.wav", 1, 22050, 16, QByteArray(4000, char(0x31)), 150);
    wav(6, "leise.wav", 1, 22050, 16, QByteArray(3000, char(0x52)), 80);
    wav(21, "fahrt.wav", 1, 22050, 8, QByteArray(2000, char(0x70)));
    h.zustand.projektdatei = quellen.filePath("quelle.qtx-4-m");
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.lab_status.caption(), "<347>");
    // The card's project copy and the raw of each slot, kept for comparison.
    const QByteArray bak = lesen(wurzel + "projekt.bak");
    std::map<int, QByteArray> roh;
    for (int s : {4, 6, 21}) roh[s] = lesen(wurzel + sound::rohname(s));

    h.zustand.projekt_geaendert = false;
    dienste.dialog.antworte_speichern(ziel);
    importieren();
    ASSERT_EQ(h.lab_status.caption(), "<705>");
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    const auto datei = projekt::IniDatei::lesen(ziel);
    // Every rebuilt slot's VOLUME reads 100 in the imported file.
    for (int s : {4, 6, 21})
        EXPECT_EQ(datei.wert("SOUND" + QString::number(s).rightJustified(3, '0'), "VOLUME").toStdString(), "100") << s;
    // Compared line by line; equal counts show the import added and removed no lines.
    const QList<QByteArray> vorher = bak.split('\n'), nachher = lesen(ziel).split('\n');
    ASSERT_EQ(nachher.size(), vorher.size());
    std::string anders;
    for (qsizetype i = 0; i < vorher.size(); ++i)
        if (vorher[i] != nachher[i]) anders += (vorher[i].trimmed() + " -> " + nachher[i].trimmed() + "; ").toStdString();
    // Only the two changed volumes differ, in slot order; slot 21 already read 100.
    EXPECT_EQ(anders, "VOLUME=150 -> VOLUME=100; VOLUME=80 -> VOLUME=100; ");

    // Another evening: the file opened as any project, written to an empty card.
    ASSERT_TRUE(projekt::projekt_laden(h, ziel));
    EXPECT_EQ(h.soundtabelle[4].volume, 100);
    QDir(wurzel).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(wurzel));
    h.cmd_daten_uebertragen[0].benutzer_klick();
    ASSERT_EQ(h.lab_status.caption(), "<347>");
    // Each raw written from the imported file matches the raw it was rebuilt from, so the volume
    // was not applied a second time.
    for (int s : {4, 6, 21}) EXPECT_TRUE(lesen(wurzel + sound::rohname(s)) == roh[s]) << "slot " << s;
}

}  // namespace
