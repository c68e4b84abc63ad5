/*
 * Emulates a controller on a pseudo-terminal pair. The constructor opens the pty, makes the slave
 * raw and the master non-blocking, installs the identify handler and only then starts the thread
 * in laufen(). That thread waits in ppoll on the master and a wake pipe, appends every byte it
 * reads to log_ and puffer_, and has verarbeiten() pass them to a Leser or cut 4-byte frames for
 * the command handlers. Handlers fill an Antwort, and ausfuehren() turns its steps into timed
 * entries in geplant_, which laufen() writes or hangs up in order of due time. The test-side
 * setters change the same state under m_ and wake the thread so a new deadline counts at once.
 */
#include "geraet/steuergeraet.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace geraet {

// Stored in microseconds like senden_us, so every step has one unit; the emulator's verzoegerung
// is not added here but by ausfuehren when the answer is taken over.
void Antwort::senden(const QByteArray& daten, int nach_ms) { schritte_.push_back({nach_ms * 1000LL, daten, false}); }
void Antwort::senden_us(const QByteArray& daten, std::int64_t nach_us) { schritte_.push_back({nach_us, daten, false}); }
// A step with no data and the hang-up flag; with the same offset it runs after the steps queued
// before it, because laufen takes the first of equal due times.
void Antwort::auflegen(int nach_ms) { schritte_.push_back({nach_ms * 1000LL, {}, true}); }
// leser() and rahmen() each clear the other's mark, so whichever a handler calls last decides the
// mode ausfuehren switches to.
void Antwort::leser(Leser l) {
    leser_ = std::move(l);
    rahmen_ = false;
}
void Antwort::rahmen() {
    leser_.reset();
    rahmen_ = true;
}

// On a descriptor that is not a terminal tcgetattr fails and nothing is changed.
void roh_setzen(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}

// 16 bytes in all: the code byte 0x01 followed by the 15 characters of the literal, trailing blank
// included.
QByteArray standard_kennung() {
    // 1-based: 1 code, 2..8 name, 9 blank, 10..15 version, 16 blank.
    QByteArray k;
    k.append(char(0x01));
    k.append("QTX-4-M V1.23a ");
    return k;
}

// Steady clock: only differences between two readings mean anything, so deadlines are always
// computed from a fresh reading.
std::int64_t Steuergeraet::jetzt_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t Steuergeraet::jetzt_us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

Steuergeraet::Steuergeraet() {
    char name[256] = {};
    // openpty writes the slave's path into name; the 256-byte buffer is zeroed so the path is
    // terminated.
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    pfad_ = QString::fromLocal8Bit(name);
    // Until the program sets its line, nothing may be echoed back or translated.
    roh_setzen(slave_);
    // Non-blocking, so read() in laufen never stalls the thread and write() in schreiben reports a
    // full queue as EAGAIN instead of hanging with m_ held.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // The wake pipe: one byte written to weck_[1] makes the ppoll in laufen return, so it
    // recomputes its deadline or sees ende_. Both ends are non-blocking, so the drain loop ends on
    // EAGAIN and wecken never blocks on a full pipe.
    if (pipe(weck_) != 0) throw std::runtime_error("pipe failed");
    fcntl(weck_[0], F_SETFL, O_NONBLOCK);
    fcntl(weck_[1], F_SETFL, O_NONBLOCK);
    // Handlers run with m_ unlocked (see verarbeiten), so kennung_ is copied under the lock; an
    // empty kennung means no reply at all.
    befehle_[0x01] = [this](const Rahmen&, Antwort& a) {
        QByteArray k;
        {
            std::lock_guard l(m_);
            k = kennung_;
        }
        if (!k.isEmpty()) a.senden(k);
    };
    // Started last, after the descriptors and the default handler exist, since the thread uses
    // them from its first iteration.
    faden_ = std::thread([this] { laufen(); });
}

Steuergeraet::~Steuergeraet() {
    {
        std::lock_guard l(m_);
        // ende_ is set under m_ and then the thread is woken; the join comes before the master is
        // closed so the thread never polls a closed descriptor, and with ende_ set
        // master_schliessen also closes the held slave.
        ende_ = true;
    }
    wecken();
    faden_.join();
    master_schliessen();
    close(weck_[0]);
    close(weck_[1]);
}

