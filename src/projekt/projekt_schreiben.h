#pragma once
// The project writer: the whole project as one project file.
//
// projekt_speichern(h, pfad, stumm) is what Save, Save as (stumm = false) and the SD
// backup (stumm = true) call. It refuses a target folder that cannot be written; the
// interactive form names the typed texts the Windows-1252 file cannot hold (saved with
// "?" or the save stops), offers a sound whose name it cannot hold a copy in the target
// folder under a name it holds, and offers to copy sounds from other folders into the
// target folder. No copy replaces a file a slot uses or the save has just written: a
// sound whose name a different one has there is copied under a name of its own, by the
// rule of kartennamen ("shot_2.wav"), one sound is copied once, and a file of that name
// that no slot uses is replaced only when the user, told which slot it is for, says so.
// It builds the file in memory and puts it in place through a temporary
// file in the target folder, so that the old file stays as it was until the new one is
// complete. Refusals and failures are shown in a box; the result says whether the file
// was written.
//
// Only a complete interactive write names the project after the file (projektdatei,
// caption, project folder and its label, recent list) and clears projekt_geaendert. The
// silent form changes no project state.

#include "projekt/ini_datei.h"
#include "projekt/projektmodell.h"

#include <QString>

#include <array>

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

bool projekt_speichern(hauptfenster::Hauptfenster& h, const QString& pfad, bool stumm);

// Every section and key of the project file in the writer's order, from the window as it
// stands (no commit of the sequence editors, no checks, no state change). `zielordner` is
// the folder of the file it is meant for: a sound in that folder is written by its bare
// name; with `stumm` set every sound is written by its name of kartennamen. Sets
// h.fehler_status to the step it is at and lets pending events run once before each
// sequence section.
IniDatei projekt_dokument(hauptfenster::Hauptfenster& h, const QString& zielordner, bool stumm);

// The names without folder under which the silent copies (the card's projekt.bak, the
// backup) name the slots' sounds, index 1..163, empty for a slot without one. The import
// rebuilds one WAV per name from the slot's raw sound, which carries the slot's volume:
// two slots share a name only when they hold the same file at the same volume. The save's
// copies into the project folder are named by the same rule. A sound
// whose file name (letter case ignored, as on the card) an earlier slot's other sound
// has, or another slot's file has anywhere, gets the first free "name_2.wav",
// "name_3.wav", ...; every other slot keeps its bare file name. A name the Windows-1252
// file cannot hold counts as its ansi_dateiname ("Motor_ł.wav" as "Motor_l.wav").
std::array<QString, anzahl_slots + 1> kartennamen(const Soundtabelle& t);

// Whether two folder paths name the same folder: "\" and "/" alike, letter case ignored
// where the file system ignores it; where it does not, a difference in case counts unless
// both names lead to the same existing folder.
bool gleicher_ordner(const QString& a, const QString& b);

// A folder marked read-only (no write permission for anybody; the read-only attribute on
// Windows), whatever the current user may do.
bool ordner_schreibgeschuetzt(const QString& ordner);

// The warning that a folder cannot take the project (also Save as's refusal).
void ablehnung_zeigen(hauptfenster::Hauptfenster& h, const QString& ordner);

// Shows zustand.projektordner in lab_projekt, wrapped after a folder name to fit the
// label (measured in the label's bold font).
void projektordner_zeigen(hauptfenster::Hauptfenster& h);

}  // namespace projekt
