/*
 * Expands tables of CV rows into one catalogue entry per CV and moves each CV's value between
 * project-file text and the form controls that hold it. Rows in three ordered parts, plus a table
 * of fields no key stores, are expanded once on first use by Katalog, which also maps each CV
 * number to its entry. cv_lesen builds the file text from the controls, cv_einlesen applies a
 * loaded value through the row's read rule and then cv_setzen, and cv_neu sets a new project's
 * value. Bit-field CVs map each bit to a box, option pair or group option by a per-CV pattern, and
 * the mirror bits are set along with their main holder.
 */
#include "projekt/cv_katalog.h"

#include "editoren/funktionen.h"
#include "formular/formular.h"
#include "projekt/konvertierung.h"
#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"

#include <array>
#include <stdexcept>

namespace projekt {

using formular::Funktionswahl;
using formular::Kontrollkasten;
using formular::Liste;
using formular::Optionsfeld;
using formular::Schieberegler;
using formular::Steuerelement;
using formular::Textfeld;

namespace {

using H = Halterart;
using F = Dateiform;

// The index of a txt_cv holder is the CV number itself.
constexpr int cv_index = -2;

// The New rule of a row: keep the holder, take a value from werte, take a value whose '.' cv_neu
// turns into the locale's decimal separator, or clear and set bits by mask; eintrag copies it into
// the entry's neu, neu_wert, neu_loeschen and neu_setzen.
struct Neu {
    NeuArt art = NeuArt::Behalten;
    const char* werte = "";  // ";"-separated, taken in turn along the row; "" = kept
    // Only the Bits kind reads these masks: bit b of each decides whether cv_neu clears or sets
    // bit b, and a bit in both masks is set.
    int loeschen = 0;
    int setzen = 0;
};
// The default New of a row: Behalten with an empty value list, so cv_neu leaves the holder
// untouched.
constexpr Neu behalten{};
constexpr Neu wert(const char* w) { return {NeuArt::Wert, w}; }
constexpr Neu regional_wert(const char* w) { return {NeuArt::Regional, w}; }
// bits(0x0C, 0x80) as on CV004 clears bits 2 and 3 and sets bit 7 for a new project; every other
// bit keeps its state.
constexpr Neu bits(int loeschen, int setzen) { return {NeuArt::Bits, "", loeschen, setzen}; }

// The default read bounds; with them no read value counts as out of range.
constexpr double unendlich = std::numeric_limits<double>::infinity();

// The read rule of a row.
struct Lesen {
    // Dateiform means no read rule of its own: cv_einlesen goes on to the holder-kind handling and
    // then cv_setzen.
    Leseart art = Leseart::Dateiform;
    Lesekorrektur korrektur = Lesekorrektur::Keine;
    const char* vorgabe = "";  // ";"-separated like New's values
    // The Zahl read checks only min; the Dezimal, Textdezimal and slider reads check both, and a
    // value outside them takes vorgabe.
    double min = -unendlich, max = unendlich;
    // Digits after the decimal separator for the Dezimal and Textdezimal reads.
    int stellen = 0;
    // Whether a read list index or function number is renumbered for the file's version before
    // use.
    Umnummerung umnummern = Umnummerung::Keine;
};
using K = Lesekorrektur;
constexpr Lesen dateiform{};
constexpr Lesen korrigiert(Lesekorrektur k) { return {Leseart::Dateiform, k}; }
constexpr Lesen als_zahltext{Leseart::Zahltext};
// The field gets rohtext of the file value with vorgabe; with NullWirdVorgabe a zero or unreadable
// value becomes vorgabe, and with EinsWirdNeu a value reading as 1 becomes the row's New value.
constexpr Lesen roh(const char* vorgabe, Lesekorrektur k = K::Keine) {
    return {Leseart::Roh, k, vorgabe};
}
// A leading number below min is replaced by vorgabe: CV098 with zahl_ab(60, "150") turns a file
// value of 40 into 150.
constexpr Lesen zahl_ab(double min, const char* vorgabe) { return {Leseart::Zahl, K::Keine, vorgabe, min}; }
// With no lower bound only a zero is replaced, so CV210 reads 0 as 100 and keeps any other value.
constexpr Lesen zahl_ohne_null(const char* vorgabe) {
    return {Leseart::Zahl, K::NullWirdVorgabe, vorgabe};
}
// Dezimal reads the file value in the locale's number form, Textdezimal reads it with
// zahl_aus_text; either way a value outside min..max becomes vorgabe.
constexpr Lesen dezimal(double min, double max, int stellen, const char* vorgabe) {
    return {Leseart::Dezimal, K::Keine, vorgabe, min, max, stellen};
}
constexpr Lesen textdezimal(double min, double max, int stellen, const char* vorgabe) {
    return {Leseart::Textdezimal, K::Keine, vorgabe, min, max, stellen};
}
// The PIN rule: -1 becomes 0, and the value is shown through formatieren with four places.
constexpr Lesen vierstellig{Leseart::Vierstellig, K::EinsZuNull};
// A box with a field: the field's text when the file says the box is clear.
constexpr Lesen kasten_leer(const char* feldtext) { return {Leseart::Dateiform, K::Keine, feldtext}; }
// A slider: a position outside min..max becomes `ersatz`.
constexpr Lesen grenzen(double min, double max, const char* ersatz) {
    // The bounds sit where a number rule keeps its own; cv_einlesen checks them in its slider
    // branch, so CV660 with grenzen(700, 2300, "1500") reads 500 as 1500 before the slider's own
    // range check.
    return {Leseart::Dateiform, K::Keine, ersatz, min, max};
}
// An output list index: -1 becomes 0, then convert_ausgang renumbers it for the file's version.
constexpr Lesen ausgangsnummer{Leseart::Dateiform, K::EinsZuNull, "", -unendlich, unendlich, 0,
                               Umnummerung::Ausgang};
constexpr Lesen funktion(Lesekorrektur k) {
    // A function picker: the correction k first, then convert_funktion renumbers the number for
    // the file's version.
    return {Leseart::Dateiform, k, "", -unendlich, unendlich, 0, Umnummerung::Funktion};
}

// The range check and input filter of a field row.
struct Pruefung {
    const char* bereiche = "";  // ";"-separated range texts, taken in turn; "" none
    // Stored with the range as its schlusstext; the default is 330 and some rows pass 329.
    int schlusstext = 330;
    // The input filter of the field; eintrag copies it only for field rows and box-with-field
    // compounds.
    Eingabefilter filter = Eingabefilter::Ziffern;
};
constexpr Pruefung ohne_bereich{};
constexpr Pruefung bereich(const char* b, int schlusstext = 330) { return {b, schlusstext}; }
constexpr Pruefung mit_vorzeichen(const char* b) { return {b, 330, Eingabefilter::Vorzeichen}; }
// Limits such as "1,00 - 2,00", whose commas bereich_aus reads as decimal points.
constexpr Pruefung mit_komma(const char* b) { return {b, 330, Eingabefilter::Komma}; }

// One row of the catalogue: CVs von..bis in steps, held by consecutive indices of one
// holder array starting at `index`. The ";"-separated texts (New, layout, read default,
// range) are taken in turn along the row.
struct Zeile {
    // schritt 2 takes every other CV: 300..318 in steps of 2 gives ten CVs held by sli_servo 0..9,
    // so the row for 320 goes on at index 10.
    int von, bis, schritt;
    Halterart art;
    Dateiform form;
    const char* halter;
    // cv_index makes the CV number the index, any other negative value gives -1, and anything else
    // gives the row start plus the CV's position k in the row.
    int index;
    Neu neu;
    // reset_cvs(n) returns the CVs whose row has reset n.
    int reset = -1;
    Lesen lesen = dateiform;
    // Field text that layout_setzen writes, taken in turn like the other lists, so ";20;;" on
    // CV202..205 gives only CV203 the text 20.
    const char* layout = "";
    Pruefung pruefung = ohne_bereich;
};

// Written before the output sequences, from CV004 through the Nautic pickers.
const Zeile teil1[] = {
    {4, 4, 1, H::Bitkaesten, F::Bits, "chk_cv004", 0, bits(0x0C, 0x80)},
    {5, 5, 1, H::Bitkaesten, F::Bits, "chk_cv005", 0, bits(0x33, 0x04)},
    {6, 6, 1, H::Bitkaesten, F::Bits, "chk_cv006", 0, behalten},
    {7, 7, 1, H::Bitkaesten, F::Bits, "chk_cv007", 0, behalten},
    {8, 8, 1, H::Bitkaesten, F::Bits, "chk_cv008", 0, bits(0x08, 0)},
    {9, 9, 1, H::Bitkaesten, F::Bits, "chk_cv009", 0, behalten},
    {470, 470, 1, H::Bitkaesten, F::Bits, "chk_cv470", 0, behalten},
    {471, 471, 1, H::Bitkaesten, F::Bits, "chk_cv471", 0, behalten},
    {472, 472, 1, H::Bitkaesten, F::Bits, "chk_cv472", 0, bits(0, 0x80)},
    {473, 473, 1, H::Optionsbits, F::Bits, "opt_cv_473", 0, bits(0, 0x01)},
    {474, 474, 1, H::Optionsbits, F::Bits, "opt_cv_474", 0, bits(0, 0x41)},
    {475, 475, 1, H::Bitkaesten, F::Bits, "chk_cv475", 0, behalten},
    {476, 476, 1, H::Bitkaesten, F::Bits, "chk_cv476", 0, behalten},
    {477, 477, 1, H::Bitkaesten, F::Bits, "chk_cv477", 0, behalten},
    {478, 478, 1, H::Optionsbits, F::Bits, "opt_cv_478", 0, bits(0, 0x02)},
    {10, 13, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("5;5;4;4"), -1, roh("1"), "",
     bereich("1 - 30;1 - 10;1 - 30;1 - 30")},
    {48, 48, 1, H::Liste, F::Index, "cmb_akku", -1, wert("0")},
    {91, 93, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("100;50;90"), -1, roh("0"), "",
     bereich("0 - 100")},
    {94, 94, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, als_zahltext, "5",
     bereich("0 - 255")},
    {95, 95, 1, H::Liste, F::Index, "cmb_fahrsound_2", -1, behalten},
    {96, 96, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, dezimal(1, 2, 2, "1.5"), "1,50",
     mit_komma("1,00 - 2,00")},
    {97, 97, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, zahl_ab(1, "5"), "5",
     bereich("1 - 30")},
    {98, 98, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, zahl_ab(60, "150"), "150",
     bereich("60 - 300")},
    {50, 73, 1, H::Wahl, F::Funktion, "uctr_funktion", 6, wert("0"), 7, funktion(K::EinsZuNull)},
    {360, 383, 1, H::Wahl, F::Funktion, "uctr_funktion", 30, wert("0"), 8, funktion(K::EinsZuNull)},
};

// Written before the output sequences, the rest through CV047.
const Zeile teil2[] = {
    {82, 89, 1, H::Feld, F::Zahl, "txt_cv", cv_index,
     regional_wert("142.5;187.5;123.75;142.5;37.5;101.25;2;8"), -1, roh("1"), "",
     bereich("0 - 255;0 - 255;0 - 255;0 - 255;0 - 255;0 - 255;1 - 3;4 - 16")},
    // The second nautic switch checks like the first.
    {392, 399, 1, H::Feld, F::Zahl, "txt_cv", cv_index,
     regional_wert("142.5;187.5;123.75;142.5;37.5;101.25;2;8"), -1, roh("1"), "",
     bereich("0 - 255;0 - 255;0 - 255;0 - 255;0 - 255;0 - 255;1 - 3;4 - 16")},
    {90, 90, 1, H::Liste, F::NauticCode, "cmb_nautic_typ", -1, wert("0")},
    {400, 400, 1, H::Liste, F::NauticCode, "cmb_nautic2_typ", -1, wert("0")},
    {350, 350, 1, H::Keiner, F::Null, "", -1, behalten},
    {354, 354, 1, H::Keiner, F::Null, "", -1, behalten},
    {351, 351, 1, H::Bitkaesten, F::Bits, "chk_nautic_memory", 16, bits(0xFF, 0)},
    {352, 352, 1, H::Bitkaesten, F::Bits, "chk_nautic_memory", 8, bits(0xFF, 0)},
    {353, 353, 1, H::Bitkaesten, F::Bits, "chk_nautic_memory", 0, bits(0xFF, 0)},
    {355, 355, 1, H::Bitkaesten, F::Bits, "chk_nautic2_memory", 16, bits(0xFF, 0)},
    {356, 356, 1, H::Bitkaesten, F::Bits, "chk_nautic2_memory", 8, bits(0xFF, 0)},
    {357, 357, 1, H::Bitkaesten, F::Bits, "chk_nautic2_memory", 0, bits(0xFF, 0)},
    {100, 107, 1, H::Verbund, F::Zufall, "chk_zufall_stand", 1, wert("0")},
    {108, 123, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("1;250"), -1, roh("1"), "",
     bereich("1 - 999", 329)},
    {130, 141, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("60;20;20;60"), 0,
     roh("1", K::EinsWirdNeu), "", bereich("5 - 100")},
    {590, 613, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("60;20;20;60"), 0, roh("1", K::EinsWirdNeu)},
    {878, 901, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("60;20;20;60"), 0, roh("1", K::EinsWirdNeu)},
    {142, 142, 1, H::Bitkaesten, F::Bits, "chk_cv142", 0, bits(0xFF, 0)},
    {148, 148, 1, H::Bitkaesten, F::Bits, "chk_cv148", 0, bits(0x03, 0)},
    {150, 161, 1, H::Liste, F::Index, "cmb_ausgang", 0, wert("0"), -1, ausgangsnummer},
    {620, 623, 1, H::Liste, F::Index, "cmb_ausgang", 12, wert("0"), -1, ausgangsnummer},
    {162, 173, 1, H::Liste, F::Index, "cmb_pwm", 0, wert("50"), -1, korrigiert(K::EinsZuNull)},
    {630, 633, 1, H::Liste, F::Index, "cmb_pwm", 12, wert("50"), -1, korrigiert(K::EinsZuNull)},
    {174, 197, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("0"), -1, roh("1"), "", bereich("0 - 255")},
    // Outputs 13..16 check like outputs 1..12.
    {640, 643, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("0"), -1, roh("1"), "", bereich("0 - 255")},
    {650, 653, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("0"), -1, roh("1"), "", bereich("0 - 255")},
    {124, 124, 1, H::Liste, F::Index, "cmb_gluehlampeneffekt", -1, behalten},
    {125, 125, 1, H::Wahl, F::Funktion, "uctr_funktion", 437, wert("0"), -1, funktion(K::EinsZuNull)},
    // The PIN's layout text is the program setting of a new project's PIN.
    // Four digits at most: the module takes no longer PIN.
    {126, 126, 1, H::Feld, F::Zahl, "txt_cv", cv_index, behalten, -1, vierstellig, "",
     bereich("0 - 9999")},
    {198, 198, 1, H::Bitkaesten, F::Bits, "chk_gluehlampe", 0, behalten},
    {199, 199, 1, H::Bitkaesten, F::Bits, "chk_gluehlampe", 8, behalten},
    {200, 200, 1, H::Verbund, F::KastenZahl, "chk_blinker_auto_off", -1, wert("0"), -1,
     kasten_leer("5"), "", bereich("1 - 255", 329)},
    {201, 201, 1, H::Verbund, F::KastenZahl, "chk_bremslichtnachleuchten", -1, wert("0"), -1,
     kasten_leer("5"), "", bereich("1 - 255", 329)},
    {202, 205, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("10;;15;5"), -1, roh("1"), ";20;;",
     bereich("0 - 255;10 - 255;1 - 30;1 - 30")},
    {206, 207, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("50;50"), -1, roh("1"), "",
     bereich("1 - 255", 329)},
    {208, 208, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("70"), -1, roh("1"), "",
     bereich("20 - 127")},
    {209, 209, 1, H::Liste, F::Index, "cmb_lichtflackern", -1, wert("0")},
    {210, 210, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("100"), -1, zahl_ohne_null("100"), "",
     bereich("10 - 100")},
    {211, 211, 1, H::Liste, F::Index, "cmb_lautstaerkereduzierung", -1, wert("2"), -1, korrigiert(K::ZuLetztem)},
    // Read back in the range the field accepts: a threshold the user or a battery preset
    // set (up to 14,2 V) must survive saving and loading.
    {212, 213, 1, H::Feld, F::Text, "txt_cv", cv_index, regional_wert("5.0;5.5"), -1,
     textdezimal(4.5, 18, 1, "5.0;5.5"), "", mit_komma("4,5 - 18,0")},
    {214, 214, 1, H::Verbund, F::KastenText, "chk_anker_auto", -1, behalten, -1, kasten_leer("10"),
     "10", bereich("1 - 255", 329)},
    {216, 216, 1, H::Liste, F::Index, "cmb_prop_volume", -1, behalten},
    {218, 218, 1, H::Feld, F::Text, "txt_cv", cv_index, wert("20"), -1, zahl_ohne_null("30"), "",
     bereich("1 - 30")},
    {219, 219, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, als_zahltext, "10",
     bereich("1 - 255", 329)},
    // The steering thresholds 262, 263 have a rule between them in the loader.
    {262, 265, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("40;10;20;"), -1, roh(";;;100"), ";;;100",
     bereich("5 - 100;5 - 100;5 - 100;0 - 100")},
    {220, 255, 1, H::Wahl, F::Funktion, "uctr_funktion", 84, wert("0"), 6, funktion(K::EinsZuNull)},
    {512, 583, 1, H::Wahl, F::Funktion, "uctr_funktion", 120, wert("0"), 6, funktion(K::EinsZuNull)},
    {806, 817, 1, H::Wahl, F::Funktion, "uctr_funktion", 192, wert("0"), 6, funktion(K::EinsZuNull)},
    {818, 877, 1, H::Wahl, F::Funktion, "uctr_funktion", 204, behalten, 6, funktion(K::EinsZuNull)},
    {270, 299, 1, H::Wahl, F::Funktion, "uctr_funktion", 54, wert("0"), 9, funktion(K::EinsZuNull)},
    {300, 318, 2, H::Regler, F::Regler, "sli_servo", 0, behalten},
    {320, 321, 1, H::Regler, F::Regler, "sli_servo", 10, behalten},
    {322, 323, 1, H::Liste, F::Index, "cmb_servo_direkt", 2, behalten, -1, korrigiert(K::NegativZuNull)},
    {324, 325, 1, H::Feld, F::Text, "txt_cv", cv_index, wert("100"), -1, als_zahltext, "100",
     mit_vorzeichen("-100 - +100")},
    {660, 678, 2, H::Regler, F::Regler, "sli_servo", 12, behalten, -1, grenzen(700, 2300, "1500")},
    {680, 681, 1, H::Regler, F::Regler, "sli_servo", 22, behalten, -1, grenzen(1, 20, "10")},
    {682, 683, 1, H::Liste, F::Index, "cmb_servo_direkt", 4, behalten, -1, korrigiert(K::NegativZuNull)},
    {684, 685, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, als_zahltext, "100",
     mit_vorzeichen("-100 - +100")},
    {14, 14, 1, H::Liste, F::Index, "cmb_fg_vw", -1, wert("0")},
    {15, 15, 1, H::Liste, F::Index, "cmb_fg_rw", -1, wert("0")},
    // The gear values and the centre of the gear frame: written by the gear diagram and
    // the gear lists, so they have no range check.
    {16, 23, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("255;190;210;230;0;70;50;30"), -1, als_zahltext},
    {24, 43, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("100;200"), -1, als_zahltext},
    // The neutral point is one byte in the module.
    {44, 44, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("127"), -1, als_zahltext, "",
     bereich("0 - 255")},
    {47, 47, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, als_zahltext, "20",
     mit_vorzeichen("-50 - +50")},
};

// Written after the servo sequences.
const Zeile teil3[] = {
    {401, 402, 1, H::Feld, F::Zahl, "txt_cv", cv_index, behalten, -1, roh("2", K::NullWirdVorgabe),
     "10", bereich("1 - 10")},
    {480, 485, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("50;50;2000;50;500;2000"), 1, roh(""),
     "", bereich("10 - 2500")},
    // The second trigger-delay frame checks like the first.
    {486, 487, 1, H::Feld, F::Zahl, "txt_cv", cv_index, wert("1000;500"), 2, roh(""), "",
     bereich("10 - 2500")},
    {690, 690, 1, H::Option, F::Optionsindex, "opt_motor_m3", 0, behalten},
    {694, 694, 1, H::Option, F::Optionsindex, "opt_motor_m4", 0, behalten},
    {691, 691, 1, H::Liste, F::Index, "cmb_motor", 0, behalten, -1, korrigiert(K::NegativZuNull)},
    {695, 695, 1, H::Liste, F::Index, "cmb_motor", 1, behalten, -1, korrigiert(K::NegativZuNull)},
    {692, 692, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, als_zahltext, "100",
     bereich("10 - 100")},
    {696, 696, 1, H::Feld, F::Text, "txt_cv", cv_index, behalten, -1, als_zahltext, "100",
     bereich("10 - 100")},
    {702, 703, 1, H::Feld, F::Zahl, "txt_cv", cv_index, behalten, -1, roh("100"), "80;100",
     bereich("10 - 100;0 - 100")},
    {706, 706, 1, H::Liste, F::Index, "cmb_battleunit", -1, wert("0"), -1, korrigiert(K::EinsZuNull)},
    {710, 721, 1, H::Wahl, F::Funktion, "uctr_funktion", 264, behalten, -1, funktion(K::EinsZuNull)},
    {726, 727, 1, H::Liste, F::Index, "cmb_lichtschalter", 0, wert("0"), 3},
    {728, 748, 2, H::Tabelle, F::Maske, "lichtschalter_masken", 0,
     wert("502;470;462;454;450;449;448;0;5120;512;7680"), 3, korrigiert(K::EinsZuNull)},
    // A curve with a point below 1 is reset by the loader, so none is written (the
    // controller takes 0 as 1 anyway).
    {750, 759, 1, H::Feld, F::Kurvenpunkt, "txt_gas_v", 0, behalten, 4, als_zahltext,
     "10;20;30;40;50;60;70;80;90;100"},
    {760, 769, 1, H::Feld, F::Kurvenpunkt, "txt_gas_r", 0, behalten, 4, als_zahltext,
     "10;20;30;40;50;60;70;80;90;100"},
    {770, 779, 1, H::Feld, F::Kurvenpunkt, "txt_gas_v", 10, behalten, 4, als_zahltext,
     "10;20;30;40;50;60;70;80;90;100"},
    {780, 789, 1, H::Feld, F::Kurvenpunkt, "txt_gas_r", 10, behalten, 4, als_zahltext,
     "10;20;30;40;50;60;70;80;90;100"},
    {790, 805, 1, H::Liste, F::IndexOder0, "cmb_sbus", 0, wert("0"), 5, korrigiert(K::FremdZuNull)},
    {902, 902, 1, H::Liste, F::IndexOder0, "cmb_pad_typ", 0, wert("0"), -1, korrigiert(K::NurNull)},
    {903, 950, 1, H::Wahl, F::Funktion, "uctr_funktion", 277, behalten, 15, funktion(K::EinsZuNull)},
    {959, 959, 1, H::Liste, F::IndexOder0, "cmb_pad_typ", 1, wert("0"), -1, korrigiert(K::NurNull)},
    {960, 1007, 1, H::Wahl, F::Funktion, "uctr_funktion", 389, behalten, 16, funktion(K::EinsZuNull)},
    {1024, 1087, 1, H::Wahl, F::Funktion, "uctr_funktion", 325, behalten, 14, funktion(K::EinsZuNull)},
};

// Fields no key stores: the % fields of the infrared-module servos and the header fields
// of the sequence editors (steps, loop start, loop end of the output sequence shown,
// 350..352, and of the function sequence shown, 353..355).
const Zeile ohne_schluessel_zeilen[] = {
    {346, 347, 1, H::Feld, F::Null, "txt_cv", cv_index, behalten, -1, dateiform, "100",
     mit_vorzeichen("-100 - +100")},
    {350, 350, 1, H::Feld, F::Null, "txt_cv", cv_index, behalten, -1, dateiform, "", bereich("1 - 36")},
    {351, 352, 1, H::Feld, F::Null, "txt_cv", cv_index, behalten},
    {353, 353, 1, H::Feld, F::Null, "txt_cv", cv_index, behalten, -1, dateiform, "", bereich("1 - 36")},
    {354, 355, 1, H::Feld, F::Null, "txt_cv", cv_index, behalten},
};

// How each bit of a bit-field CV is held, bit 0 first:
// k box of the CV's array (chk_cvNNN, or the row's array from its first index),
// r box that is read but never written, 1 option pair (option 1 = bit set),
// g option of the group that a set bit selects, a the same, a clear bit deselects,
// - no holder.
// A bit without a holder is no setting of the project: it is not read, and written as 0.
// CV008 bit 0 is the controller's TRUPO flag of Nautic 2, which the configuration image
// sets itself from the Nautic 2 box and module type; a file's bit would otherwise reach
// the card against what the page shows.
struct Bitfeld {
    int cv;
    // Eight characters, one per bit with bit 0 first; a CV with no row here is handled as all
    // boxes.
    const char* muster;
    // Indexed by bit number; only the entries of '1' bits are read.
    std::array<const char*, 8> optionen{};  // the option pairs of the '1' bits
};
const Bitfeld bitfelder[] = {
    {4, "kkkkkk-k"},
    {5, "kkkkkkkk"},
    {6, "kk11kkkk", {nullptr, nullptr, "opt_servo1", "opt_servo2"}},
    {7, "kk11kkkk", {nullptr, nullptr, "opt_ir_servo1", "opt_ir_servo2"}},
    {8, "-kkkkkkk"},
    {9, "kk11---1",
     {nullptr, nullptr, "opt_servo1_seq", "opt_servo2_seq", nullptr, nullptr, nullptr,
      "opt_zufallsound"}},
    {470, "-kkkkkk-"},
    {471, "--11kkkk", {nullptr, nullptr, "opt_servo3", "opt_servo4"}},
    {472, "kk-rk--k"},
    {473, "gggg----"},
    {474, "gggggggg"},
    {475, "--kkkkkk"},
    {476, "kkkkkkkk"},
    {477, "kkkkkkk-"},
    {478, "aaaaaaaa"},
};
// The pattern of a Bits CV with no Bitfeld row, such as CV142 or CV351: every bit is a box at the
// entry's index plus the bit, so CV352 uses chk_nautic_memory 8..15.
constexpr const char* alle_kaesten = "kkkkkkkk";

// Copies of a bit on the servo-sequence frames: the reader sets them too, the writer
// reads the main holder only. index -1: an option pair.
struct Spiegel {
    int cv, bit;
    const char* name;
    int index;
};
const Spiegel spiegelbits[] = {
    {6, 2, "opt_servo1_s", -1},
    {6, 3, "opt_servo2_s", -1},
    {6, 4, "chk_servoweg", 0},
    {6, 5, "chk_servoweg", 1},
};

// Nautic module type by list index.
constexpr int nautic_codes[14] = {0, 1, 7, 8, 9, 3, 6, 10, 11, 12, 13, 14, 15, 2};

// The i-th of a ";"-separated list, taken in turn along a row.
QString reihum(const char* liste, int i) {
    // An empty list splits into one empty part, so every k gives "" and the row keeps or has no
    // text.
    const QStringList teile = QString::fromLatin1(liste).split(QLatin1Char(';'));
    // Wraps around: "60;20;20;60" along CV130..141 gives 60, 20, 20, 60 three times over.
    return teile[i % teile.size()];
}

// "1 - 30", "-50 - +50", "4,5 - 18,0": the two limits either side of " - ".
Bereich bereich_aus(const QString& text, int schlusstext) {
    Bereich b;
    // With no range text the default Bereich comes back unchanged.
    if (text.isEmpty()) return b;
    const int trenner = int(text.indexOf(QStringLiteral(" - ")));
    // A malformed range text throws while the catalogue is being built, so every stored range has
    // two numeric limits.
    if (trenner < 0) throw std::logic_error("range text without its limits");
    auto grenze = [](QString t) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double w = t.toDouble(&ok);
        if (!ok) throw std::logic_error("range limit is no number");
        return w;
    };
    b.vorhanden = true;
    b.min = grenze(text.left(trenner));
    b.max = grenze(text.mid(trenner + 3));
    b.text = text;
    b.schlusstext = schlusstext;
    return b;
}

// Expands row z for its k-th CV (cv = von + k * schritt) into an entry; every ";"-separated text
// is picked with reihum at position k.
CvEintrag eintrag(const Zeile& z, int cv, int k, int teil) {
    CvEintrag e;
    e.cv = cv;
    e.art = z.art;
    e.form = z.form;
    e.halter = QString::fromLatin1(z.halter);
    // CV360 is at k = 0 of the row starting at uctr_funktion 30, so it gets index 30, and CV383
    // gets 53.
    e.index = z.index == cv_index ? cv : (z.index < 0 ? -1 : z.index + k);
    e.neu = z.neu.art;
    e.neu_loeschen = z.neu.loeschen;
    e.neu_setzen = z.neu.setzen;
    if (e.neu == NeuArt::Wert || e.neu == NeuArt::Regional) {
        e.neu_wert = reihum(z.neu.werte, k);
        // An empty slot, such as the second of "10;;15;5" for CV203, turns the entry into Behalten
        // so cv_neu leaves it alone.
        if (e.neu_wert.isEmpty()) e.neu = NeuArt::Behalten;
    }
    e.reset = z.reset;
    e.teil = teil;
    e.layout = reihum(z.layout, k);
    e.lesen = z.lesen.art;
    e.korrektur = z.lesen.korrektur;
    e.umnummern = z.lesen.umnummern;
    // The read default is per CV too: CV212 gets 5.0 and CV213 gets 5.5.
    e.lese_vorgabe = reihum(z.lesen.vorgabe, k);
    e.lese_min = z.lesen.min;
    e.lese_max = z.lesen.max;
    e.nachkommastellen = z.lesen.stellen;
    // A box-with-field compound takes the range check of its txt_cv field like a plain field row.
    const bool feld = z.art == H::Feld || z.form == F::KastenZahl || z.form == F::KastenText;
    if (feld) {
        e.bereich = bereich_aus(reihum(z.pruefung.bereiche, k), z.pruefung.schlusstext);
        e.filter = z.pruefung.filter;
    }
    return e;
}

// Built once: keyed entries in part order 1, 2, 3, the CV-to-entry lookup, and the keyless field
// entries kept apart so that cv_eintrag never returns them.
struct Katalog {
    std::vector<CvEintrag> eintraege;
    std::array<int, 1088> position{};  // cv -> entry + 1; 0 = no key
    // Entries with teil 0 and no position: only txt_cv_eintrag and layout_setzen reach them.
    std::vector<CvEintrag> ohne_schluessel;

