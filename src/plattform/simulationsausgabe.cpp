/*
 * Commands from the window thread go through a ring buffer with one writer and one reader, and the
 * audio thread drains that ring into the mixer just before each piece is mixed. On the audio
 * thread, Arbeiter either connects a pull-mode QAudioSink to a QIODevice whose readData mixes on
 * demand, or, without a usable device, runs a 5 ms timer that mixes into a scratch buffer so the
 * mixer keeps time. puffer_setzen blocks until the audio thread has stopped the output, dropped
 * the queued commands, reset the per-slot counters, handed the buffers to the mixer and, if any
 * slot has one, started again. spielt answers from the last sent command while commands are
 * pending, and from the mixer otherwise.
 */
#include "plattform/simulationsausgabe.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace plattform {

namespace {

// The sink holds three of the pieces the system's sound server asks for (about 280 ms):
// with only one, the server waits for it to run nearly dry before it asks again, and
// any delay then is a gap.
constexpr int puffer_bytes = 3 * 16384;

}  // namespace

// Lives on the audio thread: the sink, the source it pulls from, or the clock that
// runs the mixer when there is no device.
class Simulationsausgabe::Arbeiter : public QObject {
public:
    explicit Arbeiter(Simulationsausgabe& a) : a_(a) {}

    class Quelle : public QIODevice {
    public:
        explicit Quelle(Arbeiter& w) : w_(w) {}
        bool isSequential() const override { return true; }
        // The extra puffer_bytes tell the sink there is always data ready, because readData makes
        // sound on demand and has no end.
        qint64 bytesAvailable() const override { return puffer_bytes + QIODevice::bytesAvailable(); }

    protected:
        // A frame is 4 bytes (two 16-bit channels), so max is rounded down to whole frames: a max
        // of 16386 gives 4096 frames and 16384 bytes, and a max below 4 returns 0. Queued commands
        // are applied first, so they take effect in this very piece.
        qint64 readData(char* daten, qint64 max) override {
            const int frames = int(max / 4);
            if (frames <= 0) return 0;
            w_.a_.befehle_anwenden(*w_.a_.mischer_);
            w_.a_.mischer_->mischen(reinterpret_cast<std::int16_t*>(daten), frames);
            return qint64(frames) * 4;
        }
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        Arbeiter& w_;
    };

    void starten() {
        const QAudioDevice geraet = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(sound::misch_rate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        // Only a default device that accepts 16-bit stereo at the mixer's rate gets a sink;
        // anything else falls through to the clock path below.
        if (!geraet.isNull() && geraet.isFormatSupported(format)) {
            quelle_ = std::make_unique<Quelle>(*this);
            quelle_->open(QIODevice::ReadOnly);
            sink_ = std::make_unique<QAudioSink>(geraet, format);
            sink_->setBufferSize(puffer_bytes);
            QObject::connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State s) {
                // IdleState means the sink ran out of data, and each such change counts as one
                // underrun.
                if (s == QAudio::IdleState || (sink_ && sink_->error() == QAudio::UnderrunError))
                    ++a_.unterlaeufe_;
            });
            sink_->start(quelle_.get());
            // A sink that failed to start is dropped together with its source, and the clock path
            // takes over.
            if (sink_->error() == QAudio::NoError && sink_->state() != QAudio::StoppedState) {
                a_.geraet_ = true;
                return;
            }
            sink_.reset();
            quelle_.reset();
        }
        // No device: the mixer runs on the clock, into nothing.
        a_.geraet_ = false;
        // Holds one tenth of a second of stereo samples: at a rate of 48000 that is 4800 frames,
        // or 9600 values.
        still_.assign(size_t(sound::misch_rate / 10) * 2, 0);
        uhr_.start();
        gemischt_ = 0;
        takt_ = std::make_unique<QTimer>();
        takt_->setTimerType(Qt::PreciseTimer);
        QObject::connect(takt_.get(), &QTimer::timeout, this, [this] {
            a_.befehle_anwenden(*a_.mischer_);
            // The number of frames due since the clock started. At a rate of 48000 and 12 ms
            // elapsed this is 576. A long stall is caught up in chunks of at most still_'s frame
            // count, so the buffer never grows.
            const qint64 soll = uhr_.nsecsElapsed() * sound::misch_rate / 1000000000;
            while (gemischt_ < soll) {
                const int n = int(std::min<qint64>(soll - gemischt_, qint64(still_.size() / 2)));
                a_.mischer_->mischen(still_.data(), n);
                gemischt_ += n;
            }
        });
        takt_->start(5);
    }

    void beenden() {
        if (sink_) {
            // Disconnected first, so state changes caused by stopping and teardown are not counted
            // as underruns.
            sink_->disconnect(this);
            sink_->stop();
        }
        // The sink goes before the source it pulls from.
        sink_.reset();
        quelle_.reset();
        takt_.reset();
        a_.geraet_ = false;
    }

private:
    Simulationsausgabe& a_;
    std::unique_ptr<Quelle> quelle_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QTimer> takt_;
    std::vector<std::int16_t> still_;
    QElapsedTimer uhr_;
    qint64 gemischt_ = 0;
};

