#include "plattform/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

namespace plattform {

namespace {

// The proxy the system is set up with, asked per request.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& anfrage) override {
        return systemProxyForQuery(anfrage);
    }
};

}  // namespace

SystemHttp::SystemHttp() {
    netz_.setProxyFactory(new SystemProxies);  // the manager owns it
    netz_.setCache(nullptr);
    netz_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

SystemHttp::Antwort SystemHttp::post(const QString& adresse,
                                     const std::vector<std::pair<QByteArray, QByteArray>>& kopf,
                                     const QByteArray& rumpf, int zeitlimit_ms) {
    const QUrl url(adresse);
    // Nothing leaves the computer unencrypted.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return {};
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    r.setTransferTimeout(zeitlimit_ms);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!weitere_zertifikate.isEmpty()) ssl.addCaCertificates(weitere_zertifikate);
    r.setSslConfiguration(ssl);
    r.setHeader(QNetworkRequest::UserAgentHeader,
                QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    for (const auto& [name, wert] : kopf) r.setRawHeader(name, wert);

    QNetworkReply* antwort = netz_.post(r, rumpf);
    QEventLoop schleife;
    QObject::connect(antwort, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    if (!antwort->isFinished()) schleife.exec();
    Antwort a;
    if (antwort->isOpen()) a.daten = antwort->readAll();
    // An error page from the server (a status with content errors) is still a reply read
    // to its end; a connection, certificate or time-out failure is not.
    const auto fehler = antwort->error();
    a.ok = fehler == QNetworkReply::NoError ||
           (fehler >= QNetworkReply::ContentAccessDenied &&
            antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    antwort->deleteLater();
    return a;
}

}  // namespace plattform
