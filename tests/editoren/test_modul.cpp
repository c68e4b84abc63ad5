// The module page: battery presets, the one-time information box on the diagnosis
// recording, and the controls that only mark the project changed.

#include "editoren/modul.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/gestartet.h"
#include "projekt/projekt_laden.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using formular::Antwort;

namespace {

// Texts 406 to 408 are the three parts of the recording box that hinweise looks for. The changed
// flag is cleared so that each test sees only its own effect.
class Modul : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        h.sprachtexte[406] = "Aufzeichnung ein.";
        h.sprachtexte[407] = "Es wird geschrieben.";
        h.sprachtexte[408] = "Nur zur Fehlersuche.";
        h.zustand.projekt_geaendert = false;
    }
    hauptfenster::KonfigElemente& k = h.konfig;
    formular::Liste& akku = *h.konfig.cmb_akku;
    QString laden() const { return k.txt_cv[213].text(); }
    QString unterspannung() const { return k.txt_cv[212].text(); }
    // Counts the boxes shown so far whose text begins with the first part of the recording notice.
    int hinweise() const {
        int n = 0;
        for (const auto& a : dienste.dialog.aufrufe) n += a.text.startsWith("Aufzeichnung ein.");
        return n;
    }
};

// The list has a manual entry 0 and 19 presets. Each preset writes the charge threshold (CV213)
// and the under-voltage threshold (CV212). Those writes neither move the list back to entry 0 nor
// leave laden_aktiv set.
TEST_F(Modul, AkkuvorgabeSchreibtBeideSchwellenUndDieListeBleibt) {
    struct Fall {
        int eintrag;
        const char* name;
        const char* laden;
        const char* unterspannung;
    };
    const Fall faelle[] = {
        {1, "LiPo 2S   7,4 V", "6,6", "6,4"},
        {2, "LiPo 3S 11,1 V", "9,9", "9,6"},
        {3, "LiPo 4S 14,8 V", "13,2", "12,8"},
        {4, "NiCd / NiMh   6,0 V", "5,2", "5,0"},
        {5, "NiCd / NiMh   7,2 V", "6,2", "6,0"},
        {6, "NiCd / NiMh   8,4 V", "7,2", "7,0"},
        {7, "NiCd / NiMh   9,6 V", "8,2", "8,0"},
        {8, "NiCd / NiMh 10,8 V", "9,2", "9,0"},
        {9, "NiCd / NiMh 12,0 V", "10,2", "10,0"},
        {10, "NiCd / NiMh 13,2 V", "11,2", "11,0"},
        {11, "NiCd / NiMh 14,4 V", "12,2", "12,0"},
        {12, "NiCd / NiMh 15,6 V", "13,2", "13,0"},
        {13, "NiCd / NiMh 16,8 V", "14,2", "14,0"},
        {14, "LiFe 2S   6,6 V", "5,0", "4,5"},
        {15, "LiFe 3S   9,9 V", "7,5", "6,6"},
        {16, "LiFe 4S 13,2 V", "10,0", "8,8"},
        {17, "LiFe 5S 16,5 V", "12,5", "11,0"},
        {18, "Pb   6,0 V", "5,2", "5,0"},
        {19, "Pb 12,0 V", "10,4", "10,0"},
    };
    // The asserted count of 20 is entry 0 plus the 19 cases.
    ASSERT_EQ(akku.anzahl(), 20);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        h.zustand.projekt_geaendert = false;
        akku.benutzer_waehlt(f.eintrag);
        EXPECT_EQ(akku.text(), f.name);
        EXPECT_EQ(akku.list_index(), f.eintrag) << "writing the fields keeps the type";
        EXPECT_EQ(laden(), f.laden);
        EXPECT_EQ(unterspannung(), f.unterspannung);
        EXPECT_TRUE(h.zustand.projekt_geaendert);
        EXPECT_FALSE(h.zustand.laden_aktiv);
    }
}

// Typing into CV213 switches the list to the manual entry 0. It keeps the under-voltage of 6,6
// that entry 15 wrote.
TEST_F(Modul, EingetippteSchwelleWaehltDieManuelleEinstellung) {
    akku.benutzer_waehlt(15);
    k.txt_cv[213].benutzer_text("8,0");
    EXPECT_EQ(akku.list_index(), 0);
    EXPECT_EQ(laden(), "8,0");
    EXPECT_EQ(unterspannung(), "6,6");

    // Entry 0 chosen again writes nothing but still counts as a change.
    h.zustand.projekt_geaendert = false;
    akku.benutzer_waehlt(0);
    EXPECT_EQ(laden(), "8,0");
    EXPECT_EQ(unterspannung(), "6,6");
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // Choosing the shown type again restores its thresholds.
    akku.benutzer_waehlt(15);
    // Writing CV212 with laden_aktiv set leaves the list on entry 15. Choosing 15 again must then
    // write its thresholds even though the index does not change.
    h.zustand.laden_aktiv = true;
    k.txt_cv[212].set_text("5,5");
    h.zustand.laden_aktiv = false;
    ASSERT_EQ(akku.list_index(), 15);
    akku.benutzer_waehlt(15);
    EXPECT_EQ(unterspannung(), "6,6");
}

