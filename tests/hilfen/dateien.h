#pragma once
// Whole files in and out, for tests that look at the bytes a command wrote.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <map>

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

// Every file below a folder with its content, to see that nothing else changed.
inline std::map<QString, QByteArray> baum(const QString& ordner) {
    std::map<QString, QByteArray> m;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m[p] = lesen(p);
    }
    return m;
}

}  // namespace testhilfen
