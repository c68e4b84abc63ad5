// Function names, the selection dialog and the picker protocol, on a started window.

#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "hilfen/gestartet.h"

#include <QFile>

#include <set>

namespace {

using editoren::funktionen::Funktionsauswahl;
using editoren::funktionen::funktion_2_cmb;
using editoren::funktionen::funktion_slot;
using editoren::funktionen::funktionsnamen_aktualisieren;

// The fixture copies the German and English language files from the source tree into the test's
// program folder before the base SetUp starts the window. Language switching reads them from
// there, and a failed copy stops the test.
class Funktionen : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        for (const char* n : {"Deutsch.lang", "English.lang"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + n,
                                    programmordner.path() + "/" + n));
        GestartetesFenster::SetUp();
    }
    // Stores the language name and applies it. After this, names are built from that language's
    // texts.
    void sprache(const QString& s) {
        h.sprache = s;
        h.sprache_anwenden();
    }
    // Returns the one selection dialog held by the window. All pickers open this same dialog, so a
    // choice left in it by one picker can meet the next picker.
    Funktionsauswahl& dialog() { return *h.frm_funktionsauswahl; }
    formular::Funktionswahl& wahl(int k) { return h.konfig.uctr_funktion[k]; }
    // Opens picker k; the script works the dialog while it is shown.
    void oeffnen(int k, std::function<void(Funktionsauswahl&)> bedienen) {
        dienste.dialog.erwarte_modal([bedienen](formular::Formular& f) {
            // The dialog fake hands over a plain form, which is cast to the selection dialog the
            // picker opens.
            bedienen(static_cast<Funktionsauswahl&>(f));
        });
        wahl(k).benutzer_klick();
        ASSERT_TRUE(dienste.dialog.alles_beantwortet());
    }
    // Returns the numbers of the options whose background carries the marking colour, which should
    // be only the current choice.
    std::set<int> gruene(Funktionsauswahl& d) {
        std::set<int> g;
        for (const auto& [nr, o] : d.opt_funktion)
            if (o->hintergrund() == Funktionsauswahl::markierung) g.insert(nr);
        return g;
    }
};

TEST_F(Funktionen, NamenInBeidenSprachen) {
    // Output 1's name is only blanks, output 2's is empty, and outputs 13 and 17 get real names.
    // The expected rows below show which of these appear in brackets.
    h.konfig.txt_a_name[0].set_text("  ");  // blanks only: shown in brackets
    h.konfig.txt_a_name[1].set_text("");
    h.konfig.txt_a_name[12].set_text("Heck");
    h.konfig.txt_a_name[16].set_text("Kran");
    struct Fall {
        int nr;
        const char* de;
        const char* en;
    };
    // Numbers with no function, such as 100 to 105, 120, 121, 155 and -1, give an empty name,
    // while 0 gives "-".
    const Fall faelle[] = {
        {0, "-", "-"},
        {2, "Zusatzsound 2", "Extra sound 2"},
        {30, "Zusatzsound 30", "Extra sound 30"},
        {31, "Ausgang 1 (  )", "Output 1 (  )"},
        {32, "Ausgang 2", "Output 2"},
        {96, "Ausgang 13 (Heck)", "Output 13 (Heck)"},
        {43, "Ausgangssequenz #1", "Output sequence #1"},
        {111, "Ausgangssequenz #8", "Output sequence #8"},
        {124, "Multi-Funktion 1", "Multi-function 1"},
        {137, "Funktionssequenz 8", "Function sequence 8"},
        {45, "Lichtschalter +", "Light switch +"},
        {79, "Servo 1 Position 1", "Servo 1 Position 1"},
        {119, "Servo 4 Position 4", "Servo 4 Position 4"},
        {140, "Gaskurve 2", "Throttle curve 2"},
        {141, "Lastregelung Ein/Aus", "Load control On/off"},
        {149, "Motor M3 links (Kran)", "Motor M3 left (Kran)"},
        {152, "Motor M4 rechts", "Motor M4 right"},
        {100, "", ""}, {105, "", ""}, {120, "", ""}, {121, "", ""}, {155, "", ""}, {-1, "", ""},
    };
    // A picker set to a number with an empty name shows nothing, and one set to 0 shows "-".
    wahl(54).set_funktion_nr(100);
    wahl(55).set_funktion_nr(0);
    // English runs last, so after the loop it is the language still applied.
    for (const QString s : {"Deutsch", "English"}) {
        sprache(s);
        for (const auto& f : faelle)
            EXPECT_EQ(funktion_2_cmb(h, f.nr), s == "Deutsch" ? f.de : f.en) << f.nr << " " << s.toStdString();
        EXPECT_EQ(wahl(54).funktion(), "");
        EXPECT_EQ(wahl(55).funktion(), "-");
        // Option 0's caption comes from language text 136, while its tooltip stays "-".
        EXPECT_EQ(dialog().opt_funktion[0].caption(), h.text(136));
        EXPECT_EQ(dialog().opt_funktion[0].tooltip(), "-");
        EXPECT_EQ(dialog().opt_funktion[2].tooltip(), funktion_2_cmb(h, 2));
    }
    EXPECT_EQ(h.text(136), "No function");
}

