#pragma once
// The controller's card behind the emulator: command 0x06 writes a file onto it, 0x07 reads
// one back, with the header exchange and the block replies the program relies on.
//
//     geraet::Steuergeraet g;
//     geraet::Karte karte(g);                       // answers 0x06 and 0x07 from now on
//     ... the program sends config.cfg ...
//     karte.datei("config.cfg");                    // what arrived
//     karte.stoerung({geraet::Stoerstelle::BlockStumm, 1});  // the second block goes unanswered
//     karte.leitungszeit(true);                     // replies come when the wire would deliver them
//
// Writing: reply 256 × 0x06, header (18 bytes: divisor, length big-endian, name, 0), reply
// 0x01, then blocks of 2048 bytes at the rate the divisor names, each answered with 0x01.
// The line rate the program set for the data phase is checked against the divisor; a
// mismatch is what a real controller would see as noise: it stops answering.
// Reading: reply 256 × 0x07, header (divisor 103, length 0, name), reply 0x01 and the
// length (4 bytes, big-endian), start byte 0x00 from the program, then blocks of 512 bytes
// at 115200, each acknowledged by the program with 0x01.

#include "geraet/steuergeraet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace geraet {

// Where the controller's side of a transfer goes wrong.
enum class Stoerstelle {
    Keine,
    BefehlStumm,      // no reply to the command frame
    BefehlFalsch,     // a reply that does not echo the code
    KopfStumm,        // no reply to the header
    KopfFalsch,       // a header reply whose first byte is not 1
    BlockStumm,       // writing: block n goes unanswered; reading: block n comes only half
    Auflegen,         // the cable is pulled when block n was received (writing) or sent (reading)
    OhneQuittung,     // reading: every block at once, without waiting for the acknowledges
};
struct Stoerung {
    Stoerung() = default;
    Stoerung(Stoerstelle s, int b = 0, QString d = {}) : stelle(s), block(b), datei(std::move(d)) {}
    Stoerstelle stelle = Stoerstelle::Keine;
    int block = 0;  // 0-based
    QString datei;  // only transfers of this file; empty: every one (command faults: only then)
};

// A finished data phase of a write, as the controller saw it.
struct Datenphase {
    QString name;
    int teiler = 0;
    int baud = 0;             // the line's rate when the first block arrived
    std::int64_t laenge = 0;
    std::int64_t beginn_us = 0;  // first data byte received (Steuergeraet::jetzt_us)
    std::int64_t ende_us = 0;    // last block's reply due
    std::int64_t wende_us = 0;   // summed over the blocks: reply due until the next block came
    std::int64_t verspaetung_beginn_us = 0;  // Steuergeraet::verspaetung_us() at the first block
    // Per block after the first: from the previous block's reply written to this block's
    // first bytes read, the program's own time between two blocks (and the pty's).
    std::vector<std::int32_t> eigenzeit_us;
};

// The rate a divisor of the header stands for; 0 for none the controller knows.
int rate_von_teiler(int teiler);

class Karte {
public:
    // Installs the handlers for 0x06 and 0x07 on g. With a folder, files received are also
    // written there and files asked for are read from there when not held in memory.
    explicit Karte(Steuergeraet& g, QString ordner = {});
    Karte(const Karte&) = delete;
    Karte& operator=(const Karte&) = delete;

    // --- the card's content (thread-safe)
    void ablegen(const QString& name, const QByteArray& inhalt);
    std::optional<QByteArray> datei(const QString& name) const;
    QStringList namen() const;
    // Empties the card and what it saw.
    void leeren();
    // Forgets what it saw; the files stay.
    void protokoll_leeren();

    // --- behaviour
    // Applies to every transfer from now on until set again.
    void stoerung(Stoerung s);
    // The length a read reply announces instead of the file's own.
    void gemeldete_laenge(std::optional<std::uint32_t> laenge);
    // What a read sends instead of the file it holds: other bytes (their length is the
    // one announced), or std::nullopt for no reply to the read header at all.
    using Rueckgabe = std::function<std::optional<QByteArray>(const QString& name, const QByteArray& inhalt)>;
    void rueckgabe(Rueckgabe r);
    // Replies come when a wire at the line's rate would deliver them (10 bits a byte).
    void leitungszeit(bool an);
    // Extra time before each block's reply, in microseconds.
    void blocklatenz_us(int us);

    // --- what it saw
    std::vector<QByteArray> koepfe() const;        // the header of every write, in order
    std::vector<QByteArray> lesekoepfe() const;    // the header of every read request
    std::vector<Datenphase> datenphasen() const;   // every write that completed
    int ratenfehler() const;                       // data phases whose rate did not fit the divisor

private:
    struct Kopf {
        int teiler = 0;
        std::uint32_t laenge = 0;
        QString name;
    };
    Kopf kopf_lesen(const QByteArray& b, bool schreiben);
    // The fault that applies to the running transfer.
    Stoerung aktuelle(bool name_bekannt) const;
    // Microseconds from now until n bytes would have crossed a wire at baud that became
    // free at frei_us (or now when later); moves frei_us on.
    std::int64_t draht(int n, int baud);
    bool leitung_an() const;
    // A transfer's command (write or read): its 256-byte echo, or a fault's; then the
    // header goes to weiter.
    using Kopfleser = int (Karte::*)(const QByteArray&, Antwort&);
    void befehl_annehmen(const Rahmen& r, Antwort& a, Kopfleser weiter);
    int kopf_schreiben(const QByteArray& p, Antwort& a);
    int daten_schreiben(const QByteArray& p, Antwort& a);
    int kopf_lesen_anfrage(const QByteArray& p, Antwort& a);
    int start_lesen(const QByteArray& p, Antwort& a);
    int quittung_lesen(const QByteArray& p, Antwort& a);
    // Sends the next block; true when that ended the transfer (a fault).
    bool block_senden(Antwort& a);
    void speichern(const QString& name, const QByteArray& inhalt);

    Steuergeraet& g_;
    QString ordner_;
    mutable std::mutex m_;
    std::map<QString, QByteArray> dateien_;
    Stoerung stoerung_;
    std::optional<std::uint32_t> gemeldete_laenge_;
    Rueckgabe rueckgabe_;
    bool leitungszeit_ = false;
    int blocklatenz_us_ = 0;
    std::vector<QByteArray> koepfe_;
    std::vector<QByteArray> lesekoepfe_;
    std::vector<Datenphase> datenphasen_;
    int ratenfehler_ = 0;

    // The running transfer (the emulator's thread only).
    std::int64_t frei_us_ = 0;
    std::int64_t block_beginn_us_ = 0;
    Kopf kopf_;
    QByteArray inhalt_;
    std::int64_t im_block_ = 0;
    int block_nr_ = 0;
    bool verwerfen_ = false;  // the data phase runs at the wrong rate
    int baud_ = 115200;
    Datenphase phase_;
    QByteArray lesedaten_;
    std::int64_t gelesen_ = 0;
    int offene_quittungen_ = 0;
};

}  // namespace geraet
