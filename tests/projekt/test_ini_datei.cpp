#include "projekt/ini_datei.h"

#include "hilfen/fakes.h"
#include "hilfen/prozess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <vector>

using projekt::IniDatei;
using projekt::Kodierung;

namespace {

QByteArray zeilen(std::initializer_list<QByteArray> liste, const QByteArray& ende = "\r\n") {
    QByteArray b;
    for (const QByteArray& z : liste)
        b += z + ende;
    return b;
}

// ---- Lookup ----------------------------------------------------------------

const QByteArray lang_400(400, 'L');

const std::initializer_list<QByteArray> nachschlage_datei = {
    "Unsinn vor allem",
    "VORHER=vor dem ersten Abschnitt",
    "[Allgemein]",
    "Name=Wert",
    "  Leer =   ",
    "Blanks =  \t a b \t ",
    "Zitat=  \" a \"  ",
    "HalbZitat=\"a",
    "EinZitat=\"",
    "ZweiZitate=\"\"",
    "Innen=a \"b\" c",
    "Kommentar=1 ; gehoert zum Wert",
    "Gleich=a=b",
    "name=zweite Zeile desselben Schluessels",
    "; Auskommentiert=3",
    "[Ohne Klammer zu",
    "Zeile ohne Gleichheitszeichen",
    "=ohne Namen",
    "   [ cv ]   ; Text hinter dem Kopf",
    "CV004=12",
    "[Allgemein]",
    "Name=aus dem zweiten Abschnitt gleichen Namens",
    "NurImZweiten=x",
    "[Lang]",
    "Text=" + lang_400,
    "Nul=ab" + QByteArray(1, '\0') + "cd",
    "Ansi=\xE4\x80",
    "[Leer]",
};

struct Nachschlagen {
    const char* fall;
    const char* abschnitt;
    const char* schluessel;
    QString vorgabe;
    int puffer;
    QString erwartet;
};

TEST(IniDateiLesen, NachschlageRegelnBeiJedemZeilenende) {
    const QString lang(400, u'L');
    const Nachschlagen faelle[] = {
        {"Gross-/Kleinschreibung egal", "allgemein", "NAME", "-", 300, "Wert"},
        {"erste Zeile eines Schluessels gilt", "Allgemein", "name", "-", 300, "Wert"},
        {"leerer Wert ist nicht fehlend", "Allgemein", "Leer", "-", 300, ""},
        {"Blanks und Tabs um den Wert", "Allgemein", "Blanks", "-", 300, "a b"},
        {"ein Paar Anfuehrungszeichen", "Allgemein", "Zitat", "-", 300, " a "},
        {"nur oeffnendes Zeichen bleibt", "Allgemein", "HalbZitat", "-", 300, "\"a"},
        {"einzelnes Zeichen bleibt", "Allgemein", "EinZitat", "-", 300, "\""},
        {"leere Anfuehrung", "Allgemein", "ZweiZitate", "-", 300, ""},
        {"innere Anfuehrung bleibt", "Allgemein", "Innen", "-", 300, "a \"b\" c"},
        {"Semikolon gehoert zum Wert", "Allgemein", "Kommentar", "-", 300, "1 ; gehoert zum Wert"},
        {"erstes = trennt", "Allgemein", "Gleich", "-", 300, "a=b"},
        {"Kommentar ist kein Schluessel", "Allgemein", "; Auskommentiert", "-", 300, "-"},
        {"Zeile ohne =", "Allgemein", "Zeile ohne Gleichheitszeichen", "-", 300, "-"},
        {"leerer Name", "Allgemein", "", "-", 300, "-"},
        {"Schluessel vor jedem Abschnitt", "", "VORHER", "-", 300, "-"},
        {"kaputter Kopf ist kein Abschnitt", "Ohne Klammer zu", "CV004", "-", 300, "-"},
        {"Kopf mit Blanks und Text dahinter", "CV", "cv004", "-", 300, "12"},
        {"zweiter Abschnitt gleichen Namens zaehlt nicht", "Allgemein", "NurImZweiten", "-", 300, "-"},
        {"fehlender Schluessel", "Allgemein", "Fehlt", "vorgabe", 300, "vorgabe"},
        {"fehlender Abschnitt", "Fehlt", "Name", "vorgabe", 300, "vorgabe"},
        {"Abschnitt ohne Schluessel", "Leer", "x", "vorgabe", 300, "vorgabe"},
        {"Puffer 300", "Lang", "Text", "", 300, lang.left(299)},
        {"Puffer 255", "Lang", "Text", "", 255, lang.left(254)},
        {"Puffer 65535", "Lang", "Text", "", 65535, lang},
        {"Puffer 1", "Lang", "Text", "", 1, ""},
        {"Vorgabe wird auch geschnitten", "Fehlt", "x", lang, 300, lang.left(299)},
        {"Wert endet am NUL", "Lang", "Nul", "-", 300, "ab"},
        {"Werte sind Windows-1252", "Lang", "Ansi", "-", 300, QStringLiteral("ä€")},
    };
    const struct {
        const char* name;
        QByteArray ende;
    } enden[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const auto& e : enden) {
        QByteArray bytes = zeilen(nachschlage_datei, e.ende);
        bytes.chop(e.ende.size());  // the last line without a line end
        const IniDatei d = IniDatei::aus_bytes(bytes);
        for (const Nachschlagen& f : faelle) {
            SCOPED_TRACE(std::string(e.name) + ": " + f.fall);
            EXPECT_EQ(d.wert(f.abschnitt, f.schluessel, f.vorgabe, f.puffer), f.erwartet);
        }
    }
}

TEST(IniDateiLesen, GemischteZeilenendenUndVerzeichnisse) {
    const IniDatei d = IniDatei::aus_bytes("[a]\r\nx=1\ry=2\n\n\r\nz=3\n\r[B]\rb=4");
    EXPECT_EQ(d.wert("A", "x"), "1");
    EXPECT_EQ(d.wert("A", "y"), "2");
    EXPECT_EQ(d.wert("A", "z"), "3");
    EXPECT_EQ(d.wert("b", "B"), "4");

    const IniDatei n = IniDatei::aus_bytes(zeilen(nachschlage_datei));
    EXPECT_EQ(n.abschnitte(), QStringList({"Allgemein", "cv", "Lang", "Leer"}));
    EXPECT_EQ(n.schluessel("ALLGEMEIN"),
              QStringList({"Name", "Leer", "Blanks", "Zitat", "HalbZitat", "EinZitat", "ZweiZitate",
                           "Innen", "Kommentar", "Gleich"}));
    EXPECT_TRUE(n.hat_abschnitt("leer"));
    EXPECT_FALSE(n.hat_abschnitt("Ohne Klammer zu"));
    EXPECT_TRUE(n.hat_schluessel("allgemein", "LEER"));
    EXPECT_FALSE(n.hat_schluessel("allgemein", "fehlt"));
}

TEST(IniDateiLesen, Utf8UndAnsiFallback) {
    const IniDatei utf8 = IniDatei::aus_bytes("\xEF\xBB\xBF[S]\r\nP=M\xC3\xBCller\r\n", Kodierung::Utf8);
    EXPECT_EQ(utf8.wert("s", "p"), QStringLiteral("Müller"));
    EXPECT_EQ(utf8.als_bytes(), "\xEF\xBB\xBF[S]\r\nP=M\xC3\xBCller\r\n");

    // A file from Windows, 1252, read where UTF-8 is expected.
    IniDatei alt = IniDatei::aus_bytes("[S]\r\nP=M\xFCller\r\n", Kodierung::Utf8);
    EXPECT_EQ(alt.wert("S", "P"), QStringLiteral("Müller"));
    EXPECT_EQ(alt.als_bytes(), "[S]\r\nP=M\xC3\xBCller\r\n");

    // In ANSI the same UTF-8 bytes are two characters.
    EXPECT_EQ(IniDatei::aus_bytes("[S]\r\nP=\xC3\xBC").wert("S", "P"), QStringLiteral("Ã¼"));
}

// ---- Writing ---------------------------------------------------------------

TEST(IniDateiSchreiben, AusLeeremDokumentInErstschreibReihenfolge) {
    IniDatei d;
    d.setzen("A", "a", "1");
    d.setzen("A", "b", "2");
    d.setzen("B", "c", "3");
    d.setzen("a", "d", "4");  // later key into the existing section, not a new one
    d.setzen("A", "A", "5");  // same key in another case: replaced
    EXPECT_EQ(d.als_bytes(), zeilen({"[A]", "a=5", "b=2", "d=4", "", "[B]", "c=3"}));
}

TEST(IniDateiSchreiben, AendertNurDieGeschriebenenZeilen) {
    const QByteArray alt = zeilen({
        "; Kopfkommentar",
        "[Files]",
        "  LastFile =  \"C:\\alt.qtx-4-m\"  ",
        "Unbekannt=bleibt",
        "Muell ohne Gleich",
        "",
        "; Kommentar am Ende von Files",
        "[rs232]",
        "PORT=3",
        "[FILES]",
        "LASTFILE=im zweiten Abschnitt",
        "\t",
    });
    IniDatei d = IniDatei::aus_bytes(alt);
    d.setzen("FILES", "LASTFILE", "neu");     // in place, name spelled as in the file
    d.setzen("files", "RECENT_1", "r1");      // after the last key line of the first Files
    d.setzen("RS232", "BAUDRATE", "1500000"); // after PORT
    d.setzen("UPDATES", "MODE", "0");         // new section; the file ends with a blank line
    EXPECT_EQ(d.als_bytes(), zeilen({
                                 "; Kopfkommentar",
                                 "[Files]",
                                 "LastFile=neu",
                                 "Unbekannt=bleibt",
                                 "RECENT_1=r1",
                                 "Muell ohne Gleich",
                                 "",
                                 "; Kommentar am Ende von Files",
                                 "[rs232]",
                                 "PORT=3",
                                 "BAUDRATE=1500000",
                                 "[FILES]",
                                 "LASTFILE=im zweiten Abschnitt",
                                 "\t",
                                 "[UPDATES]",
                                 "MODE=0",
                             }));
    EXPECT_EQ(d.wert("files", "lastfile"), "neu");
}

TEST(IniDateiSchreiben, NeuerAbschnittNachKommentarOderLeerzeile) {
    const struct {
        QByteArray vorher;
        QByteArray nachher;
    } faelle[] = {
        {"", "[N]\r\nk=v\r\n"},
        {"; nur Kommentar\r\n", "; nur Kommentar\r\n\r\n[N]\r\nk=v\r\n"},
        {"[A]\r\n", "[A]\r\n\r\n[N]\r\nk=v\r\n"},
        {"[A]\r\nx=1\r\n\r\n", "[A]\r\nx=1\r\n\r\n[N]\r\nk=v\r\n"},
        // Several lines that are no keys: the last of them counts.
        {"[A]\r\nx=1\r\n; c\r\n \t\r\n", "[A]\r\nx=1\r\n; c\r\n \t\r\n[N]\r\nk=v\r\n"},
        {"[A]\r\n\r\n; c\r\n", "[A]\r\n\r\n; c\r\n\r\n[N]\r\nk=v\r\n"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.vorher.toStdString());
        IniDatei d = IniDatei::aus_bytes(f.vorher);
        d.setzen("N", "k", "v");
        EXPECT_EQ(d.als_bytes(), f.nachher);
    }
}

TEST(IniDateiSchreiben, WertMitZeilenumbruchZerbrichtDieDateiNicht) {
    IniDatei d;
    d.setzen("A", "x", "1\r\n[B]\r\ny=2\nz");
    const IniDatei neu = IniDatei::aus_bytes(d.als_bytes());
    EXPECT_FALSE(neu.hat_abschnitt("B"));
    EXPECT_EQ(neu.wert("A", "x"), "1  [B]  y=2 z");
}

TEST(IniDateiSchreiben, WerteUndNamenAlsAnsi) {
    IniDatei d;
    d.setzen("Ausgangs-Bemerkung", "Ausgang 00", QStringLiteral("Scheinwerfer ä € Ω"));
    EXPECT_EQ(d.als_bytes(), "[Ausgangs-Bemerkung]\r\nAusgang 00=Scheinwerfer \xE4 \x80 ?\r\n");
    // Blanks and enclosing quotes are written as given and read back without them.
    d.setzen("S", "B", "  \"x\"  ");
    EXPECT_EQ(IniDatei::aus_bytes(d.als_bytes()).wert("S", "B"), "x");
}

TEST(IniDateiSchreiben, EntfernenLaesstSpaetereZeileSichtbar) {
    IniDatei d = IniDatei::aus_bytes("[A]\r\nk=1\r\nx=2\r\nK=3\r\n");
    EXPECT_TRUE(d.entfernen("a", "K"));
    EXPECT_EQ(d.wert("A", "k"), "3");
    EXPECT_TRUE(d.entfernen("A", "k"));
    EXPECT_FALSE(d.entfernen("A", "k"));
    EXPECT_FALSE(d.hat_schluessel("A", "k"));
    d.setzen("A", "y", "4");
    EXPECT_EQ(d.als_bytes(), "[A]\r\nx=2\r\ny=4\r\n");
}

// The project writer's pattern: sections appear in first-write order, keys written later go
// into the one section that already exists.
TEST(IniDateiSchreiben, ProjektMusterHaeltAbschnitteZusammen) {
    IniDatei d;
    d.setzen("CV", "CV004", "1");
    d.setzen("A_SEQ 01", "STEPS", "0");
    for (int r = 1; r <= 2; ++r)
        for (const char* s : {"S_SEQ_POS_1", "S_SEQ_POS_2", "S_SEQ_SPEED_1", "S_SEQ_SPEED_2"})
            d.setzen(s, QStringLiteral("S%1").arg(r, 2, 10, QChar(u'0')), "x");
    d.setzen("CV", "CV401", "2");
    const IniDatei neu = IniDatei::aus_bytes(d.als_bytes());
    EXPECT_EQ(neu.abschnitte(), QStringList({"CV", "A_SEQ 01", "S_SEQ_POS_1", "S_SEQ_POS_2",
                                             "S_SEQ_SPEED_1", "S_SEQ_SPEED_2"}));
    EXPECT_EQ(neu.schluessel("CV"), QStringList({"CV004", "CV401"}));
    EXPECT_EQ(neu.schluessel("S_SEQ_SPEED_2"), QStringList({"S01", "S02"}));
}

TEST(IniDateiSchreiben, BytesUeberstehenDenRundweg) {
    // Every byte but CR and LF, in a value and in a line that is not a key.
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            alle.append(char(b));
    const QByteArray datei = "; " + alle + "\r\n[A]\r\n k = " + alle + " \r\n\r\n[B]\r\n\r\n";
    EXPECT_EQ(IniDatei::aus_bytes(datei).als_bytes(), datei);
    // LF-only files come back with CR LF.
    EXPECT_EQ(IniDatei::aus_bytes("[A]\nk=1\n").als_bytes(), "[A]\r\nk=1\r\n");
}

// ---- Files -----------------------------------------------------------------

QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nicht lesbar>");
}

