#include "formular/zeitgeber_qt.h"

namespace formular {

ZeitgeberTreiber::ZeitgeberTreiber(Formular& f) {
    for (auto* e : f.elemente())
        if (e->art() == Art::Zeitgeber) {
            auto* z = static_cast<Zeitgeber*>(e);
            auto t = std::make_unique<QTimer>();
            connect(t.get(), &QTimer::timeout, this, [z] { z->tick(); });
            timer_[z] = std::move(t);
            z->anmelden(this);
            abgleichen(*z);
        }
}

ZeitgeberTreiber::~ZeitgeberTreiber() {
    for (auto& [z, t] : timer_) z->abmelden(this);
}

void ZeitgeberTreiber::modell_geaendert(Steuerelement& e, Aenderung was) {
    auto* z = static_cast<Zeitgeber*>(&e);
    auto it = timer_.find(z);
    if (it == timer_.end()) return;
    if (was == Aenderung::Entfernt) {
        timer_.erase(it);
        return;
    }
    abgleichen(*z);
}

void ZeitgeberTreiber::abgleichen(Zeitgeber& z) {
    QTimer& t = *timer_[&z];
    if (z.laeuft()) {
        if (!t.isActive() || t.interval() != z.intervall()) t.start(z.intervall());
    } else {
        t.stop();
    }
}

}  // namespace formular
