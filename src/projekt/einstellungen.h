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

// Where soundmodul.ini lives: the program folder when it is writable at the first call,
// else the user's configuration folder; the same file for the rest of the run (a new
// program folder, as tests set one, chooses again).
QString einstellungsdatei();
// Windows-1252 on Windows; UTF-8 elsewhere (the file holds local paths and never travels).
Kodierung einstellungen_kodierung();

// soundmodul.ini holds a few dozen keys, the paths among them up to 65534 characters long;
// a bigger file is not read, and not written either (its keys would be lost).
inline constexpr qint64 groesste_einstellungsdatei = 2 * 1024 * 1024;
// The settings file as every reader of it takes it, up to that limit; `fehler` as
// IniDatei::lesen gives it.
IniDatei einstellungen_lesen(QString* fehler = nullptr, Dateiinhalt::Stand* stand = nullptr);

// Returns how the file was read (ZuGross: the program runs on its defaults; start-up says so
// once the language is there).
Dateiinhalt::Stand einstellungen_laden(hauptfenster::Hauptfenster& h);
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
