#pragma once
// Whole files in and out, for tests that look at the bytes a command wrote.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testhilfen {

// The file's bytes; empty when it cannot be read.
inline QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

}  // namespace testhilfen
