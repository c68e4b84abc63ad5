// New: what it sets, what it keeps, the fixed slot descriptions, and the File menu's
// New with the unsaved-changes question.

#include "neu_hilfen.h"
#include "editoren/funktionen.h"
#include "projekt/neues_projekt.h"

#include <QStringList>

#include <algorithm>
#include <optional>

using formular::Antwort;
using hauptfenster::Hauptfenster;
using neuhilfen::MitFenster;
using neuhilfen::Schnappschuss;

namespace {

// New's values in file form (decimal point), CVs von..bis in steps; ";"-separated
// values are taken in turn.
struct Bereich {
    // One run of CVs from von to bis inclusive, every schritt; werte repeats if it is shorter than
    // the run.
    int von, bis, schritt;
    const char* werte;
};
// For example, {10, 13, 1, "5;5;4;4"} gives CV10=5, CV11=5, CV12=4, CV13=4; {24, 43, 1, "100;200"}
// alternates 100 and 200 over 20 CVs; {728, 748, 2, ...} sets the 11 even CVs 728, 730, … 748 to
// one value each.
const Bereich neu_werte[] = {
    {10, 13, 1, "5;5;4;4"},
    {14, 15, 1, "0"},
    {16, 23, 1, "255;190;210;230;0;70;50;30"},
    {24, 43, 1, "100;200"},
    {44, 44, 1, "127"},
    {48, 48, 1, "0"},
    {50, 73, 1, "0"},
    {82, 89, 1, "142.5;187.5;123.75;142.5;37.5;101.25;2;8"},
    {90, 90, 1, "0"},
    {91, 93, 1, "100;50;90"},
    {100, 107, 1, "0"},
    {108, 123, 1, "1;250"},
    {125, 125, 1, "0"},
    {130, 141, 1, "60;20;20;60"},
    {150, 161, 1, "0"},
    {162, 173, 1, "50"},
    {174, 197, 1, "0"},
    {200, 201, 1, "0"},
    {202, 202, 1, "10"},
    {204, 208, 1, "15;5;50;50;70"},
    {209, 209, 1, "0"},
    {210, 210, 1, "100"},
    {211, 211, 1, "2"},
    {212, 213, 1, "5.0;5.5"},
    {218, 218, 1, "20"},
    {220, 255, 1, "0"},
    {262, 264, 1, "40;10;20"},
    {270, 299, 1, "0"},
    {324, 325, 1, "100"},
    {360, 383, 1, "0"},
    {392, 399, 1, "142.5;187.5;123.75;142.5;37.5;101.25;2;8"},
    {400, 400, 1, "0"},
    {473, 473, 1, "1"},
    {474, 474, 1, "65"},
    {478, 478, 1, "2"},
    {480, 487, 1, "50;50;2000;50;500;2000;1000;500"},
    {512, 583, 1, "0"},
    {590, 613, 1, "60;20;20;60"},
    {620, 623, 1, "0"},
    {630, 633, 1, "50"},
    {640, 643, 1, "0"},
    {650, 653, 1, "0"},
    {706, 706, 1, "0"},
    {726, 727, 1, "0"},
    {728, 748, 2, "502;470;462;454;450;449;448;0;5120;512;7680"},
    {790, 805, 1, "0"},
    {806, 817, 1, "0"},
    {878, 901, 1, "60;20;20;60"},
    {902, 902, 1, "0"},
    {959, 959, 1, "0"},
};

// Bit fields of which New clears and sets some bits and keeps the others.
struct Bitregel {
    // Per CV, the bits New clears and then the bits it sets.
    int cv, loeschen, setzen;
};
// For example, {4, 0x0C, 0x80} turns an old CV4 of 0x0F into (0x0F & ~0x0C) | 0x80 = 0x83.
const Bitregel neu_bits[] = {
    {4, 0x0C, 0x80}, {5, 0x33, 0x04}, {8, 0x08, 0},   {142, 0xFF, 0}, {148, 0x03, 0},
    {351, 0xFF, 0},  {352, 0xFF, 0},  {353, 0xFF, 0}, {355, 0xFF, 0}, {356, 0xFF, 0},
    {357, 0xFF, 0},
    // New unticks the brake-light afterglow, which takes the hazard brake light (CV472
    // bit 1) and with it the hazard lights after it (CV476 bit 3).
    {472, 0x02, 0x80}, {476, 0x08, 0},
};

std::map<int, QString> erwartete_werte() {
    std::map<int, QString> m;
    for (const auto& b : neu_werte) {
        const QStringList w = QString::fromLatin1(b.werte).split(';');
        // i % w.size() cycles through the values, so a single value such as "0" fills the whole
        // run and {16, 23} takes its eight values one each.
        for (int cv = b.von, i = 0; cv <= b.bis; cv += b.schritt, ++i) m[cv] = w[i % w.size()];
    }
    // New chooses the one pad type, which has no twelfth button in a group.
    for (int cv : {914, 926, 938, 950, 971, 983, 995, 1007}) m[cv] = "0";
    return m;
}

// The slots a new project names.
std::map<int, QString> feste_beschreibungen() {
    // Slot numbers to the names New writes: 8 + 15 + 2 + 8 + 8 + 6 + 18 = 65 slots, the count the
    // slot test asserts.
    std::map<int, QString> m;
    const char* const erste[] = {"Anlassgeräusch Kaltstart", "Anlassgeräusch Warmstart",
                                 "Standgeräusch",            "Abstellgeräusch",
                                 "Rückfahrgeräusch",         "Bremsgeräusch",
                                 "Kurvenquitschgeräusch",    "Blinkergeräusch"};
    for (int i = 0; i < 8; ++i) m[1 + i] = QString::fromUtf8(erste[i]);
    const char* const gang[] = {"verzögern", "normal", "beschleunigen"};
    for (int g = 1; g <= 5; ++g)
        for (int a = 0; a < 3; ++a)
            m[20 + 3 * (g - 1) + a] = QString("FG%1 %2").arg(g).arg(QString::fromUtf8(gang[a]));
    m[35] = "Anfahrgeräusch Stand -> FG1";
    m[36] = "Anhaltgeräusch Stand <- FG1";
    for (int g = 1; g <= 4; ++g) {
        // A pair per gear change from slot 37, e.g. g=1 gives slot 37 "Schaltsound FG1 -> FG2" and
        // slot 38 "Schaltsound FG1 <- FG2".
        m[37 + 2 * (g - 1)] = QString("Schaltsound FG%1 -> FG%2").arg(g).arg(g + 1);
        m[38 + 2 * (g - 1)] = QString("Schaltsound FG%1 <- FG%2").arg(g).arg(g + 1);
    }
    for (int i = 1; i <= 8; ++i) m[89 + i] = QString("Zufallssound %1").arg(i);
    const char* const teil[] = {"Start", "Schleife", "Stop"};
    for (int z = 1; z <= 2; ++z)
        for (int t = 0; t < 3; ++t) m[100 + 3 * (z - 1) + t] = QString("Zusatzsound %1 (%2)").arg(z).arg(teil[t]);
    // Extra sounds 3 to 20 take one slot each, slots 106 to 123; extra sound 12 is slot 115.
    for (int z = 3; z <= 20; ++z) m[103 + z] = QString("Zusatzsound %1").arg(z);
    return m;
}

class NeuesProjekt : public MitFenster {
protected:
    void SetUp() override {
        MitFenster::SetUp();
        neuhilfen::alles_verstellen(*h);
        // Taken after everything is changed away from New's values, so each check can tell a value
        // New set from one it kept.
        vorher = neuhilfen::schnappschuss(*h);
    }
    Schnappschuss vorher;
};

TEST_F(NeuesProjekt, SetztDieVorgabenUndBehaeltDenRest) {
    // The changed flag and a status text are set first so the test can see New reset both.
    h->zustand.projekt_geaendert = true;
    h->lab_status.set_caption("alt");
    projekt::neues_projekt(*h);
    const Schnappschuss nach = neuhilfen::schnappschuss(*h);

    const auto erwartet = erwartete_werte();
    // Every catalog CV falls in one case: a value from the table, a bit rule, or kept unchanged.
    for (const auto& e : projekt::cv_katalog()) {
        const int cv = e.cv;
        SCOPED_TRACE(projekt::cv_schluessel(cv).toStdString());
        const QString& alt = vorher.cv.at(cv);
        const QString& neu = nach.cv.at(cv);
        if (auto it = erwartet.find(cv); it != erwartet.end()) {
            // Without this the set-up could already hold New's value and the next check would pass
            // even if New did nothing.
            EXPECT_NE(alt.toStdString(), it->second.toStdString()) << "the set-up must differ from New";
            EXPECT_EQ(neu.toStdString(), it->second.toStdString());
        } else if (auto r = std::find_if(std::begin(neu_bits), std::end(neu_bits),
                                         [&](const Bitregel& b) { return b.cv == cv; });
                   r != std::end(neu_bits)) {
            // The expected value is built from the old one, so bits outside the rule must survive
            // New.
            const int wert = (alt.toInt() & ~r->loeschen) | r->setzen;
            // The rule must change at least one bit of the set-up value, or keeping the old value
            // would pass too.
            EXPECT_NE(alt.toInt(), wert);
            EXPECT_EQ(neu.toInt(), wert);
        } else {
            EXPECT_EQ(neu.toStdString(), alt.toStdString()) << "kept";
        }
    }

    auto& k = h->konfig;
    // Pickers New sets show "-"; the kept ones keep their function. Every picker's name
    // and tooltip are then its function's, none left from the old project.
    for (int w : {6, 29, 30, 53, 54, 83, 84, 203, 437}) {
        EXPECT_EQ(k.uctr_funktion[w].caption(), "-") << w;
        EXPECT_EQ(k.uctr_funktion[w].tooltip(), "") << w;
    }
    for (int w : {204, 263, 264, 275, 277, 323, 325, 388, 389, 435}) {
        EXPECT_EQ(k.uctr_funktion[w].funktion_nr(), 45) << w;
        EXPECT_EQ(k.uctr_funktion[w].caption(), editoren::funktionen::funktion_2_cmb(*h, 45)) << w;
        EXPECT_EQ(k.uctr_funktion[w].tooltip(), "") << w;
    }
    EXPECT_EQ(k.txt_cv[200].text(), "5");
    EXPECT_EQ(k.txt_cv[201].text(), "5");
    EXPECT_EQ(k.chk_blinker_auto_off->wert(), 0);
    // The field shows the decimal point form, the same as the file form.
    EXPECT_EQ(k.txt_cv[82].text(), "142.5");
    // Names 0 to 15 are emptied; 16 and 17 keep the set-up's names.
    for (int o = 0; o < 16; ++o) EXPECT_EQ(k.txt_a_name[o].text(), "") << o;
    EXPECT_EQ(k.txt_a_name[16].text(), "Name 16");
    EXPECT_EQ(k.txt_a_name[17].text(), "Name 17");
    // The editors' header fields show the kept records of the sequences shown (0x77, 0x55).
    for (int cv = 350; cv <= 352; ++cv) EXPECT_EQ(k.txt_cv[cv].text(), "119") << cv;
    for (int cv = 353; cv <= 355; ++cv) EXPECT_EQ(k.txt_cv[cv].text(), "85") << cv;
    EXPECT_EQ(k.txt_cv[346].text(), "100");
    EXPECT_EQ(k.txt_cv[347].text(), "100");
    // Records 0 to 10, both entries each, show the same position and speed texts.
    for (int r = 0; r <= 10; ++r)
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(h->s_seq_pos[r][j], "1,500 ms") << r;
            EXPECT_EQ(h->s_seq_speed[r][j], "0,1 s") << r;
        }
    // The sequences of the previous project stay in their records and go into the next save.
    EXPECT_EQ(nach.sequenzen.a_seq_daten, vorher.sequenzen.a_seq_daten);
    EXPECT_EQ(nach.sequenzen.f_seq_daten, vorher.sequenzen.f_seq_daten);
    EXPECT_EQ(h->txt_projektnotiz.text(), "Notiz");
    // The sequence numbers are one-based, one more than the active tab index.
    EXPECT_EQ(h->a_seq_nr, h->xts_a_seq.aktiver_tab() + 1);
    EXPECT_EQ(h->f_seq_nr, h->xts_f_seq.aktiver_tab() + 1);

