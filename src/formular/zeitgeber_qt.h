#pragma once
// Drives the timers of every form with QTimer while they are enabled.

#include "formular/formular.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>
#include <vector>

class QTimer;

namespace formular {

// Follows every form that exists while it lives, those made after it included, and
// every timer a form makes at any time; a form that ends takes its timers along.
class ZeitgeberTreiber : public QObject, private Beobachter, private FormularBeobachter {
    Q_OBJECT
public:
    ZeitgeberTreiber();
    ~ZeitgeberTreiber() override;
    // QTimers running now (for tests).
    int laufende() const;

private:
    void formular_neu(Formular& f) override;
    void formular_endet(Formular& f) override;
    void element_neu(Steuerelement& e) override;
    void modell_geaendert(Steuerelement& e, Aenderung was) override;
    void aufnehmen(Steuerelement& e);
    void entfernen(Zeitgeber* z);
    void ticken(Zeitgeber* z);
    void abgleichen(Zeitgeber& z);
    std::map<Zeitgeber*, QTimer*> timer_;
    std::map<Zeitgeber*, qint64> faellig_;  // when the next tick is due, on uhr_
    QElapsedTimer uhr_;
    std::vector<Formular*> formulare_;
};

}  // namespace formular
