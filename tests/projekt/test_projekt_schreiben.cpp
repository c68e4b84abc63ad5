// The project writer: the file it produces, the bare-name rule, copying sounds into the
// project folder, refused targets and failed writes.

#include "projekt/projekt_schreiben.h"
#include "hilfen/dateien.h"

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/cv_katalog.h"
#include "projekt/dateibefehle.h"
#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"
#include "sound/soundauswahl.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using formular::Antwort;
using formular::Symbol;
using hauptfenster::Hauptfenster;

namespace {

using testhilfen::lesen;

// A path as the file holds it: Windows-1252 bytes, "?" for what it cannot hold.
QByteArray in_ansi_pfad(const QString& pfad) {
    QByteArray b;
    for (const QChar c : pfad) b += c.unicode() < 0x100 ? char(c.unicode()) : '?';
    return b;
}

// Set as both the program version and the window caption in SetUp. The file's SOUNDMODUL/VERSION
// and the caption checks compare against it.
const QString version = QStringLiteral("QTX-4-M Tonarix V1.00a");

// Zero-pads n in base 10 to at least `stellen` digits: nr(7, 3) is "007" and nr(12, 2) is "12". A
// wider number is not cut, because the field width of arg is a minimum.
QString nr(int n, int stellen) { return QStringLiteral("%1").arg(n, stellen, 10, QChar(u'0')); }

// Joins `mal` copies of `teil`; zero or a negative count gives an empty string. The expected
// per-step lists such as "0;" times 16 are built with it.
QString wiederholt(const QString& teil, int mal) {
    QString t;
    for (int i = 0; i < mal; ++i) t += teil;
    return t;
}

// Creates the parent folders and then the file. A failing ASSERT here returns only from this
// helper, so the calling test still runs on and fails later at its own checks.
void anlegen(const QString& pfad, const QByteArray& inhalt = "RIFF") {
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
}

// The file split by hand, as written: sections in file order, their keys in order, and
// the raw bytes of every value.
struct Zerlegt {
    // Section names in the order their headers appear. A repeated header is listed again, so a
    // second [CV] would show up twice.
    QStringList abschnitte;
    // Keys of each section in file order; a key that appears twice is listed twice.
    std::map<QString, QStringList> schluessel;
    // Raw value bytes keyed by (section, key). A repeated key keeps only its last value here,
    // while schluessel and schluesselzahl still count both.
    std::map<std::pair<QString, QString>, QByteArray> werte;
    int schluesselzahl = 0;
    int kopfzeilen = 0;

