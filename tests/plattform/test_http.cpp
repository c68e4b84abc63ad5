// The HTTPS POST on Qt Network against a server on 127.0.0.1 of this test: its certificate
// is made here and trusted by this test alone. What the server receives byte for byte,
// long replies, refused certificates, plain HTTP and a server that never answers.

#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/http_post_request.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "plattform/http.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace upload = hauptfenster::upload;

namespace {

// A throwaway certificate for 127.0.0.1, made with openssl once per test program.
struct Zertifikat {
    QSslCertificate zertifikat;
    QSslKey schluessel;
    QString fehler;
};

const Zertifikat& zertifikat() {
    static const Zertifikat z = [] {
        Zertifikat z;
        QTemporaryDir ordner;
        const QString openssl = QStandardPaths::findExecutable("openssl");
        if (openssl.isEmpty()) {
            z.fehler = "openssl not found";
            return z;
        }
        QProcess p;
        p.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                          "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", ordner.filePath("k.pem"), "-out",
                          ordner.filePath("c.pem")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            z.fehler = "openssl failed: " + QString::fromLocal8Bit(p.readAllStandardError());
            return z;
        }
        QFile c(ordner.filePath("c.pem")), k(ordner.filePath("k.pem"));
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        z.zertifikat = QSslCertificate(c.readAll());
        z.schluessel = QSslKey(k.readAll(), QSsl::Rsa);
        return z;
    }();
    return z;
}

// Reads one request (head and the body its Content-Length names) and answers with antwort,
// or stays silent. Everything that arrives is kept in empfangen.
class Server : public QObject {
public:
    explicit Server(bool tls) {
        if (tls) {
            auto* s = new QSslServer(this);
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(zertifikat().zertifikat);
            c.setPrivateKey(zertifikat().schluessel);
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            s->setSslConfiguration(c);
            server_ = s;
        } else {
            server_ = new QTcpServer(this);
        }
        QObject::connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* v = server_->nextPendingConnection()) {
                ++verbindungen;
                QObject::connect(v, &QTcpSocket::readyRead, this, [this, v] { lesen(v); });
            }
        });
        server_->listen(QHostAddress::LocalHost);
    }
    QString host() const { return "127.0.0.1:" + QString::number(server_->serverPort()); }

    QByteArray antwort = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n";
    QByteArray seite = "<p>***OK***</p>";
    bool stumm = false;
    // Answers the first bytes at once, whatever they are (a plain HTTP server's error).
    bool sofort = false;
    // The reply without Content-Length: it ends when the connection closes.
    bool ohne_laenge = false;
    // > 0: announces a body of 60 bytes and sends one byte of it every tropfen_ms.
    int tropfen_ms = 0;
    int verbindungen = 0;
    QByteArray empfangen;

    QByteArray kopf() const { return empfangen.left(empfangen.indexOf("\r\n\r\n") + 4); }
    QByteArray rumpf() const { return empfangen.mid(empfangen.indexOf("\r\n\r\n") + 4); }

private:
    void lesen(QTcpSocket* v) {
        empfangen += v->readAll();
        if (sofort) {
            v->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            v->disconnectFromHost();
            return;
        }
        const qsizetype ende = empfangen.indexOf("\r\n\r\n");
        if (ende < 0 || stumm) return;
        const QByteArray k = empfangen.left(ende).toLower();
        const qsizetype l = k.indexOf("content-length:");
        const int laenge = l < 0 ? 0 : k.mid(l + 15, k.indexOf("\r\n", l) - l - 15).trimmed().toInt();
        if (empfangen.size() < ende + 4 + laenge) return;
        if (tropfen_ms > 0) {
            v->write(antwort + "Content-Length: 60\r\n\r\n");
            auto* takt = new QTimer(v);
            QObject::connect(takt, &QTimer::timeout, v, [v] { v->write("x"); });
            takt->start(tropfen_ms);
            return;
        }
        const QByteArray laengenkopf =
            ohne_laenge ? QByteArray() : "Content-Length: " + QByteArray::number(seite.size()) + "\r\n";
        v->write(antwort + laengenkopf + "\r\n" + seite);
        v->disconnectFromHost();
    }
    QTcpServer* server_;
};