    Katalog() {
        auto aufnehmen = [&](const Zeile* anfang, const Zeile* ende, int teil) {
            for (const Zeile* z = anfang; z != ende; ++z)
                for (int cv = z->von, k = 0; cv <= z->bis; cv += z->schritt, ++k) {
                    // at() throws for a CV beyond 1087, and a CV already placed throws too, so no
                    // keyed CV has two entries.
                    if (position.at(size_t(cv)) != 0)
                        throw std::logic_error("CV listed twice in the catalogue");
                    eintraege.push_back(eintrag(*z, cv, k, teil));
                    // The size after the push is the entry's index plus 1, which keeps 0 free to
                    // mean no key.
                    position[size_t(cv)] = int(eintraege.size());
                }
        };
        aufnehmen(std::begin(teil1), std::end(teil1), 1);
        aufnehmen(std::begin(teil2), std::end(teil2), 2);
        aufnehmen(std::begin(teil3), std::end(teil3), 3);
        // These may repeat keyed CVs (350 and 354 are H::Keiner rows in part 2), so they skip the
        // duplicate check and the lookup.
        for (const Zeile& z : ohne_schluessel_zeilen)
            for (int n = z.von, k = 0; n <= z.bis; n += z.schritt, ++k)
                ohne_schluessel.push_back(eintrag(z, n, k, 0));
    }
};

// A function-local static: the tables are expanded on the first call and kept for the rest of the
// program.
const Katalog& katalog() {
    static const Katalog k;
    return k;
}

// --- reaching the holders

template <class T>
T* finde(Cvziel h, const QString& name, int index) {
    // Null when the form has no control of that name and index, or when the control is of another
    // type.
    return dynamic_cast<T*>(h.form.finden(name, index));
}

template <class T>
T& muss(Cvziel h, const QString& name, int index) {
    // The control must exist: a missing one throws logic_error with its name and index, such as
    // "holder missing: txt_cv(12)".
    if (T* e = finde<T>(h, name, index)) return *e;
    throw std::logic_error(
        ("holder missing: " + name + "(" + QString::number(index) + ")").toStdString());
}

// The field of a field entry, or the field of a box-with-field compound.
Textfeld& feld(Cvziel h, const CvEintrag& e) {
    // The halter of a compound names its box; the compound's number sits in txt_cv at the CV
    // number.
    if (e.art == Halterart::Verbund) return muss<Textfeld>(h, QStringLiteral("txt_cv"), e.cv);
    return muss<Textfeld>(h, e.halter, e.index);
}

// The controls of one bit; which pointers are filled depends on art, the bit's pattern character.
struct Bithalter {
    char art = '-';
    Kontrollkasten* kasten = nullptr;
    Optionsfeld* option = nullptr;   // 'g', 'a'
    // The two options of a '1' pair; option1 selected means the bit is set.
    Optionsfeld* option0 = nullptr;  // '1'
    Optionsfeld* option1 = nullptr;  // '1'
};

// Linear search of bitfelder; null for a CV with no pattern row.
const Bitfeld* bitfeld(int cv) {
    for (const auto& b : bitfelder)
        if (b.cv == cv) return &b;
    return nullptr;
}

// The holder of bit b; a missing control leaves its pointers null.
Bithalter bithalter(Cvziel h, const CvEintrag& e, int b) {
    Bithalter r;
    const Bitfeld* bf = bitfeld(e.cv);
    // With no pattern row bf is null and alle_kaesten is used; it has no '1', so the '1' case
    // below is reached only through a row's pattern.
    r.art = (bf ? bf->muster : alle_kaesten)[b];
    switch (r.art) {
        case 'k':
        case 'r':
            // Boxes count from the entry's index: CV199 with index 8 uses chk_gluehlampe 8..15.
            r.kasten = finde<Kontrollkasten>(h, e.halter, e.index + b);
            break;
        case 'g':
        case 'a':
            // Group options are indexed by the bit alone, not by the entry's index, so bit 3 of
            // CV473 is opt_cv_473 3.
            r.option = finde<Optionsfeld>(h, e.halter, b);
            break;
        case '1': {
            QString name = QString::fromLatin1(bf->optionen[size_t(b)]);
            r.option0 = finde<Optionsfeld>(h, name, 0);
            r.option1 = finde<Optionsfeld>(h, name, 1);
            break;
        }
        default:
            break;
    }
    return r;
}

// Turns a null holder into a logic_error naming the CV key, such as "holder missing for CV004".
template <class T>
T& gesetzt(T* p, const CvEintrag& e) {
    if (!p) throw std::logic_error(("holder missing for " + cv_schluessel(e.cv)).toStdString());
    return *p;
}

// Sums the bits whose holders are on; 'r' and '-' bits always give 0, so CV472 bit 3 never reaches
// the file.
int bits_lesen(Cvziel h, const CvEintrag& e) {
    int summe = 0;
    for (int b = 0; b < 8; ++b) {
        Bithalter bh = bithalter(h, e, b);
        bool an = false;
        switch (bh.art) {
            case 'k': an = gesetzt(bh.kasten, e).ist_an(); break;
            case '1': an = gesetzt(bh.option1, e).wert(); break;
            case 'g':
            case 'a': an = gesetzt(bh.option, e).wert(); break;
            default: break;  // no holder, or read but never stored
        }
        // Boxes on for bits 0 and 7 give 1 | 128 = 129.
        if (an) summe |= 1 << b;
    }
    return summe;
}

// Sets the holder of bit b, then each mirror listed for this CV and bit; a missing main holder
// throws through gesetzt, a missing mirror through muss.
void bit_setzen(Cvziel h, const CvEintrag& e, int b, bool an) {
    Bithalter bh = bithalter(h, e, b);
    switch (bh.art) {
        case 'k':
        case 'r': gesetzt(bh.kasten, e).set_wert(an ? 1 : 0); break;
        // A pair is set by selecting one of its two options: option1 for a set bit, option0 for a
        // clear one.
        case '1': gesetzt(an ? bh.option1 : bh.option0, e).set_wert(true); break;
        // A group holds one choice and a clear bit selects nothing: a group to which the
        // value gives no set bit (the hand brake of CV474 = 2) keeps the choice it had, as
        // a click on the page can never leave a group without one.
        case 'g':
            if (an) gesetzt(bh.option, e).set_wert(true);
            break;
        // An 'a' option follows the bit both ways.
        case 'a': gesetzt(bh.option, e).set_wert(an); break;
        default: break;
    }
    for (const auto& s : spiegelbits) {
        if (s.cv != e.cv || s.bit != b) continue;
        QString name = QString::fromLatin1(s.name);
        // A mirrored box takes the bit as 1 or 0; a mirrored pair selects option 1 for a set bit
        // and option 0 for a clear one, like the main pair.
        if (s.index >= 0)
            muss<Kontrollkasten>(h, name, s.index).set_wert(an ? 1 : 0);
        else
            muss<Optionsfeld>(h, name, an ? 1 : 0).set_wert(true);
    }
}

// The four boxes of a random-sound compound in bit order 0..3, each taken at the entry's index.
const std::array<const char*, 4> zufall_kaesten = {"chk_zufall_stand", "chk_zufall_fahrt",
                                                   "chk_zufall_fg_aus", "chk_zufall_fg_ein"};

void liste_setzen(Liste& l, int i) {
    // -1 clears the selection; an index the list does not have is ignored.
    if (i >= -1 && i < l.anzahl()) l.set_list_index(i);
}

}  // namespace

