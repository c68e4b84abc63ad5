#pragma once
// Drives the timers of a form with QTimer while they are enabled.

#include "formular/formular.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

namespace formular {

class ZeitgeberTreiber : public QObject, private Beobachter {
    Q_OBJECT
public:
    explicit ZeitgeberTreiber(Formular& f);
    ~ZeitgeberTreiber() override;

private:
    void modell_geaendert(Steuerelement& e, Aenderung was) override;
    void abgleichen(Zeitgeber& z);
    std::map<Zeitgeber*, std::unique_ptr<QTimer>> timer_;
};

}  // namespace formular
