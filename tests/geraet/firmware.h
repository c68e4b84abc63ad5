#pragma once
// The controller's firmware side and the throttle-setup reset behind the emulator: the
// identify reply with a chosen version, the install command 0x08 (no reply), faults of
// the read-back of firmware.tmp, and the reply to the reset command 0x11.
//
//     geraet::Steuergeraet g;
//     geraet::Karte karte(g);                        // stores firmware.tmp on 0x06, sends it on 0x07
//     geraet::Firmware fw(g, karte);
//     fw.version("217b ");                           // identify says "V2.17b "
//     fw.rueckgabe(geraet::Rueckgelesen::Kuerzer);  // the copy read back lacks its last byte
//     fw.reset(geraet::Resetantwort::Falsch);       // 0x11 answered with 256 × 0x12

#include "geraet/dateien.h"
#include "geraet/steuergeraet.h"

#include <QByteArray>

#include <mutex>
#include <optional>

namespace geraet {

// An identify reply (16 characters) whose version for the firmware compare (characters 11
// and 13..16) is the five characters given: characters 10..16 read "V" v[0] "." v[1..4].
QByteArray kennung_mit_version(const QByteArray& version);

// How the read-back of firmware.tmp differs from what was written.
enum class Rueckgelesen { Treu, Gekippt, Kuerzer, Laenger, Stumm };
// The reply to the reset: 256 × 0x11, 256 × 0x12, or nothing.
enum class Resetantwort { Gut, Falsch, Stumm };

class Firmware {
public:
    // Installs the handlers for 0x08 and 0x11 on g and the read-back filter on k.
    Firmware(Steuergeraet& g, Karte& k);
    Firmware(const Firmware&) = delete;
    Firmware& operator=(const Firmware&) = delete;

    void version(const QByteArray& v);
    void rueckgabe(Rueckgelesen r);
    void reset(Resetantwort a);

    // Install commands received, and what firmware.tmp held at the last one.
    int installationen() const;
    std::optional<QByteArray> installiert() const;
    int resets() const;

private:
    Steuergeraet& g_;
    Karte& k_;
    mutable std::mutex m_;
    Rueckgelesen rueckgabe_ = Rueckgelesen::Treu;
    Resetantwort reset_ = Resetantwort::Gut;
    int installationen_ = 0;
    int resets_ = 0;
    std::optional<QByteArray> installiert_;
};

}  // namespace geraet
