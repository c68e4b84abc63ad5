#pragma once
// Reading a project file into the main window (projekt_laden): the value forms the
// reader uses and the small rules it shares with the sound check.

#include "projekt/ini_datei.h"
#include "projekt/regional.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

// VERSION of a project of this device ("QTX-4-M ", with the blank) or of the earlier
// sound module ("PLK-QA-5"), letter case ignored.
bool version_akzeptiert(const QString& version);

// A project file takes two megabytes at most (ini_datei.h). Reading a file of gigabytes
// would take the machine's memory; a file bigger than this is no project.
inline constexpr qint64 groesste_projektdatei = groesste_ini_datei;

// The longest note a project file gives back: its reader keeps 65534 characters of the
// value, in which a line break is one character and every character one byte.
inline constexpr int notiz_hoechstlaenge = puffer_lang - 1;
// The length of a note as its value in the project file.
qsizetype notiz_laenge_in_datei(const QString& notiz);

// Whether a path names a regular file (links followed). A folder, a device or a FIFO
// counts as missing: opening one for reading could block or read without end.
bool ist_datei(const QString& pfad);

// A stored FILENAME completed with the folder of the project file: a non-empty name
// without ":\" (from its second character on), without "\\" and not absolute for the
// platform gets the folder put in front.
QString soundpfad_ergaenzen(const QString& filename, const QString& projektpfad);

// Value forms of the reader. A whole number is ganzzahl_aus (cv_katalog.h).
// Raw text with a default: the value, or the default when it is empty.
QString rohtext(const QString& wert, const QString& vorgabe);
// A number in the regional format ("1,75" under a decimal comma); nullopt for no number.
std::optional<double> regionale_zahl(const QString& text, const QLocale& locale = regional());
// Element m (1-based) of a ";"-separated list as a whole number; a missing element is 0.
std::optional<int> listenelement(const QStringList& elemente, int m);

// Reads a project file and makes it the current project; false when the file was refused
// (missing, unreadable or not a project), which leaves the project as it was.
bool projekt_laden(hauptfenster::Hauptfenster& h, const QString& pfad);

// The completion of a load from the note on; projekt_laden calls it.
void projekt_laden_abschluss(hauptfenster::Hauptfenster& h, const IniDatei& datei,
                             const QString& pfad);

}  // namespace projekt
