// Files at the size limit of their reader, made of many small distinct sections: a project
// of 4 MiB opened as the user opens one, and a 2 MiB settings file read as at start-up.
// What the user waits for with a frozen window, and what the reading costs in memory.
// Prints its own figure lines: the time of one read and the growth of the process's peak
// memory over the file's size.
#include "bench_hilfen.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/einstellungen.h"
#include "projekt/ini_datei.h"
#include "projekt/projekt_laden.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

long hoechster_speicher_kb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// A project header, then sections of one key each until the file is `groesse` bytes.
QByteArray viele_abschnitte(qint64 groesse, const QByteArray& kopf) {
    QByteArray b = kopf;
    for (int i = 0;; ++i) {
        const QByteArray abschnitt = "[S" + QByteArray::number(i) + "]\r\nK=" + QByteArray::number(i % 97) + "\r\n";
        if (b.size() + abschnitt.size() > groesse) break;
        b += abschnitt;
    }
    return b;
}

bool schreiben(const QString& pfad, const QByteArray& b) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

void zeile(const char* name, double wert, const char* einheit, const char* ziel) {
    std::printf("figure: %s = %.3g %s (goal %s)\n", name, wert, einheit, ziel);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir programm, ablage;
    formular::dienste().programmordner = programm.path() + "/";

    // The settings file first: the peak memory is the process's, so the larger read comes later.
    const QByteArray ini = viele_abschnitte(2 * 1024 * 1024 - 64, "[FILES]\r\nLASTFILE=\r\n");
    if (!schreiben(projekt::einstellungsdatei(), ini)) return 1;
    long vorher = hoechster_speicher_kb();
    QElapsedTimer uhr;
    uhr.start();
    const projekt::IniDatei einstellungen = projekt::einstellungen_lesen();
    const double ini_s = double(uhr.nsecsElapsed()) / 1e9;
    const double ini_mal = double(hoechster_speicher_kb() - vorher) * 1024.0 / double(ini.size());
    if (einstellungen.abschnitte().size() < 1000) return 1;

    // The project alone: the settings the load's recent list writes are the usual small file.
    QFile::remove(projekt::einstellungsdatei());
    hauptfenster::Hauptfenster h;
    const QString pfad = ablage.path() + "/gross.qtx-4-m";
    const QByteArray projekt = viele_abschnitte(projekt::groesste_ini_datei - 64,
                                                "[SOUNDMODUL]\r\nVERSION=QTX-4-M V1.00\r\n");
    if (!schreiben(pfad, projekt)) return 1;
    vorher = hoechster_speicher_kb();
    uhr.restart();
    if (!projekt::projekt_laden(h, pfad)) return 1;
    const double projekt_s = double(uhr.nsecsElapsed()) / 1e9;
    const double projekt_mal = double(hoechster_speicher_kb() - vorher) * 1024.0 / double(projekt.size());

    zeile("project_4mib_many_sections_open", projekt_s, "s", "< 0.5 s");
    zeile("project_4mib_many_sections_memory", projekt_mal, "x file size", "< 10 x");
    zeile("settings_2mib_many_sections_read", ini_s, "s", "< 0.25 s");
    zeile("settings_2mib_many_sections_memory", ini_mal, "x file size", "< 10 x");
    return 0;
}
