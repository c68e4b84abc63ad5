// The project reader: refusal, the sound slots, the CV rows with their corrections, the
// sequences, the completion of a load, files of older versions and of the earlier module,
// and start-up with a last project that is refused.

#include "projekt/projekt_laden.h"

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/cv_katalog.h"
#include "projekt/konvertierung.h"
#include "projekt/projektmodell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <algorithm>
#include <memory>

using formular::Antwort;
using hauptfenster::Hauptfenster;

namespace {

const QByteArray kopf = "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n";

// Turns rows joined by "|" into a [CV] section with CRLF line ends, e.g. "CV010=3|CV011=4" gives
// "[CV]\r\nCV010=3\r\nCV011=4\r\n"; an empty argument gives a section with no rows, so every CV
// takes the reader's default.
QByteArray cv_abschnitt(const QByteArray& zeilen) {
    QByteArray z = zeilen;
    z.replace("|", "\r\n");
    return "[CV]\r\n" + z + "\r\n";
}

// Each test gets two fresh temporary folders and a window whose form_load has run, so every load
// starts from the state a user sees after start-up; the window is held by pointer so the start-up
// fixture can build its own later.
class Laden : public testing::Test {
protected:
    // The program folder is set before form_load; the start-up tests show the window reads its
    // settings file (and so the last project) from there.
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(ordner.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        // With the German locale, decimal values come back with a comma, which is why the expected
        // texts read "1,50" or "0,720ms"; TearDown clears it again.
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        fenster = std::make_unique<Hauptfenster>();
        fenster->form_load();
        // The boxes are built from these slots, so the expected messages can be traced: slot 632
        // plus "!" is "Datei fehlt!", slot 297 gives "Keine Projektdatei: '<path>'!", and slot 631
        // plus "." is the status "Fehler.".
        h().sprachtexte[137] = "Falsche Datei";
        h().sprachtexte[297] = "Keine Projektdatei:";
        h().sprachtexte[443] = "Lade";
        h().sprachtexte[631] = "Fehler";
        h().sprachtexte[632] = "Datei fehlt";
    }
    // The window is destroyed before the locale is cleared, so nothing it does while closing runs
    // without the locale the test set.
    void TearDown() override {
        fenster.reset();
        projekt::regional_setzen(std::nullopt);
    }

    Hauptfenster& h() { return *fenster; }
    hauptfenster::KonfigElemente& k() { return fenster->konfig; }

    // Creates missing subfolders first, so names such as "alt.plk.d/Panzer.plk" work; the file is
    // closed when f leaves scope, so the content is on disk before the returned path is loaded.
    QString schreiben(const QString& name, const QByteArray& inhalt) {
        const QString pfad = ordner.filePath(name);
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        return pfad;
    }
    // A project file of this device with the given sections after its header.
    bool laden(const QByteArray& rest, const QString& name = "p.qtx-4-m") {
        return projekt::projekt_laden(h(), schreiben(name, kopf + rest));
    }
    // Combines the fixed header, a [CV] section built from the "|" rows and a load, returning the
    // loader's accept or refuse result.
    bool laden_cv(const QByteArray& zeilen, const QString& name = "p.qtx-4-m") {
        return laden(cv_abschnitt(zeilen), name);
    }

    // Declared first so that the window goes before the services come back.
    testhilfen::DiensteFuerTest dienste;
    // programmordner takes the settings file; ordner takes project files and sound files, so
    // relative sound names resolve inside it.
    QTemporaryDir programmordner;
    QTemporaryDir ordner;
    std::unique_ptr<Hauptfenster> fenster;
};

// --- refusal

TEST_F(Laden, AbgelehnteDateiLaesstDasProjektUnveraendert) {
    // Each case is one way a file can be refused; leer_meldung picks which of the two boxes is
    // expected.
    struct Fall {
        const char* name;
        QByteArray inhalt;  // empty: the file is not written
        bool ordner_statt_datei;
        bool leer_meldung;  // the box of an empty VERSION
    };
    // The first four cases (no file, a folder, no header section, an empty VERSION) all give the
    // "file missing" box; only a VERSION that is present but not accepted gives the "not a project
    // file" box naming the path.
    const Fall faelle[] = {
        {"fehlt.qtx-4-m", {}, false, true},
        {"ordner.qtx-4-m", {}, true, true},
        {"ohne.qtx-4-m", "[CV]\r\nCV010=3\r\n", false, true},
        {"leer.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=\r\n", false, true},
        {"xyz.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=XYZ\r\n[CV]\r\nCV010=3\r\n", false, false},
        {"ohne_blank.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=QTX-4-MTonarix V1.00a\r\n", false, false},
    };
    // Every case first puts a recognisable earlier project in place, so any field the refused load
    // touched would show.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QString pfad = ordner.filePath(f.name);
        if (f.ordner_statt_datei)
            QDir().mkpath(pfad);
        else if (!f.inhalt.isEmpty())
            schreiben(f.name, f.inhalt);
        h().zustand.projektdatei = "/alt/alt.qtx-4-m";
        h().zustand.projektordner = "/alt/";
        h().set_caption("alter Titel");
        h().zustand.projekt_geaendert = true;
        h().zustand.sd_import_aktiv = true;
        h().version_plk = 42;
        k().txt_cv[10].set_text("7");
        // The fake dialog is given its answer in advance, because the refusal box waits for one.
        dienste.dialog.antworte_meldung(Antwort::Ok);

        EXPECT_FALSE(projekt::projekt_laden(h(), pfad));

        // The last box shown must be the refusal, whichever earlier boxes there were.
        ASSERT_FALSE(dienste.dialog.aufrufe.empty());
        const auto& box = dienste.dialog.aufrufe.back();
        EXPECT_EQ(box.symbol, formular::Symbol::Fehler);
        if (f.leer_meldung) {
            EXPECT_EQ(box.text, "Datei fehlt!");
            EXPECT_EQ(box.titel, "Fehler");
        } else {
            EXPECT_EQ(box.text, "Keine Projektdatei: '" + pfad + "'!");
            EXPECT_EQ(box.titel, "Falsche Datei");
        }
        EXPECT_EQ(h().lab_status.caption(), "Fehler.");
        // sd_import_aktiv is the one flag a refused load still clears; everything else, including
        // the changed flag and the caption, must survive.
        EXPECT_FALSE(h().zustand.sd_import_aktiv);
        EXPECT_EQ(h().zustand.projektdatei, "/alt/alt.qtx-4-m");
        EXPECT_EQ(h().zustand.projektordner, "/alt/");
        EXPECT_EQ(h().caption(), "alter Titel");
        EXPECT_TRUE(h().zustand.projekt_geaendert);
        EXPECT_FALSE(h().zustand.laden_aktiv);
        EXPECT_EQ(h().version_plk, 42);
        EXPECT_EQ(k().txt_cv[10].text(), "7");
        EXPECT_FALSE(h().bar_fortschritt[1].visible());
    }
}

// A version is accepted when it begins, ignoring case, with "QTX-4-M " including the blank, or
// with "PLK-QA-5": "QTX-4-M" alone, "QTX-4-MX" and a leading blank are refused.
TEST_F(Laden, VersionsanfangOhneRuecksichtAufGrossschreibung) {
    for (const char* v : {"qtx-4-m tonarix v1.00a", "QTX-4-M ", "PLK-QA-5", "plk-qa-5 V0.80"}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(projekt::version_akzeptiert(v));
    }
    for (const char* v : {"", "XYZ", "QTX-4-M", "QTX-4-MX", " QTX-4-M x", "PLK-QA-4"}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(projekt::version_akzeptiert(v));
    }
    // Section and key names are matched without regard to case as well, so a header written all in
    // lower case loads.
    EXPECT_TRUE(projekt::projekt_laden(h(), schreiben("klein.qtx-4-m", "[soundmodul]\r\nversion=qtx-4-m tonarix v1.00a\r\n")));
    EXPECT_TRUE(projekt::projekt_laden(h(), schreiben("alt.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=PLK-QA-5\r\n")));
}

