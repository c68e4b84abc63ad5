// Language files, applying a language, and the language menu.

#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/sprache.h"
#include "hilfen/fakes.h"
#include "hilfen/gestartet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

using namespace hauptfenster;

namespace {

// Reads the bytes only up to the first NUL of the C string; cases that need NUL bytes build a
// QByteArray with an explicit length.
std::map<int, QString> lies(const char* bytes) { return sprachdatei_lesen(QByteArrayView(bytes)); }

// --- parser

struct Parserfall {
    // The case name; PrintTo prints it and the instantiation builds the test name from it.
    const char* name;
    const char* datei;
    std::map<int, QString> erwartet;
};

// Without this, gtest would print the struct's raw bytes in failure messages; with it, only the
// name is printed.
void PrintTo(const Parserfall& f, std::ostream* os) { *os << f.name; }

class SprachdateiLesen : public ::testing::TestWithParam<Parserfall> {};

TEST_P(SprachdateiLesen, Eintraege) {
    EXPECT_EQ(lies(GetParam().datei), GetParam().erwartet) << GetParam().name;
}

// Together the cases fix the parser's rules: blanks around the number are dropped and blanks in
// the text are kept. A key with no leading digits counts as 0, and digits followed by letters
// count as the digits alone. In "5=a\tb=c" the tab is dropped and the second "=" kept. Numbers
// above 750 or below 0 are ignored, a later line replaces an earlier one, and the bytes are read
// as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Faelle, SprachdateiLesen,
    ::testing::Values(
        Parserfall{"wort", "12=Wort", {{12, "Wort"}}},
        Parserfall{"blank after =", "12= Wort", {{12, " Wort"}}},
        Parserfall{"no =", "Wort", {}},
        Parserfall{"empty line", "\r\n\r\n", {}},
        Parserfall{"= first", "=Datei", {{0, "Datei"}}},
        Parserfall{"letters before =", "abc=Datei", {{0, "Datei"}}},
        Parserfall{"tab and second =", "5=a\tb=c", {{5, "ab=c"}}},
        Parserfall{"later line wins", "7=alt\r\n7=neu", {{7, "neu"}}},
        Parserfall{"blanks around number", "  12  =x", {{12, "x"}}},
        Parserfall{"trailing blanks kept", "3=a  ", {{3, "a  "}}},
        Parserfall{"digits then letters", "12abc=x", {{12, "x"}}},
        Parserfall{"limits", "750=hoch\r\n751=zu hoch\r\n-1=negativ\r\n99999999999=riesig",
                   {{750, "hoch"}}},
        Parserfall{"empty text", "9=", {{9, ""}}},
        Parserfall{"windows-1252", "4=\xE4\x80\xDF", {{4, QString::fromUtf8("ä€ß")}}}),
    [](const auto& info) {
        // The test name is the case name with every character other than a letter or digit turned
        // into "_", e.g. "blank after =" gives "blank_after__".
        QString n = QString::fromUtf8(info.param.name);
        n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
        return n.toStdString();
    });

// CR, CRLF, LF and a mix of them all end a line and give the same three entries.
TEST(Sprachdatei, ZeilenendenCrCrLfLf) {
    const std::map<int, QString> erwartet{{1, "a"}, {2, "b"}, {3, "c"}};
    EXPECT_EQ(lies("1=a\r2=b\r3=c"), erwartet);
    EXPECT_EQ(lies("1=a\r\n2=b\r\n3=c\r\n"), erwartet);
    EXPECT_EQ(lies("1=a\n2=b\n3=c\n"), erwartet);
    EXPECT_EQ(lies("1=a\r\n2=b\r3=c\n"), erwartet);
}