    // No file and no folder, so the caption is only the version text.
    EXPECT_TRUE(h->zustand.projektdatei.isEmpty());
    EXPECT_TRUE(h->zustand.projektordner.isEmpty());
    EXPECT_EQ(h->caption(), h->tonarix_version);
    EXPECT_EQ(h->lab_projekt.caption(), "");
    EXPECT_EQ(h->lab_status.caption(), "") << "reset 3 inside New shows no changed status";
    EXPECT_FALSE(h->zustand.projekt_geaendert);
    EXPECT_FALSE(h->zustand.laden_aktiv);
    EXPECT_TRUE(h->zustand.sounds_geaendert);
}

TEST_F(NeuesProjekt, LeertJedenSlotUndBenenntDie65Festen) {
    projekt::neues_projekt(*h);
    const auto beschreibungen = feste_beschreibungen();
    // Guards the helper, so a miscount there cannot hide a wrong slot check.
    ASSERT_EQ(beschreibungen.size(), 65u);
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        SCOPED_TRACE(s);
        const auto& slot = h->soundtabelle[s];
        auto it = beschreibungen.find(s);
        // Slots without a fixed name must have an empty description.
        EXPECT_EQ(slot.beschreibung, it == beschreibungen.end() ? QString() : it->second);
        EXPECT_EQ(slot.filename, "");
        EXPECT_EQ(slot.laengentext, "0,000 s");
        EXPECT_EQ(slot.samplezahl, 0);
        EXPECT_EQ(slot.abtastrate, 0);
        EXPECT_EQ(slot.mode, 0);
        EXPECT_EQ(slot.ausgang, 0);
        EXPECT_EQ(slot.sequenz, 0);
        EXPECT_EQ(slot.volume, 100);
        // The one field checked that still holds a value different for each slot after New.
        EXPECT_EQ(slot.dateidatum, "2020-01-01 " + QString::number(s));
    }
}

