#include "datenkabel/fernfunktionen.h"

#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/einstellungen.h"
#include "projekt/ini_datei.h"
#include "projekt/regional.h"

#include <cmath>

namespace datenkabel {

namespace {

using formular::Rechteck;

// Outer size 7575 x 1995 twips; the client area within the border and title bar.
constexpr int aussen_breite = 7575;
constexpr int aussen_hoehe = 1995;
constexpr int rand_breite = 90;
constexpr int rand_hoehe = 465;

// Rows, in twips. Three rows of 375-twip buttons fit the client area only at a pitch
// of 480.
constexpr int zeile_oben = 120;
constexpr int zeile_abstand = 480;
constexpr int knopf_breite = 1215;
constexpr int knopf_hoehe = 375;
constexpr int wahl_links = 240;
constexpr int wahl_breite = 2895;
constexpr int wahl_hoehe = 315;
constexpr std::array<int, 3> knopf_links = {3480, 4800, 6120};

constexpr formular::Farbe knopfschatten = formular::rgb(160, 160, 160);
constexpr std::uint8_t fernmodus = 0x04;
constexpr std::uint8_t funktion_schalten = 0x05;
constexpr int antwort_laenge = 256;
constexpr double antwort_zeit = 1.0;
constexpr int fehler_grenze = 5;

QString schluessel(int i) { return QStringLiteral("FUNCTION_") + QString::number(i + 1); }

bool kabel_offen(const Fernfunktionen& f) { return f.h.Comm1 && f.h.Comm1->port_open(); }

// The window goes, without a word to the controller (the port is already closed).
void fenster_zu(Fernfunktionen& f) {
    f.geschlossen = true;
    f.warteschlange.clear();
    f.set_sichtbar(false);
}

void aufgeben(Fernfunktionen& f, int grund) {
    auto& h = f.h;
    formular::meldung(h.text(265) + "\r\n\r\n" + h.text(grund), h.text(289), formular::Symbol::Fehler);
    h.Comm1->set_port_open(false);
    h.uebertragung_fehler = -1;
    fenster_zu(f);
}

// One command: frame out, echo checked, counters kept. false when the window closed.
bool ausfuehren(Fernfunktionen& f, const Fernfunktionen::Befehl& b) {
    auto& h = f.h;
    // A command is no step of a transfer: a pulled cable is reported without a step code.
    h.fehler_status = 0;
    if (!kabel_offen(f)) {
        formular::meldung(h.text(264), h.text(289), formular::Symbol::Fehler);
        h.Comm1->set_port_open(false);
        fenster_zu(f);
        return false;
    }
    rs232_leeren(h);
    QByteArray rahmen;
    rahmen.append(char(0xAA)).append(char(b[0])).append(char(b[1])).append(char(b[2]));
    rs232_senden(h, rahmen);
    const QByteArray antwort = rs232_in(h, antwort_laenge, antwort_zeit);

    const bool zeit_um = antwort == timeout_marke;
    if (!zeit_um) {
        f.timeout_zaehler = 0;
    } else {
        ++f.timeout_zaehler;
        rs232_neu_verbinden(h);
        if (f.timeout_zaehler >= fehler_grenze) {
            aufgeben(f, 266);
            return false;
        }
    }
    // After a time-out nothing is left to compare: that counts as a wrong echo as well.
    if (!zeit_um && !antwort.isEmpty() && std::uint8_t(antwort[0]) == b[0]) {
        f.echo_zaehler = 0;
    } else {
        ++f.echo_zaehler;
        rs232_neu_verbinden(h);
        if (f.echo_zaehler >= fehler_grenze) {
            aufgeben(f, 267);
            return false;
        }
    }
    return true;
}

void taste(Fernfunktionen& f, int i, bool an) {
    if (f.schliesst || f.geschlossen) return;
    const int n = f.uctr_funktion[300 + i].funktion_nr();
    rs232_befehl_senden(f, funktion_schalten, std::uint8_t(n), an ? 1 : 0);
}

// The real unload: remote mode off while the port is open, a pause, the port closed.
void schliessen(Fernfunktionen& f) {
    f.schliesst = true;
    if (kabel_offen(f)) {
        rs232_befehl_senden(f, fernmodus, 0, 0);
        if (kabel_offen(f)) {
            pause(0.1);
            f.h.Comm1->set_port_open(false);
        }
    }
    f.geschlossen = true;
}

}  // namespace

Fernfunktionen::Fernfunktionen(hauptfenster::Hauptfenster& fenster)
    : Formular(QStringLiteral("frm_rs232_function")),
      h(fenster),
      uctr_funktion(*this, QStringLiteral("uctr_funktion")),
      cmd_statisch(*this, QStringLiteral("cmd_statisch")),
      cmd_memory_ein(*this, QStringLiteral("cmd_memory_ein")),
      cmd_memory_aus(*this, QStringLiteral("cmd_memory_aus")) {
    fester_rahmen = true;
    maximieren_erlaubt = false;
    set_geometrie({0, 0, aussen_breite - rand_breite, aussen_hoehe - rand_hoehe});

    for (int i = 0; i < 3; ++i) {
        const int oben = zeile_oben + zeile_abstand * i;
        auto& wahl = uctr_funktion.anlegen(300 + i, nullptr,
                                           {wahl_links, oben + (knopf_hoehe - wahl_hoehe) / 2, wahl_breite, wahl_hoehe});
        auto& statisch = cmd_statisch.anlegen(i, nullptr, {knopf_links[0], oben, knopf_breite, knopf_hoehe});
        auto& ein = cmd_memory_ein.anlegen(i, nullptr, {knopf_links[1], oben, knopf_breite, knopf_hoehe});
        auto& aus = cmd_memory_aus.anlegen(i, nullptr, {knopf_links[2], oben, knopf_breite, knopf_hoehe});
        wahl.bei_klick = [this, i] { fernfunktion_waehlen(*this, i); };
        statisch.bei_maus_runter = [this, i](const formular::Mausereignis&) { taste(*this, i, true); };
        statisch.bei_maus_hoch = [this, i](const formular::Mausereignis&) { taste(*this, i, false); };
        ein.bei_klick = [this, i] { taste(*this, i, true); };
        aus.bei_klick = [this, i] { taste(*this, i, false); };
    }
    bei_entladen = [this](bool& abbrechen) { fernfunktionen_entladen(*this, abbrechen); };
    // No button closes the window: Escape is its close box.
    escape_schliesst = true;
    bei_zeichnen = [this] {
        umriss(formular::rgb(64, 64, 64));
        // The rows apart: a line halfway between each two.
        for (int i = 1; i < 3; ++i) {
            const double y = (zeile_oben + zeile_abstand * i - (zeile_abstand - knopf_hoehe) / 2.0) / 15.0;
            linie(wahl_links / 15.0, y, (knopf_links[2] + knopf_breite) / 15.0, y, knopfschatten);
        }
    };
}

int fernfunktion_gespeichert(int i) {
    const auto ini = projekt::einstellungen_lesen();
    const QString text = ini.wert(QStringLiteral("RS232"), schluessel(i), QString(), projekt::puffer_einstellungen);
    // The frame carries the number in one byte, and only 0..154 are functions.
    const double n = std::nearbyint(projekt::fuehrende_zahl(text));
    return n >= 0 && n <= editoren::funktionen::hoechste_funktion ? int(n) : 0;
}

void fernfunktionen_einlesen(Fernfunktionen& f) {
    auto& h = f.h;
    f.set_caption(h.text(537));
    for (int i = 0; i < 3; ++i) {
        f.cmd_statisch[i].set_caption(h.text(538));
        f.cmd_memory_ein[i].set_caption(h.text(539));
        f.cmd_memory_aus[i].set_caption(h.text(540));
        int n = fernfunktion_gespeichert(i);
        if (n == 0) n = fernfunktion_vorgaben[size_t(i)];
        auto& wahl = f.uctr_funktion[300 + i];
        wahl.set_funktion_nr(n);
        wahl.set_funktion(editoren::funktionen::funktion_2_cmb(h, n));
    }
}

void fernfunktionen_laden(Fernfunktionen& f) {
    fernfunktionen_einlesen(f);
    rs232_befehl_senden(f, fernmodus, 1, 0);
}

void rs232_befehl_senden(Fernfunktionen& f, std::uint8_t code, std::uint8_t p1, std::uint8_t p2) {
    if (f.geschlossen) return;
    f.warteschlange.push_back({code, p1, p2});
    // The running command sends this one when it is done.
    if (f.befehl_laeuft) return;
    f.befehl_laeuft = true;
    while (!f.warteschlange.empty()) {
        const Fernfunktionen::Befehl b = f.warteschlange.front();
        f.warteschlange.pop_front();
        if (!ausfuehren(f, b)) break;
    }
    f.befehl_laeuft = false;
    if (f.schliessen_angefordert && !f.geschlossen && !f.schliesst) {
        schliessen(f);
        f.set_sichtbar(false);
    }
}

void fernfunktion_waehlen(Fernfunktionen& f, int i) {
    using editoren::funktionen::Funktionsauswahl;
    auto& h = f.h;
    if (!h.frm_funktionsauswahl) editoren::funktionen::funktionsauswahl_vorladen(h);
    Funktionsauswahl& d = *h.frm_funktionsauswahl;
    auto& wahl = f.uctr_funktion[300 + i];
    const int nr = wahl.funktion_nr();
    d.vorwaehlen(nr);
    // The multi-functions and function sequences may be switched from here too.
    d.opt_funktion[66].set_enabled(true);
    for (int n = 124; n <= 127; ++n) d.opt_funktion[n].set_enabled(true);
    for (int n = 130; n <= 137; ++n) d.opt_funktion[n].set_enabled(true);
    d.gewaehlte_funktion = nr;
    if (auto* dienst = formular::dienste().dialog) dienst->modal_zeigen(d);
    const int neu = d.gewaehlte_funktion;
    wahl.set_funktion_nr(neu);
    wahl.set_funktion(editoren::funktionen::funktion_2_cmb(h, neu));
    projekt::einstellungen_schreiben(QStringLiteral("RS232"), {{schluessel(i), QString::number(neu)}});
}

void fernfunktionen_entladen(Fernfunktionen& f, bool& abbrechen) {
    if (f.geschlossen) return;
    // A second close while remote mode is being left waits for the first.
    if (f.schliesst) {
        abbrechen = true;
        return;
    }
    if (f.befehl_laeuft) {
        // The controller would stay in remote mode: the command in hand finishes first
        // (with what waits behind it), then the window closes.
        f.schliessen_angefordert = true;
        abbrechen = true;
        return;
    }
    schliessen(f);
}

void fernfunktionen_oeffnen(hauptfenster::Hauptfenster& h) {
    Kabelbelegung belegung(h);
    if (!belegung) return;
    if (!rs232_port_open(h)) return;
    Fernfunktionen f(h);
    f.zentrieren(h.geometrie());
    fernfunktionen_laden(f);
    if (f.geschlossen) return;
    if (auto* d = formular::dienste().dialog) d->modal_zeigen(f);
    if (!f.geschlossen) {
        // Hidden without its unload (the window service ended it): still leave remote mode.
        f.schliessen_angefordert = false;
        schliessen(f);
    }
}

}  // namespace datenkabel