// A second table replaces only the numbers it holds. Danish covers 0 to 99, so 100 and up keep the
// German texts.
TEST(Sprachdatei, NeueSpracheErsetztNurIhreEintraege) {
    Sprachtabelle tabelle;
    std::map<int, QString> deutsch, dansk;
    for (int i = 0; i <= sprachtext_max; ++i) deutsch[i] = "de" + QString::number(i);
    for (int i = 0; i < 100; ++i) dansk[i] = "da" + QString::number(i);
    sprachtexte_setzen(tabelle, deutsch);
    sprachtexte_setzen(tabelle, dansk);
    EXPECT_EQ(tabelle[0], "da0");
    EXPECT_EQ(tabelle[99], "da99");
    EXPECT_EQ(tabelle[100], "de100");
    EXPECT_EQ(tabelle[750], "de750");
}

// Accepted are letters, including non-ASCII ones, and blanks. Refused are empty names, "..",
// slashes, backslashes, drive names, control characters such as tab, newline and U+0085.
TEST(Sprachname, Zulaessig) {
    for (const char* gut : {"Deutsch", "English", "Francais", "Dansk", "Espa\xC3\xB1ol", "Mein Text"})
        EXPECT_TRUE(sprachname_zulaessig(QString::fromUtf8(gut))) << gut;
    for (const char* schlecht : {"", "..", "../geheim", "a/b", "a\\b", "C:\\x", "x\ty", "x\ny", "a..b"})
        EXPECT_FALSE(sprachname_zulaessig(QString::fromUtf8(schlecht))) << schlecht;
    EXPECT_FALSE(sprachname_zulaessig(QString(QChar(0x85)) + "x"));
}

// --- applying a language to the main window

class SpracheAnwenden : public ::testing::Test {
protected:
    // The program folder is the subfolder "prog", so the temporary folder above it can hold a file
    // a "../" name would reach.
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        ASSERT_TRUE(QDir(ordner.path()).mkdir("prog"));
        programm = ordner.path() + "/prog/";
        // The program folder belongs to the shared services, so it is saved here and restored in
        // TearDown for the tests that follow.
        alter_ordner = formular::dienste().programmordner;
        formular::dienste().programmordner = programm;
    }
    void TearDown() override { formular::dienste().programmordner = alter_ordner; }

    void datei(const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // A language whose entry n reads "<kuerzel>n" for n in von..bis.
    void sprache(const QString& name, const QString& kuerzel, int von = 0, int bis = 750) {
        QByteArray b;
        for (int i = von; i <= bis; ++i)
            b += QByteArray::number(i) + "=" + kuerzel.toLatin1() + QByteArray::number(i) + "\r\n";
        datei(programm + name + ".lang", b);
    }
    template <class T>
    T& element(Hauptfenster& h, const char* name, int index = -1) {
        if (auto* e = h.finden(name, index)) return *static_cast<T*>(e);
        return h.anlegen<T>(name, index);
    }

    QTemporaryDir ordner;
    QString programm;
    QString alter_ordner;
};

TEST_F(SpracheAnwenden, SchreibtTexteUndLeertStatuszeile) {
    sprache("English", "en");
    Hauptfenster h;
    h.lab_status.set_caption("alt");
    h.a_seq_nr = 3;
    h.sd_groesse = 15.5e9;  // 15.5 rounds to the even 16
    h.sprache = "English";
    h.sprache_anwenden();

    EXPECT_EQ(h.sprache, "English");
    // The File menu takes text 0 behind its access-key "&".
    EXPECT_EQ(h.mnu_datei.caption(), "&en0");
    // Page captions add the page number counted from 1: page 1 reads text 19, a blank and 2; page
    // 7 reads text 354, a blank and 8.
    EXPECT_EQ(h.xts_main.tab_caption(1), "en19 2");
    EXPECT_EQ(h.xts_konfig.tab_caption(4), "S-BUS/ZRBD");
    EXPECT_EQ(h.xts_a_seq.tab_caption(7), "en354 8");
    EXPECT_EQ(h.xts_prop.tab_caption(0), QString());  // keeps what start-up sets
    EXPECT_EQ(h.konfig.fra_config[33].caption(), "en4253");
    EXPECT_EQ(h.konfig.fra_config[22].caption(), "en381");
    QLocale ort = QLocale::system();
    // Text 333 followed by the card size in GB, written in the system locale with one decimal.
    EXPECT_EQ(h.fra_sdcard.caption(), "en333 (" + ort.toString(16.0, 'f', 1) + " GB)");
    EXPECT_EQ(h.lab_fortschritt[2].caption(), "en0:");
    // Applying a language empties the status line.
    EXPECT_EQ(h.lab_status.caption(), QString());
    EXPECT_EQ(h.text(750), "en750");
}

