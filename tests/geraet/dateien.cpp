/*
 * Serves files for a control device over two commands, 0x06 to receive a file and 0x07 to send
 * one, and records how each transfer went. The constructor registers both commands on the
 * Steuergeraet. Each step then installs the next reader on the Antwort: writing goes
 * befehl_annehmen, kopf_schreiben, daten_schreiben, and reading goes befehl_annehmen,
 * kopf_lesen_anfrage, start_lesen, quittung_lesen with block_senden. Members such as kopf_,
 * inhalt_, im_block_, block_nr_ and gelesen_ carry one transfer across these calls. Files sit in a
 * map guarded by m_ and are copied into a folder when one is given. Setters inject faults, a
 * reported length, a content hook and wire timing; getters return the logged headers, data phases
 * and rate errors.
 */
#include "geraet/dateien.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace geraet {

namespace {

// A received file arrives in blocks of 2048 bytes, each answered with one byte; a file that is
// sent goes out in blocks of 512.
constexpr int block_schreiben = 2048;
constexpr int block_lesen = 512;
// Header layout read by kopf_lesen: byte 0 is the divisor, bytes 1 to 4 the length, big-endian,
// and bytes 5 to 17 the name.
constexpr int kopf_laenge = 18;
// Rate at which command and header replies are timed on the wire.
constexpr int grundrate = 115200;

}  // namespace

// Returns the rate a listed divisor names, or 0 for any other divisor.
int rate_von_teiler(int teiler) {
    static const std::pair<int, int> tabelle[] = {
        {7, 1500000}, {9, 1200000}, {12, 900000}, {19, 600000}, {25, 460800},  {34, 343000},
        {39, 300000}, {51, 230400}, {59, 201600}, {73, 161280}, {88, 134400}, {103, 115200},
    };
    for (const auto& [t, r] : tabelle)
        if (t == teiler) return r;
    return 0;
}

// Both handlers capture this, so the card must outlive its registration on g_.
Karte::Karte(Steuergeraet& g, QString ordner) : g_(g), ordner_(std::move(ordner)) {
    g_.befehl(0x06, [this](const Rahmen& r, Antwort& a) { befehl_annehmen(r, a, &Karte::kopf_schreiben); });
    g_.befehl(0x07, [this](const Rahmen& r, Antwort& a) { befehl_annehmen(r, a, &Karte::kopf_lesen_anfrage); });
}

// Writes only the map, unlike speichern, which also writes the folder.
void Karte::ablegen(const QString& name, const QByteArray& inhalt) {
    std::lock_guard l(m_);
    dateien_[name] = inhalt;
}

// The map wins over the folder; the lock is released before the file is read.
std::optional<QByteArray> Karte::datei(const QString& name) const {
    {
        std::lock_guard l(m_);
        if (auto it = dateien_.find(name); it != dateien_.end()) return it->second;
    }
    if (!ordner_.isEmpty()) {
        QFile f(QDir(ordner_).filePath(name));
        if (f.open(QIODevice::ReadOnly)) return f.readAll();
    }
    return std::nullopt;
}

// Lists only the map's names, not files that exist only in the folder.
QStringList Karte::namen() const {
    std::lock_guard l(m_);
    QStringList n;
    for (const auto& [name, inhalt] : dateien_) n << name;
    return n;
}

void Karte::leeren() {
    // Called before the lock is taken, because protokoll_leeren takes m_ itself.
    protokoll_leeren();
    std::lock_guard l(m_);
    dateien_.clear();
}

void Karte::protokoll_leeren() {
    // Resets the logs and the rate-error count; files and fault settings stay as they are.
    std::lock_guard l(m_);
    koepfe_.clear();
    lesekoepfe_.clear();
    datenphasen_.clear();
    ratenfehler_ = 0;
}

void Karte::stoerung(Stoerung s) {
    std::lock_guard l(m_);
    stoerung_ = s;
}

void Karte::gemeldete_laenge(std::optional<std::uint32_t> laenge) {
    std::lock_guard l(m_);
    gemeldete_laenge_ = laenge;
}

void Karte::rueckgabe(Rueckgabe r) {
    std::lock_guard l(m_);
    rueckgabe_ = std::move(r);
}

void Karte::leitungszeit(bool an) {
    std::lock_guard l(m_);
    leitungszeit_ = an;
}

void Karte::blocklatenz_us(int us) {
    std::lock_guard l(m_);
    blocklatenz_us_ = us;
}

std::vector<QByteArray> Karte::koepfe() const {
    std::lock_guard l(m_);
    return koepfe_;
}

