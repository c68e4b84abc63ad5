#include "projekt/ansi_text.h"

#include <array>
#include <utility>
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

bool im_ansi(char32_t c) {
    return c < 0x80 || (c <= groesster_code && byte_von_zeichen[c] != 0);
}

// The code point at i and the number of UTF-16 units it takes (a lone surrogate is one).
std::pair<char32_t, int> zeichen_bei(const QString& t, qsizetype i) {
    const char16_t c = t[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < t.size() && QChar::isLowSurrogate(t[i + 1].unicode()))
        return {QChar::surrogateToUcs4(c, t[i + 1].unicode()), 2};
    return {c, 1};
}

// Letters with a stroke or bar have no decomposition; their plain letter is what a
// reader of the name expects.
char16_t ohne_strich(char32_t c) {
    switch (c) {
        case 0x0141: return u'L';  // Ł
        case 0x0142: return u'l';  // ł
        case 0x0110: return u'D';  // Đ
        case 0x0111: return u'd';  // đ
        case 0x0126: return u'H';  // Ħ
        case 0x0127: return u'h';  // ħ
        case 0x0166: return u'T';  // Ŧ
        case 0x0167: return u't';  // ŧ
        case 0x0131: return u'i';  // ı
        case 0x0180: return u'b';  // ƀ
        case 0x01B5: return u'Z';  // Ƶ
        case 0x01B6: return u'z';  // ƶ
        default: return 0;
    }
}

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

bool in_ansi_haltbar(const QString& text) {
    for (const QChar c : text)
        if (!im_ansi(c.unicode())) return false;
    return true;
}

QStringList nicht_in_ansi(const QString& text) {
    QStringList l;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, laenge] = zeichen_bei(text, i);
        const QString z = text.mid(i, laenge);
        i += laenge;
        // Both halves of a pair are outside the table; a lone one too.
        if ((laenge == 2 || !im_ansi(c)) && !l.contains(z)) l << z;
    }
    return l;
}

QString ansi_dateiname(const QString& name) {
    QString aus;
    aus.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const auto [c, laenge] = zeichen_bei(name, i);
        const QString z = name.mid(i, laenge);
        i += laenge;
        if (laenge == 1 && im_ansi(c)) {
            aus += z;
            continue;
        }
        if (const char16_t e = ohne_strich(c)) {
            aus += QChar(e);
            continue;
        }
        // The compatibility decomposition gives the base letter and its marks ("č" ->
        // "c" + caron, "ﬁ" -> "fi"); only its letters and digits are taken, so no
        // full-width "/" or "?" turns into a real one.
        QString teile;
        for (const QChar t : z.normalized(QString::NormalizationForm_KD))
            if (t.isLetterOrNumber() && im_ansi(t.unicode())) teile += t;
        aus += teile.isEmpty() ? QStringLiteral("_") : teile;
    }
    return aus;
}

}  // namespace projekt
