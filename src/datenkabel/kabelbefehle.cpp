#include "datenkabel/kabelbefehle.h"

#include "datenkabel/dateiuebertragung.h"
#include "datenkabel/firmware.h"
#include "datenkabel/verbindung.h"
#include "editoren/eingaben.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "sound/konfigurationsabbild.h"
#include "sound/rohdatei.h"

#include <QFile>

#include <cmath>

namespace datenkabel {

using formular::Knoepfe;
using formular::meldung;
using formular::Symbol;

namespace {

const QString nl = QStringLiteral("\r\n");

// "Configuration has been transferred."
constexpr int text_konfiguration_uebertragen = 601;
// The step of the project copy, after the configuration's 50..52.
constexpr int status_projektkopie = 53;

// sounds.cfg holds 163 short lines; anything near this size is a garbled reply.
constexpr std::int64_t sounds_cfg_max = 1 << 20;

// Writes bytes into the run's temporary folder; the path, or "" after a reported failure.
QString temporaer_schreiben(Hauptfenster& h, const QString& name, const std::uint8_t* daten, std::size_t n) {
    const QString ordner = projekt::temp_pfad();
    const QString pfad = ordner + name;
    const sound::Dateifehler e =
        ordner.isEmpty() ? sound::schreibfehler(pfad, {})
                         : sound::dateifehler(projekt::ganz_schreiben(
                               pfad, QByteArrayView(reinterpret_cast<const char*>(daten), qsizetype(n))));
    if (e) {
        meldung(sound::fehlermeldung(h, e), QString(), Symbol::Fehler);
        h.lab_status.set_caption(QString());
        h.uebertragung_fehler = -1;
        return {};
    }
    return pfad;
}

// projekt.bak, the copy the import reads, as the write to an SD card puts it on the card:
// the silent save's document (every sound by its bare file name), made after the image,
// which commits the sequence editors' cells into the project.
void projektkopie_senden(Hauptfenster& h) {
    QByteArray inhalt;
    try {
        inhalt = projekt::projekt_dokument(h, projekt::temp_pfad(), true).als_bytes();
    } catch (const std::exception& e) {
        meldung(sound::fehlermeldung(h, 0, QString::fromLocal8Bit(e.what())), QString(), Symbol::Fehler);
        h.lab_status.set_caption(QString());
        h.uebertragung_fehler = -1;
        return;
    }
    h.fehler_status = status_projektkopie;
    const QString pfad = temporaer_schreiben(h, QStringLiteral("projekt.bak"),
                                             reinterpret_cast<const std::uint8_t*>(inhalt.constData()),
                                             std::size_t(inhalt.size()));
    if (pfad.isEmpty()) return;
    rs232_datei_senden(h, pfad);
    QFile::remove(pfad);
}

// What stands in the place of the controller's projekt.bak while its files change: a
// project file without a version, which the import refuses with its usual box.
const QByteArray kopie_ohne_projekt = "[SOUNDMODUL]\r\nVERSION=\r\n";

// "The controller's card now holds no copy of the project."
constexpr int text_ohne_projektkopie = 284;

}  // namespace

Kabelweg::Kabelweg(Hauptfenster& h) : h_(h) {
    h_.uebertragung_bytes_gesamt = 0;
    h_.uebertragung_bytes_offen = 0;
}

int Kabelweg::datei_empfangen(const QString& name, const QString& ziel) {
    Q_UNUSED(name);
    // A controller without sounds.cfg has never been sent sounds: no fault to report.
    rs232_datei_empfangen(h_, ziel, sounds_cfg_max, true);
    return h_.uebertragung_fehler == 0 ? 0 : h_.fehler_status;
}

double geschaetzte_minuten(std::int64_t samples, int baud) {
    double faktor = 1;
    switch (baud) {
        case 115200: faktor = 1.42; break;
        case 300000: faktor = 0.65; break;
        case 600000: faktor = 0.37; break;
        case 900000:
        case 1200000: faktor = 0.29; break;
        case 1500000: faktor = 0.2; break;
        default: break;
    }
    return 2.0 * double(samples) / 25000.0 / 60.0 * 1.7 * faktor;
}

QString minuten_text(double minuten) {
    // Rounded as a whole, so that 4.999 minutes read 5:00 rather than 4:60.
    const auto s = std::int64_t(std::floor(minuten * 60 + 0.5));
    return QString::number(s / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

bool Kabelweg::zeit_bestaetigen(std::int64_t samples) {
    h_.uebertragung_bytes_gesamt = h_.uebertragung_bytes_offen = 2 * samples;
    const double t = geschaetzte_minuten(samples, h_.rs232_baudrate);
    const QString zeit = minuten_text(t);
    h_.lab_status.set_caption(h_.lab_status.caption() + nl + h_.text(588) + zeit + h_.text(589));
    if (t > 5) {
        const auto a = meldung(h_.text(590) + nl + zeit + h_.text(589) + nl + nl + h_.text(591), QString(),
                               Symbol::Information, Knoepfe::JaNein, formular::Antwort::Nein);
        return a == formular::Antwort::Ja;
    }
    // Time to read the estimate.
    pause(2);
    return true;
}

bool Kabelweg::datei_senden(const QString& pfad) {
    rs232_datei_senden(h_, pfad);
    return h_.uebertragung_fehler == 0;
}

bool Kabelweg::vor_erster_aenderung() {
    h_.fehler_status = status_projektkopie;
    const QString pfad = temporaer_schreiben(h_, QStringLiteral("projekt.bak"),
                                             reinterpret_cast<const std::uint8_t*>(kopie_ohne_projekt.constData()),
                                             std::size_t(kopie_ohne_projekt.size()));
    if (pfad.isEmpty()) return false;
    const bool gesendet = datei_senden(pfad);
    QFile::remove(pfad);
    kopie_ersetzt_ = gesendet;
    return gesendet;
}

void konfiguration_senden(Hauptfenster& h, bool projektkopie) {
    // What is still open on the window belongs to what is sent, checked.
    if (!editoren::eingaben_uebernehmen(h)) {
        h.uebertragung_fehler = -1;
        return;
    }
    if (h.zustand.sounds_geaendert) {
        meldung(h.text(243) + nl + nl + h.text(245), QString(), Symbol::Fehler);
        h.uebertragung_fehler = -1;
        return;
    }
    formular::Sanduhr sanduhr;
    const QString status_vorher = h.lab_status.caption();
    h.lab_status.set_caption(status_vorher + h.text(269));
    try {
        sound::konfiguration_erstellen(h);
    } catch (const sound::Abbildfehler& e) {
        meldung(sound::fehlermeldung(h, sound::Abbildfehler::nummer, sound::abbildfehler_text(h, e)), QString(),
                Symbol::Fehler);
        h.lab_status.set_caption(QString());
        h.uebertragung_fehler = -1;
        return;
    }
    struct Datei {
        int status;
        const char* name;
        const std::uint8_t* daten;
        std::size_t groesse;
        double pause;
    };
    const auto& seq = h.sequenzen;
    const Datei dateien[] = {
        {50, "config.cfg", h.konfigurationsabbild.data(), h.konfigurationsabbild.size(), 0.03},
        {51, "a_seq.cfg", seq.a_seq_daten.data(), seq.a_seq_daten.size(), 0.03},
        {52, "f_seq.cfg", seq.f_seq_daten.data(), seq.f_seq_daten.size(), 0.1},
    };
    bool fehlgeschlagen = false;
    for (const Datei& d : dateien) {
        h.fehler_status = d.status;
        const QString pfad = temporaer_schreiben(h, QString::fromLatin1(d.name), d.daten, d.groesse);
        if (pfad.isEmpty()) return;
        rs232_datei_senden(h, pfad);
        QFile::remove(pfad);
        // Each failed send has shown its own report; the next file still goes.
        fehlgeschlagen = fehlgeschlagen || h.uebertragung_fehler != 0;
        // Without the cable nothing more can go.
        if (h.rs232_verbindung_verloren || !h.Comm1->port_open()) break;
        pause(d.pause);
    }
    // The copy only beside the configuration it belongs to.
    if (projektkopie && !fehlgeschlagen && !h.rs232_verbindung_verloren && h.Comm1->port_open()) {
        projektkopie_senden(h);
        fehlgeschlagen = fehlgeschlagen || h.uebertragung_fehler != 0;
    }
    h.uebertragung_fehler = fehlgeschlagen ? -1 : 0;
    // "Transferring" is over: what is true now. A failed send emptied the line.
    if (!fehlgeschlagen) h.lab_status.set_caption(status_vorher + h.text(text_konfiguration_uebertragen));
}

Sperre::Sperre(Hauptfenster& h) : h(h) { h.bedienung_sperren(); }
Sperre::~Sperre() { h.bedienung_freigeben(); }

bool link_oeffnen(Hauptfenster& h) {
    if (!rs232_port_open(h)) return false;
    firmware_aktualisieren(h);
    if (h.uebertragung_fehler == 0) {
        // What the command shows next starts below "update finished".
        if (!h.lab_status.caption().isEmpty()) h.lab_status.set_caption(h.lab_status.caption() + nl);
        return true;
    }
    rs232_port_close(h);
    h.uebertragung_fehler = -1;
    return false;
}

namespace {

// The end of a command that had the link open: the port closed, and after a failure
// (reported in its box) no text left that tells of work in progress.
void befehl_beenden(Hauptfenster& h, bool fehlgeschlagen) {
    rs232_port_close(h);
    h.uebertragung_fehler = fehlgeschlagen ? -1 : 0;
    if (fehlgeschlagen) h.lab_status.set_caption(QString());
}

}  // namespace

void konfiguration_uebertragen(Hauptfenster& h) {
    Kabelbelegung belegung(h);
    if (!belegung) return;
    // A refused value stops the command before the port is opened.
    if (!editoren::eingaben_uebernehmen(h)) {
        h.uebertragung_fehler = -1;
        return;
    }
    Sperre sperre(h);
    if (!link_oeffnen(h)) return;
    konfiguration_senden(h);
    befehl_beenden(h, h.uebertragung_fehler != 0);
}

void daten_uebertragen(Hauptfenster& h) {
    Kabelbelegung belegung(h);
    if (!belegung) return;
    if (!editoren::eingaben_uebernehmen(h)) {
        h.uebertragung_fehler = -1;
        return;
    }
    Sperre sperre(h);
    if (!link_oeffnen(h)) return;
    Kabelweg kabel(h);
    sound::sounds_uebertragen(h, 1, &kabel);
    bool fehlgeschlagen = h.uebertragung_fehler != 0;
    if (!fehlgeschlagen) {
        // The controller's sounds are the project's now; the configuration matches them.
        h.zustand.sounds_geaendert = false;
        // With the project copy the import reads, as on an SD card.
        konfiguration_senden(h, true);
        fehlgeschlagen = h.uebertragung_fehler != 0;
    }
    for (int i : {1, 3}) h.lab_fortschritt[i].set_visible(false);
    h.bar_fortschritt[1].set_visible(false);
    befehl_beenden(h, fehlgeschlagen);
    if (fehlgeschlagen && kabel.kopie_ersetzt())
        meldung(h.text(text_ohne_projektkopie), QString(), Symbol::Warnung);
}

void befehle_verbinden(Hauptfenster& h) {
    h.mnu_datei_config_rs232.bei_klick = [&h] { konfiguration_uebertragen(h); };
    h.cmd_daten_uebertragen[1].bei_klick = [&h] { daten_uebertragen(h); };
    h.mnu_datenkabel_reset.bei_klick = [&h] { gas_setup_zuruecksetzen(h); };
}

}  // namespace datenkabel
