#pragma once
// Small helpers the rules of the configuration pages share.

#include "hauptfenster/hauptfenster.h"

namespace editoren {

// The status line's "configuration changed" notice, and the project marked unsaved.
inline void geaendert(hauptfenster::Hauptfenster& h) {
    h.status_konfiguration_changed();
    h.zustand.projekt_geaendert = true;
}

// The caption the page builder put left of a control in the same row (a list's or a
// slider's "Prop #1:", "Grundstellung:"), nullptr when there is none.
inline formular::Bezeichnung* beschriftung_links(const formular::Steuerelement& e) {
    if (!e.eltern()) return nullptr;
    for (formular::Steuerelement* k : e.eltern()->kinder())
        if (k->art() == formular::Art::Bezeichnung && k->oben() == e.oben() + 30 &&
            k->geometrie().rechts() == e.links() - 60)
            return static_cast<formular::Bezeichnung*>(k);
    return nullptr;
}

}  // namespace editoren
