#pragma once
// The program settings file soundmodul.ini and the recent-files list.

#include "projekt/ini_datei.h"

#include <QString>

#include <utility>
#include <vector>

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

// Where soundmodul.ini lives: the program folder when it is writable, else the user's
// configuration folder.
QString einstellungsdatei();
// Windows-1252 on Windows; UTF-8 elsewhere (the file holds local paths and never travels).
Kodierung einstellungen_kodierung();

void einstellungen_laden(hauptfenster::Hauptfenster& h);
// Returns false when the file could not be read or written (nothing is reported).
bool einstellungen_speichern(hauptfenster::Hauptfenster& h);

// Writes keys of one section of soundmodul.ini at once (the keys stored at each change);
// false when the file could not be read or written.
bool einstellungen_schreiben(const QString& abschnitt,
                             const std::vector<std::pair<QString, QString>>& werte);

// Puts the current project file at the head of the recent list and stores the list.
void recent_liste_aktualisieren(hauptfenster::Hauptfenster& h);
void recent_menue_zeigen(hauptfenster::Hauptfenster& h);

}  // namespace projekt
