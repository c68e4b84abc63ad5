/*
 * Keeps the switch rows of Nautic modules 1 and 2 and the TRUPO rows in step with their enabling
 * boxes and types. Ticks of CV005 and CV008 first clear the other users of channels 5 and 6.
 * nautic_trupo_freigeben then enables or disables the rows and, for an enabled row, lets
 * nautic_memory_pruefen decide its Memory box from the row's function number. A type choice shows
 * only as many rows as that type has. The click handlers end by marking the project changed.
 */
#include "editoren/nautic.h"

#include "editoren/ausgaenge.h"
#include "editoren/seitenhilfen.h"
#include "editoren/servos.h"
#include "hauptfenster/hauptfenster.h"

namespace editoren::nautic {

using formular::Bezeichnung;
using formular::Funktionswahl;
using formular::Kontrollkasten;
using hauptfenster::Hauptfenster;

namespace {

// Each module has 24 rows, and TRUPO has 30.
constexpr int zeilen = 24;
constexpr int trupo_zeilen = 30;

// One switch row of Nautic 1 or 2: its caption, picker and Memory box.
struct Zeile {
    Bezeichnung& beschriftung;
    Funktionswahl& wahl;
    Kontrollkasten& memory;
};

Zeile zeile(Hauptfenster& h, int modul, int r) {
    auto& k = h.konfig;
    // Module 1 uses pickers 6..29 and module 2 uses pickers 30..53. Any module number other than 1
    // is taken as module 2.
    if (modul == 1) return {h.Label4[r], k.uctr_funktion[6 + r], k.chk_nautic_memory[r]};
    return {h.Label6[r], k.uctr_funktion[30 + r], k.chk_nautic2_memory[r]};
}

Kontrollkasten& aktiviert(Hauptfenster& h, int modul) {
    // Module 1 is switched on by CV005 box 4 and module 2 by CV008 box 3.
    return modul == 1 ? h.konfig.chk_cv005[4] : h.konfig.chk_cv008[3];
}

}  // namespace

void verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    // The init-capture copies the box index, because C++ before C++20 cannot capture a structured
    // binding directly.
    for (auto& [b, kasten] : k.chk_cv005) kasten->bei_klick = [&h, b = b] { cv005_klick(h, b); };
    for (auto& [b, kasten] : k.chk_cv008) kasten->bei_klick = [&h, b = b] { cv008_klick(h, b); };
    k.cmb_nautic_typ->bei_klick = [&h] { typ_gewaehlt(h, 1); };
    k.cmb_nautic2_typ->bei_klick = [&h] { typ_gewaehlt(h, 2); };
    // Memory boxes of both switches are settings saved with the project.
    for (auto* memory : {&k.chk_nautic_memory, &k.chk_nautic2_memory})
        for (auto& [r, kasten] : *memory) kasten->bei_klick = [&h] { geaendert(h); };
}

void nautic_memory_pruefen(Hauptfenster& h, int modul, int r, int nr) {
    if ((modul != 1 && modul != 2) || r < 0 || r >= zeilen) return;
    Kontrollkasten& memory = zeile(h, modul, r).memory;
    switch (nr) {
        // For these function numbers, the row's Memory box is disabled and cleared.
        case 45: case 46: case 69: case 70: case 73: case 74: case 75: case 76: case 77:
        case 78: case 153: case 154:
            memory.set_enabled(false);
            memory.set_wert(0);
            break;
        default: memory.set_enabled(true); break;
    }
}

void nautic_trupo_freigeben(Hauptfenster& h) {
    auto& k = h.konfig;
    const bool trupo = k.chk_cv005[1].ist_an();
    // The TRUPO captions and pickers 54..83 follow CV005 box 1.
    for (int r = 0; r < trupo_zeilen; ++r) {
        k.lab_trupo[r].set_enabled(trupo);
        k.uctr_funktion[54 + r].set_enabled(trupo);
    }
    for (int modul : {1, 2}) {
        const bool an = aktiviert(h, modul).ist_an();
        for (int r = 0; r < zeilen; ++r) {
            const Zeile z = zeile(h, modul, r);
            z.beschriftung.set_enabled(an);
            z.wahl.set_enabled(an);
            // A disabled row keeps its Memory tick; it is still saved.
            if (an)
                nautic_memory_pruefen(h, modul, r, z.wahl.funktion_nr());
            else
                z.memory.set_enabled(false);
        }
    }
}

void cv005_klick(Hauptfenster& h, int index) {
    auto& k = h.konfig;
    // Nautic 1 and TRUPO share channel 5 with each other and with control pad 1.
    if (index == 1 && k.chk_cv005[1].ist_an()) {
        // Ticking TRUPO takes channel 5 from Nautic 1 and from control pad 1 (CV476 box 6);
        // ticking Nautic 1 takes it from TRUPO and the pad.
        k.chk_cv005[4].set_wert(0);
        k.chk_cv476[6].set_wert(0);
    } else if (index == 4 && k.chk_cv005[4].ist_an()) {
        k.chk_cv005[1].set_wert(0);
        k.chk_cv476[6].set_wert(0);
    }
    // The other pages' rules run before the rows are re-enabled, and the mark is set last.
    ausgaenge::blinkermodus_anwenden(h);
    servos::servoausgaenge_anwenden(h);
    nautic_trupo_freigeben(h);
    geaendert(h);
}

void cv008_klick(Hauptfenster& h, int index) {
    auto& k = h.konfig;
    // Nautic 2 shares channel 6 with control pad 2.
    if (index == 3 && k.chk_cv008[3].ist_an()) k.chk_cv476[7].set_wert(0);
    nautic_trupo_freigeben(h);
    geaendert(h);
}

int zeilen_des_typs(int typ) {
    switch (typ) {
        // Types 4, 9 and 13 have 24 rows, type 5 has 12 and type 11 has 20. Other types 0..12 have
        // 16. Any other index gives 0 rows, which hides every row.
        case 4: case 9: case 13: return 24;
        case 5: return 12;
        case 11: return 20;
        default: return typ >= 0 && typ <= 12 ? 16 : 0;
    }
}

void typ_gewaehlt(Hauptfenster& h, int modul) {
    auto& k = h.konfig;
    const int typ = (modul == 1 ? k.cmb_nautic_typ : k.cmb_nautic2_typ)->list_index();
    const int n = zeilen_des_typs(typ);
    for (int r = 0; r < zeilen; ++r) {
        const Zeile z = zeile(h, modul, r);
        for (formular::Steuerelement* e :
             std::initializer_list<formular::Steuerelement*>{&z.beschriftung, &z.wahl, &z.memory}) {
            // For example, type 11 shows and enables rows 0..19 and hides and disables rows
            // 20..23.
            e->set_visible(r < n);
            e->set_enabled(r < n);
        }
    }
    // The manual settings stand below the type frame, and only while that one is shown
    // (the sub-page switch shows them for this type too).
    k.fra_config[modul == 1 ? 24 : 27].set_visible(typ == 13 && k.fra_config[modul == 1 ? 23 : 26].visible());
    // This then applies the module box's enabling and the Memory rules over the visibility just
    // set.
    nautic_trupo_freigeben(h);
    geaendert(h);
}

}  // namespace editoren::nautic
