#pragma once
// A controller that answers every diagnosis poll with a good status record, for the tests
// of writers that a diagnosis recording reaches.

#include "datenkabel/diagnose.h"
#include "datenkabel/schnittstelle.h"
#include "geraet/diagnose_saetze.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"

#include <QByteArray>

#include <memory>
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

// The diagnosis window d of h, on that controller, recording: three polls 50 ms apart have
// gone to the file chosen in the save dialog.
inline void drei_saetze_aufnehmen(hauptfenster::Hauptfenster& h, datenkabel::Diagnose& d, FalscheUhr& uhr) {
    h.Comm1 = std::make_unique<AntwortenderPort>();
    h.Comm1->set_comm_port("/dev/ttyTEST");
    h.Comm1->set_port_open(true);
    datenkabel::diagnose_aktivieren(d);
    datenkabel::diagnose_aufnahme_klick(d);
    for (int i = 0; i < 3; ++i) {
        datenkabel::diagnose_tick(d);
        uhr.vorstellen(50);
    }
}

}  // namespace testhilfen