    // Returns "<fehlt>" for an absent key so that a missing key never equals an empty value. The
    // bytes are widened as Latin-1, one byte to one character, so 0xE4 compares equal to U+00E4.
    QString wert(const QString& a, const QString& k) const {
        auto it = werte.find({a, k});
        return it == werte.end() ? QStringLiteral("<fehlt>") : QString::fromLatin1(it->second);
    }
};

// Checks the line format while it splits: every line must end in CR LF and carry no other CR. Any
// line not in brackets must be key=value with a non-empty key.
Zerlegt zerlegen(const QByteArray& datei) {
    Zerlegt z;
    EXPECT_TRUE(datei.endsWith("\r\n"));
    QString abschnitt;
    for (const QByteArray& zeile : datei.split('\n')) {
        // Splitting on LF leaves one empty piece after the final CR LF, and that piece is the only
        // one without a CR.
        if (zeile.isEmpty()) continue;  // after the last CR LF
        EXPECT_TRUE(zeile.endsWith('\r')) << "line end without CR";
        const QByteArray text = zeile.chopped(1);
        EXPECT_FALSE(text.contains('\r')) << text.constData();
        if (text.isEmpty()) continue;
        if (text.startsWith('[')) {
            // The name is the text between '[' and the first ']'; "[SOUND001]" gives mid(1, 8),
            // which is "SOUND001".
            abschnitt = QString::fromLatin1(text.mid(1, text.indexOf(']') - 1));
            z.abschnitte << abschnitt;
            ++z.kopfzeilen;
            continue;
        }
        const qsizetype gleich = text.indexOf('=');
        // An '=' at position 0 (an empty key) or no '=' at all (-1) fails here.
        EXPECT_GT(gleich, 0) << text.constData();
        const QString name = QString::fromLatin1(text.left(gleich));
        z.schluessel[abschnitt] << name;
        // Everything after the first '=' belongs to the value, so a later '=' stays part of it.
        z.werte[{abschnitt, name}] = text.mid(gleich + 1);
        ++z.schluesselzahl;
    }
    return z;
}

// The CV keys in file order, from the fixture's rows ("010..013", "300..318 even").
QStringList cv_reihenfolge() {
    // Reads the expected CV order from the test data folder instead of repeating 815 keys in the
    // test.
    QFile f(QStringLiteral(TONARIX_TESTDATEN "/cv_reihenfolge.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList keys;
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromLatin1(roh).trimmed();
        // Blank lines and lines starting with '#' are comments in the fixture.
        if (zeile.isEmpty() || zeile.startsWith('#')) continue;
        // A line is a list of tokens "a..b", each optionally followed by "even". "300..318 even"
        // steps by 2 and gives CV300, CV302, …, CV318 (10 keys). "010..013" gives CV010 to CV013.
        // A single number without ".." gives von == bis and so one key.
        const QStringList teile = zeile.split(' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < teile.size(); ++i) {
            if (teile[i] == "even") continue;
            const QStringList grenzen = teile[i].split("..");
            const int von = grenzen.front().toInt(), bis = grenzen.back().toInt();
            const int schritt = i + 1 < teile.size() && teile[i + 1] == "even" ? 2 : 1;
            // toInt returns 0 for text it cannot parse, so this catches a malformed token instead
            // of quietly adding CV000.
            EXPECT_GT(von, 0) << zeile.toStdString();
            for (int n = von; n <= bis; n += schritt) keys << "CV" + nr(n, 3);
        }
    }
    return keys;
}

class Schreiben : public ::testing::Test {
protected:
    // Each test starts from a fresh window state and two empty temporary folders: one as the
    // program folder, one to save into.
    void SetUp() override {
        ASSERT_TRUE(programm.isValid());
        ASSERT_TRUE(ablage.isValid());
        // Anything the writer puts into the program folder lands in this temporary folder. The
        // tests check there, for example, that no soundmodul.ini was written.
        formular::dienste().programmordner = programm.path() + "/";
        formular::dienste().programme_ordner.clear();
        h.tonarix_version = version;
        h.set_caption(version);
        // Each language text used in the save dialogs becomes "<n>", so the expected dialog texts
        // show which text numbers a message is built from and in what order.
        for (int i : {21, 51, 244, 270, 275, 276, 277, 278, 282, 292, 306, 307, 308, 309, 310, 311, 312, 313, 314,
                      315, 316, 317, 318, 319, 320, 505})
            h.sprachtexte[size_t(i)] = QStringLiteral("<%1>").arg(i);
        wie_neu();
    }

    // What a new project holds, as far as the file shows it.
    void wie_neu() {
        // Fills every slot with volume 100 and sequence 0, and names slots 1 and 65. The first
        // test then expects exactly these values in the file.
        h.soundtabelle.beim_start_leeren();
        for (int s = 1; s <= projekt::anzahl_slots; ++s) {
            h.soundtabelle[s].volume = 100;
            h.soundtabelle[s].sequenz = 0;
        }
        h.soundtabelle[1].beschreibung = QStringLiteral("Motor Start");
        h.soundtabelle[65].beschreibung = QStringLiteral("Hupe");
        h.sequenzen.standard_setzen();
        // Rows 1 to 10 become the file's S01 to S10, and q 0 and 1 become the _1 and _2 sections.
        // WerteInIhrerDateiform shows this: [10][1] becomes S_SEQ_POS_2/S10.
        for (int r = 0; r <= 10; ++r)
            for (int q = 0; q < 2; ++q) {
                h.s_seq_pos[size_t(r)][size_t(q)] = QStringLiteral("1,500 ms");
                h.s_seq_speed[size_t(r)][size_t(q)] = QStringLiteral("0,1 s");
            }
        // Marked changed so that a successful save can be seen clearing the flag, and a failed one
        // leaving it set.
        h.zustand = {};
        h.zustand.projekt_geaendert = true;
    }

    QString ziel(const QString& name = QStringLiteral("projekt.qtx-4-m")) const {
        return ablage.path() + "/" + name;
    }
    QString zielordner() const { return ablage.path() + "/"; }
    // Every dialog the writer opens is recorded in aufrufe; an empty list means the save asked and
    // told nothing.
    void texte_erwarten_keine() { EXPECT_TRUE(dienste.dialog.aufrufe.empty()); }

    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programm;
    QTemporaryDir ablage;
    Hauptfenster h;
};

// Checks the whole layout of a new project: sections, keys and defaults, with nothing asked and
// nothing else written.
TEST_F(Schreiben, NeuesProjektGibtJedenAbschnittUndSchluesselInDateireihenfolge) {
    ASSERT_TRUE(projekt::projekt_speichern(h, ziel(), false));
    const Zerlegt z = zerlegen(lesen(ziel()));

    QStringList abschnitte{"SOUNDMODUL"};
    for (int s = 1; s <= 163; ++s) abschnitte << "SOUND" + nr(s, 3);
    abschnitte << "CV";
    for (int q = 1; q <= 8; ++q) abschnitte << "A_SEQ " + nr(q, 2);
    for (int q = 1; q <= 8; ++q) abschnitte << "F_SEQ " + nr(q, 2);
    abschnitte << "S_SEQ_POS_1" << "S_SEQ_POS_2" << "S_SEQ_SPEED_1" << "S_SEQ_SPEED_2"
               << "Projekt-Notizen" << "Ausgangs-Bemerkung";
    // The exact list also proves there is one [CV] header and no repeated or extra section.
    EXPECT_EQ(z.abschnitte, abschnitte) << "one [CV] only: the later CV keys join it";
    // 2509 is 1 VERSION key plus 163×6 sound keys (978), 815 CV keys, 8×42 A_SEQ keys (336), 8×40
    // F_SEQ keys (320), 4×10 S_SEQ rows (40), 1 Notiz and 18 output names. This means SOUNDMODUL
    // holds only VERSION.
    EXPECT_EQ(z.schluesselzahl, 2509);

    EXPECT_EQ(z.wert("SOUNDMODUL", "VERSION"), version);
    const QStringList sound_schluessel{"BESCHREIBUNG", "FILENAME", "AUSGANG", "SEQUENZ", "MODE", "VOLUME"};
    for (int s = 1; s <= 163; ++s) {
        const QString a = "SOUND" + nr(s, 3);
        // at() throws if the section is missing; gtest reports that throw as a failure of this
        // test.
        ASSERT_EQ(z.schluessel.at(a), sound_schluessel) << s;
        EXPECT_EQ(z.wert(a, "FILENAME"), "") << s;
        EXPECT_EQ(z.wert(a, "AUSGANG"), "0") << s;
        EXPECT_EQ(z.wert(a, "SEQUENZ"), "0") << s;
        EXPECT_EQ(z.wert(a, "MODE"), "0") << s;
        EXPECT_EQ(z.wert(a, "VOLUME"), "100") << s;
    }
    EXPECT_EQ(z.wert("SOUND001", "BESCHREIBUNG"), "Motor Start");
    EXPECT_EQ(z.wert("SOUND065", "BESCHREIBUNG"), "Hupe");
    EXPECT_EQ(z.wert("SOUND002", "BESCHREIBUNG"), "");

    // The CV keys in their file order, all 815 in the one section.
    const QStringList cv = cv_reihenfolge();
    // Guards the fixture itself before the order is compared.
    ASSERT_EQ(cv.size(), 815);
    EXPECT_EQ(z.schluessel.at("CV"), cv);

    QStringList a_seq{"STEPS", "LOOP_START", "LOOP_STOP", "SOFORTSTOP", "AUSGANG", "DAUER"};
    for (int k = 1; k <= 36; ++k) a_seq << "S" + nr(k, 2) + "_A";
    QStringList f_seq{"STEPS", "LOOP_START", "LOOP_STOP", "OPTION"};
    for (int k = 1; k <= 36; ++k) f_seq << "S" + nr(k, 2);
    for (int q = 1; q <= 8; ++q) {
        const QString a = "A_SEQ " + nr(q, 2), f = "F_SEQ " + nr(q, 2);
        ASSERT_EQ(z.schluessel.at(a), a_seq);
        EXPECT_EQ(z.wert(a, "STEPS"), "10");
        EXPECT_EQ(z.wert(a, "LOOP_START"), "1");
        EXPECT_EQ(z.wert(a, "LOOP_STOP"), "10");
        EXPECT_EQ(z.wert(a, "SOFORTSTOP"), "0");
        // One value per output, 16 in all, each followed by ';'; DAUER has one value per step, 36
        // in all.
        EXPECT_EQ(z.wert(a, "AUSGANG"), wiederholt("0;", 16));
        EXPECT_EQ(z.wert(a, "DAUER"), wiederholt("1;", 36));
        EXPECT_EQ(z.wert(a, "S36_A"), wiederholt("0;", 16));
        ASSERT_EQ(z.schluessel.at(f), f_seq);
        EXPECT_EQ(z.wert(f, "OPTION"), "0");
        // An F step holds three values; a new project has 0, 0 and 1.
        EXPECT_EQ(z.wert(f, "S01"), "0;0;1;");
        EXPECT_EQ(z.wert(f, "S36"), "0;0;1;");
    }
    QStringList zeilen;
    for (int r = 1; r <= 10; ++r) zeilen << "S" + nr(r, 2);
    for (const char* a : {"S_SEQ_POS_1", "S_SEQ_POS_2", "S_SEQ_SPEED_1", "S_SEQ_SPEED_2"})
        EXPECT_EQ(z.schluessel.at(a), zeilen) << a;
    EXPECT_EQ(z.wert("S_SEQ_POS_2", "S10"), "1,500 ms");
    EXPECT_EQ(z.wert("S_SEQ_SPEED_1", "S01"), "0,1 s");
    EXPECT_EQ(z.schluessel.at("Projekt-Notizen"), QStringList{"Notiz"});
    QStringList namen;
    for (int i = 0; i <= 17; ++i) namen << "Ausgang " + nr(i, 2);
    EXPECT_EQ(z.schluessel.at("Ausgangs-Bemerkung"), namen);

    // Nothing to ask, nothing left behind but the project file.
    texte_erwarten_keine();
    // Hidden and system files are listed too, so a leftover temporary or backup file next to the
    // project would fail this check.
    EXPECT_EQ(QDir(ablage.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"projekt.qtx-4-m"});
}

TEST_F(Schreiben, VollstaendigesSpeichernBenenntDasProjekt) {
    // The fake text measure gives 100 twips per plain character and 200 per bold one. This fixes
    // how many characters of the folder path fit on one line of the label.
    dienste.textmass.zeichen_twips = 100;
    dienste.textmass.fett_twips = 200;  // the label measures in bold
    const QString ordner = zielordner() + "ordner_eins/ordner_zwei/ordner_drei/";
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString pfad = ordner + "lkw.qtx-4-m";
    ASSERT_TRUE(projekt::projekt_speichern(h, pfad, false));

    EXPECT_EQ(h.zustand.projektdatei, pfad);
    EXPECT_EQ(h.caption(), version + " - lkw.qtx-4-m");
    EXPECT_EQ(h.zustand.projektordner, ordner);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.recent_liste[0], pfad);
    // With the inserted space taken out, the label shows exactly the project folder.
    EXPECT_EQ(QString(h.lab_projekt.caption()).remove(' '), ordner);
    // 4900 twips hold 24 bold characters: the break follows the last "/" before the 25th.
    const int bis = int(ordner.left(25).lastIndexOf('/'));
    EXPECT_EQ(h.lab_projekt.caption(), ordner.left(bis + 1) + " " + ordner.mid(bis + 1));
    EXPECT_EQ(h.lab_status.caption(), "");
    EXPECT_EQ(h.fehler_status, 11);
}

TEST_F(Schreiben, WerteInIhrerDateiform) {
    // The field is a signed 16-bit value: bit pattern 0x8000 is written as -32768, and 0x8001 as
    // -32767.
    h.soundtabelle[3].ausgang = std::int16_t(0x8000);  // output 16 alone
    h.soundtabelle[4].ausgang = std::int16_t(0x8001);  // outputs 1 and 16
    // 0x0F00 is written in decimal as 3840.
    h.soundtabelle[4].sequenz = 0x0F00;
    h.soundtabelle[4].mode = 3;
    h.soundtabelle[4].volume = 300;
    // Both characters exist in Windows-1252, so the file holds them as the bytes 0xE4 and 0x80,
    // with no '?' and no dialog.
    h.soundtabelle[5].beschreibung = QString::fromUtf8("B\u00e4r \u20ac");
    // Each CR LF in the note becomes one 0x19 byte, so the note stays on one line of the file.
    h.txt_projektnotiz.set_text("erste\r\nzweite\r\ndritte");
    h.konfig.txt_a_name[0].set_text("Licht vorn");
    h.konfig.txt_a_name[17].set_text("M4 Turm");

    std::uint8_t* a = h.sequenzen.a_seq(3);
    // pegel_index(output, step): output 2 and output 16 of step 5 become the 2nd and 16th of the
    // 16 values in S05_A, giving "0;50;", 13 zeros and then "7;".
    a[projekt::a_seq_feld::pegel_index(2, 5)] = 50;
    a[projekt::a_seq_feld::pegel_index(16, 5)] = 7;
    // The 16th AUSGANG value becomes 1, and the 36th DAUER value becomes 246.
    a[projekt::a_seq_feld::ausgang_benutzt + 15] = 1;
    a[projekt::a_seq_feld::dauer + 35] = 246;
    std::uint8_t* f = h.sequenzen.f_seq(8);
    // modus is written as OPTION, and step 36's function, on/off and duration become "154;1;200;"
    // in S36.
    f[projekt::f_seq_feld::modus] = 2;
    f[projekt::f_seq_feld::funktion(36)] = 154;
    f[projekt::f_seq_feld::ein_aus(36)] = 1;
    f[projekt::f_seq_feld::dauer(36)] = 200;
    h.s_seq_pos[10][1] = "2,000 ms";
    h.s_seq_speed[1][0] = "1,5 s";

    ASSERT_TRUE(projekt::projekt_speichern(h, ziel(), false));
    const QByteArray datei = lesen(ziel());
    const Zerlegt z = zerlegen(datei);
    EXPECT_EQ(z.wert("SOUND003", "AUSGANG"), "-32768");
    EXPECT_EQ(z.wert("SOUND004", "AUSGANG"), "-32767");
    EXPECT_EQ(z.wert("SOUND004", "SEQUENZ"), "3840");
    EXPECT_EQ(z.wert("SOUND004", "MODE"), "3");
    EXPECT_EQ(z.wert("SOUND004", "VOLUME"), "300");
    EXPECT_EQ(z.werte.at({"SOUND005", "BESCHREIBUNG"}), QByteArray("B\xE4r \x80"));
    EXPECT_TRUE(datei.contains("\r\nNotiz=erste\x19zweite\x19" "dritte\r\n"));
    EXPECT_EQ(z.wert("Ausgangs-Bemerkung", "Ausgang 00"), "Licht vorn");
    EXPECT_EQ(z.wert("Ausgangs-Bemerkung", "Ausgang 17"), "M4 Turm");

    EXPECT_EQ(z.wert("A_SEQ 03", "S05_A"), "0;50;" + wiederholt("0;", 13) + "7;");
    EXPECT_EQ(z.wert("A_SEQ 03", "S04_A"), wiederholt("0;", 16));
    EXPECT_EQ(z.wert("A_SEQ 03", "AUSGANG"), wiederholt("0;", 15) + "1;");
    EXPECT_EQ(z.wert("A_SEQ 03", "DAUER"), wiederholt("1;", 35) + "246;");
    EXPECT_EQ(z.wert("F_SEQ 08", "OPTION"), "2");
    EXPECT_EQ(z.wert("F_SEQ 08", "S36"), "154;1;200;");
    EXPECT_EQ(z.wert("F_SEQ 08", "S35"), "0;0;1;");
    EXPECT_EQ(z.wert("S_SEQ_POS_2", "S10"), "2,000 ms");
    EXPECT_EQ(z.wert("S_SEQ_SPEED_1", "S01"), "1,5 s");
}

TEST_F(Schreiben, CvWerteKommenAusIhrenHaltern) {
    // One CV of each stretch, read through the catalogue as the file takes it.
    h.konfig.txt_cv[10].set_text("7");
    ASSERT_TRUE(projekt::projekt_speichern(h, ziel(), false));
    const Zerlegt z = zerlegen(lesen(ziel()));
    EXPECT_EQ(z.wert("CV", "CV010"), "7");
    // For each teil from 1 to 3, checks the first catalogue entry of that teil against what
    // cv_lesen returns for it.
    for (int teil = 1; teil <= 3; ++teil)
        for (const auto& e : projekt::cv_katalog())
            if (e.teil == teil) {
                EXPECT_EQ(z.wert("CV", projekt::cv_schluessel(e.cv)), projekt::cv_lesen(h, e.cv)) << e.cv;
                break;
            }
}

// The bare-name rule: a sound in the project file's own folder is written by its name,
// any other keeps the path it is held with.
TEST_F(Schreiben, DateinameNurImEigenenOrdnerOhnePfad) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // The test below needs "proj" and "Proj" to be two different folders.
    GTEST_SKIP() << "needs a file system that tells letter case apart";
#endif
    const QString proj = zielordner() + "proj/";
    anlegen(proj + "a.wav");
    // A symbolic link: "PROJ" leads to the same folder as "proj", so a path through it still
    // counts as the project folder and is written as a bare name.
    ASSERT_TRUE(QFile::link(zielordner() + "proj", zielordner() + "PROJ"));  // same folder, other case
    // A real second folder whose name differs only in case; its sound keeps its full path.
    anlegen(zielordner() + "Proj/c.wav");  // another folder that differs in case only
    // A subfolder of the project folder is not the folder itself, so the full path stays.
    anlegen(proj + "sub/d.wav");
    anlegen(zielordner() + "anders/e.wav");

