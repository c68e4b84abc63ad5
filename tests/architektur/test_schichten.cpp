// The layer boundaries: the checker finds what is planted in a small tree, and the
// program's own sources keep to them.

#include "architektur/schichten.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// QStringLiteral needs a string literal, so TONARIX_QT_KOEPFE must expand to one; QtKoepfeSindDa
// checks that the folder it names really holds the module headers.
const QString qt_koepfe = QStringLiteral(TONARIX_QT_KOEPFE);

// Makes any missing parent folders first, so a test can plant "projekt/a.cpp" straight into an
// empty tree. ASSERT_TRUE in a void helper only leaves this helper, so after a failed open the
// test goes on with that file missing.
void anlegen(const QString& ordner, const QString& datei, const QByteArray& inhalt) {
    const QString pfad = ordner + "/" + datei;
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
}

QStringList fundorte(const architektur::Ergebnis& e) {
    QStringList l;
    for (const auto& v : e.verstoesse) l << v.datei + ":" + QString::number(v.zeile);
    return l;
}

// The reasons too, streamed after failed expectations so that a failure shows why each place was
// reported.
std::string bericht(const architektur::Ergebnis& e) {
    std::string s;
    for (const auto& v : e.verstoesse)
        s += (v.datei + ":" + QString::number(v.zeile) + ": " + v.grund + "\n").toStdString();
    return s;
}

TEST(Schichten, QtKoepfeSindDa) {
    // Without the module folders every Qt include would pass unseen.
    for (const char* modul : {"QtGui", "QtWidgets", "QtPrintSupport", "QtSerialPort", "QtMultimedia", "QtNetwork"})
        EXPECT_FALSE(QDir(qt_koepfe + "/" + modul).entryList(QDir::Files).isEmpty()) << modul;
}

TEST(Schichten, GepflanzteVerstoesseWerdenGefunden) {
    QTemporaryDir baum;
    ASSERT_TRUE(baum.isValid());
    const QString w = baum.path();
    // Allowed everywhere they stand; comments and strings count for nothing.
    anlegen(w, "projekt/erlaubt.cpp",
            "#include \"projekt/erlaubt.h\"\n"
            "#include \"formular/dienste.h\"\n"
            "#include <QString>\n#include <QtCore/QDir>\n#include <vector>\n"
            "// #include <QWidget>\n/* #include <unistd.h>\n   QProcess p; */\n"
            "const char* t = \"QStorageInfo\"; const char* r = R\"x(QProcess \" )x\";\n"
            "int tausend = 1'000; char c = '\"'; QString s;\n");
    // plattform may include POSIX headers, SerialPort, Multimedia and QtGui headers, and may name
    // QProcess.
    anlegen(w, "plattform/erlaubt.cpp",
            "#include \"plattform/laufwerke.h\"\n#include <QStorageInfo>\n#include <QDesktopServices>\n"
            "#include <QtSerialPort/QSerialPort>\n#include <QAudioSink>\n#include <termios.h>\n"
            "#include <sys/ioctl.h>\n#include <QGuiApplication>\nQProcess p;\n");
    // oberflaeche may use widget and print headers and include plattform headers; only system
    // reach is barred there.
    anlegen(w, "oberflaeche/erlaubt.cpp",
            "#include <QWidget>\n#include <QPrinter>\n#include <QPainter>\n#include \"plattform/klang.h\"\n");

    // One finding each, at the line given in the expected list below.
    anlegen(w, "projekt/a.cpp", "#include <QString>\n#include <QWidget>\n");
    anlegen(w, "hauptfenster/b.h", "#pragma once\n#include <QtGui/QColor>\n");
    anlegen(w, "editoren/c.cpp", "\n\n  #  include   <QPainter>\n");
    anlegen(w, "formular/d.cpp", "#include \"oberflaeche/twips.h\"\n");
    anlegen(w, "sound/e.cpp", "#include <cmath>\n#include <unistd.h>\n");
    anlegen(w, "datenkabel/f.cpp", "#include <QtSerialPort/QSerialPort>\n");
    // A class used without its header is found at the line of use (3); the umbrella <QtCore>
    // passes.
    anlegen(w, "datenkabel/g.cpp", "#include <QtCore>\n\nvoid f() { QSerialPort p; }\n");
    anlegen(w, "projekt/h.cpp", "#include \"plattform/laufwerke.h\"\n");
    anlegen(w, "sound/i.cpp", "#include <QPrinter>\n");
    anlegen(w, "plattform/j.cpp", "#include <QPushButton>\n");
    anlegen(w, "plattform/k.cpp", "#include \"oberflaeche/twips.h\"\n");
    anlegen(w, "oberflaeche/l.cpp", "#include <QWidget>\n#include <Windows.h>\n");
    anlegen(w, "oberflaeche/m.cpp", "void f() {\n  QDesktopServices::openUrl({});\n}\n");
    anlegen(w, "main.cpp", "#include <QApplication>\n#include <sys/stat.h>\n");
    anlegen(w, "hauptfenster/n.cpp", "#include <QStorageInfo>\nQStorageInfo s;\n");
    anlegen(w, "editoren/o.cpp", "#include <QProcess>\n");
    anlegen(w, "werkzeuge/p.cpp", "#include <QString>\n");

    const auto e = architektur::schichten_pruefen(w, qt_koepfe);
    // Sorted by path, then by line.
    EXPECT_EQ(fundorte(e), (QStringList{"datenkabel/f.cpp:1", "datenkabel/g.cpp:3", "editoren/c.cpp:3",
                                        "editoren/o.cpp:1", "formular/d.cpp:1", "hauptfenster/b.h:2",
                                        "hauptfenster/n.cpp:1", "hauptfenster/n.cpp:2", "main.cpp:2",
                                        "oberflaeche/l.cpp:2", "oberflaeche/m.cpp:2", "plattform/j.cpp:1",
                                        "plattform/k.cpp:1", "projekt/a.cpp:2", "projekt/h.cpp:1",
                                        "sound/e.cpp:2", "sound/i.cpp:1", "werkzeuge/p.cpp:0"}))
        << bericht(e);

    // An allowed finding disappears; an allowance that finds nothing is itself a finding.
    const auto mit = architektur::schichten_pruefen(
        w, qt_koepfe, {{"hauptfenster/n.cpp", "QStorageInfo"}, {"projekt/a.cpp", "QPainter"}});
    // The allowance for n.cpp removes both of its findings. The QPainter allowance matches nothing
    // in a.cpp, whose finding is QWidget, so a.cpp:2 stays and a.cpp:0 is added.
    const QStringList orte = fundorte(mit);
    EXPECT_FALSE(orte.contains("hauptfenster/n.cpp:1"));
    EXPECT_FALSE(orte.contains("hauptfenster/n.cpp:2"));
    EXPECT_TRUE(orte.contains("projekt/a.cpp:2"));
    EXPECT_TRUE(orte.contains("projekt/a.cpp:0")) << bericht(mit);
}

TEST(Schichten, DieQuellenHaltenSichDaran) {
    const auto e = architektur::schichten_pruefen(QStringLiteral(TONARIX_QUELLEN "/src"), qt_koepfe, {});
    // The file count guards the path: an empty or wrong folder would also give no findings.
    EXPECT_GT(e.dateien, 40);
    EXPECT_TRUE(e.verstoesse.empty()) << bericht(e);
}

}  // namespace
