#pragma once
// A controller that answers every diagnosis poll with a good status record, for the tests
// of writers that a diagnosis recording reaches.

#include "datenkabel/schnittstelle.h"
#include "geraet/diagnose_saetze.h"

#include <QByteArray>

#include <utility>

namespace testhilfen {

struct AntwortenderPort : datenkabel::SeriellerPort {
    QByteArray puffer;
    bool offen = false;

protected:
    bool oeffnen(const QString&, const datenkabel::Leitung&, QString&) override { return offen = true; }
    void schliessen() override { offen = false; }
    bool ist_offen() const override { return offen; }
    bool leitung_setzen(const datenkabel::Leitung&) override { return true; }
    void schreiben(const QByteArray&) override { puffer += QByteArray(geraet::Statussatz(0x02).u8(70, 0)); }
    QByteArray lesen() override { return std::exchange(puffer, {}); }
    int wartend() const override { return int(puffer.size()); }
    Rate rate_setzen(int) override { return Rate::Gesetzt; }
};

}  // namespace testhilfen
