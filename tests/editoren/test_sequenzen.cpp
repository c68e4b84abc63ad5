// The sequence records, their duration codes, and both sequence editors on a started
// window: commits, tab changes, the grid's lists and picker, the popup commands and the
// export and import files.

#include "editoren/ausgangssequenzen.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/servosequenzen.h"
#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"
#include "projekt/projektmodell.h"
#include "projekt/regional.h"
#include "projekt/sequenzdauer.h"

#include <QFile>

#include <array>
#include <functional>

namespace {

using namespace projekt;
namespace af = a_seq_feld;
namespace ff = f_seq_feld;
namespace as = editoren::ausgaenge;
namespace fs = editoren::funktionssequenzen;
using formular::Antwort;

// --- the records and the codes, without a window

TEST(Sequenzdaten, BytelageBeiderArten) {
    // An output record keeps its levels from byte 20, 36 per output, so pegel_index(3, 5) = 20 +
    // 72 + 4 = 96 and (16, 36) = 20 + 540 + 35 = 595. The 36 durations end at the record's last
    // byte.
    EXPECT_EQ(af::pegel_index(1, 1), 20);
    EXPECT_EQ(af::pegel_index(3, 5), 20 + 36 * 2 + 4);
    EXPECT_EQ(af::pegel_index(16, 36), 595);
    EXPECT_EQ(af::dauer + 35, a_seq_groesse - 1);
    // A function step k takes bytes 3k + 1 to 3k + 3. Step 36 ends at 111, so the record is 112
    // bytes long.
    for (int k : {1, 2, 36}) {
        EXPECT_EQ(ff::funktion(k), 3 * k + 1);
        EXPECT_EQ(ff::ein_aus(k), 3 * k + 2);
        EXPECT_EQ(ff::dauer(k), 3 * k + 3);
    }
    EXPECT_EQ(ff::dauer(36), f_seq_groesse - 1);
}

// Every code from 1 to 255 of both kinds goes to hundredths and back unchanged. The code comes
// from the duration scaled by 10000 per hundredth, and again from seconds.
TEST(Dauercode, JederCodeGehtAufSichZurueck) {
    for (Sequenzart art : {Sequenzart::Ausgang, Sequenzart::Funktion})
        for (int c = 1; c <= 255; ++c) {
            const int h = dauer_hundertstel(art, c);
            EXPECT_EQ(dauer_code(art, 10000LL * h), c) << int(art) << " " << c;
            EXPECT_EQ(dauer_code_sekunden(art, h / 100.0), c) << int(art) << " " << c;
        }
}

TEST(Dauercode, TexteListenplatzUndGeradeRundung) {
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Fall {
        Sequenzart art;
        int code;
        const char* text;
    };
    // For output codes, 1 to 10 step by 0,01 s and codes above 10 step by 0,1 s, so 110 is 10,10 s
    // and 255 is 24,60 s. For function codes, 109 to 199 step by 1 s and then by 10 s, so 249 is
    // 600 s.
    const Fall texte[] = {{Sequenzart::Ausgang, 1, "0,01 s"},    {Sequenzart::Ausgang, 10, "0,10 s"},
                          {Sequenzart::Ausgang, 255, "24,60 s"}, {Sequenzart::Funktion, 109, "10,00 s"},
                          {Sequenzart::Funktion, 110, "11,00 s"}, {Sequenzart::Funktion, 198, "99,00 s"},
                          {Sequenzart::Funktion, 199, "100,00 s"}, {Sequenzart::Funktion, 249, "600,00 s"},
                          {Sequenzart::Ausgang, 109, "10,00 s"}, {Sequenzart::Ausgang, 110, "10,10 s"}};
    for (const Fall& f : texte) EXPECT_EQ(dauer_text(dauer_hundertstel(f.art, f.code), de), f.text) << f.code;
    EXPECT_EQ(dauer_text(dauer_hundertstel(Sequenzart::Ausgang, 10), QLocale::c()), "0.10 s");

    // The list index is the code minus 1. For example, 1,5 s as an output duration is 0,10 + 14 ×
    // 0,1 s, code 24, index 23.
    EXPECT_EQ(dauer_listenindex(Sequenzart::Ausgang, 0.05), 4);
    EXPECT_EQ(dauer_listenindex(Sequenzart::Ausgang, 1.5), 15 + 9 - 1);
    EXPECT_EQ(dauer_listenindex(Sequenzart::Funktion, 0.5), 13);
    EXPECT_EQ(dauer_listenindex(Sequenzart::Funktion, 100), 198);

    // Ties go to the even neighbour, in every range.
    struct Rundung {
        Sequenzart art;
        double t;
        int code;
    };
    // For an output, 0,015 s lies between codes 1 and 2 and goes to 2, and 0,025 s lies between 2
    // and 3 and also goes to 2. For a function, 105 s lies between 199 (100 s) and 200 (110 s) and
    // goes to 200. An output duration of 0,004 s gives code 0.
    const Rundung ties[] = {{Sequenzart::Ausgang, 0.015, 2},   {Sequenzart::Ausgang, 0.025, 2},
                            {Sequenzart::Ausgang, 0.15, 10},   {Sequenzart::Ausgang, 0.25, 12},
                            {Sequenzart::Funktion, 10.5, 110}, {Sequenzart::Funktion, 11.5, 110},
                            {Sequenzart::Funktion, 105, 200},  {Sequenzart::Funktion, 115, 200},
                            {Sequenzart::Ausgang, 0.004, 0}};
    for (const Rundung& r : ties) EXPECT_EQ(dauer_code_sekunden(r.art, r.t), r.code) << r.t;
    // A level byte is the percentage halved with ties to even, so 3 % and 5 % both give 2 and 100
    // % gives 50.
    EXPECT_EQ(pegel_byte(3), 2);
    EXPECT_EQ(pegel_byte(5), 2);
    EXPECT_EQ(pegel_byte(100), 50);
}

// --- the editors on a started window

class Sequenzen : public testhilfen::GestartetesFenster {
protected:
    // The language files are copied and the German region is set before the window starts, so its
    // first texts use "aus" and the decimal comma. TearDown clears the region so later tests
    // format with their own.
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(ordner.isValid());
        for (const char* n : {"Deutsch.lang", "English.lang"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + n,
                                    programmordner.path() + "/" + n));
        regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        GestartetesFenster::SetUp();
        h.sprache = "Deutsch";
        h.sprache_anwenden();
        h.zustand.projekt_geaendert = false;
    }
    void TearDown() override { regional_setzen(std::nullopt); }