// The keyed entries in catalogue order; keyless fields are not included.
const std::vector<CvEintrag>& cv_katalog() { return katalog().eintraege; }

const CvEintrag* cv_eintrag(int cv) {
    const auto& k = katalog();
    // Null for a negative CV, for one at or beyond 1088, or for one that no row lists.
    if (cv < 0 || cv >= int(k.position.size()) || k.position[size_t(cv)] == 0) return nullptr;
    return &k.eintraege[size_t(k.position[size_t(cv)] - 1)];
}

QString cv_schluessel(int cv) {
    // At least three digits: 4 gives CV004, 470 gives CV470 and 1024 gives CV1024.
    return QStringLiteral("CV") + QString::number(cv).rightJustified(3, QLatin1Char('0'));
}

// The CVs of the rows with reset knopf, in catalogue order: 6 gives CV220..255, 512..583 and
// 806..877.
std::vector<int> reset_cvs(int knopf) {
    std::vector<int> r;
    for (const auto& e : cv_katalog())
        if (e.reset == knopf) r.push_back(e.cv);
    return r;
}

// List index to module type code, -1 outside 0..13; index 13 gives code 2.
int nautic_code(int index) { return (index >= 0 && index < 14) ? nautic_codes[index] : -1; }

// Reverse lookup by linear search; a code not in the table, such as 4 or 5, gives -1.
int nautic_index(int code) {
    for (int i = 0; i < 14; ++i)
        if (nautic_codes[i] == code) return i;
    return -1;
}

