#pragma once
// The controls of the configuration page: the frames fra_config and what they hold
// (the device-setting holders, lists and function pickers).

#include "formular/formular.h"

namespace hauptfenster {

using formular::Bezeichnung;
using formular::Bild;
using formular::Funktionswahl;
using formular::Kontrollkasten;
using formular::Liste;
using formular::Optionsfeld;
using formular::Rahmen;
using formular::Schaltflaeche;
using formular::Schieberegler;
using formular::Steuerfeld;
using formular::Textfeld;

struct KonfigElemente {
    KonfigElemente(formular::Formular& f, formular::Steuerelement* seite);

    Steuerfeld<Rahmen> fra_config;

    // Lists with fixed contents (filled at start-up).
    Liste* cmb_prop_volume = nullptr;
    Steuerfeld<Liste> cmb_servo_direkt;  // 0..5
    Liste* cmb_fahrsound_2 = nullptr;
    Steuerfeld<Liste> cmb_motor;  // 0, 1
    Liste* cmb_lautstaerkereduzierung = nullptr;
    Liste* cmb_lichtflackern = nullptr;
    Liste* cmb_gluehlampeneffekt = nullptr;
    Liste* cmb_nautic_typ = nullptr;
    Liste* cmb_nautic2_typ = nullptr;
    Steuerfeld<Liste> cmb_pwm;  // 0..15
    Steuerfeld<Liste> cmb_lichtschalter;  // 0, 1
    Liste* cmb_battleunit = nullptr;

    // Output names 0..15 = outputs 1..16, 16 = motor M3, 17 = motor M4.
    Steuerfeld<Textfeld> txt_a_name;

    // Function pickers by their documented numbers.
    Steuerfeld<Funktionswahl> uctr_funktion;

    Bezeichnung* lab_prop_verfuegbar = nullptr;
};

}  // namespace hauptfenster
