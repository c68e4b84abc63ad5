#pragma once
// What several benchmarks set up alike: a project with every slot holding a sound, and
// the main function of a benchmark that needs no window.

#include "hauptfenster/hauptfenster.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

namespace bankhilfen {

// Every slot with a sound file in ordner (which need not exist), outputs, a sequence and a
// play mode.
inline void alle_slots_belegen(hauptfenster::Hauptfenster& h, const QString& ordner) {
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        auto& slot = h.soundtabelle[s];
        slot.filename = ordner + QStringLiteral("sound_%1.wav").arg(s);
        slot.ausgang = std::int16_t(s * 401);
        slot.sequenz = 0x0500;
        slot.mode = std::int16_t(s % 4);
    }
}

inline int ohne_fenster_ausfuehren(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bankhilfen
