#pragma once
// Sub-page 7: the two nautic switches (frames 22..27).

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::nautic {

// Wires the handlers of the page's controls; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The memory rule of a switch row (modul 1, 2; row 0..23) after its picker was used
// with function nr.
void nautic_memory_pruefen(hauptfenster::Hauptfenster& h, int modul, int zeile, int nr);

// Enables the nautic and TRUPO rows their activation boxes allow.
void nautic_trupo_freigeben(hauptfenster::Hauptfenster& h);

}  // namespace editoren::nautic
