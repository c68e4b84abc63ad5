#include "editoren/kanaele.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::kanaele {

void verbinden(hauptfenster::Hauptfenster& h) {
    h.xts_prop.bei_wechsel = [&h](int) { prop_kanal_anzeigen(h); };
}

// Until the page's editor is built these keep the program consistent and draw nothing.
void prop_kanal_anzeigen(hauptfenster::Hauptfenster&) {}
void draw_prop(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::kanaele
