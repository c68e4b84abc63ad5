#pragma once
// The configuration image: the 2705 bytes of config.cfg from which the controller reads
// its whole configuration. It is rebuilt from scratch from the project whenever it is
// written to the card or sent over the cable.
//
// konfiguration_erstellen(h) reads the window's settings into plain values
// (abbildquelle) and builds the image from them (abbild_bauen); the drive-sound table
// (fahrsoundtabelle.h) is one of its stages. A value that does not fit its place after
// its encoding ends the build with an Abbildfehler; h.fehler_status then names the stage
// (100..106, or 200..203 inside the drive-sound table).

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

constexpr int abbild_groesse = 2705;
using Konfigurationsabbild = std::array<std::uint8_t, abbild_groesse>;

// The full-throttle volume increase in percent for each entry of its list (CV211), as
// byte 211 carries it; the list is labelled with these values.
inline constexpr std::array<int, 7> vollgas_lautstaerke{0, 20, 35, 50, 60, 70, 80};

// Every CV 0..1087 as the catalogue reads it (a field's number, a list index, a
// function number, a bit sum, a slider position, a mask); 0 where there is no key.
using Cvwerte = std::array<double, 1088>;

// A value that does not fit its place in the image. The number and text go into the
// State/Error box; `stelle` is the image offset concerned.
class Abbildfehler : public std::runtime_error {
public:
    explicit Abbildfehler(int stelle);
    static constexpr int nummer = 6;
    int stelle;
    QString text() const;
};

// What the image is built from, as plain values.
struct Abbildquelle {
    // CV090 and CV400 hold the list index of the module type here, not its stored code;
    // CV096, CV212 and CV213 are read as decimal numbers with either separator.
    Cvwerte cv{};
    std::array<int, 3> version{1, 0, 0};
    // The two servos of the infrared module (cmb_servo_direkt(0), (1)): their lists
    // count for the channel-free flags, though no key stores them.
    std::array<int, 2> ir_servo_kanal{};
    // Servo sequences 1 and 2, steps 1..10 (index 0 unused): position in ms, time in s.
    std::array<std::array<double, 2>, 11> s_seq_pos_ms{};
    std::array<std::array<double, 2>, 11> s_seq_zeit_s{};
    // Some function picker holds function 45 or 46 (light switch up or down).
    bool lichtschalter_funktion = false;
    struct Slot {
        bool datei = false;
        int mode = 0;
        std::uint16_t ausgang = 0;
        std::uint16_t sequenz = 0;
    };
    std::array<Slot, 164> soundslots{};  // 1..163
};

// The setting behind byte `stelle` as the window shows it now, for the user to change:
// language text 711 with the caption of its control (a box's own, else the one beside
// it), then language text 750 with the tab of the configuration page and the frame it
// stands in, one line each. Empty for a byte no setting stands for.
QString einstellung_von_byte(hauptfenster::Hauptfenster& h, int stelle);
// What an image error says in its box: the byte, then the setting behind it.
QString abbildfehler_text(hauptfenster::Hauptfenster& h, const Abbildfehler& e);

// The settings of the window as the builder reads them.
Abbildquelle abbildquelle(hauptfenster::Hauptfenster& h);

// Builds the whole image from q: clears it, then runs the stages in order, setting
// fehler_status to each stage's code; `fahrsound` runs the drive-sound table as
// stage 104. Throws Abbildfehler.
void abbild_bauen(const Abbildquelle& q, Konfigurationsabbild& a, int& fehler_status,
                  const std::function<void()>& fahrsound);

// Commits the sequences shown in their editors, then rebuilds h.konfigurationsabbild.
// Throws Abbildfehler; the image is then partly built.
void konfiguration_erstellen(hauptfenster::Hauptfenster& h);

// Builds the image and stores it as the file `pfad` (through a temporary file). A
// failure is shown in the State/Error box and leaves no new file; returns whether the
// file was written.
bool konfiguration_speichern(hauptfenster::Hauptfenster& h, const QString& pfad);

// A decimal value as a whole number, halves to the even neighbour. Values within
// 5e-7 of a half count as that half, so that 1.015 * 100 rounds as 101.5 does.
// Throws Abbildfehler(stelle) outside [min, max].
std::int64_t ganzzahl(double wert, std::int64_t min, std::int64_t max, int stelle);

}  // namespace sound
