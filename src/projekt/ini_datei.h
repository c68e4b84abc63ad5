#pragma once
// An INI document in memory: the project file and soundmodul.ini.
//
// The file is parsed once; lookups and writes then follow the rules of the Windows profile
// functions that these files were always read and written with (QSettings does not).
//
// Lines (ends CR LF, lone CR or lone LF; every line is written back with CR LF):
// - blank line: nothing but blanks (space, tab);
// - section header: optional blanks, "[", the name, "]" — the name runs to the first "]" and its
//   surrounding blanks are dropped; anything after the "]" is ignored;
// - comment: optional blanks, then ";";
// - key line: a key name (blanks around it dropped), "=", the value (everything up to the line
//   end; ";" in a value is part of it, there are no trailing comments);
// - anything else ("[" without "]", a line without "=", an empty key name) is kept and ignored.
// Key lines before the first section header are kept and never found.
//
// Lookup (wert):
// - section and key names are compared without regard to letter case;
// - the first section of a name is the section: later sections of the same name are kept in
//   the file but neither read nor written (as the profile functions do);
// - within the section the first line of a key wins;
// - blanks around the value and then one pair of enclosing double quotes are dropped
//   (`"  a "` gives `  a `); a value of a single `"` stays as it is;
// - the value ends at its first NUL character and is cut to `puffer - 1` characters;
// - a missing section or key gives the caller's default (cut the same way); a key with an
//   empty value is not missing.
//
// Writing (setzen) keeps every line it does not change, byte for byte:
// - an existing key: its (first) line becomes `name=value`, the name spelled as in the file;
// - a new key in an existing section: a new line `key=value` after the section's last key
//   line (comments and blank lines that follow it stay below the new key);
// - a new section: a blank line (unless the document is empty or already ends with one), the
//   header `[name]`, then the key.
// So a document built only by setzen reads:
//     [A]\r\n a=1\r\n b=2\r\n \r\n [B]\r\n c=3\r\n
// (without the blanks shown here). A CR or LF in a value would end the line and break the
// file, so each is written as a blank; values that begin or end with blanks or are wholly
// enclosed in double quotes are written as given and read back without them.
//
// Costs: lookups and writes are hash lookups; a write into an existing section moves only the
// non-key lines after its last key. Each key line and section costs a record of its own,
// some ten times its length in memory, which is why files are read up to a limit. A later
// section of a name, never read or written, is kept as text and costs no key records.

#include "projekt/datei_lesen.h"
#include "projekt/ganzdatei.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace projekt {

// Buffer sizes of the callers (the value keeps at most puffer - 1 characters).
inline constexpr int puffer_projekt = 300;        // ordinary project values
inline constexpr int puffer_lang = 65535;         // the project note and the output names
inline constexpr int puffer_einstellungen = 255;  // soundmodul.ini

// The largest file read unless the caller says less: a project file with every value at the
// length its reader takes (2509 values, the note and 18 output names of 65534 characters)
// stays near 2 MB; real ones are under 100 KB.
inline constexpr qint64 groesste_ini_datei = 4 * 1024 * 1024;

enum class Kodierung {
    Ansi,  // Windows-1252 (projekt/ansi_text.h): project files, soundmodul.ini on Windows
    Utf8,  // soundmodul.ini elsewhere; a file that is not valid UTF-8 is read as Windows-1252
};

class IniDatei {
public:
    explicit IniDatei(Kodierung kodierung = Kodierung::Ansi);

    // Reads the file at `pfad`. A missing file is an empty document and no error. A file that
    // exists but cannot be read, is no regular file or is larger than `hoechstens` bytes is
    // also an empty document, and `fehler` (when given) gets the reason — a caller that saves
    // such a document would replace the unread file. `stand` (when given) tells which.
    static IniDatei lesen(const QString& pfad, Kodierung kodierung = Kodierung::Ansi,
                          QString* fehler = nullptr, qint64 hoechstens = groesste_ini_datei,
                          Dateiinhalt::Stand* stand = nullptr);
    static IniDatei aus_bytes(QByteArrayView bytes, Kodierung kodierung = Kodierung::Ansi);

    // The value of a key by the lookup rules above.
    QString wert(const QString& abschnitt, const QString& schluessel, const QString& vorgabe = {},
                 int puffer = puffer_projekt) const;
    bool hat_schluessel(const QString& abschnitt, const QString& schluessel) const;
    bool hat_abschnitt(const QString& abschnitt) const;
    // Section names as written in the file, in file order, each name once.
    QStringList abschnitte() const;
    // Key names of a section as written, in file order, each name once; empty when missing.
    QStringList schluessel(const QString& abschnitt) const;

    // Writes one key by the writing rules above.
    void setzen(const QString& abschnitt, const QString& schluessel, const QString& wert);
    // Removes the first line of the key (a later line of the same key is then found);
    // false when there was none.
    bool entfernen(const QString& abschnitt, const QString& schluessel);

    // The whole document, CR LF after every line, in the document's encoding (a UTF-8 file
    // read with a byte-order mark gets it back).
    QByteArray als_bytes() const;
    // Writes the document to `pfad` whole (projekt::Ganzdatei): the old file is replaced only
    // by a complete new one on the device. On failure the old file is unchanged,
    // the result is false and `fehler` (when given) says why.
    bool speichern(const QString& pfad, QString* fehler = nullptr) const;
    // The same with the reason kept; on the card (karte) held to its rules (ganzdatei.h).
    Ablagefehler schreiben(const QString& pfad, std::optional<Karte> karte = std::nullopt) const;

    Kodierung kodierung() const { return kodierung_; }
    void kodierung_setzen(Kodierung kodierung) { kodierung_ = kodierung; }

private:
    struct Zeile {
        QString text;             // the line as it is written out, without its line end;
                                  // a run of lines that are no key lines, joined by CR LF
        qsizetype wert_ab = -1;   // key lines: where the value starts in `text`; else -1
        int name_ab = 0;          // key lines: the key name as written, within `text`
        int name_laenge = 0;
        bool geloescht = false;   // removed by entfernen (keeps the indexes of later lines)
        QStringView name() const { return QStringView(text).sliced(name_ab, name_laenge); }
    };
    struct Abschnitt {
        QString kopf;   // the header line as written; empty for the lines before the first one
        QString name;   // the section name as written
        bool gilt = false;  // the first section of its name (the one lookups and writes use)
        std::vector<Zeile> zeilen;
        QHash<QString, qsizetype> schluessel_index;  // folded key name → its first line
        qsizetype einfuege_stelle = 0;  // a new key goes here: after the last key line
    };

    static QString falten(QStringView name);
    const Abschnitt* finden(const QString& abschnitt) const;
    const Zeile* zeile_finden(const QString& abschnitt, const QString& schluessel) const;
    Abschnitt& abschnitt_anlegen(const QString& name);
    void zeile_anhaengen(const QString& text);

    Kodierung kodierung_;
    bool mit_bom_ = false;
    std::vector<Abschnitt> abschnitte_;  // [0] holds the lines before the first header
    QHash<QString, qsizetype> abschnitt_index_;  // folded section name → its first section
};

}  // namespace projekt
