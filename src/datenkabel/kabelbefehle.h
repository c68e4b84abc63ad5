#pragma once
// The data-cable commands built from the file routines: the configuration send (menu item
// mnu_datei_config_rs232, F5) and the whole project over the cable with its sounds (the
// data-cable frame's transfer button), plus the cable side of the sound transfer.

#include "sound/sounds.h"

#include <QString>

#include <cstdint>

namespace hauptfenster {
class Hauptfenster;
}

namespace datenkabel {

using hauptfenster::Hauptfenster;

// The window stays locked while it lives: a second command started from the events a
// wait lets run would interleave its frames with this one's.
struct Sperre {
    explicit Sperre(Hauptfenster& h);
    ~Sperre();
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;
    Hauptfenster& h;
};

// Opens the link for a command that sends the project: identifies the controller and
// offers the firmware update first. False (port closed, uebertragung_fehler -1) when the
// link did not open or the update failed; the command stops then.
bool link_oeffnen(Hauptfenster& h);

// The cable side of sound::sounds_uebertragen: reads and writes the controller's files
// through the open port, and tells the user how long the sounds will take.
class Kabelweg : public sound::Kabelseite {
public:
    // Clears the overall-bar totals of an earlier run.
    explicit Kabelweg(Hauptfenster& h);
    int datei_empfangen(const QString& name, const QString& ziel) override;
    bool zeit_bestaetigen(std::int64_t samples) override;
    bool datei_senden(const QString& pfad) override;
    // Puts a projekt.bak that the import refuses in place of the controller's: the
    // protocol cannot delete a file, only write one, and the copy there belongs to the
    // sounds and settings the controller holds until now.
    bool vor_erster_aenderung() override;
    // That copy went: until the project's own follows, the controller's card holds none.
    bool kopie_ersetzt() const { return kopie_ersetzt_; }

private:
    Hauptfenster& h_;
    bool kopie_ersetzt_ = false;
};

// Estimated minutes for sending this many samples at the data-phase rate.
double geschaetzte_minuten(std::int64_t samples, int baud);
// "m:ss" of a number of minutes, the seconds rounded half away from zero.
QString minuten_text(double minuten);

// Writes config.cfg, a_seq.cfg and f_seq.cfg onto the controller; the port must be open.
// With projektkopie, projekt.bak follows them when all three went: the project copy the
// import reads, as the write to an SD card puts it there (the silent save: every sound by
// its bare file name).
// Refuses (text 243/245) while a sound of the project was changed. uebertragung_fehler -1
// when refused or when any send failed; the status line then ends with language text 601
// ("transferred") in place of 269 ("transferring") when all of them went.
void konfiguration_senden(Hauptfenster& h, bool projektkopie = false);

// The configuration command: opens the link, sends the configuration, closes the link.
void konfiguration_uebertragen(Hauptfenster& h);

// The whole project over the cable: opens the link, replaces the controller's projekt.bak
// by one the import refuses, sends the changed sounds and sounds.cfg, the configuration and
// the project copy, and closes the link. A run that stops after the first of these says in
// a box (language text 284) that the controller's card holds no project copy now.
void daten_uebertragen(Hauptfenster& h);

// Wires the configuration menu item, the data-cable transfer button and the reset item.
void befehle_verbinden(Hauptfenster& h);

}  // namespace datenkabel