void schreiben(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(IniDateiDatei, FehlendeDateiIstLeerUndSpeichernLegtSieAn) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath("soundmodul.ini");
    QString fehler;
    IniDatei d = IniDatei::lesen(pfad, Kodierung::Utf8, &fehler);
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_TRUE(d.abschnitte().isEmpty());

    d.setzen("PATH", "SOUND", QStringLiteral("/home/jürgen"));
    ASSERT_TRUE(d.speichern(pfad, &fehler)) << fehler.toStdString();
    EXPECT_EQ(inhalt(pfad), "[PATH]\r\nSOUND=/home/j\xC3\xBCrgen\r\n");
    EXPECT_EQ(IniDatei::lesen(pfad, Kodierung::Utf8).wert("path", "sound"), QStringLiteral("/home/jürgen"));
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList({"soundmodul.ini"}));
}

TEST(IniDateiDatei, UnlesbareDateiMeldetFehler) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    QString fehler;
    // A folder in place of the file cannot be read.
    const IniDatei d = IniDatei::lesen(ordner.path(), Kodierung::Ansi, &fehler);
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(d.abschnitte().isEmpty());
}

// A file is read only up to the caller's limit: a settings or project file of gigabytes
// would take the machine's memory and minutes. A folder, a device or a FIFO is no file to
// read (a FIFO would block the program, a device read without end).
TEST(IniDateiDatei, NurDateienBisZurGrenzeWerdenGelesen) {
    using Stand = projekt::Dateiinhalt::Stand;
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const qint64 grenze = 1000;
    auto anlegen = [&](const char* name, qint64 groesse) {
        const QString pfad = ordner.filePath(name);
        schreiben(pfad, "[A]\r\nk=1\r\n");
        QFile f(pfad);
        EXPECT_TRUE(f.resize(groesse));  // the rest is zeros
        return pfad;
    };
    struct Fall {
        QString pfad;
        Stand stand;
        const char* grund;  // "" = no error
    };
    std::vector<Fall> faelle = {
        {anlegen("genau.ini", grenze), Stand::Gelesen, ""},
        {anlegen("zu_gross.ini", grenze + 1), Stand::ZuGross, "It is larger than 1000 bytes"},
        {ordner.filePath("fehlt.ini"), Stand::Fehlt, ""},
        {ordner.path(), Stand::KeineDatei, "It is not a regular file"},
        {"/dev/zero", Stand::KeineDatei, "It is not a regular file"},
    };
#ifdef Q_OS_UNIX
    const QString fifo = ordner.filePath("fifo.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    faelle.push_back({fifo, Stand::KeineDatei, "It is not a regular file"});
#endif
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.pfad.toStdString());
        QString fehler;
        Stand stand{};
        const IniDatei d = IniDatei::lesen(f.pfad, Kodierung::Ansi, &fehler, grenze, &stand);
        EXPECT_EQ(stand, f.stand);
        EXPECT_EQ(fehler.toStdString(), f.grund);
        EXPECT_EQ(d.wert("A", "k"), f.stand == Stand::Gelesen ? "1" : "");
    }
}