#ifdef Q_OS_UNIX
// ist_datei is true only for a regular file: a FIFO, a device, a folder, a missing path and an
// empty string are all false.
TEST_F(Laden, GeraeteUndFifosGeltenAlsFehlendeDateien) {
    const QString fifo = ordner.filePath("fifo");
    // Mode 0600 makes the FIFO readable by the test user, so a refusal cannot come from missing
    // rights.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(projekt::ist_datei(fifo));
    EXPECT_FALSE(projekt::ist_datei("/dev/null"));
    EXPECT_FALSE(projekt::ist_datei(ordner.path()));
    EXPECT_FALSE(projekt::ist_datei(ordner.filePath("nichts")));
    EXPECT_FALSE(projekt::ist_datei(QString()));
    EXPECT_TRUE(projekt::ist_datei(schreiben("da.wav", "RIFF")));

    // A FIFO as the project would block a reader for good; it reads as a missing file.
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_laden(h(), fifo));
    EXPECT_EQ(dienste.dialog.aufrufe.back().text, "Datei fehlt!");
}
#endif

// --- sound slots

TEST_F(Laden, SoundslotsLautstaerkeUndGanzzahlen) {
    // Each case loads slot 7 after presetting it, so a value the loader skips shows up as the
    // preset.
    struct Fall {
        const char* zeilen;
        bool sd_import;
        int volume, mode;
    };
    const int vorher_volume = 77, vorher_mode = 3;
    // The cases trace the rules: a missing key gives volume 100 and mode 0; a volume below 10
    // falls back to 100, while 10 and 250 are kept; 250 under SD import becomes 100; a number
    // outside the signed 16-bit range (40000, -32769) leaves the slot as it was unless SD import
    // is on; halves round to even, so 2.5 gives 2 and 3.5 gives 4; "1,5" reads as 1 and "x" as 0.
    const Fall faelle[] = {
        {"VOLUME=5", false, 100, 0},
        {"", false, 100, 0},
        {"VOLUME=9", false, 100, 0},
        {"VOLUME=10", false, 10, 0},
        {"VOLUME=-20", false, 100, 0},
        {"VOLUME=250", false, 250, 0},
        {"VOLUME=250", true, 100, 0},
        {"VOLUME=40000", false, vorher_volume, 0},
        {"VOLUME=40000", true, 100, 0},
        {"MODE=2.5", false, 100, 2},
        {"MODE=3.5", false, 100, 4},
        {"MODE=1,5", false, 100, 1},
        {"MODE= 2", false, 100, 2},
        {"MODE=x", false, 100, 0},
        {"MODE=40000", false, 100, vorher_mode},
        {"MODE=-32768", false, 100, -32768},
        {"MODE=-32769", false, 100, vorher_mode},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.zeilen) + (f.sd_import ? " (SD import)" : ""));
        // The preset of 77 and 3 is written again on every pass, since the loader replaced it in
        // the case before.
        h().soundtabelle[7].volume = vorher_volume;
        h().soundtabelle[7].mode = vorher_mode;
        h().zustand.sd_import_aktiv = f.sd_import;
        ASSERT_TRUE(laden(QByteArray("[SOUND007]\r\n") + f.zeilen + "\r\n"));
        EXPECT_EQ(h().soundtabelle[7].volume, f.volume);
        EXPECT_EQ(h().soundtabelle[7].mode, f.mode);
        // The SD import flag is cleared after each load, whatever it was before.
        EXPECT_FALSE(h().zustand.sd_import_aktiv);
    }
}

// The description is trimmed, a bare name gets the project file's folder, a full path is kept, and
// a slot with no section is emptied with volume 100.
TEST_F(Laden, SoundslotFelder) {
    // The check after the load keeps only sounds that exist.
    const QString b = ordner.path() + "/sounds/b.wav";
    ASSERT_TRUE(testhilfen::wav_anlegen(ordner.path() + "/a.wav"));
    ASSERT_TRUE(testhilfen::wav_anlegen(b));
    ASSERT_TRUE(laden("[SOUND001]\r\nBESCHREIBUNG=  Anlassen \r\nFILENAME=a.wav\r\nAUSGANG=-32768\r\n"
                      "SEQUENZ=256\r\nMODE=3\r\nVOLUME=150\r\n"
                      "[SOUND163]\r\nFILENAME=" + b.toUtf8() + "\r\n"));
    const auto& s = h().soundtabelle[1];
    EXPECT_EQ(s.beschreibung, "Anlassen");
    EXPECT_EQ(s.filename, ordner.path() + "/a.wav");
    EXPECT_EQ(s.ausgang, -32768);
    EXPECT_EQ(s.sequenz, 256);
    EXPECT_EQ(s.mode, 3);
    EXPECT_EQ(s.volume, 150);
    EXPECT_EQ(h().soundtabelle[163].filename, b);
    EXPECT_EQ(h().soundtabelle[2].filename, "");
    EXPECT_EQ(h().soundtabelle[2].volume, 100);
}

// soundpfad_ergaenzen puts the folder of the project path in front of a relative name with a
// backslash; a drive letter path, a path beginning with two backslashes and an empty name are
// returned unchanged.
TEST_F(Laden, DateinameBekommtDenOrdnerDerProjektdatei) {
    const QString projekt = "C:\\P\\x.qtx-4-m";
    const struct {
        const char* gespeichert;
        QString erwartet;
    } faelle[] = {
        {"a.wav", "C:\\P\\a.wav"},
        {"sub\\a.wav", "C:\\P\\sub\\a.wav"},
        {"D:\\s\\a.wav", "D:\\s\\a.wav"},
        {"\\\\server\\s\\a.wav", "\\\\server\\s\\a.wav"},
        {"x\\\\a.wav", "x\\\\a.wav"},
        {"", ""},
        // ":\" right at the start is no drive.
        {":\\a.wav", "C:\\P\\:\\a.wav"},
#ifdef Q_OS_UNIX
        {"/home/s/a.wav", "/home/s/a.wav"},
#endif
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        EXPECT_EQ(projekt::soundpfad_ergaenzen(f.gespeichert, projekt), f.erwartet);
    }
}

// --- section CV

