/*
 * Builds and runs the modal serial test window. The constructor lays out the controls in twips and
 * wires them: the buttons and the volume slider only queue a three-byte frame, and the 100 ms
 * timer is what sends. Each tick sends either the queued frame or a speed frame taken from the
 * slider. brenvik_oeffnen claims the cable, centres the window over the main window, has
 * brenvik_laden open Comm1 on the port from brenvik_port, and shows the window modally. entladen
 * stops the timer, closes the port and restores the default line settings. The geschlossen flag
 * keeps that from running twice and stops any further sending.
 */
#include "datenkabel/brenvik.h"

#include "datenkabel/schnittstelle.h"
#include "datenkabel/verbindung.h"
#include "editoren/funktionen.h"
#include "editoren/funktionsauswahl.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/einstellungen.h"
#include "projekt/ini_datei.h"

#include <array>

namespace datenkabel {

namespace {

using formular::Rechteck;

// Converts pixels to twips at 15 twips per pixel, so px(340, 30, 110, 25) gives {5100, 450, 1650,
// 375}.
Rechteck px(int x, int y, int b, int hoehe) { return {x * 15, y * 15, b * 15, hoehe * 15}; }

// The on state adds 0x80 to the function number, so only 7-bit numbers (0..127) leave that bit
// free.
constexpr int hoechste_brenvik_funktion = 127;
const QString standard_leitung = QStringLiteral("115200,N,8,1");

// Every frame starts with 0x01, and a and b are cut to one byte each: rahmen(0x02, 200) gives 01
// 02 C8.
QByteArray rahmen(int a, int b) {
    QByteArray r;
    r.append(char(0x01)).append(char(a)).append(char(b));
    return r;
}

// The timer stops before the port closes, so no tick sends on a closed port. The settings go back
// to 115200,N,8,1 for the next user of Comm1. geschlossen makes brenvik_befehl_senden refuse and
// lets the closing paths skip a second unload.
void entladen(Brenvik& b) {
    b.Timer1.set_enabled(false);
    auto& c = *b.h.Comm1;
    if (c.port_open()) c.set_port_open(false);
    c.set_settings(standard_leitung);
    b.geschlossen = true;
}

}  // namespace

Brenvik::Brenvik(hauptfenster::Hauptfenster& fenster)
    : Formular(QStringLiteral("frm_rs232_brenvik")),
      h(fenster),
      uctr_funktion(*this, QStringLiteral("uctr_funktion")),
      cmd_rs232(anlegen<formular::Schaltflaeche>("cmd_rs232", -1, nullptr, px(340, 30, 110, 25))),
      cmd_function(*this, QStringLiteral("cmd_function")),
      lab_speed(anlegen<formular::Bezeichnung>("lab_speed", -1, nullptr, px(16, 100, 300, 17))),
      sli_speed(anlegen<formular::Schieberegler>("sli_speed", -1, nullptr, px(16, 120, 676, 30))),
      lab_volume(anlegen<formular::Bezeichnung>("lab_volume", -1, nullptr, px(16, 190, 300, 17))),
      sli_volume(anlegen<formular::Schieberegler>("sli_volume", -1, nullptr, px(16, 210, 676, 30))),
      lab_port(anlegen<formular::Bezeichnung>("lab_port", -1, nullptr, px(16, 330, 676, 17))),
      Timer1(anlegen<formular::Zeitgeber>("Timer1")) {
    set_caption(QStringLiteral("Brenvik - Test"));
    fester_rahmen = true;
    maximieren_erlaubt = false;
    // 10710 x 6270 twips outside; the client area within the border and title bar.
    set_geometrie({0, 0, 10710 - 90, 6270 - 465});

    auto& picker = uctr_funktion.anlegen(0, nullptr, px(16, 32, 310, 21));
    cmd_function.anlegen(1, nullptr, px(460, 30, 110, 25)).set_caption(QStringLiteral("ein"));
    cmd_function.anlegen(0, nullptr, px(580, 30, 110, 25)).set_caption(QStringLiteral("aus"));
    cmd_rs232.set_caption(QStringLiteral("statisch"));
    lab_speed.set_caption(QStringLiteral("Geschwindigkeit"));
    lab_volume.set_caption(QString::fromUtf8("Lautstärke"));
    sli_speed.set_bereich(0, 255);
    sli_speed.set_wert(127);
    sli_speed.set_schritte(1, 16);
    sli_volume.set_bereich(8, 80);
    sli_volume.set_wert(80);
    sli_volume.set_schritte(1, 8);
    Timer1.set_intervall(100);

    picker.bei_klick = [this] { brenvik_funktion_waehlen(*this); };
    // The static button holds the function on only while the mouse is down: press sends on,
    // release sends off.
    cmd_rs232.bei_maus_runter = [this](const formular::Mausereignis&) { brenvik_funktion(*this, true); };
    cmd_rs232.bei_maus_hoch = [this](const formular::Mausereignis&) { brenvik_funktion(*this, false); };
    cmd_function[1].bei_klick = [this] { brenvik_funktion(*this, true); };
    cmd_function[0].bei_klick = [this] { brenvik_funktion(*this, false); };
    // The slider's 8..80 is sent inverted as 80..8: a value of 80 sends 01 03 08.
    sli_volume.bei_scroll = [this] { brenvik_rahmen(*this, rahmen(0x03, 88 - sli_volume.wert())); };
    Timer1.bei_tick = [this] { brenvik_tick(*this); };
    bei_entladen = [this](bool&) { entladen(*this); };
    escape_schliesst = true;
}

QString brenvik_port() {
    // Where ports carry COM numbers, port 6 is taken as COM6. Otherwise the name comes from the
    // settings file, trimmed, and an unset key gives an empty name.
    if (com_nummern()) return QStringLiteral("COM6");
    const auto ini = projekt::einstellungen_lesen();
    return ini.wert(QStringLiteral("RS232"), QStringLiteral("DEVICE6")).trimmed();
}

void brenvik_laden(Brenvik& b) {
    auto& picker = b.uctr_funktion[0];
    // Preselects function 66 and shows its text.
    picker.set_funktion_nr(66);
    picker.set_funktion(editoren::funktionen::funktion_2_cmb(b.h, 66));
    // The window opens its own port: a port still open from a cable command goes first,
    // so the frames cannot go out on the cable.
    auto& c = *b.h.Comm1;
    if (c.port_open()) c.set_port_open(false);
    const QString port = brenvik_port();
    // Without a name the label shows "-" and the port stays closed, so the first tick's send finds
    // it closed.
    b.lab_port.set_caption(QStringLiteral("Port 6: ") + (port.isEmpty() ? QStringLiteral("-") : port));
    c.set_comm_port(port);
    if (!port.isEmpty()) c.set_port_open(true);
    // The timer starts only after the port is set up, so the first tick already sees the final
    // port state.
    b.Timer1.set_enabled(true);
}

// Only one frame waits: a second call before the next tick overwrites the first.
void brenvik_rahmen(Brenvik& b, const QByteArray& r) {
    b.wartender_rahmen = r;
    b.rahmen_wartet = true;
}

void brenvik_funktion(Brenvik& b, bool an) {
    const int n = b.uctr_funktion[0].funktion_nr();
    // Negative or too-large numbers queue nothing, so a press does not send a malformed frame.
    if (n < 0 || n > hoechste_brenvik_funktion) return;
    // Function 66 gives 01 01 C2 when on and 01 01 42 when off.
    brenvik_rahmen(b, rahmen(0x01, an ? n + 0x80 : n));
}

void brenvik_tick(Brenvik& b) {
    // One frame per tick. A queued frame takes that tick's place, so the speed frame (01 02 and
    // the slider value) is skipped once.
    if (b.rahmen_wartet) {
        b.rahmen_wartet = false;
        brenvik_befehl_senden(b, b.wartender_rahmen);
    } else {
        brenvik_befehl_senden(b, rahmen(0x02, b.sli_speed.wert()));
    }
}

void brenvik_befehl_senden(Brenvik& b, const QByteArray& r) {
    // senden_laeuft stops a nested send while the message box or the port calls are running;
    // geschlossen stops sends after unloading.
    if (b.senden_laeuft || b.geschlossen) return;
    b.senden_laeuft = true;
    auto& h = b.h;
    if (!h.Comm1->port_open()) {
        // Once: the timer stops before the box, so no tick behind it asks again.
        b.Timer1.set_enabled(false);
        formular::meldung(h.text(264), h.text(289), formular::Symbol::Fehler);
        h.Comm1->set_port_open(false);
        // The flag is cleared before closing, so the window's state is consistent when it unloads.
        b.senden_laeuft = false;
        brenvik_schliessen(b);
        return;
    }
    // Input is flushed before each frame; nothing is read back.
    rs232_leeren(h);
    rs232_senden(h, r);
    b.senden_laeuft = false;
}

void brenvik_funktion_waehlen(Brenvik& b) {
    auto& h = b.h;
    if (!h.frm_funktionsauswahl) editoren::funktionen::funktionsauswahl_vorladen(h);
    auto& d = *h.frm_funktionsauswahl;
    auto& picker = b.uctr_funktion[0];
    const int nr = picker.funktion_nr();
    d.vorwaehlen(nr);
    d.gewaehlte_funktion = nr;
    // Numbers above 127 do not fit beside the on bit: not offered here. The dialog keeps
    // enabled states between uses, so they get back what they had.
    constexpr int von = hoechste_brenvik_funktion + 1;
    constexpr int bis = editoren::funktionen::Funktionsauswahl::hoechste_nummer;
    // Keeps the enabled state of each number above 127 so it can be restored after the dialog
    // closes.
    std::array<bool, bis - von + 1> vorher{};
    for (int i = von; i <= bis; ++i) {
        vorher[size_t(i - von)] = d.opt_funktion[i].enabled();
        d.opt_funktion[i].set_enabled(false);
    }
    // Without a dialog service nothing is shown, and gewaehlte_funktion keeps the preset number,
    // so the picker stays as it was.
    if (auto* dienst = formular::dienste().dialog) dienst->modal_zeigen(d);
    for (int i = von; i <= bis; ++i) d.opt_funktion[i].set_enabled(vorher[size_t(i - von)]);
    // Preset to the current number beforehand, so the picker keeps it unless the dialog changes
    // the value.
    const int neu = d.gewaehlte_funktion;
    picker.set_funktion_nr(neu);
    picker.set_funktion(editoren::funktionen::funktion_2_cmb(h, neu));
}

void brenvik_schliessen(Brenvik& b) {
    if (!b.geschlossen) entladen(b);
    // Hides the window in either case; the unload runs only if it has not run already.
    b.set_sichtbar(false);
}

void brenvik_oeffnen(hauptfenster::Hauptfenster& h) {
    // The window sends on Comm1: no cable command may hold it meanwhile.
    Kabelbelegung belegung(h);
    if (!belegung) return;
    // No step of a transfer: a pulled cable is reported without a step code.
    h.fehler_status = 0;
    // The window exists only for this modal showing; the cable stays claimed until the function
    // returns.
    Brenvik b(h);
    auto g = b.geometrie();
    const auto& m = h.geometrie();
    // Centres the window over the main window: main left 0 and width 12000 with a window width of
    // 10620 give left = 690.
    g.links = m.links + (m.breite - g.breite) / 2;
    g.oben = m.oben + (m.hoehe - g.hoehe) / 2;
    b.set_geometrie(g);
    brenvik_laden(b);
    if (auto* d = formular::dienste().dialog) d->modal_zeigen(b);
    // Covers a close that did not go through unloading, so the timer and port are never left
    // running.
    if (!b.geschlossen) entladen(b);
}

}  // namespace datenkabel
