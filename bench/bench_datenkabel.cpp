// Sending a 2 MB sound set (four raw files of 512 KiB) and the three configuration files
// over the data cable to the emulated controller, whose replies come when a wire at the
// line's rate would deliver them (10 bits a byte). For each rate it prints the data
// phase's share of the link rate and the largest time a file took beyond its wire time.
// A real controller answers on time; the emulator's thread wakes late on a busy machine,
// so its own lateness (which it measures) is taken out of the goal figures; the raw
// figures follow them.
//
// Where the time between two blocks goes (cable_time_between_blocks, at the emulator): the
// reply on its way until the program has read it (cable_reply_until_read: the pty, the
// thread waking, the event loop handing the data over), the program's own work until the
// next block is written (cable_program_time_per_block, some 20 us), and that block on its
// way to the emulator's thread. cable_pty_round_trip is the same exchange between two bare
// threads, without Qt or the program; the cable_pty_..._between_sleeping_threads figures
// repeat it with the answering thread waiting out each block's wire time, so that both
// threads sleep and are woken as in a transfer: the floor the test rig and the machine set
// for the program's figures of the same name. A file's time beyond its wire time is
// mostly the send's five fixed pauses of 50 ms (after the first flush, after the
// command's reply, before and after the switch to the data rate, at the end): 0.25 s of
// the goal; the other 0.1 s are a 512 KiB file's 256 block turnarounds at the 3 % of the
// wire time the data-phase goal leaves them.
#include "datenkabel/dateiuebertragung.h"
#include "datenkabel/schnittstelle.h"
#include "formular/dienste.h"
#include "formular/warten_qt.h"
#include "geraet/dateien.h"
#include "hauptfenster/hauptfenster.h"
#include "plattform/seriell.h"
#include "sound/konfigurationsabbild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <pty.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

// The program's port, timing its own work between two blocks: from the read that took
// a block's reply to the write of the next block (the first block of a file follows the
// header and the pauses instead and is not counted); and how long a one-byte reply took
// from the emulator's write until the program read it.
class MessenderPort : public plattform::QtSeriellerPort {
public:
    std::vector<double>* zeiten_us = nullptr;
    std::vector<double>* ankunft_us = nullptr;
    const geraet::Steuergeraet* geraet = nullptr;

protected:
    QByteArray lesen() override {
        QByteArray b = QtSeriellerPort::lesen();
        if (!b.isEmpty()) gelesen_.start();
        if (ankunft_us && geraet && b.size() == 1 && voriger_block_)
            ankunft_us->push_back(double(geraet::Steuergeraet::jetzt_us() - geraet->zuletzt_gesendet_us()));
        return b;
    }
    void schreiben(const QByteArray& d) override {
        const bool block = d.size() == datenkabel::block_zum_geraet;
        if (zeiten_us && block && voriger_block_ && gelesen_.isValid())
            zeiten_us->push_back(double(gelesen_.nsecsElapsed()) / 1000.0);
        voriger_block_ = block;
        gelesen_.invalidate();
        QtSeriellerPort::schreiben(d);
    }

private:
    QElapsedTimer gelesen_;
    bool voriger_block_ = false;
};

struct Verteilung {
    double mittel = 0, median = 0, p99 = 0;
};
Verteilung verteilung(std::vector<double> w) {
    if (w.empty()) return {};
    std::sort(w.begin(), w.end());
    double summe = 0;
    for (double x : w) summe += x;
    return {summe / double(w.size()), w[w.size() / 2], w[std::min(w.size() - 1, w.size() * 99 / 100)]};
}

