#pragma once
// The serial link to the controller: the port list, the rate menu, opening with the
// identify exchange, receiving with rs232_in, closing, and the port search.

#include <QByteArray>
#include <QStringList>

#include <array>
#include <functional>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

using hauptfenster::Hauptfenster;

// What rs232_in returns when the time ran out; every caller compares with it.
inline const QByteArray timeout_marke = QByteArrayLiteral("***TIMEOUT***");
// The identify frame.
inline const QByteArray kennung_rahmen = QByteArray("\xAA\x01\x00\x00", 4);

// Rates of the menu items mnu_datenkabel_baud(0..5), and of the service keys Alt+B, Alt+0..9.
inline constexpr std::array<int, 6> menue_raten = {115200, 300000, 600000, 900000, 1200000, 1500000};
inline constexpr std::array<int, 10> tasten_raten = {1500000, 115200, 134400, 161280, 201600,
                                                     230400,  300000, 460800, 600000, 900000};
inline constexpr int standard_rate = 1500000;
// A stored data-phase rate is taken only when the menu or a service key can set it.
bool rate_erlaubt(double rate);

// Wires the port list, the rate menu and the cable commands; run once by the window's
// constructor.
void verbinden(Hauptfenster& h);

// Start-up: entry 0 (language text 579), then the ports present by their system names,
// plus the stored one where the enumeration misses it (marked "(not connected)" while it
// is absent), and last, where ports have names, "Other device…"; selects the stored port,
// whose click stores it again as it was.
void port_liste_fuellen(Hauptfenster& h);
// The user opens the list: it becomes the system's ports of now (plugged in or pulled
// since), with the chosen device and the one the next open uses kept (marked "(not
// connected)" while absent) and "Other device…" last, in start-up's order. The chosen
// entry stays chosen; nothing is stored.
void port_liste_auffrischen(Hauptfenster& h);
// The entries' language texts again (after a change of language).
void port_liste_texte(Hauptfenster& h);
// Click of cmb_port: rs232_port (and the device name) from the entry, stored at once.
// "Other device…" asks for a device's path and chooses it when it is a device that is
// there; otherwise the list shows the entry chosen before.
void cmb_port_geaendert(Hauptfenster& h);
// Click of mnu_datenkabel_baud(i): that item alone ticked, its rate the data-phase rate.
void rate_menue_klick(Hauptfenster& h, int i);

// The system name of the port rs232_port stands for ("" for none).
QString port_name(const Hauptfenster& h);

// The link belongs to one command at a time, from before its open to after its close and
// the window it shows: every command that uses the port takes it first. The waits of a
// command let window events run, so a second command (a double click, F6 pressed twice)
// can start in the middle of the first; it finds the link taken and does nothing.
class Kabelbelegung {
public:
    explicit Kabelbelegung(Hauptfenster& h);
    ~Kabelbelegung();
    Kabelbelegung(const Kabelbelegung&) = delete;
    Kabelbelegung& operator=(const Kabelbelegung&) = delete;
    // False when another command holds the link: the caller returns at once.
    explicit operator bool() const { return erhalten_; }

private:
    Hauptfenster& h_;
    bool erhalten_;
};

// Opens Comm1 on rs232_port (searching first when it is 0), identifies the controller and
// greets it in the status line; false (uebertragung_fehler -1) when it did not answer.
// When no port is set and the search finds none, the status line and a box say so and
// name the ports searched.
bool rs232_port_open(Hauptfenster& h);
// Collects received bytes until at least menge arrived or max_time seconds passed; then
// timeout_marke. Sleeps between arrivals. A connection that breaks meanwhile is reported
// and ends the wait at once with the marker. A loss is reported once, here or by
// rs232_senden, until a reply arrives again (or the next rs232_port_open).
QByteArray rs232_in(Hauptfenster& h, int menge, double max_time);
// Closes Comm1 after a pause of 0.5 s.
void rs232_port_close(Hauptfenster& h);
// Reads and drops what waits (rs232_antwort gets it); a broken connection is reported.
void rs232_leeren(Hauptfenster& h);
// Sends bytes (rs232_befehl keeps them); a broken connection is reported, a closed port
// is not (the reply's time-out follows).
void rs232_senden(Hauptfenster& h, const QByteArray& daten);
// Probes the USB serial ports with the identify frame and leaves the first that answers
// in rs232_port; 0 when none did. Silent; gives the ports it probed.
QStringList schnittstelle_suchen(Hauptfenster& h);

// A pause of at least the given time that port data do not cut short.
void pause(double sekunden);

// The link after a failed command: a pause of 0.5 s, the port closed (and 0.1 s), opened
// again (and 0.1 s) and emptied. No identify. When aufhoeren says so after a pause (the
// window was asked to close meanwhile), the port is closed and stays closed.
void rs232_neu_verbinden(Hauptfenster& h, const std::function<bool()>& aufhoeren = {});

}  // namespace datenkabel
