#pragma once
// The sound simulation's output: our mixer on a thread of its own, feeding a QAudioSink
// that lives on that thread too (the sink pulls on the thread it lives on, so a busy
// window cannot starve it). Commands cross from the window's thread through a queue the
// mixer reads without waiting; mixing reads no file and allocates nothing. Without an
// audio device the mixer runs on the clock and nothing is heard.

#include "sound/mischer.h"

#include <QThread>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace plattform {

class Simulationsausgabe : public sound::Simulationsklang {
public:
    Simulationsausgabe();
    ~Simulationsausgabe() override;

    // Starts the output with the buffers of one opening, or (an empty set) ends it;
    // returns once the audio thread has done so.
    void puffer_setzen(sound::Puffersatz p) override;
    void abspielen(int slot, bool schleife) override;
    void stoppen(int slot) override;
    void zurueckspulen(int slot) override;
    void frequenz_setzen(int slot, int hz) override;
    bool spielt(int slot) const override;

    // Whether the output reaches an audio device (else it runs silently).
    bool hat_geraet() const { return geraet_.load(); }
    // Times the device ran dry while the output ran.
    int unterlaeufe() const { return unterlaeufe_.load(); }

    enum class Art : std::uint8_t { Einmal, Schleife, Stopp, Zurueck, Frequenz };
    struct Befehl {
        Art art = Art::Stopp;
        std::int16_t slot = 0;
        std::int32_t wert = 0;
    };

private:
    class Arbeiter;
    friend class Arbeiter;
    void senden(Art art, int slot, int wert, bool spielen_danach);
    // Runs on the audio thread: every command queued so far.
    void befehle_anwenden(sound::Mischer& m);

    static constexpr std::uint32_t ring_groesse = 8192;
    std::array<Befehl, ring_groesse> ring_{};
    std::atomic<std::uint32_t> geschrieben_{0};
    std::atomic<std::uint32_t> gelesen_{0};
    // Per slot: commands sent (window thread) and applied (audio thread); while they
    // differ the slot is what the last command made it.
    std::array<std::uint32_t, sound::simulation_slots + 1> gesendet_{};
    std::array<std::atomic<std::uint32_t>, sound::simulation_slots + 1> angewandt_{};
    std::array<bool, sound::simulation_slots + 1> soll_spielen_{};
    std::array<bool, sound::simulation_slots + 1> hat_puffer_{};
    std::atomic<bool> geraet_{false};
    std::atomic<int> unterlaeufe_{0};

    std::unique_ptr<sound::Mischer> mischer_;
    QThread thread_;
    Arbeiter* arbeiter_ = nullptr;
};

}  // namespace plattform
