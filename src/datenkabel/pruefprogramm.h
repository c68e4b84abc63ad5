#pragma once
// The production test: a column of the diagnosis window (uncovered in test mode, F12)
// that checks a controller on the bench. After every good poll the evaluation reads the
// texts and lamps the record decoder has just put into the window, collects what it has
// seen in marks (a condition seen once stays seen), and shows "OK" or "NIO" per row and
// in total. When every row has passed, the window closes itself after 2 s.

#include "formular/formular.h"

#include <QString>

#include <array>
#include <cstdint>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

class Diagnose;

inline constexpr int pruefzeilen = 28;
inline constexpr formular::Farbe pruef_ok = formular::rgb(0, 128, 0);
inline constexpr formular::Farbe pruef_nio = formular::rgb(255, 0, 0);

// Mark words: channels 1..6, the motor voltages, outputs 1..16, battery, temperature,
// setup key, output current.
using Pruefmarken = std::array<std::uint16_t, 27>;
enum Pruefmarke { m_kanal = 0, m_motor = 6, m_ausgang = 7, m_akku = 23, m_temperatur = 24, m_setup = 25, m_strom = 26 };

// The motor-voltage row, in the raw units the window shows: both motors seen at rest
// (below the first) sets the value 1, motor 1 or motor 2 seen driven (above the second)
// the values 2 and 4. Chosen for a 12 V battery; a bench run should confirm them.
inline constexpr int motorspannung_ruhe_unter = 50;
inline constexpr int motorspannung_lauf_ueber = 500;

// What the evaluation reads, as the window shows it.
struct Pruefwerte {
    std::array<QString, 6> kanal;          // values of channels 1..6
    std::array<QString, 2> motorspannung;  // motors 1 and 2
    QString akku, temperatur, strom, fehlercode;
    std::array<bool, 16> ausgang_gruen{};
};

// Updates the marks from one reading and says which of the 28 rows pass.
std::array<bool, pruefzeilen> pruefprogramm_bewerten(const Pruefwerte& w, Pruefmarken& marken);

// The column's controls, made inside fra_pruefprogramm of the diagnosis window.
class Pruefspalte {
public:
    explicit Pruefspalte(Diagnose& d);
    formular::Steuerfeld<formular::Bezeichnung> lab_pruefzeile;  // row captions 0..27
    formular::Steuerfeld<formular::Bezeichnung> lab_p;           // results 0..27
    formular::Bezeichnung& lab_gesamt_text;
    formular::Bezeichnung& lab_gesamt;
    formular::Steuerfeld<formular::Bezeichnung> lab_sichtpruefung;  // checked by eye, 0..4
};

// The captions from the language (the layout's stand until then).
void pruefspalte_beschriften(Pruefspalte& s, const hauptfenster::Hauptfenster& h);

// The readings as the window shows them now.
Pruefwerte pruefwerte_lesen(const Diagnose& d);
// The diagnosis window's hook after each good poll in test mode: marks, results, total;
// all passed: polling stops, 2 s later the window closes.
void pruefprogramm_auswerten(Diagnose& d);

}  // namespace datenkabel
