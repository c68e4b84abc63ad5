#pragma once
// The program's one reader of WAV headers, and the conversion of WAV sample data into the
// controller's raw sounds: 16-bit signed little-endian mono samples at 22050 Hz with the
// slot's volume applied. Plain C++ over byte blocks (the reader also over an open file),
// so the whole of a long sound never has to be in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace sound {

// Source bytes converted in one step; a multiple of every frame size, so only the last
// block of a sound can end inside a frame.
constexpr std::int64_t wav_blockgroesse = 5120000;
// A block is read and converted in pieces of this size, which stay in the processor's
// cache; also a multiple of every frame size.
constexpr std::int64_t wav_lesestueck = 256 * 1024;

// Format codes of the "fmt " chunk.
constexpr int wav_pcm = 1;
constexpr int wav_gleitkomma = 3;
constexpr int wav_extensible = 0xFFFE;

// What the RIFF chunks of a WAV file say. The chunks are walked from byte 12 (id, 32-bit
// size, padded to an even length) until "fmt " and "data" are both found, wherever they
// stand; nothing after them is read.
struct WavKopf {
    bool riff = false;          // the first four bytes read "RIFF" in any letter case
    bool rf64 = false;          // "RF64" instead: 64-bit sizes in a "ds64" chunk
    bool lesefehler = false;    // the source failed to read (not: it ended)
    bool fmt_gefunden = false;  // a whole "fmt " chunk of at least 16 bytes
    // The format code; for EXTENSIBLE the sub-format's code when its GUID is one of the
    // standard ones (xxxxxxxx-0000-0010-8000-00AA00389B71), else it stays 0xFFFE.
    int format = 0;
    int kanaele = 0;
    std::int64_t abtastrate = 0;
    int bits = 0;
    bool data_gefunden = false;     // a "data" chunk header reached by the walk
    std::int64_t datengroesse = 0;  // its size as written, 0..2^32-1; may run past the end
    std::int64_t datenbeginn = 0;   // offset of the first sample byte
    std::int64_t dateigroesse = 0;
};

// Reads up to n bytes at offset pos into ziel; gives how many were read (fewer only at
// the end of the source) or -1 on a read error.
using WavQuelle = std::function<std::int64_t(std::int64_t pos, std::uint8_t* ziel, std::int64_t n)>;

// Reads chunk headers and the "fmt " chunk only, seeking over everything else, so a file
// of any size costs a few small reads; a source that ends mid-header gives what was found
// up to there.
WavKopf wav_kopf_lesen(const WavQuelle& lesen, std::int64_t groesse);
// The same over bytes in memory, and over an open file (a read error sets lesefehler).
WavKopf wav_kopf_lesen(const std::uint8_t* daten, std::size_t laenge);
WavKopf wav_kopf_lesen(QIODevice& datei);

// Why the controller cannot take a file, in the order the WAV check reports it.
enum class WavMangel {
    keiner,
    kein_riff,   // no RIFF file (RF64 is told apart by WavKopf::rf64)
    ohne_fmt,    // no whole "fmt " chunk before the end: a damaged file
    kein_pcm,    // samples coded in another format (WavKopf::format)
    kanaele,     // not 1 or 2
    abtastrate,  // not 22050 or 44100 Hz
    bits,        // not 8 or 16
    daten,       // no "data" chunk, or one that runs past the end of the file or 2^31 bytes
};
WavMangel wav_mangel(const WavKopf& k);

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
