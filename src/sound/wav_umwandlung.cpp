/*
 * Reads the header chunks of a WAV file and converts PCM sample bytes into 16-bit mono 22050 Hz
 * samples with a volume applied. All three wav_kopf_lesen overloads hand a reader callback to the
 * callback version, which fills a WavKopf that wav_mangel then judges in a fixed order. Umwandler
 * turns its format into a number 0..7 once, and schritte_umwandeln dispatches on it to one of
 * eight Stufe instantiations. block() keeps the bytes of an unfinished step in rest_ between
 * calls, and ende() must come last to use or drop them.
 */
#include "sound/wav_umwandlung.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace sound {

namespace {

// Byte order is built up explicitly, so the result is the same on any host.
std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// Folds ASCII capitals only, which is all a chunk id needs.
char klein(std::uint8_t c) { return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// Sums of two or four values divided with halves to the even neighbour; >> floors.
inline std::int32_t mittel2(std::int32_t summe) {
    // The shift floors even for negative sums, e.g. 3 gives 2 (1.5 to even), 5 gives 2 (2.5 to
    // even) and -3 gives -2 (-1.5 to even).
    const std::int32_t q = summe >> 1;
    return (summe & 1) ? q + (q & 1) : q;
}
inline std::int32_t mittel4(std::int32_t summe) {
    // With remainder 3 the quarter .75 rounds up, 2 is a half and goes to the even neighbour, and
    // 1 is .25 and rounds down; e.g. 6 gives 2 and 10 gives 2.
    const std::int32_t q = summe >> 2;
    switch (summe & 3) {
        case 3: return q + 1;
        case 2: return q + (q & 1);
        default: return q;
    }
}

// Unsigned 8-bit data centred on 128 become signed 16-bit values: 0 gives -32768, 128 gives 0 and
// 255 gives 32512.
inline std::int32_t wert8(std::uint8_t b) { return std::int32_t(b) * 256 - 32768; }
inline std::int32_t wert16(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::int16_t w;
        std::memcpy(&w, p, 2);
        return w;
    } else {
        // The two bytes are assembled as unsigned, then reinterpreted as signed.
        return std::int16_t(std::uint16_t(le16(p)));
    }
}

inline void schreiben(std::uint8_t* ziel, std::int32_t s) {
    // Little-endian on every platform; one 16-bit store where the processor is so.
    const std::uint16_t w = std::uint16_t(s);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(ziel, &w, 2);
    } else {
        ziel[0] = std::uint8_t(w & 0xFF);
        ziel[1] = std::uint8_t(w >> 8);
    }
}

// sample * volume / 100 with halves to even, clipped to 16 bits.
inline std::int32_t skalieren(std::int32_t s, std::int32_t volume, std::int64_t& clips) {
    // Division truncates toward zero, so a negative remainder is moved into 0..99 to floor first;
    // e.g. s = -3 at volume 50 gives v = -150, q = -2, r = 50, and the even q stays -2.
    const std::int64_t v = std::int64_t(s) * volume;
    std::int64_t q = v / 100, r = v % 100;
    if (r < 0) {
        q -= 1;
        r += 100;
    }
    if (r > 50 || (r == 50 && (q & 1))) ++q;
    if (q > 32767) {
        ++clips;
        return 32767;
    }
    if (q < -32768) {
        ++clips;
        return -32768;
    }
    return std::int32_t(q);
}

// Format numbers: bit 0 stereo, bit 1 44100 Hz, bit 2 16 bits.
constexpr int f_stereo = 1, f_44100 = 2, f_16bit = 4;

// F is the format number; werte counts the source values averaged into one output sample and
// schritt the source bytes of that step, e.g. F = 7 (stereo, 44100 Hz, 16 bits) gives 4 values in
// 8 bytes.
template <int F>
struct Stufe {
    static constexpr bool stereo = F & f_stereo;
    static constexpr bool hoch = F & f_44100;
    static constexpr bool breit = F & f_16bit;
    static constexpr int werte = (stereo ? 2 : 1) * (hoch ? 2 : 1);
    static constexpr int schritt = werte * (breit ? 2 : 1);

    static std::int32_t wert(const std::uint8_t* p, int i) {
        if constexpr (breit) return wert16(p + 2 * i);
        else return wert8(p[i]);
    }
    // Averages the values of one step: left and right, two successive values at 44100 Hz, or both
    // frames of both channels.
    static std::int32_t sample(const std::uint8_t* p) {
        if constexpr (werte == 1) return wert(p, 0);
        else if constexpr (werte == 2) return mittel2(wert(p, 0) + wert(p, 1));
        else return mittel4(wert(p, 0) + wert(p, 1) + wert(p, 2) + wert(p, 3));
    }
};

}  // namespace