std::vector<QByteArray> Karte::lesekoepfe() const {
    std::lock_guard l(m_);
    return lesekoepfe_;
}

std::vector<Datenphase> Karte::datenphasen() const {
    std::lock_guard l(m_);
    return datenphasen_;
}

int Karte::ratenfehler() const {
    std::lock_guard l(m_);
    return ratenfehler_;
}

Stoerung Karte::aktuelle(bool name_bekannt) const {
    std::lock_guard l(m_);
    // A fault that names no file applies to every transfer. One that names a file applies only
    // once the header is parsed and its name matches; otherwise a default Stoerung is returned.
    // Callers pass false before the header, so file-bound faults stay off there.
    if (!stoerung_.datei.isEmpty() && (!name_bekannt || stoerung_.datei != kopf_.name)) return {};
    return stoerung_;
}

bool Karte::leitung_an() const {
    std::lock_guard l(m_);
    return leitungszeit_;
}

std::int64_t Karte::draht(int n, int baud) {
    const std::int64_t jetzt = Steuergeraet::jetzt_us();
    if (!leitung_an() || baud <= 0) return 0;
    // Books n bytes at 10 bits each after whatever is already queued on the wire and returns the
    // delay from now to their end, or 0 when wire time is off or baud is not positive. Example:
    // 260 bytes at 115200 take 2,600,000,000 / 115200 = 22569 us.
    frei_us_ = std::max(jetzt, frei_us_) + std::int64_t(n) * 10 * 1000000 / baud;
    return frei_us_ - jetzt;
}

Karte::Kopf Karte::kopf_lesen(const QByteArray& b, bool schreiben) {
    Kopf k;
    k.teiler = std::uint8_t(b[0]);
    // Big-endian: the bytes 00 00 03 E8 give 1000.
    for (int i = 1; i <= 4; ++i) k.laenge = (k.laenge << 8) | std::uint8_t(b[i]);
    // The name ends at the first zero byte or after byte 17.
    for (int i = 5; i < kopf_laenge && b[i] != 0; ++i) k.name += QChar(std::uint8_t(b[i]));
    std::lock_guard l(m_);
    (schreiben ? koepfe_ : lesekoepfe_).push_back(b.left(kopf_laenge));
    return k;
}

void Karte::speichern(const QString& name, const QByteArray& inhalt) {
    {
        std::lock_guard l(m_);
        dateien_[name] = inhalt;
    }
    if (!ordner_.isEmpty()) {
        QFile f(QDir(ordner_).filePath(name));
        // The folder copy is skipped when the file cannot be opened.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(inhalt);
    }
}

// --- the command of a transfer

void Karte::befehl_annehmen(const Rahmen& r, Antwort& a, Kopfleser weiter) {
    // false because the header, and with it the file name, is not known yet.
    const Stoerung s = aktuelle(false);
    // Returns with no reply and no reader, so the command goes unanswered.
    if (s.stelle == Stoerstelle::BefehlStumm) return;
    const char code = s.stelle == Stoerstelle::BefehlFalsch ? char(0x15) : char(r.befehl);
    // Clears the wire so that each transfer's timing starts afresh.
    frei_us_ = 0;
    // 256 copies of the command byte, or of 0x15 under BefehlFalsch, timed as 4 + 256 bytes at the
    // base rate.
    a.senden_us(QByteArray(256, code), draht(4 + 256, grundrate));
    // After a wrong reply no reader is set, so the transfer ends there.
    if (s.stelle != Stoerstelle::BefehlFalsch)
        a.leser([this, weiter](const QByteArray& p, Antwort& a) { return (this->*weiter)(p, a); });
}

// --- writing a file onto the card

int Karte::kopf_schreiben(const QByteArray& p, Antwort& a) {
    // Returning 0 consumes nothing until all 18 header bytes are in.
    if (p.size() < kopf_laenge) return 0;
    kopf_ = kopf_lesen(p, true);
    const Stoerung s = aktuelle(true);
    a.rahmen();
    // The header is consumed but gets neither a reply nor a data reader.
    if (s.stelle == Stoerstelle::KopfStumm) return kopf_laenge;
    if (s.stelle == Stoerstelle::KopfFalsch) {
        a.senden_us(QByteArray(1, char(0x00)), draht(kopf_laenge + 1, grundrate));
        return kopf_laenge;
    }
    // 0x01 accepts the header; the resets below begin a new file.
    a.senden_us(QByteArray(1, char(0x01)), draht(kopf_laenge + 1, grundrate));
    inhalt_.clear();
    im_block_ = 0;
    verwerfen_ = false;
    block_nr_ = 0;
    phase_ = Datenphase{};
    phase_.name = kopf_.name;
    phase_.teiler = kopf_.teiler;
    phase_.laenge = kopf_.laenge;
    // An empty file is stored at once and logged with start equal to end; no data reader follows.
    if (kopf_.laenge == 0) {
        speichern(kopf_.name, {});
        phase_.beginn_us = phase_.ende_us = Steuergeraet::jetzt_us();
        std::lock_guard l(m_);
        datenphasen_.push_back(phase_);
        return kopf_laenge;
    }
    a.leser([this](const QByteArray& p, Antwort& a) { return daten_schreiben(p, a); });
    return kopf_laenge;
}

