#pragma once
// The bookkeeping of a configuration control's change: the status notice and the
// project's changed mark, which asks to save at exit.

#include "hauptfenster/hauptfenster.h"

namespace editoren {

inline void als_geaendert_markieren(hauptfenster::Hauptfenster& h) {
    h.status_konfiguration_changed();
    h.zustand.projekt_geaendert = true;
}

// Wires every control of an array so that its click only marks the project changed.
template <class T>
void nur_markieren(hauptfenster::Hauptfenster& h, const formular::Steuerfeld<T>& feld) {
    for (const auto& [i, e] : feld) e->bei_klick = [&h] { als_geaendert_markieren(h); };
}

}  // namespace editoren