TEST_F(NeuesProjekt, HandlerSehenLadenAktivUndDasEndeIstUnveraendert) {
    std::vector<bool> gesehen;
    // Records the loading flag each time CV10's field reports a change.
    h->konfig.txt_cv[10].bei_aenderung = [&] { gesehen.push_back(h->zustand.laden_aktiv); };
    // A handler that marks the project, as the page rules do.
    h->konfig.cmb_akku->bei_klick = [&] { h->zustand.projekt_geaendert = true; };
    projekt::neues_projekt(*h);
    // Exactly one change came from CV10, and it came while the loading flag was on.
    EXPECT_EQ(gesehen, std::vector<bool>{true});
    // New clears the changed mark the page handler set during it, and turns the loading flag off.
    EXPECT_FALSE(h->zustand.projekt_geaendert);
    EXPECT_FALSE(h->zustand.laden_aktiv);
}

TEST_F(NeuesProjekt, Cv483IstNachNeu50UndNachReset1500) {
    projekt::neues_projekt(*h);
    // CV483 is the fourth value of New's 480 to 487 run, 50.
    EXPECT_EQ(h->konfig.txt_cv[483].text(), "50");
    // Reset button 1 sets the same CV to 500.
    h->konfig.cmd_reset[1].klick();
    EXPECT_EQ(h->konfig.txt_cv[483].text(), "500");
}