#ifdef Q_OS_UNIX
// A file at the size limit made of one section header repeated a few hundred thousand
// times: only the first counts, the others are kept as text and cost no key records
// (they took some 600 MB and seconds to load).
TEST(IniDateiLesen, WiederholterAbschnittKostetNurSeinenText) {
    QByteArray b;
    for (int i = 0; b.size() < projekt::groesste_ini_datei - 32; ++i)
        b += "[CV]\r\nCV" + QByteArray::number(i % 1000).rightJustified(3, '0') + "=" + QByteArray::number(i) + "\r\n";
    const long vorher = testhilfen::hoechster_speicher_kb();
    IniDatei d = IniDatei::aus_bytes(b);
    EXPECT_LT(testhilfen::hoechster_speicher_kb() - vorher, 200 * 1024);
    EXPECT_EQ(d.wert("cv", "CV000"), "0");
    EXPECT_EQ(d.wert("CV", "CV001"), "");
    EXPECT_EQ(d.abschnitte(), QStringList{"CV"});
    EXPECT_EQ(d.schluessel("CV"), QStringList{"CV000"});
    EXPECT_EQ(d.als_bytes(), b);
    // A new key goes into the first section, behind its key.
    d.setzen("CV", "CV001", "x");
    EXPECT_TRUE(d.als_bytes().startsWith("[CV]\r\nCV000=0\r\nCV001=x\r\n[CV]\r\nCV001=1\r\n"));
    EXPECT_EQ(d.als_bytes().size(), b.size() + 9);
}

