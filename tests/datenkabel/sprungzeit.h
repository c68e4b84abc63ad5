#pragma once
// Real time that jumps ahead while nothing is on its way between the program and the
// emulated controller: the fixed pauses of a cable routine (seconds) and a time-out with
// a silent controller cost nothing, while every byte in flight is waited for for real.
// "Nothing on its way" is counted, not guessed: the bytes the program's port wrote have
// all reached the emulator, those the emulator wrote have all reached the port, and the
// emulator has nothing scheduled and no handler running.

#include "formular/warten_qt.h"
#include "geraet/steuergeraet.h"
#include "plattform/seriell.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kabeltest {

// The program's port, counting what it writes and what it takes in.
class ZaehlenderPort : public plattform::QtSeriellerPort {
public:
    std::int64_t geschrieben = 0;
    std::int64_t gelesen = 0;  // also what was dropped with the port's buffer on closing

protected:
    void schreiben(const QByteArray& d) override {
        geschrieben += d.size();
        QtSeriellerPort::schreiben(d);
    }
    QByteArray lesen() override {
        QByteArray b = QtSeriellerPort::lesen();
        gelesen += b.size();
        return b;
    }
    void schliessen() override {
        gelesen += wartend();
        QtSeriellerPort::schliessen();
    }

public:
    int gepuffert() const { return ist_offen() ? wartend() : 0; }
};

class Sprunguhr : public formular::Uhr {
public:
    Sprunguhr() { t_.start(); }
    std::int64_t ms() const override { return t_.elapsed() + sprung; }
    std::int64_t sprung = 0;  // milliseconds jumped over so far

private:
    QElapsedTimer t_;
};

class Sprungwarter : public formular::Warter {
public:
    Sprungwarter(Sprunguhr& uhr, const geraet::Steuergeraet& g) : uhr_(uhr), innen_(uhr), g_(g) {}
    // The program's port; until it is set, time never jumps.
    ZaehlenderPort* port = nullptr;

    void warten(double sekunden) override {
        const std::int64_t ende = uhr_.ms() + (sekunden > 0 ? std::int64_t(std::ceil(sekunden * 1000.0)) : 0);
        const std::uint64_t weckrufe = weckrufe_;
        ++tiefe_;
        innen_.warten(0);
        while (weckrufe_ == weckrufe && uhr_.ms() < ende) {
            if (ruhig()) {
                uhr_.sprung += ende - uhr_.ms();
                break;
            }
            innen_.warten(std::min<double>(0.002, double(ende - uhr_.ms()) / 1000.0));
        }
        --tiefe_;
    }
    void aufwecken() override {
        if (tiefe_ > 0) ++weckrufe_;
        innen_.aufwecken();
    }

private:
    bool ruhig() const {
        if (!port) return false;
        // A pulled cable reaches the port as an error event: wait for it.
        if (g_.aufgelegt()) return !port->port_open();
        const bool still = g_.ruhig() && g_.empfangen_gesamt() == port->geschrieben &&
                           g_.gesendet_gesamt() == port->gelesen + port->gepuffert() &&
                           g_.beim_programm_wartend() == 0;
        // The emulator may hang up between these looks (a closed line counts as quiet there):
        // the port has not seen the loss yet, so that is no time to jump.
        if (g_.aufgelegt()) return !port->port_open();
        return still;
    }

    Sprunguhr& uhr_;
    formular::QtWarter innen_;
    const geraet::Steuergeraet& g_;
    std::uint64_t weckrufe_ = 0;
    int tiefe_ = 0;
};

}  // namespace kabeltest
