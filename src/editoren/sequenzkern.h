#pragma once
// What the step editors of the sequences share: the header fields (steps, loop start,
// loop end), the grid's frame of numbered step rows with the loop colours, and the
// handlers of the grid and its floating list that are the same in every editor.

#include "formular/gitter.h"
#include "projekt/sequenzdauer.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::sequenzkern {

// The txt_cv numbers of a sequence's header fields.
struct Kopffelder {
    int schritte, start, ende;
};

// A header field read as a number; one that cannot be read counts as 0.
int feldzahl(hauptfenster::Hauptfenster& h, int n);

// The header values into their fields (the caller decides whether that counts as loading).
void kopf_anzeigen(hauptfenster::Hauptfenster& h, const Kopffelder& k, int schritte, int start, int ende);
// The fields into the record's header bytes, only when they make a header the controller
// takes (projekt::sequenzkopf_stimmig); otherwise the record keeps its header.
void kopf_uebernehmen(hauptfenster::Hauptfenster& h, const Kopffelder& k, std::uint8_t& schritte,
                      std::uint8_t& start, std::uint8_t& ende);
// The header fields' texts, each followed by a TAB, as a sequence file begins.
QString kopfzeile(hauptfenster::Hauptfenster& h, const Kopffelder& k);
// Loop start and end stay within the steps when a command changes their number.
void schleife_klemmen(hauptfenster::Hauptfenster& h, const Kopffelder& k, int schritte);

// A duration code as the grid and the list show it.
QString dauertext(projekt::Sequenzart art, int code);

// The grid for n steps and that many columns: row 0 the header, row 1 hidden, rows 2..
// the steps numbered "01".., column 0 fixed; the caller adds widths and the other cells.
void gitter_anlegen(hauptfenster::Hauptfenster& h, formular::Gitter& g, int n, int spalten);
// The background of step k's cells: inside the loop or outside it.
formular::Farbe schleifenfarbe(int k, int start, int ende);
// The grid row of a step the popup menu works on; -1 when the hidden row 1 is current.
int schrittzeile(const formular::Gitter& g);

// A right click makes the cell under the pointer current (nothing else), the floating
// controls hide, then the menu opens.
void menue_an_der_maus(formular::Gitter& g, const std::function<void()>& verstecken, formular::Menueeintrag& menue);
// A grid scrolled under its floating controls: what a shown list holds is committed, the
// grid is parked on the hidden row (so the next click on any cell enters it) and the list
// and the picker (wahl, where the grid has one) are hidden, so no key or click edits a step
// that moved away from under them. One of them that held the focus hands it to the grid.
// Every sequence grid's scroll event runs this.
void gescrollt(formular::Gitter& g, formular::Liste& l, const std::function<void()>& uebernehmen,
               formular::Steuerelement* wahl = nullptr);
// A choice in the floating list commits at once; leaving the list commits what it shows.
void liste_verbinden(hauptfenster::Hauptfenster& h, formular::Liste& l, const std::function<void()>& uebernehmen);

}  // namespace editoren::sequenzkern
