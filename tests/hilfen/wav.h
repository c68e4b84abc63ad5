#pragma once
// WAV files for tests: a canonical 44-byte header before the sample bytes.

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

// Writes a small valid WAV (8-bit mono 22050 Hz) or the given bytes; false when it failed.
inline bool wav_anlegen(const QString& pfad, const QByteArray& inhalt = wav_bytes(1, 22050, 8, "\x80\x80")) {
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

}  // namespace testhilfen