// Here English.lang holds only four texts, so the captions show how those texts are cut or
// numbered.
TEST_F(SpracheAnwenden, ErsetzungenUndZusatzDerAusgangslisten) {
    QByteArray b = "575=Datenkabel M-LNK-3\r\n635=Servo 1 Weg 1 \r\n55=Licht\r\n226=Kanal\r\n";
    datei(programm + "English.lang", b);
    Hauptfenster h;
    auto& cv472 = element<formular::Kontrollkasten>(h, "chk_cv472", 4);
    auto& cv476 = element<formular::Kontrollkasten>(h, "chk_cv476", 4);
    element<formular::Kontrollkasten>(h, "chk_cv005", 1).set_wert(1);
    element<formular::Kontrollkasten>(h, "chk_cv008", 3).set_wert(1);
    auto& ausgang = element<formular::Liste>(h, "cmb_ausgang", 0);
    auto& sbus = element<formular::Liste>(h, "cmb_sbus", 15);
    h.sprache = "English";
    h.sprache_anwenden();

    // Text 575 whole goes to the frame; the menu item gets only "Datenkabel".
    EXPECT_EQ(h.mnu_datenkabel.caption(), "Datenkabel");
    EXPECT_EQ(h.fra_m_lnk_3.caption(), "Datenkabel M-LNK-3");
    // Text 635 "Servo 1 Weg 1 " gives two forms here: with both numbers removed, and with each 1
    // replaced by 2.
    EXPECT_EQ(cv472.caption(), "Servo Weg ");
    EXPECT_EQ(cv476.caption(), "Servo 2 Weg 2 ");
    // An empty list gets every entry.
    ASSERT_EQ(ausgang.anzahl(), 47);
    EXPECT_EQ(ausgang.eintrag(0), "-");
    EXPECT_EQ(ausgang.eintrag(1), "Licht (Sound, Prop, TRUPO, Nautic)");
    // The S-BUS list is filled with 17 entries; entry 16 is text 226 with a fixed prefix and the
    // number 16.
    ASSERT_EQ(sbus.anzahl(), 17);
    EXPECT_EQ(sbus.eintrag(16), "S-BUS / ZRBD Kanal 16");
}

// A language change must not look like an edit: no list handler runs, the project stays
// unchanged, the battery list keeps its choice.
TEST_F(SpracheAnwenden, AendertDasProjektNicht) {
    sprache("English", "en");
    Hauptfenster h;
    auto& akku = element<formular::Liste>(h, "cmb_akku");
    auto& ausgang = element<formular::Liste>(h, "cmb_ausgang", 5);
    int klicks = 0;
    akku.bei_klick = [&] {
        ++klicks;
        h.zustand.projekt_geaendert = true;
    };
    // One handler on both lists, so a single counter catches a click event from either.
    ausgang.bei_klick = akku.bei_klick;
    h.sprache = "English";
    // The first call fills the lists; the counter and the flag are reset after it, so only the
    // second call is measured.
    h.sprache_anwenden();  // fills the empty lists
    ASSERT_EQ(akku.anzahl(), 20);
    akku.set_list_index(3);
    ausgang.set_list_index(7);
    klicks = 0;
    h.zustand.projekt_geaendert = false;

    h.sprache_anwenden();
    EXPECT_EQ(klicks, 0);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_EQ(akku.list_index(), 3);
    // Only entry 0 comes from the language file, text 674; the battery entries after it are fixed.
    EXPECT_EQ(akku.eintrag(0), "en674");
    EXPECT_EQ(akku.eintrag(3), "LiPo 4S 14,8 V");
    EXPECT_EQ(akku.eintrag(19), "Pb 12,0 V");
    EXPECT_EQ(ausgang.list_index(), 7);
}

