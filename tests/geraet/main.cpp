// The emulated controller on its own, to try the running program against by hand:
//
//     build/tests/tonarix_geraet [--kennung TEXT] [--version VVVVV] [--verzoegerung MS] [--stumm]
//                                [--karte ORDNER] [--leitungszeit] [--latenz US]
//
// It prints the pseudo-terminal path to choose as the program's port, answers identify,
// answers the status requests 0x02/0x03 with moving status records at the
// wire time of the rate set, writes and reads files (commands 0x06, 0x07) on a card kept in memory or, with --karte,
// in that folder, echoes the command code of every other frame in a 256-byte reply, and
// logs what it receives. --leitungszeit answers when a real wire would have delivered
// the bytes; --latenz adds that many microseconds before each block's reply. --version
// gives identify that firmware version (five characters, "217b " reads V2.17b), for
// trying the firmware update against a firmware.bin of another; the reset command 0x11
// is answered as done, and an install command 0x08 is printed. It runs until it is ended
// (Ctrl+C, SIGTERM), whatever its standard input is: started from a script, in the
// background or without a terminal it goes on answering.

#include "geraet/dateien.h"
#include "geraet/diagnose_saetze.h"
#include "geraet/firmware.h"
#include "geraet/steuergeraet.h"

#include <QDir>

#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

volatile std::sig_atomic_t ende = 0;

void hex(const QByteArray& b) {
    for (char c : b) std::printf("%02X ", unsigned(std::uint8_t(c)));
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    geraet::Steuergeraet g;
    QString ordner;
    bool leitungszeit = false;
    int latenz = 0;
    QByteArray version;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--kennung" && i + 1 < argc) {
            g.kennung(QByteArray(argv[++i]));
        } else if (a == "--version" && i + 1 < argc) {
            version = QByteArray(argv[++i]);
        } else if (a == "--verzoegerung" && i + 1 < argc) {
            g.verzoegerung(std::atoi(argv[++i]));
        } else if (a == "--stumm") {
            g.stumm(true);
        } else if (a == "--karte" && i + 1 < argc) {
            ordner = QString::fromLocal8Bit(argv[++i]);
            QDir().mkpath(ordner);
        } else if (a == "--leitungszeit") {
            leitungszeit = true;
        } else if (a == "--latenz" && i + 1 < argc) {
            latenz = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--kennung TEXT] [--version VVVVV] [--verzoegerung MS] [--stumm] [--karte ORDNER] "
                         "[--leitungszeit] [--latenz US]\n",
                         argv[0]);
            return 2;
        }
    }
    for (int code = 0x02; code <= 0xFF; ++code)
        if (code != 0x08)  // installing the firmware has no reply
            g.befehl(std::uint8_t(code), [](const geraet::Rahmen& r, geraet::Antwort& a) {
                a.senden(QByteArray(256, char(r.befehl)));
            });
    geraet::Karte karte(g, ordner);
    geraet::Firmware firmware(g, karte);
    if (!version.isEmpty()) firmware.version(version);
    karte.leitungszeit(leitungszeit);
    karte.blocklatenz_us(latenz);
    // Status requests get a moving scene, for the diagnosis window.
    geraet::status_antworten(g, [](int n, const geraet::Rahmen& r) { return geraet::bewegter_satz(n, r.befehl); });
    std::signal(SIGINT, [](int) { ende = 1; });
    std::signal(SIGTERM, [](int) { ende = 1; });
    // Output to a reader that went away must not end the emulator.
    std::signal(SIGPIPE, SIG_IGN);
    // The path alone on the first line, for scripts; then how to choose it.
    const QByteArray pfad = g.pfad().toLocal8Bit();
    std::printf("%s\n", pfad.constData());
    std::printf("Choose it in Tonarix: in the list 'Port:' pick \"Other device…\" (\"Anderes Gerät…\") and "
                "enter %s\nCtrl+C ends the emulator.\n",
                pfad.constData());
    std::fflush(stdout);

    qsizetype gezeigt = 0;
    int installiert = 0;
    while (!ende) {
        // Standard input is not read: its end (none, /dev/null, a closed pipe) ends nothing.
        poll(nullptr, 0, 200);
        const QByteArray e = g.empfangen();
        if (e.size() > gezeigt) {
            // File blocks would flood the terminal: their first bytes are enough.
            const QByteArray neu = e.mid(gezeigt);
            std::printf("< (%lld) ", static_cast<long long>(neu.size()));
            hex(neu.left(32));
            gezeigt = e.size();
        }
        if (firmware.installationen() > installiert) {
            installiert = firmware.installationen();
            const auto bild = firmware.installiert();
            std::printf("install command: firmware.tmp %s\n",
                        bild ? (QByteArray::number(bild->size()) + " bytes, version \"" + bild->mid(4, 5) + "\"").constData()
                             : "missing");
            std::fflush(stdout);
        }
    }
    return 0;
}