    struct Fall {
        int slot;
        QString gehalten;
        QString erwartet;
    };
    const std::vector<Fall> faelle{
        {1, proj + "a.wav", "a.wav"},
        {2, zielordner() + "PROJ/a.wav", "a.wav"},
        {3, zielordner() + "Proj/c.wav", zielordner() + "Proj/c.wav"},
        {4, proj + "sub/d.wav", proj + "sub/d.wav"},
        {5, zielordner() + "anders/e.wav", zielordner() + "anders/e.wav"},
    };
    for (const Fall& f : faelle) h.soundtabelle[f.slot].filename = f.gehalten;

    // The sounds from slots 3 to 5 lie elsewhere, so one question about copying them comes up; the
    // answer No leaves both the file paths and the table as they are.
    dienste.dialog.antworte_meldung(Antwort::Nein);  // copy the others? No
    ASSERT_TRUE(projekt::projekt_speichern(h, proj + "x.qtx-4-m", false));
    const Zerlegt z = zerlegen(lesen(proj + "x.qtx-4-m"));
    for (const Fall& f : faelle) {
        EXPECT_EQ(z.wert("SOUND" + nr(f.slot, 3), "FILENAME"), f.erwartet) << f.slot;
        EXPECT_EQ(h.soundtabelle[f.slot].filename, f.gehalten) << "No copies nothing";
    }
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<306>");
    // The question names the project folder between texts 309 and 310.
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "<308>\r\n\r\n<309>" + proj + "<310>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, Symbol::Frage);
    EXPECT_EQ(dienste.dialog.aufrufe[0].knoepfe, formular::Knoepfe::JaNein);
}

