#pragma once
// WAV headers and the conversion of WAV sample data into the controller's raw sounds:
// 16-bit signed little-endian mono samples at 22050 Hz with the slot's volume applied.
// Plain C++ over byte blocks, so the whole of a long sound never has to be in memory.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

// How much of a WAV file the header is looked for in.
constexpr std::size_t wav_kopf_laenge = 5000;
// Source bytes converted in one step; a multiple of every frame size, so only the last
// block of a sound can end inside a frame.
constexpr std::int64_t wav_blockgroesse = 5120000;
// A block is read and converted in pieces of this size, which stay in the processor's
// cache; also a multiple of every frame size.
constexpr std::int64_t wav_lesestueck = 256 * 1024;

struct WavKopf {
    bool riff = false;          // the first four bytes read "RIFF" in any letter case
    int kanaele = 0;            // 16-bit value at offset 22
    std::int64_t abtastrate = 0;  // 32-bit value at offset 24
    int bits = 0;               // 16-bit value at offset 34
    bool data_gefunden = false;   // a "data" mark with its four size bytes lies in the header
    std::int32_t datengroesse = 0;  // signed size after the first "data"
    std::int64_t datenbeginn = 0;   // offset of the first sample byte
};

// Reads the header values from the first bytes of a file (up to wav_kopf_laenge; fewer
// when the file is shorter). Values beyond the bytes given read as 0.
WavKopf wav_kopf_lesen(const std::uint8_t* daten, std::size_t laenge);

// The format the controller takes: 1 or 2 channels, 22050 or 44100 Hz, 8 or 16 bits.
bool format_akzeptiert(int kanaele, std::int64_t abtastrate, int bits);

// Samples of the 22050 Hz mono sound made from `datengroesse` bytes: halved (halves to
// the even neighbour) once for stereo, once for 16 bits and once for 44100 Hz.
std::int32_t samplezahl_von(std::int32_t datengroesse, int kanaele, std::int64_t abtastrate,
                            int bits);

// Streaming converter of one sound. Feed the sample data in pieces of any size with
// block(); ende() converts what is left of an incomplete step. The output is the same
// however the data are cut into pieces.
//
// 8-bit bytes b become b * 256 - 32768; means (stereo, 44100 Hz) round halves to even; a
// lone value or frame at the end of a 44100 Hz sound is used twice. An incomplete frame
// at the end (an odd byte of 16-bit data, half a stereo frame) gives no sample. With a
// volume other than 100 % every sample is scaled, rounded halves to even and clipped to
// the 16-bit range; each clip is counted.
class Umwandler {
public:
    // Only formats that format_akzeptiert() takes.
    Umwandler(int kanaele, std::int64_t abtastrate, int bits, int volume);

    // Writes the raw bytes (little-endian 16-bit samples) of the data to ziel, which holds
    // at least max_ausgabe(laenge) bytes; returns how many were written.
    std::size_t block(const std::uint8_t* daten, std::size_t laenge, std::uint8_t* ziel);
    std::size_t ende(std::uint8_t* ziel);
    // The most bytes block() writes for a piece of this length, and ende() at most 2.
    std::size_t max_ausgabe(std::size_t laenge) const { return (laenge / std::size_t(schritt_) + 1) * 2; }

    // The same, appending to a vector.
    void block(const std::uint8_t* daten, std::size_t laenge, std::vector<std::uint8_t>& aus);
    void ende(std::vector<std::uint8_t>& aus);

    std::int64_t clips() const { return clips_; }
    // Source bytes that form one output step (1, 2, 4 or 8).
    int schritt() const { return schritt_; }

private:
    template <class Stufe>
    void umwandeln(const std::uint8_t* p, std::size_t schritte, std::uint8_t* ziel);
    void schritte_umwandeln(const std::uint8_t* p, std::size_t schritte, std::uint8_t* ziel);
    int format_;
    int schritt_;
    int volume_;
    std::int64_t clips_ = 0;
    std::uint8_t rest_[8] = {};
    int rest_laenge_ = 0;
};

}  // namespace sound