    hauptfenster::SequenzElemente& s() { return h.sequenzelemente; }
    formular::Gitter& ag() { return s().tab_seq; }
    formular::Gitter& fg() { return s().tab_f_seq; }
    formular::Textfeld& feld(int n) { return h.konfig.txt_cv[n]; }
    // These are raw pointers into the project's records. Writing through them changes nothing
    // shown until the editor shows the record again.
    std::uint8_t* a(int n) { return h.sequenzen.a_seq(n); }
    std::uint8_t* f(int n) { return h.sequenzen.f_seq(n); }
    QByteArray a_bytes(int n) { return QByteArray(reinterpret_cast<const char*>(a(n)), a_seq_groesse); }
    QByteArray f_bytes(int n) { return QByteArray(reinterpret_cast<const char*>(f(n)), f_seq_groesse); }
    // The tab strips count from 0 and the sequences from 1.
    void a_tab(int n) { h.xts_a_seq.benutzer_waehlt(n - 1); }
    void f_tab(int n) { h.xts_f_seq.benutzer_waehlt(n - 1); }
    // Output sequence n shown with these durations (codes) and output 2's levels.
    void a_schritte(int n, std::vector<int> dauer, std::vector<int> pegel2 = {}) {
        a_tab(n);
        std::uint8_t* r = a(n);
        r[af::schritte] = std::uint8_t(dauer.size());
        r[af::schleife_start] = 1;
        r[af::schleife_ende] = std::uint8_t(dauer.size());
        for (size_t k = 0; k < dauer.size(); ++k) r[af::dauer + k] = std::uint8_t(dauer[k]);
        r[af::ausgang_benutzt + 1] = pegel2.empty() ? 0 : 1;
        for (size_t k = 0; k < pegel2.size(); ++k) r[af::pegel_index(2, int(k) + 1)] = std::uint8_t(pegel2[k]);
        as::a_seq_anzeigen(h);
    }
    std::vector<int> a_dauer(int n) {
        std::vector<int> d;
        for (int k = 0; k < a(n)[af::schritte]; ++k) d.push_back(a(n)[af::dauer + k]);
        return d;
    }
    QString datei(const char* name) { return ordner.path() + "/" + name; }
    static QByteArray lesen(const QString& pfad) { return testhilfen::lesen(pfad); }
    static void schreiben(const QString& pfad, const QByteArray& b) { ASSERT_TRUE(testhilfen::schreiben(pfad, b)); }

    QTemporaryDir ordner;
};

// Every one of the 8 records of each kind starts with 10 steps, a loop from 1 to 10 and every
// duration code 1. Rows 0 and 1 of the grid are the header and the hidden row, so step k is row k
// + 1 and 10 steps give 12 rows.
TEST_F(Sequenzen, StartsaetzeBeiderArten) {
    QByteArray a_start(a_seq_groesse, 0), f_start(f_seq_groesse, 0);
    a_start[0] = 10, a_start[1] = 1, a_start[2] = 10;
    for (int k = 0; k < 36; ++k) a_start[af::dauer + k] = 1;
    f_start[0] = 10, f_start[1] = 1, f_start[2] = 10;
    for (int k = 1; k <= 36; ++k) f_start[ff::dauer(k)] = 1;
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(a_bytes(n), a_start) << n;
        EXPECT_EQ(f_bytes(n), f_start) << n;
    }
    // The editors show sequence 1 with its grid: 10 steps, the hidden row 1 current.
    EXPECT_EQ(h.a_seq_nr, 1);
    EXPECT_EQ(ag().zeilen(), 12);
    EXPECT_EQ(ag().zeilenhoehe(1), 0);
    EXPECT_EQ(ag().text_matrix(0, 0), h.text(429));
    EXPECT_EQ(ag().text_matrix(11, 0), "10");
    EXPECT_EQ(ag().text_matrix(2, 1), "0,01 s");
    EXPECT_EQ(ag().zeile(), 1);
    EXPECT_EQ(fg().text_matrix(2, 2), "aus");
    EXPECT_EQ(fg().zell_hintergrund(2, 1), formular::rgb(255, 255, 255)) << "once: white";
    EXPECT_EQ(h.konfig.fra_config[33].caption(), "Ausgangssequenz #1");
    EXPECT_EQ(h.Label1[121].caption(), "Ausg\u00e4nge der Sequenz 1:");
}