TEST_F(Schreiben, SoundsAusAnderenOrdnernWerdenAufWunschKopiert) {
    const QString proj = zielordner() + "proj/";
    anlegen(zielordner() + "quelle/a.wav", "AAAA");
    anlegen(zielordner() + "quelle/b.wav", "BBBB");
    anlegen(zielordner() + "quelle/c.wav", "CCCC");
    // A file with the same name but other bytes already lies in the project folder. Copying b.wav
    // therefore asks to replace it, and the answer No keeps "alt".
    anlegen(proj + "b.wav", "alt");  // already there: asked for, and kept
    anlegen(proj + "eigen.wav");
    h.soundtabelle[1].filename = zielordner() + "quelle/a.wav";
    h.soundtabelle[2].filename = zielordner() + "quelle/b.wav";
    h.soundtabelle[3].filename = proj + "eigen.wav";
    h.soundtabelle[7].filename = zielordner() + "quelle/c.wav";
    // Set to another folder so that the switch to proj after the save can be seen.
    h.zustand.projektordner = zielordner() + "quelle/";

    // Answers are used in the order the dialogs open: first the question about copying, then one
    // question to replace each file already there.
    dienste.dialog.antworte_meldung(Antwort::Ja);   // copy
    dienste.dialog.antworte_meldung(Antwort::Nein);  // replace b.wav? No
    ASSERT_TRUE(projekt::projekt_speichern(h, proj + "x.qtx-4-m", false));

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(dienste.dialog.aufrufe[1].titel, "<307>");
    // The replace question names the file in the project folder, the source, and the slot as
    // "002".
    EXPECT_EQ(dienste.dialog.aufrufe[1].text,
              "<292>" + proj + "b.wav<311><244>\r\n\r\n<312>" + zielordner() + "quelle/b.wav<270>002<282>");
    EXPECT_EQ(lesen(proj + "a.wav"), "AAAA");
    EXPECT_EQ(lesen(proj + "b.wav"), "alt");
    EXPECT_EQ(lesen(proj + "c.wav"), "CCCC");
    EXPECT_EQ(h.soundtabelle[1].filename, proj + "a.wav");
    // Not replaced means not copied, so slot 2 keeps its source path and the file gets that full
    // path.
    EXPECT_EQ(h.soundtabelle[2].filename, zielordner() + "quelle/b.wav");
    EXPECT_EQ(h.soundtabelle[7].filename, proj + "c.wav");
    EXPECT_EQ(h.zustand.projektordner, proj);

    Zerlegt z = zerlegen(lesen(proj + "x.qtx-4-m"));
    EXPECT_EQ(z.wert("SOUND001", "FILENAME"), "a.wav");
    EXPECT_EQ(z.wert("SOUND002", "FILENAME"), zielordner() + "quelle/b.wav");
    // eigen.wav already lies in the project folder, so it is written by its bare name and nothing
    // is asked about it.
    EXPECT_EQ(z.wert("SOUND003", "FILENAME"), "eigen.wav");
    EXPECT_EQ(z.wert("SOUND007", "FILENAME"), "c.wav");

    // Saved again: only b.wav still lies elsewhere; copying it now replaces the old one.
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_meldung(Antwort::Ja);
    ASSERT_TRUE(projekt::projekt_speichern(h, proj + "x.qtx-4-m", false));
    EXPECT_EQ(lesen(proj + "b.wav"), "BBBB");
    z = zerlegen(lesen(proj + "x.qtx-4-m"));
    EXPECT_EQ(z.wert("SOUND002", "FILENAME"), "b.wav");
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 4u);
}

