#pragma once
// The device-settings catalogue: every CV the project file carries, with the control
// that holds it, its form in the file, the value New gives it and its reset button.
// Reader, writer, New, the resets and the configuration image reach the settings
// through it. The holders are controls of the main window, so this part sees it.

#include "projekt/regional.h"

#include <QString>

#include <vector>

namespace formular {
class Steuerelement;
}
namespace hauptfenster {
class Hauptfenster;
}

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
};

// All 815 keys in the order the writer first writes them.
const std::vector<CvEintrag>& cv_katalog();
// nullptr for a number the project file has no key for.
const CvEintrag* cv_eintrag(int cv);
// "CV004", "CV1024".
QString cv_schluessel(int cv);
// The CVs that reset button `knopf` restores, in catalogue order (all channels or
// curves; the reset picks the one shown).
std::vector<int> reset_cvs(int knopf);
// The controls that hold a CV (empty for CV350/354 and the light-switch masks).
std::vector<formular::Steuerelement*> cv_halter(hauptfenster::Hauptfenster& h, int cv);

// Nautic module types: list index -> stored code and back (-1 for none).
int nautic_code(int index);
int nautic_index(int code);

// The file text of a CV.
QString cv_lesen(hauptfenster::Hauptfenster& h, int cv, const QLocale& locale = regional());
// Sets the holder(s) of a CV from a file value through the control model, so their
// handlers run. A value the holder cannot take is skipped.
void cv_setzen(hauptfenster::Hauptfenster& h, int cv, const QString& dateiwert,
               const QLocale& locale = regional());
// Bits von..bis of a bit-field CV only (the reader runs a rule between CV476's parts).
void cv_bits_setzen(hauptfenster::Hauptfenster& h, int cv, int wert, int von_bit, int bis_bit);
// The value New gives a CV; nothing for the kept ones.
void cv_neu(hauptfenster::Hauptfenster& h, int cv, const QLocale& locale = regional());

// A whole number from a file value: leading number, halves to even; nullopt outside
// -32768..32767.
std::optional<int> ganzzahl_aus(const QString& dateiwert);

}  // namespace projekt