TEST_F(SpracheAnwenden, FehlendeOderUnzulaessigeSpracheNimmtEnglish) {
    sprache("English", "en", 0, 10);
    // A file outside the program folder that a crafted name would reach.
    datei(ordner.path() + "/geheim.lang", "0=geheim\r\n");
    for (const char* name : {"Klingonisch", "../geheim", "..\\geheim", ""}) {
        Hauptfenster h;
        h.sprache = QString::fromUtf8(name);
        h.sprache_anwenden();
        EXPECT_EQ(h.sprache, "English") << name;
        EXPECT_EQ(h.text(0), "en0") << name;
    }
}

// A language file is some 100 KB; one far bigger is not read (a file of gigabytes would take
// the machine's memory at every start). It is named, and English stands in as for a missing
// one; the message has words even while no language is read yet.
TEST_F(SpracheAnwenden, DateiUeberDerGrenzeWirdNichtGelesen) {
    testhilfen::DiensteFuerTest dienste;
    sprache("English", "en", 0, 10);
    // The largest size allowed is read; one byte more is refused with a message and English is
    // used.
    for (const qint64 groesse : {hauptfenster::groesste_sprachdatei, hauptfenster::groesste_sprachdatei + 1}) {
        SCOPED_TRACE(groesse);
        const bool zu_gross = groesse > hauptfenster::groesste_sprachdatei;
        sprache("Deutsch", "de", 0, 10);
        {
            QFile f(programm + "Deutsch.lang");
            // Pads the file with zero bytes up to the size, after the entries sprache() wrote,
            // which stay readable.
            ASSERT_TRUE(f.resize(groesse));  // sparse
        }
        dienste.dialog.aufrufe.clear();
        // The fake gets an answer only when a message is expected.
        if (zu_gross) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        Hauptfenster h;
        h.sprache = "Deutsch";
        h.sprache_anwenden();
        EXPECT_EQ(h.sprache, zu_gross ? "English" : "Deutsch");
        EXPECT_EQ(h.text(0), zu_gross ? "en0" : "de0");
        ASSERT_EQ(dienste.dialog.aufrufe.size(), zu_gross ? 1u : 0u);
        if (zu_gross) {
            // The message is fixed English text with the file's native path, because no language
            // texts are loaded yet.
            EXPECT_EQ(dienste.dialog.aufrufe[0].text, "The file is larger than 2 MB and is not read:\r\n\r\n" +
                                                          QDir::toNativeSeparators(programm + "Deutsch.lang"));
        }
    }
}

// No .lang file at all: the name falls back to English, but the layout's own captions and the
// status line stay.
TEST_F(SpracheAnwenden, OhneSprachdateiBleibtAllesWieEsIst) {
    Hauptfenster h;
    h.lab_status.set_caption("Status");
    h.sprache = "Deutsch";
    h.sprache_anwenden();
    EXPECT_EQ(h.sprache, "English");
    EXPECT_EQ(h.mnu_datei.caption(), "&Datei");
    EXPECT_EQ(h.lab_status.caption(), "Status");
}

// While a project file is being read, applying a language writes no texts at all.
TEST_F(SpracheAnwenden, NichtWaehrendEinProjektGelesenWird) {
    sprache("English", "en");
    Hauptfenster h;
    h.sprache = "English";
    h.zustand.datei_wird_gelesen = true;
    h.sprache_anwenden();
    EXPECT_EQ(h.text(0), QString());
    EXPECT_EQ(h.mnu_datei.caption(), "&Datei");
}

