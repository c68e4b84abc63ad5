#pragma once
// Windows-1252 ("ANSI") text, the encoding of project, settings and language files on every
// platform, so that files move between systems unchanged.
//
// Our own table, not the system's code page:
// - 0x00..0x7F and 0xA0..0xFF are the same code points in Unicode (Latin-1).
// - 0x80..0x9F hold the 27 characters of Windows-1252 (0x80 = "€", 0x8A = "Š", 0x99 = "™", ...).
// - The five bytes that Windows-1252 leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, are read
//   as the C1 control characters of the same number (U+0081, ...) and those characters are
//   written back as the same byte, so every byte of a file survives reading and writing.
// - Any other character (Greek, CJK, an emoji, the remaining C1 controls U+0080..U+009F whose
//   byte means something else in 1252, a lone surrogate) is written as one '?'.
// Hence aus_ansi(in_ansi(b)) == b for every byte string b.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace projekt {

// The text as Windows-1252 bytes; one byte per character, '?' for a character outside the table
// (a character beyond U+FFFF, two UTF-16 units, also gives one '?').
QByteArray in_ansi(const QString& text);

// Windows-1252 bytes as text; every byte gives exactly one character.
QString aus_ansi(QByteArrayView bytes);

// Whether in_ansi keeps every character of the text (aus_ansi(in_ansi(t)) == t).
bool in_ansi_haltbar(const QString& text);

// The characters of the text that in_ansi turns into '?', each once, in the order they
// first occur (a character beyond U+FFFF as its two UTF-16 units).
QStringList nicht_in_ansi(const QString& text);

// A file name the project file can hold for `name`: every character in Windows-1252 stays,
// any other becomes its plain letters or digits where it has some in Windows-1252 ("č" ->
// "c", "ł" -> "l", "ﬁ" -> "fi"), else one '_' ("Ж", an emoji). A replacement is only
// letters, digits or '_', never a separator, a colon or a '?'; a name the file holds
// already comes back unchanged.
QString ansi_dateiname(const QString& name);

}  // namespace projekt
