// The whole write-to-card command for a project of 60 sounds (about 50 MB of WAV): the
// first run converts and writes everything, the second finds the sounds unchanged and
// rewrites only the configuration files. The card is a folder on the temporary disk, and
// everything is put onto the device (fsync, syncfs) as on a real card. Prints one figure
// line per run.
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "plattform/laufwerke.h"
#include "sound/sd_karte.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The folder counts as a card; writing through to the device is the system's.
class BankKarte : public plattform::SystemLaufwerke {
public:
    QString wurzel;
    formular::Laufwerksangaben angaben(const QString& w) const override {
        if (w == wurzel) return {2, QStringLiteral("BANK"), 8e9};
        return {};
    }
};

QByteArray wav(std::uint32_t saat, int samples) {
    QByteArray d(samples * 2, '\0');
    std::uint32_t x = saat;
    for (int i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        const int w = (i % 200 - 100) * 150 + int(x >> 22) - 512;
        d[2 * i] = char(w & 0xFF);
        d[2 * i + 1] = char((w >> 8) & 0xFF);
    }
    QByteArray k("RIFF");
    auto u32 = [&k](std::uint32_t v) { for (int i = 0; i < 4; ++i) k += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&k](std::uint16_t v) { k += char(v & 0xFF); k += char(v >> 8); };
    u32(std::uint32_t(36 + d.size()));
    k += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    k += "data";
    u32(std::uint32_t(d.size()));
    return k + d;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir programm, quellen, karte;
    if (!programm.isValid() || !quellen.isValid() || !karte.isValid()) return 1;
    BankKarte laufwerke;
    laufwerke.wurzel = karte.path() + "/";
    auto& d = formular::dienste();
    d.programmordner = programm.path() + "/";
    d.laufwerke = &laufwerke;
    {
        QByteArray fw(499744, 'f');
        fw.replace(4, 5, "V1.00");
        QFile f(d.programmordner + "firmware.bin");
        if (!f.open(QIODevice::WriteOnly) || f.write(fw) != fw.size()) return 1;
    }
    hauptfenster::Hauptfenster h;
    h.form_load();
    qint64 summe = 0;
    for (int s = 1; s <= 60; ++s) {
        const QString pfad = quellen.filePath(QString::number(s) + ".wav");
        QFile f(pfad);
        const QByteArray b = wav(std::uint32_t(s), 415000);
        if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) return 1;
        summe += b.size();
        h.soundtabelle[s].filename = pfad;
    }
    h.sd_laufwerk = laufwerke.wurzel;
    for (const char* lauf : {"first", "second"}) {
        QElapsedTimer t;
        t.start();
        sound::sd_projekt_schreiben(h);
        const double sek = double(t.nsecsElapsed()) / 1e9;
        if (h.uebertragung_fehler != 0) {
            std::fprintf(stderr, "write failed\n");
            return 1;
        }
        std::printf("figure: sd_write_60_wavs_%.0fMB_%s_run = %.3f s (goal none)\n", double(summe) / 1e6, lauf, sek);
    }
    return 0;
}
