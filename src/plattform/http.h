#pragma once
// HTTPS requests on Qt Network: the system's proxy settings, no cache, certificates checked.

#include "formular/dienste.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>

namespace plattform {

class SystemHttp : public formular::Httpdienst {
public:
    SystemHttp();
    Antwort post(const QString& adresse, const std::vector<std::pair<QByteArray, QByteArray>>& kopf,
                 const QByteArray& rumpf, const Grenzen& grenzen) override;
    // Certificates trusted besides the system's (a test server's own); empty in the program.
    QList<QSslCertificate> weitere_zertifikate;

private:
    QNetworkAccessManager netz_;
};

}  // namespace plattform
