#pragma once
// WAV files for tests: a canonical 44-byte header before the sample bytes, and the pieces
// to lay out other files chunk by chunk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>

namespace testhilfen {

inline QByteArray wav_bytes(int kanaele, int rate, int bits, const QByteArray& daten) {
    auto le = [](QByteArray& a, std::uint32_t w, int n) {
        for (int i = 0; i < n; ++i) a += char((w >> (8 * i)) & 0xFF);
    };
    QByteArray a = "RIFF";
    le(a, std::uint32_t(36 + daten.size()), 4);
    a += "WAVEfmt ";
    le(a, 16, 4);
    le(a, 1, 2);
    le(a, std::uint32_t(kanaele), 2);
    le(a, std::uint32_t(rate), 4);
    le(a, std::uint32_t(rate * kanaele * bits / 8), 4);
    le(a, std::uint32_t(kanaele * bits / 8), 2);
    le(a, std::uint32_t(bits), 2);
    a += "data";
    le(a, std::uint32_t(daten.size()), 4);
    return a + daten;
}

inline QByteArray le_bytes(std::uint32_t w, int n) {
    QByteArray a;
    for (int i = 0; i < n; ++i) a += char((w >> (8 * i)) & 0xFF);
    return a;
}

// One RIFF chunk: id, size (the content's unless given), content, a pad byte after an odd
// size unless left out.
inline QByteArray chunk(const char* id, const QByteArray& inhalt, bool auffuellen = true) {
    QByteArray a = QByteArray(id, 4) + le_bytes(std::uint32_t(inhalt.size()), 4) + inhalt;
    if (auffuellen && (inhalt.size() & 1)) a += '\0';
    return a;
}

// The 16 bytes of a "fmt " chunk.
inline QByteArray fmt_inhalt(int format, int kanaele, int rate, int bits) {
    return le_bytes(std::uint32_t(format), 2) + le_bytes(std::uint32_t(kanaele), 2) +
           le_bytes(std::uint32_t(rate), 4) + le_bytes(std::uint32_t(rate * kanaele * bits / 8), 4) +
           le_bytes(std::uint32_t(kanaele * bits / 8), 2) + le_bytes(std::uint32_t(bits), 2);
}

// The 40 bytes of an EXTENSIBLE "fmt " chunk whose sub-format GUID is the standard one of
// format code `unterformat` (xxxxxxxx-0000-0010-8000-00AA00389B71), or another GUID.
inline QByteArray fmt_extensible(int kanaele, int rate, int bits, int unterformat, bool standard = true) {
    QByteArray a = fmt_inhalt(0xFFFE, kanaele, rate, bits) + le_bytes(22, 2) + le_bytes(std::uint32_t(bits), 2) +
                   le_bytes(kanaele == 2 ? 3 : 4, 4) + le_bytes(std::uint32_t(unterformat), 4);
    a += standard ? QByteArray("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12)
                  : QByteArray("\x1d\x8f\x4a\x2b\x11\xd0\x93\x9e\x00\x60\x97\x12", 12);
    return a;
}

// A RIFF file of WAVE form around the chunks given.
inline QByteArray riff_wave(const QByteArray& chunks, const char* marke = "RIFF") {
    return QByteArray(marke, 4) + le_bytes(std::uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// Writes a small valid WAV (8-bit mono 22050 Hz) or the given bytes; false when it failed.
inline bool wav_anlegen(const QString& pfad, const QByteArray& inhalt = wav_bytes(1, 22050, 8, "\x80\x80")) {
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

}  // namespace testhilfen
