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

struct Schnittstellen : datenkabel::Schnittstellendienst {
    QStringList ports() const override { return {}; }
    QStringList usb_ports() const override { return {}; }
    bool vorhanden(const QString&) const override { return true; }
    bool com_nummern() const override { return false; }
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override {
        return std::make_unique<plattform::QtSeriellerPort>();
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
                }
            }
        }
        const auto anteil = [&](double s) { return double(bytes) * 10.0 / s / rate * 100; };
        std::printf("figure: cable_data_phase_%d_baud = %.1f %% of the link rate (goal >= 95 %%)\n", rate,
                    anteil(datenphase_s));
        std::printf("figure: cable_file_time_over_wire_%d_baud = %.3f s at most (goal <= 0.3 s)\n", rate, laengste_ueber);
        std::printf("figure: cable_data_phase_%d_baud_with_emulator_delay = %.1f %% (goal none)\n", rate,
                    anteil(datenphase_roh_s));
        std::printf("figure: cable_file_time_over_wire_%d_baud_with_emulator_delay = %.3f s (goal none)\n", rate,
                    laengste_ueber_roh);
        std::printf("figure: cable_2MB_sounds_and_configuration_%d_baud = %.2f s (goal none)\n", rate, gesamt);
        std::fflush(stdout);
    }
    return 0;
}