// Uses a second window besides the fixture's; a changed flag set before form_load does not bring
// up any question.
TEST_F(NeuesProjekt, StartOhneLetztesProjektMachtEinNeuesOhneFrage) {
    // The fixture's start-up had no last project: New ran without a question.
    Hauptfenster frisch;
    frisch.zustand.projekt_geaendert = true;
    frisch.form_load();
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(frisch.soundtabelle[3].beschreibung, "Standger\u00e4usch");
    // 478 comes from New's table value "2".
    EXPECT_EQ(projekt::cv_lesen(frisch, 478), "2");
    EXPECT_FALSE(frisch.zustand.projekt_geaendert);
}

// One menu case: whether the project is changed, whether it has a file, the expected answer, and
// whether New should run.
struct Menuefall {
    const char* was;
    bool geaendert;
    bool mit_datei;
    std::optional<Antwort> antwort;  // none: no question expected
    bool neu_erwartet;
};

TEST_F(NeuesProjekt, MenueFragtNachUngespeichertenAenderungen) {
    const Menuefall faelle[] = {
        {"unchanged: no question", false, true, std::nullopt, true},
        {"Cancel keeps everything", true, true, Antwort::Abbrechen, false},
        {"No discards", true, true, Antwort::Nein, true},
        {"Yes and the save-as is cancelled: New stops", true, false, Antwort::Ja, false},
        {"No on a project without a file", true, false, Antwort::Nein, true},
    };
    // Each case builds its own services and window, so queued answers and recorded calls never
    // carry over between cases.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        testhilfen::DiensteFuerTest d;
        // A save without a file may ask for one; cancelled there, nothing is written.
        d.dialog.unbenutzte_pruefen = false;
        Hauptfenster w;
        w.form_load();
        // These helpers give the old state the not-New branch checks: file "/alt/alt.qtx-4-m",
        // slot 1 "alt 1", CV10 "7" and caption "alt".
        neuhilfen::texte_setzen(w);
        neuhilfen::alles_verstellen(w);
        // Without a file, Yes cannot save in place and leads to a save-as.
        if (!f.mit_datei) w.zustand.projektdatei.clear();
        w.zustand.projekt_geaendert = f.geaendert;
        if (f.antwort) d.dialog.antworte_meldung(*f.antwort);
        // An empty path as the save answer cancels the save-as, and then New stops.
        if (f.antwort == Antwort::Ja) d.dialog.antworte_speichern(QString());

        w.mnu_datei_neu.klick();

        // The question's text names the file only when the project has one.
        if (f.antwort) {
            ASSERT_GE(d.dialog.aufrufe.size(), 1u);
            const auto& frage = d.dialog.aufrufe[0];
            EXPECT_EQ(frage.titel, "Neues Projekt");
            EXPECT_EQ(frage.text, f.mit_datei ? "Projekt /alt/alt.qtx-4-m speichern?"
                                              : "Projekt speichern?");
            EXPECT_EQ(frage.symbol, formular::Symbol::Frage);
            EXPECT_EQ(frage.knoepfe, formular::Knoepfe::JaNeinAbbrechen);
        } else {
            EXPECT_TRUE(d.dialog.aufrufe.empty());
        }
        // When New ran, the file is gone, the fixed names and New's values are in, and the project
        // counts as unchanged.
        if (f.neu_erwartet) {
            EXPECT_TRUE(w.zustand.projektdatei.isEmpty());
            EXPECT_EQ(w.soundtabelle[1].beschreibung, "Anlassger\u00e4usch Kaltstart");
            EXPECT_EQ(w.konfig.txt_cv[10].text(), "5");
            EXPECT_FALSE(w.zustand.projekt_geaendert);
        } else {
            EXPECT_EQ(w.zustand.projektdatei, f.mit_datei ? "/alt/alt.qtx-4-m" : "");
            EXPECT_EQ(w.soundtabelle[1].beschreibung, "alt 1");
            EXPECT_EQ(w.konfig.txt_cv[10].text(), "7");
            EXPECT_EQ(w.caption(), "alt");
            EXPECT_TRUE(w.zustand.projekt_geaendert);
        }
    }
}

}  // namespace