class Http : public testing::Test {
protected:
    void SetUp() override {
        if (!zertifikat().fehler.isEmpty()) GTEST_SKIP() << zertifikat().fehler.toStdString();
        formular::dienste().http = &http;
        http.weitere_zertifikate = {zertifikat().zertifikat};
        ASSERT_TRUE(ordner.isValid());
        datei = ordner.filePath("Mein Lkw.plk");
        ASSERT_TRUE(testhilfen::schreiben(datei, inhalt));
    }
    bool senden(Server& s, QString& antwort, int zeitlimit_ms = 10000) {
        return upload::http_post_datei(s.host(), upload::pfad, datei, "a", "b", antwort, zeitlimit_ms);
    }

    testhilfen::DiensteFuerTest dienste;
    plattform::SystemHttp http;
    QTemporaryDir ordner;
    QString datei;
    const QByteArray inhalt = QByteArray("[Projekt]\r\nx=\0\xff\r\n", 17);
};

TEST_F(Http, DerServerErhaeltDenRumpfByteFuerByte) {
    Server s(true);
    // A reply much longer than one read arrives whole.
    s.seite = QByteArray(6000, 'x') + "***OK***" + QByteArray(6000, 'y');
    QString antwort;
    ASSERT_TRUE(senden(s, antwort));
    EXPECT_EQ(antwort.toLatin1(), s.seite);
    EXPECT_TRUE(s.kopf().startsWith("POST /modellbau/service/projekt_upload/projekt_upload.php HTTP/1.1\r\n"))
        << s.kopf().toStdString();
    EXPECT_TRUE(s.kopf().contains("\r\nContent-Type: multipart/form-data, boundary=AaB03x\r\n"))
        << s.kopf().toStdString();
    EXPECT_EQ(s.rumpf(), upload::rumpf("Mein Lkw.plk", inhalt, "a", "b"));

    // An error page is a reply too: read whole, the caller judges it.
    Server fehlerseite(true);
    fehlerseite.antwort = "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n";
    fehlerseite.seite = "kaputt";
    EXPECT_TRUE(senden(fehlerseite, antwort));
    EXPECT_EQ(antwort, "kaputt");
}

TEST_F(Http, OhneGepruefteVerschluesselungKommtNichtsAn) {
    QString antwort;
    // A certificate nobody trusts: the handshake fails before the request.
    {
        Server s(true);
        http.weitere_zertifikate.clear();
        EXPECT_FALSE(senden(s, antwort, 5000));
        EXPECT_TRUE(s.empfangen.isEmpty());
        http.weitere_zertifikate = {zertifikat().zertifikat};
    }
    // A server that speaks plain HTTP: the request never goes out in the clear.
    {
        Server s(false);
        s.sofort = true;
        EXPECT_FALSE(senden(s, antwort, 5000));
        EXPECT_FALSE(s.empfangen.contains("POST")) << s.empfangen.toStdString();
        EXPECT_FALSE(s.empfangen.contains("AaB03x"));
    }
    // An http:// address is refused without a connection.
    {
        Server s(false);
        EXPECT_FALSE(http.post("http://" + s.host() + "/x", {}, "daten", {1000, 1000, 1000}).ok);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.verbindungen, 0);
    }
}

TEST_F(Http, StummerServerEndetNachDemZeitlimit) {
    Server s(true);
    s.stumm = true;
    QString antwort;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(senden(s, antwort, 800));
    EXPECT_GE(uhr.elapsed(), 700);
    EXPECT_LT(uhr.elapsed(), 8000);
    // The request itself did arrive.
    EXPECT_EQ(s.rumpf(), upload::rumpf("Mein Lkw.plk", inhalt, "a", "b"));
}

