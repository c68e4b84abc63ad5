#pragma once
// An emulated controller on a pseudo-terminal pair, for every test of the data cable.
//
// The program opens the slave path (pfad()) with its own serial-port code; the emulator
// serves the master side on a thread of its own. It logs every byte received, answers
// the command frames (AA code p1 p2) through handlers per command code, reads the line
// settings the program set, and can stay silent, answer late, answer wrong and hang up.
//
//     geraet::Steuergeraet g;                       // answers identify with kennung()
//     port.set_comm_port(g.pfad());
//     g.befehl(0x02, [](const geraet::Rahmen& r, geraet::Antwort& a) {
//         a.senden(QByteArray(256, char(0x02)));     // a 256-byte reply echoing the code
//     });
//     g.verzoegerung(300);                          // every answer 300 ms late
//     g.auflegen_nach(200);                         // the cable is pulled in 200 ms
//
// Data phases that are not frames (file blocks, acknowledge bytes) go to a Leser a handler
// installs with Antwort::leser(); it sees the raw bytes until it calls Antwort::rahmen().

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace geraet {

struct Rahmen {
    std::uint8_t befehl = 0;
    std::uint8_t p1 = 0;
    std::uint8_t p2 = 0;
};

class Antwort;
// Gets the bytes received and not yet consumed; returns how many it consumed (0: it needs
// more before it can go on).
using Leser = std::function<int(const QByteArray& puffer, Antwort& a)>;
using Befehl = std::function<void(const Rahmen& r, Antwort& a)>;

// What a handler does, on the emulator's thread.
class Antwort {
public:
    // Sends bytes after the emulator's delay (verzoegerung) plus nach_ms.
    void senden(const QByteArray& daten, int nach_ms = 0);
    // The same to the microsecond, for replies timed to a simulated wire.
    void senden_us(const QByteArray& daten, std::int64_t nach_us);
    // Hangs up after the bytes queued so far.
    void auflegen(int nach_ms = 0);
    // The following bytes go to l instead of the frame parser.
    void leser(Leser l);
    // Back to command frames.
    void rahmen();

private:
    friend class Steuergeraet;
    struct Schritt {
        std::int64_t nach_us = 0;
        QByteArray daten;
        bool auflegen = false;
    };
    std::vector<Schritt> schritte_;
    std::optional<Leser> leser_;
    bool rahmen_ = false;
};

// The line as the program set it, read from the master's termios.
struct Leitungszustand {
    int baud = 0;
    int datenbits = 0;
    char paritaet = '?';
    int stoppbits = 0;
    bool rts_cts = false;
    bool xon_xoff = false;  // software flow control on input or output
    bool roh = false;       // no line editing, echo, signals or character translation
};
// In leitung.cpp, the only place that needs the kernel's termios2.
Leitungszustand leitung_lesen(int fd);
// Puts a terminal into raw mode (cfmakeraw) so nothing is echoed or translated.
void roh_setzen(int fd);

// The default identify reply: code 1, the device name, version "V1.23a" at characters
// 10..15, 16 characters in all.
QByteArray standard_kennung();

class Steuergeraet {
public:
    Steuergeraet();
    ~Steuergeraet();
    Steuergeraet(const Steuergeraet&) = delete;
    Steuergeraet& operator=(const Steuergeraet&) = delete;

    // The slave path the program opens.
    const QString& pfad() const { return pfad_; }

    // --- how it answers (thread-safe; takes effect with the next frame)
    // The reply to identify (command 0x01); empty = no reply.
    void kennung(const QByteArray& antwort);
    // Answers every command only after this many milliseconds.
    void verzoegerung(int ms);
    // Answers nothing at all (frames are still logged).
    void stumm(bool s);
    // A handler for a command code; replaces the one there (identify included).
    void befehl(std::uint8_t code, Befehl b);

    // --- acting on its own
    // Sends bytes now (nach_ms = 0) or later, as if the controller sent them unasked.
    void senden(const QByteArray& daten, int nach_ms = 0);
    // The cable is pulled: the master closes, the slave hangs up.
    void auflegen();
    void auflegen_nach(int ms);
    bool aufgelegt() const;

    // --- what it saw
    QByteArray empfangen() const;
    void empfangen_leeren();
    // Waits until at least n bytes were received in all; false when the time ran out.
    bool warte_auf_empfang(int n, int max_ms) const;
    // Bytes waiting in the slave's input queue, not yet read by the program.
    int beim_programm_wartend() const;
    // Waits until the program's input queue holds at least n bytes.
    bool warte_bis_wartend(int n, int max_ms) const;
    Leitungszustand leitung() const;
    int baudrate() const { return leitung().baud; }

    // --- for a test clock that jumps while nothing is on its way
    // No handler runs, nothing received waits to be read, nothing is scheduled (or the
    // cable is pulled): until the program sends again, nothing will come.
    bool ruhig() const;
    // Bytes received and written since the start (empfangen_leeren leaves them).
    std::int64_t empfangen_gesamt() const;
    std::int64_t gesendet_gesamt() const;

    // How late, summed up, the scheduled replies went out (microseconds).
    std::int64_t verspaetung_us() const;
    // When the emulator last wrote to the program (jetzt_us; 0 before the first write).
    std::int64_t zuletzt_gesendet_us() const;

    // The clock the emulator schedules by (steady, microseconds).
    static std::int64_t jetzt_us();

private:
    struct Geplant {
        std::int64_t faellig_us;
        QByteArray daten;
        bool auflegen;
    };
    void laufen();
    void verarbeiten();
    void ausfuehren(Antwort& a, std::int64_t jetzt);
    void schreiben(const QByteArray& daten);
    void master_schliessen();
    void wecken();
    static std::int64_t jetzt_ms();

    QString pfad_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the master stays usable while the program's port is closed
    int gehalten_ = -1;  // the slave after a hang-up, closed only with the emulator
    int weck_[2] = {-1, -1};
    std::thread faden_;

    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    bool ende_ = false;
    bool aufgelegt_ = false;
    QByteArray log_;
    QByteArray puffer_;  // received, not yet consumed (thread only)
    std::map<std::uint8_t, Befehl> befehle_;
    std::optional<Leser> leser_;  // thread only
    QByteArray kennung_ = standard_kennung();
    int verzoegerung_ = 0;
    bool stumm_ = false;
    std::vector<Geplant> geplant_;
    std::int64_t verspaetung_us_ = 0;
    std::int64_t zuletzt_gesendet_us_ = 0;
    bool beschaeftigt_ = false;  // bytes read and not yet handled
    std::int64_t empfangen_gesamt_ = 0;
    std::int64_t gesendet_gesamt_ = 0;
};

}  // namespace geraet