// The same limit reached with a few hundred thousand distinct sections of one key each:
// every section is found, and the whole costs a small multiple of the file (some ten
// times it; it took 650 MB and seconds, a hash table per section). The bound leaves room
// for a sanitizer's own cost per allocation.
TEST(IniDateiLesen, VieleVerschiedeneAbschnitteKostenWenig) {
    QByteArray b;
    int anzahl = 0;
    for (; b.size() < projekt::groesste_ini_datei - 32; ++anzahl)
        b += "[S" + QByteArray::number(anzahl) + "]\r\nK=" + QByteArray::number(anzahl % 97) + "\r\n";
    const long vorher = testhilfen::hoechster_speicher_kb();
    IniDatei d = IniDatei::aus_bytes(b);
    EXPECT_LT(testhilfen::hoechster_speicher_kb() - vorher, 32 * projekt::groesste_ini_datei / 1024);
    ASSERT_GT(anzahl, 250000);
    EXPECT_EQ(d.abschnitte().size(), anzahl);
    for (const int s : {0, 1, anzahl / 2, anzahl - 1}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(d.wert(QStringLiteral("s%1").arg(s), "k"), QString::number(s % 97));
    }
    EXPECT_FALSE(d.hat_abschnitt(QStringLiteral("S%1").arg(anzahl)));
    EXPECT_EQ(d.als_bytes(), b);
    // A key set in a section in the middle goes behind that section's key.
    d.setzen(QStringLiteral("S%1").arg(anzahl / 2), "NEU", "x");
    EXPECT_TRUE(d.als_bytes().contains(
        "[S" + QByteArray::number(anzahl / 2) + "]\r\nK=" + QByteArray::number((anzahl / 2) % 97) + "\r\nNEU=x\r\n[S"));
}
#endif