// Sequence 2 gets 5 steps and output 3, so the grid has the label, duration and one output column.
TEST_F(Sequenzen, TabwechselUebernimmtUndZeigtUnveraendert) {
    a_tab(2);
    feld(350).set_text("5");
    s().chk_aseq_ausgang[2].benutzer_klick();
    ASSERT_EQ(ag().spalten(), 3);
    EXPECT_EQ(ag().text_matrix(0, 2), "Ausgang 3");
    // The list over step 2's level of output 3: 50 %.
    ag().benutzer_maus_runter({1, 0, 0, 0}, 3, 2);
    ASSERT_TRUE(s().cmb_seq.visible());
    EXPECT_EQ(s().cmb_seq.anzahl(), 51);
    EXPECT_EQ(s().cmb_seq.list_index(), 0);
    EXPECT_EQ(s().cmb_seq.links(), ag().links() + 600 + 990 + 40);
    EXPECT_EQ(s().cmb_seq.oben(), ag().oben() + 320 + 320 + 40);
    s().cmb_seq.benutzer_waehlt(25);
    EXPECT_EQ(ag().text_matrix(3, 2), "50%");
    EXPECT_EQ(a(2)[af::pegel_index(3, 2)], 25) << "a choice commits at once";
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // Leaving tab 2 commits the header and the ticked outputs into record 2 and shows sequence 5's
    // 10 steps. Showing and leaving again must leave the bytes as they were.
    a_tab(5);
    EXPECT_EQ(a(2)[af::schritte], 5);
    EXPECT_EQ(a(2)[af::ausgang_benutzt + 2], 1);
    const QByteArray zwei = a_bytes(2);
    EXPECT_EQ(feld(350).text(), "10");
    EXPECT_EQ(h.konfig.fra_config[33].caption(), "Ausgangssequenz #5");
    a_tab(2);
    EXPECT_EQ(feld(350).text(), "5");
    EXPECT_TRUE(s().chk_aseq_ausgang[2].ist_an());
    EXPECT_EQ(ag().text_matrix(3, 2), "50%");
    a_tab(5);
    EXPECT_EQ(a_bytes(2), zwei);

    // Unticking hides the column and keeps the levels; ticking shows them again.
    a_tab(2);
    s().chk_aseq_ausgang[2].benutzer_klick();
    EXPECT_EQ(ag().spalten(), 2);
    as::a_seq_uebernehmen(h);
    EXPECT_EQ(a(2)[af::ausgang_benutzt + 2], 0);
    EXPECT_EQ(a(2)[af::pegel_index(3, 2)], 25);
    s().chk_aseq_ausgang[2].benutzer_klick();
    EXPECT_EQ(ag().text_matrix(3, 2), "50%");
    // More steps show what the record holds beyond the old count.
    a(2)[af::dauer + 6] = 30;
    feld(350).set_text("7");
    EXPECT_EQ(ag().text_matrix(8, 1), "2,10 s");
}

// A header value typed and not yet left is checked before the tab strip commits: a
// refused one keeps the tab and the record, an accepted one goes in with its loop.
TEST_F(Sequenzen, TabwechselPrueftDieKopffelder) {
    // The fields and their parents are made visible so that they can take the focus.
    for (int n : {350, 353})
        for (formular::Steuerelement* e = &feld(n); e; e = e->eltern()) e->set_visible(true);
    struct Fall {
        int feld;
        const char* neu;
        formular::Registerleiste& leiste;
        std::function<std::uint8_t*()> satz;
    };
    const Fall faelle[] = {
        {350, "99", h.xts_a_seq, [this] { return a(2); }},
        {350, "0", h.xts_a_seq, [this] { return a(2); }},
        {353, "37", h.xts_f_seq, [this] { return f(2); }},
        {353, "0", h.xts_f_seq, [this] { return f(2); }},
    };
    // The expected box names the range 1 to 36 between texts 328 and 330.
    const QString meldung = h.text(328) + "1 - 36" + h.text(330);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.feld) + " " + fall.neu);
        fall.leiste.benutzer_waehlt(1);
        dienste.dialog.aufrufe.clear();
        feld(fall.feld).benutzer_fokus_erhalten();
        feld(fall.feld).benutzer_text(fall.neu);
        // The Ok answer is queued before the tab change that raises the box.
        dienste.dialog.antworte_meldung(Antwort::Ok);
        fall.leiste.benutzer_waehlt(4);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].text, meldung);
        EXPECT_EQ(fall.leiste.aktiver_tab(), 1);
        EXPECT_EQ(fall.satz()[0], 10);
        EXPECT_EQ(feld(fall.feld).text(), "10");
        EXPECT_TRUE(feld(fall.feld).hat_fokus());
        feld(fall.feld).benutzer_fokus_verloren();
    }
    // Accepted: the loop is lowered with the steps before the record takes them.
    a_tab(2);
    feld(350).benutzer_fokus_erhalten();
    feld(350).benutzer_text("4");
    a_tab(5);
    EXPECT_EQ(h.a_seq_nr, 5);
    EXPECT_EQ(a(2)[af::schritte], 4);
    EXPECT_EQ(a(2)[af::schleife_ende], 4);
}

