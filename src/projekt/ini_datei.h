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
// Costs: lookups and writes are hash lookups; a write into an existing section adds one line
// record. The text read is kept as it was decoded, and a line that is not changed is a slice
// of it: each section and key line costs a small fixed record (some 70 bytes with its share
// of the indexes), a run of other lines one record, so a file at the size limit of many tiny
// sections stays within a small multiple of its size. A later section of a name, never read
// or written, is kept as a run of text and costs no records of its own.

#include "projekt/datei_lesen.h"
#include "projekt/ganzdatei.h"

#include <QByteArray>
#include <QByteArrayView>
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
    // One line, or a run of lines that no lookup uses (comments, blanks, lines of a later
    // section of a name), as a slice of the text read or as a text of its own.
    struct Zeile {
        qsizetype ab = 0;         // slices: where the text starts in quelle_; own: index in eigene_
        qint32 laenge = 0;        // slices: characters (own texts: their whole length)
        qint32 abschnitt = 0;     // the section the line belongs to
        qint32 wert_ab = -1;      // key lines: where the value starts in the text; else -1
        qint32 name_ab = 0;       // key lines: the key name as written; header lines: the
        qint32 name_laenge = 0;   // section name
        bool eigen = false;       // the text is eigene_[ab]
        bool geloescht = false;   // removed by entfernen (keeps the indexes of later lines)
    };
    struct Abschnitt {
        qint32 kopf = -1;      // its header line; -1 for the lines before the first header
        qint32 erste = 0;      // its lines as read: [erste, ende) in zeilen_
        qint32 ende = 0;
        qint32 einfuege = 0;   // a new key goes before line `einfuege`: after the last key line
        qint32 zusatz = -1;    // lines added since: index in zusaetze_, -1 when none
    };
    // Lines added to a section after reading: new keys at its insertion point, and the blank
    // line before a new section at its very end.
    struct Zusatz {
        std::vector<qint32> eingefuegt;
        std::vector<qint32> angehaengt;
    };
    // An open-addressing index of line or section numbers (+1; 0 empty, -1 a removed entry):
    // no allocation per entry, so a hundred thousand sections cost a few bytes each.
    struct Tafel {
        std::vector<qint32> plaetze;
        qsizetype belegt = 0;
    };

    QStringView text(const Zeile& z) const;
    QStringView name(const Zeile& z) const { return text(z).sliced(z.name_ab, z.name_laenge); }
    size_t abschnitt_hash(QStringView name) const;
    size_t schluessel_hash(qint32 abschnitt, QStringView name) const;
    qint32 finden(QStringView abschnitt) const;  // the section's index, -1 when missing
    qint32 zeile_finden(qint32 abschnitt, QStringView schluessel) const;  // -1 when missing
    template <typename Passt>
    static qsizetype platz_suchen(const Tafel& t, size_t hash, Passt passt);
    template <typename Hash>
    static void eintragen(Tafel& t, size_t hash, qint32 wert, Hash hash_von);
    template <typename F>
    void fuer_zeilen(const Abschnitt& a, F f) const;  // f(line index) in the order written
    qint32 abschnitt_anlegen(const QString& name);
    qint32 neue_zeile(qint32 abschnitt, QString text, qint32 name_laenge, qint32 wert_ab);
    void zeile_lesen(qsizetype ab, qsizetype laenge);
    void schluessel_eintragen(qint32 zeile);

    Kodierung kodierung_;
    bool mit_bom_ = false;
    QString quelle_;                // the text read
    std::vector<QString> eigene_;   // texts of the lines written or added since
    std::vector<Zeile> zeilen_;     // every line record, in the order read, then as added
    std::vector<Abschnitt> abschnitte_;  // [0] holds the lines before the first header
    std::vector<Zusatz> zusaetze_;
    Tafel abschnitt_tafel_;   // folded section name → the first section of that name
    Tafel schluessel_tafel_;  // section and folded key name → its first line
    bool ueberspringen_ = false;  // while reading: the lines of a later section of a name
};

}  // namespace projekt
