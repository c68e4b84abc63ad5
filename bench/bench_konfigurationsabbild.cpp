// Building the configuration image, drive-sound table included, as the SD writer and
// the cable sender do before every transfer: a project with every slot holding a sound.
#include "hauptfenster/hauptfenster.h"
#include "sound/konfigurationsabbild.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void BM_KonfigurationErstellen(benchmark::State& state) {
    QTemporaryDir programm;
    formular::dienste().programmordner = programm.path() + "/";
    hauptfenster::Hauptfenster h;
    h.form_load();  // start-up fills the lists and makes a new project
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        auto& slot = h.soundtabelle[s];
        slot.filename = QStringLiteral("/sounds/sound_%1.wav").arg(s);
        slot.ausgang = std::int16_t(s * 401);
        slot.sequenz = 0x0500;
        slot.mode = std::int16_t(s % 4);
    }
    h.konfig.cmb_fg_vw->set_list_index(4);
    h.konfig.cmb_fg_rw->set_list_index(4);
    for (auto _ : state) {
        try {
            sound::konfiguration_erstellen(h);
        } catch (const sound::Abbildfehler& f) {
            state.SkipWithError(f.text().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(h.konfigurationsabbild.data());
    }
    state.SetLabel("< 1 ms");
}
BENCHMARK(BM_KonfigurationErstellen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
