#include "hauptfenster/http_post_request.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/datei_lesen.h"
#include "projekt/projekt_laden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hauptfenster::upload {

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

QByteArray disposition(const QByteArray& name) {
    return QByteArrayLiteral("Content-Disposition: form-data; name=\"") + name + '"';
}

}  // namespace

QByteArray rumpf(const QString& dateiname, const QByteArray& daten, const QString& variable1,
                 const QString& variable2) {
    const QByteArray trenner = QByteArrayLiteral("--") + grenze + crlf;
    // A quote or line break in the name would end the header line early.
    QByteArray name = projekt::in_ansi(dateiname);
    for (char& c : name)
        if (c == '"' || c == '\r' || c == '\n') c = '_';
    QByteArray b;
    b.reserve(daten.size() + 512);
    b += trenner;
    b += disposition("datei") + "; filename=\"" + name + '"' + crlf;
    b += QByteArrayLiteral("Content-Transfer-Encoding: binary") + crlf;
    b += QByteArrayLiteral("Content-Type: application/octet-stream") + crlf;
    b += crlf;
    b += daten + crlf;
    b += trenner;
    b += disposition("variable1") + crlf + crlf + projekt::in_ansi(variable1) + crlf;
    b += trenner;
    b += disposition("variable2") + crlf + crlf + projekt::in_ansi(variable2) + crlf;
    b += QByteArrayLiteral("--") + grenze + "--";
    return b;
}

bool http_post_datei(const QString& host, const QString& pfad, const QString& datei, const QString& variable1,
                     const QString& variable2, QString& antwort, int zeitlimit_ms,
                     formular::Httpdienst::Abbruch* abbruch) {
    auto* http = formular::dienste().http;
    if (!http || datei.isEmpty()) return false;
    // What is sent is a project file, and no project is bigger than the reader takes.
    const projekt::Dateiinhalt inhalt = projekt::datei_lesen(datei, projekt::groesste_projektdatei);
    if (inhalt.stand != projekt::Dateiinhalt::Stand::Gelesen) return false;
    const QByteArray koerper = rumpf(QFileInfo(datei).fileName(), inhalt.daten, variable1, variable2);
    formular::Httpdienst::Grenzen grenzen;
    grenzen.ohne_fortschritt_ms = zeitlimit_ms;
    grenzen.gesamt_ms = gesamtzeit_s * 1000 + int(koerper.size() / 16);
    grenzen.hoechstens = groesste_antwort;
    const auto a = http->post(QStringLiteral("https://") + host + pfad,
                              {{QByteArrayLiteral("Content-Type"),
                                QByteArrayLiteral("multipart/form-data, boundary=") + grenze}},
                              koerper, grenzen);
    antwort = projekt::aus_ansi(a.daten);
    if (abbruch) *abbruch = a.abbruch;
    return a.ok;
}

void projekt_hochladen(Hauptfenster& h, const QString& host, int zeitlimit_ms) {
    using formular::Antwort;
    using formular::Knoepfe;
    using formular::Symbol;
    // What is sent is the file as last saved; a project never saved or a file gone has
    // nothing to send and asks nothing.
    const QString datei = h.zustand.projektdatei;
    QString antwort;
    bool gesendet = false;
    auto abbruch = formular::Httpdienst::Abbruch::Keiner;
    if (!datei.isEmpty() && QFileInfo(datei).isFile()) {
        // The question must never come up empty, also in a language that lacks its text.
        QString frage = h.text(749);
        if (!frage.contains(QLatin1String("%1")) || !frage.contains(QLatin1String("%2")))
            frage = QStringLiteral("Upload the project file %1 to the server %2?");
        frage = frage.arg(QDir::toNativeSeparators(datei), host);
        if (formular::meldung(frage, QString(), Symbol::Frage, Knoepfe::JaNeinVorgabeNein, Antwort::Nein) !=
            Antwort::Ja)
            return;
        // The window stays drawn while the server answers, but takes no commands; a
        // close meanwhile waits for the reply (form_unload).
        h.bedienung_sperren();
        formular::Sanduhr sanduhr;
        h.upload_laeuft = true;
        gesendet = http_post_datei(host, QString::fromLatin1(pfad), datei, QString(), QString(), antwort,
                                   zeitlimit_ms, &abbruch);
        // Unlocked while still marked running: an exit asked for meanwhile waits for the verdict.
        h.bedienung_freigeben();
        h.upload_laeuft = false;
    }
    // A reply cut short is no acceptance, whatever arrived of it.
    QString meldung = gesendet && antwort.contains(QLatin1String("***OK***")) ? QStringLiteral("Upload OK")
                                                                         : QStringLiteral("Upload Error!");
    // A reply given up by its limits says which, in words.
    if (abbruch != formular::Httpdienst::Abbruch::Keiner) {
        QString grund = h.text(639);
        if (grund.contains(QLatin1String("%1"))) grund = grund.arg(groesste_antwort / 1024);
        meldung += QStringLiteral("\r\n\r\n") + grund;
    }
    formular::meldung(meldung, QString(), Symbol::Keins);
    // The user asked to close while the server answered: now that it has, the window goes.
    if (h.schliessen_angefragt) {
        h.schliessen_angefragt = false;
        h.benutzer_schliessen();
    }
}

}  // namespace hauptfenster::upload
