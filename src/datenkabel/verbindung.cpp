#include "datenkabel/verbindung.h"

#include "datenkabel/kabelbefehle.h"
#include "datenkabel/schnittstelle.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/einstellungen.h"
#include "projekt/soundmodul.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace datenkabel {

namespace {

// The number a port name ends in (COM7 -> 7, "7" -> 7); 0 when there is none.
int com_nummer(const QString& name) {
    qsizetype i = name.size();
    while (i > 0 && name[i - 1].isDigit()) --i;
    if (i == name.size()) return 0;
    bool ok = false;
    const int n = name.mid(i).toInt(&ok);
    return ok ? n : 0;
}

const QString nl = QStringLiteral("\r\n");

// Language texts of the link's messages.
constexpr int text_verbindung_verloren = 602;  // what happened
constexpr int text_verbindung_pruefen = 603;   // what to do
constexpr int text_kein_kabel = 604;
constexpr int text_gesucht = 605;              // with %1 = the ports probed
constexpr int text_nichts_zu_suchen = 733;
constexpr int text_kabel_pruefen = 734;

// A connection that broke gets one message, in words first; the codes follow. The port
// is already closed. fehler_status 0: no step of a transfer ran, so none is named.
// The send and the wait for a reply both notice a loss, and a polling window's reconnect
// may open the port again before the controller answers, only to lose it once more: it
// is the same loss until the controller has answered again.
void verbindung_verloren_melden(Hauptfenster& h, const Portfehler& f) {
    h.uebertragung_fehler = -1;
    if (h.rs232_verbindung_verloren) return;
    h.rs232_verbindung_verloren = true;
    QString text = h.text(text_verbindung_verloren) + nl + h.text(text_verbindung_pruefen) + nl + nl;
    if (h.fehler_status != 0) text += QStringLiteral("State: ") + QString::number(h.fehler_status) + nl;
    text += QStringLiteral("Error: ") + QString::number(f.nummer) + nl + f.text;
    formular::meldung(text, h.text(289), formular::Symbol::Fehler);
}

// No port chosen and the search found no controller: the status line and a box say so
// and name the ports that were tried.
void kein_kabel_melden(Hauptfenster& h, const QStringList& gesucht) {
    const QString wo = gesucht.isEmpty() ? h.text(text_nichts_zu_suchen)
                                         : h.text(text_gesucht).arg(gesucht.join(QStringLiteral(", ")));
    h.lab_status.set_caption(h.text(text_kein_kabel) + nl + wo);
    formular::meldung(h.text(text_kein_kabel) + nl + nl + wo + nl + nl + h.text(text_kabel_pruefen), h.text(289),
                      formular::Symbol::Fehler);
}

// Everything waiting. A closed port gives nothing; a broken connection is reported.
QByteArray empfangenes(Hauptfenster& h, bool& abgebrochen) {
    try {
        if (h.Comm1->in_buffer_count() > 0) return h.Comm1->input();
    } catch (const Portfehler& f) {
        if (f.nummer == fehler_lesen) {
            abgebrochen = true;
            verbindung_verloren_melden(h, f);
        }
    }
    return {};
}

double verstrichen_ms(const formular::Uhr& uhr, std::int64_t start) { return double(uhr.ms() - start); }

}  // namespace

bool rate_erlaubt(double rate) {
    return std::find(menue_raten.begin(), menue_raten.end(), rate) != menue_raten.end() ||
           std::find(tasten_raten.begin(), tasten_raten.end(), rate) != tasten_raten.end();
}

void verbinden(Hauptfenster& h) {
    h.cmb_port.bei_klick = [&h] { cmb_port_geaendert(h); };
    h.cmb_port.bei_aufklappen = [&h] { port_liste_auffrischen(h); };
    for (int i = 0; i < int(menue_raten.size()); ++i)
        h.mnu_datenkabel_baud[i].bei_klick = [&h, i] { rate_menue_klick(h, i); };
    befehle_verbinden(h);
}