// The leading number of a file value as an int; empty when zu_int16 gives no value for it.
std::optional<int> ganzzahl_aus(const QString& dateiwert) {
    auto z = zu_int16(fuehrende_zahl(dateiwert));
    if (!z) return std::nullopt;
    return int(*z);
}

// The controls that hold a CV, for callers acting on all of them; an item is null where the form
// lacks that control, and a CV with no key, or a mask or no-holder row, gives an empty list.
std::vector<Steuerelement*> cv_halter(Cvziel h, int cv) {
    std::vector<Steuerelement*> r;
    const CvEintrag* e = cv_eintrag(cv);
    if (!e) return r;
    switch (e->art) {
        case H::Feld: r.push_back(finde<Textfeld>(h, e->halter, e->index)); break;
        case H::Bitkaesten:
        case H::Optionsbits:
            for (int b = 0; b < 8; ++b) {
                Bithalter bh = bithalter(h, *e, b);
                switch (bh.art) {
                    case 'k':
                    case 'r': r.push_back(bh.kasten); break;
                    case 'g':
                    case 'a': r.push_back(bh.option); break;
                    case '1':
                        r.push_back(bh.option0);
                        r.push_back(bh.option1);
                        break;
                    default: break;
                }
            }
            // Mirrors are included so every copy of a bit is reached.
            for (const auto& s : spiegelbits)
                if (s.cv == cv) {
                    QString name = QString::fromLatin1(s.name);
                    if (s.index >= 0) {
                        r.push_back(finde<Kontrollkasten>(h, name, s.index));
                    } else {
                        r.push_back(finde<Optionsfeld>(h, name, 0));
                        r.push_back(finde<Optionsfeld>(h, name, 1));
                    }
                }
            break;
        case H::Option:
            r.push_back(finde<Optionsfeld>(h, e->halter, 0));
            r.push_back(finde<Optionsfeld>(h, e->halter, 1));
            break;
        case H::Liste: r.push_back(finde<Liste>(h, e->halter, e->index)); break;
        case H::Wahl: r.push_back(finde<Funktionswahl>(h, e->halter, e->index)); break;
        case H::Regler: r.push_back(finde<Schieberegler>(h, e->halter, e->index)); break;
        case H::Verbund:
            if (e->form == F::Zufall) {
                for (const char* n : zufall_kaesten)
                    r.push_back(finde<Kontrollkasten>(h, QString::fromLatin1(n), e->index));
            } else {
                // Index -1 is the compound's box; its value field is txt_cv at the CV number, as
                // in feld.
                r.push_back(finde<Kontrollkasten>(h, e->halter, -1));
                r.push_back(finde<Textfeld>(h, QStringLiteral("txt_cv"), cv));
            }
            break;
        case H::Tabelle:
        case H::Keiner: break;
    }
    return r;
}

