#pragma once
// The controller's command frames and the two file routines: writing a file onto the
// controller's card (rs232_datei_senden) and reading one back (rs232_datei_empfangen).
// Nothing in the protocol carries a checksum; the checks are the echo of the command
// code, the header's acknowledge and the time-outs.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

using hauptfenster::Hauptfenster;

// AA, command code, two parameters: written as one piece.
struct Befehlsrahmen {
    std::uint8_t befehl = 0;
    std::uint8_t p1 = 0;
    std::uint8_t p2 = 0;
    QByteArray bytes() const;
};

inline constexpr std::uint8_t befehl_datei_schreiben = 0x06;
inline constexpr std::uint8_t befehl_datei_lesen = 0x07;
inline constexpr int block_zum_geraet = 2048;
inline constexpr int block_vom_geraet = 512;
inline constexpr int kopf_laenge = 18;
inline constexpr int name_laenge_max = 12;
inline constexpr int grundrate = 115200;

// Divisor the controller sets its UART to for the data phase; 0 for a rate it lacks.
int teiler_von(int baud);

// The 18-byte header: divisor, length (big-endian), the name's ANSI bytes, 0. None when
// the name is longer than 12 characters.
std::optional<QByteArray> uebertragungskopf(int teiler, std::uint32_t laenge, const QString& name);

// Sounds and project copies (file names ending ".raw" or ".bak") go at the chosen rate;
// every other file at 115200. The name decides, never a folder of the path.
bool schnelle_datei(const QString& pfad);

// Flushes the receive buffer, sends the frame and waits for menge characters within
// frist seconds: the reply, or timeout_marke.
QByteArray befehl_senden(Hauptfenster& h, const Befehlsrahmen& r, int menge, double frist);

// Writes the file at pfad onto the controller under its file name. uebertragung_fehler
// 0 when done, -1 when failed (reported); fehler_status holds the step 400..409 reached.
// The port must be open; it is at 115200 again on return, whatever happened.
void rs232_datei_senden(Hauptfenster& h, const QString& pfad);

// Reads the controller's file of ziel's file name into ziel (an older one is deleted
// first). uebertragung_fehler and fehler_status (500..509) as for sending. A length
// announced above hoechstens bytes is refused before anything is received. With
// fehlend_still, a controller that has no such file (507) is reported to the caller only.
void rs232_datei_empfangen(Hauptfenster& h, const QString& ziel, std::int64_t hoechstens = 64 << 20,
                           bool fehlend_still = false);

// Clock readings of the last file routine in seconds from T0 (header sent): T1 header
// answered, T2 data phase started, T3 last block; 0 where not reached.
struct Uebertragungszeiten {
    double t1 = 0;
    double t2 = 0;
    double t3 = 0;
};
Uebertragungszeiten letzte_zeiten();

}  // namespace datenkabel