// Every number's name, with language text n as "<n>", output o named "A<o>", M3 and M4 by
// their own names, and every sound function's slot holding a file except that of 5.
TEST_F(Funktionen, JedeNummerHatIhrenNamen) {
    // Each language text n becomes "<n>", so every expected name shows which text numbers it is
    // built from.
    for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    for (int o = 1; o <= 16; ++o) h.konfig.txt_a_name[o - 1].set_text("A" + QString::number(o));
    h.konfig.txt_a_name[16].set_text("M3");
    h.konfig.txt_a_name[17].set_text("M4");
    // Function 1 uses slot 101, function 2 uses slot 104, and function n from 3 to 30 uses slot n
    // + 103. Slot 5 is left empty, so its name has no file part, and the other names show only the
    // file name without the path.
    for (int nr = 1; nr <= 30; ++nr)
        h.soundtabelle[nr == 1 ? 101 : nr == 2 ? 104 : nr + 103].filename =
            nr == 5 ? QString() : "C:\\Sounds\\ton" + QString::number(nr) + ".wav";
    // Expected names for 0 to 154. Entries 100 to 105, 120 and 121 are empty.
    const char* const namen[155] = {
        /*   0 */ "-", "<125> 1 (ton1.wav)", "<125> 2 (ton2.wav)", "<125> 3 (ton3.wav)", "<125> 4 (ton4.wav)",
        /*   5 */ "<125> 5", "<125> 6 (ton6.wav)", "<125> 7 (ton7.wav)", "<125> 8 (ton8.wav)", "<125> 9 (ton9.wav)",
        /*  10 */ "<125> 10 (ton10.wav)", "<125> 11 (ton11.wav)", "<125> 12 (ton12.wav)", "<125> 13 (ton13.wav)",
        /*  14 */ "<125> 14 (ton14.wav)", "<125> 15 (ton15.wav)", "<125> 16 (ton16.wav)", "<125> 17 (ton17.wav)",
        /*  18 */ "<125> 18 (ton18.wav)", "<125> 19 (ton19.wav)", "<125> 20 (ton20.wav)", "<125> 21 (ton21.wav)",
        /*  22 */ "<125> 22 (ton22.wav)", "<125> 23 (ton23.wav)", "<125> 24 (ton24.wav)", "<125> 25 (ton25.wav)",
        /*  26 */ "<125> 26 (ton26.wav)", "<125> 27 (ton27.wav)", "<125> 28 (ton28.wav)", "<125> 29 (ton29.wav)",
        /*  30 */ "<125> 30 (ton30.wav)", "<51> 1 (A1)", "<51> 2 (A2)", "<51> 3 (A3)", "<51> 4 (A4)", "<51> 5 (A5)",
        /*  36 */ "<51> 6 (A6)", "<51> 7 (A7)", "<51> 8 (A8)", "<51> 9 (A9)", "<51> 10 (A10)", "<51> 11 (A11)",
        /*  42 */ "<51> 12 (A12)", "<425>1", "<425>2", "<534> +", "<534> -", "<411>", "<412>", "<413>", "<535>",
        /*  51 */ "<414>", "<415>", "<62>", "<63>", "<126>", "<554>", "<468>", "<469>", "<470>", "<471>", "<472>",
        /*  62 */ "<473>", "<474>", "<475>", "<476>", "<127>", "<558>", "<566>", "<128> +", "<128> -", "<230>",
        /*  72 */ "<571>", "<249>", "<491>", "<549>", "<492>", "<493>", "<548>", "<381> 1 <383> 1", "<381> 1 <383> 2",
        /*  81 */ "<381> 1 <383> 3", "<381> 1 <383> 4", "<381> 2 <383> 1", "<381> 2 <383> 2", "<381> 2 <383> 3",
        /*  86 */ "<381> 2 <383> 4", "<459>", "<460>", "<129>", "<130>", "<131>", "<132>", "<133>", "<134>", "<135>",
        /*  96 */ "<51> 13 (A13)", "<51> 14 (A14)", "<51> 15 (A15)", "<51> 16 (A16)", "", "", "", "", "", "",
        /* 106 */ "<425>3", "<425>4", "<425>5", "<425>6", "<425>7", "<425>8", "<381> 3 <383> 1", "<381> 3 <383> 2",
        /* 114 */ "<381> 3 <383> 3", "<381> 3 <383> 4", "<381> 4 <383> 1", "<381> 4 <383> 2", "<381> 4 <383> 3",
        /* 119 */ "<381> 4 <383> 4", "", "", "<91>", "<61>", "<606> 1", "<606> 2", "<606> 3", "<606> 4", "<610>",
        /* 129 */ "<625>", "<629> 1", "<629> 2", "<629> 3", "<629> 4", "<629> 5", "<629> 6", "<629> 7", "<629> 8",
        /* 138 */ "<642>", "<661>", "<101> 2", "<97> <627>", "<662> <627>", "<14> <105>", "<14> <106>", "<14> <107>",
        /* 146 */ "<14> <108>", "<727>", "<672>", "<715> M3 <386> (M3)", "<715> M3 <387> (M3)", "<715> M4 <386> (M4)",
        /* 152 */ "<715> M4 <387> (M4)", "<718>", "<720>",
    };
    for (int nr = 0; nr <= 154; ++nr) EXPECT_EQ(funktion_2_cmb(h, nr), namen[nr]) << nr;
}