// A preset set by program while laden_aktiv is set still writes both thresholds and does not clear
// the flag.
TEST_F(Modul, VorgabeWaehrendDesLadensLaesstLadenAktivStehen) {
    h.zustand.laden_aktiv = true;
    akku.set_list_index(3);
    EXPECT_TRUE(h.zustand.laden_aktiv);
    EXPECT_EQ(laden(), "13,2");
    EXPECT_EQ(unterspannung(), "12,8");
    EXPECT_EQ(akku.list_index(), 3);
    h.zustand.laden_aktiv = false;
}

// Box 0 of CV007 switches the diagnosis recording and box 1 stops on WAV. Each click marks the
// project changed, but only switching the recording on shows the notice.
TEST_F(Modul, DiagnoseHinweisEinmalJeLauf) {
    auto& aufzeichnen = k.chk_cv007[0];
    auto& wav_stopp = k.chk_cv007[1];
    wav_stopp.benutzer_klick();
    EXPECT_EQ(hinweise(), 0) << "no box while recording is off";
    EXPECT_TRUE(h.zustand.projekt_geaendert);

    // The Ok answer is queued before the click that opens the box.
    dienste.dialog.antworte_meldung(Antwort::Ok);
    aufzeichnen.benutzer_klick();
    ASSERT_EQ(hinweise(), 1);
    const auto& a = dienste.dialog.aufrufe.back();
    // The three texts are joined by blank lines, and the box has no title.
    EXPECT_EQ(a.text, "Aufzeichnung ein.\r\n\r\nEs wird geschrieben.\r\n\r\nNur zur Fehlersuche.");
    EXPECT_EQ(a.titel, "");
    EXPECT_EQ(a.symbol, formular::Symbol::Information);
    EXPECT_EQ(a.knoepfe, formular::Knoepfe::Ok);

    // Switching off, on and the other box again shows no second notice in the same run, and the
    // recording ends switched on.
    aufzeichnen.benutzer_klick();
    aufzeichnen.benutzer_klick();
    wav_stopp.benutzer_klick();
    EXPECT_EQ(hinweise(), 1);
    EXPECT_TRUE(aufzeichnen.ist_an());
}

// Loading a file with CV007 = 1 shows the notice once. The load leaves the project unchanged.
TEST_F(Modul, GeladenesProjektMitAufzeichnungZeigtDenHinweisEinmal) {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("p.qtx-4-m");
    ASSERT_TRUE(testhilfen::schreiben(pfad, "[SOUNDMODUL]\r\nVERSION=QTX-4-M Tonarix V1.00a\r\n"
                                            "[CV]\r\nCV007=1\r\n"));
    dienste.dialog.antworte_meldung(Antwort::Ok);
    ASSERT_TRUE(projekt::projekt_laden(h, pfad));
    EXPECT_EQ(hinweise(), 1);
    EXPECT_TRUE(k.chk_cv007[0].ist_an());
    EXPECT_FALSE(h.zustand.projekt_geaendert);

    // The box is switched off without a user event; loading again still shows no second notice.
    k.chk_cv007[0].set_wert(0);
    ASSERT_TRUE(projekt::projekt_laden(h, pfad));
    EXPECT_EQ(hinweise(), 1);
}

TEST_F(Modul, SteuerelementeOhneEigeneRegelMarkierenGeaendert) {
    struct Fall {
        const char* was;
        std::function<void()> bedienen;
    };
    const Fall faelle[] = {
        {"volume increase", [&] { k.cmb_lautstaerkereduzierung->benutzer_waehlt(1); }},
        {"battle unit", [&] { k.cmb_battleunit->benutzer_waehlt(1); }},
        {"volume channel", [&] { k.cmb_prop_volume->benutzer_waehlt(1); }},
        {"under-voltage box", [&] { k.chk_cv006[0].benutzer_klick(); }},
        {"digital servos", [&] { k.chk_cv477[6].benutzer_klick(); }},
        {"EasyBus", [&] { k.chk_cv476[5].benutzer_klick(); }},
        {"Bluetooth", [&] { k.chk_cv477[3].benutzer_klick(); }},
    };
    // Each control is operated with the flag cleared first, so a change marked by an earlier case
    // cannot hide a missing one.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        h.zustand.projekt_geaendert = false;
        f.bedienen();
        EXPECT_TRUE(h.zustand.projekt_geaendert);
    }
}

}  // namespace
