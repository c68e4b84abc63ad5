#pragma once
// The write onto the SD card as one ordered list of its steps, built before its first byte.
// The room check and the write both read that list, so what is planned is what is done.
//
// Every file is written whole: a new file beside the one it replaces, which goes only once
// the new one is complete, so at that moment both take room. The room a list takes is the
// highest room taken at any moment of it, in the list's order, file sizes rounded up to the
// volume's blocks.
//
// The controller's files (the sounds, sounds.cfg, config.cfg and the other configuration
// files, the firmware) are what must fit. The project copy projekt.bak, the backup and the
// count follow them, each only when it fits after what comes before it.
//
// The card's old projekt.bak goes before the first of the controller's files changes: a
// write that stops part-way, or leaves the copy out for room, leaves the card without a
// project copy rather than with one of another write, which the import would take for
// the project of these sounds.

#include "formular/dienste.h"
#include "sound/rohdatei.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// The part of the write a step belongs to (bits, so that parts can be chosen together).
enum Kartenteil : int {
    steuergeraet = 1,  // what the controller reads; must fit
    projektkopie = 2,  // projekt.bak in the root, for the import
    sicherung = 4,     // the folder backup
    zaehler = 8,       // defrag.cfg
    alle_teile = 15,
};

struct Kartenschritt {
    enum class Art {
        datei,        // `inhalt` written whole
        umwandeln,    // the WAV of `slot` converted into a raw sound
        kopieren,     // the file `quelle` copied whole
        projekt,      // the project saved in its silent form
        loeschen,     // a file (or link) removed
        ordner,       // a folder made when missing
        aufs_geraet,  // what the root and backup/ hold put onto the device, then the volume
    };
    Art art;
    Kartenteil teil;
    int zustand;          // the state code the box names when this step fails
    QString name;         // the path inside the card: "001.raw", "backup/a.wav"
    std::int64_t bytes = 0;  // what lies at `name` afterwards
    QByteArray inhalt{};  // datei
    QString quelle{};     // kopieren
    int slot = 0;         // umwandeln
    int zustand_pfad = 0;  // datei: the state code while its folder is checked (0: zustand)
    bool fehler_egal = false;   // a failure leaves the old file and goes on silently
    bool firmware_hinweis = false;  // after it, the box that the card's firmware was replaced
    bool kopie_weg = false;     // after it the card holds no project copy until projekt.bak is written
};

struct Kartenschreiben {
    std::vector<Kartenschritt> schritte;
    // Planned for the card as it will be once formatted: nothing on it counts.
    bool leer = false;
    // The backup could not even be planned: it is left out, with the count after it, and
    // the run reports why (state code and failure).
    bool sicherung_gescheitert = false;
    int sicherung_zustand = 0;
    Dateifehler sicherung_fehler{};

    // Adds a step; the first of the controller's files comes after the removal of the
    // card's projekt.bak.
    void hinzu(Kartenschritt s);
};

// The room arithmetic of a plan, one step after the other.
class Kartenplan {
public:
    // block: the volume's allocation unit in bytes (1 when unknown). leer: the card as it
    // will be once formatted, holding nothing.
    explicit Kartenplan(std::int64_t block = 1, bool leer = false);

    // A file of `bytes` written whole at pfad, replacing what lies there.
    void schreiben(const QString& pfad, std::int64_t bytes);
    // A file deleted.
    void loeschen(const QString& pfad);

    // The size of the file at this point of the plan: what the card holds (a regular file,
    // no link) until a planned step changed it; 0 for none.
    std::int64_t groesse(const QString& pfad) const;
    // The room bytes take on the volume.
    std::int64_t belegt(std::int64_t bytes) const;
    // The most room the write takes beyond what the card uses before it, at any moment.
    std::int64_t spitze() const { return spitze_; }

private:
    std::int64_t block_;
    bool leer_;
    std::map<QString, std::int64_t> stand_;
    std::int64_t jetzt_ = 0;
    std::int64_t spitze_ = 0;
};

// The room on the card in the window's SD drive, as the drives service tells it.
std::optional<formular::Laufwerksdienst::Platz> kartenplatz(const hauptfenster::Hauptfenster& h);

// The most room the steps of the parts `teile` take on the card at `wurzel`, in order.
std::int64_t bedarf(const Kartenschreiben& k, const QString& wurzel, std::int64_t block, int teile);

// The parts that fit into `frei`: the controller's files always (the caller refuses when
// they do not fit), then projekt.bak, the backup and the count, each only when it fits
// after the parts taken before it.
int passende_teile(const Kartenschreiben& k, const QString& wurzel, std::int64_t block, std::int64_t frei);

// Deletes what killed writes left (our temporary files) in the folders the steps write
// into, before the card's free room is measured. Only in real folders of the card.
void reste_entfernen(hauptfenster::Hauptfenster& h, const Kartenschreiben& k);

// Runs the steps of the parts `teile` in the list's order on the card in the window's SD
// drive. While a sound is converted or a backup copy written, the status line shows its
// progress block by block. A failed step shows the State/Error box with its state code and
// empties the status line; a controller file's failure sets uebertragung_fehler = -1 and
// ends the run. A failure of projekt.bak or the backup ends that part and every part after
// it; the controller's steps after them (putting it all onto the device) still run. A name
// the card refuses in the backup does not stop its other copies, so the box names every
// such name in one box; the backup ends after its copies then. The backup's failures (and
// one that kept it from being planned) are shown at the end, after the controller's steps;
// when this run wrote the controller's files the last box says so, as the status line then
// does (language text 353). A failure after the old projekt.bak went and before the new one
// was written adds to its box that the card now holds no project copy (language text 283).
// A card gone meanwhile ends the run at once. The count's failure is silent. True when
// every step that may not fail went through.
bool schritte_ausfuehren(hauptfenster::Hauptfenster& h, const Kartenschreiben& k, int teile);

// The planning parts, in the write's order: the sounds with sounds.cfg (reads the card's
// sounds.cfg as the transfer does; false when that failed, reported), the raw files of
// emptied slots, and projekt.bak with the backup (a backup that cannot be planned is
// left out; the run reports why).
bool sounds_einplanen(hauptfenster::Hauptfenster& h, Kartenschreiben& k);
void leere_einplanen(hauptfenster::Hauptfenster& h, Kartenschreiben& k);
void projektkopie_einplanen(hauptfenster::Hauptfenster& h, Kartenschreiben& k);
void sicherung_einplanen(hauptfenster::Hauptfenster& h, Kartenschreiben& k);

// Converts the WAV of a slot into the raw sound `ziel` on the card, `vor_block(nummer,
// anzahl)` before each block and the clipping warning afterwards. (The runner's
// conversion step.)
Dateifehler sound_umwandeln(hauptfenster::Hauptfenster& h, int slot, const QString& ziel,
                            const std::optional<projekt::Karte>& karte,
                            const std::function<void(std::int64_t, std::int64_t)>& vor_block);

}  // namespace sound
