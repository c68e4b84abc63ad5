#include "editoren/motoren.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::motoren {

void verbinden(hauptfenster::Hauptfenster& h) {
    h.xts_gaskurve.bei_wechsel = [&h](int) { gaskurve_umschalten(h); };
}

// Until the page's editor is built these keep the program consistent and draw nothing.
void gaskurve_zeichnen(hauptfenster::Hauptfenster&) {}
void gaskurve_umschalten(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::motoren
