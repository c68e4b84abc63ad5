#pragma once
// What the sequence editors share: the export and import dialogs, writing and reading
// the TAB-separated sequence files, and the refusal of a file that does not fit.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren::sequenzdateien {

// The save dialog for an export (start folder sequenz_ordner). Empty when cancelled or
// when the folder is read-only (outside a "Desktop" path), which the warning tells.
QString exportpfad(hauptfenster::Hauptfenster& h, const QString& endung, int filtertext);
// The open dialog for an import; empty when cancelled.
QString importpfad(hauptfenster::Hauptfenster& h, const QString& endung, int filtertext);

// Writes the file through a temporary one; a failure is told with the file's name.
// On success sequenz_ordner becomes the file's folder.
bool schreiben(hauptfenster::Hauptfenster& h, const QString& pfad, const QByteArray& inhalt);
// The lines of a sequence file (CR LF, CR or LF ends a line). A file that cannot be read
// (or is far too large to be one) is told and gives std::nullopt.
std::optional<QStringList> zeilen_lesen(hauptfenster::Hauptfenster& h, const QString& pfad);
// Tells that the file does not fit, naming the first line (1-based) that does not.
void ablehnen(hauptfenster::Hauptfenster& h, const QString& pfad, int zeile);
// The import went through: sequenz_ordner becomes the file's folder.
void gelesen(hauptfenster::Hauptfenster& h, const QString& pfad);

// An export: the save dialog, then the file's text (made once a path is chosen) written
// in the ANSI code page.
void exportieren(hauptfenster::Hauptfenster& h, const QString& endung, int filtertext,
                 const std::function<QString()>& text);
// An import up to the change: the open dialog and the file's lines, which lesen checks
// whole (giving the first line that does not fit, or 0); a refusal is told. The path of a
// file that fits; empty when there is nothing to take.
QString importieren(hauptfenster::Hauptfenster& h, const QString& endung, int filtertext,
                    const std::function<int(const QStringList&)>& lesen);

// The TAB-separated fields of a line, without the empty field after a closing TAB.
QStringList felder(const QString& zeile);
// A whole number written as digits only (blanks around allowed).
std::optional<int> ganzzahl(const QString& text);

}  // namespace editoren::sequenzdateien
