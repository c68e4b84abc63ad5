// Live diagnosis against the emulated controller on a pty, each reply taking the wire
// time of 115200 baud: the window polls for 5 s as in the program (its own timer, the
// event loop running). Prints the interval between status requests as the controller
// sees them (p50, p99) and the records shown per second.
#include "datenkabel/diagnose.h"
#include "datenkabel/verbindung.h"
#include "formular/dienste.h"
#include "formular/warten_qt.h"
#include "formular/zeitgeber_qt.h"
#include "geraet/diagnose_saetze.h"
#include "hauptfenster/hauptfenster.h"
#include "plattform/seriell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir programm;
    if (!programm.isValid()) return 1;
    auto& d = formular::dienste();
    d.programmordner = programm.path() + "/";
    formular::SystemUhr uhr;
    formular::QtWarter warter(uhr);
    plattform::SystemSchnittstellen schnittstellen;
    d.uhr = &uhr;
    d.warter = &warter;
    d.schnittstellen = &schnittstellen;
    formular::ZeitgeberTreiber zeitgeber;

    geraet::Steuergeraet g;
    std::mutex m;
    std::vector<double> anfragen_ms;
    const auto start = std::chrono::steady_clock::now();
    // The callback records when each status request arrives, in ms since start, and returns the
    // record sent back for it. The mutex guards anfragen_ms because main clears and reads it while
    // the emulated controller keeps answering.
    geraet::status_antworten(g, [&](int n, const geraet::Rahmen& r) {
        std::lock_guard l(m);
        anfragen_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return geraet::bewegter_satz(n, r.befehl);
    });

    hauptfenster::Hauptfenster h;
    h.Comm1->set_comm_port(g.pfad());
    h.Comm1->set_port_open(true);
    if (!h.Comm1->port_open()) return 1;
    datenkabel::Diagnose fenster(h);
    datenkabel::diagnose_aktivieren(fenster);
    QEventLoop schleife;
    // The first 300 ms let the window's polling get going. Both the records shown and the request
    // times from this span are discarded (the two steps below), so the 5 s measurement starts in
    // steady polling.
    QTimer::singleShot(300, &schleife, &QEventLoop::quit);
    schleife.exec();
    const int vorher = fenster.saetze_gezeigt;
    {
        std::lock_guard l(m);
        anfragen_ms.clear();
    }
    QTimer::singleShot(5000, &schleife, &QEventLoop::quit);
    schleife.exec();
    // Only the records shown within the 5 s window count. Dividing by 5.0 below gives the rate per
    // second, e.g. 200 records give 40 /s against the goal of 35.
    const int gezeigt = fenster.saetze_gezeigt - vorher;
    bool abbrechen = false;
    datenkabel::diagnose_entladen(fenster, abbrechen);

    std::vector<double> abstaende;
    {
        std::lock_guard l(m);
        // n request times give n-1 intervals. With fewer than two requests the list stays empty
        // and both quantiles print 0.
        for (size_t i = 1; i < anfragen_ms.size(); ++i) abstaende.push_back(anfragen_ms[i] - anfragen_ms[i - 1]);
    }
    std::sort(abstaende.begin(), abstaende.end());
    // The index is q times the count, truncated and capped at the last entry. With 50 intervals, q
    // = 0.99 gives 49.5, so entry 49, the largest; q = 0.5 gives entry 25.
    const auto quantil = [&](double q) {
        return abstaende.empty() ? 0.0 : abstaende[std::min(abstaende.size() - 1, size_t(q * abstaende.size()))];
    };
    std::printf("figure: diagnose_poll_interval_p50 = %.1f ms (goal none)\n", quantil(0.50));
    std::printf("figure: diagnose_poll_interval_p99 = %.1f ms (goal none)\n", quantil(0.99));
    std::printf("figure: diagnose_polls_per_second_115200 = %.1f /s (goal >= 35)\n", gezeigt / 5.0);
    return 0;
}