TEST_F(Funktionen, SoundfunktionTraegtDenDateinamenIhresSlots) {
    sprache("Deutsch");
    // Numbers outside the sound functions 1 to 30 have no slot and give -1.
    const std::pair<int, int> zuordnung[] = {{1, 101}, {2, 104}, {3, 106}, {30, 133}, {0, -1}, {31, -1}, {153, -1}};
    for (auto [nr, slot] : zuordnung) EXPECT_EQ(funktion_slot(nr), slot) << nr;

    // Two pickers share function 2. While slot 104 is empty, the name carries no file and the
    // tooltip is empty.
    wahl(6).set_funktion_nr(2);
    wahl(7).set_funktion_nr(2);
    funktionsnamen_aktualisieren(h);
    EXPECT_EQ(wahl(6).funktion(), "Zusatzsound 2");
    EXPECT_EQ(wahl(6).tooltip(), "");

    // After the file is set and the names are refreshed, both pickers show it in their name. Their
    // tooltip holds the bare file name.
    h.soundtabelle[104].filename = "C:\\Sounds\\Hupe.wav";
    funktionsnamen_aktualisieren(h);
    for (int k : {6, 7}) {
        EXPECT_EQ(wahl(k).funktion(), "Zusatzsound 2 (Hupe.wav)");
        EXPECT_EQ(wahl(k).tooltip(), "Hupe.wav");
    }
    // Function 3 uses slot 106, so the file set for slot 104 does not reach it.
    EXPECT_EQ(funktion_2_cmb(h, 3), "Zusatzsound 3") << "another slot";
}

TEST_F(Funktionen, AusgangsnameWirktBeimVerlassenDesFelds) {
    // Function 33 is output 3, whose name sits in field 2.
    sprache("Deutsch");
    wahl(54).set_funktion_nr(33);
    funktionsnamen_aktualisieren(h);
    h.konfig.txt_a_name[2].set_text("Blinker");
    // Setting the text alone does not refresh the picker. The new name appears only after the
    // field loses focus.
    EXPECT_EQ(wahl(54).funktion(), "Ausgang 3");
    h.konfig.txt_a_name[2].benutzer_fokus_verloren();
    EXPECT_EQ(wahl(54).funktion(), "Ausgang 3 (Blinker)");
}

