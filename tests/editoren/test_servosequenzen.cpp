// The servo-sequence editors on a started window: the lists and their preselection, the
// grids, the popup commands, the .s_seq files, and open lists taken over before a save.

#include "editoren/servos.h"
#include "editoren/servosequenzen.h"
#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"
#include "projekt/dateibefehle.h"
#include "projekt/ini_datei.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"

#include <QFile>

namespace {

namespace ss = editoren::servos;
using formular::Antwort;

// The expected ends fix the step sizes. The normal list runs 1,000 to 2,000 ms in 101 entries, so
// entries are 0,010 ms apart. The wide list runs 0,700 to 2,300 ms in 161 entries, also 0,010 ms
// apart, which puts 1,500 ms at index (1,500 − 0,700) / 0,010 = 80. The time list runs 0,1 to 25,5
// s in 255 entries of 0,1 s.
TEST(Servosequenzlisten, EintraegeUndVorauswahl) {
    // The German locale gives the comma decimal separator seen in every expected entry.
    projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
    const QStringList normal = ss::positionsliste(false), weit = ss::positionsliste(true), zeit = ss::zeitliste();
    EXPECT_EQ(normal.size(), 101);
    EXPECT_EQ(normal.front(), "1,000 ms");
    EXPECT_EQ(normal.back(), "2,000 ms");
    EXPECT_EQ(weit.size(), 161);
    EXPECT_EQ(weit.front(), "0,700 ms");
    EXPECT_EQ(weit[80], "1,500 ms");
    EXPECT_EQ(weit.back(), "2,300 ms");
    EXPECT_EQ(zeit.size(), 255);
    EXPECT_EQ(zeit.front(), "0,1 s");
    EXPECT_EQ(zeit.back(), "25,5 s");
    projekt::regional_setzen(std::nullopt);

    struct Fall {
        const char* text;
        int normal, weit;
    };
    // Index = (value − list start) / 0,010 ms, clamped to the list. 1,500 ms gives 50 normal and
    // 80 wide. 0,800 ms lies below the normal start and gives 0 there, but 10 in the wide list.
    // 2,300 ms clamps to 100 normally and is 160 wide. 1,005 ms yields 0,5 and 30,5, hence 0 and
    // 30; 1,015 ms yields 1,5 and 31,5, hence 2 and 32. Text without a number lands on 0 in both
    // lists.
    const Fall positionen[] = {{"1,500 ms", 50, 80}, {"0,800 ms", 0, 10}, {"2,300 ms", 100, 160},
                               {"1,005 ms", 0, 30},  // the tie goes to the even neighbour
                               {"1,015 ms", 2, 32},  {"abc", 0, 0}};
    for (const Fall& f : positionen) {
        const double t = projekt::zahl_aus_text(f.text);
        EXPECT_EQ(ss::positionsindex(t, false), f.normal) << f.text;
        EXPECT_EQ(ss::positionsindex(t, true), f.weit) << f.text;
    }
    // Index = seconds / 0,1 − 1, so 1,5 s gives 14 and 25,5 s gives 254. 30 s clamps to the last
    // index, 254, while 0 s and non-numeric text clamp to 0.
    const std::pair<const char*, int> zeiten[] = {{"0,1 s", 0}, {"1,5 s", 14}, {"25,5 s", 254},
                                                  {"30 s", 254}, {"0 s", 0},   {"abc", 0}};
    for (const auto& [text, index] : zeiten) EXPECT_EQ(ss::zeitindex(projekt::zahl_aus_text(text)), index) << text;
}

// Fixture on a started main window with German texts and German number format. Each test starts
// with the project marked unchanged, so a raised projekt_geaendert comes from the action under
// test.
class Servosequenzen : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        // The language files are copied and the locale is set before the base SetUp runs, so both
        // are in place when the window starts.
        for (const char* n : {"Deutsch.lang", "English.lang"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + n,
                                    programmordner.path() + "/" + n));
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        GestartetesFenster::SetUp();
        h.sprache = "Deutsch";
        h.sprache_anwenden();
        h.zustand.projekt_geaendert = false;
    }
    // Undoing the locale keeps the German format from reaching other tests.
    void TearDown() override { projekt::regional_setzen(std::nullopt); }

    formular::Gitter& g(int j) { return h.sequenzelemente.tab_servo_seq[j]; }
    formular::Liste& l(int j) { return h.sequenzelemente.cmb_servo_seq[j]; }
    // The step count of servo j sits in the CV text field 401 + j: 401 for servo 0, 402 for servo
    // 1.
    formular::Textfeld& anzahl(int j) { return h.konfig.txt_cv[401 + j]; }
    // Servo j with these steps (position text, time text).
    void schritte(int j, const std::vector<std::pair<QString, QString>>& s) {
        for (size_t k = 0; k < s.size(); ++k) {
            // Steps are stored from index 1 up, so step k+1 takes s[k]; slots above the given
            // steps keep whatever they held.
            h.s_seq_pos[k + 1][size_t(j)] = s[k].first;
            h.s_seq_speed[k + 1][size_t(j)] = s[k].second;
        }
        anzahl(j).set_text(QString::number(s.size()));
        // Rebuilding after the count is set shows the new steps. The changed flag is then cleared
        // so the setup itself does not count as an edit.
        ss::s_seq_tabelle_aufbauen(h);
        h.zustand.projekt_geaendert = false;
    }
    std::vector<QString> positionen(int j) {
        std::vector<QString> p;
        // Reads steps 1 through the count held in the servo's field; a non-numeric count gives
        // toInt 0 and an empty result.
        for (int k = 1; k <= anzahl(j).text().toInt(); ++k) p.push_back(h.s_seq_pos[size_t(k)][size_t(j)]);
        return p;
    }
    // A right press on the step's cell, then a popup item.
    void menue(int j, int schritt, int eintrag) {
        // Grid row = step + 1, because row 0 is the header and row 1 is the hidden row of height
        // 0, so step 1 is row 2. Column 1 holds the position.
        g(j).benutzer_maus_runter({2, 0, 0, 0}, schritt + 1, 1);
        h.mnu_s_sequenz[eintrag].benutzer_klick();
    }
    QString datei(const char* name) { return ordner.path() + "/" + name; }

    // QTemporaryDir removes the folder and every file written into it when the fixture is
    // destroyed.
    QTemporaryDir ordner;
};

