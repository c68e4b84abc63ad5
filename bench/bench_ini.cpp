// Writing a whole project file: 2509 keys in the writer's order into an empty document, then
// the bytes of the file. The user waits for this on every save.
#include "projekt/ini_datei.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

using Eintrag = std::pair<QString, QString>;  // section, key

QString nr(int n, int stellen) { return QStringLiteral("%1").arg(n, stellen, 10, QChar(u'0')); }

// The keys of a project file in the order the writer first writes them.
std::vector<Eintrag> projekt_schluessel() {
    std::vector<Eintrag> e;
    e.emplace_back("SOUNDMODUL", "VERSION");
    for (int s = 1; s <= 163; ++s)
        for (const char* k : {"BESCHREIBUNG", "FILENAME", "AUSGANG", "SEQUENZ", "MODE", "VOLUME"})
            e.emplace_back("SOUND" + nr(s, 3), k);
    int cv = 0;
    auto cv_schluessel = [&](int anzahl) {
        for (int i = 0; i < anzahl; ++i, ++cv)
            e.emplace_back("CV", "CV" + nr(4 + cv, 3));
    };
    cv_schluessel(400);
    for (int q = 1; q <= 8; ++q) {
        const QString a = "A_SEQ " + nr(q, 2);
        for (const char* k : {"STEPS", "LOOP_START", "LOOP_STOP", "SOFORTSTOP", "AUSGANG", "DAUER"})
            e.emplace_back(a, k);
        for (int s = 1; s <= 36; ++s)
            e.emplace_back(a, "S" + nr(s, 2) + "_A");
    }
    for (int q = 1; q <= 8; ++q) {
        const QString f = "F_SEQ " + nr(q, 2);
        for (const char* k : {"STEPS", "LOOP_START", "LOOP_STOP", "OPTION"})
            e.emplace_back(f, k);
        for (int s = 1; s <= 36; ++s)
            e.emplace_back(f, "S" + nr(s, 2));
    }
    for (int r = 1; r <= 10; ++r)
        for (const char* a : {"S_SEQ_POS_1", "S_SEQ_POS_2", "S_SEQ_SPEED_1", "S_SEQ_SPEED_2"})
            e.emplace_back(a, "S" + nr(r, 2));
    cv_schluessel(415);  // the CV keys written after the sequences, into the existing section
    e.emplace_back("Projekt-Notizen", "Notiz");
    for (int a = 0; a <= 17; ++a)
        e.emplace_back("Ausgangs-Bemerkung", "Ausgang " + nr(a, 2));
    return e;
}

void BM_ProjektSchreiben(benchmark::State& state) {
    const std::vector<Eintrag> schluessel = projekt_schluessel();
    if (schluessel.size() != 2509)
        state.SkipWithError("not 2509 keys");
    const QString wert = QStringLiteral("12;34;56;78;");
    for (auto _ : state) {
        projekt::IniDatei d;
        for (const auto& [abschnitt, name] : schluessel)
            d.setzen(abschnitt, name, wert);
        QByteArray bytes = d.als_bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(schluessel.size()));
}
BENCHMARK(BM_ProjektSchreiben)->Unit(benchmark::kMillisecond);

// Reading the same file back and fetching every key, as the loader does.
void BM_ProjektLesen(benchmark::State& state) {
    const std::vector<Eintrag> schluessel = projekt_schluessel();
    projekt::IniDatei vorlage;
    for (const auto& [abschnitt, name] : schluessel)
        vorlage.setzen(abschnitt, name, QStringLiteral("12;34;56;78;"));
    const QByteArray bytes = vorlage.als_bytes();
    for (auto _ : state) {
        const projekt::IniDatei d = projekt::IniDatei::aus_bytes(bytes);
        for (const auto& [abschnitt, name] : schluessel) {
            QString w = d.wert(abschnitt, name);
            benchmark::DoNotOptimize(w);
        }
    }
}
BENCHMARK(BM_ProjektLesen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
