#pragma once
// The data cable's serial port on QSerialPort, and the system's port list.

#include "datenkabel/schnittstelle.h"

#include <QString>

#include <memory>

class QSerialPort;

namespace plattform {

class QtSeriellerPort : public datenkabel::SeriellerPort {
public:
    QtSeriellerPort();
    ~QtSeriellerPort() override;

protected:
    bool oeffnen(const QString& port, const datenkabel::Leitung& l, QString& fehler) override;
    void schliessen() override;
    bool ist_offen() const override;
    bool leitung_setzen(const datenkabel::Leitung& l) override;
    void schreiben(const QByteArray& daten) override;
    QByteArray lesen() override;
    int wartend() const override;
    Rate rate_setzen(int baud) override;

private:
    std::unique_ptr<QSerialPort> port_;
};

class SystemSchnittstellen : public datenkabel::Schnittstellendienst {
public:
    // geraeteordner: where the USB serial and ACM device nodes are looked for on Linux
    // (a test gives a folder of its own).
    explicit SystemSchnittstellen(QString geraeteordner = QStringLiteral("/dev"));
    QStringList ports() const override;
    QStringList usb_ports() const override;
    bool vorhanden(const QString& name) const override;
    bool com_nummern() const override;
    std::unique_ptr<datenkabel::SeriellerPort> port_anlegen() const override;

private:
    QString geraeteordner_;
};

}  // namespace plattform