TEST_F(Schreiben, StilleFormSchreibtNamenOhnePfadUndLaesstDasProjektInRuhe) {
    anlegen(zielordner() + "quelle/a.wav");
    h.soundtabelle[1].filename = zielordner() + "quelle/a.wav";
    // The bare name is taken after the last backslash as well as after '/', so a Windows path also
    // gives "Motor.wav".
    h.soundtabelle[2].filename = "C:\\Sounds\\Motor.wav";
    // Slot 1 already has a.wav, and this is a different file, so it gets the next free name,
    // a_2.wav.
    h.soundtabelle[3].filename = "/anders/a.wav";  // the card would hold one a.wav for both
    h.zustand.projektdatei = "/alt/lkw.qtx-4-m";
    h.zustand.projektordner = "/alt/";
    h.set_caption(version + " - lkw.qtx-4-m");
    h.lab_status.set_caption("vorher");
    // Copied before the save so the list can be compared unchanged afterwards.
    const auto recent = h.recent_liste;

    const QString karte = zielordner() + "backup/";
    ASSERT_TRUE(QDir().mkpath(karte));
    // The silent form writes bare names for every slot and asks nothing; the file on disk is the
    // only thing it changes.
    ASSERT_TRUE(projekt::projekt_speichern(h, karte + "lkw.qtx-4-m", true));

    texte_erwarten_keine();
    const Zerlegt z = zerlegen(lesen(karte + "lkw.qtx-4-m"));
    EXPECT_EQ(z.wert("SOUND001", "FILENAME"), "a.wav");
    EXPECT_EQ(z.wert("SOUND002", "FILENAME"), "Motor.wav");
    EXPECT_EQ(z.wert("SOUND003", "FILENAME"), "a_2.wav");
    // The table, the project's name, folder, caption, recent list and status label all keep their
    // values from before the save.
    EXPECT_EQ(h.soundtabelle[1].filename, zielordner() + "quelle/a.wav");
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.zustand.projektdatei, "/alt/lkw.qtx-4-m");
    EXPECT_EQ(h.zustand.projektordner, "/alt/");
    EXPECT_EQ(h.caption(), version + " - lkw.qtx-4-m");
    EXPECT_EQ(h.recent_liste, recent);
    EXPECT_EQ(h.lab_status.caption(), "vorher");
    // Nothing is written into the program folder either.
    EXPECT_FALSE(QFile::exists(programm.path() + "/soundmodul.ini"));
}