TEST_F(Laden, FelderMitVorgabenUndKorrekturen) {
    // The first case, an empty section, lists the default each field gets when its key is missing;
    // the later cases each load only the rows they name, the rest taking those defaults.
    struct Fall {
        QByteArray zeilen;
        std::vector<std::pair<int, QString>> erwartet;  // txt_cv index, text
    };
    // Worked corrections: "142.5" in CV016 comes back as "142,5" but CV017 cuts "142,5" to "142";
    // CV096 accepts "1,75" but not "1.75"; CV212 rounds "6,25" to "6,3"; CV126 pads to four digits
    // ("12" gives "0012") and turns "-1" into "0000"; a value outside a field's range takes that
    // field's default, e.g. CV131=1 gives "20".
    const Fall faelle[] = {
        {"", {{10, "1"}, {13, "1"}, {91, "0"}, {16, "0"}, {44, "0"}, {130, "60"}, {131, "20"},
              {132, "20"}, {133, "60"}, {96, "1,50"}, {97, "5"}, {98, "150"}, {210, "100"},
              {212, "5,0"}, {213, "5,5"}, {218, "30"}, {265, "100"}, {401, "2"}, {480, ""},
              {702, "100"}, {126, "0000"}, {200, "5"}, {214, "10"}, {174, "1"}}},
        {"CV010=abc|CV091= 7 |CV480=x", {{10, "abc"}, {91, "7"}, {480, "x"}}},
        {"CV016=142.5|CV017=142,5|CV047=1e2", {{16, "142,5"}, {17, "142"}, {47, "100"}}},
        {"CV131=1|CV590=1|CV593=1,0|CV594=7", {{131, "20"}, {590, "60"}, {593, "60"}, {594, "7"}}},
        {"CV096=3|CV097=0|CV098=59", {{96, "1,50"}, {97, "5"}, {98, "150"}}},
        {"CV096=1,75|CV097=7,5|CV098=60", {{96, "1,75"}, {97, "7"}, {98, "60"}}},
        {"CV096=1.75", {{96, "1,50"}}},
        {"CV210=0|CV218=0", {{210, "100"}, {218, "30"}}},
        {"CV210=80|CV218=25", {{210, "80"}, {218, "25"}}},
        {"CV212=20|CV213=3", {{212, "5,0"}, {213, "5,5"}}},
        {"CV212=6,25|CV213=14", {{212, "6,3"}, {213, "14,0"}}},
        // The field's own range, 4,5 - 18,0: what a preset or the user set comes back.
        {"CV212=14,2|CV213=18", {{212, "14,2"}, {213, "18,0"}}},
        {"CV212=18,1|CV213=4,5", {{212, "5,0"}, {213, "4,5"}}},
        {"CV126=12", {{126, "0012"}}},
        {"CV126=-1", {{126, "0000"}}},
        {"CV200=0|CV201=3|CV214=4", {{200, "5"}, {201, "3"}, {214, "4"}}},
        {"CV262=9|CV263=10", {{262, "40"}, {263, "10"}}},
        {"CV262=10|CV263=10", {{262, "40"}, {263, "10"}}},
        {"CV262=30|CV263=3", {{262, "30"}, {263, "10"}}},
        {"CV262=x|CV263=8", {{262, "40"}, {263, "10"}}},
        {"CV262=30|CV263=8|CV264=15|CV265=90", {{262, "30"}, {263, "8"}, {264, "15"}, {265, "90"}}},
        {"CV401=0|CV402=abc", {{401, "2"}, {402, "2"}}},
        {"CV401=7|CV402=0,5", {{401, "7"}, {402, "0,5"}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeilen.toStdString());
        ASSERT_TRUE(laden_cv(f.zeilen));
        for (const auto& [cv, text] : f.erwartet) EXPECT_EQ(k().txt_cv[cv].text(), text) << "CV" << cv;
    }
    // The two boxes are set from CV200 and CV201 while the section is read, so their state is
    // checked after a load of exactly those rows.
    ASSERT_TRUE(laden_cv("CV200=0|CV201=3"));
    EXPECT_FALSE(k().chk_blinker_auto_off->ist_an());
    EXPECT_TRUE(k().chk_bremslichtnachleuchten->ist_an());
}

// Each case presets one list or slider, loads a single row and compares the index or value
// afterwards, so "kept" and "corrected" can be told apart.
TEST_F(Laden, ListenUndRegler) {
    struct Fall {
        QByteArray zeile;
        std::function<int()> lesen;
        std::function<void(int)> vorher_setzen;
        int vorher, erwartet;
    };
    // The accessors hold references to widgets of the window, which lives for the whole test, so
    // the stored functions stay valid across the loop.
    auto liste = [](formular::Liste& l) {
        return std::pair<std::function<int()>, std::function<void(int)>>{
            [&l] { return l.list_index(); }, [&l](int i) { l.set_list_index(i); }};
    };
    auto regler = [](formular::Schieberegler& s) {
        return std::pair<std::function<int()>, std::function<void(int)>>{
            [&s] { return s.wert(); }, [&s](int w) { s.set_wert(w); }};
    };
    // The rows for this list show the reading: halves round to even (2.5 gives 2, 3.5 gives 4),
    // "1,5" reads as 1, anything from 6 to 32767 ends on the last index 6, -1 is kept as no
    // selection, and 40000 leaves the list alone.
    auto& l211 = *k().cmb_lautstaerkereduzierung;
    const auto sbus = liste(k().cmb_sbus[0]);
    std::vector<Fall> faelle;
    auto fall = [&](QByteArray zeile, auto zugriff, int vorher, int erwartet) {
        faelle.push_back({zeile, zugriff.first, zugriff.second, vorher, erwartet});
    };
    fall("CV211=2.5", liste(l211), 5, 2);
    fall("CV211=3.5", liste(l211), 5, 4);
    fall("CV211=1,5", liste(l211), 5, 1);
    // Older lists had ten entries; the controller knows seven.
    fall("CV211=6", liste(l211), 2, 6);
    fall("CV211=7", liste(l211), 2, 6);
    fall("CV211=9", liste(l211), 2, 6);
    fall("CV211=32767", liste(l211), 2, 6);
    fall("CV211=40000", liste(l211), 2, 2);  // no whole number of the file form
    fall("CV211=-1", liste(l211), 2, -1);
    // Other lists treat values differently: -1 selects index 0 in some lists and is kept in
    // CV014's list, and an index past the end is ignored in one list and turned into 0 in another
    // (CV790=17).
    fall("CV162=60", liste(k().cmb_pwm[0]), 5, 5);
    fall("CV162=-1", liste(k().cmb_pwm[0]), 5, 0);
    fall("CV150=-1", liste(k().cmb_ausgang[0]), 5, 0);
    fall("CV322=-3", liste(k().cmb_servo_direkt[2]), 5, 0);
    fall("CV706=-1", liste(*k().cmb_battleunit), 2, 0);
    fall("CV014=-1", liste(*k().cmb_fg_vw), 2, -1);
    fall("CV790=16", sbus, 3, 16);
    fall("CV790=17", sbus, 3, 0);
    fall("CV790=-1", sbus, 3, 0);
    fall("CV790=-5", sbus, 3, 3);
    fall("CV902=0", liste(k().cmb_pad_typ[0]), -1, 0);
    fall("CV902=1", liste(k().cmb_pad_typ[0]), -1, -1);
    // Some stored indexes are mapped, not taken as they stand: CV090=2 selects index 13, while 4
    // leaves the list as it was.
    fall("CV090=2", liste(*k().cmb_nautic_typ), 5, 13);
    fall("CV090=4", liste(*k().cmb_nautic_typ), 5, 5);
    // Slider rows also vary: CV660=500 is replaced by 1500 and 1700 is kept; CV680=25 gives 10;
    // CV320=0 leaves the slider as it was.
    fall("CV660=500", regler(k().sli_servo[12]), 1200, 1500);
    fall("CV660=1700", regler(k().sli_servo[12]), 1200, 1700);
    fall("CV300=2500", regler(k().sli_servo[0]), 1200, 1200);  // outside 1000..2000
    fall("CV680=25", regler(k().sli_servo[22]), 5, 10);
    fall("CV320=0", regler(k().sli_servo[10]), 5, 5);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile.toStdString());
        // The preset is checked before the load, so a case that expects the old value proves the
        // load skipped it, not that the preset failed.
        f.vorher_setzen(f.vorher);
        ASSERT_EQ(f.lesen(), f.vorher);
        ASSERT_TRUE(laden_cv(f.zeile));
        EXPECT_EQ(f.lesen(), f.erwartet);
    }
}

