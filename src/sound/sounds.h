#pragma once
// The sound table's WAV check, the memory bar, and the transfer of the converted sounds
// onto the SD card or over the data cable.

#include "projekt/projektmodell.h"
#include "sound/rohdatei.h"

#include <QString>

#include <array>
#include <cstdint>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// What the main window keeps for the sounds between the check and the transfer.
struct Soundzustand {
    // Bytes the converted sounds need on the card (64-bit: cards beyond 2 GiB).
    std::int64_t sounds_speicherbedarf = 0;
    // Lines 1..163 of the last sounds.cfg read; index 0 unused.
    std::array<QString, projekt::anzahl_slots + 1> sounds_cfg_alt;
    // Ratio the memory bar was last drawn with.
    double letzte_quote = 0;
    // The last check went through all 163 slots; a transfer relies on their fields.
    bool pruefung_vollstaendig = false;
    // The SD menu's drive items: the root each stands for.
    std::array<QString, 23> sd_menue_wurzeln;
    // Frame caption the drive watch computed at its last tick; empty after one without a card.
    QString sd_titel_alt;
    // Set while a sound row's volume message is up: the focus it takes checks nothing again.
    bool volumen_meldung_offen = false;
    // A path was typed into a sound row: the names follow when the field is left.
    bool namen_veraltet = false;
};

// The data-cable side of a sound transfer: datenkabel::Kabelweg over the open port, a fake
// in the sound tests. Every method has shown its own report when it fails.
class Kabelseite {
public:
    virtual ~Kabelseite() = default;
    // Receives the controller's file `name` into `ziel`. 0 when received; the receiver's
    // step code when not (507: the controller has no such file).
    virtual int datei_empfangen(const QString& name, const QString& ziel) = 0;
    // Shows the estimated time for sending this many samples and asks when it is long;
    // false when the user declined.
    virtual bool zeit_bestaetigen(std::int64_t samples) = 0;
    // Sends a local file onto the controller's card under its file name.
    virtual bool datei_senden(const QString& pfad) = 0;
    // Runs once the transfer knows it will change files on the controller's card, before
    // the first of them; false stops it (reported).
    virtual bool vor_erster_aenderung() { return true; }
};

// Checks every slot's WAV file and fills the derived fields, adds up the card memory and
// redraws the memory bar and the shown page.
void sounds_pruefen(hauptfenster::Hauptfenster& h);

// Draws the memory bar and its percentage when the ratio changed.
void speicherbelegung_anzeigen(hauptfenster::Hauptfenster& h);

// Signature of a slot: date, blank, sample count, blank, volume.
QString signatur(const projekt::Soundslot& slot);

// Raw file name of a slot: "001.raw" .. "163.raw".
QString rohname(int slot);

// The length text "m:ss,sss" of a sample count at 22050 Hz, with the regional separator.
QString laengentext_von(std::int64_t samples);

// Text of the transfer's error box: step, error number and text; for a permission error
// also the hint at the card's write protection.
QString fehlermeldung(const hauptfenster::Hauptfenster& h, int nummer, const QString& text);
// The same for a file failure, with its reason in the user's language after its text;
// where the file layer tells the reason, the hint only for a volume the system calls
// read-only.
QString fehlermeldung(const hauptfenster::Hauptfenster& h, const Dateifehler& f);

// Reads the lines of a sounds.cfg into sounds_cfg_alt, line k into entry k; `zeile` gets
// the number of lines read. The file comes from a card or a controller: lines past 163
// and lines too long to be a signature are ignored, and at most 1 MiB is read. On the
// card only a regular file is read, never one behind a link.
Dateifehler alte_signaturen_lesen(hauptfenster::Hauptfenster& h, const QString& pfad, int& zeile);

// Writes lines 1..163 as a sounds.cfg, in full or not at all (on the card by its rules).
Dateifehler signaturen_schreiben(const QString& pfad,
                                 const std::array<QString, projekt::anzahl_slots + 1>& zeilen,
                                 const std::optional<projekt::Karte>& karte = std::nullopt);

// Converts the changed sounds and writes them with a new sounds.cfg: wohin = 1 over the
// data cable through `kabel`, any other value onto the SD card sd_laufwerk. Runs a fresh
// check first. The outcome is uebertragung_fehler (-1: refused or failed, reported).
void sounds_uebertragen(hauptfenster::Hauptfenster& h, std::int16_t wohin,
                        Kabelseite* kabel = nullptr);

// On the card every changed sound is converted into a new file that takes the old raw
// file's place only when whole, then sounds.cfg is written; the raw files of emptied slots
// go last (step 63). The SD command plans the same steps into its own write
// (sounds_einplanen, kartenplan.h).
//
// The check the SD command runs before it builds config.cfg from the same table (false,
// with uebertragung_fehler = -1, when it stopped early); the write then converts without a
// second check, so that a file gone in between fails its conversion rather than leaving its
// slot emptied.
bool sounds_frisch_pruefen(hauptfenster::Hauptfenster& h);

}  // namespace sound
