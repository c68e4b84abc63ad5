// The test fakes behave as their documentation says; other tests build on that.

#include "hilfen/fakes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using formular::Antwort;
using testhilfen::DiensteFuerTest;
using testhilfen::FalscheUhr;
using testhilfen::FalscherWarter;
using testhilfen::SkriptDialog;

namespace {

// warten(0) and warten(-3) each make one pass without moving the clock. warten(10) counts in
// seconds and jumps the clock to 10 × 1000 = 10000 ms. The sum comes to 10, so the negative wait
// adds nothing: 0 + 0 + 10.
TEST(FalscherWarter, NullIstEinDurchlaufUndZeitSpringt) {
    FalscheUhr uhr;
    FalscherWarter w(uhr);
    std::vector<std::int64_t> zeiten;
    w.bei_durchlauf = [&] { zeiten.push_back(uhr.ms()); };
    w.warten(0);
    w.warten(-3);
    EXPECT_EQ(zeiten, (std::vector<std::int64_t>{0, 0}));
    w.warten(10);  // a pass at the start and one at the deadline
    EXPECT_EQ(zeiten, (std::vector<std::int64_t>{0, 0, 0, 10000}));
    EXPECT_EQ(w.aufrufe, 3);
    EXPECT_DOUBLE_EQ(w.summe(), 10);
}

// With a 20 ms tick starting at 500, passes fall at 500, 520, 540 and 560. The handler wakes the
// wait at 560, 60 ms in, which gives 4 passes inside a 1 s wait.
TEST(FalscherWarter, TaktUndAufwecken) {
    FalscheUhr uhr;
    uhr.setzen(500);
    FalscherWarter w(uhr);
    w.takt_ms = 20;
    w.bei_durchlauf = [&] {
        if (uhr.ms() - 500 >= 60) w.aufwecken();  // the "reply" comes after 60 ms
    };
    w.warten(1.0);
    EXPECT_EQ(uhr.ms(), 560);
    EXPECT_EQ(w.durchlaeufe, 4);

    w.aufwecken();  // outside a wait: nothing carried over
    w.bei_durchlauf = nullptr;
    // The earlier wake was not kept, so this 0,05 s wait runs its full 50 ms: 560 + 50 = 610.
    w.warten(0.05);
    EXPECT_EQ(uhr.ms(), 610);
}

// Answers are used in the order queued. aufrufe records each call with its title, buttons, file
// choice or default text.
TEST(SkriptDialog, AntwortetInDerReihenfolgeUndZeichnetAuf) {
    SkriptDialog d;
    d.antworte_meldung(Antwort::Nein);
    d.antworte_speichern("/tmp/a.qtx-4-m");
    d.antworte_eingabe(std::nullopt);
    EXPECT_EQ(d.meldung("Speichern?", "Titel", formular::Symbol::Frage,
                        formular::Knoepfe::JaNeinAbbrechen),
              Antwort::Nein);
    formular::Dateiauswahl a;
    a.titel = "Speichern unter";
    EXPECT_EQ(d.datei_speichern(a), "/tmp/a.qtx-4-m");
    EXPECT_EQ(d.eingabe("Name", "T", "vorgabe"), std::nullopt);
    ASSERT_EQ(d.aufrufe.size(), 3u);
    EXPECT_EQ(d.aufrufe[0].titel, "Titel");
    EXPECT_EQ(d.aufrufe[0].knoepfe, formular::Knoepfe::JaNeinAbbrechen);
    EXPECT_EQ(d.aufrufe[1].auswahl.titel, "Speichern unter");
    EXPECT_EQ(d.aufrufe[2].vorgabe, "vorgabe");
    EXPECT_TRUE(d.alles_beantwortet());
}

// Three kinds of failure are checked. A call with no queued answer returns Abbrechen; a call whose
// kind differs from the next answer returns an empty path; and answers left unused at the end of
// scope fail. unbenutzte_pruefen = false switches off that last check, so the second case reports
// only the mismatch.
TEST(SkriptDialog, UnerwarteteUndUebrigeAntwortenScheitern) {
    EXPECT_NONFATAL_FAILURE(
        {
            SkriptDialog d;
            EXPECT_EQ(d.meldung("Wirklich?", "", formular::Symbol::Frage, formular::Knoepfe::JaNein),
                      Antwort::Abbrechen);
        },
        "unexpected meldung: \"Wirklich?\"");
    EXPECT_NONFATAL_FAILURE(
        {
            SkriptDialog d;
            d.antworte_oeffnen("/x");
            d.unbenutzte_pruefen = false;
            EXPECT_EQ(d.datei_speichern({}), "");
        },
        "expected datei_oeffnen, got datei_speichern");
    EXPECT_NONFATAL_FAILURE(
        {
            SkriptDialog d;
            d.antworte_meldung(Antwort::Ja);
        },
        "never asked for");
}

// While in scope, DiensteFuerTest puts its dialog, warter, uhr, laufwerke and klang fakes into the
// shared formular::dienste(). On leaving scope it restores the earlier pointers, along with plain
// fields such as programmordner and bildschirm_breite.
TEST(DiensteFuerTest, InstalliertUndStelltWiederHer) {
    auto& d = formular::dienste();
    const auto vorher = d;
    {
        DiensteFuerTest t;
        EXPECT_EQ(d.dialog, &t.dialog);
        EXPECT_EQ(d.warter, &t.warter);
        EXPECT_EQ(d.uhr, &t.uhr);
        EXPECT_EQ(d.laufwerke, &t.laufwerke);
        EXPECT_EQ(d.klang, &t.klang);
        d.programmordner = "/anders/";
        d.bildschirm_breite = 1;
        // The fake warter moves the fake uhr, so a 2 s wait brings it to 2000 ms.
        d.warter->warten(2);
        EXPECT_EQ(d.uhr->ms(), 2000);
    }
    EXPECT_EQ(d.dialog, vorher.dialog);
    EXPECT_EQ(d.warter, vorher.warter);
    EXPECT_EQ(d.programmordner, vorher.programmordner);
    EXPECT_EQ(d.bildschirm_breite, vorher.bildschirm_breite);
}

}  // namespace