void Steuergeraet::kennung(const QByteArray& antwort) {
    std::lock_guard l(m_);
    kennung_ = antwort;
}

void Steuergeraet::verzoegerung(int ms) {
    std::lock_guard l(m_);
    verzoegerung_ = ms;
}

void Steuergeraet::stumm(bool s) {
    std::lock_guard l(m_);
    stumm_ = s;
}

void Steuergeraet::befehl(std::uint8_t code, Befehl b) {
    std::lock_guard l(m_);
    befehle_[code] = std::move(b);
}

void Steuergeraet::senden(const QByteArray& daten, int nach_ms) {
    {
        std::lock_guard l(m_);
        // An immediate send is written on the caller's thread while it holds m_, which schreiben
        // needs; no wake is needed because nothing is scheduled.
        if (nach_ms <= 0) {
            schreiben(daten);
            return;
        }
        geplant_.push_back({jetzt_us() + nach_ms * 1000LL, daten, false});
    }
    // Wakes the thread so its ppoll timeout is shortened to the new, possibly earlier deadline.
    wecken();
}

void Steuergeraet::auflegen() {
    // The thread closes the master: a descriptor closed while another thread polls it is
    // only released when that poll returns.
    auflegen_nach(0);
    std::unique_lock l(m_);
    // master_schliessen sets aufgelegt_ and notifies cv_; the master_ < 0 test also lets the wait
    // end when the cable was already pulled.
    cv_.wait(l, [&] { return aufgelegt_ || master_ < 0; });
}

void Steuergeraet::auflegen_nach(int ms) {
    {
        std::lock_guard l(m_);
        geplant_.push_back({jetzt_us() + ms * 1000LL, {}, true});
    }
    wecken();
}

std::int64_t Steuergeraet::verspaetung_us() const {
    std::lock_guard l(m_);
    return verspaetung_us_;
}

std::int64_t Steuergeraet::zuletzt_gesendet_us() const {
    std::lock_guard l(m_);
    return zuletzt_gesendet_us_;
}

// FIONREAD on the master counts bytes the program wrote that the emulator has not read yet; a
// failing ioctl counts as none.
bool Steuergeraet::ruhig() const {
    std::lock_guard l(m_);
    if (master_ < 0) return true;
    int n = 0;
    if (ioctl(master_, FIONREAD, &n) != 0) n = 0;
    return !beschaeftigt_ && geplant_.empty() && n == 0;
}

std::int64_t Steuergeraet::empfangen_gesamt() const {
    std::lock_guard l(m_);
    return empfangen_gesamt_;
}

std::int64_t Steuergeraet::gesendet_gesamt() const {
    std::lock_guard l(m_);
    return gesendet_gesamt_;
}

bool Steuergeraet::aufgelegt() const {
    std::lock_guard l(m_);
    return aufgelegt_;
}

QByteArray Steuergeraet::empfangen() const {
    std::lock_guard l(m_);
    return log_;
}

void Steuergeraet::empfangen_leeren() {
    std::lock_guard l(m_);
    log_.clear();
}

bool Steuergeraet::warte_auf_empfang(int n, int max_ms) const {
    std::unique_lock l(m_);
    // Counts log_, which empfangen_leeren empties, not empfangen_gesamt_; laufen notifies cv_ on
    // each read and master_schliessen on hang-up.
    return cv_.wait_for(l, std::chrono::milliseconds(max_ms), [&] { return log_.size() >= n; });
}

int Steuergeraet::beim_programm_wartend() const {
    std::lock_guard l(m_);
    int n = 0;
    // After a hang-up slave_ is -1, so this reports 0 rather than asking a descriptor held
    // elsewhere.
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &n) != 0) return 0;
    return n;
}