// The floor the pseudo-terminal sets: 2048 bytes one way and one byte back between two
// plain threads, in microseconds. With a wire time the answering thread sleeps that long
// after a block's first bytes before it replies, as the emulator does, so both threads are
// woken from a sleep as in a transfer: the time a reply takes until it is read and the time
// from a reply to the next block's first bytes then are the rig's own share of the
// program's figures of the same name.
struct Rundlauf {
    Verteilung gesamt, antwort_bis_gelesen, zwischen_bloecken;
};
Rundlauf pty_rundlauf(int n, std::int64_t draht_us) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    std::atomic<std::int64_t> geantwortet_us{0};
    std::vector<double> zwischen;
    std::thread gegenueber([&] {
        char b[4096];
        for (int i = 0; i < n; ++i) {
            std::int64_t erste_us = -1;
            for (int da = 0; da < datenkabel::block_zum_geraet;) {
                pollfd f{master, POLLIN, 0};
                poll(&f, 1, 1000);
                const ssize_t k = read(master, b, sizeof b);
                if (k <= 0) return;
                if (erste_us < 0) {
                    erste_us = geraet::Steuergeraet::jetzt_us();
                    if (i > 0) zwischen.push_back(double(erste_us - geantwortet_us.load()));
                }
                da += int(k);
            }
            for (std::int64_t rest; (rest = erste_us + draht_us - geraet::Steuergeraet::jetzt_us()) > 0;) {
                const timespec frist{time_t(rest / 1000000), long(rest % 1000000) * 1000};
                ppoll(nullptr, 0, &frist, nullptr);
            }
            geantwortet_us = geraet::Steuergeraet::jetzt_us();
            if (write(master, "\1", 1) != 1) return;
        }
    });
    std::vector<double> zeiten, gelesen;
    const std::vector<char> block(datenkabel::block_zum_geraet, 0);
    for (int i = 0; i < n; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (write(slave, block.data(), block.size()) != ssize_t(block.size())) break;
        pollfd f{slave, POLLIN, 0};
        char c = 0;
        if (poll(&f, 1, 1000) != 1 || read(slave, &c, 1) != 1) break;
        gelesen.push_back(double(geraet::Steuergeraet::jetzt_us() - geantwortet_us.load()));
        zeiten.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() -
                         double(draht_us));
    }
    gegenueber.join();
    close(master);
    close(slave);
    return {verteilung(zeiten), verteilung(gelesen), verteilung(zwischen)};
}

struct Schnittstellen : datenkabel::Schnittstellendienst {
    QStringList ports() const override { return {}; }
    QStringList usb_ports() const override { return {}; }
    bool vorhanden(const QString&) const override { return true; }
    bool com_nummern() const override { return false; }
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override {
        return std::make_unique<MessenderPort>();
    }
};

