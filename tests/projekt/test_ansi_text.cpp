#include "projekt/ansi_text.h"

#include <gtest/gtest.h>

#include <QSet>

using projekt::aus_ansi;
using projekt::in_ansi;

namespace {

struct Fall {
    const char* name;
    QString text;
    QByteArray bytes;
};

TEST(AnsiText, SchreibtZeichenAlsWindows1252) {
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
        EXPECT_EQ(in_ansi(f.text).toHex(' '), f.bytes.toHex(' '));
    }
}

TEST(AnsiText, LiestBytesAlsWindows1252) {
    EXPECT_EQ(aus_ansi("\xE4"), QStringLiteral("ä"));
    EXPECT_EQ(aus_ansi("\x80\x8C\x9F"), QStringLiteral("€ŒŸ"));
    EXPECT_EQ(aus_ansi("\x81\x9D"), QString::fromUtf16(u"\u0081\u009D"));
    EXPECT_EQ(aus_ansi(QByteArray("a\0b", 3)).size(), 3);
}

// Every byte string survives reading and writing, and no two bytes read as the same
// character (else a file could not be written back as it was read).
TEST(AnsiText, JedesByteUeberstehtDenRundweg) {
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(char(b));
    const QString text = aus_ansi(alle);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(QSet<QChar>(text.cbegin(), text.cend()).size(), 256);
    EXPECT_EQ(in_ansi(text), alle);
}

}  // namespace