namespace {

// What an entry of the port list stands for (its ItemData).
constexpr int eintrag_geraet = 0;   // a device present, or entry 0
constexpr int eintrag_fehlt = 1;    // the stored device, absent now
constexpr int eintrag_anderes = 2;  // "Other device…": asks for a path

constexpr int text_nicht_angeschlossen = 596;
constexpr int text_anderes_geraet = 597;
constexpr int text_geraet_fragen = 598;
constexpr int text_kein_geraet = 599;

// The stored PORT number while start-up selects the stored port (-1 otherwise): where the
// settings keep the device's name, the entry number only says where it stands today, and
// the file keeps what it held.
int start_nummer = -1;
// Set while a selection is shown again without being a choice (a cancelled "Other device…").
bool nur_anzeigen = false;

QString eintrag_text(const Hauptfenster& h, const QString& geraet, int art) {
    if (art == eintrag_anderes) return h.text(text_anderes_geraet);
    if (art == eintrag_fehlt) return geraet + QLatin1Char(' ') + h.text(text_nicht_angeschlossen);
    return geraet;
}

// The device an entry stands for; an entry added without one stands for its text.
QString eintrag_geraet_von(const Hauptfenster& h, int i) {
    if (i <= 0 || i >= h.cmb_port.anzahl()) return {};
    if (h.cmb_port.eintrag_daten(i) == eintrag_anderes) return {};
    if (i < h.rs232_geraete.size() && !h.rs232_geraete[i].isEmpty()) return h.rs232_geraete[i];
    return h.cmb_port.eintrag(i);
}

// The entry of a device that is there: the one it has (no longer marked absent), or a new
// one before "Other device…".
int eintrag_fuer(Hauptfenster& h, const QString& geraet) {
    auto& l = h.cmb_port;
    while (h.rs232_geraete.size() < l.anzahl()) h.rs232_geraete << QString();
    for (int i = 1; i < l.anzahl(); ++i) {
        if (eintrag_geraet_von(h, i) != geraet) continue;
        if (l.eintrag_daten(i) == eintrag_fehlt) {
            l.set_eintrag(i, geraet);
            l.set_eintrag_daten(i, eintrag_geraet);
        }
        return i;
    }
    int i = l.anzahl();
    if (i > 1 && l.eintrag_daten(i - 1) == eintrag_anderes) --i;
    l.einfuegen(i, geraet);
    l.set_eintrag_daten(i, eintrag_geraet);
    h.rs232_geraete.insert(i, geraet);
    return i;
}

void nur_zeigen(Hauptfenster& h, int i) {
    nur_anzeigen = true;
    h.cmb_port.set_list_index(std::clamp(i, 0, h.cmb_port.anzahl() - 1));
    nur_anzeigen = false;
}

// "Other device…": a path typed in (a device the system does not list as a serial port,
// such as the emulated controller's pseudo-terminal); only a device that is there is taken.
void anderes_geraet_waehlen(Hauptfenster& h) {
    auto* d = formular::dienste().dialog;
    const auto* s = formular::dienste().schnittstellen;
    const std::optional<QString> antwort =
        d ? d->eingabe(h.text(text_geraet_fragen), h.text(289), h.rs232_geraet) : std::nullopt;
    const QString pfad = antwort ? antwort->trimmed() : QString();
    if (pfad.isEmpty()) {
        nur_zeigen(h, h.rs232_listenwahl);
        return;
    }
    if (!s || !s->vorhanden(pfad)) {
        formular::meldung(h.text(text_kein_geraet).arg(pfad), h.text(289), formular::Symbol::Fehler);
        nur_zeigen(h, h.rs232_listenwahl);
        return;
    }
    // Its click stores it.
    h.cmb_port.set_list_index(eintrag_fuer(h, pfad));
}

// One entry after entry 0: the device it stands for and what it is.
struct Porteintrag {
    QString geraet;
    int art;
};

bool gleiches_geraet(const QString& a, const QString& b) {
    return a.compare(b, com_nummern() ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// The entries after entry 0: the system's ports in the service's order, then each device
// of `behalten` the system does not list (there: a udev link, a pty; else absent), and
// last, where ports have names, "Other device…". COM ports stand by their numbers, an
// absent one among them.
std::vector<Porteintrag> eintraege_bilden(const QStringList& system, const QStringList& behalten) {
    const auto* s = formular::dienste().schnittstellen;
    std::vector<Porteintrag> l;
    const auto schon_da = [&l](const QString& n) {
        return std::any_of(l.begin(), l.end(), [&n](const Porteintrag& e) { return gleiches_geraet(e.geraet, n); });
    };
    for (const QString& n : system)
        if (!schon_da(n)) l.push_back({n, eintrag_geraet});
    for (const QString& n : behalten) {
        if (n.isEmpty() || schon_da(n)) continue;
        // Every COM name passes the system's test: one it does not enumerate is absent.
        const bool da = !com_nummern() && s && s->vorhanden(n);
        l.push_back({n, da ? eintrag_geraet : eintrag_fehlt});
    }
    if (com_nummern())
        std::stable_sort(l.begin(), l.end(), [](const Porteintrag& a, const Porteintrag& b) {
            return com_nummer(a.geraet) < com_nummer(b.geraet);
        });
    else
        l.push_back({QString(), eintrag_anderes});
    return l;
}

// Puts the entries into the list, with no selection and no click; gives the entry of
// `gewaehlt` (0 for none).
int eintraege_setzen(Hauptfenster& h, const std::vector<Porteintrag>& l, const QString& gewaehlt) {
    QStringList texte{h.text(579)};
    h.rs232_geraete = QStringList{QString()};
    int auswahl = 0;
    for (const Porteintrag& e : l) {
        texte << eintrag_text(h, e.geraet, e.art);
        h.rs232_geraete << e.geraet;
        if (auswahl == 0 && e.art != eintrag_anderes && !gewaehlt.isEmpty() && gleiches_geraet(e.geraet, gewaehlt))
            auswahl = int(h.rs232_geraete.size()) - 1;
    }
    h.cmb_port.set_eintraege(texte);
    for (size_t i = 0; i < l.size(); ++i) h.cmb_port.set_eintrag_daten(int(i) + 1, l[i].art);
    return auswahl;
}

}  // namespace

void port_liste_fuellen(Hauptfenster& h) {
    const auto* s = formular::dienste().schnittstellen;
    // The stored port stays chosen even while it is absent (the cable not plugged in yet),
    // and so does a device the enumeration misses (a udev link under /dev/serial/by-id, a
    // pseudo-terminal).
    QString gespeichert;
    if (com_nummern()) {
        if (h.rs232_port >= 1) gespeichert = "COM" + QString::number(h.rs232_port);
    } else if (h.rs232_port != 0) {
        gespeichert = h.rs232_geraet;
    }
    const int auswahl = eintraege_setzen(h, eintraege_bilden(s ? s->ports() : QStringList{}, {gespeichert}), gespeichert);
    h.rs232_listenwahl = 0;
    start_nummer = h.rs232_port;
    h.cmb_port.set_list_index(auswahl);
    start_nummer = -1;
}

void port_liste_auffrischen(Hauptfenster& h) {
    const auto* s = formular::dienste().schnittstellen;
    if (!s) return;
    const auto& l = h.cmb_port;
    const QString gewaehlt = eintrag_geraet_von(h, h.rs232_listenwahl);
    // Kept besides what the system lists: the device chosen, and one typed in with "Other
    // device…" while it is there.
    QStringList behalten;
    for (int i = 1; i < l.anzahl(); ++i) {
        const QString g = eintrag_geraet_von(h, i);
        if (i == h.rs232_listenwahl ||
            (!com_nummern() && l.eintrag_daten(i) == eintrag_geraet && s->vorhanden(g)))
            behalten << g;
    }
    behalten << gewaehlt;
    const int auswahl = eintraege_setzen(h, eintraege_bilden(s->ports(), behalten), gewaehlt);
    nur_zeigen(h, auswahl);
    h.rs232_listenwahl = auswahl;
    // The port the next open uses (the one chosen, or one a search found) where it still
    // stands; a found one that is gone is searched for again, as after a failed open.
    if (h.rs232_port == 0) return;
    int i = int(h.rs232_geraete.size()) - 1;
    while (i > 0 && !gleiches_geraet(h.rs232_geraete[i], h.rs232_geraet)) --i;
    if (i == 0)
        h.rs232_port = 0;
    else if (!com_nummern())
        h.rs232_port = i;
}

void port_liste_texte(Hauptfenster& h) {
    for (int i = 1; i < h.cmb_port.anzahl(); ++i) {
        const int art = h.cmb_port.eintrag_daten(i);
        if (art != eintrag_geraet) h.cmb_port.set_eintrag(i, eintrag_text(h, eintrag_geraet_von(h, i), art));
    }
}

void cmb_port_geaendert(Hauptfenster& h) {
    if (nur_anzeigen) return;
    const int i = h.cmb_port.list_index();
    if (i > 0 && h.cmb_port.eintrag_daten(i) == eintrag_anderes) {
        anderes_geraet_waehlen(h);
        return;
    }
    h.rs232_listenwahl = std::max(0, i);
    const QString name = eintrag_geraet_von(h, i);
    std::vector<std::pair<QString, QString>> werte;
    if (com_nummern()) {
        h.rs232_port = i > 0 ? com_nummer(name) : 0;
        h.rs232_geraet = h.rs232_port > 0 ? "COM" + QString::number(h.rs232_port) : QString();
        werte.push_back({QStringLiteral("PORT"), QString::number(h.rs232_port)});
    } else {
        h.rs232_port = std::max(0, i);
        // The name chooses the entry at the next start; the number only says that one is
        // chosen, and stays within what the settings reader takes (1..32).
        const int nummer = i <= 0 ? 0 : start_nummer > 0 ? start_nummer : std::min(i, 32);
        werte.push_back({QStringLiteral("PORT"), QString::number(nummer)});
        if (i > 0) {
            h.rs232_geraet = name;
            werte.push_back({QStringLiteral("DEVICE"), name});
        } else {
            h.rs232_geraet.clear();
        }
    }
    projekt::einstellungen_schreiben(QStringLiteral("RS232"), werte);
}

void rate_menue_klick(Hauptfenster& h, int i) {
    for (int j = 0; j < int(menue_raten.size()); ++j) h.mnu_datenkabel_baud[j].set_checked(j == i);
    const QString caption = h.mnu_datenkabel_baud[i].caption().trimmed();
    qsizetype n = 0;
    while (n < caption.size() && caption[n].isDigit()) ++n;
    h.rs232_baudrate = caption.left(n).toInt();
}

QString port_name(const Hauptfenster& h) {
    if (h.rs232_port <= 0) return {};
    return com_nummern() ? "COM" + QString::number(h.rs232_port) : h.rs232_geraet;
}

void pause(double sekunden) {
    auto& d = formular::dienste();
    if (!d.uhr || !d.warter) {
        projekt::warten(sekunden);
        return;
    }
    const std::int64_t start = d.uhr->ms();
    const double dauer = sekunden * 1000.0;
    do {
        d.warter->warten((dauer - verstrichen_ms(*d.uhr, start)) / 1000.0);
    } while (verstrichen_ms(*d.uhr, start) < dauer);
}

void rs232_leeren(Hauptfenster& h) {
    bool abgebrochen = false;
    h.rs232_antwort = empfangenes(h, abgebrochen);
}

void rs232_senden(Hauptfenster& h, const QByteArray& daten) {
    h.rs232_befehl = daten;
    try {
        h.Comm1->output(daten);
    } catch (const Portfehler& f) {
        if (f.nummer == fehler_lesen) verbindung_verloren_melden(h, f);
    }
}

Kabelbelegung::Kabelbelegung(Hauptfenster& h) : h_(h), erhalten_(!h.kabel_belegt) { h_.kabel_belegt = true; }

Kabelbelegung::~Kabelbelegung() {
    if (!erhalten_) return;
    h_.kabel_belegt = false;
    // A close of the main window asked for meanwhile comes now that the port is closed.
    h_.angefragtes_schliessen();
}

bool rs232_port_open(Hauptfenster& h) {
    auto& c = *h.Comm1;
    h.fehler_status = 350;
    h.uebertragung_fehler = 0;
    h.rs232_verbindung_verloren = false;
    if (h.rs232_port == 0) {
        const QStringList gesucht = schnittstelle_suchen(h);
        if (h.rs232_port == 0) {
            kein_kabel_melden(h, gesucht);
            h.uebertragung_fehler = -1;
            return false;
        }
    }

    if (!c.port_open()) {
        c.set_comm_port(port_name(h));
        c.set_port_open(true);
    }
    pause(0.1);
    if (!c.port_open()) {
        if (auto* d = formular::dienste().dialog)
            d->meldung(h.text(264), h.text(289), formular::Symbol::Fehler, formular::Knoepfe::Ok);
        c.set_port_open(false);
        // The next open searches again; the list and the settings file keep the old port.
        h.rs232_port = 0;
        h.uebertragung_fehler = -1;
        return false;
    }

    h.fehler_status = 351;
    rs232_leeren(h);
    rs232_senden(h, kennung_rahmen);
    pause(0.2);
    bool abgebrochen = false;
    h.rs232_antwort = empfangenes(h, abgebrochen);
    if (abgebrochen) return false;
    if (!h.rs232_antwort.contains("QTX-4-M")) {
        h.lab_status.set_caption(h.text(246) + "\r\n" + h.text(247) + "\r\n" + h.text(248));
        c.set_port_open(false);
        h.uebertragung_fehler = -1;
        return false;
    }

    QString bei = h.text(239);
    QString port;
    if (com_nummern()) {
        port = QString::number(h.rs232_port);
    } else {
        // The text leads up to a COM number; here the device's name stands there instead.
        if (bei.endsWith(QLatin1String("COM"))) bei.chop(3);
        port = h.rs232_geraet;
    }
    h.lab_status.set_caption(h.text(238) + (h.HALLBERG ? " Klavix 2 (" : " QTX-4-M (") +
                             QString::fromLatin1(h.rs232_antwort.mid(9, 6)) + ")" + bei + port + h.text(240));
    pause(0.5);
    h.lab_status.set_caption(QString());
    return true;
}

QByteArray rs232_in(Hauptfenster& h, int menge, double max_time) {
    auto& d = formular::dienste();
    if (!d.uhr || !d.warter) {
        // Without a clock nothing can be waited for: what is there, or the marker.
        bool abgebrochen = false;
        projekt::warten(0);
        const QByteArray da = empfangenes(h, abgebrochen);
        h.rs232_empfangen = int(da.size());
        if (abgebrochen || da.size() < menge) return timeout_marke;
        h.rs232_verbindung_verloren = false;
        return da;
    }
    const std::int64_t start = d.uhr->ms();
    const double frist = max_time * 1000.0;
    QByteArray gesammelt;
    QByteArray ergebnis;
    for (bool erster = true;; erster = false) {
        // The first pass only lets pending events run; later ones sleep until data come
        // or the time is past.
        const double rest = (frist - verstrichen_ms(*d.uhr, start)) / 1000.0 + 0.001;
        d.warter->warten(erster ? 0.0 : std::max(rest, 0.001));
        bool abgebrochen = false;
        gesammelt += empfangenes(h, abgebrochen);
        h.rs232_empfangen = int(gesammelt.size());
        if (abgebrochen || verstrichen_ms(*d.uhr, start) > frist) {
            ergebnis = timeout_marke;
            break;
        }
        if (gesammelt.size() >= menge) {
            ergebnis = gesammelt;
            // The controller answered: a loss from now on is a new one.
            h.rs232_verbindung_verloren = false;
            break;
        }
    }
    d.warter->warten(0);
    return ergebnis;
}

void rs232_port_close(Hauptfenster& h) {
    pause(0.5);
    if (h.Comm1->port_open()) h.Comm1->set_port_open(false);
}

QStringList schnittstelle_suchen(Hauptfenster& h) {
    QStringList gesucht;
    const auto* s = formular::dienste().schnittstellen;
    if (!s) return gesucht;
    auto& c = *h.Comm1;
    if (c.port_open()) return gesucht;
    for (const QString& name : s->usb_ports()) {
        gesucht << name;
        c.set_comm_port(name);
        c.set_port_open(true);
        if (!c.port_open()) continue;
        QByteArray antwort;
        // Silent: a port that fails while probed is just not the cable.
        try {
            pause(0.1);
            c.input();
            c.output(kennung_rahmen);
            pause(0.2);
            antwort = c.input();
        } catch (const Portfehler&) {
        }
        c.set_port_open(false);
        if (!antwort.contains("QTX-4-M")) continue;
        if (com_nummern()) {
            h.rs232_port = com_nummer(name);
            h.rs232_geraet = name;
        } else {
            // For this run only: the list's choice and the settings file stay.
            h.rs232_port = eintrag_fuer(h, name);
            h.rs232_geraet = name;
        }
        if (h.rs232_port != 0) return gesucht;
    }
    return gesucht;
}

void rs232_neu_verbinden(Hauptfenster& h, const std::function<bool()>& aufhoeren) {
    auto& c = *h.Comm1;
    const auto vorbei = [&] {
        if (!aufhoeren || !aufhoeren()) return false;
        c.set_port_open(false);
        return true;
    };
    pause(0.5);
    if (vorbei()) return;
    if (c.port_open()) {
        c.set_port_open(false);
        pause(0.1);
        if (vorbei()) return;
    }
    if (c.comm_port().isEmpty()) c.set_comm_port(port_name(h));
    c.set_port_open(true);
    pause(0.1);
    if (vorbei()) return;
    rs232_leeren(h);
}

}  // namespace datenkabel
