// Sending a 2 MB sound set (four raw files of 512 KiB) and the three configuration files
// over the data cable to the emulated controller, whose replies come when a wire at the
// line's rate would deliver them (10 bits a byte). For each rate it prints the data
// phase's share of the link rate and the largest time a file took beyond its wire time.
// A real controller answers on time; the emulator's thread wakes late on a busy machine,
// so its own lateness (which it measures) is taken out of the goal figures; the raw
// figures follow them.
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

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The program's port, timing its own work between two blocks: from the read that took
// a block's reply to the write of the next block.
class MessenderPort : public plattform::QtSeriellerPort {
public:
    std::vector<std::int64_t>* zeiten_ns = nullptr;

protected:
    QByteArray lesen() override {
        QByteArray b = QtSeriellerPort::lesen();
        if (!b.isEmpty()) gelesen_.start();
        return b;
    }
    void schreiben(const QByteArray& d) override {
        if (zeiten_ns && d.size() == datenkabel::block_zum_geraet && gelesen_.isValid())
            zeiten_ns->push_back(gelesen_.nsecsElapsed());
        gelesen_.invalidate();
        QtSeriellerPort::schreiben(d);
    }

private:
    QElapsedTimer gelesen_;
};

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
        std::vector<std::int32_t> eigenzeiten;
        std::vector<std::int64_t> programmzeiten;
        static_cast<MessenderPort&>(*h.Comm1).zeiten_ns = &programmzeiten;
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
                if (getenv("H42")) std::fprintf(stderr, "%s %.4f over %.4f emu %.4f\n", qPrintable(QFileInfo(pfad).fileName()), s, s - emulator_s - drahtzeit(laenge, datenrate), emulator_s);
                laengste_ueber_roh = std::max(laengste_ueber_roh, s - drahtzeit(laenge, datenrate));
                gesamt += s;
                if (gruppe == &sounds) {
                    bytes += laenge;
                    const double roh = double(phasen[0].ende_us - phasen[0].beginn_us) / 1e6;
                    datenphase_roh_s += roh;
                    datenphase_s += roh - double(geraet.verspaetung_us() - phasen[0].verspaetung_beginn_us) / 1e6;
                    eigenzeiten.insert(eigenzeiten.end(), phasen[0].eigenzeit_us.begin(), phasen[0].eigenzeit_us.end());
                }
            }
        }
        const auto anteil = [&](double s) { return double(bytes) * 10.0 / s / rate * 100; };
        std::printf("figure: cable_data_phase_%d_baud = %.1f %% of the link rate (goal >= 95 %%)\n", rate,
                    anteil(datenphase_s));
        std::printf("figure: cable_file_time_over_wire_%d_baud = %.3f s at most (goal <= 0.3 s)\n", rate, laengste_ueber);
        std::sort(eigenzeiten.begin(), eigenzeiten.end());
        double summe = 0;
        for (std::int32_t e : eigenzeiten) summe += e;
        const auto quantil = [&](double q) {
            return eigenzeiten.empty() ? 0.0 : eigenzeiten[std::min(eigenzeiten.size() - 1, size_t(q * double(eigenzeiten.size())))] / 1000.0;
        };
        std::printf("figure: cable_time_between_blocks_%d_baud = %.3f ms mean, %.3f ms median, %.3f ms p99 (goal none)\n", rate,
                    eigenzeiten.empty() ? 0.0 : summe / double(eigenzeiten.size()) / 1000.0, quantil(0.5), quantil(0.99));
        std::sort(programmzeiten.begin(), programmzeiten.end());
        double psumme = 0;
        for (auto e : programmzeiten) psumme += double(e);
        if (!programmzeiten.empty())
            std::printf("figure: cable_program_time_per_block_%d_baud = %.1f us mean, %.1f us median, %.1f us p99 (goal none)\n", rate,
                        psumme / double(programmzeiten.size()) / 1000.0, programmzeiten[programmzeiten.size() / 2] / 1000.0,
                        programmzeiten[programmzeiten.size() * 99 / 100] / 1000.0);
        std::printf("figure: cable_data_phase_%d_baud_with_emulator_delay = %.1f %% (goal none)\n", rate,
                    anteil(datenphase_roh_s));
        std::printf("figure: cable_file_time_over_wire_%d_baud_with_emulator_delay = %.3f s (goal none)\n", rate,
                    laengste_ueber_roh);
        std::printf("figure: cable_2MB_sounds_and_configuration_%d_baud = %.2f s (goal none)\n", rate, gesamt);
        std::fflush(stdout);
    }
    return 0;
}
