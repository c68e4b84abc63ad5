/*
 * Adds the firmware side to the emulated controller: 0x08 snapshots firmware.tmp from the card,
 * 0x11 answers as the chosen Resetantwort says, and a filter on the card's read-back alters copies
 * of firmware.tmp. Settings and counters are shared with the handlers under m_. The handlers
 * capture this, so the object must outlive any call g makes to them.
 */
#include "geraet/firmware.h"

namespace geraet {

QByteArray kennung_mit_version(const QByteArray& version) {
    QByteArray k = standard_kennung();
    // Padded or cut to exactly five characters: "217" becomes "217  ", written as "V2.17  ".
    const QByteArray v = version.leftJustified(5, ' ', true);
    // 1-based characters 10..16.
    k.replace(9, 7, "V" + v.left(1) + "." + v.mid(1));
    return k;
}

Firmware::Firmware(Steuergeraet& g, Karte& k) : g_(g), k_(k) {
    g_.befehl(0x08, [this](const Rahmen&, Antwort&) {
        // The card is read before m_ is taken, so the two locks are never held together; a missing
        // file leaves installiert_ empty.
        const std::optional<QByteArray> bild = k_.datei(QStringLiteral("firmware.tmp"));
        std::lock_guard l(m_);
        ++installationen_;
        installiert_ = bild;
    });
    g_.befehl(0x11, [this](const Rahmen&, Antwort& a) {
        Resetantwort r;
        {
            std::lock_guard l(m_);
            ++resets_;
            r = reset_;
        }
        // Stumm sends no reply at all, so the program waits for one in vain.
        if (r != Resetantwort::Stumm) a.senden(QByteArray(256, char(r == Resetantwort::Gut ? 0x11 : 0x12)));
    });
    k_.rueckgabe([this](const QString& name, const QByteArray& inhalt) -> std::optional<QByteArray> {
        Rueckgelesen r;
        {
            std::lock_guard l(m_);
            r = rueckgabe_;
        }
        // Other files and an empty one pass unchanged; an empty image has no middle byte to flip.
        if (name != QLatin1String("firmware.tmp") || inhalt.isEmpty()) return inhalt;
        QByteArray b = inhalt;
        switch (r) {
            case Rueckgelesen::Treu: break;
            // The middle byte is inverted: for 5 bytes, index 2.
            case Rueckgelesen::Gekippt: b[b.size() / 2] = char(~std::uint8_t(b[b.size() / 2])); break;
            case Rueckgelesen::Kuerzer: b.chop(1); break;
            case Rueckgelesen::Laenger: b.append(char(0)); break;
            case Rueckgelesen::Stumm: return std::nullopt;
        }
        return b;
    });
}

void Firmware::version(const QByteArray& v) { g_.kennung(kennung_mit_version(v)); }

void Firmware::rueckgabe(Rueckgelesen r) {
    std::lock_guard l(m_);
    rueckgabe_ = r;
}

void Firmware::reset(Resetantwort a) {
    std::lock_guard l(m_);
    reset_ = a;
}

int Firmware::installationen() const {
    std::lock_guard l(m_);
    return installationen_;
}

std::optional<QByteArray> Firmware::installiert() const {
    std::lock_guard l(m_);
    return installiert_;
}

int Firmware::resets() const {
    std::lock_guard l(m_);
    return resets_;
}

}  // namespace geraet
