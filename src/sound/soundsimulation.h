#pragma once
// The sound simulation window frm_soundsimulation: two throttle sliders drive drive
// sounds 1 and 2 through the drive-sound table, 30 buttons (and the keys 0..9, F1..F10)
// play the extra sounds. Made per use and shown modally; every opening loads the sounds
// again from their files. The 10 ms engine is in simulationsmotor.cpp.
//
// A player that waits for its sound to end does not block: it leaves a pending step that
// the next tick runs once the slot has stopped, so the engine keeps ticking meanwhile.

#include "formular/formular.h"
#include "sound/mischer.h"

#include <functional>
#include <memory>
#include <vector>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// Files of this size or more get no buffer (and the extra-sound player refuses them).
constexpr qint64 groesste_simulationsdatei = 160000000;

class Soundsimulation : public formular::Formular {
public:
    // klang: the sound device; nullptr gives a mixer of the window's own that the ticks
    // advance by 10 ms each, silently (tests, and a program without audio output).
    Soundsimulation(hauptfenster::Hauptfenster& h, Simulationsklang* klang);
    ~Soundsimulation() override;

    hauptfenster::Hauptfenster& h;
    // The window's own mixer when no device was given.
    std::unique_ptr<Mischer> eigener_mischer;
    Simulationsklang& klang;
    Puffersatz puffer;

    formular::Rahmen& fra_fahrsound;
    formular::Rahmen& fra_fahrsound_2;
    formular::Rahmen& fra_zusatzsound;
    formular::Schieberegler& sli_speed;
    formular::Schieberegler& sli_speed_2;
    formular::Schaltflaeche& cmd_fahrsound;
    formular::Schaltflaeche& cmd_fahrsound_2;
    formular::Bezeichnung& line_null;  // the neutral marks: 2-pixel green bars
    formular::Bezeichnung& line_null_2;
    formular::Steuerfeld<formular::Bezeichnung> lab_sound_sim;
    formular::Bezeichnung& lab_speed;
    formular::Bezeichnung& lab_sound_fs;
    formular::Bezeichnung& lab_freq;
    formular::Bezeichnung& lab_speed_2;
    formular::Bezeichnung& lab_sound_fs_2;
    formular::Bezeichnung& lab_freq_2;
    formular::Steuerfeld<formular::Schaltflaeche> cmd_zusatzsound;
    formular::Bezeichnung& lab_sound;
    formular::Schaltflaeche& cmd_exit;
    formular::Zeitgeber& Timer1;

    // Channel 1 (drive sound 1) and channel 2 (drive sound 2).
    bool fahrsound_an = false;
    bool fahrsound_2_an = false;
    int aktueller_slot = 0;
    int aktueller_slot_2 = 0;
    std::array<bool, 2> gehalten{};
    std::array<bool, 30> gedrueckt{};
    // Buttons 0 and 1 while their end part plays after release.
    std::array<bool, 2> ende_laeuft{};

    // The engine's state.
    int gas = 0, gas_vorher = 0, abstand_vorher = 0;
    int beschleunigung = 0, beschleunigung_vorher = 0, takt = 0;
    int gas_2 = 0, nullpunkt_2 = 0;
    bool fahrt_2_aktiv = false, stand_2_aktiv = false;

    // The CVs the engine reads, taken at opening (the main window cannot change them
    // while this modal window is open): thresholds 12, 13, 204, channel list 95 of drive
    // sound 2, its dead band 97 and top speed 98.
    int cv12 = 0, cv13 = 0, cv204 = 0, cv95 = 0;
    struct Dezimal {
        std::int64_t zaehler = 0;
        std::int64_t nenner = 1;
    } cv97, cv98;

    // A pending step: when slot has stopped, danach runs (once, from a tick).
    struct Warten {
        int slot = 0;
        int kanal = 0;  // 1, 2 for the drive-sound channels, 0 for an extra sound
        std::function<void()> danach;
    };
    std::vector<Warten> wartende;
    bool geschlossen = false;
};

// mnu_hilfe_soundsimulation: the window, modally, until it closes.
void soundsimulation_oeffnen(hauptfenster::Hauptfenster& h);

// Form_Load: devices, texts, buffers, the drive-sound table, the neutral marks, the
// timer. False after the load error box (the window is closed then).
bool soundsimulation_laden(Soundsimulation& f);
void soundsimulation_schliessen(Soundsimulation& f);

// The players (a slot without a file name is ignored). warten: the slot's end is a
// pending step that clears the channel and then runs danach.
void fahrsound_abspielen(Soundsimulation& f, int slot, bool schleife, bool warten = false,
                         std::function<void()> danach = {});
void fahrsound_2_abspielen(Soundsimulation& f, int slot, bool schleife, bool warten = false,
                           std::function<void()> danach = {});
// melden: a file too large is refused with a box; from the engine or a pending step the
// slot stays silent instead, so no box stacks up under the timer.
void zusatzsound_abspielen(Soundsimulation& f, int slot, bool schleife, bool warten = false,
                           bool melden = false, std::function<void()> danach = {});
void fahrsound_stoppen(Soundsimulation& f, int slot, int kanal);
void sound_stoppen(Soundsimulation& f, int slot);

// Buttons and keys.
void cmd_fahrsound_klick(Soundsimulation& f);
void cmd_fahrsound_2_klick(Soundsimulation& f);
void zusatzsound_runter(Soundsimulation& f, int i);
void zusatzsound_hoch(Soundsimulation& f, int i);
// The button a key stands for, -1 for none.
int taste_zu_knopf(int code);

// The engine (simulationsmotor.cpp): one tick of Timer1, and the sliders' scroll rules.
void simulation_tick(Soundsimulation& f);
void sli_speed_scroll(Soundsimulation& f);
void sli_speed_2_scroll(Soundsimulation& f);
// The pending steps whose slot has stopped run now.
void wartende_pruefen(Soundsimulation& f);

// Exact decimal arithmetic of the engine: "1,10" is 110 / 100; halves round to even.
using Dezimalwert = Soundsimulation::Dezimal;
Dezimalwert dezimal_lesen(const QString& text);
std::int64_t gerade_runden(std::int64_t zaehler, std::int64_t nenner);
// (CV96 − 1) × 255 + 1 rounded, kept within the slider's 0..255.
int nullpunkt_2_aus(const QString& cv96);
// abtastrate × 136 / pitch rounded; 0 for pitch 0 (no frequency).
int frequenz_aus_tonhoehe(int abtastrate, int tonhoehe);

}  // namespace sound
