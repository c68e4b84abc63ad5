#pragma once
// Language files, the text table and the table of language texts the main window
// and the function selection dialog show.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <set>
#include <vector>

namespace hauptfenster {

class Hauptfenster;
}
namespace formular {
class Formular;
}
namespace hauptfenster {

constexpr int sprachtext_max = 750;
// A language file of 751 texts takes some 100 KB; a file bigger than this is not read.
inline constexpr qint64 groesste_sprachdatei = 2 * 1024 * 1024;
using Sprachtabelle = std::array<QString, sprachtext_max + 1>;

// A language file (Windows-1252 bytes) as entry number -> text. Lines end at CR LF,
// a lone CR or a lone LF; a line without "=" is skipped; the number is the one at the
// start of the text before the first "=" (blanks around it ignored, none counts as 0);
// the text is everything after the first "=" with every TAB removed. Numbers outside
// 0..750 are skipped; a later line with the same number wins.
std::map<int, QString> sprachdatei_lesen(QByteArrayView bytes);

// Replaces only the entries the file defined; the others keep what they hold.
void sprachtexte_setzen(Sprachtabelle& tabelle, const std::map<int, QString>& eintraege);

// The language name becomes part of a file name: no path separator, no "..", no
// control character, not empty.
bool sprachname_zulaessig(const QString& name);

// --- What sprache_anwenden writes, as data.

// A value the window holds at the moment the language is applied.
enum class Sprachwert {
    keiner,
    a_seq_nr,        // number of the shown output sequence
    sd_groesse_gb,   // card size in 10^9 bytes, whole, shown with one decimal
    ausgang_zusatz,  // " (Sound, Prop[, TRUPO][, Nautic])" of the output lists
};

// One piece of a text: a language text (nr >= 0, with every `ersetze` replaced by
// `durch`), a literal, or a window value.
struct Textstueck {
    int nr = -1;
    QString wort;
    Sprachwert wert = Sprachwert::keiner;
    QString ersetze;
    QString durch;
};
using Textrezept = std::vector<Textstueck>;

enum class Spracheigenschaft {
    Caption,       // caption of a menu item, frame, label, box, option, button
    Tooltip,
    Reiter,        // caption of tab `teil` of a tab strip
    Eintrag,       // entry `teil` of a list, set in place (selection kept, nothing fires)
    Fenstertitel,  // caption of the form itself
};

// Name of the main window's form; the other targets name their own form.
inline const QString hauptformular = QStringLiteral("frm_main");

struct Sprachzuordnung {
    QString formular = hauptformular;  // the form that holds the control
    QString name;
    int index = -1;
    Spracheigenschaft eigenschaft = Spracheigenschaft::Caption;
    int teil = 0;
    Textrezept text;
};

// Every assignment in the order it is written.
const std::vector<Sprachzuordnung>& sprachzuordnungen();

// Layout positions that depend on the language: the number fields inside or after the
// sentences of two check box captions.
struct Sprachlage {
    QString sprache;
    int blinker_abstand;   // txt_cv(200).left = chk_blinker_auto_off.left + this
    int cv201_links;       // txt_cv(201).left
    int anker_abstand;     // txt_cv(214).left = chk_anker_auto.left + this
    int label207_abstand;  // Label1(207).left = txt_cv(214).left + this
    int anker_breite;      // chk_anker_auto.width
};
const std::vector<Sprachlage>& sprachlagen();

// The text a recipe gives in this window now.
QString text_zusammensetzen(const Hauptfenster& h, const Textrezept& rezept);

// Writes every assignment whose control exists; others are skipped. With a form name,
// only the assignments of that form (a window made after the language was applied).
void sprachtexte_schreiben(Hauptfenster& h, const QString& nur_formular = {});
void sprachlage_setzen(Hauptfenster& h, const QString& sprache);

// The form a target names: the main window itself, or the newest form of that name
// (nullptr while no such form exists).
formular::Formular* sprachformular(const Hauptfenster& h, const QString& name);

// Controls named by the assignments and layout positions that the window (or another
// form) does not hold yet, or holds as another kind: "name(index)" once each, those of
// other forms as "form.name(index)", a form that does not exist by its name.
QStringList fehlende_sprachziele(const Hauptfenster& h);

// Every language text number the assignments use.
std::set<int> sprachzuordnung_textnummern();

}  // namespace hauptfenster