// The file text of a CV, read from its holders; empty for a CV with no key.
QString cv_lesen(Cvziel h, int cv, const QLocale& locale) {
    const CvEintrag* e = cv_eintrag(cv);
    if (!e) return QString();
    auto zahl = [](int i) { return QString::number(i); };
    switch (e->form) {
        // A Zahl field goes through zahltext with the locale; a Text field goes out as typed.
        case F::Zahl: return zahltext(feld(h, *e).text(), locale);
        case F::Text: return feld(h, *e).text();
        case F::Kurvenpunkt: {
            const QString& t = feld(h, *e).text();
            // A point whose leading number is below 1, such as "0", is written as "1"; any other
            // point keeps its text.
            return fuehrende_zahl(t) < 1 ? QStringLiteral("1") : t;
        }
        case F::Bits: return zahl(bits_lesen(h, *e));
        case F::Index: return zahl(muss<Liste>(h, e->halter, e->index).list_index());
        case F::IndexOder0: {
            const Liste& l = muss<Liste>(h, e->halter, e->index);
            int i = l.list_index();
            // No selection (-1) or an index past the end of the list writes 0.
            return zahl(i < 0 || i >= l.anzahl() ? 0 : i);
        }
        case F::NauticCode: {
            // With no type chosen the type code of entry 0 is written, never a value
            // of some other key.
            int code = nautic_code(muss<Liste>(h, e->halter, e->index).list_index());
            return zahl(code < 0 ? nautic_codes[0] : code);
        }
        case F::Funktion: return zahl(muss<Funktionswahl>(h, e->halter, e->index).funktion_nr());
        case F::Regler: return zahl(muss<Schieberegler>(h, e->halter, e->index).wert());
        // at() throws for a mask index beyond the masks.
        case F::Maske: return zahl(h.masken.at(size_t(e->index)));
        case F::Null: return QStringLiteral("0");
        case F::KastenZahl:
        case F::KastenText: {
            // A clear box writes 0 whatever the field holds; cv_setzen reads a 0 as a clear box,
            // so the pair comes back as saved.
            if (!muss<Kontrollkasten>(h, e->halter, -1).ist_an()) return QStringLiteral("0");
            const QString& t = feld(h, *e).text();
            return e->form == F::KastenZahl ? zahltext(t, locale) : t;
        }
        case F::Zufall: {
            int summe = 0;
            // Box j of zufall_kaesten gives bit j, so all four on give 15.
            for (int j = 0; j < 4; ++j)
                if (muss<Kontrollkasten>(h, QString::fromLatin1(zufall_kaesten[size_t(j)]), e->index)
                        .ist_an())
                    summe |= 1 << j;
            return zahl(summe);
        }
        case F::Optionsindex:
            // Option 1 selected writes 1, anything else writes 0.
            return muss<Optionsfeld>(h, e->halter, 1).wert() ? QStringLiteral("1")
                                                             : QStringLiteral("0");
    }
    return QString();
}