int Karte::daten_schreiben(const QByteArray& p, Antwort& a) {
    const std::int64_t jetzt = Steuergeraet::jetzt_us();
    const std::int64_t rest = std::int64_t(kopf_.laenge) - std::int64_t(inhalt_.size());
    // Size of the current block: 2048, or what is left of the file counted from this block's
    // start. Example: 5000 bytes come as 2048, 2048 and 904.
    const std::int64_t blockgroesse = std::min<std::int64_t>(block_schreiben, rest + im_block_);
    if (im_block_ == 0 && block_nr_ == 0) {
        // The program has switched to the data-phase rate by now.
        phase_.beginn_us = jetzt;
        phase_.verspaetung_beginn_us = g_.verspaetung_us();
        // Delay and rate are read from the device only at the first byte of the first block.
        baud_ = g_.baudrate();
        phase_.baud = baud_;
        // At another rate than the divisor names, the controller would see noise: the
        // block is dropped and never answered.
        verwerfen_ = baud_ != rate_von_teiler(kopf_.teiler);
        if (verwerfen_) {
            std::lock_guard l(m_);
            // Counted for ratenfehler().
            ++ratenfehler_;
        }
    }
    // The block goes onto the wire as soon as the program wrote it and the wire is free.
    if (im_block_ == 0 && block_nr_ > 0) {
        // Turnaround: the time from the wire going free after the last reply to the program's next
        // block; eigenzeit_us records the time since the device last sent.
        phase_.wende_us += jetzt - frei_us_;
        phase_.eigenzeit_us.push_back(std::int32_t(jetzt - g_.zuletzt_gesendet_us()));
    }
    if (im_block_ == 0) block_beginn_us_ = std::max(frei_us_, jetzt);
    // Takes no bytes past the block's end, so the count returned can be smaller than p.
    const int n = int(std::min<std::int64_t>(p.size(), blockgroesse - im_block_));
    if (!verwerfen_) inhalt_.append(p.constData(), n);
    im_block_ += n;
    // Mid-block: no answer yet.
    if (im_block_ < blockgroesse) return n;
    // A dropped block gets no reply.
    if (verwerfen_) {
        a.rahmen();
        return n;
    }

    const Stoerung s = aktuelle(true);
    int latenz = 0;
    {
        std::lock_guard l(m_);
        latenz = blocklatenz_us_;
    }
    // Advanced before the fault checks, so a fault set for a block number fires once, on that
    // block.
    const int nr = block_nr_++;
    im_block_ = 0;
    if (s.block == nr && s.stelle == Stoerstelle::BlockStumm) {
        a.rahmen();
        return n;
    }
    if (s.block == nr && s.stelle == Stoerstelle::Auflegen) {
        a.auflegen();
        a.rahmen();
        return n;
    }
    // The reply follows the block's last byte on the wire.
    std::int64_t nach = 0;
    if (leitung_an()) {
        // Block bytes plus the one-byte reply at the data rate. Example: 2048 bytes at 115200 end
        // 2049 * 10,000,000 / 115200 = 177864 us after the block began.
        frei_us_ = block_beginn_us_ + (blockgroesse + 1) * 10 * 1000000 / baud_;
        nach = std::max<std::int64_t>(0, frei_us_ - jetzt);
    }
    // The configured latency is added even when wire time is off.
    nach += latenz;
    a.senden_us(QByteArray(1, char(0x01)), nach);
    // The last block stores the file and logs the phase, which ends when the final reply is due.
    if (inhalt_.size() >= std::int64_t(kopf_.laenge)) {
        speichern(kopf_.name, inhalt_);
        phase_.ende_us = jetzt + nach;
        std::lock_guard l(m_);
        datenphasen_.push_back(phase_);
        a.rahmen();
    }
    return n;
}

// --- reading a file from the card

