#pragma once
// One WAV file converted into one raw sound file, block by block, and the error numbers
// the transfer's error box names.

#include "projekt/ganzdatei.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace sound {

// Error numbers of the file operations.
namespace fehlernummer {
constexpr int datei_nicht_gefunden = 53;
constexpr int geraetefehler = 57;
constexpr int lesen_ueber_ende = 62;
constexpr int zugriff_verweigert = 70;
constexpr int zugriffsfehler = 75;
constexpr int pfad_nicht_gefunden = 76;
constexpr int ungueltiges_format = 321;
}  // namespace fehlernummer

struct Dateifehler {
    int nummer = 0;  // 0: none
    QString text;
    // Where the file layer said why: the box adds the reason in the user's language.
    projekt::Ablagefehler ursache = {};
    explicit operator bool() const { return nummer != 0; }
};

// The failure of a write, read or delete as the boxes show it.
Dateifehler dateifehler(const projekt::Ablagefehler& f);

// Why a file could not be opened, read, written or deleted.
Dateifehler lesefehler(const QString& pfad, const QString& grund);
Dateifehler schreibfehler(const QString& pfad, const QString& grund);

// Deletes a file (a link itself); on the card only while it is the card the operation
// began on. A failure says why.
Dateifehler datei_loeschen(const QString& pfad, const std::optional<projekt::Karte>& karte = std::nullopt);

struct Umwandlung {
    Dateifehler fehler;
    std::int64_t datengroesse = 0;  // source data bytes
    std::int64_t clips = 0;
};

// Converts the WAV at `quelle` into the raw file `ziel` (written whole, replacing an old
// one) with the volume in percent; on the card `karte` the card's rules hold.
// `vor_block(nummer, anzahl)` runs before each source block (1-based). An error leaves
// the old raw file as it was.
Umwandlung wav_umwandeln(const QString& quelle, const QString& ziel, int volume,
                         const std::function<void(std::int64_t, std::int64_t)>& vor_block = {},
                         const std::optional<projekt::Karte>& karte = std::nullopt);

}  // namespace sound
