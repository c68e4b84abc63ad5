/*
 * Sends files to the controller and receives files from it over Comm1 in a fixed handshake. A
 * four-byte command goes out and must be echoed; then a header with a rate divisor, a big-endian
 * 32-bit length and the ANSI name goes out and must be answered with 0x01; then data moves in
 * blocks, each block answered. Each call makes a Lauf, which shows the hourglass, resets the
 * shared timings, builds the failure report and always returns the port to the base rate.
 * h.fehler_status carries the current step code (400s for sending, 500s for receiving), so a
 * failure reports where it stopped.
 */
#include "datenkabel/dateiuebertragung.h"

#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"
#include "sound/rohdatei.h"

#include <QFile>

#include <algorithm>

namespace datenkabel {

namespace {

const QString nl = QStringLiteral("\r\n");

// Shared by all calls: each Lauf clears it, and letzte_zeiten returns what the last call measured.
Uebertragungszeiten zeiten;

double uhr_s() {
    const auto* u = formular::dienste().uhr;
    // Without a clock service every time reads 0, and so do T1 to T3.
    return u ? double(u->ms()) / 1000.0 : 0.0;
}

// Everything one call of a file routine keeps for its report.
class Lauf {
public:
    Lauf(Hauptfenster& h, const QString& pfad, bool senden)
        : h(h), pfad(pfad), name(projekt::dateiname_von(pfad)), senden_(senden) {
        // The hourglass lasts until a failure or the end of the call.
        sanduhr_.emplace();
        zeiten = {};
    }
    // The port is at 115200 again after every call, good or failed.
    ~Lauf() { grundrate_setzen(); }

    // Portfehler is swallowed because this runs from the destructor and after failures, where a
    // second error must not replace the report already given.
    void grundrate_setzen() {
        try {
            if (h.Comm1->port_open()) h.Comm1->SetBaudRate(grundrate);
        } catch (const Portfehler&) {
        }
    }

    void t0() { t0_ = uhr_s(); }
    void t1() { zeiten.t1 = uhr_s() - t0_; }
    void t2() { zeiten.t2 = uhr_s() - t0_; }
    void t3() { zeiten.t3 = uhr_s() - t0_; }

    // The failure of a step: port back at 115200, status frame cleared, the report.
    void fehlschlag(int code, int nummer = 0, const QString& text = {}) {
        // port_pruefen passes the current status itself, so the report names the step in which the
        // port was found closed.
        h.fehler_status = code;
        grundrate_setzen();
        h.uebertragung_fehler = -1;
        // Both bars and all four labels are hidden, since a failed step leaves no meaningful
        // progress.
        for (int i : {0, 1}) h.bar_fortschritt[i].set_visible(false);
        for (int i = 0; i <= 3; ++i) h.lab_fortschritt[i].set_visible(false);
        sanduhr_.reset();
        datei.close();
        // A pulled cable was reported where it was noticed; one message is enough.
        if (!h.rs232_verbindung_verloren) bericht(nummer, text);
        h.lab_status.set_caption(QString());
    }
    void fehlschlag(int code, const sound::Dateifehler& f) {
        // The cause's words go on a line of their own after the error text, only when the cause
        // has any.
        const QString worte = projekt::ursache_text(h, f.ursache);
        fehlschlag(code, f.nummer, worte.isEmpty() ? f.text : f.text + nl + worte);
    }
    void fehlschlag(int code, const Portfehler& f) { fehlschlag(code, f.nummer, f.text); }

    // Fails unless the port is open; a connection that broke was already reported.
    bool port_pruefen() {
        if (h.Comm1->port_open()) return true;
        fehlschlag(h.fehler_status, fehler_nicht_offen, QStringLiteral("Operation valid only when the port is open"));
        return false;
    }

    void fortschritt(int bar, std::int64_t teil, std::int64_t ganz, int hoechstens = 100) {
        // Percent is teil * 100 / ganz, capped at hoechstens; ganz of 0 counts as complete. 3000
        // of 8000 gives 37 %, and with a cap of 99 a full run still shows 99 %.
        const int p = ganz > 0 ? int(std::min<std::int64_t>(hoechstens, teil * 100 / ganz)) : 100;
        h.bar_fortschritt[bar].set_wert(p);
        h.lab_fortschritt[bar].set_caption(QString::number(p) + QStringLiteral(" %"));
    }

