#pragma once
// The behaviour every CV field shares: the input filter, the bookkeeping on each change,
// the live rebuild of the sequence grids and the range check when a field is left.

#include "projekt/cv_katalog.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::cv_felder {

// The character left of one typed in a field of that filter class; 0 = swallowed.
int zeichen_filtern(projekt::Eingabefilter filter, int zeichen);

// The grid a change of field n rebuilds at once; `wert` is the field's value,
// `schritte` and `start` those of the steps and loop-start fields of its editor
// (350, 351 or 353, 354).
enum class Raster { Keins, Servosequenzen, Ausgangssequenz, Funktionssequenz };
Raster live_raster(int n, double wert, double schritte, double start);

// What leaving a field makes of its text.
struct Pruefergebnis {
    bool angenommen = true;
    // Fields to write, in this order (the field itself among them).
    std::vector<std::pair<int, QString>> schreiben;
    // For a refusal: the range literal and the language text that closes the message.
    QString bereich;
    int schlusstext = 0;
    // An accepted value rebuilds this grid after the writes.
    Raster neu_aufbauen = Raster::Keins;
};

// The text of another field (the partner of a random-sound pair, the sequence header
// fields) and whether the function sequence runs once.
struct Nachbarn {
    std::function<QString(int)> text;
    bool f_sequenz_einmal = false;
};

// The range check of field n with text `text`.
Pruefergebnis pruefen(int n, const QString& text, const Nachbarn& nachbarn,
                      const QLocale& locale = projekt::regional());

// The value a field's text stands for: the leading number, or for the decimal fields
// written with a comma the tolerant reading.
double feldwert(int n, const QString& text);

// Wires the four events of every txt_cv field; run once by the window's constructor.
void verbinden(hauptfenster::Hauptfenster& h);

// The events, as the views raise them.
void fokus_erhalten(hauptfenster::Hauptfenster& h, int n);
void taste(hauptfenster::Hauptfenster& h, int n, int& zeichen);
void geaendert(hauptfenster::Hauptfenster& h, int n);
void fokus_verloren(hauptfenster::Hauptfenster& h, int n);

// Checks field n as leaving it does and applies the result. A refused value shows its
// message and gives way to `vorher`; a visible field then gets the focus back (with
// `vorher` as the text of that focus). False when refused.
bool feld_pruefen(hauptfenster::Hauptfenster& h, int n, const QString& vorher);

// Runs the check of the CV field that has the focus, as leaving it would; the field
// keeps the focus, and an accepted value becomes the text a later refusal returns to.
// False when the value was refused (its message shown): a command that takes the
// fields' values must then stop.
bool fokus_feld_pruefen(hauptfenster::Hauptfenster& h);

}  // namespace editoren::cv_felder