// The loop covers step 2 only, so step 1 is tinted (255, 208, 208) as outside it and step 2 is
// tinted (208, 255, 208) as inside.
TEST_F(Sequenzen, DauerlisteUndFarben) {
    a_schritte(1, {5, 24, 2});
    feld(351).set_text("2");
    feld(352).set_text("2");
    h.zustand.projekt_geaendert = false;
    EXPECT_EQ(ag().zell_hintergrund(2, 1), formular::rgb(255, 208, 208));
    EXPECT_EQ(ag().zell_hintergrund(3, 1), formular::rgb(208, 255, 208));
    // The duration list has all 255 codes. Code 5 is index 4, and step 2's code 24 reads 1,50 s.
    ag().benutzer_maus_runter({1, 0, 0, 0}, 2, 1);
    EXPECT_EQ(s().cmb_seq.anzahl(), 255);
    EXPECT_EQ(s().cmb_seq.list_index(), 4) << "0,05 s";
    ag().benutzer_maus_runter({1, 0, 0, 0}, 3, 1);
    EXPECT_EQ(s().cmb_seq.text(), "1,50 s");
    EXPECT_FALSE(h.zustand.projekt_geaendert) << "the preselection is no choice";
    // Scrolling takes the open cell over and parks the grid on the hidden row.
    ag().benutzer_scrollt(3, 1);
    EXPECT_FALSE(s().cmb_seq.visible());
    EXPECT_EQ(ag().zeile(), 1);
}