Simulationsausgabe::Simulationsausgabe() : mischer_(std::make_unique<sound::Mischer>()) {
    thread_.setObjectName(QStringLiteral("Klangsimulation"));
    // Arbeiter has no parent, so it can be moved to the audio thread. The destructor deletes it
    // there.
    arbeiter_ = new Arbeiter(*this);
    arbeiter_->moveToThread(&thread_);
    thread_.start(QThread::TimeCriticalPriority);
}

Simulationsausgabe::~Simulationsausgabe() {
    // Ends the output on the audio thread first. Arbeiter is then deleted on its own thread, with
    // the call blocking, before the thread quits.
    puffer_setzen({});
    Arbeiter* w = arbeiter_;
    QMetaObject::invokeMethod(w, [w] { delete w; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void Simulationsausgabe::puffer_setzen(sound::Puffersatz p) {
    bool etwas = false;
    // Slot 0 is never used; the slots run from 1 to simulation_slots.
    for (int s = 1; s <= sound::simulation_slots; ++s) {
        hat_puffer_[size_t(s)] = bool(p[size_t(s)]);
        etwas = etwas || hat_puffer_[size_t(s)];
    }
    Arbeiter* w = arbeiter_;
    QMetaObject::invokeMethod(
        w,
        [this, w, etwas, &p] {
            w->beenden();
            // Commands of the last opening go with it.
            gelesen_.store(geschrieben_.load());
            for (int s = 0; s <= sound::simulation_slots; ++s) {
                gesendet_[size_t(s)] = 0;
                angewandt_[size_t(s)] = 0;
                soll_spielen_[size_t(s)] = false;
            }
            mischer_->puffer_setzen(std::move(p));
            // An empty set leaves the output stopped.
            if (etwas) w->starten();
        },
        Qt::BlockingQueuedConnection);
}

void Simulationsausgabe::senden(Art art, int slot, int wert, bool spielen_danach) {
    if (slot < 1 || slot > sound::simulation_slots || !hat_puffer_[size_t(slot)]) return;
    const std::uint32_t n = geschrieben_.load(std::memory_order_relaxed);
    // A full queue drops the command rather than wait for the audio thread.
    if (n - gelesen_.load(std::memory_order_acquire) >= ring_groesse) return;
    // ring_groesse divides 2^32, so the slot sequence carries on unbroken when n wraps.
    ring_[n % ring_groesse] = {art, std::int16_t(slot), wert};
    ++gesendet_[size_t(slot)];
    soll_spielen_[size_t(slot)] = spielen_danach;
    // The release store publishes the entry before the reader can see the new index.
    geschrieben_.store(n + 1, std::memory_order_release);
}

void Simulationsausgabe::befehle_anwenden(sound::Mischer& m) {
    // The acquire pairs with the release in senden. Only the commands up to this snapshot are
    // applied in this pass.
    const std::uint32_t bis = geschrieben_.load(std::memory_order_acquire);
    std::uint32_t i = gelesen_.load(std::memory_order_relaxed);
    for (; i != bis; ++i) {
        const Befehl& b = ring_[i % ring_groesse];
        switch (b.art) {
            case Art::Einmal: m.abspielen(b.slot, false); break;
            case Art::Schleife: m.abspielen(b.slot, true); break;
            case Art::Stopp: m.stoppen(b.slot); break;
            case Art::Zurueck: m.zurueckspulen(b.slot); break;
            case Art::Frequenz: m.frequenz_setzen(b.slot, b.wert); break;
        }
        // The release lets spielt see the mixer state that this command produced.
        angewandt_[size_t(b.slot)].fetch_add(1, std::memory_order_release);
    }
    // Stored once after the loop, which frees the slots for senden.
    gelesen_.store(i, std::memory_order_release);
}

void Simulationsausgabe::abspielen(int slot, bool schleife) {
    senden(schleife ? Art::Schleife : Art::Einmal, slot, 0, true);
}

void Simulationsausgabe::stoppen(int slot) { senden(Art::Stopp, slot, 0, false); }

void Simulationsausgabe::zurueckspulen(int slot) {
    if (slot >= 1 && slot <= sound::simulation_slots)
        senden(Art::Zurueck, slot, 0, soll_spielen_[size_t(slot)]);
}

void Simulationsausgabe::frequenz_setzen(int slot, int hz) {
    if (hz > 0 && slot >= 1 && slot <= sound::simulation_slots)
        senden(Art::Frequenz, slot, hz, soll_spielen_[size_t(slot)]);
}

bool Simulationsausgabe::spielt(int slot) const {
    if (slot < 1 || slot > sound::simulation_slots || !hat_puffer_[size_t(slot)]) return false;
    // Commands are still pending, so the mixer lags behind. Right after abspielen, for example,
    // gesendet_ is 1 and angewandt_ is 0, and this returns true.
    if (angewandt_[size_t(slot)].load(std::memory_order_acquire) != gesendet_[size_t(slot)])
        return soll_spielen_[size_t(slot)];
    return mischer_->spielt(slot);
}

}  // namespace plattform