// Each language has its own positions, and a language without its own keeps the positions last
// applied. Danish puts cv 200 at the blinker box's left plus 1570, 100 + 1570 = 1670. cv 201 lands
// at 4440 - 120 + 1480 = 5800, and cv 214 at 200 + 3360 = 3560, with label 207 540 further right.
// German uses 1240 and a wider anchor box.
TEST_F(SpracheAnwenden, LagepositionenJeSprache) {
    for (const char* name : {"Deutsch", "Dansk", "Klingonisch"}) sprache(name, name, 0, 5);
    Hauptfenster h;
    auto& blinker = element<formular::Kontrollkasten>(h, "chk_blinker_auto_off");
    auto& anker = element<formular::Kontrollkasten>(h, "chk_anker_auto");
    auto& cv200 = element<formular::Textfeld>(h, "txt_cv", 200);
    auto& cv201 = element<formular::Textfeld>(h, "txt_cv", 201);
    auto& cv214 = element<formular::Textfeld>(h, "txt_cv", 214);
    auto& l207 = element<formular::Bezeichnung>(h, "Label1", 207);
    blinker.set_geometrie({100, 50, 5000, 255});
    anker.set_geometrie({200, 70, 1000, 255});
    cv200.set_geometrie({0, 11, 400, 285});
    element<formular::Kontrollkasten>(h, "chk_bremslichtnachleuchten").set_geometrie({4440, 90, 3000, 255});

    h.sprache = "Dansk";
    h.sprache_anwenden();
    EXPECT_EQ(cv200.geometrie(), (formular::Rechteck{100 + 1570, 11, 400, 285}));
    EXPECT_EQ(cv201.links(), 4440 - 120 + 1480) << "from its own box, which stands at 120 in the original layout";
    EXPECT_EQ(cv214.links(), 200 + 3360);
    EXPECT_EQ(l207.links(), 200 + 3360 + 540);
    EXPECT_EQ(anker.breite(), 3355);

    h.sprache = "Klingonisch";
    h.sprache_anwenden();
    EXPECT_EQ(h.sprache, "Klingonisch");
    EXPECT_EQ(cv200.links(), 100 + 1570);
    EXPECT_EQ(anker.breite(), 3355);

    h.sprache = "Deutsch";
    h.sprache_anwenden();
    EXPECT_EQ(cv200.links(), 100 + 1240);
    EXPECT_EQ(anker.breite(), 3855);
}

// A damaged or hostile language file: binary bytes, NULs, a 1 MB line, numbers far
// beyond the table, leading zeros. Applying it must neither crash nor touch the project.
using SpracheImLaufendenFenster = testhilfen::GestartetesFenster;