// Sets bits von_bit..bis_bit of a Bits CV from wert, with the range cut to 0..7; a CV of any other
// form is ignored.
void cv_bits_setzen(Cvziel h, int cv, int wert, int von_bit, int bis_bit) {
    const CvEintrag* e = cv_eintrag(cv);
    if (!e || e->form != F::Bits) return;
    // Through uint16 a negative value keeps its low bits, so -1 sets every bit in the range.
    const unsigned muster = unsigned(std::uint16_t(wert));
    for (int b = std::max(von_bit, 0); b <= std::min(bis_bit, 7); ++b)
        bit_setzen(h, *e, b, (muster >> b) & 1u);
}

// Puts a file value into the CV's holders by its file form, with no read correction; a value that
// gives no integer leaves the integer holders unchanged.
void cv_setzen(Cvziel h, int cv, const QString& dateiwert, const QLocale& locale) {
    const CvEintrag* e = cv_eintrag(cv);
    if (!e) return;
    const auto ganz = [&] { return ganzzahl_aus(dateiwert); };
    switch (e->form) {
        case F::Zahl: feld(h, *e).set_text(zahltext(dateiwert, locale)); break;
        case F::Text:
        case F::Kurvenpunkt: feld(h, *e).set_text(dateiwert); break;
        case F::Bits:
            // All eight bits are applied: a file value of 12 on CV004 turns boxes 2 and 3 on and
            // clears the other boxes.
            if (auto z = ganz()) cv_bits_setzen(h, cv, *z, 0, 7);
            break;
        case F::Index:
            if (auto z = ganz()) liste_setzen(muss<Liste>(h, e->halter, e->index), *z);
            break;
        case F::IndexOder0:
            // "None" is stored as 0 in this form.
            if (auto z = ganz()) liste_setzen(muss<Liste>(h, e->halter, e->index), *z < 0 ? 0 : *z);
            break;
        case F::NauticCode:
            if (auto z = ganz()) {
                int i = nautic_index(*z);
                // A code with no list entry leaves the list as it was.
                if (i >= 0) liste_setzen(muss<Liste>(h, e->halter, e->index), i);
            }
            break;
        case F::Funktion:
            if (auto z = ganz()) muss<Funktionswahl>(h, e->halter, e->index).set_funktion_nr(*z);
            break;
        case F::Regler:
            if (auto z = ganz()) {
                auto& s = muss<Schieberegler>(h, e->halter, e->index);
                // A value outside the slider's own range is dropped.
                if (*z >= s.minimum() && *z <= s.maximum()) s.set_wert(*z);
            }
            break;
        case F::Maske:
            // Mask values are stored as int16; at() throws for an index beyond the masks.
            if (auto z = ganz()) h.masken.at(size_t(e->index)) = std::int16_t(*z);
            break;
        case F::Null: break;
        case F::KastenZahl:
        case F::KastenText: {
            auto& kasten = muss<Kontrollkasten>(h, e->halter, -1);
            // The box follows whether the leading number is 0, and its field gets either the row's
            // box-clear text or the number in the locale's form: "0" on CV214 clears the box and
            // shows 10.
            double n = fuehrende_zahl(dateiwert);
            if (n == 0) {
                kasten.set_wert(0);
                feld(h, *e).set_text(e->lese_vorgabe);
            } else {
                kasten.set_wert(1);
                feld(h, *e).set_text(zahl_regional(n, locale));
            }
            break;
        }
        case F::Zufall:
            if (auto z = ganz())
                for (int j = 0; j < 4; ++j)
                    muss<Kontrollkasten>(h, QString::fromLatin1(zufall_kaesten[size_t(j)]), e->index)
                        .set_wert((*z >> j) & 1);
            break;
        case F::Optionsindex:
            // Only 0 or 1 selects an option of the pair; any other value changes nothing.
            if (auto z = ganz(); z && (*z == 0 || *z == 1))
                muss<Optionsfeld>(h, e->halter, *z).set_wert(true);
            break;
    }
}