// The battery type and the gear counts preset thresholds when they are read; the
// thresholds stored are read after them and win.
TEST_F(Laden, GespeicherteSchwellenGehenVorAkkuvorgabeUndGangverteilung) {
    // The rows come in an order in which the battery type and gear counts would preset thresholds;
    // the stored CV016..CV023 and CV212/CV213 must still be what ends up in the fields.
    ASSERT_TRUE(laden_cv("CV044=127|CV014=2|CV015=4|CV016=100|CV017=110|CV018=120|CV019=130|"
                         "CV020=90|CV021=80|CV022=70|CV023=60|CV048=15|CV212=6,0|CV213=8,0"));
    EXPECT_EQ(k().cmb_akku->list_index(), 15);
    EXPECT_EQ(k().txt_cv[213].text(), "8,0");
    EXPECT_EQ(k().txt_cv[212].text(), "6,0");
    EXPECT_EQ(k().cmb_fg_vw->list_index(), 2);
    EXPECT_EQ(k().cmb_fg_rw->list_index(), 4);
    const char* const erwartet[] = {"100", "110", "120", "130", "90", "80", "70", "60"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(k().txt_cv[16 + i].text(), erwartet[i]) << "CV0" << 16 + i;
    // Changing lists during the load sets off their change handlers, yet the project must not
    // count as changed once the load is done.
    EXPECT_FALSE(h().zustand.projekt_geaendert);
    EXPECT_FALSE(h().zustand.laden_aktiv);
}

// Box groups are fed bit by bit from their CV; entries that no key feeds, such as s_seq_pos[0][0],
// keep what they held.
TEST_F(Laden, BitsUndWasKeinSchluesselSpeist) {
    k().opt_cv_473[2].set_wert(true);
    k().chk_cv005[8].set_wert(1);
    h().s_seq_pos[0][0] = "Zeile 0";
    // CV006=4 ties the servo 1 option groups to their second entry, as the two checks on
    // opt_servo1 below show.
    ASSERT_TRUE(laden_cv("CV473=0|CV476=255|CV472=8|CV478=0|CV006=4"));
    EXPECT_TRUE(k().opt_cv_473[2].wert()) << "a group without a set bit keeps its choice";
    // The bus receivers exclude each other: the last one read stays. Bit 3 (hazard lights
    // after the hazard brake light) needs the hazard brake light, which CV472 does not
    // tick: it ends disabled and clear, as its rule leaves it.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(k().chk_cv476[b].ist_an(), b >= 2 && b != 3) << b;
    EXPECT_FALSE(k().chk_cv476[3].enabled());
    EXPECT_TRUE(k().chk_cv472[3].ist_an());
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(k().opt_cv_478[i].wert()) << i;
    EXPECT_TRUE(k().opt_servo1[1].wert());
    EXPECT_TRUE(k().opt_servo1_s[1].wert());
    EXPECT_TRUE(k().chk_cv005[8].ist_an());
    EXPECT_EQ(h().s_seq_pos[0][0], "Zeile 0");

    // A value outside the 16-bit range leaves every box of the CV as it was.
    ASSERT_TRUE(laden_cv("CV476=70000"));
    // Reading CV472 again (no key: its default) took bit 3 away before CV476 was read.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(k().chk_cv476[b].ist_an(), b >= 2 && b != 3) << b;
}

// The list checks show that values past the usual channel count are held only when a bus receiver
// is chosen; the changed flag stays false although lists were rebuilt during the load.
TEST_F(Laden, BusempfaengerUndNauticMemoryNachDemLaden) {
    // With S-BUS the lists offer channels 9..16 before the channels are read.
    ASSERT_TRUE(laden_cv("CV476=2|CV095=12|CV322=11|CV683=13|CV216=16|CV691=3"));
    EXPECT_EQ(h().xts_prop.anzahl(), 14);
    EXPECT_EQ(k().cmb_fahrsound_2->list_index(), 12);
    EXPECT_EQ(k().cmb_servo_direkt[2].list_index(), 11);
    EXPECT_EQ(k().cmb_servo_direkt[5].list_index(), 13);
    EXPECT_EQ(k().cmb_prop_volume->list_index(), 16);
    EXPECT_EQ(k().cmb_motor[0].list_index(), 3);
    EXPECT_FALSE(h().zustand.projekt_geaendert);

    // Without a bus receiver those channels cannot be held; a Memory tick on a function
    // that takes none is cleared once the rows are released.
    ASSERT_TRUE(laden_cv("CV476=0|CV005=16|CV053=45|CV054=12|CV353=24|CV095=12"));
    EXPECT_EQ(h().xts_prop.anzahl(), 6);
    EXPECT_EQ(k().cmb_fahrsound_2->list_index(), 0);
    EXPECT_EQ(k().uctr_funktion[9].funktion_nr(), 45);
    EXPECT_FALSE(k().chk_nautic_memory[3].ist_an());
    EXPECT_FALSE(k().chk_nautic_memory[3].enabled());
    EXPECT_TRUE(k().chk_nautic_memory[4].ist_an());
    EXPECT_TRUE(k().chk_nautic_memory[4].enabled());
    EXPECT_FALSE(h().zustand.projekt_geaendert);
}

// CV006=32 and CV471=16 enable the extended travel of some servos; without it a stored 2200 for
// servo 1 is replaced by 1500.
TEST_F(Laden, ServowegVorDenPositionenUndFunktionenVorDenParametern) {
    // The travel boxes come first, so positions of the extended range are kept.
    ASSERT_TRUE(laden_cv("CV006=32|CV310=750|CV312=2250|CV471=16|CV660=720|CV668=2290|CV300=2200"));
    EXPECT_EQ(k().sli_servo[5].wert(), 750);
    EXPECT_EQ(k().sli_servo[6].wert(), 2250);
    EXPECT_EQ(k().sli_servo[12].wert(), 720);
    EXPECT_EQ(k().sli_servo[16].wert(), 2290);
    EXPECT_EQ(k().sli_servo[0].wert(), 1500) << "servo 1 has no extended travel";
    // The label shows the slider value in milliseconds with three decimals and the locale's comma,
    // so 720 reads "0,720ms".
    EXPECT_EQ(k().lab_servo[12].caption(), "0,720ms");
    EXPECT_TRUE(k().chk_servoweg[1].ist_an());
    EXPECT_FALSE(k().chk_servoweg[0].ist_an());

    // The function's starting values give way to the parameters the file holds.
    ASSERT_TRUE(laden_cv("CV152=17|CV176=0|CV188=0|CV164=30"));
    EXPECT_EQ(k().cmb_ausgang[2].list_index(), 17);
    EXPECT_EQ(k().txt_cv[176].text(), "0");
    EXPECT_EQ(k().txt_cv[188].text(), "0");
    EXPECT_EQ(k().cmb_pwm[2].list_index(), 30);
    EXPECT_TRUE(k().txt_cv[176].visible());
    EXPECT_FALSE(h().zustand.projekt_geaendert);
}

// Ten points per curve are stored across CV750..CV789; txt_gas_v and txt_gas_r indexes 0..9 and
// 10..19 are filled from them, and the third point of the second curve, "0,5", is below one.
TEST_F(Laden, GaskurveMitPunktUnterEinsWirdZurueckgesetzt) {
    std::vector<int> resets;  // the curve tab active at each reset
    // The reset button is replaced by a recorder, so the reset does nothing else and the values
    // read before the break stay visible.
    k().cmd_reset[4].bei_klick = [&] { resets.push_back(h().xts_gaskurve.aktiver_tab()); };
    for (int i = 0; i < 20; ++i) {
        k().txt_gas_v[i].set_text("99");
        k().txt_gas_r[i].set_text("99");
    }
    QByteArray zeilen;
    for (int i = 0; i < 10; ++i) {
        zeilen += "CV" + QByteArray::number(750 + i) + "=" + QByteArray::number(10 * i + 5) + "|";
        zeilen += "CV" + QByteArray::number(760 + i) + "=" + QByteArray::number(10 * i + 6) + "|";
        zeilen += "CV" + QByteArray::number(770 + i) + "=" + (i == 2 ? "0,5" : "30") + "|";
        zeilen += "CV" + QByteArray::number(780 + i) + "=40|";
    }
    // The bad point triggers one reset of the second curve (tab 1), and reading stops there, so
    // txt_gas_v[13] keeps its preset "99".
    ASSERT_TRUE(laden_cv(zeilen));
    EXPECT_EQ(resets, std::vector<int>{1});
    EXPECT_EQ(k().txt_gas_v[9].text(), "95");
    EXPECT_EQ(k().txt_gas_r[9].text(), "96");
    EXPECT_EQ(k().txt_gas_v[12].text(), "0");
    EXPECT_EQ(k().txt_gas_r[12].text(), "40");
    EXPECT_EQ(k().txt_gas_v[13].text(), "99") << "the rest of a broken curve is not read";

    resets.clear();
    // With no rows at all, both curves are reset in the order 0, 1, whichever tab was active
    // before.
    h().xts_gaskurve.set_aktiver_tab(1);
    ASSERT_TRUE(laden_cv(""));
    EXPECT_EQ(resets, (std::vector<int>{0, 1}));
}

// Versions below 0.81 and a version text with no number are converted: function 47 becomes 73 and
// output 14 becomes 17; the function in the F_SEQ row stays 47 in every case, so sequences are not
// renumbered.
TEST_F(Laden, AlteVersionenWerdenUmnummeriert) {
    struct Fall {
        const char* version;
        int plk, funktion, ausgang;
    };
    const Fall faelle[] = {
        {"QTX-4-M Tonarix V0.80", 80, 73, 17},
        {"QTX-4-M Tonarix V0.81", 81, 47, 14},
        {"QTX-4-M Tonarix", 0, 73, 17},
        {"QTX-4-M Tonarix v1.00a", 100, 47, 14},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.version);
        ASSERT_TRUE(projekt::projekt_laden(h(), schreiben(
            "v.qtx-4-m", QByteArray("[SOUNDMODUL]\r\nVERSION=") + f.version +
                             "\r\n[CV]\r\nCV050=47\r\nCV150=14\r\nCV360=-1\r\n"
                             "[F_SEQ 01]\r\nS01=47;1;1\r\n")));
        EXPECT_EQ(h().version_plk, f.plk);
        EXPECT_EQ(k().uctr_funktion[6].funktion_nr(), f.funktion);
        EXPECT_EQ(k().uctr_funktion[30].funktion_nr(), 0) << "-1 is no function";
        EXPECT_EQ(k().cmb_ausgang[0].list_index(), f.ausgang);
        EXPECT_EQ(h().sequenzen.f_seq(1)[projekt::f_seq_feld::funktion(1)], 47);
    }
}