TEST(Kartennamen, VerschiedeneSoundsTeilenNieEinenNamen) {
    struct Slot {
        const char* datei;
        int volume;
    };
    // Each case lists what slots 1.. hold, given as path and volume, and the name each should get.
    // Slot 3's own name x_2.wav is never handed out, so slot 2 skips it and gets x_3.wav. Slot 4
    // is the same file at the same volume, so it shares x_3.wav, and slot 5 gets x_4.wav. In the
    // last case the replacement "____" for slot 4's name is taken, so slot 5 gets "____" plus
    // "_2".
    struct Fall {
        const char* name;
        std::vector<Slot> belegung;  // slots 1..
        QStringList namen;
    } faelle[] = {
        {"no collision: bare names", {{"/a/x.wav", 100}, {"C:\\S\\Motor.wav", 100}, {"", 100}, {"y.wav", 40}},
         {"x.wav", "Motor.wav", "", "y.wav"}},
        {"two folders, one name", {{"/a/x.wav", 100}, {"/b/x.wav", 100}}, {"x.wav", "x_2.wav"}},
        {"the same file twice", {{"/a/x.wav", 80}, {"/a/x.wav", 80}}, {"x.wav", "x.wav"}},
        {"the same file at another volume", {{"/a/x.wav", 100}, {"/a/x.wav", 50}}, {"x.wav", "x_2.wav"}},
        {"letter case, as on the card", {{"/a/x.wav", 100}, {"/b/X.WAV", 100}}, {"x.wav", "X_2.WAV"}},
        {"a slot's own name is never taken",
         {{"/a/x.wav", 100}, {"/b/x.wav", 100}, {"/c/x_2.wav", 100}, {"/b/x.wav", 100}, {"/d/x.wav", 100}},
         {"x.wav", "x_3.wav", "x_2.wav", "x_3.wav", "x_4.wav"}},
        {"no extension", {{"/a/motor", 100}, {"/b/motor", 100}}, {"motor", "motor_2"}},
        // "?" for what the card's project file cannot hold would make two sounds one.
        {"names the file cannot hold",
         {{"/a/Motor_\u0142.wav", 100}, {"/b/Motor_l.wav", 100}, {"/c/Motor_\u0144.wav", 100},
          {"/d/\u0417\u0432\u0443\u043a.wav", 100}, {"/e/\u0417\u0432\u043e\u043d.wav", 100}},
         {"Motor_l.wav", "Motor_l_2.wav", "Motor_n.wav", "____.wav", "_____2.wav"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A fresh table: every slot not set below has an empty file name.
        projekt::Soundtabelle t;
        for (size_t i = 0; i < f.belegung.size(); ++i) {
            t[int(i) + 1].filename = QString::fromUtf8(f.belegung[i].datei);
            t[int(i) + 1].volume = std::int16_t(f.belegung[i].volume);
        }
        // Indexed by slot number; only slots 1 and up are checked here.
        const auto namen = projekt::kartennamen(t);
        QStringList ist;
        for (int s = 1; s <= int(f.belegung.size()); ++s) ist << namen[size_t(s)];
        EXPECT_EQ(ist, f.namen);
        // An empty file name gives an empty name, in every slot up to anzahl_slots.
        for (int s = int(f.belegung.size()) + 1; s <= projekt::anzahl_slots; ++s) EXPECT_EQ(namen[size_t(s)], "");
    }
}

// Names and texts the Windows-1252 file cannot hold. A typed text is saved with "?" only
// after the user was told which field; a sound is kept by a copy under a name the file
// holds, or written as it is once the user was told, or the save stops.
TEST_F(Schreiben, TexteAusserhalbVonWindows1252WerdenGenannt) {
    h.soundtabelle[5].beschreibung = QStringLiteral("Kran \u010d");
    h.txt_projektnotiz.set_text(QStringLiteral("Gr\u00fc\u00dfe\r\nvon \u0141ukasz \u0142"));
    h.konfig.txt_a_name[2].set_text(QStringLiteral("Licht \u2713"));
    h.konfig.txt_a_name[17].set_text(QStringLiteral("Turm \u0436"));
    // One line per field, naming only the characters the file cannot hold. Sound 5 is given as
    // "005", the note by text 21, and output index 2 as "<51> 3", which counts from 1. Output
    // index 17 is given as "Motor M4".
    const QString text = "<314>\r\n\r\n<316>005: \u010d\r\n<21>: \u0141 \u0142\r\n<51> 3: \u2713\r\n"
                         "Motor M4: \u0436\r\n\r\n<315>";

    // No: nothing is written, and the project stays changed for the texts to be edited.
    dienste.dialog.antworte_meldung(Antwort::Nein);
    // No stops before writing: the result is false, no file exists, and the project keeps no name.
    EXPECT_FALSE(projekt::projekt_speichern(h, ziel(), false));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<320>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, text);
    EXPECT_EQ(dienste.dialog.aufrufe[0].knoepfe, formular::Knoepfe::JaNein);
    EXPECT_FALSE(QFileInfo::exists(ziel()));
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.zustand.projektdatei, "");
    EXPECT_EQ(h.lab_status.caption(), "");

    // Yes: the rest of every text is saved.
    dienste.dialog.antworte_meldung(Antwort::Ja);
    ASSERT_TRUE(projekt::projekt_speichern(h, ziel(), false));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(dienste.dialog.aufrufe[1].text, text);
    const Zerlegt z = zerlegen(lesen(ziel()));
    EXPECT_EQ(z.werte.at({"SOUND005", "BESCHREIBUNG"}), "Kran ?");
    EXPECT_EQ(z.werte.at({"Projekt-Notizen", "Notiz"}), "Gr\xFC\xDF" "e\x19von ?ukasz ?");
    EXPECT_EQ(z.werte.at({"Ausgangs-Bemerkung", "Ausgang 02"}), "Licht ?");
    EXPECT_EQ(z.werte.at({"Ausgangs-Bemerkung", "Ausgang 17"}), "Turm ?");
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

TEST_F(Schreiben, SoundnameAusserhalbVonWindows1252AbgelehntOderAbgebrochen) {
    const QString quelle = zielordner() + "quelle/Motor_\u0142.wav";
    anlegen(quelle, "AAAA");
    struct Fall {
        Antwort antwort;
        bool geschrieben;
    };
    // Cancel stops the save; No writes the path as it is. Each round starts from the same slot and
    // the same changed flag.
    for (const Fall f : {Fall{Antwort::Abbrechen, false}, Fall{Antwort::Nein, true}}) {
        SCOPED_TRACE(int(f.antwort));
        dienste.dialog.aufrufe.clear();
        h.soundtabelle[1].filename = quelle;
        h.zustand.projekt_geaendert = true;
        dienste.dialog.antworte_meldung(f.antwort);
        EXPECT_EQ(projekt::projekt_speichern(h, ziel(), false), f.geschrieben);
        // After No, the sound from another folder is not asked about a second time.
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u) << "No: not asked again as a sound from elsewhere";
        const auto& frage = dienste.dialog.aufrufe[0];
        EXPECT_EQ(frage.titel, "<306>");
        EXPECT_EQ(frage.text, "<317>\r\n\r\n001 Motor Start: " + QDir::toNativeSeparators(quelle) +
                                  " \u2192 Motor_l.wav\r\n\r\n<318>" + QDir::toNativeSeparators(zielordner()) + "<319>");
        EXPECT_EQ(frage.knoepfe, formular::Knoepfe::JaNeinAbbrechen);
        EXPECT_EQ(h.soundtabelle[1].filename, quelle);
        EXPECT_EQ(QFileInfo::exists(ziel()), f.geschrieben);
        EXPECT_EQ(h.zustand.projekt_geaendert, !f.geschrieben);
        // Neither Cancel nor No makes a copy.
        EXPECT_FALSE(QFileInfo::exists(zielordner() + "Motor_l.wav"));
    }
    EXPECT_EQ(zerlegen(lesen(ziel())).werte.at({"SOUND001", "FILENAME"}), in_ansi_pfad(quelle));
}

