/*
 * Sets the enabled states again from the current values by calling, in turn, the enable rule of
 * each editor; the servo rule runs once for each key of cmb_servo_direkt.
 */
#include "editoren/freigaben.h"

#include "editoren/ausgaenge.h"
#include "editoren/bus.h"
#include "editoren/fahrsound.h"
#include "editoren/kanaele.h"
#include "editoren/motoren.h"
#include "editoren/nautic.h"
#include "editoren/servos.h"
#include "hauptfenster/hauptfenster.h"

namespace editoren {

void freigaben_anwenden(hauptfenster::Hauptfenster& h) {
    ausgaenge::warnblinken_freigeben(h);
    bus::easybus_freigeben(h);
    fahrsound::fahrsound2_abhaengigkeiten(h);
    motoren::mischer_anwenden(h);
    for (const auto& [k, liste] : h.konfig.cmb_servo_direkt) servos::direktsteuerung_anwenden(h, k);
    nautic::nautic_trupo_freigeben(h);
    kanaele::prop_kanal_anzeigen(h);
}

}  // namespace editoren
