// Building the configuration image, drive-sound table included, as the SD writer and
// the cable sender do before every transfer: a project with every slot holding a sound.
#include "bench_hilfen.h"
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
    bankhilfen::alle_slots_belegen(h, QStringLiteral("/sounds/"));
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

int main(int argc, char** argv) { return bankhilfen::ohne_fenster_ausfuehren(argc, argv); }
