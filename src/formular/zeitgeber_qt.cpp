#include "formular/zeitgeber_qt.h"

#include <QTimer>

#include <algorithm>

namespace formular {

ZeitgeberTreiber::ZeitgeberTreiber() {
    uhr_.start();
    Formular::alle_beobachten(this);
    for (Formular* f : Formular::alle()) {
        formular_neu(*f);
        for (Steuerelement* e : f->elemente()) aufnehmen(*e);
    }
}

ZeitgeberTreiber::~ZeitgeberTreiber() {
    Formular::alle_verlassen(this);
    for (Formular* f : formulare_) f->abmelden(this);
    for (auto& [z, t] : timer_) z->abmelden(this);
}

int ZeitgeberTreiber::laufende() const {
    return int(std::count_if(timer_.begin(), timer_.end(),
                             [](const auto& p) { return p.second->isActive(); }));
}

void ZeitgeberTreiber::formular_neu(Formular& f) {
    formulare_.push_back(&f);
    f.anmelden(this);
}

void ZeitgeberTreiber::formular_endet(Formular& f) {
    for (auto it = timer_.begin(); it != timer_.end();) {
        auto naechster = std::next(it);
        if (it->first->formular() == &f) entfernen(it->first);
        it = naechster;
    }
    formulare_.erase(std::remove(formulare_.begin(), formulare_.end(), &f), formulare_.end());
}

void ZeitgeberTreiber::element_neu(Steuerelement& e) { aufnehmen(e); }

void ZeitgeberTreiber::aufnehmen(Steuerelement& e) {
    if (e.art() != Art::Zeitgeber) return;
    auto* z = static_cast<Zeitgeber*>(&e);
    if (timer_.count(z)) return;
    auto* t = new QTimer(this);
    // Each tick arms the next one itself (see ticken); precise, as a 25 ms poll needs.
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, [this, z] { ticken(z); });
    timer_[z] = t;
    z->anmelden(this);
    abgleichen(*z);
}

void ZeitgeberTreiber::ticken(Zeitgeber* z) {
    const qint64 geplant = faellig_[z];
    z->tick();
    // The timer may be gone (its form ended in the tick), stopped, or started anew by a
    // change of its interval in the tick, which then counts from there.
    auto it = timer_.find(z);
    if (it == timer_.end() || !z->laeuft() || it->second->isActive()) return;
    // The next tick keeps the rhythm. A tick that outlasted its interval has the next one
    // due already: it comes as soon as the handler returns, as one, not a burst (a
    // periodic QTimer would wait a whole interval more and halve the rate of a poll that
    // takes about its interval).
    const qint64 jetzt = uhr_.elapsed();
    const qint64 naechste = std::max(geplant + z->intervall(), jetzt);
    faellig_[z] = naechste;
    it->second->start(int(naechste - jetzt));
}

void ZeitgeberTreiber::entfernen(Zeitgeber* z) {
    auto it = timer_.find(z);
    if (it == timer_.end()) return;
    QTimer* t = it->second;
    timer_.erase(it);
    faellig_.erase(z);
    z->abmelden(this);
    // The timer may be the one whose tick is ending the form: delete it once that returns.
    t->stop();
    t->disconnect(this);
    t->deleteLater();
}

void ZeitgeberTreiber::modell_geaendert(Steuerelement& e, Aenderung was) {
    auto* z = static_cast<Zeitgeber*>(&e);
    if (!timer_.count(z)) return;
    if (was == Aenderung::Entfernt)
        entfernen(z);
    else
        abgleichen(*z);
}

void ZeitgeberTreiber::abgleichen(Zeitgeber& z) {
    QTimer& t = *timer_.at(&z);
    if (z.laeuft()) {
        if (!t.isActive() || t.interval() != z.intervall()) {
            t.start(z.intervall());
            faellig_[&z] = uhr_.elapsed() + z.intervall();
        }
    } else {
        t.stop();
    }
}

}  // namespace formular
