#include "editoren/servos.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::servos {

void verbinden(hauptfenster::Hauptfenster&) {}

// Until the page's editor is built these keep the program consistent and draw nothing.
void servo34_optionen_anwenden(hauptfenster::Hauptfenster&) {}
void servo_regler_beschriften(hauptfenster::Hauptfenster&, int) {}
void s_seq_tabelle_aufbauen(hauptfenster::Hauptfenster&) {}
void direktsteuerung_anwenden(hauptfenster::Hauptfenster&, int) {}
void servoausgaenge_anwenden(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::servos
