#pragma once
// The SD card in the PC's card reader: choosing its drive, the once-a-second watch, the
// controller's configuration files on it, the write counter with the format suggestion,
// formatting, and the command that writes the whole project onto the card.

#include "formular/dienste.h"

#include <QByteArray>
#include <QString>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// The size in GB as the menu, the watch and the size list show it: bytes / 10^9 rounded
// to a whole number (halves to even), with one decimal in the user's number format.
QString groessenzahl(double bytes);

// The card's root with a trailing "/": "E:/" for a drive letter, else the mount root.
QString sd_wurzel(const hauptfenster::Hauptfenster& h);

// The SD menu was opened: rebuilds its drive items from the removable volumes.
void sd_menue_aufbauen(hauptfenster::Hauptfenster& h);
// Drive item i was chosen (only an enabled one reacts).
void sd_laufwerk_waehlen(hauptfenster::Hauptfenster& h, int i);
// Ticks the item of sd_laufwerk and unticks all others.
void sd_laufwerk_markieren(hauptfenster::Hauptfenster& h);
// The drive watch: label, size, card present, the SD commands, the frame caption.
void sd_laufwerk_pruefen(hauptfenster::Hauptfenster& h);
// The notices the SD commands leave in the status line, emptied when they no longer hold:
// the write's outcomes (written, left out for room, backup incomplete) say the card may now
// be removed, so they go with the card and with the next write; the import's outcome goes
// with the next import.
enum class Sdhinweis { schreiben, karte_fort, import };
void sd_hinweis_loeschen(hauptfenster::Hauptfenster& h, Sdhinweis anlass);
// The card's name: its volume label, else the last part of its mount folder
// ("/media/SDCARD/" gives "SDCARD").
QString sd_kartenname(const QString& laufwerk, const QString& volume);
// What the SD frame's label shows of the chosen drive. A drive letter: "E: [LABEL]" with
// a card, "E: " and keine_karte without. A mount folder, too long for the label: the
// card's name, or keine_karte alone (the folder is in the label's tooltip).
QString sd_labeltext(const QString& laufwerk, bool karte, const QString& volume, const QString& keine_karte);
// The label while no card is in the drive (the language sets it again, so it follows at
// once); without a chosen drive "no card" alone.
void sd_ohne_karte_zeigen(hauptfenster::Hauptfenster& h);
// The label at start-up, before the watch first looked: the drive letter and ":", or the
// mount folder's name.
void sd_label_beim_start(hauptfenster::Hauptfenster& h);
// The size list opens in the memory bar's place (the bar hides meanwhile) and closes
// when a size is chosen.
void sd_groessenliste_zeigen(hauptfenster::Hauptfenster& h, bool zeigen);
// An entry of the size list was chosen (cards that are not at hand).
void sd_groesse_waehlen(hauptfenster::Hauptfenster& h);

// The controller's firmware image, firmware.bin of the program folder, whole; empty when
// the file is missing or not exactly firmware_groesse bytes (a truncated image must never
// reach the controller).
inline constexpr qint64 firmware_groesse = 499744;
QByteArray firmware_laden();
// The five version characters at offset 4 of an image, as far as the bytes hold them.
QString version_von(const QByteArray& bytes);

// Writes config.cfg, a_seq.cfg, f_seq.cfg, the volume in plk.cfg and, when the card
// holds another version, firmware.bin. Failure: uebertragung_fehler = -1, reported.
void sd_konfiguration_schreiben(hauptfenster::Hauptfenster& h);
// Counts the write runs in defrag.cfg and, from the hundredth on, offers formatting; No
// (or a format not confirmed) puts the question off by 50 runs. Shows nothing when the
// count cannot be kept; a format that was chosen and failed, or a drive that cannot be
// formatted, leaves the count as it was and sets uebertragung_fehler = -1 (reported).
void sd_defrag_zaehler(hauptfenster::Hauptfenster& h);
// The card-format command: names the device, label and size, asks, formats, and finds
// the card again. True when the card was formatted. Its two halves: the question (a box
// when the drive is no card to format) and the format, which formats only the card the
// user confirmed: another one behind the root by then is left alone, with a box.
enum class Formatantwort { ja, nein, unmoeglich };
bool sd_karte_formatieren(hauptfenster::Hauptfenster& h);
Formatantwort sd_formatieren_fragen(hauptfenster::Hauptfenster& h, formular::Laufwerksdienst::Formatziel& ziel);
bool sd_formatieren_ausfuehren(hauptfenster::Hauptfenster& h, const formular::Laufwerksdienst::Formatziel& bestaetigt);
// The command that writes the project onto the card (the SD transfer button). Every
// question comes first (the sound check, the image, then formatting, whose confirmation
// is the last box before the card is formatted); No to formatting stores the count at
// once, Yes where the drive cannot be formatted stops the write. Then the whole write is planned once, as the ordered list of its
// steps (kartenplan.h), and that list is checked against the card's free room (against the
// card as it will be once formatted, before it is formatted) and written. The controller's
// files must fit, else the write is refused with nothing written (its box says what became
// of the card: nothing, the count No stored, or formatted); projekt.bak, the backup
// and the count follow when they fit, and what the room left out is named in a box. The
// sounds go before what names them: the changed raw files (each replacing the old one only
// when whole), sounds.cfg, config.cfg with the other configuration files, then the raw
// files of emptied slots are deleted, then projekt.bak and the backup; the count in
// defrag.cfg goes up last; then everything is put onto the device. A write stopped
// anywhere leaves a card whose config.cfg names only sounds it holds.
void sd_projekt_schreiben(hauptfenster::Hauptfenster& h);

// Wires the SD menu, its items, the size list and the transfer button.
void sd_verbinden(hauptfenster::Hauptfenster& h);

}  // namespace sound
