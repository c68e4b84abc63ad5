#include "editoren/zufallsounds.h"

#include "editoren/geaendert.h"
#include "hauptfenster/hauptfenster.h"

namespace editoren::zufallsounds {

void verbinden(hauptfenster::Hauptfenster& h) {
    auto& k = h.konfig;
    nur_markieren(h, k.chk_zufall_stand);
    nur_markieren(h, k.chk_zufall_fahrt);
    nur_markieren(h, k.chk_zufall_fg_ein);
    // No rule of its own; like its three sister boxes it must still ask to be saved.
    nur_markieren(h, k.chk_zufall_fg_aus);
    nur_markieren(h, k.opt_zufallsound);
}

}  // namespace editoren::zufallsounds
