#include "plattform/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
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
                                     const QByteArray& rumpf, const Grenzen& grenzen) {
    const QUrl url(adresse);
    // Nothing leaves the computer unencrypted.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return {};
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    r.setTransferTimeout(grenzen.ohne_fortschritt_ms);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!weitere_zertifikate.isEmpty()) ssl.addCaCertificates(weitere_zertifikate);
    r.setSslConfiguration(ssl);
    r.setHeader(QNetworkRequest::UserAgentHeader,
                QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    for (const auto& [name, wert] : kopf) r.setRawHeader(name, wert);

    Antwort a;
    QNetworkReply* antwort = netz_.post(r, rumpf);
    auto aufgeben = [&](Abbruch grund) {
        if (a.abbruch != Abbruch::Keiner || antwort->isFinished()) return;
        a.abbruch = grund;
        antwort->abort();
    };
    // The body is taken as it comes, so no more than the limit is ever held.
    auto nehmen = [&] {
        if (a.abbruch != Abbruch::Keiner) return;
        a.daten += antwort->read(grenzen.hoechstens + 1 - a.daten.size());
        if (a.daten.size() > grenzen.hoechstens) {
            a.daten.truncate(qsizetype(grenzen.hoechstens));
            aufgeben(Abbruch::ZuGross);
        }
    };
    QEventLoop schleife;
    QTimer gesamt;
    gesamt.setSingleShot(true);
    QObject::connect(&gesamt, &QTimer::timeout, antwort, [&] { aufgeben(Abbruch::ZuLangsam); });
    // The handlers see this call's locals: they are cut off before it returns.
    const auto kopf_da = QObject::connect(antwort, &QNetworkReply::metaDataChanged, antwort, [&] {
        // A length announced beyond the limit ends the request before its body comes.
        const QVariant laenge = antwort->header(QNetworkRequest::ContentLengthHeader);
        if (laenge.isValid() && laenge.toLongLong() > grenzen.hoechstens) aufgeben(Abbruch::ZuGross);
    });
    const auto daten_da = QObject::connect(antwort, &QIODevice::readyRead, antwort, nehmen);
    QObject::connect(antwort, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    if (grenzen.gesamt_ms > 0) gesamt.start(grenzen.gesamt_ms);
    if (!antwort->isFinished()) schleife.exec();
    gesamt.stop();
    QObject::disconnect(kopf_da);
    QObject::disconnect(daten_da);
    if (antwort->isOpen()) nehmen();
    // An error page from the server (a status with content errors) is still a reply read
    // to its end; a connection, certificate or time-out failure is not, nor a reply given up.
    const auto fehler = antwort->error();
    a.ok = a.abbruch == Abbruch::Keiner &&
           (fehler == QNetworkReply::NoError ||
            (fehler >= QNetworkReply::ContentAccessDenied &&
             antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()));
    antwort->deleteLater();
    return a;
}

}  // namespace plattform