// Sets a new project's value of a CV from its New rule; Behalten CVs and CVs with no key stay as
// they are.
void cv_neu(Cvziel h, int cv, const QLocale& locale) {
    const CvEintrag* e = cv_eintrag(cv);
    if (!e) return;
    switch (e->neu) {
        case NeuArt::Behalten: return;
        case NeuArt::Bits:
            for (int b = 0; b < 8; ++b) {
                // Only bits that are in one of the masks are touched, and a bit in both masks is
                // set.
                const bool loeschen = (e->neu_loeschen >> b) & 1, setzen = (e->neu_setzen >> b) & 1;
                if (!loeschen && !setzen) continue;
                Bithalter bh = bithalter(h, *e, b);
                // Box bits follow the masks; group options are only ever selected, never cleared,
                // and '1' pair bits are left alone.
                if (bh.art == 'k' || bh.art == 'r')
                    gesetzt(bh.kasten, *e).set_wert(setzen ? 1 : 0);
                else if ((bh.art == 'g' || bh.art == 'a') && setzen)
                    gesetzt(bh.option, *e).set_wert(true);
            }
            return;
        case NeuArt::Wert:
        case NeuArt::Regional: break;
    }
    QString w = e->neu_wert;
    // CV082's 142.5 becomes 142,5 under a locale with a decimal comma.
    if (e->neu == NeuArt::Regional) w.replace(QLatin1Char('.'), dezimaltrenner(locale));
    switch (e->art) {
        case H::Feld: feld(h, *e).set_text(w); break;
        // toInt gives 0 for a text that is no number; liste_setzen then applies it only if the
        // list has that index.
        case H::Liste: liste_setzen(muss<Liste>(h, e->halter, e->index), w.toInt()); break;
        case H::Wahl: {
            auto& p = muss<Funktionswahl>(h, e->halter, e->index);
            p.set_funktion_nr(w.toInt());
            if (w.toInt() == 0) p.set_caption(QStringLiteral("-"));
            break;
        }
        // Mask CVs store the value directly: CV728..748 in steps of 2 put their eleven values in
        // turn into masks 0..10.
        case H::Tabelle: h.masken.at(size_t(e->index)) = std::int16_t(w.toInt()); break;
        // Every other holder kind goes through cv_setzen as if the value came from a file.
        default: cv_setzen(h, cv, w, locale); break;
    }
}