bool schreiben(const QString& pfad, const QByteArray& b) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// Seconds the bytes of one file send spend on the wire: frame, reply, header and its
// reply at 115200, the blocks and their one-byte replies at the data-phase rate.
double drahtzeit(qint64 laenge, int rate) {
    const qint64 bloecke = (laenge + 2047) / 2048;
    return (4 + 256 + 18 + 1) * 10.0 / 115200 + double(laenge + bloecke) * 10.0 / rate;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir programm, dateien;
    if (!programm.isValid() || !dateien.isValid()) return 1;
    auto& d = formular::dienste();
    d.programmordner = programm.path() + "/";
    formular::SystemUhr uhr;
    formular::QtWarter warter(uhr);
    Schnittstellen schnittstellen;
    d.uhr = &uhr;
    d.warter = &warter;
    d.schnittstellen = &schnittstellen;

    geraet::Steuergeraet geraet;
    geraet::Karte karte(geraet);
    karte.leitungszeit(true);

    hauptfenster::Hauptfenster h;
    h.form_load();
    h.soundtabelle[21].filename = "gear.wav";  // no question about gear 1's sound
    sound::konfiguration_erstellen(h);
    std::vector<QString> sounds, konfiguration;
    std::mt19937 z(7);
    for (int s = 1; s <= 4; ++s) {
        QByteArray b(512 * 1024, '\0');
        for (char& c : b) c = char(z() & 0xFF);
        sounds.push_back(dateien.filePath(QStringLiteral("%1.raw").arg(s, 3, 10, QLatin1Char('0'))));
        if (!schreiben(sounds.back(), b)) return 1;
    }
    const auto als_bytes = [](const auto& feld) {
        return QByteArray(reinterpret_cast<const char*>(feld.data()), qsizetype(feld.size()));
    };
    for (const auto& [name, inhalt] :
         {std::pair{"config.cfg", als_bytes(h.konfigurationsabbild)}, std::pair{"a_seq.cfg", als_bytes(h.sequenzen.a_seq_daten)},
          std::pair{"f_seq.cfg", als_bytes(h.sequenzen.f_seq_daten)}}) {
        konfiguration.push_back(dateien.filePath(QString::fromLatin1(name)));
        if (!schreiben(konfiguration.back(), inhalt)) return 1;
    }

    h.Comm1->set_comm_port(geraet.pfad());
    h.Comm1->set_port_open(true);
    if (!h.Comm1->port_open()) {
        std::fprintf(stderr, "port: %s\n", qPrintable(h.Comm1->fehlertext()));
        return 1;
    }
    // Rates given on the command line replace the three (for a quick look at one).
    std::vector<int> raten;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).toInt() > 0) raten.push_back(QByteArray(argv[i]).toInt());
    if (raten.empty()) raten = {115200, 900000, 1500000};
    for (int rate : raten) {
        h.rs232_baudrate = rate;
        double laengste_ueber = 0, laengste_ueber_roh = 0;
        double gesamt = 0;
        qint64 bytes = 0;
        double datenphase_s = 0, datenphase_roh_s = 0;
        std::vector<double> zwischen_us, programm_us, ankunft_us;
        auto& messung = static_cast<MessenderPort&>(*h.Comm1);
        messung.zeiten_us = &programm_us;
        messung.ankunft_us = &ankunft_us;
        messung.geraet = &geraet;
        for (const std::vector<QString>* gruppe : {&sounds, &konfiguration}) {
            for (const QString& pfad : *gruppe) {
                karte.protokoll_leeren();
                const std::int64_t spaet = geraet.verspaetung_us();
                const qint64 laenge = QFileInfo(pfad).size();
                QElapsedTimer t;
                t.start();
                datenkabel::rs232_datei_senden(h, pfad);
                const double s = double(t.nsecsElapsed()) / 1e9;
                const auto phasen = karte.datenphasen();
                if (h.uebertragung_fehler != 0 || phasen.size() != 1 || karte.datei(QFileInfo(pfad).fileName())->size() != laenge) {
                    std::fprintf(stderr, "send of %s failed at %d\n", qPrintable(pfad), h.fehler_status);
                    return 1;
                }
                const int datenrate = datenkabel::schnelle_datei(pfad) ? rate : 115200;
                const double emulator_s = double(geraet.verspaetung_us() - spaet) / 1e6;
                laengste_ueber = std::max(laengste_ueber, s - emulator_s - drahtzeit(laenge, datenrate));
                laengste_ueber_roh = std::max(laengste_ueber_roh, s - drahtzeit(laenge, datenrate));
                gesamt += s;
                if (gruppe == &sounds) {
                    bytes += laenge;
                    const double roh = double(phasen[0].ende_us - phasen[0].beginn_us) / 1e6;
                    datenphase_roh_s += roh;
                    datenphase_s += roh - double(geraet.verspaetung_us() - phasen[0].verspaetung_beginn_us) / 1e6;
                    for (std::int32_t e : phasen[0].eigenzeit_us) zwischen_us.push_back(e);
                }
            }
        }
        const auto anteil = [&](double s) { return double(bytes) * 10.0 / s / rate * 100; };
        std::printf("figure: cable_data_phase_%d_baud = %.1f %% of the link rate (goal >= 97 %%)\n", rate,
                    anteil(datenphase_s));
        std::printf("figure: cable_file_time_over_wire_%d_baud = %.3f s at most (goal <= 0.35 s: 0.25 s of fixed pauses)\n",
                    rate, laengste_ueber);
        // The time between blocks at the emulator, and two parts of it: the reply on its way
        // until the program reads it, and the program's work until the next block leaves.
        for (const auto& [name, werte] : {std::pair{"time_between_blocks", &zwischen_us},
                                          std::pair{"reply_until_read", &ankunft_us},
                                          std::pair{"program_time_per_block", &programm_us}}) {
            const Verteilung v = verteilung(*werte);
            std::printf("figure: cable_%s_%d_baud = %.0f us mean, %.0f us median, %.0f us p99 (goal none)\n", name, rate,
                        v.mittel, v.median, v.p99);
        }
        std::printf("figure: cable_data_phase_%d_baud_with_emulator_delay = %.1f %% (goal none)\n", rate,
                    anteil(datenphase_roh_s));
        std::printf("figure: cable_file_time_over_wire_%d_baud_with_emulator_delay = %.3f s (goal none)\n", rate,
                    laengste_ueber_roh);
        std::printf("figure: cable_2MB_sounds_and_configuration_%d_baud = %.2f s (goal none)\n", rate, gesamt);
        std::fflush(stdout);
    }
    const Verteilung pty = pty_rundlauf(2000, 0).gesamt;
    std::printf("figure: cable_pty_round_trip = %.0f us mean, %.0f us median, %.0f us p99 (goal none)\n", pty.mittel,
                pty.median, pty.p99);
    // The same with both threads asleep in between, a 2048-byte block's wire time at 1.5 Mbaud.
    const Rundlauf schlafend = pty_rundlauf(500, std::int64_t(2049 * 10 * 1e6 / 1500000));
    for (const auto& [name, v] : {std::pair{"time_between_blocks", schlafend.zwischen_bloecken},
                                  std::pair{"reply_until_read", schlafend.antwort_bis_gelesen}}) {
        std::printf("figure: cable_pty_%s_between_sleeping_threads = %.0f us mean, %.0f us median, %.0f us p99 "
                    "(goal none)\n",
                    name, v.mittel, v.median, v.p99);
    }
    return 0;
}