    Hauptfenster& h;
    QString pfad;
    QString name;
    QFile datei;
    std::int64_t laenge = 0;
    std::int64_t rest = 0;
    std::int64_t block = 0;
    bool schnell = false;  // the data phase ran at another rate than 115200

private:
    void bericht(int nummer, const QString& text) {
        auto sekunden = [](double t) { return QString::number(t, 'f', 6); };
        // Lists the name, the step code, the error number and text, length / remaining (block /
        // bytes received) and the three timings in seconds with six decimals.
        QString b = h.text(574) + nl + nl + h.text(0) + QStringLiteral(": ") + name + nl + nl +
                    QStringLiteral("State: ") + QString::number(h.fehler_status) + nl +
                    QStringLiteral("Error: ") + QString::number(nummer) + nl + text + nl +
                    QStringLiteral("Data: ") + QString::number(laenge) + QStringLiteral(" / ") +
                    QString::number(rest) + QStringLiteral(" (") + QString::number(block) +
                    QStringLiteral(" / ") + QString::number(h.rs232_empfangen) + QStringLiteral(")") + nl +
                    QStringLiteral("T1: ") + sekunden(zeiten.t1) + nl + QStringLiteral("T2: ") +
                    sekunden(zeiten.t2) + nl + QStringLiteral("T3: ") + sekunden(zeiten.t3) + nl;
        // Only a data phase at a higher rate suggests choosing a lower one.
        if (senden_ && h.fehler_status == 409 && schnell) b += nl + h.text(670) + nl + h.text(671) + nl;
        formular::meldung(b, QString(), formular::Symbol::Fehler);
    }