// Every sequence grid scrolled under its open list or picker: the list's choice is in
// the step it was made for, the list or picker is hidden and no cell is current, so a
// click on the same cell opens it again over the cell where it now lies.
TEST_F(Sequenzen, GescrolltesGitterUebernimmtUndVersteckt) {
    // Each case names the grid, the column of step 2's cell, the control that opens over it and
    // the list in that control. It also gives a way to read what the record or the servo tables
    // hold for step 2.
    struct Fall {
        const char* name;
        formular::Gitter& gitter;
        int spalte;
        formular::Steuerelement& schwebend;
        formular::Liste* liste;                 // nullptr: the step picker
        std::function<QString()> gespeichert;  // what step 2 holds now
    };
    auto& k = h.konfig;
    auto dauertext = [](Sequenzart art, int code) {
        return dauer_text(dauer_hundertstel(art, code), QLocale(QLocale::German, QLocale::Germany));
    };
    const Fall faelle[] = {
        {"output sequence", ag(), 1, s().cmb_seq, &s().cmb_seq,
         [&] { return dauertext(Sequenzart::Ausgang, a(1)[af::dauer + 1]); }},
        {"function sequence", fg(), 3, s().cmb_f_seq, &s().cmb_f_seq,
         [&] { return dauertext(Sequenzart::Funktion, f(1)[ff::dauer(2)]); }},
        {"function sequence picker", fg(), 1, k.uctr_funktion[276], nullptr, nullptr},
        {"servo 1", s().tab_servo_seq[0], 1, s().cmb_servo_seq[0], &s().cmb_servo_seq[0],
         [&] { return h.s_seq_pos[2][0]; }},
        {"servo 2", s().tab_servo_seq[1], 2, s().cmb_servo_seq[1], &s().cmb_servo_seq[1],
         [&] { return h.s_seq_speed[2][1]; }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto& g = fall.gitter;
        // Row 3 is step 2.
        g.benutzer_maus_runter({1, 0, 0, 0}, 3, fall.spalte);  // step 2
        ASSERT_TRUE(fall.schwebend.visible());
        QString gewaehlt;
        if (fall.liste) {
            // The servo lists take a choice only when left: the scroll comes first.
            fall.liste->benutzer_waehlt(fall.liste->list_index() + 3);
            gewaehlt = fall.liste->text();
        }
        // The grid scrolls to row 2 shifted by 150, so step 2's cell now starts 2 × 320 − 150
        // below the grid top.
        g.benutzer_scrollt(2, 1, 150, 0);
        EXPECT_FALSE(fall.schwebend.visible());
        EXPECT_EQ(g.zeile(), 1);
        if (fall.liste) {
            EXPECT_EQ(fall.gespeichert(), gewaehlt);
            EXPECT_EQ(g.text_matrix(3, fall.spalte), gewaehlt);
        }
        g.benutzer_maus_runter({1, 0, 0, 0}, 3, fall.spalte);
        EXPECT_TRUE(fall.schwebend.visible()) << "the same cell clicked again";
        EXPECT_EQ(fall.schwebend.oben(), g.oben() + 2 * 320 - 150 + 40) << "over the cell as it lies now";
        // The grid scrolls back so that the next case starts unscrolled.
        g.benutzer_scrollt(1, 1);
    }
}

// Row 3 is step 2, and inserting duplicates it. The 5 steps become 6, the grid has 6 + 2 = 8 rows
// and no step row stays current. Output 2's old step-5 level 50 moves to step 6.
TEST_F(Sequenzen, EinfuegenUndLoeschen) {
    a_schritte(3, {1, 2, 3, 4, 5}, {10, 20, 30, 40, 50});
    ag().set_zeile(3);  // step 2
    h.mnu_a_sequenz[1].benutzer_klick();
    EXPECT_EQ(feld(350).text(), "6");
    EXPECT_EQ(ag().zeilen(), 8);
    EXPECT_EQ(ag().zeile(), 1);
    as::a_seq_uebernehmen(h);
    EXPECT_EQ(a_dauer(3), (std::vector<int>{1, 2, 2, 3, 4, 5}));
    EXPECT_EQ(a(3)[af::schritte], 6);
    EXPECT_EQ(a(3)[af::pegel_index(2, 6)], 50);

    // Row 2 is step 1, and deleting it shifts the rest up.
    ag().set_zeile(2);  // delete step 1
    h.mnu_a_sequenz[0].benutzer_klick();
    EXPECT_EQ(feld(350).text(), "5");
    as::a_seq_uebernehmen(h);
    EXPECT_EQ(a_dauer(3), (std::vector<int>{2, 2, 3, 4, 5}));

    // 36 steps: the last one drops out.
    std::vector<int> lang;
    for (int k = 1; k <= 36; ++k) lang.push_back(k);
    // A full sequence keeps 36 steps on insert; the former step 36 drops out of the record.
    a_schritte(4, lang);
    ag().set_zeile(3);
    h.mnu_a_sequenz[1].benutzer_klick();
    EXPECT_EQ(feld(350).text(), "36");
    std::vector<int> erwartet = lang;
    erwartet.insert(erwartet.begin() + 1, 2);
    erwartet.pop_back();
    EXPECT_EQ(a_dauer(4), erwartet);

    // The only step stays; loop fields follow a shorter sequence.
    a_schritte(5, {7});
    ag().set_zeile(2);
    h.mnu_a_sequenz[0].benutzer_klick();
    EXPECT_EQ(feld(350).text(), "1");
    // Deleting step 3 of 3 lowers the loop end from 3 to 2.
    a_schritte(6, {1, 2, 3});
    ag().set_zeile(4);
    h.mnu_a_sequenz[0].benutzer_klick();
    EXPECT_EQ(feld(352).text(), "2");
    // No step row current: nothing happens.
    h.zustand.projekt_geaendert = false;
    // The count 2 left by the previous delete must stay when row 1 is current.
    ag().set_zeile(1);
    h.mnu_a_sequenz[1].benutzer_klick();
    EXPECT_EQ(feld(350).text(), "2");
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

// The copy command copies the current output column to the output number typed in. The answers 17,
// 0, an empty text and cancel change nothing and do not mark the project changed.
TEST_F(Sequenzen, AusgangKopieren) {
    a_schritte(2, {1, 1, 1}, {5, 6, 7});
    ag().set_zeile(2);
    ag().set_spalte(2);
    const QByteArray vorher = a_bytes(2);
    for (std::optional<QString> antwort : {std::optional<QString>("17"), std::optional<QString>("0"),
                                           std::optional<QString>(""), std::optional<QString>()}) {
        dienste.dialog.antworte_eingabe(antwort);
        h.mnu_a_sequenz[3].benutzer_klick();
        EXPECT_EQ(a_bytes(2), vorher) << antwort.value_or("(cancelled)").toStdString();
        EXPECT_FALSE(h.zustand.projekt_geaendert);
    }
    // The prompt asks with text 436.
    EXPECT_EQ(dienste.dialog.aufrufe.back().text, h.text(436));
    // Output 9 receives all 36 levels of output 2, is ticked and gets the third column.
    dienste.dialog.antworte_eingabe("9");
    h.mnu_a_sequenz[3].benutzer_klick();
    for (int k = 1; k <= 36; ++k) EXPECT_EQ(a(2)[af::pegel_index(9, k)], a(2)[af::pegel_index(2, k)]);
    EXPECT_TRUE(s().chk_aseq_ausgang[8].ist_an());
    EXPECT_EQ(ag().text_matrix(0, 3), "Ausgang 9");
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    // The duration column copies nothing and asks nothing.
    ag().set_spalte(1);
    h.mnu_a_sequenz[3].benutzer_klick();
}

// A right press makes the cell current without opening the level list and pops up the sequence
// menu once.
TEST_F(Sequenzen, RechtsklickWaehltZelleUndOeffnetMenue) {
    a_schritte(1, {1, 2, 3}, {1, 2, 3});
    ag().benutzer_maus_runter({2, 0, 0, 0}, 3, 2);
    EXPECT_EQ(std::make_pair(ag().zeile(), ag().spalte()), std::make_pair(3, 2));
    EXPECT_FALSE(s().cmb_seq.visible());
    ASSERT_EQ(dienste.dialog.menues.size(), 1u);
    EXPECT_EQ(dienste.dialog.menues[0], &h.mnu_a_seq);
    // The tooltip over an output's header names the output.
    h.konfig.txt_a_name[1].set_text("Blinker");
    ag().benutzer_maus_bewegt({}, 0, 2);
    EXPECT_EQ(ag().tooltip(), "Blinker");
    ag().benutzer_maus_bewegt({}, 2, 2);
    EXPECT_EQ(ag().tooltip(), "");
    // The output boxes carry the output names.
    editoren::funktionen::funktionsnamen_aktualisieren(h);
    EXPECT_EQ(s().chk_aseq_ausgang[1].tooltip(), "Blinker");
}

TEST_F(Sequenzen, FunktionssequenzModusEinAusUndPicker) {
    // In the run-once mode the commit sets the loop end to the 7 steps and ignores the 3 typed.
    // Field 355 stays disabled.
    f_tab(3);
    feld(353).set_text("7");
    feld(355).set_text("3");
    fs::f_seq_uebernehmen(h);
    EXPECT_EQ(f(3)[ff::schleife_ende], 7) << "run once: loop end = steps";
    EXPECT_FALSE(feld(355).enabled());
    // Option 2 enables the loop fields, and the commit keeps the typed loop end of 3. Step 4 (row
    // 5) is then outside the loop.
    s().opt_f_sequenz[2].benutzer_klick();
    EXPECT_TRUE(feld(354).enabled());
    EXPECT_TRUE(feld(355).enabled());
    feld(355).set_text("3");
    fs::f_seq_uebernehmen(h);
    EXPECT_EQ(f(3)[ff::modus], 2);
    EXPECT_EQ(f(3)[ff::schleife_ende], 3);
    EXPECT_EQ(fg().zell_hintergrund(5, 3), formular::rgb(255, 208, 208)) << "step 4 outside the loop";

    // A left press on an on/off cell switches it; the header does not switch.
    h.zustand.projekt_geaendert = false;
    // Row 3, column 2 is step 2's on/off cell. A left press switches it, writes the byte and marks
    // the project changed at once.
    fg().benutzer_maus_runter({1, 0, 0, 0}, 3, 2);
    EXPECT_EQ(fg().text_matrix(3, 2), "ein");
    EXPECT_EQ(f(3)[ff::ein_aus(2)], 1);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    fg().benutzer_maus_runter({1, 0, 0, 0}, 0, 2);
    EXPECT_EQ(fg().text_matrix(0, 2), h.text(627));
    // A right click does not switch it.
    fg().benutzer_maus_runter({2, 0, 0, 0}, 3, 2);
    EXPECT_EQ(f(3)[ff::ein_aus(2)], 1);

    // The step picker over a function cell; function sequences are greyed in it.
    fg().benutzer_maus_runter({1, 0, 0, 0}, 4, 1);
    auto& w = h.konfig.uctr_funktion[276];
    ASSERT_TRUE(w.visible());
    EXPECT_EQ(w.links(), fg().links() + 600 + 40);
    dienste.dialog.erwarte_modal([](formular::Formular& d) {
        auto& a = static_cast<editoren::funktionen::Funktionsauswahl&>(d);
        EXPECT_FALSE(a.opt_funktion[130].enabled());
        EXPECT_FALSE(a.opt_funktion[137].enabled());
        a.opt_funktion[5].benutzer_doppelklick();
    });
    w.benutzer_klick();
    EXPECT_EQ(f(3)[ff::funktion(3)], 5);
    EXPECT_EQ(fg().text_matrix(4, 1), editoren::funktionen::funktion_2_cmb(h, 5));
}

// Code 14 is 0,50 s and is shown preselected in the 249 function codes. Losing the focus without a
// choice keeps the code. Index 248 is code 249, which is 600 s.
TEST_F(Sequenzen, FunktionsDauerlisteOhneWahlBehaeltDenWert) {
    f_tab(1);
    f(1)[ff::dauer(2)] = 14;  // 0,50 s
    fs::f_seq_anzeigen(h);
    fg().benutzer_maus_runter({1, 0, 0, 0}, 3, 3);
    ASSERT_TRUE(s().cmb_f_seq.visible());
    EXPECT_EQ(s().cmb_f_seq.anzahl(), 249);
    EXPECT_EQ(s().cmb_f_seq.text(), "0,50 s");
    s().cmb_f_seq.benutzer_fokus_verloren();
    EXPECT_EQ(fg().text_matrix(3, 3), "0,50 s");
    EXPECT_EQ(f(1)[ff::dauer(2)], 14);
    fg().benutzer_maus_runter({1, 0, 0, 0}, 3, 3);
    s().cmb_f_seq.benutzer_waehlt(248);
    EXPECT_EQ(fg().text_matrix(3, 3), "600,00 s");
    EXPECT_EQ(f(1)[ff::dauer(2)], 249);
}

// Steps 1 to 36 hold functions 1 to 36. Inserting at step 3 (row 4) writes the record at once and
// gives 1, 2, 3, 3, 4, … 35. Deleting step 1 then leaves 35 steps, shown in 35 + 2 rows.
TEST_F(Sequenzen, FunktionssequenzEinfuegenLoeschen) {
    f_tab(2);
    std::uint8_t* r = f(2);
    r[ff::schritte] = 36;
    for (int k = 1; k <= 36; ++k) r[ff::funktion(k)] = std::uint8_t(k);
    fs::f_seq_anzeigen(h);
    fg().set_zeile(4);  // step 3
    h.mnu_f_sequenz[1].benutzer_klick();
    EXPECT_EQ(feld(353).text(), "36");
    EXPECT_EQ(r[ff::funktion(3)], 3);
    EXPECT_EQ(r[ff::funktion(4)], 3);
    EXPECT_EQ(r[ff::funktion(36)], 35) << "the former step 36 dropped out";
    fg().set_zeile(2);
    h.mnu_f_sequenz[0].benutzer_klick();
    EXPECT_EQ(feld(353).text(), "35");
    EXPECT_EQ(r[ff::funktion(1)], 2);
    EXPECT_EQ(r[ff::funktion(35)], 35);
    EXPECT_EQ(fg().zeilen(), 37);
}

// --- files

TEST_F(Sequenzen, AusgangsExportBytegenauUndZurueck) {
    // Step 1 is code 10 with a level of 50 %, and step 2 is code 1 with 0 %.
    a_schritte(2, {10, 1}, {25, 0});
    s().chk_aseq_ausgang[4].benutzer_klick();  // output 5 with level 0
    const QString pfad = datei("zwei.a_seq");
    dienste.dialog.antworte_speichern(pfad);
    h.mnu_a_sequenz[5].benutzer_klick();
    // The file holds a line with steps, loop start and loop end, then the column headers. It then
    // has one line per step with the duration text and each ticked output's level. Every field
    // ends with a tab and every line after the first with a lone CR.
    EXPECT_EQ(lesen(pfad), QByteArray("2\t1\t2\t\r\nDauer\tAusgang 2\tAusgang 5\t\r"
                                      "0,10 s\t50%\t0%\t\r0,01 s\t0%\t0%\t\r"));
    // The folder chosen is kept with a trailing slash for the next dialog.
    EXPECT_EQ(h.zustand.sequenz_ordner, ordner.path() + "/");
    EXPECT_EQ(dienste.dialog.aufrufe.back().auswahl.standard_endung, "a_seq");

    // The record is committed first, since record 3 is compared with what record 2 holds.
    as::a_seq_uebernehmen(h);
    const QByteArray zwei = a_bytes(2);
    a_tab(3);
    dienste.dialog.antworte_oeffnen(pfad);
    h.mnu_a_sequenz[6].benutzer_klick();
    EXPECT_EQ(a_bytes(3), zwei);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

// Both exports refuse a read-only folder unless its path says "Desktop" (in that letter case).
TEST_F(Sequenzen, ExportInSchreibgeschuetztenOrdnerWirdAbgelehnt) {
    // The cases show that the test for Desktop is case sensitive.
    struct Fall {
        const char* ordner;
        bool abgelehnt;
    };
    const Fall faelle[] = {{"nur_lesen", true}, {"Desktop_nur_lesen", false}, {"desktop_nur_lesen", true}};
    for (const Fall& f : faelle) {
        const QString o = datei(f.ordner);
        ASSERT_TRUE(QDir().mkpath(o));
        // Owner read and execute only; a user who may write anyway gets the file written.
        ASSERT_TRUE(QFile::setPermissions(o, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        for (auto* befehl : {&h.mnu_a_sequenz[5], &h.mnu_f_sequenz[3]}) {
            SCOPED_TRACE(testing::Message() << f.ordner << " " << befehl->name().toStdString());
            const QString pfad = o + "/seq.txt";
            dienste.dialog.aufrufe.clear();
            dienste.dialog.antworte_speichern(pfad);
            // Let through, the file is written (root may) or its write fails with a box.
            const bool schreibbar = QFileInfo(o).isWritable();
            if (f.abgelehnt || !schreibbar) dienste.dialog.antworte_meldung(Antwort::Ok);
            befehl->benutzer_klick();
            EXPECT_TRUE(dienste.dialog.alles_beantwortet());
            if (f.abgelehnt) {
                ASSERT_EQ(dienste.dialog.aufrufe.size(), 2u);
                const auto& box = dienste.dialog.aufrufe[1];
                // The warning joins texts 276 to 278 around the folder, under title 275.
                EXPECT_EQ(box.text, h.text(276) + o + "/" + h.text(277) + "\r\n\r\n" + h.text(278));
                EXPECT_EQ(box.titel, h.text(275));
                EXPECT_EQ(box.symbol, formular::Symbol::Warnung);
                EXPECT_FALSE(QFile::exists(pfad));
            } else {
                EXPECT_EQ(QFile::exists(pfad), schreibbar);
                if (!schreibbar) {
                    EXPECT_FALSE(dienste.dialog.aufrufe.back().text.startsWith(h.text(276)));
                }
            }
            QFile::remove(pfad);
        }
        // Write permission comes back so that the temporary folder can be removed.
        QFile::setPermissions(o, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST_F(Sequenzen, MillisekundenImport) {
    const QString pfad = datei("ms.a_seq");
    // A duration in "ms" is read too: 100 ms is code 10. A level of 40 % becomes byte 20, and
    // output 12 is used flag 11.
    schreiben(pfad, "1\t1\t1\t\r\nDauer\tAusgang 12\t\r100 ms\t40%\t\r");
    dienste.dialog.antworte_oeffnen(pfad);
    h.mnu_a_sequenz[6].benutzer_klick();
    EXPECT_EQ(a(1)[af::dauer], 10);
    EXPECT_EQ(a(1)[af::pegel_index(12, 1)], 20);
    EXPECT_EQ(a(1)[af::ausgang_benutzt + 11], 1);
    EXPECT_EQ(ag().text_matrix(2, 1), "0,10 s");
    EXPECT_EQ(ag().text_matrix(0, 2), "Ausgang 12");
}

TEST_F(Sequenzen, FehlerhafteAusgangsdateiAendertNichts) {
    // Each bad file must name its path in a box and leave record 1, the ticked box and the changed
    // flag as they were.
    a_schritte(1, {3, 3}, {4, 4});
    const QByteArray vorher = a_bytes(1);
    const QByteArray kopf = "2\t1\t2\t\r\nDauer\tAusgang 2\t\r";
    const QByteArray faelle[] = {
        "",                                                   // empty
        kopf + "0,10 s\t50%\t\r",                             // a step line missing
        "0\t1\t1\t\r\nDauer\t\r",                             // no steps
        "37\t1\t1\t\r\nDauer\t\r",                            // too many steps
        "2\t3\t2\t\r\nDauer\tAusgang 2\t\r1 s\t0%\t\r1 s\t0%\t\r",   // loop start beyond
        "3\t2\t1\t\r\nDauer\tAusgang 2\t\r1 s\t0%\t\r1 s\t0%\t\r1 s\t0%\t\r",  // loop ends before it starts
        "2\t1\t2\t\r\nDauer\tAusgang 17\t\r1 s\t0%\t\r1 s\t0%\t\r",  // no such output
        kopf + "1 s\tabc\t\r1 s\t0%\t\r",                     // level no number
        kopf + "1 s\t102%\t\r1 s\t0%\t\r",                    // level above 100 %
        kopf + "25 s\t0%\t\r1 s\t0%\t\r",                     // duration beyond 24,6 s
        kopf + "0 s\t0%\t\r1 s\t0%\t\r",                      // duration 0
        kopf + "1 s\t\r1 s\t0%\t\r",                          // level missing
        "x\x01\x02\xff garbage\r\n\r\n",
    };
    int nr = 0;
    for (const QByteArray& inhalt : faelle) {
        const QString pfad = datei("f") + QString::number(nr++) + ".a_seq";
        schreiben(pfad, inhalt);
        dienste.dialog.antworte_oeffnen(pfad);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.mnu_a_sequenz[6].benutzer_klick();
        EXPECT_TRUE(dienste.dialog.aufrufe.back().text.contains(pfad)) << inhalt.constData();
        EXPECT_EQ(a_bytes(1), vorher) << inhalt.constData();
        EXPECT_TRUE(s().chk_aseq_ausgang[1].ist_an());
        EXPECT_FALSE(h.zustand.projekt_geaendert);
    }
    // Cancelled: nothing changes, the boxes stay ticked.
    dienste.dialog.antworte_oeffnen("");
    h.mnu_a_sequenz[6].benutzer_klick();
    EXPECT_TRUE(s().chk_aseq_ausgang[1].ist_an());
    as::a_seq_uebernehmen(h);
    EXPECT_EQ(a_bytes(1), vorher);
    // A file that cannot be read or written is named.
    const QString fehlt = datei("fehlt/nicht.a_seq");
    dienste.dialog.antworte_oeffnen(fehlt);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.mnu_a_sequenz[6].benutzer_klick();
    EXPECT_EQ(dienste.dialog.aufrufe.back().text, h.text(292) + fehlt + h.text(737));
    dienste.dialog.antworte_speichern(fehlt);
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.mnu_a_sequenz[5].benutzer_klick();
    EXPECT_EQ(dienste.dialog.aufrufe.back().text,
              h.text(292) + fehlt + h.text(740) + "\r\n\r\nPath not found: " + QDir::toNativeSeparators(fehlt));
    EXPECT_FALSE(QFile::exists(fehlt));
}

// Step 1 is function 17, on, for code 249 (600 s). Step 2 is function 0, off, for code 1.
TEST_F(Sequenzen, FunktionsExportBytegenauUndImport) {
    f_tab(4);
    std::uint8_t* r = f(4);
    r[ff::schritte] = 2;
    r[ff::schleife_ende] = 2;
    r[ff::funktion(1)] = 17, r[ff::ein_aus(1)] = 1, r[ff::dauer(1)] = 249;
    r[ff::funktion(2)] = 0, r[ff::ein_aus(2)] = 0, r[ff::dauer(2)] = 1;
    fs::f_seq_anzeigen(h);
    // The mode of the last commit goes out, even when the option changed since.
    s().opt_f_sequenz[2].benutzer_klick();
    const QString pfad = datei("vier.f_seq");
    dienste.dialog.antworte_speichern(pfad);
    h.mnu_f_sequenz[3].benutzer_klick();
    // The first line adds the mode after the loop. Each step line holds function, on/off and code.
    EXPECT_EQ(lesen(pfad), QByteArray("2\t1\t2\t0\t\r\n17\t1\t249\t\r0\t0\t1\t\r"));

    // The commit takes mode 2 into record 4, while the file still says 0. The import into 6 must
    // therefore match record 4 except for the mode byte.
    fs::f_seq_uebernehmen(h);
    const QByteArray vier = f_bytes(4);
    f_tab(6);
    dienste.dialog.antworte_oeffnen(pfad);
    h.mnu_f_sequenz[4].benutzer_klick();
    QByteArray erwartet = vier;
    erwartet[ff::modus] = 0;  // the file says once
    EXPECT_EQ(f_bytes(6), erwartet);
    EXPECT_TRUE(s().opt_f_sequenz[0].wert());
    EXPECT_EQ(fg().text_matrix(2, 3), "600,00 s");

    // Every file below is refused and must leave record 6 byte for byte as it was.
    const QByteArray vorher = f_bytes(6);
    const QByteArray faelle[] = {
        "2\t1\t2\t4\t\r\n1\t0\t1\t\r1\t0\t1\t\r",    // mode 4
        "2\t1\t2\t0\t\r\n200\t0\t1\t\r1\t0\t1\t\r",  // no such function
        "2\t1\t2\t0\t\r\n131\t0\t1\t\r1\t0\t1\t\r",  // a function sequence
        "2\t1\t2\t0\t\r\n1\t2\t1\t\r1\t0\t1\t\r",    // on/off 2
        "2\t1\t2\t0\t\r\n1\t0\t250\t\r1\t0\t1\t\r",  // beyond the duration list
        "37\t1\t2\t0\t\r\n",                         // too many steps
        "2\t2\t1\t2\t\r\n1\t0\t1\t\r1\t0\t1\t\r",    // loop ends before it starts
        "2\t1\t2\t0\t\r\n1\t0\t1\t\r",               // a line missing
        "2\t1\t2\t\r\n",                             // no mode
    };
    for (const QByteArray& inhalt : faelle) {
        schreiben(pfad, inhalt);
        dienste.dialog.antworte_oeffnen(pfad);
        dienste.dialog.antworte_meldung(Antwort::Ok);
        h.mnu_f_sequenz[4].benutzer_klick();
        EXPECT_EQ(f_bytes(6), vorher) << inhalt.constData();
    }
}

}  // namespace
