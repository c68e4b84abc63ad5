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
    ++tiefe_;
    struct Ende {
        QtWarter& w;
        ~Ende() {
            --w.tiefe_;
            w.geweckt_ = false;
        }
    } ende{*this};
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!(sekunden > 0) || geweckt_) return;
    const std::int64_t dauer = std::int64_t(std::ceil(sekunden * 1000.0));
    while (uhr_.ms() - start < dauer) {
        const std::int64_t rest = dauer - (uhr_.ms() - start);
        QEventLoop schleife;
        QTimer frist;
        frist.setSingleShot(true);
        frist.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frist, &QTimer::timeout, &schleife, &QEventLoop::quit);
        frist.start(int(std::max<std::int64_t>(1, rest)));
        QEventLoop* vorher = schleife_;
        schleife_ = &schleife;
        schleife.exec();
        schleife_ = vorher;
        if (geweckt_) return;
    }
}

void QtWarter::aufwecken() {
    if (tiefe_ == 0) return;  // nobody waits: nothing to carry over
    geweckt_ = true;
    if (schleife_) schleife_->quit();
}

}  // namespace formular
