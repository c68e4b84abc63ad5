// Re-entry into the page builder: the scroll clamp lets pending events run, and
// those may switch the page and scroll it before the first build goes on.

#include "hauptfenster/hauptfenster.h"

#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using hauptfenster::Hauptfenster;

namespace {

TEST(SeitenWiedereintritt, SeitenwechselWaehrendDesKlemmensBautDieNeueSeiteFertig) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    ASSERT_TRUE(programmordner.isValid());
    formular::dienste().programmordner = programmordner.path() + "/";
    Hauptfenster h;
    h.form_load();

    h.xts_main.set_aktiver_tab(0);  // driving sounds, 62 slots
    h.seite_anzeigen();
    h.zeilen.scroll_sound->set_wert(30);

    // While the WAV player page clamps the position to 8, the user goes back to the
    // driving sounds and scrolls to their end.
    bool einmal = true;
    dienste.warter.bei_durchlauf = [&] {
        if (!einmal) return;
        einmal = false;
        h.xts_main.set_aktiver_tab(0);
        h.zeilen.scroll_sound->set_wert(40);
    };
    h.xts_main.set_aktiver_tab(4);
    dienste.warter.bei_durchlauf = nullptr;

    EXPECT_EQ(h.seite, 1);
    EXPECT_EQ(h.zeilen.scroll_sound->wert(), 40);
    EXPECT_EQ(h.zeilen_slot[21], 74);  // the last driving sound in the last row
    EXPECT_EQ(h.zeilen_slot[14], 67);
    EXPECT_FALSE(h.zeilen_fuellen);
}

}  // namespace
