#pragma once
// The real clock and wait: a monotonic timer and a nested event loop with a deadline.

#include "formular/dienste.h"

#include <QElapsedTimer>

#include <vector>

class QEventLoop;

namespace formular {

class SystemUhr : public Uhr {
public:
    SystemUhr() { t_.start(); }
    std::int64_t ms() const override { return t_.elapsed(); }

private:
    QElapsedTimer t_;
};

// Runs pending events once, then sleeps in a nested event loop until the
// deadline or until aufwecken() is called; never spins on processEvents.
// A wake-up ends every wait running, nested ones included: a wait that a timer
// started inside another must not swallow the outer one's wake-up.
class QtWarter : public Warter {
public:
    explicit QtWarter(const Uhr& uhr) : uhr_(uhr) {}
    void warten(double sekunden) override;
    void aufwecken() override;

private:
    const Uhr& uhr_;
    std::vector<QEventLoop*> schleifen_;  // the loops of the waits running, outermost first
    std::uint64_t weckrufe_ = 0;
    int tiefe_ = 0;  // waits running, nested ones included
};

}  // namespace formular