// convert_funktion and convert_ausgang map numbers only for version 80; for 81 or 100 each number
// comes back unchanged.
TEST_F(Laden, Umnummerierungstabellen) {
    using projekt::convert_ausgang;
    using projekt::convert_funktion;
    const std::pair<int, int> funktionen[] = {{-5, -5}, {0, 0},   {20, 20}, {21, 31}, {34, 44},
                                              {35, 47}, {37, 49}, {38, 51}, {42, 55}, {43, 66},
                                              {44, 69}, {46, 71}, {47, 73}, {48, 79}, {55, 86},
                                              {56, 89}, {62, 95}, {63, 63}, {200, 200}};
    for (auto [alt, neu] : funktionen) {
        EXPECT_EQ(convert_funktion(alt, 80), neu) << alt;
        EXPECT_EQ(convert_funktion(alt, 81), alt) << alt;
    }
    // The output table maps e.g. 5 to 6, 13 to 14 and 14 to 17; the last pair shows the same shift
    // applied 64 higher, 78 to 81.
    const std::pair<int, int> ausgaenge[] = {{0, 0},   {4, 4},   {5, 6},   {13, 14}, {14, 17},
                                             {15, 18}, {16, 23}, {17, 24}, {18, 26}, {19, 27},
                                             {20, 20}, {63, 63}, {69, 70}, {64 + 14, 64 + 17}};
    for (auto [alt, neu] : ausgaenge) {
        EXPECT_EQ(convert_ausgang(alt, 80), neu) << alt;
        EXPECT_EQ(convert_ausgang(alt, 100), alt) << alt;
    }
    // version_aus takes the number after the "V" as major times 100 plus the part after the dot
    // read as a whole number: "V1.00a" gives 100, "V0.95" gives 95, "v2.1" gives 201, and a text
    // with no number gives 0.
    const std::pair<const char*, int> versionen[] = {
        {"QTX-4-M Tonarix V1.00a", 100}, {"x V0.95", 95}, {"PLK-QA-5 V0.80", 80},
        {"PLK-QA-5", 0},                 {"V", 0},        {"v2.1", 201}};
    for (auto [text, nr] : versionen) EXPECT_EQ(projekt::version_aus(text), nr) << text;
}

// --- sequences

TEST_F(Laden, AusgangssequenzenMitGrenzenUndKurzenListen) {
    namespace af = projekt::a_seq_feld;
    // r points at the raw bytes of sequence 2; the presets below make bytes the loader skips stand
    // out with the value 9 or 7.
    std::uint8_t* r = h().sequenzen.a_seq(2);
    r[af::schleife_ende] = 7;
    r[af::ausgang_benutzt + 2] = 9;
    r[af::pegel_index(9, 5)] = 9;
    for (int k = 1; k <= 36; ++k) r[af::dauer + k - 1] = 9;
    // The section's values trace the rules: STEPS=0 becomes 10, LOOP_START=-4 becomes 1, an output
    // flag of 256 is skipped and -1 becomes 0, a duration of 0 or a missing one becomes 1, and
    // outputs missing from the short level row get 0.
    ASSERT_TRUE(laden("[A_SEQ 02]\r\nSTEPS=0\r\nLOOP_START=-4\r\nLOOP_STOP=300\r\nSOFORTSTOP=1\r\n"
                      "AUSGANG=1;0;256;1;-1;1;1;1;1;1\r\n"
                      "DAUER=5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;5;0\r\n"
                      "S05_A=10;20;30\r\n"));
    EXPECT_EQ(r[af::schritte], 10);
    EXPECT_EQ(r[af::schleife_start], 1);
    EXPECT_EQ(r[af::schleife_ende], 7) << "a byte above 255 is skipped";
    EXPECT_EQ(r[af::sofortstopp], 1);
    EXPECT_EQ(r[af::ausgang_benutzt + 0], 1);
    EXPECT_EQ(r[af::ausgang_benutzt + 2], 9);
    EXPECT_EQ(r[af::ausgang_benutzt + 4], 0);
    for (int m = 11; m <= 16; ++m) EXPECT_EQ(r[af::ausgang_benutzt + m - 1], 0) << m;
    EXPECT_EQ(r[af::dauer + 0], 5);
    for (int k = 20; k <= 36; ++k) EXPECT_EQ(r[af::dauer + k - 1], 1) << k;
    EXPECT_EQ(r[af::pegel_index(1, 5)], 10);
    EXPECT_EQ(r[af::pegel_index(3, 5)], 30);
    for (int m = 4; m <= 16; ++m) EXPECT_EQ(r[af::pegel_index(m, 5)], 0) << m;

    // A missing section gives the defaults.
    const std::uint8_t* r1 = h().sequenzen.a_seq(1);
    EXPECT_EQ(r1[af::schritte], 10);
    EXPECT_EQ(r1[af::schleife_start], 1);
    EXPECT_EQ(r1[af::schleife_ende], 10);
    EXPECT_EQ(r1[af::dauer + 35], 1);
}

