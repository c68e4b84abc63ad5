#pragma once
// The controls of the two sequence editors beside their header fields: the output boxes,
// the grids and their floating lists, the mode options, and what the editors keep
// between events.

#include "formular/formular.h"
#include "formular/gitter.h"

namespace hauptfenster {

struct KonfigElemente;

struct SequenzElemente {
    SequenzElemente(formular::Formular& f, KonfigElemente& k);

    // Output sequences (frame 33): box o - 1 = output o.
    formular::Steuerfeld<formular::Kontrollkasten> chk_aseq_ausgang;
    formular::Kontrollkasten& chk_a_seq_sofortstopp;
    formular::Gitter& tab_seq;
    formular::Liste& cmb_seq;

    // Function sequences (frame 34): 0 once, 2 loop; 1 and 3 exist but are never shown.
    formular::Steuerfeld<formular::Optionsfeld> opt_f_sequenz;
    formular::Gitter& tab_f_seq;
    formular::Liste& cmb_f_seq;

    // Servo sequences (frames 37, 38): grid and list j belong to servo j + 1.
    formular::Steuerfeld<formular::Gitter> tab_servo_seq;
    formular::Steuerfeld<formular::Liste> cmb_servo_seq;

    // Set while an editor fills its floating list: the preselection is no choice.
    bool liste_fuellen = false;
};

}  // namespace hauptfenster
