#pragma once
// Status records of the emulated controller: the replies to the status commands 0x02 and
// 0x03, built field by field, and a moving script for trying the diagnosis window by hand.

#include "geraet/steuergeraet.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace geraet {

// A 256-byte status record; byte 0 is the echo of the command code.
class Statussatz {
public:
    explicit Statussatz(std::uint8_t code = 0x02) : b_(256, '\0') { b_[0] = char(code); }
    Statussatz& u8(int i, int v) {
        b_[i] = char(std::uint8_t(v));
        return *this;
    }
    // Two bytes, the lower-numbered one most significant; negative values as two's complement.
    Statussatz& u16(int i, int v) {
        const auto w = std::uint16_t(v);
        b_[i] = char(w >> 8);
        b_[i + 1] = char(w & 0xFF);
        return *this;
    }
    // A time in units of 1/750 ms.
    Statussatz& ms(int i, double millisekunden) { return u16(i, int(millisekunden * 750 + 0.5)); }
    const QByteArray& bytes() const { return b_; }
    operator QByteArray() const { return b_; }

private:
    QByteArray b_;
};

// What the script answers to the n-th status request (counted from 0); an empty reply
// leaves the request unanswered.
using Statusskript = std::function<QByteArray(int n, const Rahmen& r)>;

// Answers 0x02 and 0x03 from the script. With leitungszeit the reply comes as late as the
// request and the reply would take on a real wire at the rate the program set (a pty
// itself has no wire time).
void status_antworten(Steuergeraet& g, Statusskript skript, bool leitungszeit = true);

// The n-th record of a moving scene: channels sweep, motors run, the temperature and the
// battery change, the output lamps walk along, the table position runs through 0..255.
QByteArray bewegter_satz(int n, std::uint8_t code);

// Milliseconds that many bytes take at that rate (8N1: ten bits a byte).
int leitungszeit_ms(int bytes, int baud);

}  // namespace geraet
