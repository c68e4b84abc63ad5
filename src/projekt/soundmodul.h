#pragma once
// Small helpers every part of the program uses.

#include <QString>
#include <cstdint>

namespace projekt {

// Pause that keeps the window responsive: pending events run at least once,
// also for 0 or a negative time.
void warten(double sekunden);

int lo_byte(std::int16_t wert);
int hi_byte(std::int16_t wert);

// Folder part with its trailing separator ("" without one), and the file-name part.
// Both "\" and "/" separate folders, so stored Windows paths split as well.
QString pfad_von(const QString& pfad);
QString dateiname_von(const QString& pfad);

// "" -> "0"; every comma becomes a point.
QString komma_zu_punkt(const QString& text);

// CR LF <-> character 25, so a multi-line note fits one value line.
QString zeilenumbruch_kodieren(const QString& text);
QString zeilenumbruch_dekodieren(const QString& text);

// Shell special folders; only the program-files folder (38) is asked for.
constexpr int csidl_programme = 38;
QString sonderordner(int csidl);

// One private temporary folder per run, with a trailing "/"; "" when it cannot be made.
QString temp_pfad();

// Tolerant reader of field texts such as "1,500 ms" or "0,1 s".
double zahl_aus_text(const QString& text);

// Results of the last laufwerk_daten call.
extern QString laufwerk_typ;
extern QString laufwerk_name;
extern double laufwerk_groesse;
// laufwerk: a Windows drive letter (only its first character counts) or a mount root.
void laufwerk_daten(const QString& laufwerk);
// A Windows drive letter ("E", "E:", "E:\") rather than a mount root.
bool ist_laufwerksbuchstabe(const QString& laufwerk);
QString laufwerkstyp_name(int typ);

}  // namespace projekt