    bool senden_;
    double t0_ = 0;
    std::optional<formular::Sanduhr> sanduhr_;
};

bool ist(const QByteArray& antwort, std::uint8_t code) {
    // An empty reply never matches, so a missing answer is never read as an acknowledgement.
    return !antwort.isEmpty() && std::uint8_t(antwort[0]) == code;
}

}  // namespace

QByteArray Befehlsrahmen::bytes() const {
    // The layout is 0xAA, command, p1, p2, each cut to one byte.
    QByteArray b(4, '\0');
    b[0] = char(0xAA);
    b[1] = char(befehl);
    b[2] = char(p1);
    b[3] = char(p2);
    return b;
}

// Maps a line rate to the controller's divisor, for example 115200 to 103. Any rate not in the
// table gives 0, which callers treat as unusable.
int teiler_von(int baud) {
    static const std::pair<int, int> tabelle[] = {
        {1500000, 7}, {1200000, 9}, {900000, 12}, {600000, 19}, {460800, 25},  {343000, 34},
        {300000, 39}, {230400, 51}, {201600, 59}, {161280, 73}, {134400, 88}, {115200, 103},
    };
    for (const auto& [rate, teiler] : tabelle)
        if (rate == baud) return teiler;
    return 0;
}

std::optional<QByteArray> uebertragungskopf(int teiler, std::uint32_t laenge, const QString& name) {
    // The limit counts the characters of the name, before ANSI conversion.
    if (name.size() > name_laenge_max) return std::nullopt;
    // The header is zero-filled: byte 0 is the divisor, bytes 1-4 the length with the high byte
    // first (0x0001E240 becomes 00 01 E2 40), and the name starts at byte 5.
    QByteArray k(kopf_laenge, '\0');
    k[0] = char(teiler);
    for (int i = 0; i < 4; ++i) k[1 + i] = char((laenge >> (8 * (3 - i))) & 0xFF);
    const QByteArray n = projekt::in_ansi(name);
    for (qsizetype i = 0; i < n.size(); ++i) k[5 + i] = n[i];
    return k;
}

bool schnelle_datei(const QString& pfad) {
    // Only names ending in .raw or .bak travel at the chosen rate; everything else stays at the
    // base rate.
    const QString name = projekt::dateiname_von(pfad);
    return name.endsWith(QLatin1String(".raw")) || name.endsWith(QLatin1String(".bak"));
}

QByteArray befehl_senden(Hauptfenster& h, const Befehlsrahmen& r, int menge, double frist) {
    // Flushing first means the reply can only belong to this command.
    rs232_leeren(h);
    rs232_senden(h, r.bytes());
    return rs232_in(h, menge, frist);
}

Uebertragungszeiten letzte_zeiten() { return zeiten; }

void rs232_datei_senden(Hauptfenster& h, const QString& pfad) {
    // Step 400 is set before the Lauf exists, so a failure anywhere from here on reports a send
    // step.
    h.fehler_status = 400;
    h.uebertragung_fehler = 0;
    Lauf l(h, pfad, true);
    h.bar_fortschritt[0].set_wert(0);
    h.lab_fortschritt[0].set_caption(QStringLiteral("0 %"));
    if (!l.port_pruefen()) return;

    l.datei.setFileName(pfad);
    if (!projekt::ist_datei(pfad) || !l.datei.open(QIODevice::ReadOnly))
        return l.fehlschlag(400, sound::lesefehler(pfad, l.datei.errorString()));
    l.laenge = l.datei.size();
    l.rest = l.laenge;
    // The header's length field has 32 bits, so larger files cannot be announced.
    if (l.laenge > std::int64_t(UINT32_MAX))
        return l.fehlschlag(400, sound::fehlernummer::ungueltiges_format, QStringLiteral("File too large: ") + pfad);
    // Built with divisor 0 only to check the name; the real divisor goes into the copy sent later.
    const std::optional<QByteArray> kopf = uebertragungskopf(0, std::uint32_t(l.laenge), l.name);
    if (!kopf) return l.fehlschlag(400, 52, QStringLiteral("Bad file name: ") + l.name);
    // A rate the controller has no divisor for would garble the data phase.
    l.schnell = schnelle_datei(pfad) && h.rs232_baudrate != grundrate;
    const int rate = schnelle_datei(pfad) ? h.rs232_baudrate : grundrate;
    const int teiler = teiler_von(rate);
    if (teiler == 0)
        return l.fehlschlag(400, fehler_rate_setzen,
                            QStringLiteral("No data rate ") + QString::number(rate) + QStringLiteral(" for the controller"));

    // The 50 ms pauses between steps give the controller time before the next exchange.
    pause(0.05);
    rs232_leeren(h);
    h.fehler_status = 402;
    QByteArray antwort = befehl_senden(h, {befehl_datei_schreiben, 0, 0}, 256, 1);
    // Step 403 means no answer within 1 s; step 404 means the first byte was not the echoed
    // command.
    if (antwort == timeout_marke) return l.fehlschlag(403);
    if (!ist(antwort, befehl_datei_schreiben)) return l.fehlschlag(404);

    pause(0.05);
    h.fehler_status = 405;
    QByteArray k = *kopf;
    k[0] = char(teiler);
    rs232_leeren(h);
    rs232_senden(h, k);
    // T1 measures from the header going out to its acknowledgement; T2 and T3 count from the same
    // moment.
    l.t0();
    antwort = rs232_in(h, 1, 1);
    l.t1();
    if (antwort == timeout_marke) return l.fehlschlag(406);
    if (!ist(antwort, 0x01)) return l.fehlschlag(407);

    pause(0.05);
    h.fehler_status = 408;
    // The port changes rate only after the controller has acknowledged the header carrying the new
    // divisor.
    if (rate != grundrate) {
        try {
            h.Comm1->SetBaudRate(rate);
        } catch (const Portfehler& f) {
            return l.fehlschlag(408, f);
        }
    }
    l.t2();
    pause(0.05);
    rs232_leeren(h);

    // An empty file skips the loop, so the bar is set to 100 % here.
    if (l.laenge == 0) l.fortschritt(0, 1, 1);
    while (l.rest > 0) {
        // Pending window events run in rs232_in's first pass, once per block.
        l.block = std::min<std::int64_t>(block_zum_geraet, l.rest);
        // Progress is shown for a block before it is sent.
        l.rest -= l.block;
        l.fortschritt(0, l.laenge - l.rest, l.laenge);
        // Only .raw files count toward the overall total, and the outstanding count never drops
        // below 0.
        if (h.uebertragung_bytes_offen != 0 && l.name.endsWith(QLatin1String(".raw"))) {
            h.uebertragung_bytes_offen = std::max<std::int64_t>(0, h.uebertragung_bytes_offen - l.block);
            // The caller finishes the whole operation: the overall bar stops at 99.
            l.fortschritt(1, h.uebertragung_bytes_gesamt - h.uebertragung_bytes_offen, h.uebertragung_bytes_gesamt, 99);
        }
        const QByteArray daten = l.datei.read(l.block);
        if (daten.size() != l.block) return l.fehlschlag(408, sound::lesefehler(pfad, l.datei.errorString()));
        rs232_leeren(h);
        rs232_senden(h, daten);
        // Each block waits up to 3 s for one byte; the value of that byte is not checked.
        antwort = rs232_in(h, 1, 3);
        l.t3();
        if (antwort == timeout_marke) return l.fehlschlag(409);
    }
    l.datei.close();
    // Back at the base rate before the closing pause, as on every failure path.
    l.grundrate_setzen();
    pause(0.05);
}

void rs232_datei_empfangen(Hauptfenster& h, const QString& ziel, std::int64_t hoechstens, bool fehlend_still) {
    h.fehler_status = 500;
    h.uebertragung_fehler = 0;
    Lauf l(h, ziel, false);
    // A rate of 0 is treated as the base rate.
    if (h.rs232_baudrate == 0) h.rs232_baudrate = grundrate;
    if (!l.port_pruefen()) return;
    // The receive header always uses the base-rate divisor and length 0; only the name tells the
    // controller what to send.
    const std::optional<QByteArray> kopf = uebertragungskopf(teiler_von(grundrate), 0, l.name);
    if (!kopf) return l.fehlschlag(500, 52, QStringLiteral("Bad file name: ") + l.name);

    if (QFile::exists(ziel))
        if (const sound::Dateifehler f = sound::datei_loeschen(ziel)) return l.fehlschlag(500, f);
    rs232_leeren(h);

    h.fehler_status = 502;
    QByteArray antwort = befehl_senden(h, {befehl_datei_lesen, 0, 0}, 256, 1);
    if (antwort == timeout_marke) return l.fehlschlag(503);
    if (!ist(antwort, befehl_datei_lesen)) return l.fehlschlag(504);

    h.fehler_status = 505;
    rs232_leeren(h);
    rs232_senden(h, *kopf);
    l.t0();
    // The reply is 0x01 followed by the file length in four bytes, high byte first.
    antwort = rs232_in(h, 5, 1);
    l.t1();
    if (antwort == timeout_marke) return l.fehlschlag(506);
    if (!ist(antwort, 0x01)) {
        if (fehlend_still && !h.rs232_verbindung_verloren) {
            // The caller takes a missing file as an answer, not as a fault.
            h.fehler_status = 507;
            h.uebertragung_fehler = -1;
            return;
        }
        return l.fehlschlag(507);
    }

    // Bytes 00 00 30 39 give a length of 12345; the 64-bit field cannot overflow from four bytes.
    for (int i = 1; i <= 4; ++i) l.laenge = (l.laenge << 8) | std::uint8_t(antwort[i]);
    l.rest = l.laenge;
    h.fehler_status = 508;
    // A length no such file can have is a garbled reply, not a file to wait minutes for.
    if (l.laenge > hoechstens)
        return l.fehlschlag(508, sound::fehlernummer::ungueltiges_format,
                            QStringLiteral("The controller announces more bytes than such a file can hold"));
    rs232_leeren(h);
    l.t2();
    // Whole or not at all: a broken-off reply leaves no half file behind.
    projekt::Ganzdatei datei(ziel);
    if (datei.fehler()) return l.fehlschlag(508, sound::dateifehler(datei.fehler()));
    pause(0.1);
    // A single 0x00 starts the data flow, and each 0x01 after a block asks for the next.
    rs232_senden(h, QByteArray(1, char(0x00)));

    // Bytes past the block asked for belong to the next one.
    QByteArray vorrat;
    while (l.rest > 0) {
        // Lets pending events run once per block.
        projekt::warten(0);
        l.block = std::min<std::int64_t>(block_vom_geraet, l.rest);
        l.fortschritt(0, l.laenge - l.rest, l.laenge);
        l.t3();
        if (vorrat.size() < l.block) {
            // Asks only for the bytes still missing, with a 2 s limit, so a surplus from earlier
            // reads is used first.
            antwort = rs232_in(h, int(l.block - vorrat.size()), 2);
            if (antwort == timeout_marke) return l.fehlschlag(509);
            vorrat += antwort;
        }
        // Exactly one block is written; anything read beyond it stays in vorrat.
        if (!datei.schreiben(QByteArrayView(vorrat.constData(), qsizetype(l.block))))
            return l.fehlschlag(509, sound::dateifehler(datei.fehler()));
        vorrat.remove(0, l.block);
        l.rest -= l.block;
        rs232_senden(h, QByteArray(1, char(0x01)));
    }
    // The file is completed here; a failure at this point counts as step 509.
    if (!datei.abschliessen()) return l.fehlschlag(509, sound::dateifehler(datei.fehler()));
    l.grundrate_setzen();
    pause(0.05);
    // On success the file bar and labels 0 and 2 are hidden; the overall bar is left alone.
    h.bar_fortschritt[0].set_visible(false);
    h.lab_fortschritt[0].set_visible(false);
    h.lab_fortschritt[2].set_visible(false);
}

}  // namespace datenkabel