namespace {

// A chunk id in any letter case; id is given in lower case.
bool ist_id(const std::uint8_t* p, const char* id) {
    for (int i = 0; i < 4; ++i)
        if (klein(p[i]) != id[i]) return false;
    return true;
}

// True when all four bytes are printable ASCII; this is what tells a chunk id apart from sample
// bytes.
bool id_lesbar(const std::uint8_t* p) {
    return std::all_of(p, p + 4, [](std::uint8_t c) { return c >= 0x20 && c <= 0x7E; });
}

// The standard sub-format GUIDs after their first four bytes, as stored (little-endian fields).
constexpr std::uint8_t guid_basis[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Real files have a handful of chunks before the samples; a file of millions of empty
// chunks is not walked to its end.
constexpr int max_chunks = 65536;

}  // namespace

WavKopf wav_kopf_lesen(const WavQuelle& lesen, std::int64_t groesse) {
    WavKopf k;
    k.dateigroesse = groesse;
    // Bytes beyond what was read stay 0.
    auto holen = [&](std::int64_t pos, std::uint8_t* ziel, std::int64_t n) -> std::int64_t {
        // The zero fill means a short read leaves defined bytes. After a read error every later
        // call gives 0, so the walk stops at its next header.
        std::memset(ziel, 0, std::size_t(n));
        if (k.lesefehler || pos >= groesse) return 0;
        const std::int64_t r = lesen(pos, ziel, std::min(n, groesse - pos));
        if (r < 0) k.lesefehler = true;
        return std::max<std::int64_t>(r, 0);
    };
    std::uint8_t marke[4];
    if (holen(0, marke, 4) < 4) return k;
    k.riff = ist_id(marke, "riff");
    // An RF64 file is marked but leaves riff false, so the function returns here without reading
    // chunks.
    k.rf64 = ist_id(marke, "rf64");
    if (!k.riff) return k;

    // The walk starts after the RIFF id, the size and the form type; those last four bytes are not
    // compared.
    std::int64_t pos = 12;
    for (int i = 0; i < max_chunks && !(k.fmt_gefunden && k.data_gefunden); ++i) {
        std::uint8_t c[8];
        if (holen(pos, c, 8) < 8) break;
        const std::int64_t laenge = std::int64_t(le32(c + 4));
        const std::int64_t inhalt = pos + 8;
        // The size of "data" is not checked against the file end here. If it runs past the end,
        // the next header read falls short and the loop ends. Only the first "data" chunk is kept.
        if (ist_id(c, "data")) {
            // Its size is judged by the caller: the walk goes on past it only for a
            // "fmt " behind the samples.
            if (!k.data_gefunden) {
                k.data_gefunden = true;
                k.datengroesse = laenge;
                k.datenbeginn = inhalt;
            }
        } else if (inhalt + laenge > groesse) {
            break;  // a chunk that runs past the end: the file is cut off or broken
        } else if (ist_id(c, "fmt ") && !k.fmt_gefunden) {
            // Forty bytes hold an EXTENSIBLE "fmt "; a shorter chunk reads only its own length and
            // the rest stays zero.
            std::uint8_t f[40];
            const std::int64_t n = std::min<std::int64_t>(laenge, sizeof f);
            // A "fmt " shorter than 16 bytes ends the walk with fmt_gefunden false.
            if (laenge < 16 || holen(inhalt, f, n) < n) break;
            k.fmt_gefunden = true;
            k.format = int(le16(f));
            k.kanaele = int(le16(f + 2));
            k.abtastrate = std::int64_t(le32(f + 4));
            k.bits = int(le16(f + 14));
            // Bytes 24..27 start the sub-format GUID and hold its format code; the other twelve
            // are compared with the standard tail. The code must fit in 16 bits to stand in for
            // the format, e.g. sub-format 1 makes the file plain PCM.
            if (k.format == wav_extensible && n >= 40 && std::equal(guid_basis, guid_basis + 12, f + 28) &&
                le32(f + 24) <= 0xFFFF)
                k.format = int(le32(f + 24));
        }
        std::int64_t weiter = inhalt + laenge + (laenge & 1);
        // Some writers leave out the pad byte after an odd chunk: where the padded place
        // holds no chunk id but the place without the pad does, the chunk is taken unpadded.
        if ((laenge & 1) && weiter < groesse) {
            std::uint8_t ids[5];
            if (holen(weiter - 1, ids, 5) == 5 && !id_lesbar(ids + 1) && id_lesbar(ids)) --weiter;
        }
        pos = weiter;
    }
    return k;
}

WavKopf wav_kopf_lesen(const std::uint8_t* daten, std::size_t laenge) {
    return wav_kopf_lesen(
        [daten](std::int64_t pos, std::uint8_t* ziel, std::int64_t n) {
            // holen has already cut n to the bytes left before groesse, so the copy stays inside
            // the block.
            std::memcpy(ziel, daten + pos, std::size_t(n));
            return n;
        },
        std::int64_t(laenge));
}

WavKopf wav_kopf_lesen(QIODevice& datei) {
    return wav_kopf_lesen(
        [&datei](std::int64_t pos, std::uint8_t* ziel, std::int64_t n) -> std::int64_t {
            // A failed seek or read gives -1, which sets lesefehler; a read of 0 bytes ends the
            // loop as the end of the device.
            if (!datei.seek(pos)) return -1;
            std::int64_t gelesen = 0;
            while (gelesen < n) {
                const qint64 r = datei.read(reinterpret_cast<char*>(ziel) + gelesen, n - gelesen);
                if (r < 0) return -1;
                if (r == 0) break;
                gelesen += r;
            }
            return gelesen;
        },
        datei.size());
}

WavMangel wav_mangel(const WavKopf& k) {
    if (!k.riff) return WavMangel::kein_riff;
    if (!k.fmt_gefunden) return WavMangel::ohne_fmt;
    if (k.format != wav_pcm) return WavMangel::kein_pcm;
    if (k.kanaele != 1 && k.kanaele != 2) return WavMangel::kanaele;
    if (k.abtastrate != 22050 && k.abtastrate != 44100) return WavMangel::abtastrate;
    if (k.bits != 8 && k.bits != 16) return WavMangel::bits;
    // The size must fit the int32 that samplezahl_von takes, and the samples must end inside the
    // file.
    if (!k.data_gefunden || k.datengroesse > std::numeric_limits<std::int32_t>::max() ||
        k.datenbeginn + k.datengroesse > k.dateigroesse)
        return WavMangel::daten;
    return WavMangel::keiner;
}

bool format_akzeptiert(int kanaele, std::int64_t abtastrate, int bits) {
    return (kanaele == 1 || kanaele == 2) && (abtastrate == 22050 || abtastrate == 44100) &&
           (bits == 8 || bits == 16);
}

std::int32_t samplezahl_von(std::int32_t datengroesse, int kanaele, std::int64_t abtastrate,
                            int bits) {
    std::int32_t n = datengroesse;
    // Every halving rounds like mittel2. E.g. 1001 bytes of 16-bit stereo at 44100 Hz: 1001 gives
    // 500 (500.5 to even), then 250, then 125; block() makes the same 125 steps of 8 bytes and
    // leaves 1 byte that ende() drops.
    auto halbieren = [&n] { n = mittel2(n); };
    if (kanaele == 2) halbieren();
    if (bits == 16) halbieren();
    if (abtastrate == 44100) halbieren();
    return n;
}

Umwandler::Umwandler(int kanaele, std::int64_t abtastrate, int bits, int volume)
    : volume_(volume) {
    // Rejecting other formats here keeps format_ within 0..7 and schritt_ within 1..8 for the rest
    // of the object's life.
    if (!format_akzeptiert(kanaele, abtastrate, bits))
        throw std::invalid_argument("WAV format the controller cannot play");
    format_ = (kanaele == 2 ? f_stereo : 0) | (abtastrate == 44100 ? f_44100 : 0) |
              (bits == 16 ? f_16bit : 0);
    // Equals Stufe<format_>::schritt, e.g. stereo 8-bit at 44100 Hz gives 2 × 2 × 1 = 4.
    schritt_ = (kanaele == 2 ? 2 : 1) * (abtastrate == 44100 ? 2 : 1) * (bits == 16 ? 2 : 1);
}

template <class S>
void Umwandler::umwandeln(const std::uint8_t* p, std::size_t schritte, std::uint8_t* ziel) {
    // At 100 % the samples are written unscaled, so no rounding or clipping can occur.
    if (volume_ == 100) {
        for (std::size_t i = 0; i < schritte; ++i) schreiben(ziel + 2 * i, S::sample(p + S::schritt * i));
    } else {
        std::int64_t clips = 0;
        for (std::size_t i = 0; i < schritte; ++i)
            schreiben(ziel + 2 * i, skalieren(S::sample(p + S::schritt * i), volume_, clips));
        clips_ += clips;
    }
}

void Umwandler::schritte_umwandeln(const std::uint8_t* p, std::size_t schritte, std::uint8_t* ziel) {
    // Choosing the instantiation once per call keeps format tests out of the per-sample loop.
    switch (format_) {
        case 0: umwandeln<Stufe<0>>(p, schritte, ziel); break;
        case 1: umwandeln<Stufe<1>>(p, schritte, ziel); break;
        case 2: umwandeln<Stufe<2>>(p, schritte, ziel); break;
        case 3: umwandeln<Stufe<3>>(p, schritte, ziel); break;
        case 4: umwandeln<Stufe<4>>(p, schritte, ziel); break;
        case 5: umwandeln<Stufe<5>>(p, schritte, ziel); break;
        case 6: umwandeln<Stufe<6>>(p, schritte, ziel); break;
        case 7: umwandeln<Stufe<7>>(p, schritte, ziel); break;
    }
}

std::size_t Umwandler::block(const std::uint8_t* daten, std::size_t laenge, std::uint8_t* ziel) {
    if (laenge == 0) return 0;
    std::size_t geschrieben = 0;
    // First complete the step that the previous piece left open.
    if (rest_laenge_ > 0) {
        const std::size_t dazu = std::min(std::size_t(schritt_ - rest_laenge_), laenge) & 7;
        std::memcpy(rest_ + rest_laenge_, daten, dazu);
        rest_laenge_ += int(dazu);
        daten += dazu;
        laenge -= dazu;
        // The piece was too short to finish the step: its bytes are stored and nothing is written.
        if (rest_laenge_ < schritt_) return 0;
        schritte_umwandeln(rest_, 1, ziel);
        geschrieben = 2;
        rest_laenge_ = 0;
    }
    const std::size_t schritte = laenge / std::size_t(schritt_);
    schritte_umwandeln(daten, schritte, ziel + geschrieben);
    geschrieben += 2 * schritte;
    const std::size_t uebrig = laenge - schritte * std::size_t(schritt_);
    // Fewer than schritt_ bytes, at most 7, remain, so they fit rest_. E.g. step 4 with 3 bytes
    // held and a piece of 10: 1 byte finishes the step, 9 make 2 more steps, 1 is kept; 6 bytes
    // are written, as max_ausgabe(10) allows.
    if (uebrig > 0) std::memcpy(rest_, daten + schritte * std::size_t(schritt_), uebrig);
    rest_laenge_ = int(uebrig);
    return geschrieben;
}

std::size_t Umwandler::ende(std::uint8_t* ziel) {
    std::size_t geschrieben = 0;
    // At 44100 Hz a lone value (mono) or frame (stereo) stands for the missing pair: its
    // mean with itself is the mean of its own values.
    if (format_ & f_44100) {
        const int wertbreite = (format_ & f_16bit) ? 2 : 1;
        const int werte = (format_ & f_stereo) ? 2 : 1;
        // 16-bit stereo needs 4 of its 8 step bytes, 8-bit mono needs 1.
        if (rest_laenge_ >= wertbreite * werte) {
            auto w = [&](int i) { return wertbreite == 2 ? wert16(rest_ + 2 * i) : wert8(rest_[i]); };
            std::int32_t s = werte == 2 ? mittel2(w(0) + w(1)) : w(0);
            if (volume_ != 100) s = skalieren(s, volume_, clips_);
            schreiben(ziel, s);
            geschrieben = 2;
        }
    }
    // The remainder is dropped either way; clips_ keeps its count.
    rest_laenge_ = 0;
    return geschrieben;
}

void Umwandler::block(const std::uint8_t* daten, std::size_t laenge, std::vector<std::uint8_t>& aus) {
    const std::size_t alt = aus.size();
    // The vector grows by the most that can be written, then shrinks to what was actually written.
    aus.resize(alt + max_ausgabe(laenge));
    aus.resize(alt + block(daten, laenge, aus.data() + alt));
}

void Umwandler::ende(std::vector<std::uint8_t>& aus) {
    const std::size_t alt = aus.size();
    aus.resize(alt + 2);
    aus.resize(alt + ende(aus.data() + alt));
}

}  // namespace sound