TEST_F(SpracheImLaufendenFenster, BeschaedigteDateiWirdGelesenOhneDasProjektZuAendern) {
    // Empty keys, empty lines, a lone CR, a 1 MB key of letters, binary bytes, numbers outside the
    // table and a key with many leading zeros.
    QByteArray inhalt("=\r\n\r\r\n=\n");
    inhalt += QByteArray(1 << 20, 'x') + "=lang\r\n";
    // The length is given because the literal holds a NUL that would otherwise end it.
    inhalt += QByteArray("\x00\x01\x81\xff=bin\r\n", 10);
    inhalt += "4294967296=x\r\n-2147483648=y\r\n000000000000000000000000012=zw\xf6lf\r\n";
    // The literal is split so that "\x00" ends before "b"; joined, the hex escape would take the b
    // as well.
    inhalt += QByteArray("13=a\x00" "b\r\n", 8);
    QFile f(programmordner.path() + "/English.lang");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();

    h.zustand.projekt_geaendert = false;
    h.sprache = "English";
    h.sprache_anwenden();

    // Leading zeros still give number 12, and the 0xF6 byte becomes ö.
    EXPECT_EQ(h.text(12), QString::fromUtf8("zwölf"));
    EXPECT_EQ(h.text(13), QString("a") + QChar(0) + "b");
    // Every key without leading digits counts as 0; the binary line comes after the others, so its
    // text wins.
    EXPECT_EQ(h.text(0), "bin");  // the last line without a leading number
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

// --- the language menu

TEST_F(SpracheAnwenden, MenueWahlWendetSpracheAn) {
    sprache("Deutsch", "de");
    sprache("English", "en");
    // Danish holds only 0 to 99, so switching from German to Danish keeps the German texts from
    // 100 up, e.g. text 128 on a config frame.
    sprache("Dansk", "da", 0, 99);
    Hauptfenster h;
    h.form_load();
    ASSERT_TRUE(h.mnu_sprache_nr.hat(2));
    ASSERT_EQ(h.mnu_sprache_nr[2].caption(), "Dansk");
    EXPECT_EQ(h.sprache, "English");  // nothing in the settings yet

    h.mnu_sprache_nr[0].benutzer_klick();
    EXPECT_EQ(h.sprache, "Deutsch");
    EXPECT_EQ(h.mnu_datei.caption(), "&de0");

    h.zustand.projekt_geaendert = false;
    h.mnu_sprache_nr[2].benutzer_klick();
    EXPECT_EQ(h.sprache, "Dansk");
    EXPECT_EQ(h.mnu_datei.caption(), "&da0");
    EXPECT_EQ(h.text(99), "da99");
    EXPECT_EQ(h.text(100), "de100");
    EXPECT_EQ(h.konfig.fra_config[1].caption(), "de128");
    // Only the chosen item is checked.
    EXPECT_FALSE(h.mnu_sprache_nr[0].checked());
    EXPECT_FALSE(h.mnu_sprache_nr[1].checked());
    EXPECT_TRUE(h.mnu_sprache_nr[2].checked());
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

TEST_F(SpracheAnwenden, MenueeintragMitKaufmannsUndUndVerschwundenerDatei) {
    sprache("English", "en");
    sprache("Dansk", "da");
    Hauptfenster h;
    h.form_load();
    ASSERT_TRUE(h.mnu_sprache_nr.hat(2));
    // The caption now carries an access-key "&"; the click must still find "Dansk.lang".
    h.mnu_sprache_nr[2].set_caption("&Dansk");
    h.mnu_sprache_nr[2].benutzer_klick();
    EXPECT_EQ(h.sprache, "Dansk");
    EXPECT_EQ(h.text(5), "da5");

    // The file went away after start-up: English, and the menu says so.
    ASSERT_TRUE(QFile::remove(programm + "Dansk.lang"));
    h.mnu_sprache_nr[2].benutzer_klick();
    EXPECT_EQ(h.sprache, "English");
    EXPECT_TRUE(h.mnu_sprache_nr[1].checked());
    EXPECT_FALSE(h.mnu_sprache_nr[2].checked());
}

// Another form takes its texts by its name, from the moment it exists until it ends.
TEST_F(SpracheAnwenden, ZweitesFormularNachNamen) {
    sprache("English", "en");
    Hauptfenster h;
    h.sprache = "English";
    const QString dialog = QStringLiteral("frm_funktionsauswahl");
    EXPECT_TRUE(fehlende_sprachziele(h).contains(dialog)) << "named while it does not exist";
    h.sprache_anwenden();  // nothing to write into yet

    auto auswahl = std::make_unique<formular::Formular>(dialog);
    formular::Steuerfeld<formular::Rahmen> rahmen(*auswahl, "fra_funktionsauswahl");
    for (int i = 0; i <= 6; ++i) rahmen.anlegen(i);
    h.sprache_anwenden();
    EXPECT_EQ(auswahl->caption(), "en592");
    EXPECT_EQ(rahmen[1].caption(), "en26");
    // Frame 5 adds the fixed " M3 + M4" to text 715.
    EXPECT_EQ(rahmen[5].caption(), "en715 M3 + M4");
    const QStringList fehlend = fehlende_sprachziele(h);
    EXPECT_FALSE(fehlend.contains(dialog));
    for (const auto& n : fehlend) EXPECT_FALSE(n.startsWith(dialog + ".")) << n.toStdString();
    EXPECT_EQ(h.mnu_datei.caption(), "&en0") << "the main window's own texts stay in the main window";

    // Destroying the form must not leave the next apply writing into it.
    auswahl.reset();
    h.sprache_anwenden();
    EXPECT_TRUE(fehlende_sprachziele(h).contains(dialog));
}

// --- the table against the window and the shipped files

TEST(Sprachzuordnung, NochFehlendeSteuerelemente) {
    Hauptfenster h;
    const QStringList fehlend = fehlende_sprachziele(h);
    // Printed compactly: one line per control name with its missing indices.
    std::vector<std::pair<QString, QStringList>> gruppen;
    // Splits "name(index)" into name and index, e.g. "fra_config(15)" into "fra_config" and "15".
    // Consecutive entries with the same name join one group.
    const QRegularExpression form(R"(^(.*)\((\d+)\)$)");
    for (const auto& n : fehlend) {
        const auto m = form.match(n);
        const QString name = m.hasMatch() ? m.captured(1) : n;
        if (gruppen.empty() || gruppen.back().first != name) gruppen.push_back({name, {}});
        if (m.hasMatch()) gruppen.back().second << m.captured(2);
    }
    std::cout << "Language targets not in the window yet (" << fehlend.size() << "):\n";
    for (const auto& [name, indizes] : gruppen)
        std::cout << "  " << name.toStdString()
                  << (indizes.isEmpty() ? "" : " (" + indizes.join(' ').toStdString() + ")") << "\n";
    // Controls the window holds now must take their texts.
    for (const auto& n : fehlend) EXPECT_FALSE(n.endsWith("(other kind)")) << n.toStdString();
}

// Collects the text numbers the language table assigns plus each number of one to three digits in
// "text(n)" or "sprachtexte[n]" anywhere in the sources. Numbers above sprachtext_max are skipped.
std::set<int> im_code_benutzte_textnummern() {
    std::set<int> nummern = sprachzuordnung_textnummern();
    const QRegularExpression aufruf(
        R"((?:\btext|\bsprachtexte\s*\[)\s*\(?\s*(\d{1,3})\s*[\)\]])");
    QDirIterator it(QStringLiteral(TONARIX_QUELLEN "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString inhalt = QString::fromUtf8(f.readAll());
        for (auto m = aufruf.globalMatch(inhalt); m.hasNext();) {
            const int nr = m.next().captured(1).toInt();
            if (nr <= sprachtext_max) nummern.insert(nr);
        }
    }
    return nummern;
}

TEST(Sprachzuordnung, MitgelieferteDateienHabenJedenBenutztenText) {
    const std::set<int> benutzt = im_code_benutzte_textnummern();
    // More than 300 numbers shows that the scan found the sources at all.
    ASSERT_GT(benutzt.size(), 300u);
    for (const char* name : {"Deutsch", "English"}) {
        QFile f(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + name + ".lang");
        // A missing file ends the whole test as skipped, also for the files not yet checked.
        if (!f.exists()) GTEST_SKIP() << "sprachen/" << name << ".lang is not there yet";
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const auto eintraege = sprachdatei_lesen(f.readAll());
        QStringList fehlend;
        for (int nr : benutzt)
            if (!eintraege.count(nr)) fehlend << QString::number(nr);
        EXPECT_TRUE(fehlend.isEmpty()) << name << ".lang lacks " << fehlend.join(", ").toStdString();
    }
}

}  // namespace
