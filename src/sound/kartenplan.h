#pragma once
// The room a write onto the SD card takes, worked out before its first byte. Every file is
// written whole: a new file beside the one it replaces, which goes only once the new one
// is complete, so at that moment both take room. The plan follows the write's own order
// and keeps the highest room taken at any moment, file sizes rounded up to the volume's
// blocks.

#include "formular/dienste.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

class Kartenplan {
public:
    // block: the volume's allocation unit in bytes (1 when unknown).
    explicit Kartenplan(std::int64_t block = 1);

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
    std::map<QString, std::int64_t> stand_;
    std::int64_t jetzt_ = 0;
    std::int64_t spitze_ = 0;
};

// The room on the card in the window's SD drive, as the drives service tells it.
std::optional<formular::Laufwerksdienst::Platz> kartenplatz(const hauptfenster::Hauptfenster& h);

// The parts of the SD command's write, each in its own order: the sounds and sounds.cfg
// (reads the card's sounds.cfg as the transfer does; false when that failed, reported),
// and projekt.bak with the backup.
bool sounds_einplanen(hauptfenster::Hauptfenster& h, Kartenplan& plan);
void sicherung_einplanen(hauptfenster::Hauptfenster& h, Kartenplan& plan);

}  // namespace sound
