#pragma once
// The sound simulation's own mixer: one voice per sound slot, each a whole WAV held in
// memory, summed into 16-bit stereo at 44100 Hz. It renders on demand (offline in tests,
// on the audio thread in the program) and never reads files, allocates or locks while it
// mixes; the buffers are loaded before, at each opening of the window.

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace sound {

constexpr int misch_rate = 44100;
constexpr int simulation_slots = 163;

// A sound as the mixer plays it: 16-bit samples, interleaved when stereo.
struct Klangpuffer {
    std::vector<std::int16_t> proben;
    int kanaele = 1;
    int rate = 22050;
    std::int64_t frames() const { return kanaele ? std::int64_t(proben.size()) / kanaele : 0; }
};

// One opening's buffers, by slot (index 0 unused); empty where a slot has none.
using Puffersatz = std::array<std::shared_ptr<const Klangpuffer>, simulation_slots + 1>;

// Reads a PCM WAV of 8 or 16 bits, mono or stereo, 22050 or 44100 Hz. False with the
// reason in fehler for a file that cannot be read or another format.
bool klangpuffer_laden(const QString& pfad, Klangpuffer& p, QString& fehler);

// The sound device as the simulation window uses it, slot by slot. A slot without a
// buffer plays as a sound of no length: it never reports playing.
class Simulationsklang {
public:
    virtual ~Simulationsklang() = default;
    // The buffers of one opening; every voice stopped at its start. An empty set ends
    // the opening (nothing plays afterwards).
    virtual void puffer_setzen(Puffersatz p) = 0;
    // Once or looping. A voice that plays goes on from where it is: looping it makes it
    // loop, once lets it end at the end of its pass.
    virtual void abspielen(int slot, bool schleife) = 0;
    // Stops; the position stays, so playing again resumes.
    virtual void stoppen(int slot) = 0;
    virtual void zurueckspulen(int slot) = 0;
    // Playback rate in Hz; the position goes on from where it was.
    virtual void frequenz_setzen(int slot, int hz) = 0;
    virtual bool spielt(int slot) const = 0;
};

// The mixer itself; its commands act at once. On the audio thread the commands arrive
// through a queue and mischen() runs there; spielt() may be read from another thread.
class Mischer : public Simulationsklang {
public:
    // Every voice at −10 dB: 10^(−1/2) as a 16.16 factor.
    static constexpr std::int32_t pegel = 20724;

    Mischer();
    void puffer_setzen(Puffersatz p) override;
    void abspielen(int slot, bool schleife) override;
    void stoppen(int slot) override;
    void zurueckspulen(int slot) override;
    void frequenz_setzen(int slot, int hz) override;
    bool spielt(int slot) const override;

    // Writes frames stereo frames (left, right) into ziel.
    void mischen(std::int16_t* ziel, int frames);
    // Frames of the voice's source played so far in its pass (for tests).
    double position(int slot) const;

private:
    struct Stimme {
        const Klangpuffer* puffer = nullptr;
        std::uint64_t pos = 0;   // source frames, 32.32 fixed point
        std::uint64_t schritt = 0;
        std::atomic<bool> laeuft{false};
        bool schleife = false;
    };
    void block(std::int16_t* ziel, int frames);
    Puffersatz puffer_;
    std::array<Stimme, simulation_slots + 1> stimmen_;
};

}  // namespace sound
