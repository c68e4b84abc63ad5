#pragma once
// The remote-functions window frm_rs232_function: three rows, each a function picker and
// three buttons (on while pressed, latched on, latched off), that switch functions of the
// connected controller over the data cable. Opening it puts the controller into remote
// mode (AA 04 01 00), closing it takes it out again (AA 04 00 00); each button event
// sends AA 05 n on/off. Made per use and shown modally: the port is open the whole time
// and no other cable command shares it. The three functions are kept in soundmodul.ini
// (section RS232, FUNCTION_1..FUNCTION_3).

#include "formular/formular.h"

#include <array>
#include <cstdint>
#include <deque>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

class Fernfunktionen : public formular::Formular {
public:
    explicit Fernfunktionen(hauptfenster::Hauptfenster& h);

    hauptfenster::Hauptfenster& h;

    // Rows i = 0..2: picker uctr_funktion(300 + i) and the buttons (i).
    formular::Steuerfeld<formular::Funktionswahl> uctr_funktion;
    formular::Steuerfeld<formular::Schaltflaeche> cmd_statisch;    // down on, up off
    formular::Steuerfeld<formular::Schaltflaeche> cmd_memory_ein;
    formular::Steuerfeld<formular::Schaltflaeche> cmd_memory_aus;

    // --- state
    using Befehl = std::array<std::uint8_t, 3>;  // code, parameter 1, parameter 2
    bool befehl_laeuft = false;
    // Consecutive failed commands of each kind; kept while the window is open.
    std::uint8_t timeout_zaehler = 0;
    std::uint8_t echo_zaehler = 0;
    // Button events that came while a command ran, sent after it in order.
    std::deque<Befehl> warteschlange;
    // The window was asked to close while a command ran: it closes when that ends.
    bool schliessen_angefordert = false;
    // The close has begun (remote mode off is on its way): buttons do nothing more.
    bool schliesst = false;
    bool geschlossen = false;
};

// The first row's function and those of rows 2 and 3 when their key is missing or 0.
inline constexpr std::array<int, 3> fernfunktion_vorgaben = {66, 1, 31};

// mnu_hilfe_rs232_function: opens the port with identify (a failure says why and shows no
// window), loads the window and shows it modally until it closes.
void fernfunktionen_oeffnen(hauptfenster::Hauptfenster& h);

// --- the window's routines (tests and the screenshot tool call them)
// The stored functions, the captions and the names, without a command.
void fernfunktionen_einlesen(Fernfunktionen& f);
// Load: fernfunktionen_einlesen, then remote mode on.
void fernfunktionen_laden(Fernfunktionen& f);
// The stored function of row i (0..2): the leading number of its key; a value outside
// 0..154 or none counts as 0, which gives the row's default.
int fernfunktion_gespeichert(int i);
// Sends one command frame and checks its echo; an event that comes while a command runs
// waits behind it. Five failures in a row tell the user, close the port and the window.
void rs232_befehl_senden(Fernfunktionen& f, std::uint8_t code, std::uint8_t p1, std::uint8_t p2);
// The picker click of row i: the selection dialog, then the choice stored at once.
void fernfunktion_waehlen(Fernfunktionen& f, int i);
// Form_Unload: a close during a command waits for it (abbrechen set, the command closes
// the window when it ends); otherwise remote mode off, a pause, the port closed.
void fernfunktionen_entladen(Fernfunktionen& f, bool& abbrechen);

}  // namespace datenkabel
