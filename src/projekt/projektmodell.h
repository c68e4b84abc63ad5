#pragma once
// The project's own data that does not live in controls: the sound table, the
// output- and function-sequence records, and the project state flags.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace projekt {

constexpr int anzahl_slots = 163;

struct Soundslot {
    QString beschreibung;            // BESCHREIBUNG
    QString filename;                // FILENAME; empty = no sound
    QString laengentext;             // derived: play length as shown
    std::int32_t samplezahl = 0;     // derived: samples at 22050 Hz mono
    std::int32_t abtastrate = 0;     // derived: rate of the source file
    std::int16_t mode = 0;           // MODE 0..3
    std::int16_t ausgang = 0;        // AUSGANG: bit n-1 = output n
    std::int16_t sequenz = 0;        // SEQUENZ: bits 8..11
    std::int16_t volume = 100;       // VOLUME in percent
    QString dateidatum;              // derived: modification time of the file
};

// Slots 1..163; index 0 exists but is never used.
class Soundtabelle {
public:
    Soundslot& operator[](int slot) { return slots_.at(size_t(slot)); }
    const Soundslot& operator[](int slot) const { return slots_.at(size_t(slot)); }
    // What start-up does before a project arrives: descriptions and files empty,
    // length "0,000 s", counts, rate, mode and outputs 0.
    void beim_start_leeren();

private:
    std::array<Soundslot, anzahl_slots + 1> slots_{};
};

constexpr int anzahl_sequenzen = 8;
constexpr int a_seq_groesse = 632;
constexpr int f_seq_groesse = 112;
constexpr int seq_schritte_max = 36;

// The byte records exactly as the controller's a_seq.cfg and f_seq.cfg hold them.
struct Sequenzdaten {
    std::array<std::uint8_t, anzahl_sequenzen * a_seq_groesse> a_seq_daten{};
    std::array<std::uint8_t, anzahl_sequenzen * f_seq_groesse> f_seq_daten{};

    // Record of output sequence n (1..8) and function sequence n (1..8).
    std::uint8_t* a_seq(int n) { return a_seq_daten.data() + (n - 1) * a_seq_groesse; }
    std::uint8_t* f_seq(int n) { return f_seq_daten.data() + (n - 1) * f_seq_groesse; }
    const std::uint8_t* a_seq(int n) const { return a_seq_daten.data() + (n - 1) * a_seq_groesse; }
    const std::uint8_t* f_seq(int n) const { return f_seq_daten.data() + (n - 1) * f_seq_groesse; }

    // The default record of output sequence n: 10 steps, loop 1..10, no immediate stop,
    // no output used, levels 0, every duration code 1.
    void a_seq_standard(int n);
    // The default record of function sequence n: 10 steps, loop 1..10, mode once; every
    // step function 0, off, duration code 1.
    void f_seq_standard(int n);
    // Every sequence its default record.
    void standard_setzen();
};

// A sequence header as the controller takes it: 1 <= steps <= 36 and
// 1 <= loop start <= loop end <= steps.
bool sequenzkopf_stimmig(int schritte, int start, int ende);
// Brings a header from elsewhere (a file) into that range: the steps into 1..36, the loop
// start into 1..steps, the loop end into loop start..steps.
void sequenzkopf_klemmen(std::uint8_t& schritte, std::uint8_t& start, std::uint8_t& ende);

// A servo-sequence step as a new project and the servo-sequence resets leave it, and as
// the loader reads a missing one: home position, slowest speed.
inline const QString s_seq_pos_standard = QStringLiteral("1,500 ms");
inline const QString s_seq_speed_standard = QStringLiteral("0,1 s");

// Byte offsets inside an output-sequence record.
namespace a_seq_feld {
constexpr int schritte = 0, schleife_start = 1, schleife_ende = 2, sofortstopp = 3;
constexpr int ausgang_benutzt = 4;  // 16 bytes
constexpr int pegel = 20;           // 16 blocks of 36: output m step k at 20 + 36(m-1) + (k-1)
constexpr int dauer = 596;          // 36 duration codes
constexpr int pegel_index(int ausgang, int schritt) { return pegel + 36 * (ausgang - 1) + (schritt - 1); }
}  // namespace a_seq_feld

// Byte offsets inside a function-sequence record.
namespace f_seq_feld {
constexpr int schritte = 0, schleife_start = 1, schleife_ende = 2, modus = 3;
// Step k (1..36): function number, on/off, duration code.
constexpr int funktion(int k) { return 4 + 3 * (k - 1); }
constexpr int ein_aus(int k) { return 5 + 3 * (k - 1); }
constexpr int dauer(int k) { return 6 + 3 * (k - 1); }
}  // namespace f_seq_feld

// Program-wide project state.
// The SD card an operation works on: its root ("/media/user/CARD/", "E:/") and the volume
// the root was when the operation began (none where the system does not tell).
struct Karte {
    QString wurzel;
    std::optional<std::uint64_t> volume;
};

struct Projektzustand {
    QString projektdatei;        // current file; empty for a project never saved
    QString projektordner;       // its folder with trailing separator; empty when new
    QString projekt_startordner; // start folder of the project dialogs
    QString soundordner;         // start folder of the sound picker
    QString sequenz_ordner;      // start folder of the sequence export/import
    bool projekt_geaendert = false;
    bool laden_aktiv = false;
    bool datei_wird_gelesen = false;
    bool sd_import_aktiv = false;
    bool sounds_geaendert = false;
    // projektdatei is not the file the project was read from: an earlier module's project
    // took the new name of a file that already exists. Save asks for a name rather than
    // replace that file.
    bool datei_fremd = false;
    // The card of the SD command running; its writes are held to that volume.
    std::optional<Karte> laufende_karte;
};

// Window caption: the version alone for a new project, else version " - " file name.
QString fenstertitel(const QString& tonarix_version, const QString& projektdatei);

// Text of the project-folder label: "&" doubled, and one blank inserted after the
// last folder separator before the point where the text grows wider than the label,
// so the label's word wrap breaks after a folder name.
QString ordner_beschriftung(const QString& projektordner, int label_breite,
                            const std::function<int(const QString&)>& textbreite);

}  // namespace projekt
