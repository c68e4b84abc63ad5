/*
 * Tests the conversion between text and Windows-1252 bytes. in_ansi writes text as bytes and
 * aus_ansi reads bytes as text. in_ansi_haltbar and nicht_in_ansi tell which characters a write
 * would lose, and ansi_dateiname turns a name into one that survives the write. The five bytes the
 * code page leaves undefined read as the C1 controls of their numbers, so every byte string comes
 * back unchanged.
 */
#include "projekt/ansi_text.h"

#include <gtest/gtest.h>

#include <QSet>

using projekt::ansi_dateiname;
using projekt::aus_ansi;
using projekt::in_ansi;
using projekt::in_ansi_haltbar;
using projekt::nicht_in_ansi;

namespace {

// One case of the write test: a trace name, the text, and the bytes in_ansi must give for it.
struct Fall {
    const char* name;
    QString text;
    QByteArray bytes;
};

TEST(AnsiText, SchreibtZeichenAlsWindows1252) {
    // Some C1 characters have bytes that 1252 gives to other characters; these write as "?", as do
    // characters outside the table. A character beyond U+FFFF gives a single "?", and so does each
    // lone surrogate.
    const Fall faelle[] = {
        {"ASCII und NUL", QString::fromUtf16(u"a\0Z~", 4), QByteArray("a\0Z~", 4)},
        {"Umlaute", QStringLiteral("äöüßÄ"), "\xE4\xF6\xFC\xDF\xC4"},
        {"Euro", QStringLiteral("€"), "\x80"},
        {"1252-Zeichen 0x8A 0x99 0x9F", QStringLiteral("Š™Ÿ"), "\x8A\x99\x9F"},
        {"Anführungen und Strich", QStringLiteral("„“–"), "\x84\x93\x96"},
        {"Latin-1 oben", QStringLiteral("\u00A0ÿ"), "\xA0\xFF"},
        {"undefinierte Bytes als C1-Zeichen", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"),
         "\x81\x8D\x8F\x90\x9D"},
        {"C1-Zeichen mit anderer Bedeutung in 1252", QString::fromUtf16(u"\u0080\u009F"), "??"},
        {"außerhalb der Tabelle", QStringLiteral("ΩЖ中"), "???"},
        {"Zeichen jenseits U+FFFF ist ein ?", QStringLiteral("a\U0001F600b"), "a?b"},
        {"einzelne Surrogate", QString::fromUtf16(u"\xD800x\xDC00"), "?x?"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Comparing hex with spaces makes a failure show which byte differs, e.g. "e4 f6" against
        // "e4 3f".
        EXPECT_EQ(in_ansi(f.text).toHex(' '), f.bytes.toHex(' '));
    }
}

TEST(AnsiText, LiestBytesAlsWindows1252) {
    EXPECT_EQ(aus_ansi("\xE4"), QStringLiteral("ä"));
    EXPECT_EQ(aus_ansi("\x80\x8C\x9F"), QStringLiteral("€ŒŸ"));
    EXPECT_EQ(aus_ansi("\x81\x9D"), QString::fromUtf16(u"\u0081\u009D"));
    // NUL does not end the text: three bytes give three characters.
    EXPECT_EQ(aus_ansi(QByteArray("a\0b", 3)).size(), 3);
}

// The upper control range as the published code page has it; the five bytes it leaves
// undefined stand for the C1 control of the same number.
TEST(AnsiText, Bytes80Bis9FInBeideRichtungen) {
    constexpr char16_t windows_1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
    };
    // Shows each character as "U+XXXX", so a mismatch names the code point rather than a glyph
    // that may look alike, e.g. U+20AC for byte 0x80.
    auto code = [](const QString& t) {
        QString c;
        for (const QChar z : t) c += QStringLiteral("U+%1 ").arg(z.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        return c.trimmed().toStdString();
    };
    for (int i = 0; i < 32; ++i) {
        const QByteArray byte(1, char(0x80 + i));
        const QString zeichen(QChar(windows_1252[i]));
        SCOPED_TRACE("byte 0x" + byte.toHex().toUpper().toStdString());
        EXPECT_EQ(code(aus_ansi(byte)), code(zeichen));
        // The reverse direction: the character must write back to that one byte.
        EXPECT_EQ("0x" + in_ansi(zeichen).toHex().toUpper().toStdString(), "0x" + byte.toHex().toUpper().toStdString());
    }
}

// Every byte string survives reading and writing, and no two bytes read as the same
// character (else a file could not be written back as it was read).
TEST(AnsiText, JedesByteUeberstehtDenRundweg) {
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(char(b));
    const QString text = aus_ansi(alle);
    ASSERT_EQ(text.size(), 256);
    // 256 distinct characters from 256 bytes means no two bytes read as the same character.
    EXPECT_EQ(QSet<QChar>(text.cbegin(), text.cend()).size(), 256);
    EXPECT_EQ(in_ansi(text), alle);
}

TEST(AnsiText, SagtWelcheZeichenVerlorenGingen) {
    // Characters that map are held, including U+0081, which stands for an undefined byte. An empty
    // text is held too.
    EXPECT_TRUE(in_ansi_haltbar(QString::fromUtf16(u"B\u00e4r \u20ac\u2122 \u0081")));
    EXPECT_TRUE(in_ansi_haltbar(QString()));
    EXPECT_FALSE(in_ansi_haltbar(QStringLiteral("Motor_\u0142")));
    // U+0080 is lost, since byte 0x80 reads back as the euro sign.
    EXPECT_FALSE(in_ansi_haltbar(QString::fromUtf16(u"\u0080")));
    // Each lost character is listed once, in order of first appearance: the second ł is not
    // repeated, ä is held, and the emoji is one entry.
    EXPECT_EQ(nicht_in_ansi(QStringLiteral("a\u0142b\u010d\u0142\u00e4\U0001F600")),
              (QStringList{QStringLiteral("\u0142"), QStringLiteral("\u010d"), QStringLiteral("\U0001F600")}));
    EXPECT_EQ(nicht_in_ansi(QString::fromUtf16(u"x\xD800")), QStringList{QString::fromUtf16(u"\xD800")});
}

TEST(AnsiText, DateinameDenDieProjektdateiHaelt) {
    const std::pair<QString, QString> faelle[] = {
        {QStringLiteral("Motor.wav"), QStringLiteral("Motor.wav")},
        {QStringLiteral("B\u00e4r \u20ac?.wav"), QStringLiteral("B\u00e4r \u20ac?.wav")},  // held: unchanged
        {QStringLiteral("Motor_\u0142.wav"), QStringLiteral("Motor_l.wav")},
        {QStringLiteral("Zvuky_\u010d"), QStringLiteral("Zvuky_c")},
        {QStringLiteral("\u0141\u00f3d\u017a.wav"), QStringLiteral("L\u00f3dz.wav")},  // ó is held, ź is not
        {QStringLiteral("\ufb01lter.wav"), QStringLiteral("filter.wav")},
        {QStringLiteral("\u0417\u0432\u0443\u043a.wav"), QStringLiteral("____.wav")},
        {QStringLiteral("a\U0001F600.wav"), QStringLiteral("a_.wav")},
        // Full-width "/", "?" and ":" decompose to the real ones, which no name may take.
        {QStringLiteral("x\uff0fy\uff1f\uff1a.wav"), QStringLiteral("x_y__.wav")},
        {QString::fromUtf16(u"\xD800x\u0080"), QStringLiteral("_x_")},
    };
    for (const auto& [name, erwartet] : faelle) {
        SCOPED_TRACE(name.toStdString());
        // Held names stay unchanged. Otherwise accents are dropped where that leaves a held
        // character, and each remaining lost character becomes one "_": four Cyrillic letters give
        // four underscores, and the emoji gives one.
        EXPECT_EQ(ansi_dateiname(name), erwartet);
        // The result itself must survive the write in every case.
        EXPECT_TRUE(in_ansi_haltbar(ansi_dateiname(name)));
    }
}

}  // namespace