// Runs of lines that are no keys, read with any line end, are written back with CR LF after
// each line; keys written into such a file land behind the section's last key.
TEST(IniDateiSchreiben, LaeufeOhneSchluesselMitJedemZeilenende) {
    IniDatei d = IniDatei::aus_bytes("; a\n; b\r[A]\nx=1\n; c\r\n\n[A]\ny=2\r[B]\rz=3");
    d.setzen("a", "w", "4");
    d.setzen("B", "v", "5");
    d.setzen("C", "u", "6");
    EXPECT_EQ(d.als_bytes(), zeilen({"; a", "; b", "[A]", "x=1", "w=4", "; c", "", "[A]", "y=2", "[B]", "z=3",
                                     "v=5", "", "[C]", "u=6"}));
    EXPECT_EQ(d.wert("A", "y"), "");
    EXPECT_EQ(d.schluessel("A"), QStringList({"x", "w"}));
}

class MisslungenesSpeichern : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        neu.setzen("SOUNDMODUL", "VERSION", "neu");
    }
    // The old file must be untouched and the failure explained.
    void pruefen(const QString& pfad) {
        QString fehler;
        EXPECT_FALSE(neu.speichern(pfad, &fehler));
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_EQ(inhalt(pfad), alt);
        EXPECT_EQ(QDir(QFileInfo(pfad).path()).entryList(QDir::Files).size(), 1);
    }
    QTemporaryDir ordner;
    const QByteArray alt = "[SOUNDMODUL]\r\nVERSION=alt\r\n";
    IniDatei neu;
};

