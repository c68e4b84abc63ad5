/*
 * Builds the emulator's replies to the status requests 0x02 and 0x03. One shared counter numbers
 * every request of either code, the script turns that number and the frame into a record, and the
 * reply is held back by wire time when asked. bewegter_satz derives each field of a Statussatz
 * from the request number, so successive records move.
 */
#include "geraet/diagnose_saetze.h"

#include <atomic>
#include <cmath>
#include <memory>

namespace geraet {

int leitungszeit_ms(int bytes, int baud) {
    // A rate of zero or less falls back to 115200 so the division below never divides by zero; 260
    // bytes at 115200 give 2600000/115200 ≈ 22.6, rounded up to 23 ms.
    if (baud <= 0) baud = 115200;
    return int(std::ceil(bytes * 10 * 1000.0 / baud));
}

void status_antworten(Steuergeraet& g, Statusskript skript, bool leitungszeit) {
    // Shared by both handlers, so 0x02 and 0x03 requests draw from one sequence; atomic because
    // the handlers run on the emulator's thread.
    auto zaehler = std::make_shared<std::atomic<int>>(0);
    auto antwort = [&g, skript, leitungszeit, zaehler](const Rahmen& r, Antwort& a) {
        const QByteArray satz = skript(zaehler->fetch_add(1), r);
        if (satz.isEmpty()) return;
        // The 4 counts the request's bytes too, so a 256-byte record waits for 260 bytes at the
        // current rate.
        a.senden(satz, leitungszeit ? leitungszeit_ms(4 + int(satz.size()), g.baudrate()) : 0);
    };
    g.befehl(0x02, antwort);
    g.befehl(0x03, antwort);
}

QByteArray bewegter_satz(int n, std::uint8_t code) {
    Statussatz s(code);
    s.u8(1, '2').u8(2, '1').u8(3, '7').u8(4, 'b');  // firmware "2.17b"
    // Request 80 gives t = 2.0.
    const double t = n / 40.0;                       // seconds at about 40 polls a second
    for (int c = 0; c < 6; ++c) {
        const double w = std::sin(t * (0.7 + 0.3 * c));
        // w stays within −1..1, so the channel time sweeps 1.0..2.0 ms, stored as 750..1500.
        s.ms(5 + 2 * c, 1.5 + 0.5 * w);
        s.ms(25 + 2 * c, 1.5);
        if (c < 2)
            s.u16(17 + 2 * c, int(std::lround(1000 * w)));
        else
            s.u8(21 + (c - 2), int(std::lround(100 * w)));
    }
    // The values change once every 80 requests and stay within 0..4.
    for (int c = 2; c < 6; ++c) s.u8(38 + (c - 2), (n / 80 + c) % 5);
    s.ms(42, 2.0).u16(44, 750);
    s.ms(46, 2.0).u16(48, 750);
    for (int i = 0; i < 4; ++i) s.ms(52 + 2 * i, 1.5 + 0.4 * std::sin(t + i));
    // 700 minus 0..59 gives raw values 641..700, stepping once every 20 requests.
    s.u16(60, 700 - (n / 20) % 60);               // about 32 .. 68 deg C
    s.u16(62, 340 + int(300 * std::sin(t / 3)));  // volume potentiometer
    s.u16(64, 671 - (n / 40) % 30);               // about 12.0 V falling
    s.u8(66, 10 + (n / 10) % 40);
    s.u8(67, 240);
    s.u8(68, (n / 2) % 256).u8(69, 7).u8(70, (n * 2) % 256).u8(71, 3).u8(72, 200).u8(73, 12);
    for (int i = 0; i < 4; ++i) s.u8(74 + i, (n / 40 + i * 7) % 150);
    // One lamp walks on every 10 requests; every fifth lamp also lights during alternate spans of
    // 40 requests.
    for (int i = 0; i < 16; ++i) s.u8(78 + i, ((n / 10) % 16) == i || (i % 5 == 0 && (n / 40) % 2 == 0));
    const double m = std::sin(t / 2);
    // Negative values go through u16 as two's complement, so −10 is stored as 0xFFF6.
    s.u16(94, 7200).u16(96, int(800 * m)).u16(98, int(std::abs(760 * m))).u16(100, int(1000 * m)).u16(102, -10);
    s.u16(104, 7150).u16(106, int(-600 * m)).u16(108, int(std::abs(580 * m))).u16(110, int(-900 * m)).u16(112, 0);
    s.u8(114, (n / 40) % 2 ? 0x09 : 0x01);
    s.u8(115, 0);
    s.u16(116, 559);  // 10.0 V
    s.u8(118, int(100 * m)).u8(119, -10);
    s.u8(162, 0x07);  // channels 9..16 present
    for (int c = 7; c <= 16; ++c) {
        const double w = std::sin(t * 0.5 + c);
        s.ms(165 + 2 * (c - 7), 1.5 + 0.5 * w);
        s.ms(195 + 2 * (c - 7), 1.5);
        s.u8(185 + (c - 7), int(std::lround(100 * w)));
        s.u8(215 + (c - 7), c % 5);
    }
    s.u8(225, 1);
    for (int i = 0; i < 8; ++i) s.u8(226 + i, (n / 10 + i * 37) & 0xFF);
    s.u8(242, 20 + (n / 7) % 30).u8(243, 5);
    return s;
}

}  // namespace geraet