// With 100 twips a character, an option of width b holds (b - 290) / 100 characters.
TEST_F(Funktionen, NamenWerdenAufDieOptionsbreiteGekuerzt) {
    // The sound name becomes 40 x's followed by " 1", which is 42 characters. Option 1 is 3135
    // twips wide, so it holds (3135 - 290) / 100 = 28 characters and the caption is cut to 28.
    h.sprachtexte[125] = QString(40, 'x');
    // Output names become "yyyyyyyyyy n", which is 12 characters. Width 2295 holds 20 characters,
    // so options 31 and 37 keep the whole name.
    h.sprachtexte[51] = QString(10, 'y');
    funktionsnamen_aktualisieren(h);
    struct Fall {
        int nr;
        int zeichen;
    };
    for (auto [nr, zeichen] : {Fall{1, 28}, Fall{31, 12}, Fall{37, 12}}) {
        const auto& o = dialog().opt_funktion[nr];
        EXPECT_EQ(o.caption(), funktion_2_cmb(h, nr).left(zeichen)) << nr;
        // The tooltip always carries the full, uncut name.
        EXPECT_EQ(o.tooltip(), funktion_2_cmb(h, nr)) << nr;
    }
    EXPECT_EQ(dialog().opt_funktion[1].breite(), 3135);
    EXPECT_EQ(dialog().opt_funktion[31].breite(), 2295);
}

TEST_F(Funktionen, FreigegebeneOptionenJePicker) {
    auto& k = h.konfig;
    // The boxes as they stand, without the page rules between them (servo output and
    // servo sequence exclude each other there): only the picker's reading is tested.
    auto setzen = [](formular::Kontrollkasten& kasten, bool an) {
        auto klick = kasten.bei_klick;
        kasten.bei_klick = nullptr;
        kasten.set_wert(an);
        kasten.bei_klick = klick;
    };
    // The five flags map to CV 5 bits 6 and 7 (servos), CV 9 bits 0 and 1 (sequences), and CV 476
    // bit 5 (EasyBus).
    auto schalten = [&](bool servo1, bool servo2, bool seq1, bool seq2, bool easybus) {
        setzen(k.chk_cv005[6], servo1);
        setzen(k.chk_cv005[7], servo2);
        setzen(k.chk_cv009[0], seq1);
        setzen(k.chk_cv009[1], seq2);
        setzen(k.chk_cv476[5], easybus);
    };
    // Inclusive range of option numbers.
    auto reihe = [](int von, int bis) {
        std::set<int> s;
        for (int i = von; i <= bis; ++i) s.insert(i);
        return s;
    };
    struct Fall {
        const char* was;
        std::array<bool, 5> schalter;
        int picker;
        // The exact set of options expected to be disabled while this picker has the dialog open.
        std::set<int> grau;
    };
    const Fall faelle[] = {
        {"servo 1 with EasyBus", {true, true, true, true, true}, 6, {79, 80, 81, 82, 87}},
        {"all servos off", {false, false, false, false, false}, 200, reihe(79, 88)},
        {"servo 2 only", {false, true, false, true, false}, 54, {79, 80, 81, 82, 87}},
        {"multi-function 1", {true, true, true, true, false}, 264, {124}},
        {"multi-function 2", {true, true, true, true, false}, 267, {125}},
        {"multi-function 2", {true, true, true, true, false}, 269, {125}},
        {"multi-function 4", {true, true, true, true, false}, 275, {127}},
        {"step picker", {true, true, true, true, false}, 276, reihe(130, 137)},
        {"first pad picker", {true, true, true, true, false}, 277, {}},
        {"last picker", {true, true, true, true, false}, 437, {}},
    };
    for (const auto& f : faelle) {
        schalten(f.schalter[0], f.schalter[1], f.schalter[2], f.schalter[3], f.schalter[4]);
        std::set<int> grau;
        // Collects every disabled option while the dialog is shown, then closes it without a
        // choice.
        oeffnen(f.picker, [&](Funktionsauswahl& d) {
            for (const auto& [nr, o] : d.opt_funktion)
                if (!o->enabled()) grau.insert(nr);
            d.benutzer_schliessen();
        });
        EXPECT_EQ(grau, f.grau) << f.was << " picker " << f.picker;
    }
}