TEST_F(Laden, FunktionssequenzenUndServosequenzen) {
    namespace ff = projekt::f_seq_feld;
    // Rows of a function sequence hold function;on/off;duration: S01 leaves the duration at 1, S02
    // turns -4 and -1 into 0 and a duration of 0 into 1, S03 ignores its fourth value; the "_2"
    // and "_1" suffixes of the servo sections select the second and first column.
    ASSERT_TRUE(laden("[F_SEQ 08]\r\nSTEPS=36\r\nOPTION=2\r\nS01=5;1\r\nS02=-4;-1;0\r\nS03=200;1;7;9\r\n"
                      "[S_SEQ_POS_2]\r\nS10=1,700 ms\r\n[S_SEQ_SPEED_1]\r\nS01=0,5 s\r\n"));
    const std::uint8_t* r = h().sequenzen.f_seq(8);
    EXPECT_EQ(r[ff::schritte], 36);
    EXPECT_EQ(r[ff::schleife_start], 1);
    EXPECT_EQ(r[ff::schleife_ende], 10);
    EXPECT_EQ(r[ff::modus], 2);
    EXPECT_EQ(r[ff::funktion(1)], 5);
    EXPECT_EQ(r[ff::ein_aus(1)], 1);
    EXPECT_EQ(r[ff::dauer(1)], 1);
    EXPECT_EQ(r[ff::funktion(2)], 0);
    EXPECT_EQ(r[ff::ein_aus(2)], 0);
    EXPECT_EQ(r[ff::dauer(2)], 1);
    EXPECT_EQ(r[ff::funktion(3)], 0) << "no function has the number 200";
    EXPECT_EQ(r[ff::ein_aus(3)], 1);
    EXPECT_EQ(r[ff::dauer(3)], 7);
    EXPECT_EQ(h().s_seq_pos[10][1], "1,700 ms");
    // The column the file does not name keeps the reader's defaults, "1,500 ms" for positions and
    // "0,1 s" for speeds.
    EXPECT_EQ(h().s_seq_pos[10][0], "1,500 ms");
    EXPECT_EQ(h().s_seq_speed[1][0], "0,5 s");
    EXPECT_EQ(h().s_seq_speed[1][1], "0,1 s");
}

// A step's function is a function number 0..154 and no function sequence after any load:
// another becomes none; one a byte cannot hold leaves the byte as it was, like every
// sequence byte.
TEST_F(Laden, SchrittfunktionIstEineFunktionsnummer) {
    namespace ff = projekt::f_seq_feld;
    // 154 and 129 and 138 are kept; 155, 255, 130 and 137 become 0; 256 does not fit a byte, so
    // the preset 17 stays.
    const std::pair<const char*, int> faelle[] = {{"154", 154}, {"155", 0}, {"255", 0}, {"256", 17},
                                                  {"129", 129}, {"130", 0}, {"137", 0}, {"138", 138}};
    for (const auto& [wert, funktion] : faelle) {
        SCOPED_TRACE(wert);
        // The preset of 17 goes back in on every pass, so a byte the loader skips is told apart
        // from one it set to 0.
        h().sequenzen.f_seq(2)[ff::funktion(5)] = 17;
        ASSERT_TRUE(laden(QByteArray("[F_SEQ 02]\r\nS05=") + wert + ";1;3\r\n"));
        EXPECT_EQ(h().sequenzen.f_seq(2)[ff::funktion(5)], funktion);
    }
}

// A damaged sequence header is brought into the range the controller takes, for both
// kinds, so it is never written on as it came.
TEST_F(Laden, SequenzkopfWirdInSeineGrenzenGebracht) {
    struct Fall {
        const char* kopf;
        int schritte, start, ende;
    };
    // Worked clamps: 200 steps become 36; a loop end past the steps becomes the step count; an end
    // before the start becomes the start; a start past the steps pulls both start and end down to
    // the step count (9 with 5 steps gives 5 and 5).
    const Fall faelle[] = {
        {"STEPS=200\r\nLOOP_START=1\r\nLOOP_STOP=10", 36, 1, 10},
        {"STEPS=10\r\nLOOP_START=1\r\nLOOP_STOP=60", 10, 1, 10},
        {"STEPS=10\r\nLOOP_START=8\r\nLOOP_STOP=3", 10, 8, 8},
        {"STEPS=5\r\nLOOP_START=9\r\nLOOP_STOP=9", 5, 5, 5},
        {"STEPS=36\r\nLOOP_START=2\r\nLOOP_STOP=30", 36, 2, 30},
    };
    for (const Fall& f : faelle)
        for (const char* art : {"A_SEQ", "F_SEQ"}) {
            SCOPED_TRACE(std::string(art) + " " + f.kopf);
            ASSERT_TRUE(laden(QByteArray("[") + art + " 03]\r\n" + f.kopf + "\r\nOPTION=2\r\n"));
            // In both layouts the first three bytes are steps, loop start and loop end, so one
            // check fits both kinds.
            const std::uint8_t* r = art[0] == 'A' ? h().sequenzen.a_seq(3) : h().sequenzen.f_seq(3);
            EXPECT_EQ(r[0], f.schritte);
            EXPECT_EQ(r[1], f.start);
            EXPECT_EQ(r[2], f.ende);
        }
}

// A picker holds a function number after any load: a stored -1 is function 0 in every
// group, and a number no function has leaves the picker as it was.
TEST_F(Laden, PickerHaeltEineFunktionsnummer) {
    struct Fall {
        const char* zeile;
        int picker, vorher, nachher;
    };
    // The picker indexes are those the named CVs feed; 155, 200 and -7 are numbers no function
    // has, so each leaves the preset 17, while 154 is accepted.
    const Fall faelle[] = {
        {"CV050=-1", 6, 17, 0},   {"CV360=-1", 30, 17, 0},  {"CV125=-1", 437, 17, 0},
        {"CV050=155", 6, 17, 17}, {"CV220=200", 84, 17, 17}, {"CV710=-7", 264, 17, 17},
        {"CV125=154", 437, 17, 154},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        k().uctr_funktion[f.picker].set_funktion_nr(f.vorher);
        ASSERT_TRUE(laden_cv(f.zeile));
        EXPECT_EQ(k().uctr_funktion[f.picker].funktion_nr(), f.nachher);
    }
}

// The rules that enable a box by another setting hold after a load too: a box the file
// ticks while its rule disables it ends clear, as the rule leaves it.
TEST_F(Laden, FreigaberegelnGeltenNachDemLaden) {
    // The hazard lights after the hazard brake light, without that brake light.
    ASSERT_TRUE(laden_cv("CV472=0|CV476=8"));
    EXPECT_FALSE(k().chk_cv476[3].enabled());
    EXPECT_FALSE(k().chk_cv476[3].ist_an());
    // With CV472=2 in the same load, the tick on CV476 bit 3 is allowed and kept.
    ASSERT_TRUE(laden_cv("CV472=2|CV476=8|CV201=5"));
    EXPECT_TRUE(k().chk_cv476[3].enabled());
    EXPECT_TRUE(k().chk_cv476[3].ist_an());
    // An infrared-module servo on direct control (its list has no key and stays as it
    // was): extended travel and auto home stay off.
    k().cmb_servo_direkt[0].set_list_index(3);
    // Selecting that list entry already disables box 4 before the load; the load of CV007=80 then
    // ticks bits 4 and 6 (16 + 64), and both end clear.
    ASSERT_FALSE(k().chk_cv007[4].enabled());
    ASSERT_TRUE(laden_cv("CV007=80"));
    EXPECT_FALSE(k().chk_cv007[4].ist_an());
    EXPECT_FALSE(k().chk_cv007[6].ist_an());
    EXPECT_FALSE(k().chk_cv007[4].enabled());
    EXPECT_FALSE(h().zustand.projekt_geaendert);
}

