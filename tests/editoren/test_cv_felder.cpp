// The CV fields: input filter, the range check and its rewrites, the bookkeeping on
// each change, the message on leaving a field and the check before saving.

#include "editoren/cv_felder.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "projekt/dateibefehle.h"
#include "projekt/ini_datei.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using editoren::cv_felder::Nachbarn;
using editoren::cv_felder::Pruefergebnis;
using editoren::cv_felder::Raster;
using editoren::cv_felder::pruefen;
using projekt::Eingabefilter;

namespace {

// German writes the decimal comma and English the point; the rewrite cases depend on which locale
// is passed.
const QLocale deutsch(QLocale::German, QLocale::Germany);
const QLocale englisch(QLocale::English, QLocale::UnitedStates);

// The map is copied into the lambda. A number not in it reads as an empty QString. einmal is
// passed through as the once mode of the function sequence.
Nachbarn nachbarn(std::map<int, QString> texte, bool einmal = false) {
    return {[texte](int n) {
                auto it = texte.find(n);
                return it == texte.end() ? QString() : it->second;
            },
            einmal};
}

using Schreiben = std::vector<std::pair<int, QString>>;

// Both ends are included; when von is greater than bis the result is empty.
std::vector<int> von_bis(int von, int bis) {
    std::vector<int> r;
    for (int i = von; i <= bis; ++i) r.push_back(i);
    return r;
}

// One row per shared range. The four texts sit at and just outside each bound. literal is the
// range exactly as the message shows it, and schluss picks the closing text: 329 adds "(whole
// numbers only)" and 330 adds just ".".
struct Zeile {
    std::vector<int> felder;
    const char* unten;       // lowest accepted
    const char* darunter;    // just below
    const char* oben;        // highest accepted
    const char* darueber;    // just above
    const char* literal;
    int schluss;
};

// plus joins field lists. For the first row, fields 108 to 123 accept "1" and "999", and they
// reject "0" and "1000" with "1 - 999" and text 329. Ranges with a negative lower bound write
// their upper bound with "+", as in "-50 - +50".
std::vector<Zeile> tabelle() {
    auto plus = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return {
        {von_bis(108, 123), "1", "0", "999", "1000", "1 - 999", 329},
        {{200, 201, 206, 207, 214, 219}, "1", "0", "255", "256", "1 - 255", 329},
        {von_bis(130, 141), "5", "4", "100", "101", "5 - 100", 330},
        {{204, 205, 218, 10, 97, 12, 13}, "1", "0", "30", "31", "1 - 30", 330},
        {{11, 401, 402}, "1", "0", "10", "11", "1 - 10", 330},
        {plus(plus(plus({94, 202, 44, 82, 83, 84, 85, 86, 87, 392, 393, 394, 395, 396, 397},
                        von_bis(174, 197)),
                   von_bis(640, 643)),
              von_bis(650, 653)),
         "0", "-1", "255", "256", "0 - 255", 330},
        {{208}, "20", "19", "127", "128", "20 - 127", 330},
        {{203}, "10", "9", "255", "256", "10 - 255", 330},
        {{210, 692, 696, 702}, "10", "9", "100", "101", "10 - 100", 330},
        {{91, 92, 93, 265, 703}, "0", "-1", "100", "101", "0 - 100", 330},
        {{89, 399}, "4", "3", "16", "17", "4 - 16", 330},
        {{88, 398}, "1", "0", "3", "4", "1 - 3", 330},
        {{212, 213}, "4,5", "4,4", "18,0", "18,1", "4,5 - 18,0", 330},
        {{96}, "1,00", "0,99", "2,00", "2,01", "1,00 - 2,00", 330},
        {{98}, "60", "59", "300", "301", "60 - 300", 330},
        {{47}, "-50", "-51", "50", "51", "-50 - +50", 330},
        {{350, 353}, "1", "0", "36", "37", "1 - 36", 330},
        {von_bis(480, 487), "10", "9", "2500", "2501", "10 - 2500", 330},
        {{262, 263, 264}, "5", "4", "100", "101", "5 - 100", 330},
        {{324, 325, 346, 347, 684, 685}, "-100", "-101", "100", "101", "-100 - +100", 330},
        {{126}, "0", "-1", "9999", "10000", "0 - 9999", 330},
    };
}

// Fields with no check of their own: the invisible frames' fields and the loop fields.
std::vector<int> ohne_pruefung() {
    // This list has 80 fields in all: 28, 24 and 24 from the three runs, plus the four loop
    // fields.
    std::vector<int> r = von_bis(16, 43);
    for (int n : von_bis(590, 613)) r.push_back(n);
    for (int n : von_bis(878, 901)) r.push_back(n);
    for (int n : {351, 352, 354, 355}) r.push_back(n);
    return r;
}

TEST(CvPruefung, JedeZeileAnBeidenGrenzen) {
    // CV350 and CV353 are given 36, their highest step count, as the neighbouring state under
    // which every bound is checked.
    const Nachbarn nb = nachbarn({{350, "36"}, {353, "36"}});
    for (const Zeile& z : tabelle())
        for (int n : z.felder) {
            SCOPED_TRACE(n);
            for (const char* gut : {z.unten, z.oben})
                EXPECT_TRUE(pruefen(n, gut, nb, deutsch).angenommen) << gut;
            // A rejected value must report its range and closing text, and it must ask for no
            // writes.
            for (const char* schlecht : {z.darunter, z.darueber}) {
                const Pruefergebnis r = pruefen(n, schlecht, nb, deutsch);
                EXPECT_FALSE(r.angenommen) << schlecht;
                EXPECT_EQ(r.bereich, z.literal);
                EXPECT_EQ(r.schlusstext, z.schluss);
                EXPECT_TRUE(r.schreiben.empty());
            }
        }
    // Fields without a check of their own accept empty text, "0" and "99999".
    for (int n : ohne_pruefung())
        for (const char* t : {"", "0", "99999"}) EXPECT_TRUE(pruefen(n, t, nb, deutsch).angenommen) << n;
}

// The table and the free fields together are exactly the window's 211 fields.
TEST(CvPruefung, TabelleDecktJedesFeldEinmal) {
    testhilfen::DiensteFuerTest dienste;
    hauptfenster::Hauptfenster h;
    // Multisets make a field listed twice count twice, so overlapping rows would fail the
    // comparison just like a missing field.
    std::multiset<int> gesehen;
    for (const Zeile& z : tabelle()) gesehen.insert(z.felder.begin(), z.felder.end());
    for (int n : ohne_pruefung()) gesehen.insert(n);
    std::multiset<int> felder;
    for (const auto& [n, f] : h.konfig.txt_cv) felder.insert(n);
    EXPECT_EQ(felder.size(), 211u);
    EXPECT_EQ(gesehen, felder);
}

TEST(CvPruefung, WerteUndUmschreibungen) {
    struct Fall {
        int feld;
        const char* text;
        const QLocale* locale;
        bool angenommen;
        Schreiben schreiben;
    };
    // Decimal fields are checked on the typed value and rounded only afterwards. "17,96" is in
    // range and is written "18,0", while "18,04" and "4,45" are rejected even though they would
    // round into range. "1,005" becomes "1,01" because the decision is taken on the decimal text.
    // "5x" reads its leading digits, while "x5" and an empty text are rejected for field 10. Field
    // 126 is padded to four digits.
    const Fall faelle[] = {
        {212, "3,9", &deutsch, false, {}},
        {212, "12.6", &deutsch, true, {{212, "12,6"}}},
        {213, "12,6", &deutsch, true, {{213, "12,6"}}},
        {212, "17,96", &deutsch, true, {{212, "18,0"}}},
        {212, "4,45", &deutsch, false, {}},
        {212, "18,04", &deutsch, false, {}},
        {212, "12,25", &deutsch, true, {{212, "12,3"}}},  // half away from zero
        {212, "12,6", &englisch, true, {{212, "12.6"}}},  // the system's separator
        {96, "1,5", &deutsch, true, {{96, "1,50"}}},
        {96, "1,005", &deutsch, true, {{96, "1,01"}}},  // decided on the decimal text
        {96, "2,004", &deutsch, false, {}},
        {10, "99999999999", &deutsch, false, {}},  // long digit runs never wrap into range
        {10, "", &deutsch, false, {}},
        {10, "x5", &deutsch, false, {}},
        {10, "5x", &deutsch, true, {}},
        {94, "", &deutsch, true, {}},
        {44, "256", &deutsch, false, {}},
        {126, "7", &deutsch, true, {{126, "0007"}}},
        {126, "0", &deutsch, true, {{126, "0000"}}},
        {126, "1234", &deutsch, true, {{126, "1234"}}},
        {126, "10000", &deutsch, false, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.feld) + " \"" + f.text + "\"");
        // Without neighbours no pair or sequence rule can add writes. schreiben is an ordered
        // vector, so the order of the writes is checked too.
        const Pruefergebnis r = pruefen(f.feld, f.text, nachbarn({}), *f.locale);
        EXPECT_EQ(r.angenommen, f.angenommen);
        EXPECT_EQ(r.schreiben, f.schreiben);
    }
}

