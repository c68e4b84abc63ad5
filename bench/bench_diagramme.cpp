// One step of dragging a handle of the gear and the channel diagram, as the user feels
// it: the mouse move, the field written, the whole diagram drawn again and its display
// list painted into an offscreen picture of the diagram's size.
#include "editoren/fahrsound.h"
#include "editoren/kanaele.h"
#include "hauptfenster/hauptfenster.h"
#include "oberflaeche/bild_ansicht.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

struct Ziehen {
    QTemporaryDir programm;
    hauptfenster::Hauptfenster h;
    formular::Bild& bild;
    const editoren::Diagramm& diagramm;
    QImage flaeche;
    formular::Mausereignis m;

    Ziehen(bool gang)
        : bild(gang ? *h.konfig.pic_fg : *h.konfig.pic_prop), diagramm(gang ? h.fg_diagramm : h.prop_diagramm) {
        formular::dienste().programmordner = programm.path() + "/";
        h.form_load();
        const int cv = gang ? 26 : 135;
        if (gang) {
            h.konfig.cmb_fg_vw->benutzer_waehlt(4);
            h.konfig.cmb_fg_rw->benutzer_waehlt(4);
            editoren::fahrsound::draw_fg(h);
        } else {
            editoren::kanaele::draw_prop(h);
        }
        flaeche = QImage(oberflaeche::twips_zu_px(bild.breite()), oberflaeche::twips_zu_px(bild.hoehe()),
                         QImage::Format_ARGB32_Premultiplied);
        for (const auto& g : diagramm.griffe)
            if (g.cv == cv) m = {1, 0, (g.links + g.rechts) / 2, (g.oben + g.unten) / 2};
        bild.benutzer_maus_bewegt(m);
        bild.benutzer_maus_runter(m);
    }

    // One move up or down by a few percent, then the paint.
    void schritt(int i) {
        m.y += (i % 8 < 4 ? -1 : 1) * 3 * diagramm.ky;
        bild.benutzer_maus_bewegt(m);
        flaeche.fill(Qt::white);
        QPainter p(&flaeche);
        oberflaeche::anzeigeliste_malen(p, bild);
    }
};

void ziehen(benchmark::State& state, bool gang) {
    state.SetLabel("< 4 ms");
    Ziehen z(gang);
    if (!z.h.drag_aktiv) state.SkipWithError("no handle grabbed");
    int i = 0;
    for (auto _ : state) z.schritt(i++);
}

void BM_GangdiagrammZiehschritt(benchmark::State& state) { ziehen(state, true); }
void BM_KanaldiagrammZiehschritt(benchmark::State& state) { ziehen(state, false); }
BENCHMARK(BM_GangdiagrammZiehschritt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KanaldiagrammZiehschritt)->Unit(benchmark::kMillisecond);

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