// The copies never replace a file of the user's: a name taken (in any letter case) by
// another file gets a number, a file there with the same bytes is the copy, and a sound
// in two slots is copied once.
TEST_F(Schreiben, KopienUnterHaltbarenNamenUeberschreibenNichts) {
    const QString q = zielordner() + "quelle/";
    anlegen(q + "Motor_\u0142.wav", "MMMM");
    anlegen(q + "Hupe_\u0142.wav", "HHHH");
    anlegen(q + "Kran.wav", "KKKK");
    // Other bytes under "Motor_l.wav" in another letter case: the copy of slot 1 cannot use the
    // name and gets Motor_l_2.wav.
    anlegen(zielordner() + "motor_L.WAV", "fremd");
    // The same bytes under the holdable name, so this file counts as the copy and nothing is
    // written over it.
    anlegen(zielordner() + "Hupe_l.wav", "HHHH");
    // A sound in the project folder itself with an unholdable name is copied to Kran_c.wav, and
    // the original stays as well.
    anlegen(zielordner() + "Kran_\u010d.wav", "CCCC");
    h.soundtabelle[1].filename = q + "Motor_\u0142.wav";
    h.soundtabelle[2].filename = q + "Hupe_\u0142.wav";
    // Same source as slot 1: one copy, used by both slots.
    h.soundtabelle[3].filename = q + "Motor_\u0142.wav";
    h.soundtabelle[4].filename = zielordner() + "Kran_\u010d.wav";  // in the project folder itself
    // A holdable name from another folder is not part of the first question; it brings up the
    // usual "copy from elsewhere" question afterwards.
    h.soundtabelle[5].filename = q + "Kran.wav";  // a sound from elsewhere the file holds

    // Cancel stops the save before anything is copied.
    dienste.dialog.antworte_meldung(Antwort::Abbrechen);
    EXPECT_FALSE(projekt::projekt_speichern(h, ziel(), false));
    // Cancel left the folder exactly as set up: only the three files and the source folder.
    QStringList da = QDir(zielordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    da.sort();
    EXPECT_EQ(da, (QStringList{"Hupe_l.wav", "Kran_\u010d.wav", "motor_L.WAV", "quelle"}));

    dienste.dialog.aufrufe.clear();
    // First the question about copying under holdable names, then the question about sounds from
    // elsewhere.
    dienste.dialog.antworte_meldung(Antwort::Ja);   // copy under names the file holds
    dienste.dialog.antworte_meldung(Antwort::Nein);  // Kran.wav from elsewhere: not copied
    ASSERT_TRUE(projekt::projekt_speichern(h, ziel(), false));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_EQ(dienste.dialog.aufrufe[1].titel, "<306>");
    EXPECT_EQ(dienste.dialog.aufrufe[1].text.left(5), "<308>");
    EXPECT_EQ(h.soundtabelle[1].filename, zielordner() + "Motor_l_2.wav");
    EXPECT_EQ(h.soundtabelle[2].filename, zielordner() + "Hupe_l.wav");
    EXPECT_EQ(h.soundtabelle[3].filename, zielordner() + "Motor_l_2.wav");
    EXPECT_EQ(h.soundtabelle[4].filename, zielordner() + "Kran_c.wav");
    EXPECT_EQ(lesen(zielordner() + "motor_L.WAV"), "fremd");
    EXPECT_EQ(lesen(zielordner() + "Motor_l_2.wav"), "MMMM");
    EXPECT_EQ(lesen(zielordner() + "Kran_c.wav"), "CCCC");
    EXPECT_EQ(lesen(zielordner() + "Kran_\u010d.wav"), "CCCC");
    EXPECT_EQ(QDir(zielordner()).entryList(QDir::Files).size(), 6);
    const QByteArray gespeichert = lesen(ziel());
    const Zerlegt z = zerlegen(gespeichert);
    EXPECT_EQ(z.wert("SOUND001", "FILENAME"), "Motor_l_2.wav");
    EXPECT_EQ(z.wert("SOUND002", "FILENAME"), "Hupe_l.wav");
    EXPECT_EQ(z.wert("SOUND003", "FILENAME"), "Motor_l_2.wav");
    EXPECT_EQ(z.wert("SOUND004", "FILENAME"), "Kran_c.wav");
    EXPECT_EQ(z.wert("SOUND005", "FILENAME"), q + "Kran.wav");
    EXPECT_EQ(h.zustand.projektordner, zielordner());

    // A source that is missing fails its copy: the save stops with the State box and the
    // file stays as it was.
    h.soundtabelle[6].filename = zielordner() + "fehlt/Motor_\u0142.wav";
    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_meldung(Antwort::Ja);
    // The first answer accepts the copy; the second closes the error box raised by the copy that
    // fails.
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_speichern(h, ziel(), false));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_NE(dienste.dialog.aufrufe[0].text.indexOf(QStringLiteral("\u2192 Motor_l_3.wav")), -1);
    EXPECT_TRUE(dienste.dialog.aufrufe[1].text.startsWith("State: 2\r\nError: "));
    // The project file written before still has its exact bytes.
    EXPECT_EQ(lesen(ziel()), gespeichert);
}

// Sounds chosen in the picker from a file or a folder whose name the file cannot hold,
// saved with Save as and opened again in a fresh window: each is in its slot, by a copy
// the save made under a name the file holds.
TEST(NichtAnsiSounds, GewaehltGespeichertUndWiederGeoeffnet) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programm, quellen, ablage;
    ASSERT_TRUE(programm.isValid() && quellen.isValid() && ablage.isValid());
    formular::dienste().programmordner = programm.path() + "/";
    // Each call gives a freshly loaded window whose texts 0 to 750 are all "<n>".
    const auto fenster = [] {
        auto h = std::make_unique<Hauptfenster>();
        h->form_load();
        for (int n = 0; n <= 750; ++n) h->sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        return h;
    };
    const QString ordner = ablage.path() + "/";
    struct Fall {
        const char* wie;
        QString pfad;
        QString kopie;
    };
    const std::vector<Fall> faelle{
        {"file name", quellen.path() + "/Motor_\u0142.wav", "Motor_l.wav"},
        {"folder", quellen.path() + "/Zvuky_\u010d/Hupe.wav", "Hupe.wav"},
        {"file name in the project folder", ordner + "Kran_\u0107.wav", "Kran_c.wav"},
    };
    auto a = fenster();
    std::vector<int> slot_von;
    for (size_t i = 0; i < faelle.size(); ++i) {
        const Fall& f = faelle[i];
        // Each sound gets a different number of data bytes (i + 2), so a copy can be matched to
        // its own source.
        ASSERT_TRUE(testhilfen::wav_anlegen(f.pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(int(i) + 2, 'x'))));
        // Points the picker at the sound's folder so that the file appears in its list.
        a->zustand.soundordner = QFileInfo(f.pfad).path() + "/";
        // Runs when the picker opens modally: it finds the file by name in the list, selects it
        // and presses Open.
        dienste.dialog.erwarte_modal([&](formular::Formular& form) {
            auto& p = static_cast<sound::Soundauswahl&>(form);
            const int n = int(p.File1.eintraege().indexOf(QFileInfo(f.pfad).fileName()));
            ASSERT_GE(n, 0) << f.wie;
            p.File1.benutzer_waehlt(n);
            p.cmd_oeffnen.klick();
        });
        // Chooses a sound for row i; the slot it lands in is read back from zeilen_slot.
        sound::sounddatei_waehlen(*a, int(i), 1);
        slot_von.push_back(a->zeilen_slot[i]);
        ASSERT_EQ(a->soundtabelle[slot_von.back()].filename, f.pfad) << f.wie;
    }

    const QString pfad = ordner + "projekt.qtx-4-m";
    dienste.dialog.aufrufe.clear();
    // The save dialog returns pfad, and the copy question is answered Yes.
    dienste.dialog.antworte_speichern(pfad);
    dienste.dialog.antworte_meldung(Antwort::Ja);  // copy under names the file holds
    ASSERT_TRUE(projekt::speichern_unter_befehl(*a));
    // The copy question is the second recorded call; it must name every source with its proposed
    // copy name.
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    const auto& frage = dienste.dialog.aufrufe[1];
    EXPECT_EQ(frage.titel, "<306>");
    for (size_t i = 0; i < faelle.size(); ++i)
        EXPECT_NE(frage.text.indexOf(QDir::toNativeSeparators(faelle[i].pfad) + " \u2192 " + faelle[i].kopie), -1)
            << faelle[i].wie;

    // A second window loads the saved file, so the names come only from what the file holds.
    auto b = fenster();
    ASSERT_TRUE(projekt::projekt_laden(*b, pfad));
    for (size_t i = 0; i < faelle.size(); ++i) {
        SCOPED_TRACE(faelle[i].wie);
        // Each slot now names the copy in the project folder, and the copy holds the source's
        // bytes.
        EXPECT_EQ(b->soundtabelle[slot_von[i]].filename, ordner + faelle[i].kopie);
        EXPECT_EQ(lesen(ordner + faelle[i].kopie), lesen(faelle[i].pfad));
    }
    // The copy Kran_c.wav is added next to the user's own file, which is not moved or removed.
    EXPECT_TRUE(QFileInfo::exists(faelle[2].pfad)) << "the user's own file stays";
}