// Only the final step fails: the complete new file cannot take the old one's place.
TEST_F(MisslungenesSpeichern, ErsetzenScheitertAmEnde) {
    testhilfen::FalscheDateien dateien;
    dateien.einsetzen_grund = formular::Dateigrund::Geraetefehler;
    formular::dienste().dateien = &dateien;
    const QString pfad = ordner.filePath(QString(250, u'p'));
    schreiben(pfad, alt);
    pruefen(pfad);
    formular::dienste().dateien = nullptr;
}

// The new file's name does not grow with the target's: a name the file system just takes
// is saved.
TEST_F(MisslungenesSpeichern, LangerNameWirdGespeichert) {
    const QString pfad = ordner.filePath(QString(250, u'p'));
    schreiben(pfad, alt);
    EXPECT_TRUE(neu.speichern(pfad));
    EXPECT_EQ(inhalt(pfad), neu.als_bytes());
}

TEST_F(MisslungenesSpeichern, OrdnerOhneSchreibrecht) {
    const QString gesperrt = ordner.filePath("gesperrt");
    ASSERT_TRUE(QDir().mkdir(gesperrt));
    const QString pfad = gesperrt + "/projekt.qtx-4-m";
    schreiben(pfad, alt);
    QFile::setPermissions(gesperrt, QFile::ReadOwner | QFile::ExeOwner);
    const auto freigeben = qScopeGuard([&] {
        QFile::setPermissions(gesperrt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (QFile probe(gesperrt + "/probe"); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    pruefen(pfad);
}

}  // namespace
