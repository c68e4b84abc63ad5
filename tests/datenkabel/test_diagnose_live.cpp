// The diagnosis window live against the emulated controller on a pty, in real time, with
// the reply taking its wire time at 115200 baud: the poll rate and the window staying
// responsive while it polls, and a pulled cable.

#include "kabel_hilfen.h"

#include "datenkabel/diagnose.h"
#include "formular/zeitgeber_qt.h"
#include "geraet/diagnose_saetze.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <mutex>

using datenkabel::Diagnose;
using kabeltest::Kabel;

namespace {

class DiagnoseLive : public Kabel {
protected:
    void SetUp() override {
        Kabel::SetUp();
        for (int n : {684, 685, 686, 687}) h->sprachtexte[size_t(n)] = "T" + QString::number(n);
    }
    // Lets the window poll for that long while a 5 ms timer measures the gaps between
    // the passes of the event loop.
    void laufen_lassen(int ms) {
        QElapsedTimer uhr;
        uhr.start();
        qint64 zuletzt = 0;
        QTimer messung;
        QObject::connect(&messung, &QTimer::timeout, [&] {
            const qint64 jetzt = uhr.elapsed();
            luecken.push_back(jetzt - zuletzt);
            zuletzt = jetzt;
        });
        messung.start(5);
        QEventLoop schleife;
        QTimer::singleShot(ms, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
        schleife.exec();
    }
    double luecke_p99() {
        std::sort(luecken.begin(), luecken.end());
        return luecken.empty() ? 0 : double(luecken[luecken.size() * 99 / 100]);
    }

    formular::ZeitgeberTreiber zeitgeber;
    std::vector<qint64> luecken;
};

TEST_F(DiagnoseLive, PolltLaufendUndBleibtBedienbar) {
    std::mutex m;
    std::vector<std::chrono::steady_clock::time_point> anfragen;
    geraet::status_antworten(geraet, [&](int n, const geraet::Rahmen& r) {
        std::lock_guard l(m);
        anfragen.push_back(std::chrono::steady_clock::now());
        return geraet::bewegter_satz(n, r.befehl);
    });
    int gezeigt = 0;
    QString tabelle;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Diagnose&>(f);
        laufen_lassen(300);  // the first tick comes after 200 ms
        const int vorher = d.saetze_gezeigt;
        laufen_lassen(2000);
        gezeigt = d.saetze_gezeigt - vorher;
        tabelle = d.txt_tabelle.text();
        EXPECT_EQ(d.shp_online.hintergrund(), datenkabel::lampe_an);
        EXPECT_EQ(d.txt_firmware.text(), "2.17b");
        EXPECT_EQ(geraet.baudrate(), 115200) << "the reply's wire time is that of 115200 baud";
        d.cmd_exit.klick();
    });
    datenkabel::diagnose_kabel_oeffnen(*h);
    // The rate goal (35 a second) is the benchmark's; a test only sees that polling goes on.
    EXPECT_GE(gezeigt, 20) << "records shown in 2 s";
    EXPECT_FALSE(tabelle.isEmpty());
    EXPECT_LT(luecke_p99(), 250) << "the event loop keeps running while the window polls";
    EXPECT_FALSE(h->Comm1->port_open());
    std::printf("records shown in 2 s: %d, event-loop gap p99 %.0f ms\n", gezeigt, luecke_p99());
}

TEST_F(DiagnoseLive, EinGezogenesKabelMachtDieLampeRotOhneMeldungsflut) {
    geraet::status_antworten(geraet, [&](int n, const geraet::Rahmen& r) { return geraet::bewegter_satz(n, r.befehl); });
    dienste.dialog.unbenutzte_pruefen = false;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Diagnose&>(f);
        laufen_lassen(500);
        geraet.auflegen();
        laufen_lassen(3500);
        EXPECT_EQ(d.shp_online.hintergrund(), datenkabel::lampe_rot);
        EXPECT_EQ(h->uebertragung_fehler, -1);
        d.cmd_exit.klick();
    });
    // The broken link is reported once by the port layer; every later poll only counts.
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    datenkabel::diagnose_kabel_oeffnen(*h);
    int meldungen = 0;
    for (const auto& a : dienste.dialog.aufrufe) {
        if (a.art != testhilfen::SkriptDialog::Art::Meldung) continue;
        ++meldungen;
        // In words; no step code, for no transfer ran.
        EXPECT_TRUE(a.text.startsWith("The connection was lost.\r\nPlug the cable in again.\r\n\r\nError: 8020\r\n"))
            << a.text.toStdString();
    }
    EXPECT_LE(meldungen, 1);
}

// A silent controller makes each poll last its whole time-out and a reconnect: a close
// clicked twice during one poll is taken once, ends the poll at its time-out without a
// reconnect, and the port stays closed.
TEST_F(DiagnoseLive, ZweimalSchliessenWaehrendEinerAbfrageLaesstDenPortZu) {
    const QByteArray abfrage("\xAA\x02\x00\x00", 4);
    bool geklickt = false;
    qint64 bis_zu_ms = -1;
    dienste.dialog.erwarte_modal([&](formular::Formular& f) {
        auto& d = dynamic_cast<Diagnose&>(f);
        QElapsedTimer seit_klick;
        QTimer beobachter;
        QObject::connect(&beobachter, &QTimer::timeout, [&] {
            if (!geklickt && d.abfrage_laeuft && geraet.empfangen().endsWith(abfrage)) {
                geklickt = true;
                seit_klick.start();
                d.cmd_exit.klick();
                d.cmd_exit.klick();
                EXPECT_FALSE(d.geschlossen) << "the poll ends first";
            }
            if (geklickt && d.geschlossen && bis_zu_ms < 0) bis_zu_ms = seit_klick.elapsed();
        });
        beobachter.start(2);
        laufen_lassen(2500);
        EXPECT_TRUE(d.geschlossen);
    });
    datenkabel::diagnose_kabel_oeffnen(*h);
    EXPECT_TRUE(geklickt);
    EXPECT_GE(bis_zu_ms, 0);
    EXPECT_LT(bis_zu_ms, 1000) << "the poll ends at its time-out, without a reconnect";
    EXPECT_FALSE(h->Comm1->port_open());
    EXPECT_FALSE(h->diagnose_aktiv);
    EXPECT_EQ(geraet.empfangen(), datenkabel::kennung_rahmen + abfrage) << "one poll, nothing after it";
}

}  // namespace