// A failed save: the old file, the caption and the recent list stay as they were and the
// project stays marked changed.
class Fehlschlag : public Schreiben {
protected:
    // Gives the window a previous project, so each test can see that a failed save keeps it.
    void SetUp() override {
        Schreiben::SetUp();
        h.zustand.projektdatei = "/alt/lkw.qtx-4-m";
        h.zustand.projektordner = "/alt/";
        h.set_caption(version + " - lkw.qtx-4-m");
        recent = h.recent_liste;
    }
    // The state checked after every failed save: still changed, same name, folder, caption and
    // recent list, an empty status, and no soundmodul.ini.
    void nichts_benannt() {
        EXPECT_TRUE(h.zustand.projekt_geaendert);
        EXPECT_EQ(h.zustand.projektdatei, "/alt/lkw.qtx-4-m");
        EXPECT_EQ(h.zustand.projektordner, "/alt/");
        EXPECT_EQ(h.caption(), version + " - lkw.qtx-4-m");
        EXPECT_EQ(h.recent_liste, recent);
        EXPECT_EQ(h.lab_status.caption(), "");
        EXPECT_FALSE(QFile::exists(programm.path() + "/soundmodul.ini"));
    }
    std::array<QString, 8> recent;
};

// The folder does not exist; the save warns with text 275, names the folder, and does not create
// it.
TEST_F(Fehlschlag, OrdnerOhneSchreibrechtWirdAbgelehnt) {
    const QString fehlt = zielordner() + "gibt_es_nicht/";
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_speichern(h, fehlt + "x.qtx-4-m", false));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const auto& box = dienste.dialog.aufrufe[0];
    EXPECT_EQ(box.titel, "<275>");
    EXPECT_EQ(box.text, "<276>" + QDir::toNativeSeparators(fehlt) + "<277>\r\n\r\n<278>");
    EXPECT_EQ(box.symbol, Symbol::Warnung);
    EXPECT_FALSE(QFileInfo::exists(fehlt));
    nichts_benannt();
}

TEST_F(Fehlschlag, ErsetzenScheitertUndDieAlteDateiBleibt) {
    // The new file is complete but cannot take the old one's place.
    testhilfen::FalscheDateien dateien;
    dateien.einsetzen_grund = formular::Dateigrund::Geraetefehler;
    // The service is a local object, so the pointer is reset right after the call, before any
    // ASSERT could return, and never outlives the test.
    formular::dienste().dateien = &dateien;
    const QString alt = zielordner() + QString(250, u'p');
    // An existing file whose bytes must survive the failed replace.
    anlegen(alt, "[SOUNDMODUL]\r\nVERSION=alt\r\n");
    const QByteArray vorher = lesen(alt);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_speichern(h, alt, false));
    formular::dienste().dateien = nullptr;

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const auto& box = dienste.dialog.aufrufe[0];
    EXPECT_EQ(box.symbol, Symbol::Fehler);
    EXPECT_EQ(box.titel, "");
    const QStringList zeilen = box.text.split("\r\n");
    ASSERT_GE(zeilen.size(), 3);
    // Either State value is accepted.
    EXPECT_TRUE(zeilen[0] == "State: 4" || zeilen[0] == "State: 10") << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].startsWith("Error: ")) << zeilen[1].toStdString();
    EXPECT_EQ(lesen(alt), vorher);
    // Only the old file remains: no new or temporary file is left next to it.
    EXPECT_EQ(QDir(ablage.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    nichts_benannt();
}

TEST_F(Fehlschlag, SoundDerNichtKopiertWerdenKannBeendetDasSpeichern) {
    const QString proj = zielordner() + "proj/";
    ASSERT_TRUE(QDir().mkpath(proj));
    anlegen(proj + "x.qtx-4-m", "alt");
    anlegen(zielordner() + "quelle/a.wav", "AAAA");
    h.soundtabelle[1].filename = zielordner() + "quelle/a.wav";
    // This source does not exist, so its copy fails.
    h.soundtabelle[2].filename = zielordner() + "quelle/fehlt.wav";
    // Yes to copying, then Ok for the error box.
    dienste.dialog.antworte_meldung(Antwort::Ja);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_speichern(h, proj + "x.qtx-4-m", false));

    ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
    EXPECT_TRUE(dienste.dialog.aufrufe[1].text.startsWith("State: 2\r\nError: "));
    EXPECT_EQ(dienste.dialog.aufrufe[1].symbol, Symbol::Fehler);
    // The copy fails before the project file is replaced, so it keeps "alt".
    EXPECT_EQ(lesen(proj + "x.qtx-4-m"), "alt");
    // The copy that was made stays in use; the project folder is the old one again.
    EXPECT_EQ(h.soundtabelle[1].filename, proj + "a.wav");
    EXPECT_EQ(h.soundtabelle[2].filename, zielordner() + "quelle/fehlt.wav");
    // The project folder goes back to "/alt/", even though slot 1 now points into proj.
    nichts_benannt();
}

TEST_F(Fehlschlag, LaufwerkNamensUsbStickWirdAbgelehnt) {
    // The drive service says which volume the folder lies on.
    QTemporaryDir laufwerk;
    ASSERT_TRUE(laufwerk.isValid());
    const QString wurzel = laufwerk.path() + "/";
    QDir().mkpath(wurzel + "projekte");
    const QString pfad = wurzel + "projekte/x.qtx-4-m";

    // The fake drive service reports this label for the folder's root.
    dienste.laufwerke.wechsel_hinzufuegen(wurzel, "USB-STICK", 8e9);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    // Refused even in the silent form: one warning with text 275, and nothing written.
    EXPECT_FALSE(projekt::projekt_speichern(h, pfad, true));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<275>");
    EXPECT_TRUE(QDir(wurzel + "projekte").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The service was asked about the root of the drive.
    EXPECT_EQ(dienste.laufwerke.gefragt.last(), wurzel);

    // With another label for the same root, the same silent save succeeds.
    dienste.laufwerke.wechsel_hinzufuegen(wurzel, "USB-STICK2", 8e9);
    EXPECT_TRUE(projekt::projekt_speichern(h, pfad, true));
    EXPECT_TRUE(QFile::exists(pfad));
}

}  // namespace
