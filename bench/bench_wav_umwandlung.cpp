// Converting WAV files into the controller's raw sounds, as the SD transfer does, for each
// of the eight source formats: about 100 MB of source in all, on tmpfs. Beside it, in the
// same run, the floor (a plain block-wise read and write of the same source bytes) and sox
// converting the same files to 22050 Hz 16-bit mono raw. Prints one figure line each for
// the throughput, the time against the floor and the speed-up over sox.
#include "sound/rohdatei.h"
#include "sound/wav_umwandlung.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Format {
    int kanaele, rate, bits;
    std::string name() const {
        return std::to_string(bits) + "bit_" + (kanaele == 2 ? "stereo" : "mono") + "_" + std::to_string(rate);
    }
};
const std::vector<Format> formate = {{1, 22050, 8},  {2, 22050, 8},  {1, 44100, 8},  {2, 44100, 8},
                                     {1, 22050, 16}, {2, 22050, 16}, {1, 44100, 16}, {2, 44100, 16}};
constexpr qint64 datenbytes = 12500000;  // per format; a multiple of every frame size

QTemporaryDir& arbeitsordner() {
    static std::unique_ptr<QTemporaryDir> d = [] {
        const QString shm = QStringLiteral("/dev/shm");
        return QDir(shm).exists() ? std::make_unique<QTemporaryDir>(shm + "/tonarix_bench_XXXXXX")
                                  : std::make_unique<QTemporaryDir>();
    }();
    return *d;
}

QString quelle(const Format& f) { return arbeitsordner().filePath(QString::fromStdString(f.name()) + ".wav"); }
QString ziel(const char* art) { return arbeitsordner().filePath(QString::fromLatin1(art) + ".raw"); }

// A sound-like signal with noise, so no converter finds a shortcut.
void quellen_anlegen() {
    for (const Format& f : formate) {
        QByteArray daten(datenbytes, '\0');
        std::uint32_t x = 1;
        const int breite = f.bits / 8;
        for (qint64 i = 0; i + breite <= datenbytes; i += breite) {
            x = x * 1664525u + 1013904223u;
            const int wert = int((i / breite) % 200 - 100) * 150 + int(x >> 22) - 512;
            if (breite == 1) daten[i] = char(std::clamp(128 + wert / 256, 0, 255));
            else daten[i] = char(wert & 0xFF), daten[i + 1] = char((wert >> 8) & 0xFF);
        }
        QByteArray kopf = "RIFF";
        auto le = [&kopf](std::uint32_t w, int n) {
            for (int k = 0; k < n; ++k) kopf += char((w >> (8 * k)) & 0xFF);
        };
        le(std::uint32_t(36 + datenbytes), 4);
        kopf += "WAVEfmt ";
        le(16, 4), le(1, 2), le(std::uint32_t(f.kanaele), 2), le(std::uint32_t(f.rate), 4);
        le(std::uint32_t(f.rate * f.kanaele * breite), 4), le(std::uint32_t(f.kanaele * breite), 2);
        le(std::uint32_t(f.bits), 2);
        kopf += "data";
        le(std::uint32_t(datenbytes), 4);
        QFile datei(quelle(f));
        if (!datei.open(QIODevice::WriteOnly) || datei.write(kopf + daten) != kopf.size() + daten.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(quelle(f)));
    }
}

// Best seconds per pass, by measurement and format.
std::map<std::string, std::map<std::string, double>> beste;

template <class F>
void messen(benchmark::State& state, const char* art, const Format& f, F&& einmal) {
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!einmal()) {
            state.SkipWithError("failed");
            return;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        best = std::min(best, s);
    }
    state.SetBytesProcessed(state.iterations() * datenbytes);
    beste[art][f.name()] = best;
}

void umwandeln(benchmark::State& state, Format f) {
    messen(state, "umwandeln", f, [&] {
        return !sound::wav_umwandeln(quelle(f), ziel("umwandeln"), 100).fehler;
    });
}

// The same source bytes read and written in the pieces the converter reads, nothing else,
// with a buffer of its own as any copying program has.
void kopieren(benchmark::State& state, Format f) {
    messen(state, "kopie", f, [&] {
        const std::unique_ptr<char[]> puffer(new char[std::size_t(sound::wav_lesestueck)]);
        QFile ein(quelle(f)), aus(ziel("kopie"));
        if (!ein.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
            !aus.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        for (;;) {
            const qint64 n = ein.read(puffer.get(), sound::wav_lesestueck);
            if (n < 0) return false;
            if (n == 0) return true;
            if (aus.write(puffer.get(), n) != n) return false;
        }
    });
}

void sox(benchmark::State& state, Format f, QString programm) {
    messen(state, "sox", f, [&] {
        QProcess p;
        p.start(programm, {"-D", "-q", quelle(f), "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1",
                           "-r", "22050", ziel("sox")});
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!arbeitsordner().isValid()) return 1;
    quellen_anlegen();
    const QString sox_programm = QStandardPaths::findExecutable(QStringLiteral("sox"));
    for (const Format& f : formate) {
        const std::string n = f.name();
        benchmark::RegisterBenchmark(("BM_Umwandeln/" + n).c_str(), umwandeln, f)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
        benchmark::RegisterBenchmark(("BM_Kopie/" + n).c_str(), kopieren, f)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
        if (!sox_programm.isEmpty())
            benchmark::RegisterBenchmark(("BM_Sox/" + n).c_str(), sox, f, sox_programm)
                ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (sox_programm.isEmpty()) std::printf("sox not found: no comparison with it\n");
    const double mb = double(datenbytes) / 1e6;
    for (const Format& f : formate) {
        const std::string n = f.name();
        if (!beste["umwandeln"].count(n) || !beste["kopie"].count(n)) continue;
        const double t = beste["umwandeln"][n], kopie = beste["kopie"][n];
        std::printf("figure: wav_to_raw_%s = %.0f MB/s (goal >= %.0f, half the copy floor's %.0f)\n",
                    n.c_str(), mb / t, mb / kopie / 2, mb / kopie);
        std::printf("figure: wav_to_raw_%s_vs_copy = %.2f x (goal <= 2)\n", n.c_str(), t / kopie);
        if (beste["sox"].count(n))
            std::printf("figure: wav_to_raw_%s_speedup_over_sox = %.1f x (goal >= 5)\n", n.c_str(),
                        beste["sox"][n] / t);
    }
    return 0;
}
