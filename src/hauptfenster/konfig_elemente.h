#pragma once
// The controls of the configuration page: the frames fra_config and what they hold
// (the device-setting holders, lists, function pickers, sliders and reset buttons).
// Names and indices are the documented ones; captions are the layout's German texts,
// which the language replaces.

#include "formular/formular.h"
#include "formular/gitter.h"
#include "projekt/cv_katalog.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hauptfenster {

using formular::Bezeichnung;
using formular::Bild;
using formular::Funktionswahl;
using formular::Kontrollkasten;
using formular::Liste;
using formular::Optionsfeld;
using formular::Optionsgruppe;
using formular::Rahmen;
using formular::Schaltflaeche;
using formular::Schieberegler;
using formular::Steuerfeld;
using formular::Textfeld;

struct KonfigElemente {
    // label1: the window's big label array; the page's captions the language rewrites
    // are its elements.
    KonfigElemente(formular::Formular& f, formular::Steuerelement* seite,
                   Steuerfeld<Bezeichnung>& label1);
    ~KonfigElemente();
    KonfigElemente(const KonfigElemente&) = delete;
    KonfigElemente& operator=(const KonfigElemente&) = delete;

private:
    class Ueberschriften;
    std::unique_ptr<Ueberschriften> ueberschriften_;

public:

    Steuerfeld<Rahmen> fra_config;
    // The tab of xts_konfig (1..12) whose sub-page shows the frame holding `e`; 0 for a
    // control on no frame of the page.
    int seite_von(const formular::Steuerelement& e) const;
    // Multi-functions 1..4 inside frame 3; their captions follow the headings
    // Label1(169), (176), (180), (184), which stay hidden.
    Steuerfeld<Rahmen> fra_multifunktion;

    // CV fields, index = CV number; 350..355 are the sequence editors' header fields.
    Steuerfeld<Textfeld> txt_cv;
    // Captions the language does not rewrite: beside a CV field (same index), and
    // further ones of the page.
    Steuerfeld<Bezeichnung> lab_cv;
    Steuerfeld<Bezeichnung> lab_konfig;
    Steuerfeld<Bezeichnung>& Label1;

    // Bit boxes, index = bit number.
    Steuerfeld<Kontrollkasten> chk_cv004;
    Steuerfeld<Kontrollkasten> chk_cv005;  // 8, 9: servo outputs 3, 4 (stored nowhere)
    Steuerfeld<Kontrollkasten> chk_cv006;
    Steuerfeld<Kontrollkasten> chk_cv007;
    Steuerfeld<Kontrollkasten> chk_cv008;
    Steuerfeld<Kontrollkasten> chk_cv009;
    Steuerfeld<Kontrollkasten> chk_cv142;  // bit k = Prop #k+1
    Steuerfeld<Kontrollkasten> chk_cv148;  // bit k = Prop #k+9
    Steuerfeld<Kontrollkasten> chk_cv470;
    Steuerfeld<Kontrollkasten> chk_cv471;
    Steuerfeld<Kontrollkasten> chk_cv472;
    Steuerfeld<Kontrollkasten> chk_cv475;
    Steuerfeld<Kontrollkasten> chk_cv476;
    Steuerfeld<Kontrollkasten> chk_cv477;

    // Option buttons; each array is one group except opt_cv_474 (0..3 load control,
    // 4..7 hand brake).
    Steuerfeld<Optionsfeld> opt_cv_473;
    Steuerfeld<Optionsfeld> opt_cv_474;
    Steuerfeld<Optionsfeld> opt_cv_478;
    Steuerfeld<Optionsfeld> opt_servo1;
    Steuerfeld<Optionsfeld> opt_servo2;
    Steuerfeld<Optionsfeld> opt_servo3;
    Steuerfeld<Optionsfeld> opt_servo4;
    Steuerfeld<Optionsfeld> opt_ir_servo1;
    Steuerfeld<Optionsfeld> opt_ir_servo2;
    Steuerfeld<Optionsfeld> opt_servo1_s;  // copies on the servo-sequence frames
    Steuerfeld<Optionsfeld> opt_servo2_s;
    Steuerfeld<Optionsfeld> opt_servo1_seq;
    Steuerfeld<Optionsfeld> opt_servo2_seq;
    Steuerfeld<Optionsfeld> opt_zufallsound;
    Steuerfeld<Optionsfeld> opt_motor_m3;
    Steuerfeld<Optionsfeld> opt_motor_m4;

    Steuerfeld<Kontrollkasten> chk_servoweg;        // copies of CV006 bits 4, 5
    Steuerfeld<Kontrollkasten> chk_nautic_memory;   // rows 0..23
    Steuerfeld<Kontrollkasten> chk_nautic2_memory;  // rows 0..23
    Steuerfeld<Kontrollkasten> chk_gluehlampe;      // outputs 1..16 = 0..15
    Steuerfeld<Kontrollkasten> chk_zufall_stand;    // random sounds 1..8
    Steuerfeld<Kontrollkasten> chk_zufall_fahrt;
    Steuerfeld<Kontrollkasten> chk_zufall_fg_aus;
    Steuerfeld<Kontrollkasten> chk_zufall_fg_ein;
    Kontrollkasten* chk_blinker_auto_off = nullptr;
    Kontrollkasten* chk_bremslichtnachleuchten = nullptr;
    Kontrollkasten* chk_anker_auto = nullptr;

