#pragma once
// The file commands: Open, the recent files, Save and Save as, and the unsaved-changes
// question they share with New and exit.

#include <QString>

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

// The unsaved-changes question of New, Open, Recent and exit: false when the command
// must stop (Cancel, or Yes and the save did not complete).
bool aenderungen_fragen(hauptfenster::Hauptfenster& h);
void datei_oeffnen_befehl(hauptfenster::Hauptfenster& h);
void recent_befehl(hauptfenster::Hauptfenster& h, int i);
// The SD card's backup folder, from which Open refuses to load.
QString sd_backup_ordner(const hauptfenster::Hauptfenster& h);

// The Save command; returns true when the project was written.
bool projekt_speichern_befehl(hauptfenster::Hauptfenster& h);
// The Save-as command; returns true when the project was written.
bool speichern_unter_befehl(hauptfenster::Hauptfenster& h);
// The save dialog of Save as (start folder, suffix, filter); empty when cancelled.
QString speicherort_waehlen(hauptfenster::Hauptfenster& h);
// Save as's refusal of a chosen path in the program-files folder or in a read-only
// folder: shows the warning and returns true.
bool speicherort_verweigert(hauptfenster::Hauptfenster& h, const QString& pfad);
// Wires Open, the recent files, Save and Save as to their menu items.
void dateibefehle_verbinden(hauptfenster::Hauptfenster& h);

}  // namespace projekt
