#pragma once
// The printed function assignment: which function each picker of the proportional channels,
// the switch modules, TRUPO and the multi-functions holds, the outputs' functions and the
// project note, in the current language.

#include "formular/dienste.h"

#include <QDate>
#include <vector>

namespace hauptfenster {

class Hauptfenster;

// Columns in millimetres from the left of the printable area.
namespace druckspalte {
inline constexpr double text = 15, memory = 50, funktion = 80, datum = 155;
}

// The printout as items, dated with datum (shown in the system's short form).
std::vector<formular::Druckposten> funktionsbelegung_posten(const Hauptfenster& h, const QDate& datum);

// File > Print: refreshes the picker captions, then prints through the print dialog;
// Cancel prints nothing.
void funktionsbelegung_drucken(Hauptfenster& h);

}  // namespace hauptfenster
