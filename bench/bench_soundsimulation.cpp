// The sound simulation as a user runs it: 60 sounds (about 50 MB) loaded at opening, then
// a minute of throttle sweeps on both drive sounds with extra sounds pressed meanwhile,
// played on a PulseAudio null sink of its own whose monitor is recorded. Figures: the
// opening time, the process's processor time per second of the run, and the gaps in what
// arrived at the sink (with the output's own underrun count).
//   bench_soundsimulation [--sekunden=N]   (60 by default)

#include "../tests/plattform/tonserver.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "plattform/simulationsausgabe.h"
#include "sound/soundsimulation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>

namespace {

QByteArray ton(double hz, int frames) {
    QByteArray d(2 * frames, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const auto s = qint16(std::lround(12000 * std::sin(2 * std::numbers::pi * hz * i / 22050)));
        d[2 * i] = char(s & 0xFF);
        d[2 * i + 1] = char((s >> 8) & 0xFF);
    }
    return d;
}

QByteArray wav(const QByteArray& daten) {
    auto le = [](QByteArray& a, quint32 w, int n) {
        for (int i = 0; i < n; ++i) a += char((w >> (8 * i)) & 0xFF);
    };
    QByteArray a = "RIFF";
    le(a, quint32(36 + daten.size()), 4);
    a += "WAVEfmt ";
    le(a, 16, 4);
    le(a, 1, 2);
    le(a, 1, 2);
    le(a, 22050, 4);
    le(a, 44100, 4);
    le(a, 2, 2);
    le(a, 16, 2);
    a += "data";
    le(a, quint32(daten.size()), 4);
    return a + daten;
}

}  // namespace

int main(int argc, char** argv) {
    int sekunden = 60;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--sekunden=")) sekunden = QByteArray(argv[i]).mid(11).toInt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    testhilfen::Tonserver server;
    QString warum;
    const bool mit_server = server.starten(warum);
    if (!mit_server) std::fprintf(stderr, "no sound server (%s): the output runs silently\n", qPrintable(warum));

    QTemporaryDir ordner;
    formular::dienste().programmordner = ordner.path() + "/";
    plattform::Simulationsausgabe ausgabe;
    formular::dienste().simulation = &ausgabe;
    hauptfenster::Hauptfenster h;
    h.form_load();

    // 60 sounds of 19 s each: the drive sounds of both channels, the drive-off and the
    // extra sounds the sweep uses.
    std::vector<int> belegt = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15};
    for (int s = 20; s <= 36; ++s) belegt.push_back(s);
    for (int s = 100; belegt.size() < 60; ++s) belegt.push_back(s);
    const int frames = 22050 * 19;
    qint64 bytes = 0;
    for (size_t i = 0; i < belegt.size(); ++i) {
        const int s = belegt[i];
        const QString pfad = ordner.filePath(QStringLiteral("s%1.wav").arg(s));
        QFile f(pfad);
        const QByteArray inhalt = wav(ton(200 + 10.0 * double(i), frames));
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) return 1;
        bytes += inhalt.size();
        auto& slot = h.soundtabelle[s];
        slot.filename = pfad;
        slot.abtastrate = 22050;
        slot.mode = std::int16_t(s % 4);
    }

    if (mit_server && !server.aufnahme_starten()) return 1;
    sound::Soundsimulation f(h, &ausgabe);
    QElapsedTimer t;
    t.start();
    if (!sound::soundsimulation_laden(f)) return 1;
    const double oeffnen_ms = double(t.nsecsElapsed()) / 1e6;

    f.Timer1.tick();
    f.cmd_fahrsound.klick();
    f.cmd_fahrsound_2.klick();
    QTimer takt;
    takt.setTimerType(Qt::PreciseTimer);
    int n = 0;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        f.Timer1.tick();
        ++n;
        // Throttle sweeps up and down over 4 s, the second slider half as fast; every
        // half second an extra button goes down and the one before comes up.
        const double phase = std::fmod(n / 400.0, 1.0);
        f.sli_speed.benutzer_scrollt(int(255 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase)));
        const double phase_2 = std::fmod(n / 800.0, 1.0);
        f.sli_speed_2.benutzer_scrollt(int(255 * (phase_2 < 0.5 ? 2 * phase_2 : 2 - 2 * phase_2)));
        if (n % 50 == 0) {
            const int knopf = 2 + (n / 50) % 12;
            f.cmd_zusatzsound[knopf].benutzer_maus_runter({1, 0, 0, 0});
            const int vorher = 2 + (n / 50 + 11) % 12;
            f.cmd_zusatzsound[vorher].benutzer_maus_hoch({1, 0, 0, 0});
        }
    });
    const std::clock_t cpu_anfang = std::clock();
    QElapsedTimer lauf;
    lauf.start();
    takt.start(10);
    QTimer::singleShot(sekunden * 1000, &app, &QCoreApplication::quit);
    app.exec();
    takt.stop();
    const double cpu = double(std::clock() - cpu_anfang) / CLOCKS_PER_SEC;
    const double wand = double(lauf.elapsed()) / 1000.0;
    // The drive sounds loop all the time: a run of silence in the recording is a gap.
    int luecken = 0;
    if (mit_server) {
        testhilfen::warten_ms(3000);
        const auto p = server.aufnahme_ende();
        size_t a = 0, b = p.size();
        while (a < b && std::abs(p[a]) < 0.01) ++a;
        while (b > a && std::abs(p[b - 1]) < 0.01) --b;
        int lauf_still = 0;
        for (size_t i = a; i < b; ++i) {
            lauf_still = std::abs(p[i]) < 0.002 ? lauf_still + 1 : 0;
            if (lauf_still == 22) ++luecken;  // 1 ms at 22050 Hz
        }
    }
    sound::soundsimulation_schliessen(f);

    std::printf("figure: sim_open = %.0f ms (goal < 1000)\n", oeffnen_ms);
    std::printf("figure: sim_cpu = %.2f %% of one core (goal < 5)\n", 100 * cpu / wand);
    if (mit_server)
        std::printf("figure: sim_underruns = %d (goal 0)\n", luecken + ausgabe.unterlaeufe());
    else
        std::printf("figure: sim_underruns = n/a (goal 0)\n");
    std::fprintf(stderr, "%d sounds, %.1f MB, %d ticks in %.1f s; gaps %d, sink underruns %d\n", int(belegt.size()),
                 double(bytes) / 1e6, n, wand, luecken, ausgabe.unterlaeufe());
    return 0;
}
