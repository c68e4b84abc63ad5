#pragma once
// The project's backup on the SD card and the import of the project a card carries.
//
// The write to the card leaves two things beside the controller's files: the project copy
// projekt.bak in the card's root (every sound by its bare file name) and the folder
// "backup" with the WAV sources that changed since the last backup, their signatures in
// sounds.cfg and a copy of the project file. The import takes projekt.bak, saves it under
// a name the user chooses (every slot whose WAV it rebuilds at volume 100: the raw sound
// carries the volume), rebuilds those WAVs beside it from the raw sounds on the card and
// opens it.

#include "sound/rohdatei.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// The 44-byte header of a PCM WAV, one channel, 16 bits, 22050 Hz, before `laenge` bytes
// of samples (the form of the controller's raw sounds).
QByteArray wav_kopf(std::uint32_t laenge);

// The longest raw sound the import rebuilds: the WAV check reads a header's data size as
// a signed 32-bit number and refuses anything longer.
inline constexpr std::int64_t roh_max = 0x7FFFFFFF;

// The name a FILENAME from a card's project may be written under in the import's folder:
// the part after the last "\" or "/". Empty when that part is no plain file name: empty,
// "." or "..", holding ":" or a control character, or a reserved device name ("CON",
// "nul.wav", "COM1.x", ...).
QString importname(const QString& filename);

// Writes the raw sound `roh` (on the card `karte`: a regular file, no link) as the WAV
// `ziel`: the header, then the raw bytes unchanged, in blocks of at most 16 MiB with
// pending events run before each. The WAV is written whole and replaces a file (or link)
// of that name when complete; on a failure nothing of it stays.
Dateifehler wav_aus_roh(const QString& roh, const QString& ziel,
                        const std::optional<projekt::Karte>& karte = std::nullopt);

// The backup in the card's folder "backup": creates the folder, reads its sounds.cfg into
// sounds_cfg_alt, copies each slot's WAV whose signature differs from it under its name of
// projekt::kartennamen (different sounds never share one), writes the 163 current
// signatures (a renamed slot's followed by its name), removes the "*.plk" files and saves
// the project under the file name of projektdatei in the silent form (skipped without a
// projektdatei). Step codes 300..305 in fehler_status. The same steps the SD command
// plans into its write (sicherung_einplanen, kartenplan.h), run alone.
// The status line shows each copy's progress and afterwards what it showed before; a
// failure (one that keeps it from being planned included) is shown in the State/Error box
// (the silent save shows its own) and empties the status line; the result is false then.
// Takes no lock: the caller holds it.
bool sd_backup_schreiben(hauptfenster::Hauptfenster& h);

// What the write to the card puts there after the controller's files: projekt.bak in the
// root by the silent save, then the backup. False when either failed (reported).
bool sd_projekt_sichern(hauptfenster::Hauptfenster& h);

// The import command of the File menu.
void sd_projekt_importieren(hauptfenster::Hauptfenster& h);

}  // namespace sound