// The upload script answers with a short page. A reply past the limit is given up, whether
// its length is announced or it just keeps coming; what came is kept, never more.
TEST_F(Http, LangeAntwortEndetAnDerGrenze) {
    using Abbruch = formular::Httpdienst::Abbruch;
    for (const bool ohne_laenge : {false, true}) {
        SCOPED_TRACE(ohne_laenge);
        Server s(true);
        s.seite = QByteArray(200000, 'x');
        s.ohne_laenge = ohne_laenge;
        const auto a = http.post("https://" + s.host() + "/x", {}, "daten", {5000, 5000, 1000});
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.abbruch, Abbruch::ZuGross);
        EXPECT_LE(a.daten.size(), 1000);
    }
    // A reply of exactly the limit is whole.
    Server s(true);
    s.seite = QByteArray(1000, 'y');
    s.ohne_laenge = true;
    const auto a = http.post("https://" + s.host() + "/x", {}, "daten", {5000, 5000, 1000});
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.abbruch, Abbruch::Keiner);
    EXPECT_EQ(a.daten, s.seite);
}

// A byte now and then keeps the time-out without progress from firing, for ever while the
// window waits locked. The limit on the whole exchange ends it.
TEST_F(Http, TropfenderServerEndetNachDerGesamtzeit) {
    Server s(true);
    s.tropfen_ms = 100;
    QElapsedTimer uhr;
    uhr.start();
    const auto a = http.post("https://" + s.host() + "/x", {}, "daten", {1000, 1500, 1000});
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.abbruch, formular::Httpdienst::Abbruch::ZuLangsam);
    EXPECT_GE(uhr.elapsed(), 1400);
    EXPECT_LT(uhr.elapsed(), 5500);
    EXPECT_FALSE(a.daten.isEmpty()) << "what came is kept";
}

TEST_F(Http, OhneDateiKeineVerbindung) {
    Server s(true);
    QString antwort = "vorher";
    for (const QString& pfad : {QString(), ordner.filePath("weg.plk"), ordner.path()}) {
        EXPECT_FALSE(upload::http_post_datei(s.host(), upload::pfad, pfad, "", "", antwort));
        EXPECT_EQ(antwort, "vorher");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(s.verbindungen, 0);
}

// F10's whole way: question, request, verdict, with the server's reply deciding.
TEST_F(Http, ProjektHochladenBisZumServer) {
    formular::dienste().programmordner = ordner.path() + "/";
    hauptfenster::Hauptfenster h;
    h.form_load();
    h.zustand.projektdatei = datei;
    struct Fall {
        const char* seite;
        formular::Antwort ja_nein;
        const char* meldung;  // "" = none after the question
    };
    const Fall faelle[] = {
        {"<html>***OK***</html>", formular::Antwort::Ja, "Upload OK"},
        {"<html>***ok***</html>", formular::Antwort::Ja, "Upload Error!"},
        {"<html>***OK***</html>", formular::Antwort::Nein, ""},
    };
    for (const Fall& f : faelle) {
        Server s(true);
        s.seite = QByteArray(5000, ' ') + f.seite + QByteArray(5000, ' ');
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(f.ja_nein);
        if (*f.meldung) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        upload::projekt_hochladen(h, s.host());
        ASSERT_EQ(dienste.dialog.aufrufe.size(), *f.meldung ? 2u : 1u) << f.seite;
        if (*f.meldung) {
            EXPECT_EQ(dienste.dialog.aufrufe[1].text, f.meldung) << f.seite;
            EXPECT_EQ(s.rumpf(), upload::rumpf("Mein Lkw.plk", inhalt, "", ""));
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(s.verbindungen, 0);
            EXPECT_TRUE(s.empfangen.isEmpty());
        }
    }
}

}  // namespace
