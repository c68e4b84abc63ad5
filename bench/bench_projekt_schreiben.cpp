// Saving a full project as the user waits for it: every slot with a name and a sound,
// every sequence in use, a note and all output names; the interactive save (checks,
// document, temporary file put in place, window state) and the document alone.
#include "bench_hilfen.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_schreiben.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// A full project for both benchmarks. programm serves as the program folder, and ablage holds the
// project file and the folder the slots' sound names point into.
struct Projekt {
    QTemporaryDir programm;
    QTemporaryDir ablage;
    hauptfenster::Hauptfenster h;
    QString pfad;

    Projekt() {
        formular::dienste().programmordner = programm.path() + "/";
        h.tonarix_version = QStringLiteral("QTX-4-M Tonarix V1.00a");
        const QString ordner = ablage.path() + "/";
        pfad = ordner + "voll.qtx-4-m";
        bankhilfen::alle_slots_belegen(h, ordner);
        for (int s = 1; s <= projekt::anzahl_slots; ++s) {
            auto& slot = h.soundtabelle[s];
            slot.beschreibung = QStringLiteral("Sound %1 mit einer längeren Beschreibung").arg(s);
            slot.volume = 120;
        }
        for (int n = 1; n <= projekt::anzahl_sequenzen; ++n) {
            std::uint8_t* a = h.sequenzen.a_seq(n);
            // The modulus keeps each value within a byte, and adding n makes each sequence's bytes
            // differ from the others, e.g. a_seq(2) starts 2, 9, 16.
            for (int i = 0; i < projekt::a_seq_groesse; ++i) a[i] = std::uint8_t((i * 7 + n) % 251);
            std::uint8_t* f = h.sequenzen.f_seq(n);
            for (int i = 0; i < projekt::f_seq_groesse; ++i) f[i] = std::uint8_t((i * 3 + n) % 155);
        }
        for (int r = 1; r <= 10; ++r)
            for (int q = 0; q < 2; ++q) {
                // Rows 1 to 10 with two entries each; index 0 of the first dimension is left as it
                // is.
                h.s_seq_pos[size_t(r)][size_t(q)] = QStringLiteral("1,%1 ms").arg(r * 37);
                h.s_seq_speed[size_t(r)][size_t(q)] = QStringLiteral("%1,5 s").arg(r);
            }
        QString notiz;
        for (int z = 0; z < 40; ++z) notiz += QStringLiteral("Zeile %1 der Notiz\r\n").arg(z);
        h.txt_projektnotiz.set_text(notiz);
        for (int i = 0; i <= 17; ++i) h.konfig.txt_a_name[i].set_text(QStringLiteral("Ausgang Nr. %1").arg(i));
    }
};

void BM_ProjektSpeichern(benchmark::State& state) {
    Projekt p;
    for (auto _ : state) {
        // The project is marked changed before each call so that every iteration runs the save of
        // a changed project. A failed save skips the benchmark with an error.
        p.h.zustand.projekt_geaendert = true;
        if (!projekt::projekt_speichern(p.h, p.pfad, false)) state.SkipWithError("not written");
    }
    // A file under 50000 bytes after the loop means the full project was not written, so the
    // timings would not stand for a full save.
    if (QFile(p.pfad).size() < 50000) state.SkipWithError("file too small");
}
BENCHMARK(BM_ProjektSpeichern)->Unit(benchmark::kMillisecond);

void BM_ProjektDokument(benchmark::State& state) {
    Projekt p;
    const QString ordner = p.ablage.path() + "/";
    for (auto _ : state) {
        // Builds only the document and its bytes, with no checks, temporary file or window state.
        // This isolates the document's share of BM_ProjektSpeichern.
        QByteArray bytes = projekt::projekt_dokument(p.h, ordner, false).als_bytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ProjektDokument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bankhilfen::ohne_fenster_ausfuehren(argc, argv); }
