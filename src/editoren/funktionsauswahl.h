#pragma once
// The function selection dialog frm_funktionsauswahl: one option per function number in
// seven group frames. It is made once and kept loaded; every picker reuses it.

#include "formular/formular.h"

namespace editoren::funktionen {

using formular::Optionsfeld;
using formular::Rahmen;
using formular::Schaltflaeche;
using formular::Steuerfeld;

class Funktionsauswahl : public formular::Formular {
public:
    Funktionsauswahl();

    static constexpr int hoechste_nummer = 154;
    // The colour of the chosen option.
    static constexpr formular::Farbe markierung = formular::rgb(170, 255, 170);

    Steuerfeld<Rahmen> fra_funktionsauswahl;
    Steuerfeld<Optionsfeld> opt_funktion;  // index = function number
    Schaltflaeche& cmd_ok;

    // The number handed back: the caller presets it, OK and a double click write it.
    int gewaehlte_funktion = 0;
    // The option last selected, kept between uses; -1 when none is.
    int aktuelle_wahl() const { return aktuelle_wahl_; }
    // Selects the option of number nr, as a picker opens the dialog. A number without an
    // option (a damaged project) leaves none selected, and OK then hands back what the
    // caller preset.
    void vorwaehlen(int nr);

private:
    void gewaehlt(int i);
    void uebernehmen();

    formular::Optionsgruppe& gruppe_;
    int aktuelle_wahl_ = 0;
};

}  // namespace editoren::funktionen