int Karte::kopf_lesen_anfrage(const QByteArray& p, Antwort& a) {
    // Waits for the full header, as kopf_schreiben does.
    if (p.size() < kopf_laenge) return 0;
    kopf_ = kopf_lesen(p, false);
    const Stoerung s = aktuelle(true);
    std::optional<std::uint32_t> gemeldet;
    Rueckgabe rueckgabe;
    {
        std::lock_guard l(m_);
        // Copied under the lock and used after it is released.
        gemeldet = gemeldete_laenge_;
        rueckgabe = rueckgabe_;
    }
    a.rahmen();
    if (s.stelle == Stoerstelle::KopfStumm) return kopf_laenge;
    std::optional<QByteArray> d = datei(kopf_.name);
    // The hook may replace the content, or return nothing, which leaves the header without any
    // reply.
    if (d && rueckgabe) {
        d = rueckgabe(kopf_.name, *d);
        if (!d) return kopf_laenge;
    }
    if (!d || s.stelle == Stoerstelle::KopfFalsch) {
        // No such file: the reply does not start with 1.
        a.senden_us(QByteArray(5, char(0x00)), draht(kopf_laenge + 5, grundrate));
        return kopf_laenge;
    }
    lesedaten_ = *d;
    gelesen_ = 0;
    offene_quittungen_ = 0;
    block_nr_ = 0;
    // When gemeldete_laenge is set, that length is reported instead of the real size, while the
    // data sent stays the real content.
    const std::uint32_t laenge = gemeldet.value_or(std::uint32_t(lesedaten_.size()));
    QByteArray antwort(1, char(0x01));
    // 0x01 followed by the length, big-endian, so 1000 bytes give 01 00 00 03 E8.
    for (int i = 3; i >= 0; --i) antwort += char((laenge >> (8 * i)) & 0xFF);
    a.senden_us(antwort, draht(kopf_laenge + 5, grundrate));
    // Next the program sends one start byte.
    a.leser([this](const QByteArray& p, Antwort& a) { return start_lesen(p, a); });
    return kopf_laenge;
}

int Karte::start_lesen(const QByteArray& p, Antwort& a) {
    // The program's start byte.
    Q_UNUSED(p);
    const Stoerung s = aktuelle(true);
    // An empty file ends the transfer at the start byte.
    if (gelesen_ >= lesedaten_.size()) {
        a.rahmen();
        return 1;
    }
    // All blocks go out at once, each one counted so that quittung_lesen absorbs as many reply
    // bytes before the transfer ends.
    if (s.stelle == Stoerstelle::OhneQuittung) {
        offene_quittungen_ = 0;
        while (gelesen_ < lesedaten_.size()) {
            const int n = int(std::min<std::int64_t>(block_lesen, lesedaten_.size() - gelesen_));
            a.senden_us(lesedaten_.mid(gelesen_, n), draht(n, grundrate));
            gelesen_ += n;
            ++offene_quittungen_;
        }
    } else if (block_senden(a)) {
        return 1;
    }
    a.leser([this](const QByteArray& p, Antwort& a) { return quittung_lesen(p, a); });
    return 1;
}

bool Karte::block_senden(Antwort& a) {
    const Stoerung s = aktuelle(true);
    int latenz = 0;
    {
        std::lock_guard l(m_);
        latenz = blocklatenz_us_;
    }
    // Advanced even when a fault cuts the block, so each block number is seen once.
    const int nr = block_nr_++;
    const int n = int(std::min<std::int64_t>(block_lesen, lesedaten_.size() - gelesen_));
    if (s.block == nr && s.stelle == Stoerstelle::BlockStumm) {
        // Only half the block is sent and gelesen_ does not move; the transfer ends.
        a.senden_us(lesedaten_.mid(gelesen_, n / 2), draht(n / 2, grundrate) + latenz);
        a.rahmen();
        return true;
    }
    // Timed one byte longer than the block.
    a.senden_us(lesedaten_.mid(gelesen_, n), draht(n + 1, grundrate) + latenz);
    gelesen_ += n;
    // Under Auflegen the full block is sent before the line is hung up.
    if (s.block == nr && s.stelle == Stoerstelle::Auflegen) {
        a.auflegen();
        a.rahmen();
        return true;
    }
    return false;
}

int Karte::quittung_lesen(const QByteArray& p, Antwort& a) {
    Q_UNUSED(p);
    // Without-acknowledgment mode: each reply byte counts down, and the last one ends the
    // transfer.
    if (offene_quittungen_ > 0) {
        if (--offene_quittungen_ == 0) a.rahmen();
        return 1;
    }
    // Once all data are sent, this reply ends the transfer; otherwise it triggers the next block.
    if (gelesen_ >= lesedaten_.size()) {
        a.rahmen();
        return 1;
    }
    block_senden(a);
    return 1;
}

}  // namespace geraet