// Three steps give five rows: the header, hidden row 1, and the steps in rows 2 to 4. Step 2
// therefore sits in row 3 with the number "02".
TEST_F(Servosequenzen, GitterUndListeUeberDerZelle) {
    schritte(0, {{"1,500 ms", "0,1 s"}, {"0,800 ms", "2,0 s"}, {"2,000 ms", "0,5 s"}});
    ASSERT_EQ(g(0).zeilen(), 5);
    EXPECT_EQ(g(0).zeilenhoehe(1), 0);
    EXPECT_EQ(g(0).text_matrix(0, 1), h.text(383));
    EXPECT_EQ(g(0).text_matrix(3, 0), "02");
    EXPECT_EQ(g(0).text_matrix(3, 1), "0,800 ms");
    EXPECT_EQ(g(0).spaltenbreite(2), 1100);

    // Servo 2's open list commits when servo 1's grid takes a cell.
    g(1).benutzer_maus_runter({1, 0, 0, 0}, 2, 2);
    ASSERT_TRUE(l(1).visible());
    const QString vorher = h.s_seq_speed[1][1];
    // Index 4 of the time list is (4 + 1) × 0,1 = 0,5 s. It reaches the data only when the press
    // on the other grid below takes a cell.
    l(1).benutzer_waehlt(4);
    EXPECT_EQ(h.s_seq_speed[1][1], vorher) << "a choice alone takes nothing";
    // With the wide path off, servo index 0 gets the normal position list with 101 entries.
    h.konfig.chk_servoweg[0].set_wert(0);
    g(0).benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
    EXPECT_EQ(h.s_seq_speed[1][1], "0,5 s");
    EXPECT_FALSE(l(1).visible());
    // After committing, servo 2's grid is parked on hidden row 1.
    EXPECT_EQ(g(1).zeile(), 1);
    ASSERT_TRUE(l(0).visible());
    EXPECT_EQ(l(0).anzahl(), 101);
    EXPECT_EQ(l(0).text(), "1,000 ms") << "0,800 ms lies outside the normal path";
    // The list sits over the cell, offset 40 in each direction. Its left edge follows column 0 of
    // width 600; its top edge follows row 0 (320), hidden row 1 (0) and row 2 (320).
    EXPECT_EQ(l(0).links(), g(0).links() + 600 + 40);
    EXPECT_EQ(l(0).oben(), g(0).oben() + 320 + 320 + 40);
    EXPECT_EQ(l(0).breite(), 1080);

    // Index 60 is 1,000 + 60 × 0,010 = 1,600 ms. Losing focus writes it into step 2 and into the
    // grid, and marks the project changed.
    l(0).benutzer_waehlt(60);
    l(0).benutzer_fokus_verloren();
    EXPECT_EQ(h.s_seq_pos[2][0], "1,600 ms");
    EXPECT_EQ(g(0).text_matrix(3, 1), "1,600 ms");
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // Scrolling hides the list and keeps its choice.
    g(0).benutzer_maus_runter({1, 0, 0, 0}, 4, 2);
    l(0).benutzer_waehlt(9);
    g(0).benutzer_scrollt(2, 1);
    EXPECT_FALSE(l(0).visible());
    EXPECT_EQ(h.s_seq_speed[3][0], "1,0 s");
}

