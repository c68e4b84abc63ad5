#include "datenkabel/firmware.h"

#include "datenkabel/dateiuebertragung.h"
#include "datenkabel/kabelbefehle.h"
#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/soundmodul.h"
#include "sound/rohdatei.h"
#include "sound/sd_karte.h"

#include <QFile>

namespace datenkabel {

using formular::Antwort;
using formular::Knoepfe;
using formular::Mauszeiger;
using formular::meldung;
using formular::Symbol;

namespace {

const QString nl = QStringLiteral("\r\n");
// The name the controller stores the image under while it is checked.
const QString temp_name = QStringLiteral("firmware.tmp");
// The line of the mismatch report that says nothing was installed.
constexpr int text_nicht_installiert = 744;

// The routine's own report: the step reached and the error; the status line emptied.
void fehlschlag(Hauptfenster& h, int nummer, const QString& text) {
    h.uebertragung_fehler = -1;
    formular::mauszeiger(Mauszeiger::Normal);
    meldung(h.text(574) + nl + nl + QStringLiteral("State: ") + QString::number(h.fehler_status) + nl +
                QStringLiteral("Error: ") + QString::number(nummer) + nl + text,
            QString(), Symbol::Fehler);
    h.lab_status.set_caption(QString());
}

// Bar 0 from 0 with its labels, shown for a file routine or hidden after it.
void balken(Hauptfenster& h, bool zeigen) {
    if (zeigen) {
        h.bar_fortschritt[0].set_wert(0);
        h.lab_fortschritt[0].set_caption(QStringLiteral("0 %"));
    }
    h.bar_fortschritt[0].set_visible(zeigen);
    h.lab_fortschritt[0].set_visible(zeigen);
    h.lab_fortschritt[2].set_visible(zeigen);
}

// The temporary file goes and the normal pointer comes back on every way out.
struct Aufraeumen {
    QString pfad;
    ~Aufraeumen() {
        if (!pfad.isEmpty()) QFile::remove(pfad);
        formular::mauszeiger(Mauszeiger::Normal);
    }
};

// The file routines end with the normal pointer; the routine is still busy.
void beschaeftigt() { formular::mauszeiger(Mauszeiger::Sanduhr); }

}  // namespace

QByteArray geraeteversion(const QByteArray& kennung) { return kennung.mid(10, 1) + kennung.mid(12, 4); }

QByteArray angezeigte_version(const QByteArray& kennung) { return kennung.mid(9, 6); }

void firmware_aktualisieren(Hauptfenster& h) {
    h.fehler_status = 600;
    h.uebertragung_fehler = 0;
    const QByteArray bild = sound::firmware_laden();
    // Without the image there is nothing to offer.
    if (bild.isEmpty()) return;
    if (!h.Comm1->port_open())
        return fehlschlag(h, fehler_nicht_offen, QStringLiteral("Operation valid only when the port is open"));

    h.fehler_status = 602;
    rs232_senden(h, kennung_rahmen);
    const QByteArray kennung = rs232_in(h, 16, 1);
    // A pulled cable was reported where it was noticed.
    if (h.rs232_verbindung_verloren) {
        h.uebertragung_fehler = -1;
        return;
    }
    if (kennung == timeout_marke) {
        h.fehler_status = 603;
        return fehlschlag(h, 603, QStringLiteral("No identify reply of 16 characters within 1 s"));
    }
    if (std::uint8_t(kennung[0]) != 0x01) {
        h.fehler_status = 604;
        return fehlschlag(h, 604, QStringLiteral("The identify reply does not start with code 1"));
    }

    h.fehler_status = 605;
    if (geraeteversion(kennung) == bild.mid(4, 5)) return;
    const Antwort a = meldung(h.text(452) + QStringLiteral(" (") + QString::fromLatin1(angezeigte_version(kennung)) +
                                  QStringLiteral(")") + nl + nl + h.text(580) + nl + nl + h.text(455) + nl + nl +
                                  h.text(456),
                              QString(), Symbol::Fehler, Knoepfe::OkAbbrechen);
    if (a != Antwort::Ok) return;

    h.fehler_status = 606;
    beschaeftigt();
    Aufraeumen aufraeumen;
    // In the run's private folder: nobody else can swap the image before it is sent.
    const QString ordner = projekt::temp_pfad();
    const QString pfad = ordner + temp_name;
    {
        const sound::Dateifehler e = ordner.isEmpty() ? sound::schreibfehler(pfad, {})
                                                      : sound::dateifehler(projekt::ganz_schreiben(pfad, bild));
        if (e) {
            const QString worte = projekt::ursache_text(h, e.ursache);
            return fehlschlag(h, e.nummer, worte.isEmpty() ? e.text : e.text + nl + worte);
        }
    }
    aufraeumen.pfad = pfad;

    h.fehler_status = 607;
    h.lab_status.set_caption(h.text(581) + QStringLiteral("firmware.bin"));
    balken(h, true);
    rs232_datei_senden(h, pfad);
    balken(h, false);
    if (h.uebertragung_fehler == -1) return;
    beschaeftigt();
    QFile::remove(pfad);
    pause(2);

    h.fehler_status = 608;
    h.lab_status.set_caption(h.text(582) + QStringLiteral("firmware.bin"));
    balken(h, true);
    rs232_datei_empfangen(h, pfad, sound::firmware_groesse);
    balken(h, false);
    if (h.uebertragung_fehler == -1) return;
    beschaeftigt();

    h.fehler_status = 609;
    QByteArray kopie;
    {
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly)) kopie = f.read(sound::firmware_groesse + 1);
    }
    QFile::remove(pfad);
    // A copy that differs from the image is never installed, and the user is told so.
    if (kopie != bild) return fehlschlag(h, 609, h.text(text_nicht_installiert));
    pause(1);

    h.fehler_status = 610;
    h.lab_status.set_caption(h.text(583));
    rs232_senden(h, Befehlsrahmen{befehl_firmware_installieren, 0, 0}.bytes());
    if (h.rs232_verbindung_verloren) return;
    pause(10);
    h.lab_status.set_caption(h.text(584));
}

void gas_setup_zuruecksetzen(Hauptfenster& h) {
    rs232_port_open(h);
    // The open has told the user what went wrong.
    if (!h.Comm1->port_open()) return;
    formular::Sanduhr sanduhr;
    Sperre sperre(h);
    rs232_leeren(h);
    // A zero byte ahead of the frame, in one write.
    const QByteArray rahmen = Befehlsrahmen{befehl_gas_reset, 0, 0}.bytes();
    rs232_senden(h, QByteArray(1, '\0') + rahmen);
    h.rs232_befehl = rahmen;
    const QByteArray antwort = rs232_in(h, 256, 1);
    const bool gut = antwort != timeout_marke && std::uint8_t(antwort[0]) == befehl_gas_reset;
    if (gut) {
        h.Comm1->set_port_open(false);
        h.lab_status.set_caption(h.text(713));
        return;
    }
    // A pulled cable has had its report.
    if (!h.rs232_verbindung_verloren)
        meldung(h.text(265) + nl + nl + h.text(antwort == timeout_marke ? 266 : 267), h.text(289), Symbol::Fehler);
    h.Comm1->set_port_open(false);
}

}  // namespace datenkabel
