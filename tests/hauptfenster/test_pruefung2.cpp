// Re-entry into the page builder: the scroll clamp lets pending events run, and
// those may switch the page and scroll it before the first build goes on.

#include "hauptfenster/hauptfenster.h"

#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QFile>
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

namespace {

// A damaged or hostile language file: binary bytes, NULs, a 1 MB line, numbers far
// beyond the table, leading zeros. Applying it must neither crash nor touch the project.
TEST(SpracheRobust, BeschaedigteDateiWirdGelesenOhneDasProjektZuAendern) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    ASSERT_TRUE(programmordner.isValid());
    formular::dienste().programmordner = programmordner.path() + "/";
    Hauptfenster h;
    h.form_load();

    QByteArray inhalt("=\r\n\r\r\n=\n");
    inhalt += QByteArray(1 << 20, 'x') + "=lang\r\n";
    inhalt += QByteArray("\x00\x01\x81\xff=bin\r\n", 10);
    inhalt += "4294967296=x\r\n-2147483648=y\r\n000000000000000000000000012=zw\xf6lf\r\n";
    inhalt += QByteArray("13=a\x00" "b\r\n", 8);
    QFile f(programmordner.path() + "/English.lang");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();

    h.zustand.projekt_geaendert = false;
    h.sprache = "English";
    h.sprache_anwenden();

    EXPECT_EQ(h.text(12), QString::fromUtf8("zwölf"));
    EXPECT_EQ(h.text(13), QString("a") + QChar(0) + "b");
    EXPECT_EQ(h.text(0), "bin");  // the last line without a leading number
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

}  // namespace

namespace {

// The tab-strip refresh lets pending events run; a sub-page chosen meanwhile must
// not get the frames of the one that was being built laid over it.
TEST(SeitenWiedereintritt, UnterseitenwechselWaehrendDesAuffrischensZeigtNurDieNeue) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    ASSERT_TRUE(programmordner.isValid());
    formular::dienste().programmordner = programmordner.path() + "/";
    Hauptfenster h;
    h.form_load();
    h.set_sichtbar(true);
    h.xts_main.set_aktiver_tab(5);  // configuration page, sub-page 1

    bool einmal = true;
    dienste.warter.bei_durchlauf = [&] {
        if (!einmal) return;
        einmal = false;
        h.xts_konfig.set_aktiver_tab(3);  // random sounds, frame 16 alone
    };
    h.xts_konfig.set_aktiver_tab(1);  // motors: its strip refresh lets events run
    dienste.warter.bei_durchlauf = nullptr;
    ASSERT_FALSE(einmal);

    EXPECT_EQ(h.xts_konfig.aktiver_tab(), 3);
    EXPECT_TRUE(h.konfig.fra_config[16].visible());
    for (int nr : {5, 6, 7, 8, 10, 11, 43, 47}) EXPECT_FALSE(h.konfig.fra_config[nr].visible()) << nr;
    EXPECT_FALSE(h.xts_motoren.visible());
}

}  // namespace

namespace {

// A stored play mode outside 0..3 selects no option instead of leaving the one the
// row showed for the slot before.
TEST(SeitenRobust, UnbekannteWiedergabeartZeigtKeineOption) {
    testhilfen::DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    ASSERT_TRUE(programmordner.isValid());
    formular::dienste().programmordner = programmordner.path() + "/";
    Hauptfenster h;
    h.form_load();
    h.xts_main.set_aktiver_tab(2);  // additional sounds; row 0 shows slot 75
    h.soundtabelle[75].mode = 2;
    h.seite_anzeigen();
    ASSERT_TRUE((*h.zeilen.opt_mode[3])[0].wert());

    h.soundtabelle[75].mode = 7;
    h.seite_anzeigen();
    for (int m = 1; m <= 4; ++m) EXPECT_FALSE((*h.zeilen.opt_mode[size_t(m)])[0].wert()) << m;
}

}  // namespace