// The grid shows the count clamped to 1..10, plus the two rows above the steps. 0, −3 and text
// give 1 step and 3 rows; 15 gives 10 steps and 12 rows.
TEST_F(Servosequenzen, SchrittzahlAusserhalbZeigtEinsOderZehn) {
    for (const auto& [text, zeilen] : std::vector<std::pair<QString, int>>{{"0", 3}, {"15", 12}, {"-3", 3}, {"abc", 3}}) {
        h.zustand.laden_aktiv = true;  // the loader keeps such a count
        anzahl(1).set_text(text);
        h.zustand.laden_aktiv = false;
        ss::s_seq_tabelle_aufbauen(h);
        EXPECT_EQ(g(1).zeilen(), zeilen) << text.toStdString();
        EXPECT_TRUE(g(1).visible());
    }
}

TEST_F(Servosequenzen, RechtsklickLoeschenEinfuegen) {
    const std::pair<QString, QString> a{"1,100 ms", "0,1 s"}, b{"1,200 ms", "0,2 s"}, c{"1,300 ms", "0,3 s"};
    schritte(1, {a, b, c});
    h.konfig.chk_servoweg[1].set_wert(0);
    // An open list commits before the menu opens over another cell.
    g(1).benutzer_maus_runter({1, 0, 0, 0}, 4, 1);
    l(1).benutzer_waehlt(40);
    g(1).benutzer_maus_runter({2, 0, 0, 0}, 3, 1);
    EXPECT_EQ(h.s_seq_pos[3][1], "1,400 ms");
    // After committing the list, the editor's right press makes the pressed cell current (row 3 =
    // step 2). s_seq_nr records servo index 1, the servo the popup belongs to.
    EXPECT_EQ(std::make_pair(g(1).zeile(), g(1).spalte()), std::make_pair(3, 1));
    EXPECT_FALSE(l(1).visible());
    ASSERT_EQ(dienste.dialog.menues.size(), 1u);
    EXPECT_EQ(dienste.dialog.menues[0], &h.mnu_s_seq);
    EXPECT_EQ(h.s_seq_nr, 1);

    // Inserting at step 2 copies step 2 into a new step 3 and shifts the rest down, so {a, b,
    // 1,400 ms} becomes {a, b, b, 1,400 ms}, with count 4 and 6 rows.
    h.mnu_s_sequenz[1].benutzer_klick();  // insert at step 2
    EXPECT_EQ(anzahl(1).text(), "4");
    EXPECT_EQ(positionen(1), (std::vector<QString>{"1,100 ms", "1,200 ms", "1,200 ms", "1,400 ms"}));
    EXPECT_EQ(g(1).zeilen(), 6);
    // Deleting step 1 moves the later steps up and lowers the count to 3.
    menue(1, 1, 0);  // delete step 1
    EXPECT_EQ(positionen(1), (std::vector<QString>{"1,200 ms", "1,200 ms", "1,400 ms"}));

    // The only step stays; a full sequence stays full.
    schritte(0, {a});
    menue(0, 1, 0);
    EXPECT_EQ(anzahl(0).text(), "1");
    std::vector<std::pair<QString, QString>> zehn(10, a);
    zehn[9] = c;
    schritte(0, zehn);
    // Inserting at step 9 of ten copies step 9 (a) into step 10, so c falls out and the count
    // stays 10.
    menue(0, 9, 1);
    EXPECT_EQ(anzahl(0).text(), "10");
    EXPECT_EQ(h.s_seq_pos[10][0], "1,100 ms") << "the last step dropped out";

    // With the hidden row current both do nothing.
    g(0).set_zeile(1);
    h.zustand.projekt_geaendert = false;
    h.mnu_s_sequenz[0].benutzer_klick();
    h.mnu_s_sequenz[1].benutzer_klick();
    EXPECT_EQ(anzahl(0).text(), "10");
    EXPECT_EQ(h.s_seq_pos[1][0], "1,100 ms");
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

// The export writes the count and three option flags, then all ten step slots, not just the three
// in use. Slots 4 to 10 carry the 1,500 ms / 0,1 s already held in them.
TEST_F(Servosequenzen, ExportBytegenauImportInDenAnderenServo) {
    auto& k = h.konfig;
    schritte(1, {{"0,800 ms", "1,5 s"}, {"2,300 ms", "25,5 s"}, {"1,500 ms", "0,1 s"}});
    k.opt_servo2_seq[0].set_wert(true);
    k.chk_servoweg[1].set_wert(1);
    k.opt_servo2_s[0].set_wert(true);
    h.s_seq_nr = 1;
    const QString pfad = datei("zwei.s_seq");
    dienste.dialog.antworte_speichern(pfad);
    h.mnu_s_sequenz[3].benutzer_klick();
    // The header line ends in CR LF and each step line in tab CR. "3" is the count; the three 1s
    // stand for the chosen sequence option, the wide path and the sound option of servo 2.
    QByteArray erwartet = "3\t1\t1\t1\t\r\n0,800 ms\t1,5 s\t\r2,300 ms\t25,5 s\t\r1,500 ms\t0,1 s\t\r";
    for (int i = 4; i <= 10; ++i) erwartet += "1,500 ms\t0,1 s\t\r";
    EXPECT_EQ(testhilfen::lesen(pfad), erwartet);
    EXPECT_EQ(dienste.dialog.aufrufe.back().auswahl.standard_endung, "s_seq");
    EXPECT_EQ(h.zustand.sequenz_ordner, ordner.path() + "/");

    // Servo 1 starts on loop, normal path, the other sound option.
    k.opt_servo1_seq[1].set_wert(true);
    k.chk_servoweg[0].set_wert(0);
    k.opt_servo1_s[1].set_wert(true);
    h.zustand.projekt_geaendert = false;
    h.s_seq_nr = 0;
    dienste.dialog.antworte_oeffnen(pfad);
    // Item 4 imports into the servo that s_seq_nr names, here index 0.
    h.mnu_s_sequenz[4].benutzer_klick();
    EXPECT_EQ(anzahl(0).text(), "3");
    EXPECT_TRUE(k.opt_servo1_seq[0].wert());
    EXPECT_TRUE(k.chk_servoweg[0].ist_an());
    EXPECT_TRUE(k.chk_cv006[4].ist_an()) << "the box's own rule ran";
    EXPECT_TRUE(k.opt_servo1_s[0].wert());
    EXPECT_TRUE(k.opt_servo1[0].wert()) << "the sound option's twin followed";
    EXPECT_EQ(g(0).zeilen(), 5);
    EXPECT_EQ(g(0).text_matrix(3, 2), "25,5 s");
    // All ten slots are taken over, so servo 1 ends identical to servo 2, unused steps included.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(h.s_seq_pos[size_t(i)][0], h.s_seq_pos[size_t(i)][1]) << i;
        EXPECT_EQ(h.s_seq_speed[size_t(i)][0], h.s_seq_speed[size_t(i)][1]) << i;
    }
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

// Each malformed file brings a message naming its path, answered with OK. It leaves the count,
// both step arrays and the changed flag as they were. The first case is an empty file.
TEST_F(Servosequenzen, FremdeDateiAendertNichts) {
    schritte(0, {{"1,200 ms", "0,4 s"}, {"1,300 ms", "0,5 s"}});
    const auto pos = h.s_seq_pos;
    const auto zeit = h.s_seq_speed;
    QByteArray zehn;
    for (int i = 1; i <= 10; ++i) zehn += "1,500 ms\t0,1 s\t\r";
    QByteArray neun;
    for (int i = 1; i <= 9; ++i) neun += "1,500 ms\t0,1 s\t\r";
    const QByteArray faelle[] = {
        "",
        "2\t1\t1\t1\t\r\n" + neun,                                    // a step line missing
        "0\t1\t1\t1\t\r\n" + zehn,                                    // count below 1
        "11\t1\t1\t1\t\r\n" + zehn,                                   // count above 10
        "2\t1\t\r\n" + zehn,                                          // options missing
        "2\t1\t1\t1\t\r\n0,600 ms\t0,1 s\t\r" + neun,                 // position below 0,700 ms
        "2\t1\t1\t1\t\r\n2,301 ms\t0,1 s\t\r" + neun,                 // position above 2,300 ms
        "2\t1\t1\t1\t\r\n1,500 ms\t0,0 s\t\r" + neun,                 // time below 0,1 s
        "2\t1\t1\t1\t\r\n1,500 ms\t25,6 s\t\r" + neun,                // time above 25,5 s
        "2\t1\t1\t1\t\r\nabc\t0,1 s\t\r" + neun,                      // no number
        "2\t1\t1\t1\t\r\n1,500 ms\t\r" + neun,                        // time missing
    };
    int nr = 0;
    for (const QByteArray& inhalt : faelle) {
        // Each case gets its own file, f0 to f10.
        const QString pfad = datei("f") + QString::number(nr++) + ".s_seq";
        ASSERT_TRUE(testhilfen::schreiben(pfad, inhalt));
        dienste.dialog.antworte_oeffnen(pfad);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.mnu_s_sequenz[4].benutzer_klick();
        EXPECT_TRUE(dienste.dialog.aufrufe.back().text.contains(pfad)) << inhalt.constData();
        EXPECT_EQ(anzahl(0).text(), "2") << inhalt.constData();
        EXPECT_EQ(h.s_seq_pos, pos) << inhalt.constData();
        EXPECT_EQ(h.s_seq_speed, zeit) << inhalt.constData();
        EXPECT_FALSE(h.zustand.projekt_geaendert) << inhalt.constData();
    }
    // Lines may end in LF or CR LF as well; a point is a decimal separator too.
    const QString pfad = datei("lf.s_seq");
    // Header flag 0 selects sequence option index 1, as checked below. Only the first two lines
    // end in LF, the rest in CR LF, and the values are stored as written, not reformatted.
    QByteArray lf = "2\t0\t0\t0\t\n1.25 ms\t3 s\t\n";
    for (int i = 2; i <= 10; ++i) lf += "1,500 ms\t0,1 s\t\r\n";
    ASSERT_TRUE(testhilfen::schreiben(pfad, lf));
    dienste.dialog.antworte_oeffnen(pfad);
    h.mnu_s_sequenz[4].benutzer_klick();
    EXPECT_EQ(h.s_seq_pos[1][0], "1.25 ms");
    EXPECT_EQ(h.s_seq_speed[1][0], "3 s");
    EXPECT_TRUE(h.konfig.opt_servo1_seq[1].wert());
}

// The save writes the value chosen in the still-open list. With the wide path, the last of 161
// entries is 2,300 ms, stored under key S01 of S_SEQ_POS_2, servo 2's first step.
TEST_F(Servosequenzen, SpeichernUebernimmtDieOffeneListe) {
    formular::dienste().programmordner = ordner.path() + "/";
    const QString pfad = datei("lkw.qtx-4-m");
    h.zustand.projektdatei = pfad;
    h.konfig.chk_servoweg[1].set_wert(1);
    g(1).benutzer_maus_runter({1, 0, 0, 0}, 2, 1);
    ASSERT_TRUE(l(1).visible());
    l(1).benutzer_waehlt(l(1).anzahl() - 1);
    ASSERT_TRUE(projekt::projekt_speichern_befehl(h));
    EXPECT_EQ(projekt::IniDatei::lesen(pfad).wert("S_SEQ_POS_2", "S01"), "2,300 ms");
    EXPECT_EQ(h.s_seq_pos[1][1], "2,300 ms");
}

}  // namespace