    // Lists.
    Liste* cmb_prop_volume = nullptr;
    Steuerfeld<Liste> cmb_servo_direkt;  // 0, 1 infrared-module servos; 2..5 servos 1..4
    Liste* cmb_fahrsound_2 = nullptr;
    Steuerfeld<Liste> cmb_motor;  // 0 M3, 1 M4
    Liste* cmb_lautstaerkereduzierung = nullptr;
    Liste* cmb_lichtflackern = nullptr;
    Liste* cmb_gluehlampeneffekt = nullptr;
    Liste* cmb_nautic_typ = nullptr;
    Liste* cmb_nautic2_typ = nullptr;
    Steuerfeld<Liste> cmb_ausgang;  // outputs 1..16 = 0..15
    Steuerfeld<Liste> cmb_pwm;      // outputs 1..16 = 0..15
    Steuerfeld<Liste> cmb_lichtschalter;  // 0 plus positions, 1 minus positions
    Liste* cmb_battleunit = nullptr;
    Liste* cmb_akku = nullptr;
    Liste* cmb_fg_vw = nullptr;
    Liste* cmb_fg_rw = nullptr;
    // The gear diagram on frame 14 and the channel-threshold diagram on frame 17, each with
    // its (hidden) redraw button.
    Bild* pic_fg = nullptr;
    Schaltflaeche* cmd_draw_fg = nullptr;
    Bild* pic_prop = nullptr;
    Schaltflaeche* cmd_draw_prop = nullptr;
    Steuerfeld<Liste> cmb_sbus;     // Prop #1..#16 = 0..15
    Steuerfeld<Liste> cmb_pad_typ;  // control pads 1, 2

    // Output names 0..15 = outputs 1..16, 16 = motor M3, 17 = motor M4.
    Steuerfeld<Textfeld> txt_a_name;

    // Function pickers by their documented numbers (6..437).
    Steuerfeld<Funktionswahl> uctr_funktion;

    // Servo sliders: 0..4 / 5..9 positions of servos 1 / 2, 10, 11 their speeds;
    // 12..16 / 17..21 servos 3 / 4, 22, 23 their speeds. Infrared-module servos:
    // 0..2 / 3..5 positions, 6 / 7 speeds.
    Steuerfeld<Schieberegler> sli_servo;
    Steuerfeld<Schieberegler> sli_ir_servo;

    // Light-switch rows for positions +6..-4 (bit i-1 = light function i).
    projekt::Lichtschaltermasken lichtschalter_masken{};

    // The light-switch grid: row j = position 6 - j, column i = light function i.
    formular::Gitter* tab_ls = nullptr;

    // Throttle curves: 0..9 curve 1, 10..19 curve 2; the diagram of the shown curve.
    Steuerfeld<Textfeld> txt_gas_v;
    Steuerfeld<Textfeld> txt_gas_r;
    Bild* pic_gas = nullptr;

    // Row labels of the outputs 0..15 and of the TRUPO rows 0..29, and the value labels
    // of the position sliders.
    Steuerfeld<Bezeichnung> lab_ausgang;
    Bezeichnung* lab_ausgang_funktion = nullptr;
    Bezeichnung* lab_ausgang_helligkeit = nullptr;
    Steuerfeld<Bezeichnung> lab_trupo;
    Steuerfeld<Bezeichnung> lab_servo;     // 0..9, 12..21 like sli_servo
    Steuerfeld<Bezeichnung> lab_ir_servo;  // 0..5

    // Section resets 0..16.
    Steuerfeld<Schaltflaeche> cmd_reset;

    Bezeichnung* lab_prop_verfuegbar = nullptr;
    // Captions of the proportional-channel pickers: 0..2 the columns static, short and
    // long, 5, 3, 4 their kinds below them.
    Steuerfeld<Bezeichnung> lab_prop_belegung;
    // The mixer's M2 label, which holds the field CV702 for the fixed-value differential
    // (the "%" behind the field for the differential through X2 is lab_cv(702)).
    Bezeichnung* lab_m2 = nullptr;

    // The bit-box array of a CV ("chk_cv004"); nullptr for CVs without one.
    Steuerfeld<Kontrollkasten>* chk_cv(int cv);

private:
    // One builder per configuration sub-page, in tab order; each builds its frames'
    // controls with their layout captions.
    void modul_aufbauen(formular::Formular& f);
    void motoren_aufbauen(formular::Formular& f);
    void fahrsound_aufbauen(formular::Formular& f);
    void zufallsounds_aufbauen(formular::Formular& f);
    void bus_aufbauen(formular::Formular& f);
    void kanaele_aufbauen(formular::Formular& f);
    void nautic_aufbauen(formular::Formular& f);
    void trupo_aufbauen(formular::Formular& f);
    void steuerpads_aufbauen(formular::Formular& f);
    void ausgaenge_aufbauen(formular::Formular& f);
    void servos_aufbauen(formular::Formular& f);
    void funktionssequenzen_aufbauen(formular::Formular& f);
};

}  // namespace hauptfenster