// The switch rows' pickers run the Memory rule after every use of the dialog: a function
// that cannot be remembered clears and greys its row's Memory box, any other frees it.
TEST_F(Funktionen, SchalterzeilenPruefenMemoryNachJederWahl) {
    auto& k = h.konfig;
    // These boxes, and both types set to index 4, make pickers 6 to 29 and 30 to 53 the pickers of
    // the two 24-row switch tables. The loop asserts that each of them is usable.
    k.chk_cv005[4].set_wert(1);
    k.chk_cv008[3].set_wert(1);
    k.cmb_nautic_typ->set_list_index(4);  // 24 rows each
    k.cmb_nautic2_typ->set_list_index(4);
    struct Fall {
        int picker;
        formular::Kontrollkasten* memory;
    };
    const Fall faelle[] = {{6, &k.chk_nautic_memory[0]},
                           {29, &k.chk_nautic_memory[23]},
                           {30, &k.chk_nautic2_memory[0]},
                           {53, &k.chk_nautic2_memory[23]}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.picker);
        ASSERT_TRUE(wahl(f.picker).enabled());
        f.memory->set_wert(1);
        // Function 45 cannot be remembered, so choosing it clears and greys the row's Memory box.
        // Choosing output 1 (31) frees the box again.
        oeffnen(f.picker, [](Funktionsauswahl& d) { d.opt_funktion[45].benutzer_doppelklick(); });
        EXPECT_FALSE(f.memory->ist_an());
        EXPECT_FALSE(f.memory->enabled());
        oeffnen(f.picker, [](Funktionsauswahl& d) { d.opt_funktion[31].benutzer_doppelklick(); });
        EXPECT_TRUE(f.memory->enabled());
        // Unchanged, closed with the close box: the rule runs all the same.
        f.memory->set_wert(1);
        // The number is set directly, which runs no rule. Only closing the dialog then applies the
        // rule for 153.
        wahl(f.picker).set_funktion_nr(153);
        oeffnen(f.picker, [](Funktionsauswahl& d) { d.benutzer_schliessen(); });
        EXPECT_FALSE(f.memory->ist_an());
        EXPECT_FALSE(f.memory->enabled());
    }
    // Another picker leaves the rows' boxes alone.
    k.chk_nautic_memory[0].set_enabled(true);
    k.chk_nautic_memory[0].set_wert(1);
    wahl(54).set_funktion_nr(0);
    oeffnen(54, [](Funktionsauswahl& d) { d.opt_funktion[45].benutzer_doppelklick(); });
    EXPECT_TRUE(k.chk_nautic_memory[0].ist_an());
}

TEST_F(Funktionen, SchliessenOderGleicheWahlAendertNichts) {
    sprache("Deutsch");
    wahl(54).set_funktion_nr(31);
    funktionsnamen_aktualisieren(h);
    h.zustand.projekt_geaendert = false;
    const QString vorher = wahl(54).funktion();

    oeffnen(54, [](Funktionsauswahl& d) {
        // A click only marks an option. Closing the dialog, which reports success, keeps number
        // 31, its name and the unchanged flag.
        d.opt_funktion[40].benutzer_klick();
        EXPECT_TRUE(d.benutzer_schliessen());
    });
    EXPECT_EQ(wahl(54).funktion_nr(), 31);
    EXPECT_EQ(wahl(54).funktion(), vorher);
    EXPECT_FALSE(h.zustand.projekt_geaendert);

    // OK on the same option that was preselected is not a change either.
    oeffnen(54, [](Funktionsauswahl& d) {
        EXPECT_TRUE(d.opt_funktion[31].wert()) << "the picker's number is preselected";
        d.opt_funktion[31].benutzer_klick();
        d.cmd_ok.klick();
    });
    EXPECT_EQ(wahl(54).funktion_nr(), 31);
    EXPECT_FALSE(h.zustand.projekt_geaendert);

    // A double click chooses the option and closes the dialog in one step, which sets the number,
    // the name and the flag.
    oeffnen(54, [](Funktionsauswahl& d) { d.opt_funktion[45].benutzer_doppelklick(); });
    EXPECT_EQ(wahl(54).funktion_nr(), 45);
    EXPECT_EQ(wahl(54).funktion(), "Lichtschalter +");
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_FALSE(dialog().sichtbar());
}

TEST_F(Funktionen, NurDieGewaehlteOptionIstGruen) {
    wahl(54).set_funktion_nr(31);
    wahl(55).set_funktion_nr(66);
    // Clicking 40 moves the marking. That choice is dropped on close, so reopening picker 54 marks
    // 31 again.
    oeffnen(54, [&](Funktionsauswahl& d) {
        EXPECT_EQ(gruene(d), std::set<int>{31});
        d.opt_funktion[40].benutzer_klick();
        EXPECT_EQ(gruene(d), std::set<int>{40});
        d.benutzer_schliessen();
    });
    oeffnen(55, [&](Funktionsauswahl& d) {
        EXPECT_EQ(gruene(d), std::set<int>{66});
        EXPECT_EQ(d.aktuelle_wahl(), 66);
        d.benutzer_schliessen();
    });
    oeffnen(54, [&](Funktionsauswahl& d) { EXPECT_EQ(gruene(d), std::set<int>{31}); });
}