// The entry that describes txt_cv field n: the keyed entry when it is a txt_cv field or a box with
// its field, else a keyless entry for n, else null. CV350 is keyed as H::Keiner, so field 350
// resolves to the keyless entry with range 1 - 36.
const CvEintrag* txt_cv_eintrag(int n) {
    const CvEintrag* e = cv_eintrag(n);
    const bool kasten_mit_feld = e && (e->form == F::KastenZahl || e->form == F::KastenText);
    if (e && ((e->art == H::Feld && e->halter == QLatin1String("txt_cv")) || kasten_mit_feld)) return e;
    for (const auto& o : katalog().ohne_schluessel)
        if (o.cv == n) return &o;
    return nullptr;
}

// Writes each non-empty layout text into its field, keyed entries first and then keyless ones;
// feld throws if an entry with a layout text has no field.
void layout_setzen(Cvziel h) {
    auto setzen = [&](const CvEintrag& e) {
        if (!e.layout.isEmpty()) feld(h, e).set_text(e.layout);
    };
    for (const auto& e : cv_katalog()) setzen(e);
    for (const auto& e : katalog().ohne_schluessel) setzen(e);
}

// Loads one file value: a read rule other than Dateiform sets the field and returns; a Dateiform
// entry goes on by holder kind, and whatever is left reaches cv_setzen, corrected first when the
// entry has a correction. version_plk only feeds the renumbering.
void cv_einlesen(Cvziel h, int cv, const QString& w, int version_plk, const QLocale& locale) {
    const CvEintrag* e = cv_eintrag(cv);
    if (!e) return;
    using K = Lesekorrektur;
    // EinsZuNull turns -1 into 0 and NegativZuNull turns any negative value into 0; every other
    // value passes unchanged.
    const auto korrigiert = [&](std::optional<int> z) -> std::optional<int> {
        if (z && e->korrektur == K::EinsZuNull && *z == -1) return 0;
        if (z && e->korrektur == K::NegativZuNull && *z < 0) return 0;
        return z;
    };
    switch (e->lesen) {
        case Leseart::Dateiform: break;
        case Leseart::Zahltext: feld(h, *e).set_text(zahltext(w, locale)); return;
        case Leseart::Roh: {
            auto& f = feld(h, *e);
            if (e->korrektur == K::NullWirdVorgabe) {
                const auto z = regionale_zahl(w, locale);
                // CV401 reads "0" or an unreadable value as 2 and keeps any other text exactly as
                // it is.
                f.set_text(!z || *z == 0 ? e->lese_vorgabe : w);
                return;
            }
            f.set_text(rohtext(w, e->lese_vorgabe));
            // With EinsWirdNeu a value reading as 1 becomes the CV's New value, so CV130 gets 60
            // and CV131 gets 20.
            if (e->korrektur == K::EinsWirdNeu && regionale_zahl(f.text(), locale) == 1.0)
                f.set_text(e->neu_wert);
            return;
        }
        case Leseart::Zahl: {
            const double z = fuehrende_zahl(w);
            // CV098 with min 60 reads 40 as 150, and CV210 reads 0 as 100.
            const bool ersetzen = z < e->lese_min || (e->korrektur == K::NullWirdVorgabe && z == 0);
            feld(h, *e).set_text(ersetzen ? e->lese_vorgabe : zahl_regional(z, locale));
            return;
        }
        case Leseart::Dezimal:
        case Leseart::Textdezimal: {
            const std::optional<double> z = e->lesen == Leseart::Dezimal
                                                ? regionale_zahl(w, locale)
                                                : std::optional<double>(zahl_aus_text(w));
            // CV096 reads 2.5 as 1.5 because it is above 2; an unreadable value also takes the
            // read default.
            const double v = (!z || *z > e->lese_max || *z < e->lese_min) ? e->lese_vorgabe.toDouble() : *z;
            QString t = formatieren(v, 1, e->nachkommastellen);
            // The point is swapped for the locale's decimal separator.
            feld(h, *e).set_text(t.replace(QLatin1Char('.'), dezimaltrenner(locale)));
            return;
        }
        case Leseart::Vierstellig:
            // The PIN keeps its leading zeros on screen.
            if (auto z = korrigiert(ganzzahl_aus(w))) feld(h, *e).set_text(formatieren(*z, 4, 0));
            return;
    }
    switch (e->art) {
        case H::Liste:
            if (e->form == F::Index || e->form == F::IndexOder0) {
                // An index the list does not have is skipped; -1 selects no entry.
                auto& l = muss<Liste>(h, e->halter, e->index);
                auto z = korrigiert(ganzzahl_aus(w));
                // FremdZuNull turns no selection or an index the list lacks into entry 0 instead
                // of skipping it.
                if (z && e->korrektur == K::FremdZuNull && (*z == -1 || *z >= l.anzahl())) z = 0;
                // NurNull accepts only 0; any other value leaves the list unchanged.
                if (z && e->korrektur == K::NurNull && *z != 0) z.reset();
                // ZuLetztem clamps an index that is too large to the last entry: with 3 entries, 7
                // becomes 2.
                if (z && e->korrektur == K::ZuLetztem && *z >= l.anzahl()) z = l.anzahl() - 1;
                // Renumbering comes after the corrections, so a -1 has already become 0 by then.
                if (z && e->umnummern == Umnummerung::Ausgang) z = convert_ausgang(*z, version_plk);
                if (z && *z >= -1 && *z < l.anzahl()) l.set_list_index(*z);
                return;
            }
            // Any other list form, such as NauticCode, goes on to cv_setzen.
            break;
        case H::Wahl:
            // A picker holds a function number: one no function has is skipped.
            if (auto z = korrigiert(ganzzahl_aus(w))) {
                const int nr = e->umnummern == Umnummerung::Funktion ? convert_funktion(*z, version_plk) : *z;
                // The bound applies to the number after renumbering.
                if (nr >= 0 && nr <= editoren::funktionen::hoechste_funktion)
                    muss<Funktionswahl>(h, e->halter, e->index).set_funktion_nr(nr);
            }
            return;
        case H::Regler: {
            // A position outside the slider's own range is skipped.
            auto& s = muss<Schieberegler>(h, e->halter, e->index);
            if (auto z = ganzzahl_aus(w)) {
                // Only rows built with grenzen have finite bounds; on the others every value goes
                // straight to the slider's own check.
                const int v = (*z < e->lese_min || *z > e->lese_max) ? e->lese_vorgabe.toInt() : *z;
                if (v >= s.minimum() && v <= s.maximum()) s.set_wert(v);
            }
            return;
        }
        default: break;
    }
    if (e->korrektur != K::Keine) {
        // Re-formed with QString::number, so only the corrected integer reaches cv_setzen and any
        // text after the leading number is dropped.
        if (auto z = korrigiert(ganzzahl_aus(w))) cv_setzen(h, cv, QString::number(*z), locale);
        return;
    }
    // With no correction the file text goes to cv_setzen unchanged.
    cv_setzen(h, cv, w, locale);
}

}  // namespace projekt
