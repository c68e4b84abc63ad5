#include "formular/warten_qt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace formular {

void QtWarter::warten(double sekunden) {
    const std::int64_t start = uhr_.ms();
    // A wake-up that comes while the pending events run (data already waiting)
    // must end this wait as well, not only one inside the nested loop.
    const std::uint64_t weckrufe = weckrufe_;
    ++tiefe_;
    struct Ende {
        int& tiefe;
        ~Ende() { --tiefe; }
    } ende{tiefe_};
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!(sekunden > 0) || weckrufe_ != weckrufe) return;
    const std::int64_t dauer = std::int64_t(std::ceil(sekunden * 1000.0));
    while (uhr_.ms() - start < dauer) {
        const std::int64_t rest = dauer - (uhr_.ms() - start);
        QEventLoop schleife;
        QTimer frist;
        frist.setSingleShot(true);
        frist.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
        frist.start(int(std::max<std::int64_t>(1, rest)));
        schleifen_.push_back(&schleife);
        schleife.exec();
        schleifen_.pop_back();
        if (weckrufe_ != weckrufe) return;
    }
}

void QtWarter::aufwecken() {
    if (tiefe_ == 0) return;  // nobody waits: nothing to carry over
    ++weckrufe_;
    for (QEventLoop* s : schleifen_) s->quit();
}

}  // namespace formular