// --- completion

TEST_F(Laden, AbschlussMachtDieDateiZumAktuellenProjekt) {
    // A character measures one twip in normal text but 1000 in bold, so the folder label in bold
    // overflows and wraps while other texts do not.
    dienste.textmass.zeichen_twips = 1;
    dienste.textmass.fett_twips = 1000;  // the folder label measures in bold: it must wrap
    QStringList anzeigen;
    std::vector<bool> flags_unterwegs;
    // The fake waiter runs each time the loader yields; it records each change of the progress
    // label ("-" while it is hidden) and whether both busy flags were set at that moment.
    dienste.warter.bei_durchlauf = [&] {
        const QString t = h().lab_fortschritt[1].visible() ? h().lab_fortschritt[1].caption() : "-";
        if (anzeigen.isEmpty() || anzeigen.back() != t) anzeigen << t;
        flags_unterwegs.push_back(h().zustand.laden_aktiv && h().zustand.datei_wird_gelesen);
    };
    h().zustand.projekt_geaendert = true;
    h().zustand.sounds_geaendert = true;
    h().lab_status.set_caption("alt");
    // The note stores its line break as the byte 0x19, which comes back as CRLF in the text field;
    // the output names are given for 00 and 17 only.
    const QString pfad = schreiben("projekt.qtx-4-m",
                                   kopf + "[Projekt-Notizen]\r\nNotiz=Zeile 1\x19Zeile 2\r\n"
                                          "[Ausgangs-Bemerkung]\r\nAusgang 00=Licht\r\nAusgang 17=Turm\r\n");
    k().txt_a_name[5].set_text("alt");

    ASSERT_TRUE(projekt::projekt_laden(h(), pfad));

    // The label runs in steps of ten; from 40 on the text has a blank before the percent sign, and
    // it is hidden at the end.
    EXPECT_EQ(anzeigen, (QStringList{"0%", "10%", "20%", "30%", "40 %", "50 %", "60 %", "70 %",
                                     "80 %", "90 %", "100 %", "-"}));
    ASSERT_FALSE(flags_unterwegs.empty());
    EXPECT_GT(std::count(flags_unterwegs.begin(), flags_unterwegs.end(), true), 163)
        << "laden_aktiv and datei_wird_gelesen are set while the file is read";
    EXPECT_FALSE(flags_unterwegs.back());
    const QString ordnerpfad = ordner.path() + "/";
    EXPECT_EQ(h().zustand.projektdatei, pfad);
    EXPECT_EQ(h().caption(), h().tonarix_version + " - projekt.qtx-4-m");
    EXPECT_EQ(h().zustand.projektordner, ordnerpfad);
    EXPECT_EQ(h().zustand.projekt_startordner, ordnerpfad);
    EXPECT_EQ(h().zustand.soundordner, ordnerpfad);
    EXPECT_EQ(h().recent_liste[0], pfad);
    QString beschriftung = h().lab_projekt.caption();
    // The wrap puts exactly one blank into the label; removing it gives back the folder path with
    // its trailing slash.
    EXPECT_EQ(beschriftung.count(' '), 1);
    EXPECT_EQ(beschriftung.remove(' '), ordnerpfad);
    EXPECT_EQ(h().txt_projektnotiz.text(), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(k().txt_a_name[0].text(), "Licht");
    EXPECT_EQ(k().txt_a_name[17].text(), "Turm");
    EXPECT_EQ(k().txt_a_name[5].text(), "") << "a missing name empties the field";
    EXPECT_FALSE(h().zustand.projekt_geaendert);
    EXPECT_FALSE(h().zustand.sounds_geaendert);
    EXPECT_FALSE(h().zustand.laden_aktiv);
    EXPECT_FALSE(h().zustand.datei_wird_gelesen);
    EXPECT_EQ(h().lab_status.caption(), "");
    // The sequence number follows the sequence tab selected after the load, counted from 1.
    EXPECT_EQ(h().a_seq_nr, h().xts_a_seq.aktiver_tab() + 1);
    const auto& balken = h().bar_fortschritt[1];
    EXPECT_FALSE(balken.visible());
    // The hidden progress bar ends at left 120 and width 5415.
    EXPECT_EQ(balken.links(), 120);
    EXPECT_EQ(balken.breite(), 5415);
}

TEST_F(Laden, DateiDesFrueherenModuls) {
    std::vector<int> resets;
    // Reset 3 is replaced by a recorder, so the check below can count how often the import of the
    // earlier module clicks it.
    k().cmd_reset[3].bei_klick = [&] { resets.push_back(3); };
    const QByteArray inhalt = "[SOUNDMODUL]\r\nVERSION=PLK-QA-5 V0.80\r\n[CV]\r\nCV220=5\r\nCV231=21\r\n"
                              "[Ausgangs-Bemerkung]\r\nAusgang 16=M3\r\n";

    // The folder name holds ".plk" too: only the file's extension changes.
    const QString pfad = schreiben("alt.plk.d/Panzer.plk", inhalt);
    // A file of the earlier module with the lower-case extension is loaded under the same name
    // with this device's extension in the same folder, and that new name is put in the caption and
    // the recent list; the file read stays on disk.
    ASSERT_TRUE(projekt::projekt_laden(h(), pfad));
    EXPECT_EQ(h().zustand.projektdatei, ordner.path() + "/alt.plk.d/Panzer.qtx-4-m");
    EXPECT_EQ(h().zustand.projektordner, ordner.path() + "/alt.plk.d/");
    EXPECT_EQ(h().caption(), h().tonarix_version + " - Panzer.qtx-4-m");
    EXPECT_EQ(h().recent_liste[0], h().zustand.projektdatei);
    EXPECT_TRUE(QFile::exists(pfad));
    EXPECT_EQ(resets, std::vector<int>{3});
    // The import puts its own output names and settings in place, so the stored name "M3" is
    // replaced and function pickers get defaults; picker 84 holds 0 and shows "-".
    EXPECT_EQ(k().txt_a_name[16].text(), "Kanone heben/senken");
    EXPECT_EQ(k().txt_a_name[17].text(), "Turm drehen");
    EXPECT_TRUE(k().opt_cv_478[1].wert());
    EXPECT_TRUE(k().opt_cv_474[0].wert());
    EXPECT_TRUE(k().opt_cv_474[6].wert());
    EXPECT_EQ(k().uctr_funktion[120].funktion_nr(), 5);
    EXPECT_EQ(k().uctr_funktion[131].funktion_nr(), 31);
    EXPECT_EQ(k().uctr_funktion[84].funktion_nr(), 0);
    EXPECT_EQ(k().uctr_funktion[84].caption(), "-");
    EXPECT_EQ(k().cmb_motor[0].list_index(), 3);
    EXPECT_FALSE(h().zustand.projekt_geaendert);

    // The extension in capitals is neither converted nor renamed.
    resets.clear();
    // With ".PLK" the file is loaded as it stands: the path is kept, the stored output name comes
    // back and no reset is clicked.
    const QString gross = schreiben("GROSS.PLK", inhalt);
    ASSERT_TRUE(projekt::projekt_laden(h(), gross));
    EXPECT_EQ(h().zustand.projektdatei, gross);
    EXPECT_EQ(k().txt_a_name[16].text(), "M3");
    EXPECT_TRUE(resets.empty());
}

// The file stores the opposite of every import default: each one must be set by the load.
TEST_F(Laden, DateiDesFrueherenModulsBekommtJedeVorgabe) {
    struct Fall {
        int cv;
        const char* gespeichert;
        const char* danach;
    };
    const Fall faelle[] = {
        {473, "4", "1"},     // option 0
        {474, "18", "65"},   // options 0 and 6 of its two groups
        {472, "1", "129"},   // box 7 ticked, box 0 as stored
        {5, "0", "4"},       // box 2 ticked
        {4, "31", "12"},     // boxes 0, 1 and 4 cleared
        {8, "12", "8"},      // box 2 cleared
        {262, "55", "40"},
        {263, "15", "10"},
        {264, "25", "20"},
        {48, "3", "1"},      // the battery list, entry 1
        {475, "0", "4"},     // box 2 ticked
        {478, "1", "2"},     // option 1
        {690, "0", "1"},     // motor M3, option 1
        {694, "0", "1"},     // motor M4, option 1
        {691, "0", "3"},     // motor 1's channel list, entry 3
        {695, "0", "4"},     // motor 2's channel list, entry 4
    };
    QByteArray cv;
    // Every CV number is padded to three digits, so 5 is written as "CV005".
    for (const Fall& f : faelle)
        cv += "CV" + QByteArray::number(f.cv).rightJustified(3, '0') + "=" + f.gespeichert + "\r\n";
    const QByteArray inhalt = "[SOUNDMODUL]\r\nVERSION=PLK-QA-5 V0.90\r\n[CV]\r\n" + cv;
    // The same file under this device's extension keeps what it stores.
    ASSERT_TRUE(projekt::projekt_laden(h(), schreiben("neu.qtx-4-m", inhalt)));
    for (const Fall& f : faelle) EXPECT_EQ(projekt::cv_lesen(h(), f.cv), f.gespeichert) << "CV" << f.cv;

    // Loaded as an earlier module's file, each CV takes its import default in place of what was
    // stored, e.g. CV474 from 18 to 65.
    ASSERT_TRUE(projekt::projekt_laden(h(), schreiben("alt.plk", inhalt)));
    for (const Fall& f : faelle) EXPECT_EQ(projekt::cv_lesen(h(), f.cv), f.danach) << "CV" << f.cv;
    EXPECT_EQ(k().cmb_akku->list_index(), 1);
    EXPECT_EQ(k().cmb_motor[1].list_index(), 4);
}

TEST_F(Laden, FehlendeAbschnitteUndMuellzeilen) {
    // The 400-character description is cut to 299, and the NUL inside the VOLUME value ends it, so
    // 50 is read.
    const QByteArray lang(400, 'x');
    static const char mit_nul[] = "VOLUME=50\0x\r\n";
    const QByteArray nul(mit_nul, sizeof mit_nul - 1);
    // Lines with no section, a broken bracket, no key, no "=" or stray bytes are skipped; the
    // value is everything after the first "=", so "CV010==3" gives "=3"; quotes around a value are
    // removed; a line starting with ";" is not read, so CV012 keeps its default "1"; an empty
    // CV211 gives index 0.
    const QByteArray muell = "garbage\r\n[\r\n[CV\r\n=5\r\nCV010\r\n\x01\x02\xff\xfe\r\n"
                             "[SOUND001]\r\nBESCHREIBUNG=" + lang + "\r\n" + nul +
                             "[CV]\r\nCV010==3\r\nCV011=\"4\"\r\nCV211=\r\n;CV012=9\r\n"
                             "[A_SEQ 01]\r\nAUSGANG=;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n";
    ASSERT_TRUE(laden(muell));
    EXPECT_EQ(h().soundtabelle[1].beschreibung, QString(299, 'x'));
    EXPECT_EQ(h().soundtabelle[1].volume, 50);
    EXPECT_EQ(k().txt_cv[10].text(), "=3");
    EXPECT_EQ(k().txt_cv[11].text(), "4");
    EXPECT_EQ(k().txt_cv[12].text(), "1");
    EXPECT_EQ(k().cmb_lautstaerkereduzierung->list_index(), 0);

    // Only the header: every default of the reader.
    ASSERT_TRUE(laden(""));
    EXPECT_EQ(h().soundtabelle[1].beschreibung, "");
    EXPECT_EQ(h().soundtabelle[163].volume, 100);
    EXPECT_EQ(k().txt_cv[10].text(), "1");
    EXPECT_EQ(k().txt_cv[130].text(), "60");
    EXPECT_EQ(k().txt_cv[96].text(), "1,50");
    EXPECT_EQ(k().cmb_sbus[15].list_index(), 0);
    EXPECT_EQ(h().sequenzen.a_seq(8)[0], 10);
    EXPECT_EQ(h().s_seq_speed[10][1], "0,1 s");
    EXPECT_EQ(h().txt_projektnotiz.text(), "");
}

TEST_F(Laden, ZweiLadevorgaengeHintereinander) {
    // The second load starts from defaults for every key it lacks, so CV010 falls back to "1"
    // although the first file set 8; the recent list puts the newest file first.
    ASSERT_TRUE(laden_cv("CV473=4|CV010=8", "eins.qtx-4-m"));
    ASSERT_TRUE(laden_cv("CV473=0", "zwei.qtx-4-m"));
    EXPECT_TRUE(k().opt_cv_473[2].wert());
    EXPECT_EQ(k().txt_cv[10].text(), "1");
    EXPECT_EQ(h().recent_liste[0], ordner.filePath("zwei.qtx-4-m"));
    EXPECT_EQ(h().recent_liste[1], ordner.filePath("eins.qtx-4-m"));
}

// --- start-up

class StartMitLetztemProjekt : public Laden {
protected:
    // Unlike the parent, no window is built here and neither locale nor message texts are set, so
    // each test can write the settings file before its own form_load runs.
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(ordner.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
    }
    // Writes the settings file into the program folder with the path of the last project, the
    // entry form_load opens at start-up.
    void einstellungen(const QString& letzte) {
        QFile f(programmordner.filePath("soundmodul.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[FILES]\r\nLASTFILE=" + letzte.toUtf8() + "\r\n");
    }
};

// The last project has an unaccepted VERSION; form_load must then leave a new, unnamed and
// unchanged project with the bare program title.
TEST_F(StartMitLetztemProjekt, AbgelehntesLetztesProjektGibtEinNeues) {
    const QString pfad = schreiben("kaputt.qtx-4-m", "[SOUNDMODUL]\r\nVERSION=Text\r\n");
    einstellungen(pfad);
    // The refusal box waits for an answer, so one is queued before form_load.
    dienste.dialog.antworte_meldung(Antwort::Ok);
    fenster = std::make_unique<Hauptfenster>();
    fenster->form_load();
    EXPECT_TRUE(h().zustand.projektdatei.isEmpty()) << "a later Save must ask for a name";
    EXPECT_EQ(h().caption(), h().tonarix_version);
    EXPECT_FALSE(h().zustand.projekt_geaendert);
}

// An accepted last project is loaded by form_load alone, its path becoming the current project and
// its CV value reaching the field.
TEST_F(StartMitLetztemProjekt, LetztesProjektWirdGeladen) {
    const QString pfad = schreiben("gut.qtx-4-m", kopf + cv_abschnitt("CV010=9"));
    einstellungen(pfad);
    fenster = std::make_unique<Hauptfenster>();
    fenster->form_load();
    EXPECT_EQ(h().zustand.projektdatei, pfad);
    EXPECT_EQ(k().txt_cv[10].text(), "9");
}

}  // namespace
