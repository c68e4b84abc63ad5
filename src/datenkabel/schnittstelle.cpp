/*
 * Implements the serial port base that the kern uses. leitung_lesen validates the settings text,
 * and platform subclasses supply open, close, read, write and rate changes through the virtual
 * hooks. output, input and in_buffer_count go through pruefen_offen: after a broken connection it
 * raises 8020 once, and otherwise 8018 while the port is closed. The two event callbacks wake a
 * running wait. port_anlegen and com_nummern ask the installed service and fall back to a port
 * that never opens and to the platform default.
 */
#include "datenkabel/schnittstelle.h"

#include "formular/dienste.h"

namespace datenkabel {

// The report text reads source, number and text, as in "Comm1: 380 Invalid property value".
Portfehler::Portfehler(int n, const QString& t, const QString& q)
    : std::runtime_error(QString(q + ": " + QString::number(n) + " " + t).toStdString()),
      nummer(n),
      text(t),
      quelle(q) {}

Leitung leitung_lesen(const QString& settings, const QString& quelle) {
    // "115200,n,8,1" is accepted because parts are trimmed and the parity upper-cased; "9600,N,8"
    // fails with three parts, as do rate 0, 9 data bits or 3 stop bits.
    const QStringList teile = settings.split(QLatin1Char(','));
    bool ok = teile.size() == 4;
    Leitung l;
    if (ok) {
        bool z1 = false, z2 = false, z3 = false;
        l.baud = teile[0].trimmed().toInt(&z1);
        const QString p = teile[1].trimmed().toUpper();
        l.datenbits = teile[2].trimmed().toInt(&z2);
        l.stoppbits = teile[3].trimmed().toInt(&z3);
        ok = z1 && z2 && z3 && l.baud > 0 && l.baud <= hoechste_rate && p.size() == 1 &&
             QStringLiteral("NEOMS").contains(p) && l.datenbits >= 5 && l.datenbits <= 8 &&
             (l.stoppbits == 1 || l.stoppbits == 2);
        if (ok) l.paritaet = char(p[0].unicode());
    }
    if (!ok) throw Portfehler(fehler_ungueltige_einstellung, QStringLiteral("Invalid property value"), quelle);
    return l;
}

SeriellerPort::SeriellerPort(QString name) : name_(std::move(name)) {}
SeriellerPort::~SeriellerPort() = default;

void SeriellerPort::set_settings(const QString& s) {
    // Parsing comes first, so an invalid text throws and the old settings stay.
    const Leitung l = leitung_lesen(s, name_);
    settings_ = s;
    if (ist_offen()) leitung_setzen(l);
}

bool SeriellerPort::port_open() const { return ist_offen(); }

void SeriellerPort::set_port_open(bool offen) {
    if (!offen) {
        if (ist_offen()) schliessen();
        return;
    }
    if (ist_offen()) return;
    // Clearing the broken flag here keeps a loss from before this open from being reported against
    // it.
    abgebrochen_ = false;
    fehlertext_.clear();
    QString fehler;
    if (!oeffnen(comm_port_, leitung_lesen(settings_, name_), fehler)) {
        // A port left half open by the failed attempt is closed again.
        if (ist_offen()) schliessen();
        fehlertext_ = fehler.isEmpty() ? QStringLiteral("The port cannot be opened") : fehler;
    }
}

void SeriellerPort::pruefen_offen() {
    if (abgebrochen_) {
        // The flag resets, so only the first call after a loss raises 8020; later calls find the
        // port closed and raise 8018.
        abgebrochen_ = false;
        throw Portfehler(fehler_lesen, fehlertext_, name_);
    }
    if (!ist_offen())
        throw Portfehler(fehler_nicht_offen, QStringLiteral("Operation valid only when the port is open"), name_);
}

void SeriellerPort::output(const QByteArray& daten) {
    pruefen_offen();
    schreiben(daten);
}

QByteArray SeriellerPort::input() {
    pruefen_offen();
    return lesen();
}

int SeriellerPort::in_buffer_count() {
    pruefen_offen();
    return wartend();
}

void SeriellerPort::SetBaudRate(int baud) {
    if (!ist_offen())
        throw Portfehler(fehler_nicht_offen, QStringLiteral("Operation valid only when the port is open"), name_);
    // Rates outside 1..1500000 never reach the hook and count as refused: 0 or 2000000 raises
    // 8015.
    const Rate r = (baud > 0 && baud <= hoechste_rate) ? rate_setzen(baud) : Rate::Abgelehnt;
    if (r == Rate::KeinZustand)
        throw Portfehler(fehler_zustand_lesen, QStringLiteral("Could not read current state of the port"), name_);
    if (r == Rate::Abgelehnt)
        throw Portfehler(fehler_rate_setzen, QStringLiteral("Could not set port to specified baud rate"), name_);
}

void SeriellerPort::daten_eingetroffen() {
    // Nothing happens when no waiter is installed.
    if (auto* w = formular::dienste().warter) w->aufwecken();
}

void SeriellerPort::verbindung_abgebrochen(const QString& text) {
    // A vanished device keeps reporting itself ready: closing stops the flood of events.
    if (ist_offen()) schliessen();
    // The text is kept for fehlertext and for the 8020 report of the next read or write.
    abgebrochen_ = true;
    fehlertext_ = text;
    if (auto* w = formular::dienste().warter) w->aufwecken();
}

namespace {

// Stands in when the program has no serial service: it keeps its settings and never opens.
class KeinPort : public SeriellerPort {
protected:
    bool oeffnen(const QString&, const Leitung&, QString& fehler) override {
        fehler = QStringLiteral("No serial ports");
        return false;
    }
    void schliessen() override {}
    bool ist_offen() const override { return false; }
    bool leitung_setzen(const Leitung&) override { return false; }
    void schreiben(const QByteArray&) override {}
    QByteArray lesen() override { return {}; }
    int wartend() const override { return 0; }
    Rate rate_setzen(int) override { return Rate::Abgelehnt; }
};

}  // namespace

std::unique_ptr<SeriellerPort> port_anlegen() {
    // With a service installed, its port is used.
    if (auto* s = formular::dienste().schnittstellen) return s->port_anlegen();
    return std::make_unique<KeinPort>();
}

bool com_nummern() {
    if (auto* s = formular::dienste().schnittstellen) return s->com_nummern();
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

}  // namespace datenkabel
