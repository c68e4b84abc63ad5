#include "projekt/ansi_text.h"

#include <array>
#include <cstdint>

namespace projekt {
namespace {

// Bytes 0x80..0x9F; the undefined ones map to the C1 control of the same number.
constexpr std::array<char16_t, 32> obere_steuerzeichen = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr std::array<char16_t, 256> zeichen_von_byte = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = (b >= 0x80 && b < 0xA0) ? obere_steuerzeichen[b - 0x80] : char16_t(b);
    return t;
}();

// The highest code point in the table is U+2122 (™).
constexpr char16_t groesster_code = 0x2122;

// Code point → byte for U+0080..U+2122; 0 means "not in Windows-1252" (no character above
// U+007F maps to byte 0).
constexpr std::array<std::uint8_t, groesster_code + 1> byte_von_zeichen = [] {
    std::array<std::uint8_t, groesster_code + 1> t{};
    for (int b = 0x80; b < 256; ++b)
        t[zeichen_von_byte[b]] = std::uint8_t(b);
    return t;
}();

}  // namespace

QByteArray in_ansi(const QString& text) {
    QByteArray aus(text.size(), Qt::Uninitialized);
    char* ziel = aus.data();
    const char16_t* q = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* ende = q + text.size();
    while (q < ende) {
        const char16_t c = *q++;
        if (c < 0x80) {
            *ziel++ = char(c);
        } else if (c <= groesster_code && byte_von_zeichen[c] != 0) {
            *ziel++ = char(byte_von_zeichen[c]);
        } else {
            // A surrogate pair is one character and becomes one '?'.
            if (QChar::isHighSurrogate(c) && q < ende && QChar::isLowSurrogate(*q))
                ++q;
            *ziel++ = '?';
        }
    }
    aus.truncate(ziel - aus.constData());
    return aus;
}

QString aus_ansi(QByteArrayView bytes) {
    QString aus(bytes.size(), Qt::Uninitialized);
    char16_t* ziel = reinterpret_cast<char16_t*>(aus.data());
    for (const char b : bytes)
        *ziel++ = zeichen_von_byte[static_cast<unsigned char>(b)];
    return aus;
}

}  // namespace projekt
