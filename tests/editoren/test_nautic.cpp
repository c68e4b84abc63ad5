// The nautic switches, TRUPO and the control pads: their exclusions on the shared
// channels, the rows they enable, the Memory boxes and the type lists.

#include "editoren/nautic.h"
#include "hilfen/gestartet.h"

namespace {

// The three systems and the pads are bits of CV005, CV008 and CV476. Pad n is bit 5 + n of CV476,
// and memory(r) is Nautic 1's Memory box of row r.
class Nautic : public testhilfen::GestartetesFenster {
protected:
    formular::Kontrollkasten& nautic1() { return h.konfig.chk_cv005[4]; }
    formular::Kontrollkasten& trupo() { return h.konfig.chk_cv005[1]; }
    formular::Kontrollkasten& nautic2() { return h.konfig.chk_cv008[3]; }
    formular::Kontrollkasten& pad(int n) { return h.konfig.chk_cv476[5 + n]; }
    formular::Kontrollkasten& memory(int r) { return h.konfig.chk_nautic_memory[r]; }
};

TEST_F(Nautic, SystemeAufGemeinsamenKanaelen) {
    struct Fall {
        const char* was;
        std::vector<formular::Kontrollkasten*> klicks;
        bool n1, tr, p1, n2, p2;
    };
    const Fall faelle[] = {
        {"Nautic 1 over TRUPO and pad 1", {&trupo(), &pad(1), &nautic1()}, true, false, false, false, false},
        {"TRUPO over Nautic 1 and pad 1", {&nautic1(), &pad(1), &trupo()}, false, true, false, false, false},
        {"a pad stays with TRUPO", {&trupo(), &pad(1)}, false, true, true, false, false},
        {"a pad stays with Nautic 2", {&nautic2(), &pad(2)}, false, false, false, true, true},
        {"Nautic 2 over pad 2", {&pad(2), &nautic2()}, false, false, false, true, false},
    };
    for (const Fall& f : faelle) {
        // All five boxes are cleared without user events, so only the clicks of the case take
        // effect, in their order.
        for (auto* k : {&nautic1(), &trupo(), &nautic2(), &pad(1), &pad(2)}) k->set_wert(0);
        for (auto* k : f.klicks) k->benutzer_klick();
        // The expected results show that a later Nautic 1 or TRUPO switches the other off together
        // with pad 1. Nautic 2 clicked after pad 2 switches the pad off. A pad clicked after TRUPO
        // or Nautic 2 stays on with it.
        EXPECT_EQ(nautic1().ist_an(), f.n1) << f.was;
        EXPECT_EQ(trupo().ist_an(), f.tr) << f.was;
        EXPECT_EQ(pad(1).ist_an(), f.p1) << f.was;
        EXPECT_EQ(nautic2().ist_an(), f.n2) << f.was;
        EXPECT_EQ(pad(2).ist_an(), f.p2) << f.was;
        // The rows follow their systems.
        EXPECT_EQ(h.konfig.uctr_funktion[54].enabled(), f.tr) << f.was;
        EXPECT_EQ(h.konfig.lab_trupo[29].enabled(), f.tr) << f.was;
        EXPECT_EQ(h.konfig.uctr_funktion[29].enabled(), f.n1) << f.was;
        EXPECT_EQ(h.Label4[0].enabled(), f.n1) << f.was;
        EXPECT_EQ(h.konfig.uctr_funktion[30].enabled(), f.n2) << f.was;
        EXPECT_EQ(h.Label6[23].enabled(), f.n2) << f.was;
    }
}

// Nautic 1's row r uses picker 6 + r. Each function in the first list unticks and disables row 3's
// Memory box.
TEST_F(Nautic, MemoryNachFunktion) {
    nautic1().benutzer_klick();
    auto& w = h.konfig.uctr_funktion[6 + 3];
    for (int nr : {45, 46, 69, 70, 73, 78, 153, 154}) {
        memory(3).set_wert(1);
        w.set_funktion_nr(nr);
        editoren::nautic::nautic_memory_pruefen(h, 1, 3, nr);
        EXPECT_FALSE(memory(3).ist_an()) << nr;
        EXPECT_FALSE(memory(3).enabled()) << nr;
    }
    // Each of these functions follows a call with 45, so the box starts disabled and the call must
    // enable it again. It stays unticked.
    for (int nr : {0, 44, 47, 72, 79, 152}) {
        editoren::nautic::nautic_memory_pruefen(h, 1, 3, 45);
        editoren::nautic::nautic_memory_pruefen(h, 1, 3, nr);
        EXPECT_TRUE(memory(3).enabled()) << nr;
        EXPECT_FALSE(memory(3).ist_an()) << nr;
    }
    // Other systems and rows change nothing; Nautic 2 has its own boxes.
    editoren::nautic::nautic_memory_pruefen(h, 3, 3, 45);
    editoren::nautic::nautic_memory_pruefen(h, 1, 24, 45);
    EXPECT_TRUE(memory(3).enabled());
    editoren::nautic::nautic_memory_pruefen(h, 2, 3, 45);
    EXPECT_FALSE(h.konfig.chk_nautic2_memory[3].enabled());
    EXPECT_TRUE(memory(3).enabled());

    // The rows' release runs the check over every row's function.
    h.konfig.uctr_funktion[6 + 7].set_funktion_nr(153);
    memory(7).set_wert(1);
    editoren::nautic::nautic_trupo_freigeben(h);
    EXPECT_FALSE(memory(7).ist_an());
}

// Switching Nautic 2 off disables row 5 (picker 30 + 5) and its Memory box. It keeps the chosen
// function 12 and the tick.
TEST_F(Nautic, AusgeschaltetBleibenWerteUndHaken) {
    auto& k = h.konfig;
    nautic2().benutzer_klick();
    k.uctr_funktion[30 + 5].set_funktion_nr(12);
    k.chk_nautic2_memory[5].set_wert(1);
    nautic2().benutzer_klick();
    EXPECT_FALSE(k.uctr_funktion[35].enabled());
    EXPECT_FALSE(k.chk_nautic2_memory[5].enabled());
    EXPECT_EQ(k.uctr_funktion[35].funktion_nr(), 12);
    EXPECT_TRUE(k.chk_nautic2_memory[5].ist_an());
}

TEST_F(Nautic, TypBestimmtDieZeilen) {
    auto& k = h.konfig;
    // The main tab, configuration tab and nautic tab are chosen so that visibility can be seen at
    // all.
    h.xts_main.set_aktiver_tab(5);
    h.xts_konfig.set_aktiver_tab(6);
    h.xts_nautic.set_aktiver_tab(0);
    ASSERT_TRUE(k.fra_config[23].visible());
    struct Fall {
        int typ, zeilen;
    };
    // The cases give the rows each type shows, from 12 for type 5 to 24 for types 13, 4 and 9.
    // Rows 0 to 23 are checked through picker, Memory box and label. Frame 24 appears for type 13
    // only.
    for (const Fall& f : {Fall{5, 12}, Fall{13, 24}, Fall{0, 16}, Fall{11, 20}, Fall{4, 24}, Fall{9, 24}}) {
        k.cmb_nautic_typ->benutzer_waehlt(f.typ);
        for (int r = 0; r < 24; ++r) {
            EXPECT_EQ(k.uctr_funktion[6 + r].visible(), r < f.zeilen) << f.typ << " " << r;
            EXPECT_EQ(memory(r).visible(), r < f.zeilen) << f.typ << " " << r;
            EXPECT_EQ(h.Label4[r].visible(), r < f.zeilen) << f.typ << " " << r;
        }
        EXPECT_EQ(k.fra_config[24].visible(), f.typ == 13) << f.typ;
    }
    EXPECT_EQ(editoren::nautic::zeilen_des_typs(-1), 0);
    // Nautic 2 on another tab: its manual frame waits for its tab.
    k.cmb_nautic2_typ->benutzer_waehlt(13);
    EXPECT_FALSE(k.fra_config[27].visible());
    h.xts_nautic.set_aktiver_tab(1);
    EXPECT_TRUE(k.fra_config[27].visible());
    EXPECT_EQ(k.uctr_funktion[53].visible(), true);
}

TEST_F(Nautic, PadTypVerstecktDenZwoelftenPicker) {
    auto& k = h.konfig;
    // A new project chose the single type already.
    for (int n : {288, 300, 312, 324, 400, 412, 424, 436}) {
        EXPECT_FALSE(k.uctr_funktion[n].visible()) << n;
        k.uctr_funktion[n].set_funktion_nr(7);
    }
    h.zustand.projekt_geaendert = false;
    // Choosing entry 0 on pad list 1 sets every one of them back to 0 and leaves picker 287
    // visible. It does not mark the project changed.
    k.cmb_pad_typ[1].benutzer_waehlt(0);
    for (int n : {288, 300, 312, 324, 400, 412, 424, 436}) EXPECT_EQ(k.uctr_funktion[n].funktion_nr(), 0) << n;
    EXPECT_TRUE(k.uctr_funktion[287].visible());
    EXPECT_FALSE(h.zustand.projekt_geaendert);
}

TEST_F(Nautic, KlicksMarkierenGeaendert) {
    auto& k = h.konfig;
    std::vector<formular::Kontrollkasten*> kaesten{&k.chk_nautic_memory[0], &k.chk_nautic2_memory[23],
                                                   &k.chk_cv005[5], &k.chk_cv008[4], &k.chk_cv005[0]};
    // Each box is clicked with the flag cleared first.
    for (auto* kasten : kaesten) {
        h.zustand.projekt_geaendert = false;
        kasten->benutzer_klick();
        EXPECT_TRUE(h.zustand.projekt_geaendert) << kasten->voller_name().toStdString();
    }
    h.zustand.projekt_geaendert = false;
    k.cmb_nautic2_typ->benutzer_waehlt(3);
    EXPECT_TRUE(h.zustand.projekt_geaendert);
}

}  // namespace
