/*
 * Loads WAV files into 16-bit sample buffers and mixes up to 163 slot voices from them into
 * interleaved 16-bit stereo. puffer_setzen points every voice at its buffer and keeps the whole
 * set in puffer_, so the raw pointers stay valid until the next set arrives. The command methods
 * only change flags, positions or steps. mischen cuts a request into blocks of at most
 * block_frames. block walks each running voice with a 32.32 fixed-point position, interpolates
 * linearly between neighbouring source frames, scales by pegel, then sums and clamps.
 */
#include "sound/mischer.h"

#include "sound/wav_umwandlung.h"

#include <QFile>

#include <algorithm>

namespace sound {

namespace {

// Mixed in pieces of at most 5 ms, so a command waits no longer than that.
constexpr int block_frames = misch_rate / 200;

// Source frames advanced per output frame, in 32.32 fixed point: 22050 Hz gives 2^31, half a
// frame, and 44100 Hz gives 2^32, one whole frame.
std::uint64_t schritt_fuer(int hz) { return (std::uint64_t(hz) << 32) / misch_rate; }

// Slot numbers run from 1; index 0 of the voice and buffer arrays is never used.
bool gueltig(int slot) { return slot >= 1 && slot <= simulation_slots; }

}  // namespace

bool klangpuffer_laden(const QString& pfad, Klangpuffer& p, QString& fehler) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = f.errorString();
        return false;
    }
    const QByteArray d = f.readAll();
    const auto* b = reinterpret_cast<const std::uint8_t*>(d.constData());
    const WavKopf k = wav_kopf_lesen(b, std::size_t(d.size()));
    const WavMangel m = wav_mangel(k);
    // A data chunk whose size runs past the end of the file is still accepted; any other defect is
    // refused.
    if (m != WavMangel::keiner && !(m == WavMangel::daten && k.data_gefunden)) {
        fehler = QStringLiteral("not a PCM WAV of 8 or 16 bits, mono or stereo, 22050 or 44100 Hz");
        return false;
    }
    // Samples cut off by the end of the file are left out.
    const std::int64_t da = std::min<std::int64_t>(k.datengroesse, d.size() - k.datenbeginn);
    const int breite = k.bits / 8;
    const std::int64_t frames = da / (breite * k.kanaele);
    p.kanaele = k.kanaele;
    p.rate = int(k.abtastrate);
    p.proben.resize(std::size_t(frames * k.kanaele));
    const std::uint8_t* q = b + k.datenbeginn;
    // 8-bit samples are unsigned around 128 and are centred and scaled by 256, so 0 gives −32768
    // and 255 gives 32512; 16-bit samples are read as little-endian byte pairs.
    for (std::size_t i = 0; i < p.proben.size(); ++i)
        p.proben[i] = breite == 1 ? std::int16_t((int(q[i]) - 128) * 256)
                                  : std::int16_t(q[2 * i] | (q[2 * i + 1] << 8));
    return true;
}

Mischer::Mischer() = default;

void Mischer::puffer_setzen(Puffersatz p) {
    for (int s = 1; s <= simulation_slots; ++s) {
        auto& v = stimmen_[size_t(s)];
        v.laeuft = false;
        v.schleife = false;
        v.pos = 0;
        v.puffer = p[size_t(s)].get();
        // Each voice starts at its buffer's own rate; a slot without a buffer gets step 0.
        v.schritt = v.puffer ? schritt_fuer(v.puffer->rate) : 0;
    }
    // Moved in only after the voices are repointed, so the old set is released here while the new
    // set keeps alive what the raw puffer pointers refer to.
    puffer_ = std::move(p);
}

void Mischer::abspielen(int slot, bool schleife) {
    if (!gueltig(slot)) return;
    auto& v = stimmen_[size_t(slot)];
    // A slot without a buffer or with no frames never starts, so spielt stays false for it.
    if (!v.puffer || v.puffer->frames() == 0) return;
    v.schleife = schleife;
    v.laeuft = true;
}

void Mischer::stoppen(int slot) {
    if (gueltig(slot)) stimmen_[size_t(slot)].laeuft = false;
}

void Mischer::zurueckspulen(int slot) {
    if (gueltig(slot)) stimmen_[size_t(slot)].pos = 0;
}

void Mischer::frequenz_setzen(int slot, int hz) {
    if (gueltig(slot) && hz > 0) stimmen_[size_t(slot)].schritt = schritt_fuer(hz);
}

bool Mischer::spielt(int slot) const {
    return gueltig(slot) && stimmen_[size_t(slot)].laeuft.load(std::memory_order_relaxed);
}

double Mischer::position(int slot) const {
    // Divides the 32.32 position by 2^32, giving frames with their fraction.
    return gueltig(slot) ? double(stimmen_[size_t(slot)].pos) / 4294967296.0 : 0;
}

void Mischer::mischen(std::int16_t* ziel, int frames) {
    while (frames > 0) {
        const int n = std::min(frames, block_frames);
        block(ziel, n);
        // Two samples per stereo frame.
        ziel += 2 * n;
        frames -= n;
    }
}

void Mischer::block(std::int16_t* ziel, int frames) {
    // 32-bit sums, so several loud voices add up without wrapping before the clamp at the end.
    std::int32_t summe[2 * block_frames] = {};
    for (int s = 1; s <= simulation_slots; ++s) {
        auto& v = stimmen_[size_t(s)];
        if (!v.laeuft.load(std::memory_order_relaxed)) continue;
        const Klangpuffer& p = *v.puffer;
        const std::int64_t laenge = p.frames();
        const std::uint64_t ende = std::uint64_t(laenge) << 32;
        const std::int16_t* q = p.proben.data();
        const int k = p.kanaele;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= ende) {
                if (!v.schleife) {
                    // A pass played to its end starts from the beginning next time.
                    v.pos = 0;
                    v.laeuft = false;
                    break;
                }
                v.pos -= ende;
                // A step larger than the whole sound can overshoot by more than one length; the
                // modulo brings the position back into range.
                if (v.pos >= ende) v.pos %= ende;
            }
            const std::int64_t a = std::int64_t(v.pos >> 32);
            std::int64_t b = a + 1;
            // Past the last frame the neighbour is the first frame when looping, else the last
            // frame itself, so the read never leaves the buffer.
            if (b >= laenge) b = v.schleife ? 0 : a;
            // 15 bits of the fraction, so the difference times it fits 32 bits.
            const std::int32_t anteil = std::int32_t((v.pos & 0xFFFFFFFFu) >> 17);
            for (int c = 0; c < 2; ++c) {
                // A mono source feeds the same sample to both channels.
                const int kanal = k == 2 ? c : 0;
                const std::int32_t s0 = q[a * k + kanal];
                const std::int32_t s1 = q[b * k + kanal];
                const std::int32_t wert = s0 + (((s1 - s0) * anteil) >> 15);
                // Adding 32768 before the shift rounds the 16.16 product; a full-scale 32767
                // becomes 10362.
                summe[2 * i + c] += (wert * pegel + 32768) >> 16;
            }
            v.pos += v.schritt;
        }
    }
    // Clamped to the 16-bit range; frames after a voice ended received nothing from it.
    for (int i = 0; i < 2 * frames; ++i) ziel[i] = std::int16_t(std::clamp(summe[i], -32768, 32767));
}

}  // namespace sound
