// The status record decoder: one table of fields worked out from the record's layout,
// the channel rules, the nautic and switch displays, and records from outside that are
// short, long or garbage.

#include "datenkabel/diagnosesatz.h"
#include "geraet/diagnose_saetze.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using datenkabel::Diagnoseanzeige;
using datenkabel::diagnosesatz_lesen;
using geraet::Statussatz;

namespace {

// One row of the table: setzen writes raw bytes into a fresh record, lesen picks one text out of
// the decoded display, and erwartet is UTF-8 so rows such as the temperature can carry the degree
// sign.
struct Feld {
    const char* name;
    std::function<void(Statussatz&)> setzen;
    std::function<QString(const Diagnoseanzeige&)> lesen;
    const char* erwartet;
};

// Lets gtest name a failing row by its name instead of trying to print the std::function members.
void PrintTo(const Feld& f, std::ostream* os) { *os << f.name; }

class Felder : public ::testing::TestWithParam<Feld> {};

TEST_P(Felder, ZeigtDenWertImFormatDesFeldes) {
    const Feld& f = GetParam();
    Statussatz s;
    f.setzen(s);
    // Decodes with a comma as the decimal separator, which is why every expected number in the
    // table uses a comma.
    EXPECT_EQ(f.lesen(diagnosesatz_lesen(s, QLatin1Char(','))), QString::fromUtf8(f.erwartet));
}

using A = const Diagnoseanzeige&;
// An absent value becomes "(keep)", so a row can tell a channel that was not set apart from one
// shown as an empty text.
QString kanal_wert(A a, int c) { return a.kanal[size_t(c)].wert.value_or("(keep)"); }

// The rows pin scales by example. Channel values are signed big-endian (0xFF 0x9C is -100, 0x03
// 0x84 is 900), except channel 3, which is a single signed byte (0xDB is -37). Times use 750
// counts per ms, so 1125 is 1,500 ms and 1 rounds to 0,001 ms. Ranges put the lower bound first.
// Volume maps 100..240 onto 0..100 %, so 0 gives -71 %. Drive PWM counts tenths (-5 is -0,5 %) and
// brake PWM counts twentieths (-10 is -0,5 %, -1 is -0,1 %).
INSTANTIATE_TEST_SUITE_P(
    Satz, Felder,
    ::testing::Values(
        Feld{"Kanal1Negativ", [](auto& s) { s.u8(17, 0xFF).u8(18, 0x9C); }, [](A a) { return kanal_wert(a, 0); }, "-100"},
        Feld{"Kanal1Positiv", [](auto& s) { s.u8(17, 0x03).u8(18, 0x84); }, [](A a) { return kanal_wert(a, 0); }, "900"},
        Feld{"Kanal2", [](auto& s) { s.u16(19, -32768); }, [](A a) { return kanal_wert(a, 1); }, "-32768"},
        Feld{"Kanal3Vorzeichen8Bit", [](auto& s) { s.u8(21, 0xDB); }, [](A a) { return kanal_wert(a, 2); }, "-37"},
        Feld{"Kanal16", [](auto& s) { s.u8(162, 1).u8(194, 0x7F); }, [](A a) { return kanal_wert(a, 15); }, "127"},
        Feld{"Pulsbreite", [](auto& s) { s.u16(5, 1125); }, [](A a) { return *a.kanal[0].puls; }, "1,500 ms"},
        Feld{"PulsbreiteRundet", [](auto& s) { s.u16(7, 1); }, [](A a) { return *a.kanal[1].puls; }, "0,001 ms"},
        Feld{"NeutralKanal7", [](auto& s) { s.u16(195, 1500); }, [](A a) { return *a.kanal[6].neutral; }, "2,000 ms"},
        Feld{"BereichKanal1", [](auto& s) { s.u16(42, 1500).u16(44, -750); },
             [](A a) { return *a.kanal[0].neutral_tooltip; }, "-1,000 - 2,000 ms"},
        Feld{"BereichKanal2", [](auto& s) { s.u16(46, 1125).u16(48, -375); },
             [](A a) { return *a.kanal[1].neutral_tooltip; }, "-0,500 - 1,500 ms"},
        Feld{"Modus", [](auto& s) { s.u8(39, 4); }, [](A a) { return *a.kanal[3].modus; }, "D"},
        Feld{"Kanal5SpezialModusAlsZahl", [](auto& s) { s.u8(162, 0x40).u8(40, 7); },
             [](A a) { return *a.kanal[4].modus; }, "7"},
        Feld{"Kanal6SpezialTooltip", [](auto& s) { s.u8(162, 0x80).u16(238, 750).u16(240, -375); },
             [](A a) { return *a.kanal[5].neutral_tooltip; }, "1,000 / -0,500 ms"},
        Feld{"Servo4", [](auto& s) { s.u16(58, 1725); }, [](A a) { return a.servo[3]; }, "2,300 ms"},
        Feld{"Temperatur726", [](auto& s) { s.u16(60, 726); }, [](A a) { return a.temperatur; }, "16° C"},
        Feld{"Temperatur0", [](auto& s) { s.u16(60, 0); }, [](A a) { return a.temperatur; }, "451° C"},
        Feld{"TemperaturUeber726", [](auto& s) { s.u16(60, 65535); }, [](A a) { return a.temperatur; }, "-38792° C"},
        Feld{"PotiHalbAufwaerts", [](auto& s) { s.u16(62, 17); }, [](A a) { return a.poti; }, "3 %"},
        Feld{"Akku", [](auto& s) { s.u16(64, 671); }, [](A a) { return a.akku; }, "12,0 V"},
        Feld{"Akkuschwelle", [](auto& s) { s.u16(116, 65535); }, [](A a) { return a.akkuschwelle; }, "1172,3 V"},
        Feld{"Ausgangsstrom", [](auto& s) { s.u8(66, 255); }, [](A a) { return a.ausgangsstrom; }, "37,39 A"},
        Feld{"Lautstaerke240", [](auto& s) { s.u8(67, 240); }, [](A a) { return a.lautstaerke; }, "100 %"},
        Feld{"Lautstaerke100", [](auto& s) { s.u8(67, 100); }, [](A a) { return a.lautstaerke; }, "0 %"},
        Feld{"LautstaerkeUnter100", [](auto& s) { s.u8(67, 0); }, [](A a) { return a.lautstaerke; }, "-71 %"},
        Feld{"Geschwindigkeit2Ueber127", [](auto& s) { s.u8(72, 200); }, [](A a) { return a.geschwindigkeit2; }, "55"},
        Feld{"Geschwindigkeit2Bis127", [](auto& s) { s.u8(72, 127); }, [](A a) { return a.geschwindigkeit2; }, "127"},
        Feld{"Tabellenposition", [](auto& s) { s.u8(70, 201).u8(69, 5).u8(73, 9); },
             [](A a) { return a.tabelle[0] + "/" + a.tabelle[1] + "/" + a.tabelle[2]; }, "201/5/9"},
        Feld{"Firmware", [](auto& s) { s.u8(1, '2').u8(2, '1').u8(3, '7').u8(4, 'b'); }, [](A a) { return a.firmware; },
             "2.17b"},
        Feld{"Motor1Pwm", [](auto& s) { s.u8(100, 0xFF).u8(101, 0xFB); }, [](A a) { return a.motor[0].pwm; }, "-0,5 %"},
        Feld{"Motor1BremsPwm", [](auto& s) { s.u8(102, 0xFF).u8(103, 0xF6); }, [](A a) { return a.motor[0].brems_pwm; },
             "-0,5 %"},
        Feld{"BremsPwmHalbWegVonNull", [](auto& s) { s.u16(112, -1); }, [](A a) { return a.motor[1].brems_pwm; },
             "-0,1 %"},
        Feld{"Motor3Pwm", [](auto& s) { s.u8(118, 0xF6); }, [](A a) { return a.motor34_pwm[0]; }, "-10,0 %"},
        Feld{"Motor4Strom", [](auto& s) { s.u8(243, 10); }, [](A a) { return a.motor34_strom[1]; }, "1,47 A"},
        Feld{"IstwertPositiv", [](auto& s) { s.u16(96, 300).u16(98, 290); }, [](A a) { return a.motor[0].istwert; },
             "290"},
        Feld{"IstwertBeiNegativemSoll", [](auto& s) { s.u16(106, -300).u16(108, 290); },
             [](A a) { return a.motor[1].sollwert + "/" + a.motor[1].istwert; }, "-300/-291"},
        Feld{"Fehlercode", [](auto& s) { s.u8(115, 3); }, [](A a) { return a.fehlercode; }, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases fit (ms - 1) × 100, read back from the shown text, then rounded and clamped to 0..100:
// 1,500 gives 50, while 0,900 and 87,380 clamp. A point works like a comma, an empty text gives 0,
// and the half cases 1,005 and 1,015 come out as 0 and 2.
TEST(Pulsbalken, AnteilAusDemTextGerundetUndBegrenzt) {
    const std::pair<const char*, int> faelle[] = {
        {"0,900 ms", 0},   {"1,000 ms", 0},  {"1,500 ms", 50}, {"2,000 ms", 100}, {"2,300 ms", 100},
        {"1,005 ms", 0},   {"1,015 ms", 2},  {"1.254 ms", 25}, {"87,380 ms", 100}, {"", 0},
    };
    // The text goes into the failure message, so a failing case names itself.
    for (const auto& [text, prozent] : faelle) EXPECT_EQ(datenkabel::balken_prozent(text), prozent) << text;
    Statussatz s;
    // The same rule through the decoder: 0.9, 1.5 and 2.3 ms on channels 1 to 3 land below, inside
    // and above the bar.
    s.ms(5, 0.9).ms(7, 1.5).ms(9, 2.3);
    const auto a = diagnosesatz_lesen(s);
    EXPECT_EQ(a.kanal[0].balken_prozent, 0);
    EXPECT_EQ(a.kanal[1].balken_prozent, 50);
    EXPECT_EQ(a.kanal[2].balken_prozent, 100);
}

TEST(Kanalregeln, ModusNautikUndKanaele9Bis16) {
    Statussatz s;
    s.u8(38, 7).u8(39, 0);  // channel 3: no letter for 7; channel 4 "N"
    // With these three bytes set, channel 5 is taken by a nautic switch, as the checks below show.
    s.u8(151, 0x10).u8(23, 5).u8(40, 2);
    auto a = diagnosesatz_lesen(s);
    EXPECT_FALSE(a.kanal[2].modus.has_value()) << "mode 7 leaves the letter shown before";
    EXPECT_EQ(a.kanal[3].modus, "N");
    EXPECT_EQ(a.kanal[4].wert, "") << "channel 5 serves a nautic switch";
    EXPECT_FALSE(a.kanal[4].modus_sichtbar);
    EXPECT_TRUE(a.kanal[5].modus_sichtbar);
    EXPECT_FALSE(a.kanal[8].vorhanden);
    EXPECT_EQ(a.kanal[8].modus, "") << "absent channels lose their letter only";
    EXPECT_FALSE(a.kanal[8].wert.has_value());
    EXPECT_TRUE(a.kanal[7].vorhanden) << "channels 7 and 8 are always there";

    // Bit 0x04 of byte 162 brings channel 16 in; its value byte is still zero, so it reads "0"
    // rather than an empty or missing text.
    s.u8(162, 0x04);
    a = diagnosesatz_lesen(s);
    EXPECT_TRUE(a.kanal[15].vorhanden);
    EXPECT_EQ(a.kanal[15].wert, "0");
}

TEST(Anzeigen, NauticBlockUndSchalterzustaende) {
    Statussatz s;
    // Bit 0x08 of byte 154 turns the nautic block on.
    s.u8(154, 0x08);
    // Bytes 120 to 147 get 1 to 28, so each number's place in the expected text shows which byte
    // it came from: twenty three-digit values first, then four labelled pairs.
    for (int i = 120; i <= 147; ++i) s.u8(i, i - 119);
    s.u8(225, 1);  // ignored while nautic is on
    auto a = diagnosesatz_lesen(s);
    EXPECT_EQ(a.unten, Diagnoseanzeige::Unten::Nautic);
    EXPECT_EQ(a.nautic_text,
              "001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 016 017 018 019 020 \r\n\r\n"
              "S: 021 022 O: 023 024 U: 025 026 B: 027 028 ");
    // Channel 6's value stays blank while the nautic block is shown.
    EXPECT_EQ(a.kanal[5].wert, "");

    Statussatz w;
    // A 1 in byte 225 selects the switch view. Bytes 226..233 hold 64 switches, eight per byte
    // with bit 0x01 first, so 0x01 in 226, 0x80 in 227 and 0x80 in 233 set switches 1, 16 and 64.
    w.u8(225, 1).u8(226, 0x01).u8(227, 0x80).u8(233, 0x80);
    a = diagnosesatz_lesen(w);
    EXPECT_EQ(a.unten, Diagnoseanzeige::Unten::Schalter);
    // The second line is a ruler of digits grouped by ten; the third holds the states in the same
    // columns.
    const QStringList zeilen = a.schalter_text.split("\r\n");
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[1], "1234567890 1234567890 1234567890 1234567890 1234567890 1234567890 1234");
    EXPECT_EQ(zeilen[2], "1000000000 0000010000 0000000000 0000000000 0000000000 0000000000 0001");

    // A 2 in byte 225 leaves the lower area empty.
    w.u8(225, 2);
    EXPECT_EQ(diagnosesatz_lesen(w).unten, Diagnoseanzeige::Unten::Nichts);
}

TEST(Anzeigen, LampenUndMotorbits) {
    Statussatz s;
    // ausgang[0] reads byte 78 and ausgang[15] reads byte 93. Bit 0x08 of byte 114 sets the
    // handbrake but not load control.
    s.u8(78, 1).u8(93, 0xFF).u8(114, 0x08);
    const auto a = diagnosesatz_lesen(s);
    EXPECT_TRUE(a.ausgang[0]);
    EXPECT_FALSE(a.ausgang[1]);
    EXPECT_TRUE(a.ausgang[15]);
    EXPECT_FALSE(a.lastregelung);
    EXPECT_TRUE(a.handbremse);
}

// Records from outside: any length, any bytes. Nothing may crash, every number field
// gives a text, and a short record reads as if padded with zeros.
TEST(Aussenwelt, KurzeLangeUndZufaelligeSaetze) {
    // A default record and a 10-byte one must decode alike in the fields that lie past byte 10.
    const auto leer = diagnosesatz_lesen(Statussatz());
    const auto kurz = diagnosesatz_lesen(QByteArray(10, '\0'));
    EXPECT_EQ(kurz.temperatur, leer.temperatur);
    EXPECT_EQ(kurz.motor[1].pwm, leer.motor[1].pwm);
    EXPECT_EQ(diagnosesatz_lesen(QByteArray()).akku, "0,0 V");

    // Here a full record is followed by 300 bytes of 0xFF. The extra bytes must not reach any
    // field, so the error code from byte 115 stays 0.
    QByteArray lang = Statussatz().bytes() + QByteArray(300, char(0xFF));
    EXPECT_EQ(diagnosesatz_lesen(lang).fehlercode, "0") << "bytes past 255 are not read";

    // The seed is fixed, so a failing record can be reproduced.
    std::mt19937 zufall(20240611);
    for (int n = 0; n < 20000; ++n) {
        // Lengths 0 to 599 cover empty, short, exact and overlong records.
        QByteArray b(int(zufall() % 600), '\0');
        for (auto& c : b) c = char(zufall());
        // A point as the separator exercises the other setting.
        const auto a = diagnosesatz_lesen(b, QLatin1Char('.'));
        for (const auto& k : a.kanal) {
            // Whatever bytes come in, every bar share stays within 0..100, and the texts checked
            // below keep their form.
            ASSERT_GE(k.balken_prozent, 0);
            ASSERT_LE(k.balken_prozent, 100);
        }
        ASSERT_FALSE(a.temperatur.isEmpty());
        ASSERT_TRUE(a.akku.endsWith(" V"));
        ASSERT_EQ(a.firmware.size(), 5);
    }
}

}  // namespace