// Polls every 2 ms because nothing notifies when the program reads; with max_ms 100 it gives up
// only once the clock is past start + 100.
bool Steuergeraet::warte_bis_wartend(int n, int max_ms) const {
    const std::int64_t ende = jetzt_ms() + max_ms;
    while (beim_programm_wartend() < n) {
        if (jetzt_ms() > ende) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

Leitungszustand Steuergeraet::leitung() const {
    std::lock_guard l(m_);
    // After the hang-up there is no master to read, so a default Leitungszustand (baud 0, parity
    // '?') is returned.
    return master_ < 0 ? Leitungszustand{} : leitung_lesen(master_);
}

void Steuergeraet::wecken() {
    const char c = 1;
    // The result is ignored: if the pipe is full, a wake is already pending.
    [[maybe_unused]] auto n = write(weck_[1], &c, 1);
}

void Steuergeraet::schreiben(const QByteArray& daten) {
    // The caller holds m_. A full input queue on the program's side is waited out a while.
    const char* p = daten.constData();
    qsizetype rest = daten.size();
    // Gives up 5 s after the first attempt; whatever is left unwritten then is dropped without a
    // report.
    const std::int64_t aufgeben = jetzt_ms() + 5000;
    while (rest > 0 && master_ >= 0) {
        // Partial writes advance p: for 300 bytes of which 256 are taken, the next round writes
        // the last 44.
        const ssize_t n = write(master_, p, size_t(rest));
        if (n > 0) {
            gesendet_gesamt_ += n;
            zuletzt_gesendet_us_ = jetzt_us();
            p += n;
            rest -= n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && jetzt_ms() < aufgeben) {
            // A full queue waits up to 50 ms for room, then tries again until the 5 s are used up.
            pollfd f{master_, POLLOUT, 0};
            poll(&f, 1, 50);
        } else {
            break;
        }
    }
}

void Steuergeraet::master_schliessen() {
    // The caller holds m_ (or the thread is gone).
    // The own slave descriptor outlives the hang-up until the emulator goes: while it is
    // open the pty's number stays taken, so a parallel test's new pty cannot get the same
    // path and the program's attempts to reopen it fail as on a pulled cable.
    if (master_ >= 0) close(master_);
    // aufgelegt_ is set only when a master was open, so a second call leaves it and the slave held
    // before unchanged.
    if (master_ >= 0) aufgelegt_ = true;
    if (slave_ >= 0) gehalten_ = slave_;
    if (ende_ && gehalten_ >= 0) {
        close(gehalten_);
        gehalten_ = -1;
    }
    master_ = slave_ = -1;
    // Everything still scheduled is dropped, so no later write or hang-up runs against a closed
    // master; cv_ then releases auflegen() and warte_auf_empfang.
    geplant_.clear();
    cv_.notify_all();
}

void Steuergeraet::ausfuehren(Antwort& a, std::int64_t jetzt) {
    // The caller holds m_.
    for (const auto& s : a.schritte_)
        geplant_.push_back({jetzt + verzoegerung_ * 1000LL + s.nach_us, s.daten, s.auflegen});
    if (a.leser_) leser_ = std::move(a.leser_);
    if (a.rahmen_) leser_.reset();
}

void Steuergeraet::verarbeiten() {
    std::unique_lock l(m_);
    for (;;) {
        // Tested on every round, so a device made silent discards even bytes already buffered;
        // log_ has them anyway.
        if (stumm_) puffer_.clear();
        if (puffer_.isEmpty()) return;
        Antwort a;
        if (leser_) {
            // The Leser and the buffer are copied and m_ released while it runs, so it may call
            // the emulator's own locking methods; bytes arriving meanwhile only extend puffer_.
            Leser le = *leser_;
            const QByteArray p = puffer_;
            l.unlock();
            const int n = le(p, a);
            l.lock();
            // The count is clamped: a negative result removes nothing, one larger than the buffer
            // empties it; for 256 of 300 bytes, 44 remain for the next round.
            puffer_.remove(0, std::clamp<qsizetype>(n, 0, puffer_.size()));
            // Computed before ausfuehren, which moves a.leser_ out; the loop goes on after
            // progress or a change of mode, and stops on 0 so more bytes can arrive.
            const bool weiter = n > 0 || a.rahmen_ || a.leser_;
            ausfuehren(a, jetzt_us());
            if (!weiter) return;
            continue;
        }
        // Bytes before a frame's start (a stray zero byte) are skipped.
        const qsizetype start = puffer_.indexOf(char(0xAA));
        // No frame start anywhere: the whole buffer is discarded, not kept for later.
        if (start < 0) {
            puffer_.clear();
            return;
        }
        puffer_.remove(0, start);
        // An incomplete frame stays in the buffer until the rest arrives.
        if (puffer_.size() < 4) return;
        const Rahmen r{std::uint8_t(puffer_[1]), std::uint8_t(puffer_[2]), std::uint8_t(puffer_[3])};
        puffer_.remove(0, 4);
        auto it = befehle_.find(r.befehl);
        // A code with no handler is dropped silently and parsing goes on with the next bytes.
        if (it == befehle_.end()) continue;
        Befehl b = it->second;
        l.unlock();
        b(r, a);
        l.lock();
        ausfuehren(a, jetzt_us());
    }
}

void Steuergeraet::laufen() {
    char puffer[4096];
    for (;;) {
        // -1 means nothing is scheduled, so ppoll gets no timeout and waits for data or a wake.
        std::int64_t frist_us = -1;
        int master = -1;
        {
            std::lock_guard l(m_);
            if (ende_) return;
            master = master_;
            if (!geplant_.empty()) {
                std::int64_t naechste = geplant_.front().faellig_us;
                for (const auto& g : geplant_) naechste = std::min(naechste, g.faellig_us);
                frist_us = std::max<std::int64_t>(0, naechste - jetzt_us());
            }
        }
        // After a hang-up master is -1 and ppoll ignores that entry, so only the pipe and the
        // deadline wake the thread.
        pollfd fds[2] = {{master, POLLIN, 0}, {weck_[0], POLLIN, 0}};
        // To the microsecond: replies timed to a simulated wire must not come late.
        const timespec frist{time_t(frist_us / 1000000), long(frist_us % 1000000) * 1000};
        ppoll(fds, 2, frist_us < 0 ? nullptr : &frist, nullptr);
        if (fds[1].revents & POLLIN) {
            char c[64];
            // Drained until read fails, so several wakes merged in the pipe cost a single round.
            while (read(weck_[0], c, sizeof c) > 0) {
            }
        }
        if (master >= 0 && (fds[0].revents & POLLIN)) {
            std::unique_lock l(m_);
            // Reads only if the master is still the one polled; a hang-up in between has set
            // master_ to -1.
            if (master_ == master) {
                const ssize_t n = read(master_, puffer, sizeof puffer);
                if (n > 0) {
                    // Set before processing so ruhig() cannot report quiet between this read and
                    // the handling of its bytes; it is cleared only after the due entries below.
                    beschaeftigt_ = true;
                    empfangen_gesamt_ += n;
                    log_.append(puffer, n);
                    puffer_.append(puffer, n);
                    cv_.notify_all();
                }
                l.unlock();
                // verarbeiten takes m_ itself, so it is called after the unlock.
                if (n > 0) verarbeiten();
            }
        }
        // What is due, earliest first; equal times keep their order.
        std::lock_guard l(m_);
        for (;;) {
            const std::int64_t jetzt = jetzt_us();
            // The earliest entry is searched afresh each round, so entries a handler just
            // scheduled with offset 0 go out in the same pass; min_element returns the first of
            // equal times.
            auto it = std::min_element(geplant_.begin(), geplant_.end(),
                                       [](const Geplant& a, const Geplant& b) { return a.faellig_us < b.faellig_us; });
            if (it == geplant_.end() || it->faellig_us > jetzt) break;
            Geplant g = *it;
            geplant_.erase(it);
            verspaetung_us_ += jetzt - g.faellig_us;
            if (!g.daten.isEmpty()) schreiben(g.daten);
            // master_schliessen clears geplant_, so the loop ends with the hang-up.
            if (g.auflegen) master_schliessen();
        }
        beschaeftigt_ = false;
    }
}

}  // namespace geraet
