#pragma once
// Checks the layer boundaries of the sources: which Qt modules, system headers and
// operating-system classes each folder of src/ may reach.
//
//   kern (formular, projekt, hauptfenster, editoren, sound, datenkabel): Qt Core only;
//       no QtGui, QtWidgets or QtPrintSupport header, no header of plattform/ or
//       oberflaeche/ (the kern declares the interfaces, the others implement them).
//   plattform: may use QtGui (QDesktopServices lives there) but no widget or print
//       header and nothing of oberflaeche/.
//   everything outside plattform/ (kern, oberflaeche, main.cpp): no POSIX or Windows
//       header, no header of Qt SerialPort, Multimedia or Network, and none of the
//       classes that reach the system (QStorageInfo, QProcess, QDesktopServices, ...).

#include <QString>
#include <QStringList>

#include <vector>

namespace architektur {

struct Verstoss {
    QString datei;  // relative to the checked folder, "/" separated
    int zeile = 0;  // 1-based; 0 for an allow-list entry that matched nothing
    QString grund;
};

// A finding that is allowed for now: `was` is the header or class name found.
struct Ausnahme {
    QString datei;
    QString was;
};

struct Ergebnis {
    std::vector<Verstoss> verstoesse;
    int dateien = 0;  // files read
};

// qt_koepfe: the folder holding Qt's module header folders (QtCore/, QtGui/, ...).
// An allow-list entry that matches nothing is reported too, so it cannot outlive
// the code it was made for.
Ergebnis schichten_pruefen(const QString& quellordner, const QString& qt_koepfe,
                           const std::vector<Ausnahme>& ausnahmen = {});

// The file's text with comments blanked (and string and character literals too, when
// asked); line breaks stay, so line numbers still hold.
QString ohne_kommentare(const QString& text, bool auch_literale);

}  // namespace architektur
