#pragma once
// Sub-page 7: the two nautic switches (frames 22..27), with the rules of the CV005 and
// CV008 boxes wherever they stand (Nautic 1 and TRUPO are CV005 bits 4 and 1, Nautic 2
// is CV008 bit 3).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::nautic {

// Wires the handlers of the page's controls and of every CV005 and CV008 box; run once
// by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The memory rule of a switch row (modul 1, 2; row 0..23) after its picker was used
// with function nr: functions that keep their own state take no Memory.
void nautic_memory_pruefen(hauptfenster::Hauptfenster& h, int modul, int zeile, int nr);

// Enables the nautic and TRUPO rows their activation boxes allow.
void nautic_trupo_freigeben(hauptfenster::Hauptfenster& h);

// Click of CV005 box index (any bit, servo outputs 3 and 4 included).
void cv005_klick(hauptfenster::Hauptfenster& h, int index);

// Click of CV008 box index (any bit).
void cv008_klick(hauptfenster::Hauptfenster& h, int index);

// Click of a nautic type list (modul 1, 2): the rows that type offers.
void typ_gewaehlt(hauptfenster::Hauptfenster& h, int modul);

// The number of switch rows a nautic type offers (list index, -1 none).
int zeilen_des_typs(int typ);

}  // namespace editoren::nautic
