// The timer driver's rhythm: ticks keep their interval whatever the handler takes, and a
// tick that outlasts its interval is followed at once by one tick, not by a skipped one
// nor a burst.

#include "formular/formular.h"
#include "formular/zeitgeber_qt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

using formular::Formular;
using formular::Zeitgeber;

// Runs events until n ticks were seen or 3 s passed; the start of each tick in ms.
std::vector<qint64> ticks_messen(int intervall, int n, const std::function<int(int)>& arbeit_ms) {
    formular::ZeitgeberTreiber treiber;
    Formular f("frm_takt");
    auto& z = f.anlegen<Zeitgeber>("Timer1");
    z.set_intervall(intervall);
    QElapsedTimer uhr;
    std::vector<qint64> starts;
    z.bei_tick = [&] {
        starts.push_back(uhr.elapsed());
        QThread::msleep(arbeit_ms(int(starts.size()) - 1));
        if (int(starts.size()) == n) z.set_enabled(false);
    };
    uhr.start();
    z.set_enabled(true);
    while (int(starts.size()) < n && uhr.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return starts;
}

TEST(ZeitgeberTakt, KurzeTicksBehaltenDenRhythmus) {
    const auto s = ticks_messen(20, 11, [](int) { return 12; });
    ASSERT_EQ(s.size(), 11u);
    // Ten intervals of 20 ms; a driver that counted from each tick's end would need 320.
    EXPECT_GE(s.back() - s.front(), 195);
    EXPECT_LT(s.back() - s.front(), 260);
}

TEST(ZeitgeberTakt, EinZuLangerTickBekommtDenNaechstenSofort) {
    // Tick 0 takes 70 ms (almost three intervals); then short ticks.
    const auto s = ticks_messen(25, 4, [](int i) { return i == 0 ? 70 : 2; });
    ASSERT_EQ(s.size(), 4u);
    EXPECT_GE(s[1] - s[0], 70);
    EXPECT_LT(s[1] - s[0], 70 + 12) << "the tick that came due meanwhile follows at once";
    EXPECT_GE(s[2] - s[1], 20) << "one tick, not a burst for the missed ones";
}

}  // namespace