TEST(CvPruefung, ZufallspaareUndSequenzgrenzen) {
    struct Fall {
        int feld;
        const char* text;
        std::map<int, QString> nachbarn;
        bool einmal;
        bool angenommen;
        Schreiben schreiben;
        Raster raster;
    };
    // Raising a lower bound above its upper drags the upper along: 108 at "40" writes 109 "40",
    // and 123 lowered to "20" pulls 122 down. Loop start and end are clamped to 1 up to the step
    // count, for example "50" becomes "36". When start and end cross, the typed field is written
    // first and then the other follows. Only output-sequence fields ask for an Ausgangssequenz
    // rebuild.
    const Fall faelle[] = {
        // lower bound over its upper: the upper follows; below it: nothing
        {108, "40", {{109, "30"}}, false, true, {{109, "40"}}, Raster::Keins},
        {110, "20", {{111, "30"}}, false, true, {}, Raster::Keins},
        {123, "20", {{122, "30"}}, false, true, {{122, "20"}}, Raster::Keins},
        {123, "30", {{122, "30"}}, false, true, {}, Raster::Keins},
        {108, "0", {{109, "30"}}, false, false, {}, Raster::Keins},
        // output sequence: the steps lower loop start and end
        {350, "5", {{351, "8"}, {352, "3"}}, false, true, {{351, "5"}}, Raster::Ausgangssequenz},
        {350, "37", {{351, "8"}}, false, false, {}, Raster::Keins},
        {351, "0", {{350, "36"}, {352, "10"}}, false, true, {{351, "1"}}, Raster::Ausgangssequenz},
        {351, "50", {{350, "36"}, {352, "36"}}, false, true, {{351, "36"}}, Raster::Ausgangssequenz},
        {352, "7", {{350, "36"}, {351, "1"}}, false, true, {{352, "7"}}, Raster::Ausgangssequenz},
        // a loop never ends before it starts: the other loop field follows
        {351, "8", {{350, "10"}, {352, "5"}}, false, true, {{351, "8"}, {352, "8"}}, Raster::Ausgangssequenz},
        {352, "3", {{350, "10"}, {351, "5"}}, false, true, {{352, "3"}, {351, "3"}}, Raster::Ausgangssequenz},
        {352, "0", {{350, "10"}, {351, "5"}}, false, true, {{352, "1"}, {351, "1"}}, Raster::Ausgangssequenz},
        // function sequence: the once mode copies the steps into the loop end
        {353, "12", {{354, "20"}, {355, "5"}}, true, true, {{354, "12"}, {355, "12"}}, Raster::Keins},
        {353, "12", {{354, "2"}, {355, "5"}}, false, true, {}, Raster::Keins},
        {354, "0", {{353, "36"}, {355, "10"}}, false, true, {{354, "1"}}, Raster::Keins},
        {355, "40", {{353, "36"}, {354, "1"}}, false, true, {{355, "36"}}, Raster::Keins},
        {354, "12", {{353, "20"}, {355, "6"}}, false, true, {{354, "12"}, {355, "12"}}, Raster::Keins},
        {355, "4", {{353, "20"}, {354, "6"}}, false, true, {{355, "4"}, {354, "4"}}, Raster::Keins},
        {401, "4", {}, false, true, {}, Raster::Servosequenzen},
        {401, "11", {}, false, false, {}, Raster::Keins},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.feld) + " \"" + f.text + "\"");
        const Pruefergebnis r = pruefen(f.feld, f.text, nachbarn(f.nachbarn, f.einmal), deutsch);
        EXPECT_EQ(r.angenommen, f.angenommen);
        EXPECT_EQ(r.schreiben, f.schreiben);
        EXPECT_EQ(r.neu_aufbauen, f.raster);
    }
}

