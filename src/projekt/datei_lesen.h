#pragma once
// Reading a whole file into memory, never more than a real file of its kind holds: a
// settings file, language file or project file of gigabytes would take the machine's
// memory and minutes at every start.

#include <QByteArray>
#include <QString>

namespace projekt {

struct Dateiinhalt {
    enum class Stand {
        Gelesen,
        Fehlt,       // no such file
        KeineDatei,  // a folder, a device or a FIFO: opening one could block or read without end
        ZuGross,     // larger than the limit; nothing was read
        Fehler,      // it could not be opened or read; grund says why
    };
    Stand stand = Stand::Fehlt;
    QByteArray daten;  // the whole file when Gelesen, else empty
    QString grund;     // the system's reason for Fehler
};

// Reads the file at pfad when it holds at most `hoechstens` bytes. A file that grows past
// the limit while it is read counts as too big.
Dateiinhalt datei_lesen(const QString& pfad, qint64 hoechstens);

// A limit in words for messages: whole MiB as "4 MB", else in KB or bytes.
QString groesse_in_worten(qint64 bytes);

// The message for a file over its limit: `vorlage` (the language's text, "%1" for the limit),
// a blank line and the path. An English text stands in for a vorlage without "%1", so the
// message is never empty, also when the file refused is the language file itself.
QString zu_gross_meldung(const QString& vorlage, const QString& pfad, qint64 hoechstens);

}  // namespace projekt
