#pragma once
// The partner firm's test window frm_rs232_brenvik ("Brenvik - Test"): it drives a device
// on serial port 6 with three-byte frames of that device's own kind, one every 100 ms, and
// reads nothing back. Made per use and shown modally; its texts are fixed German texts.
//
// Port 6 is "COM6" on Windows. Elsewhere there is no port 6: the key DEVICE6 of section
// RS232 in soundmodul.ini names the device (nothing writes it; a tester sets it). Without
// it the port cannot be opened, and the first tick reports that and closes the window.

#include "formular/formular.h"

#include <QByteArray>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

class Brenvik : public formular::Formular {
public:
    explicit Brenvik(hauptfenster::Hauptfenster& h);

    hauptfenster::Hauptfenster& h;

    formular::Steuerfeld<formular::Funktionswahl> uctr_funktion;  // index 0 only
    formular::Schaltflaeche& cmd_rs232;                            // "statisch": on while pressed
    formular::Steuerfeld<formular::Schaltflaeche> cmd_function;    // 1 "ein", 0 "aus"
    formular::Bezeichnung& lab_speed;
    formular::Schieberegler& sli_speed;
    formular::Bezeichnung& lab_volume;
    formular::Schieberegler& sli_volume;
    // Where the frames go, so the tester knows.
    formular::Bezeichnung& lab_port;
    formular::Zeitgeber& Timer1;

    QByteArray wartender_rahmen;
    bool rahmen_wartet = false;
    bool senden_laeuft = false;
    bool geschlossen = false;
};

// The device port 6 stands for here ("" when there is none).
QString brenvik_port();

// mnu_hilfe_brenvik: the window, modally, until it closes.
void brenvik_oeffnen(hauptfenster::Hauptfenster& h);

// The window's routines (tests call them directly).
void brenvik_laden(Brenvik& b);
void brenvik_tick(Brenvik& b);
// Queues a frame; one still queued is replaced.
void brenvik_rahmen(Brenvik& b, const QByteArray& rahmen);
// The function frame for the picker's number, on or off; nothing for numbers above 127,
// which do not fit beside the on bit.
void brenvik_funktion(Brenvik& b, bool an);
void brenvik_befehl_senden(Brenvik& b, const QByteArray& rahmen);
// The picker click: the selection dialog offering 0..127 only.
void brenvik_funktion_waehlen(Brenvik& b);
void brenvik_schliessen(Brenvik& b);

}  // namespace datenkabel
