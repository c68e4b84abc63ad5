// What the user waits for in the main window: start-up until the window is shown, a
// main-page switch, a configuration sub-page switch (each until the window has painted),
// and opening a full project with every handler running. The loader's short closing
// pause is a wait, not work: the waits here return at once.
#include "formular/warten_qt.h"
#include "formular/zeitgeber_qt.h"
#include "hauptfenster/hauptfenster.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_dialogdienst.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

namespace {

// Waits cost nothing; the events they would let run are run by the benchmark itself.
class OhneWarten : public formular::Warter {
public:
    void warten(double) override {}
    void aufwecken() override {}
};

struct Dienste {
    QTemporaryDir programm;
    formular::SystemUhr uhr;
    OhneWarten warter;
    oberflaeche::QtDialogdienst dialog;
    oberflaeche::QtTextmass textmass;
    formular::ZeitgeberTreiber zeitgeber;
    Dienste() {
        auto& d = formular::dienste();
        d.uhr = &uhr;
        d.warter = &warter;
        d.dialog = &dialog;
        d.textmass = &textmass;
        d.programmordner = programm.path() + "/";
        d.bildschirm_breite = 1920 * 15;
        d.bildschirm_hoehe = 1080 * 15;
    }
};

Dienste& dienste() {
    static Dienste d;
    return d;
}

// A started main window, shown and painted.
struct Fenster {
    hauptfenster::Hauptfenster h;
    Fenster() {
        dienste().dialog.fenster(h);
        h.form_load();
        malen();
    }
    ~Fenster() { dienste().dialog.fenster_verwerfen(h); }
    void malen() {
        if (auto* f = dienste().dialog.vorhandenes_fenster(h)) f->repaint();
        QCoreApplication::processEvents();
    }
};

void BM_StartBisFensterGezeigt(benchmark::State& state) {
    state.SetLabel("< 1000 ms");
    for (auto _ : state) {
        auto f = std::make_unique<Fenster>();
        state.PauseTiming();
        f.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartBisFensterGezeigt)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Hauptseitenwechsel(benchmark::State& state) {
    state.SetLabel("< 50 ms");
    Fenster f;
    int i = 0;
    // Driving sounds, additional sounds, WAV player, configuration: pages with full rows.
    const int seiten[] = {0, 2, 4, 5};
    for (auto _ : state) {
        f.h.xts_main.set_aktiver_tab(seiten[i++ % 4]);
        f.malen();
    }
}
BENCHMARK(BM_Hauptseitenwechsel)->Unit(benchmark::kMillisecond);

void BM_Unterseitenwechsel(benchmark::State& state) {
    state.SetLabel("< 50 ms");
    Fenster f;
    f.h.xts_main.set_aktiver_tab(5);
    int k = 0;
    for (auto _ : state) {
        f.h.xts_konfig.set_aktiver_tab(++k % 12);
        f.malen();
    }
}
BENCHMARK(BM_Unterseitenwechsel)->Unit(benchmark::kMillisecond);

// The largest output sequences (36 steps, 16 outputs): a switch between two of them
// commits one, rebuilds the grid and paints it.
void BM_AusgangssequenzWechsel(benchmark::State& state) {
    state.SetLabel("< 50 ms");
    Fenster f;
    auto& h = f.h;
    for (int n = 1; n <= projekt::anzahl_sequenzen; ++n) {
        std::uint8_t* r = h.sequenzen.a_seq(n);
        r[projekt::a_seq_feld::schritte] = 36;
        for (int m = 0; m < 16; ++m) r[projekt::a_seq_feld::ausgang_benutzt + m] = 1;
    }
    h.xts_main.set_aktiver_tab(5);
    h.xts_konfig.set_aktiver_tab(9);
    h.xts_ausgaenge.set_aktiver_tab(3);
    int i = 0;
    for (auto _ : state) {
        h.xts_a_seq.benutzer_waehlt(++i % 2);
        f.malen();
    }
}
BENCHMARK(BM_AusgangssequenzWechsel)->Unit(benchmark::kMillisecond);

void BM_ProjektOeffnen(benchmark::State& state) {
    state.SetLabel("< 100 ms");
    Fenster f;
    QTemporaryDir ablage;
    const QString pfad = ablage.path() + "/voll.qtx-4-m";
    auto& h = f.h;
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        auto& slot = h.soundtabelle[s];
        slot.beschreibung = QStringLiteral("Sound %1").arg(s);
        slot.ausgang = std::int16_t(s * 401);
        slot.sequenz = 0x0500;
        slot.mode = std::int16_t(s % 4);
        slot.volume = 120;
    }
    for (int i = 0; i <= 17; ++i) h.konfig.txt_a_name[i].set_text(QStringLiteral("Ausgang %1").arg(i));
    h.zustand.projekt_geaendert = true;
    if (!projekt::projekt_speichern(h, pfad, false)) state.SkipWithError("not written");
    for (auto _ : state) {
        if (!projekt::projekt_laden(h, pfad)) state.SkipWithError("not read");
        f.malen();
    }
}
BENCHMARK(BM_ProjektOeffnen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    oberflaeche::programmschrift_setzen(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