// A picker whose number has no option (a damaged project) opens with none marked, and
// OK then keeps its number rather than the choice another picker left in the dialog.
TEST_F(Funktionen, OkOhneWahlBehaeltDieNummer) {
    // Picker 54 leaves 31 as the dialog's last choice.
    wahl(54).set_funktion_nr(31);
    oeffnen(54, [](Funktionsauswahl& d) { d.cmd_ok.klick(); });
    // Number 200 matches no option, so nothing is marked and aktuelle_wahl reports -1.
    wahl(55).set_funktion_nr(200);
    h.zustand.projekt_geaendert = false;
    oeffnen(55, [&](Funktionsauswahl& d) {
        EXPECT_TRUE(gruene(d).empty());
        EXPECT_EQ(d.aktuelle_wahl(), -1);
        d.cmd_ok.klick();
    });
    EXPECT_EQ(wahl(55).funktion_nr(), 200);
    EXPECT_FALSE(h.zustand.projekt_geaendert);
    // The next picker gets its own option marked again.
    oeffnen(54, [&](Funktionsauswahl& d) {
        EXPECT_EQ(gruene(d), std::set<int>{31});
        EXPECT_EQ(d.aktuelle_wahl(), 31);
        d.cmd_ok.klick();
    });
    EXPECT_EQ(wahl(54).funktion_nr(), 31);
}

TEST_F(Funktionen, DialogIstGeladenVersteckUndZentriert) {
    ASSERT_TRUE(h.frm_funktionsauswahl);
    auto& d = dialog();
    EXPECT_FALSE(d.sichtbar());
    // The dialog is centred using integer halving. For example, a window 9000 wide and a dialog
    // 6000 wide put the dialog's left edge 1500 past the window's.
    EXPECT_EQ(d.geometrie().links, h.geometrie().links + (h.geometrie().breite - d.geometrie().breite) / 2);
    EXPECT_EQ(d.geometrie().oben, h.geometrie().oben + (h.geometrie().hoehe - d.geometrie().hoehe) / 2);
    EXPECT_EQ(d.opt_funktion.anzahl(), 155);
    int sichtbar = 0;
    for (const auto& [nr, o] : d.opt_funktion) {
        // Exactly 18 numbers are never shown: 89 to 95 (7), 100 to 105 (6), 120 to 123 (4) and
        // 142.
        const bool nie = (nr >= 89 && nr <= 95) || (nr >= 100 && nr <= 105) || (nr >= 120 && nr <= 123) || nr == 142;
        EXPECT_EQ(o->visible(), !nie) << nr;
        if (o->visible()) {
            ++sichtbar;
            ASSERT_NE(o->eltern(), nullptr) << nr;
            EXPECT_LE(o->geometrie().unten(), o->eltern()->hoehe()) << nr << " lies inside its frame";
            // Every shown option stays inside its frame's height and ends at least 30 short of the
            // frame's width.
            EXPECT_LE(o->geometrie().rechts(), o->eltern()->breite() - 30) << nr << " leaves the frame's border free";
        }
    }
    EXPECT_EQ(sichtbar, 155 - 18);
    EXPECT_EQ(d.caption(), h.text(592));

    // Its own drawing: a dark grey outline two pixels wide along the client area's edges,
    // which no line leaves.
    d.benutzer_malt();
    // The size in twips is divided by 15 to give pixels, and one is subtracted to give the last
    // pixel coordinate. For example, 6000 twips gives 400 pixels, so r is 399.
    const double r = d.geometrie().breite / 15.0 - 1, u = d.geometrie().hoehe / 15.0 - 1;
    ASSERT_EQ(d.zeichnung().size(), 8u);
    // The eight lines are the four sides of an outer rectangle at the edge and an inner one a
    // pixel in, which makes the outline two pixels wide. Each line starts at a different corner,
    // as the set below checks.
    std::set<std::pair<double, double>> ecken;
    for (const auto& z : d.zeichnung()) {
        EXPECT_EQ(z.farbe, formular::rgb(64, 64, 64));
        for (double v : {z.x1, z.x2}) EXPECT_TRUE(v >= 0 && v <= r);
        for (double v : {z.y1, z.y2}) EXPECT_TRUE(v >= 0 && v <= u);
        ecken.insert({z.x1, z.y1});
    }
    EXPECT_EQ(ecken, (std::set<std::pair<double, double>>{
                         {0, 0}, {r, 0}, {r, u}, {0, u}, {1, 1}, {r - 1, 1}, {r - 1, u - 1}, {1, u - 1}}));
}

}  // namespace
