/*
 * Checks the program's layering by scanning every .cpp and .h file under a source folder and
 * giving each a layer by its first folder. Includes are judged against the header names found in
 * the Qt include folder for each checked module, the system header patterns and the folders of
 * other layers. Outside the platform layer, uses of the listed system classes are reported too.
 * Comments, and for the class scan also literals, are blanked first, so only code counts. Reports
 * that match an allowed exception are dropped, and every exception that matched nothing is
 * reported in turn.
 */
#include "architektur/schichten.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace architektur {

namespace {

enum class Schicht { Kern, Plattform, Oberflaeche, Programm };

const QStringList kern_ordner{"formular", "projekt", "hauptfenster", "editoren", "sound", "datenkabel"};

// Widgets and printing: only the views and the program.
const QStringList widget_module{"QtWidgets", "QtPrintSupport", "QtOpenGLWidgets", "QtMultimediaWidgets"};
// Drawing and the desktop: also the platform layer.
const QStringList gui_module{"QtGui", "QtOpenGL"};
// Devices, sound and network: the platform layer only.
const QStringList system_module{"QtSerialPort", "QtMultimedia", "QtNetwork", "QtDBus"};

// Classes of Qt Core and Gui that reach the system: the platform layer only.
const QStringList system_klassen{"QStorageInfo",   "QProcess",      "QDesktopServices",
                                 "QSerialPort",    "QSerialPortInfo", "QAudioSink",
                                 "QAudioSource",   "QMediaDevices", "QSoundEffect",
                                 "QNetworkAccessManager"};

// System headers, compared without regard to case ("Windows.h").
const QStringList system_koepfe{
    "unistd.h",  "fcntl.h",    "termios.h", "dirent.h",   "poll.h",     "pwd.h",
    "grp.h",     "dlfcn.h",    "pthread.h", "signal.h",   "sys/*",      "linux/*",
    "asm/*",     "windows.h",  "win*.h",    "shlobj.h",   "shellapi.h", "mmsystem.h",
    "io.h",      "direct.h",   "conio.h",   "setupapi.h", "ws2tcpip.h", "IOKit/*",
    "CoreFoundation/*"};

std::optional<Schicht> schicht_von(const QString& datei) {
    const QString erster = datei.section(QLatin1Char('/'), 0, 0);
    // A path without a folder is a file at the top of the source folder.
    if (!datei.contains(QLatin1Char('/'))) return Schicht::Programm;  // main.cpp
    if (kern_ordner.contains(erster)) return Schicht::Kern;
    if (erster == QLatin1String("plattform")) return Schicht::Plattform;
    if (erster == QLatin1String("oberflaeche")) return Schicht::Oberflaeche;
    // Files in a folder of no known layer are reported by the caller, not skipped.
    return std::nullopt;
}

// Header names of each Qt module, from its folder.
std::map<QString, QSet<QString>> modulkoepfe(const QString& qt_koepfe) {
    // For each checked module, the file names in its include folder, e.g. the bare class headers;
    // a missing folder gives an empty set.
    std::map<QString, QSet<QString>> m;
    for (const QStringList* liste : {&widget_module, &gui_module, &system_module})
        for (const QString& modul : *liste) {
            QSet<QString>& namen = m[modul];
            for (const QString& n : QDir(qt_koepfe + "/" + modul).entryList(QDir::Files)) namen.insert(n);
        }
    return m;
}

// The Qt module a header belongs to, among the ones checked; empty for any other.
QString modul_von(const QString& kopf, const std::map<QString, QSet<QString>>& module) {
    const QString erster = kopf.section(QLatin1Char('/'), 0, 0);
    // "QtWidgets/QWidget" is placed by its folder alone, and only when that folder is a checked
    // module.
    if (kopf.contains(QLatin1Char('/'))) return module.count(erster) ? erster : QString();
    // A bare name takes the first module in the map's sorted order that lists it.
    for (const auto& [modul, namen] : module)
        if (namen.contains(kopf)) return modul;
    return QString();
}

// A pattern holds at most one "*", which stands for any text.
bool ist_systemkopf(const QString& kopf) {
    for (const QString& muster : system_koepfe) {
        const qsizetype stern = muster.indexOf(QLatin1Char('*'));
        // The size test keeps the prefix and suffix from overlapping, e.g. "win*.h" matches
        // "WinSock2.h" but not "winh".
        if (stern < 0 ? kopf.compare(muster, Qt::CaseInsensitive) == 0
                      : kopf.size() >= muster.size() - 1 &&
                            kopf.startsWith(muster.left(stern), Qt::CaseInsensitive) &&
                            kopf.endsWith(muster.mid(stern + 1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Why this header may not be included by a file of that layer; empty when it may.
QString kopf_verboten(Schicht s, const QString& kopf, const std::map<QString, QSet<QString>>& module) {
    const QString modul = modul_von(kopf, module);
    const bool kern = s == Schicht::Kern;
    if (!modul.isEmpty()) {
        // Widget modules are open to the views and the program only, Gui modules to all but the
        // core, and system modules to the platform layer alone; the module reason comes before the
        // others.
        if (widget_module.contains(modul) && (kern || s == Schicht::Plattform))
            return modul + " header";
        if (gui_module.contains(modul) && kern) return modul + " header";
        if (system_module.contains(modul) && s != Schicht::Plattform) return modul + " header";
    }
    // Covers including a system class by its own header name as well as the OS headers.
    if (s != Schicht::Plattform && (ist_systemkopf(kopf) || system_klassen.contains(kopf)))
        return "system header";
    if (kopf.startsWith(QLatin1String("oberflaeche/")) && (kern || s == Schicht::Plattform))
        return "header of the views";
    if (kopf.startsWith(QLatin1String("plattform/")) && kern) return "header of the platform layer";
    return QString();
}

}  // namespace

QString ohne_kommentare(const QString& text, bool auch_literale) {
    QString t = text;
    const qsizetype n = t.size();
    // Blanked characters become spaces but newlines stay, so text length, offsets and line numbers
    // match the original.
    auto leeren = [&](qsizetype von, qsizetype bis) {
        for (qsizetype i = von; i < bis && i < n; ++i)
            if (t[i] != QLatin1Char('\n')) t[i] = QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        const QChar d = i + 1 < n ? t[i + 1] : QChar();
        if (c == '/' && d == '/') {
            qsizetype e = t.indexOf(QLatin1Char('\n'), i);
            if (e < 0) e = n;
            leeren(i, e);
            i = e;
        } else if (c == '/' && d == '*') {
            qsizetype e = t.indexOf(QLatin1String("*/"), i + 2);
            // An unterminated block comment blanks everything to the end.
            e = e < 0 ? n : e + 2;
            leeren(i, e);
            i = e;
        } else if (c == 'R' && d == '"' && (i == 0 || !(t[i - 1].isLetterOrNumber() || t[i - 1] == '_'))) {
            // Raw string: R"delim( ... )delim"
            const qsizetype klammer = t.indexOf(QLatin1Char('('), i + 2);
            // A raw string without "(" ends the scan; the rest is left as it is.
            if (klammer < 0) break;
            // The closing sequence is ")", the delimiter and a quote, e.g. R"x(a)x" gives )x".
            const QString ende = ")" + t.mid(i + 2, klammer - i - 2) + "\"";
            qsizetype e = t.indexOf(ende, klammer);
            e = e < 0 ? n : e + ende.size();
            // Delimiter and brackets are blanked along with the contents; only R" and the closing
            // quote stay.
            if (auch_literale) leeren(i + 2, e - 1);
            i = e;
        } else if (c == '"' || (c == '\'' && !(i > 0 && t[i - 1].isDigit()))) {
            // A ' after a digit is a digit separator (1'000), not a character literal.
            qsizetype e = i + 1;
            while (e < n && t[e] != c && t[e] != '\n') e += t[e] == '\\' ? 2 : 1;
            e = std::min(e + 1, n);
            if (auch_literale) leeren(i + 1, e - 1);
            i = e;
        } else {
            ++i;
        }
    }
    return t;
}

Ergebnis schichten_pruefen(const QString& quellordner, const QString& qt_koepfe,
                           const std::vector<Ausnahme>& ausnahmen) {
    Ergebnis ergebnis;
    const auto module = modulkoepfe(qt_koepfe);
    std::vector<bool> benutzt(ausnahmen.size(), false);
    // An exception matches on file and reported name, not on line, so one entry covers every
    // report of that name in that file and is marked used.
    auto melden = [&](const QString& datei, int zeile, const QString& was, const QString& grund) {
        for (size_t a = 0; a < ausnahmen.size(); ++a)
            if (ausnahmen[a].datei == datei && ausnahmen[a].was == was) {
                benutzt[a] = true;
                return;
            }
        ergebnis.verstoesse.push_back({datei, zeile, grund + ": " + was});
    };

    // Captures the name between the angle brackets or quotes; with the multiline option each line
    // can start a match.
    static const QRegularExpression include_zeile(
        QStringLiteral(R"(^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"])"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression wort(QStringLiteral(R"(\b(Q[A-Za-z]+)\b)"));

    QStringList dateien;
    QDirIterator it(quellordner, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) dateien << QDir(quellordner).relativeFilePath(it.next());
    // Sorting gives the reports a stable order.
    dateien.sort();

    for (const QString& datei : dateien) {
        const auto schicht = schicht_von(datei);
        if (!schicht) {
            // A new folder must be given its layer here before its files pass unchecked.
            ergebnis.verstoesse.push_back({datei, 0, "folder of no layer"});
            continue;
        }
        QFile f(quellordner + "/" + datei);
        if (!f.open(QIODevice::ReadOnly)) {
            ergebnis.verstoesse.push_back({datei, 0, "cannot be read"});
            continue;
        }
        ++ergebnis.dateien;
        const QString text = QString::fromUtf8(f.readAll());
        // Valid for both blanked texts, as blanking keeps every newline and the length.
        auto zeile_bei = [&](qsizetype pos) { return int(text.left(pos).count(QLatin1Char('\n'))) + 1; };

        // Literals stay readable here, since a quoted include keeps its name inside them.
        const QString code = ohne_kommentare(text, false);
        for (auto m = include_zeile.globalMatch(code); m.hasNext();) {
            const auto treffer = m.next();
            // Paths like "./x.h" or "a/../b.h" are normalised before judging.
            const QString kopf = QDir::cleanPath(treffer.captured(1).trimmed());
            const QString grund = kopf_verboten(*schicht, kopf, module);
            if (!grund.isEmpty()) melden(datei, zeile_bei(treffer.capturedStart(1)), kopf, grund);
        }
        if (*schicht != Schicht::Plattform) {
            // Literals are blanked too, so a class name inside a string is not counted.
            const QString nur_code = ohne_kommentare(text, true);
            QSet<QString> gemeldet;
            for (auto m = wort.globalMatch(nur_code); m.hasNext();) {
                const auto treffer = m.next();
                const QString name = treffer.captured(1);
                // Each class is reported once per file, at its first use.
                if (!system_klassen.contains(name) || gemeldet.contains(name)) continue;
                // The include line itself is reported as a header already.
                const int z = zeile_bei(treffer.capturedStart(1));
                const QString zeile = nur_code.section(QLatin1Char('\n'), z - 1, z - 1);
                // The check runs on the blanked text of the line found.
                if (zeile.contains(QRegularExpression(QStringLiteral(R"(^\s*#\s*include)")))) continue;
                gemeldet.insert(name);
                melden(datei, z, name, "system class used");
            }
        }
    }
    for (size_t a = 0; a < ausnahmen.size(); ++a)
        if (!benutzt[a])
            ergebnis.verstoesse.push_back(
                {ausnahmen[a].datei, 0, "allowed exception no longer needed: " + ausnahmen[a].was});
    return ergebnis;
}

}  // namespace architektur