// A live rebuild happens only inside the field's bounds. Fields 401 and 402 use 1 to 10 and field
// 350 uses 1 to 36. Loop start 351 must lie between 1 and the step count, and loop end 352 between
// the start and the step count, so 4 with start 5 fails and 6 with 5 steps fails. Field 10 never
// rebuilds.
TEST(CvPruefung, LiveNeuaufbauNurInSeinenGrenzen) {
    using editoren::cv_felder::live_raster;
    struct Fall {
        int feld;
        double wert, schritte, start;
        Raster raster;
    };
    const Fall faelle[] = {
        {401, 1, 0, 0, Raster::Servosequenzen},  {402, 10, 0, 0, Raster::Servosequenzen},
        {401, 0, 0, 0, Raster::Keins},           {402, 11, 0, 0, Raster::Keins},
        {350, 1, 0, 0, Raster::Ausgangssequenz}, {350, 36, 0, 0, Raster::Ausgangssequenz},
        {350, 0, 0, 0, Raster::Keins},           {350, 37, 0, 0, Raster::Keins},
        {351, 5, 5, 0, Raster::Ausgangssequenz}, {351, 6, 5, 0, Raster::Keins},
        {351, 0, 5, 0, Raster::Keins},           {352, 5, 5, 5, Raster::Ausgangssequenz},
        {352, 4, 5, 5, Raster::Keins},           {352, 6, 5, 1, Raster::Keins},
        {353, 36, 0, 0, Raster::Funktionssequenz}, {354, 3, 4, 0, Raster::Funktionssequenz},
        {355, 4, 4, 2, Raster::Funktionssequenz}, {355, 1, 4, 2, Raster::Keins},
        {10, 5, 5, 5, Raster::Keins},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(live_raster(f.feld, f.wert, f.schritte, f.start), f.raster)
            << f.feld << " " << f.wert;
}

TEST(CvFilter, JedeKlasseLaesstIhreZeichenDurch) {
    using editoren::cv_felder::zeichen_filtern;
    using E = Eingabefilter;
    struct Fall {
        int zeichen;
        int ziffern, vorzeichen, komma;  // what is left in each class
    };
    // Digits and Backspace (8) pass in every class. '-' passes only in Vorzeichen. ',' and '.'
    // pass only in Komma, both turned into ','. Letters, space, '+', Ctrl+C/V/X and Enter all
    // become 0.
    const Fall faelle[] = {
        {'0', '0', '0', '0'}, {'9', '9', '9', '9'}, {8, 8, 8, 8},  // Backspace
        {'-', 0, '-', 0},     {',', 0, 0, ','},     {'.', 0, 0, ','},
        {'a', 0, 0, 0},       {' ', 0, 0, 0},       {'+', 0, 0, 0},
        {3, 0, 0, 0},         {22, 0, 0, 0},        {24, 0, 0, 0},  // Ctrl+C, V, X
        {13, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeichen);
        EXPECT_EQ(zeichen_filtern(E::Ziffern, f.zeichen), f.ziffern);
        EXPECT_EQ(zeichen_filtern(E::Vorzeichen, f.zeichen), f.vorzeichen);
        EXPECT_EQ(zeichen_filtern(E::Komma, f.zeichen), f.komma);
    }
}

// --- on the window

class CvFelder : public ::testing::Test {
protected:
    void SetUp() override {
        // The German regional setting makes the window use the comma. Texts 328 to 331 build the
        // message and its title.
        projekt::regional_setzen(deutsch);
        h.sprachtexte[328] = "Invalid value. The allowed range is ";
        h.sprachtexte[329] = " (whole numbers only).";
        h.sprachtexte[330] = ".";
        h.sprachtexte[331] = "Input error";
        h.konfig.txt_cv[10].set_text("5");
        h.konfig.txt_cv[11].set_text("3");
        h.zustand.projekt_geaendert = false;
        // The fields' pages are shown.
        for (int n : {10, 11, 108, 212})
            for (formular::Steuerelement* e = &feld(n); e; e = e->eltern()) e->set_visible(true);
    }
    // Clears the regional setting so the German one does not carry over into later tests.
    void TearDown() override { projekt::regional_setzen(std::nullopt); }
    formular::Textfeld& feld(int n) { return h.konfig.txt_cv[n]; }
    // The user enters a field, types a text over it and leaves.
    void eingeben(int n, const QString& text) {
        feld(n).benutzer_fokus_erhalten();
        // Everything is selected first, so the typed text replaces the old value instead of
        // inserting into it.
        feld(n).set_auswahl(0, int(feld(n).text().size()));
        feld(n).benutzer_text(text);
    }

    testhilfen::DiensteFuerTest dienste;
    hauptfenster::Hauptfenster h;
};

TEST_F(CvFelder, JedesFeldFiltertNachSeinerKlasse) {
    const std::set<int> komma{96, 212, 213}, vorzeichen{47, 324, 325, 346, 347, 684, 685};
    for (const auto& [n, f] : h.konfig.txt_cv) {
        SCOPED_TRACE(n);
        // '.' becomes ',' only in comma fields and '-' passes only in signed fields; digits always
        // pass and Ctrl+V (22) never does.
        EXPECT_EQ(f->benutzer_zeichen('.'), komma.count(n) ? ',' : 0);
        EXPECT_EQ(f->benutzer_zeichen('-'), vorzeichen.count(n) ? '-' : 0);
        EXPECT_EQ(f->benutzer_zeichen('7'), '7');
        EXPECT_EQ(f->benutzer_zeichen(22), 0);
    }
    // Pasted text goes through the filter one character at a time.
    EXPECT_EQ(feld(212).benutzer_zeichenfolge("1a-2.5"), "12,5");
    EXPECT_EQ(feld(47).benutzer_zeichenfolge("-1,5"), "-15");
    EXPECT_EQ(feld(10).benutzer_zeichenfolge("-1,5"), "15");
}

TEST_F(CvFelder, AenderungMarkiertUndSetztDenAkkutyp) {
    h.sprachtexte[233] = "geaendert";
    h.konfig.cmb_akku->set_list_index(2);
    // A user edit of field 213 resets the battery type to entry 0, marks the project and shows
    // text 233 in the status line.
    feld(213).benutzer_text("7,5");
    EXPECT_EQ(h.konfig.cmb_akku->list_index(), 0);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.lab_status.caption(), "geaendert");

    // While a project is loaded nothing is chosen or marked.
    h.konfig.cmb_akku->set_list_index(2);
    h.zustand.projekt_geaendert = false;
    h.lab_status.set_caption("");
    // While loading, set_text changes neither the battery type, the flag nor the status line.
    h.zustand.laden_aktiv = true;
    feld(213).set_text("8,5");
    feld(10).set_text("7");
    EXPECT_EQ(h.konfig.cmb_akku->list_index(), 2);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    EXPECT_EQ(h.lab_status.caption(), "");

    // Other fields mark the project but leave the battery type alone.
    h.zustand.laden_aktiv = false;
    feld(10).benutzer_text("8");
    EXPECT_EQ(h.konfig.cmb_akku->list_index(), 2);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

TEST_F(CvFelder, AbgelehnterWertZeigtDieMeldungUndKehrtZurueck) {
    struct Fall {
        int feld;
        const char* alt;
        const char* neu;
        const char* meldung;
    };
    // The message is text 328, then the range literal, then closing text 329 or 330.
    const Fall faelle[] = {
        {10, "5", "31", "Invalid value. The allowed range is 1 - 30."},
        {10, "5", "0", "Invalid value. The allowed range is 1 - 30."},
        {108, "1", "0", "Invalid value. The allowed range is 1 - 999 (whole numbers only)."},
        {212, "5,0", "3,9", "Invalid value. The allowed range is 4,5 - 18,0."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.neu);
        dienste.dialog.aufrufe.clear();
        feld(f.feld).set_text(f.alt);
        eingeben(f.feld, f.neu);
        QString text_in_der_meldung;
        // The hook records the field's text at the moment the box is shown; it must still hold the
        // refused text then.
        dienste.dialog.bei_aufruf = [&](const auto&) { text_in_der_meldung = feld(f.feld).text(); };
        dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        feld(f.feld).benutzer_fokus_verloren();
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        const auto& a = dienste.dialog.aufrufe[0];
        EXPECT_EQ(a.text, f.meldung);
        EXPECT_EQ(a.titel, "Input error");
        EXPECT_EQ(a.symbol, formular::Symbol::Fehler);
        EXPECT_EQ(a.knoepfe, formular::Knoepfe::Ok);
        EXPECT_EQ(text_in_der_meldung, f.neu) << "the message comes first";
        // Afterwards the old text is back, the field keeps the focus and cv_text_vorher holds the
        // old value.
        EXPECT_EQ(feld(f.feld).text(), f.alt);
        EXPECT_TRUE(feld(f.feld).hat_fokus());
        EXPECT_EQ(h.cv_text_vorher, f.alt);
        dienste.dialog.bei_aufruf = nullptr;
        // Leaving again with the restored value raises no second message.
        feld(f.feld).benutzer_fokus_verloren();  // its old value is accepted
        EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    }
}

TEST_F(CvFelder, AngenommenerWertSchreibtUndPaareFolgen) {
    feld(108).set_text("1");
    feld(109).set_text("30");
    eingeben(108, "40");
    feld(108).benutzer_fokus_verloren();
    EXPECT_EQ(feld(109).text(), "40");

    eingeben(212, "12.6");  // pasted past the filter
    feld(212).benutzer_fokus_verloren();
    EXPECT_EQ(feld(212).text(), "12,6");
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
}

// The box takes the focus away and gives it back; no focus event during it runs the
// fields' rules, and the refused field gets its own old text, not the last focused one's.
TEST_F(CvFelder, MeldungWirdNichtWiederBetreten) {
    // The hook simulates the focus traffic that the box itself causes.
    eingeben(10, "31");
    feld(11).benutzer_fokus_erhalten();  // the click into CV011 came first
    dienste.dialog.bei_aufruf = [&](const auto&) {
        feld(11).benutzer_fokus_verloren();
        feld(11).benutzer_fokus_erhalten();
        feld(10).benutzer_fokus_erhalten();
        feld(10).benutzer_fokus_verloren();
    };
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    feld(10).benutzer_fokus_verloren();
    // Only one message is shown, field 11 keeps "3", and field 10 gets its own old "5" back along
    // with the focus.
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(feld(10).text(), "5");
    EXPECT_EQ(feld(11).text(), "3");
    EXPECT_TRUE(feld(10).hat_fokus());
}

TEST_F(CvFelder, UnsichtbaresFeldBekommtDenFokusNichtZurueck) {
    feld(10).set_visible(false);
    // The refused text is still replaced by "5", but the hidden field does not get the focus back.
    eingeben(10, "0");
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    feld(10).benutzer_fokus_verloren();
    EXPECT_EQ(feld(10).text(), "5");
    EXPECT_FALSE(feld(10).hat_fokus());
}

TEST_F(CvFelder, SpeichernPrueftDasFeldMitDemFokus) {
    QTemporaryDir ordner;
    // The programmordner points at the temporary folder, and the first save writes CV010 as "5".
    formular::dienste().programmordner = ordner.path() + "/";
    const QString pfad = ordner.path() + "/lkw.qtx-4-m";
    h.zustand.projektdatei = pfad;
    ASSERT_TRUE(projekt::projekt_speichern_befehl(h));
    auto gespeichert = [&] {
        return projekt::IniDatei::lesen(pfad).wert("CV", "CV010");
    };
    ASSERT_EQ(gespeichert(), "5");

    // Saving checks the focused field first. The refusal cancels the save, so the file keeps "5".
    eingeben(10, "0");
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_FALSE(projekt::projekt_speichern_befehl(h));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].text, "Invalid value. The allowed range is 1 - 30.");
    EXPECT_EQ(gespeichert(), "5");
    EXPECT_EQ(feld(10).text(), "5");
    EXPECT_TRUE(feld(10).hat_fokus());

    // Save as stops before its dialog.
    feld(10).benutzer_text("31");
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_FALSE(projekt::speichern_unter_befehl(h));
    EXPECT_EQ(dienste.dialog.aufrufe.size(), 2u);

    // An accepted value is rewritten and saved.
    feld(10).benutzer_text("12");
    EXPECT_TRUE(projekt::projekt_speichern_befehl(h));
    EXPECT_EQ(gespeichert(), "12");
}

}  // namespace
