#pragma once
// The device-settings catalogue: every CV the project file carries, one row each, with
// the control that holds it, its form in the file, its layout text, the value New gives
// it, its reset button, how the loader reads it, its accepted range and its input filter.
// Reader, writer, New, the resets and the configuration image reach the settings through
// it. The holders are controls of a form, found by their documented names.

#include "projekt/regional.h"

#include <QString>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace formular {
class Formular;
class Steuerelement;
}  // namespace formular

namespace projekt {

enum class Halterart {
    Feld,         // a text field (txt_cv, txt_gas_v, txt_gas_r)
    Bitkaesten,   // check boxes (and single options) whose position is a bit
    Optionsbits,  // an option group whose selected option is a bit (CV473, 474, 478)
    Option,       // an option pair whose selected index is the value (CV690, 694)
    Liste,
    Wahl,         // a function picker
    Regler,       // a servo slider
    Tabelle,      // lichtschalter_masken
    Verbund,      // a box with a field, or the four random-sound boxes
    Keiner,
};

enum class Dateiform {
    Zahl,          // leading number, shortest regional text
    Text,          // the text as shown
    Kurvenpunkt,   // the text as shown; a throttle-curve point below 1 is written as 1
    Bits,          // sum of 2^b over the set bits
    Index,         // list index, -1 for none
    IndexOder0,    // list index, none written as 0
    NauticCode,    // code of the selected nautic module type
    Funktion,      // funktion_nr
    Regler,        // slider position
    Maske,         // signed 16-bit
    Null,          // always "0"
    KastenZahl,    // "0" with the box clear, else the field as number (CV200, 201)
    KastenText,    // "0" with the box clear, else the field's text (CV214)
    Zufall,        // 1 stand + 2 fahrt + 4 fg_aus + 8 fg_ein (CV100..107)
    Optionsindex,  // "0" or "1" for the selected option
};

enum class NeuArt {
    Behalten,  // New leaves the holder as it is
    Wert,      // neu_wert: text, list index, function number, mask, or a file value
    Regional,  // neu_wert with "." as the regional decimal separator
    Bits,      // neu_loeschen cleared and neu_setzen set (or selected, for option groups)
};

// How the loader turns a file value into the holder's state.
enum class Leseart {
    Dateiform,    // as the file form says (a list index: taken when the list has it)
    Zahltext,     // a field: the leading number as the shortest regional text
    Roh,          // a field: the value as stored; lese_vorgabe when it is empty
    Zahl,         // a field: the leading number; below lese_min it becomes lese_vorgabe
    Dezimal,      // a field: a regional number with `nachkommastellen` decimals; none or
                  // outside lese_min..lese_max becomes lese_vorgabe
    Textdezimal,  // the same, the number read with the tolerant zahl_aus_text
    Vierstellig,  // a field: the whole number with leading zeros to four digits
};

// Corrections of the value read before it is taken.
enum class Lesekorrektur {
    Keine,
    EinsZuNull,       // a stored -1 reads as 0
    NegativZuNull,    // any negative value reads as 0
    FremdZuNull,      // -1, or an index the list does not have, reads as 0
    NurNull,          // only 0 is taken (lists of one entry)
    ZuLetztem,        // an index past the list's last entry reads as the last (older
                      // lists offered more entries)
    EinsWirdNeu,      // a field that reads 1 gets New's value (broken older files)
    NullWirdVorgabe,  // a value that is no number or 0 becomes lese_vorgabe
};

// Older files number outputs and functions differently (konvertierung.h).
enum class Umnummerung { Keine, Ausgang, Funktion };

// Which characters a CV field lets through as typed.
enum class Eingabefilter {
    Keiner,      // not a field
    Ziffern,     // digits only
    Vorzeichen,  // digits and the minus sign
    Komma,       // digits and the comma; a typed point becomes a comma
};

// The range check a CV field makes when it loses the focus.
struct Bereich {
    bool vorhanden = false;
    double min = 0, max = 0;  // both inclusive
    QString text;             // as the message shows it: "1 - 30", "-50 - +50", "4,5 - 18,0"
    int schlusstext = 330;    // language text that closes the message
};

struct CvEintrag {
    int cv = 0;
    Halterart art = Halterart::Keiner;
    Dateiform form = Dateiform::Null;
    QString halter;  // documented name of the (first) holder
    int index = -1;  // its index; -1 for a single control
    NeuArt neu = NeuArt::Behalten;
    QString neu_wert;
    int neu_loeschen = 0;
    int neu_setzen = 0;
    int reset = -1;  // cmd_reset index; -1 none
    // Stretch of the writer: 1 before the output sequences (through the Nautic 2
    // pickers), 2 before them (through CV047), 3 after the servo sequences.
    int teil = 1;
    // The text the holder shows when the window is built; empty for none.
    QString layout;
    // How the loader reads the CV.
    Leseart lesen = Leseart::Dateiform;
    Lesekorrektur korrektur = Lesekorrektur::Keine;
    Umnummerung umnummern = Umnummerung::Keine;
    // Text for a value the rule refuses; for a box with a field, the field's text when
    // the box is clear. For a slider the position that replaces one outside the limits.
    QString lese_vorgabe;
    double lese_min = -std::numeric_limits<double>::infinity();
    double lese_max = std::numeric_limits<double>::infinity();
    // Decimals of a decimal field, in reading and in its check.
    int nachkommastellen = 0;
    Bereich bereich;
    Eingabefilter filter = Eingabefilter::Keiner;
};

// The light-switch rows for positions +6..-4 (bit i-1 = light function i).
using Lichtschaltermasken = std::array<std::int16_t, 11>;

// Where the holders of the catalogue live: the controls of the main window's form and
// the light-switch rows. The main window converts to it.
struct Cvziel {
    formular::Formular& form;
    Lichtschaltermasken& masken;
};

// All 815 keys in the order the writer first writes them.
const std::vector<CvEintrag>& cv_katalog();
// nullptr for a number the project file has no key for.
const CvEintrag* cv_eintrag(int cv);
// The row of field txt_cv(n): the CV's own row, or for the fields no key stores (the
// infrared-module servos' 346, 347 and the sequence editors' header fields 350..355)
// a row of their own. nullptr for an index that is no field.
const CvEintrag* txt_cv_eintrag(int n);
// "CV004", "CV1024".
QString cv_schluessel(int cv);
// The CVs that reset button `knopf` restores, in catalogue order (all channels or
// curves; the reset picks the one shown).
std::vector<int> reset_cvs(int knopf);
// The controls that hold a CV (empty for CV350/354 and the light-switch masks).
std::vector<formular::Steuerelement*> cv_halter(Cvziel z, int cv);
// Writes every layout text into its holder (the window's constructor).
void layout_setzen(Cvziel z);

// Nautic module types: list index -> stored code and back (-1 for none).
int nautic_code(int index);
int nautic_index(int code);

// The file text of a CV.
QString cv_lesen(Cvziel z, int cv, const QLocale& locale = regional());
// Sets the holder(s) of a CV from a file value through the control model, so their
// handlers run. A value the holder cannot take is skipped.
void cv_setzen(Cvziel z, int cv, const QString& dateiwert,
               const QLocale& locale = regional());
// Bits von..bis of a bit-field CV only (the reader runs a rule between CV476's parts).
void cv_bits_setzen(Cvziel z, int cv, int wert, int von_bit, int bis_bit);
// The value New gives a CV; nothing for the kept ones.
void cv_neu(Cvziel z, int cv, const QLocale& locale = regional());

// What the loader does with the file value of a CV: the row's read rule. version_plk is
// the version of the file (older ones renumber outputs and functions).
void cv_einlesen(Cvziel z, int cv, const QString& dateiwert, int version_plk,
                 const QLocale& locale = regional());

// A whole number from a file value: leading number, halves to even; nullopt outside
// -32768..32767.
std::optional<int> ganzzahl_aus(const QString& dateiwert);

}  // namespace projekt
