// The shared helpers: number reading of field texts, path parts, byte halves,
// the note's line-break coding, drive data, the temp folder and number rounding.

#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"

#include "hilfen/fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <limits>

using namespace projekt;

namespace {

// One reading case: the field text and the number expected from it.
struct Zahlfall {
    const char* text;
    double erwartet;
};
void PrintTo(const Zahlfall& f, std::ostream* os) { *os << f.text; }

class ZahlAusText : public testing::TestWithParam<Zahlfall> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, so 0.1 and 0.12345 need not match bit for
// bit.
TEST_P(ZahlAusText, Liest) {
    const auto& f = GetParam();
    EXPECT_DOUBLE_EQ(zahl_aus_text(QString::fromUtf8(f.text)), f.erwartet) << '"' << f.text << '"';
}

// Comma and point both separate decimals. Spaces inside are skipped, so " 1 2 " gives 12. A stray
// letter ends the number, so "12x4" gives 12. Text without a digit, such as "abc" or "ä", gives 0.
INSTANTIATE_TEST_SUITE_P(
    Feldtexte, ZahlAusText,
    testing::Values(Zahlfall{"1,500 ms", 1.5}, Zahlfall{"0,1 s", 0.1}, Zahlfall{"2.25", 2.25},
                    Zahlfall{"-0,5", -0.5}, Zahlfall{"7", 7}, Zahlfall{"3,", 3}, Zahlfall{"", 0},
                    Zahlfall{"0,12345", 0.12345}, Zahlfall{",5", 0.5},
                    // The first point is the separator; three characters follow it.
                    Zahlfall{"1.2.3", 0.123},
                    // A point wins over an earlier comma, which is then dropped.
                    Zahlfall{"1,2.5", 12.5}, Zahlfall{"abc", 0},
                    // Upper-case units stay and end the number.
                    Zahlfall{"1 S", 1}, Zahlfall{"2M", 2}, Zahlfall{" 1 2 ", 12},
                    Zahlfall{"+4", 4}, Zahlfall{"-", 0}, Zahlfall{"1e3", 1000},
                    // The exponent counts among the places after the separator:
                    // 15e1 / 1000.
                    Zahlfall{"1,5e1", 0.15}, Zahlfall{"1e", 1}, Zahlfall{"12x4", 12},
                    Zahlfall{"\u00e4", 0}));

// One path case: the input with its expected folder part and file name part.
struct Pfadfall {
    const char* pfad;
    const char* ordner;
    const char* name;
};
void PrintTo(const Pfadfall& f, std::ostream* os) { *os << f.pfad; }

class Pfadteile : public testing::TestWithParam<Pfadfall> {};

// The split falls after the last slash or backslash, whichever comes later. The folder part keeps
// that separator, so joining both parts gives the path back.
TEST_P(Pfadteile, TeiltAmLetztenTrenner) {
    const auto& f = GetParam();
    EXPECT_EQ(pfad_von(f.pfad), f.ordner) << f.pfad;
    EXPECT_EQ(dateiname_von(f.pfad), f.name) << f.pfad;
    EXPECT_EQ(pfad_von(f.pfad) + dateiname_von(f.pfad), f.pfad) << "the parts make the whole";
}

// With no separator the folder is empty; a path ending in a separator has an empty name; with
// mixed separators the split is at the later one.
INSTANTIATE_TEST_SUITE_P(
    Pfade, Pfadteile,
    testing::Values(Pfadfall{"b.wav", "", "b.wav"}, Pfadfall{"C:\\a\\b.wav", "C:\\a\\", "b.wav"},
                    Pfadfall{"C:\\", "C:\\", ""}, Pfadfall{"/home/x/y.wav", "/home/x/", "y.wav"},
                    Pfadfall{"C:\\a/b\\c.wav", "C:\\a/b\\", "c.wav"},
                    Pfadfall{"D:/x\\y/z.wav", "D:/x\\y/", "z.wav"},
                    Pfadfall{"\\\\server\\teil\\s.wav", "\\\\server\\teil\\", "s.wav"},
                    Pfadfall{"", "", ""}));

// Each 16-bit value splits into the unsigned bytes of its two's-complement form: -2 is 0xFFFE,
// giving 254 and 255, and -32768 is 0x8000, giving 0 and 128.
TEST(Bytehaelften, ZweierkomplementUndVorzeichenlos) {
    struct {
        std::int16_t wert;
        int lo, hi;
    } faelle[] = {{-1, 255, 255},   {-2, 254, 255}, {0x1234, 0x34, 0x12}, {-32768, 0, 128},
                  {32767, 255, 127}, {0, 0, 0},     {255, 255, 0},        {256, 0, 1}};
    for (const auto& f : faelle) {
        EXPECT_EQ(lo_byte(f.wert), f.lo) << f.wert;
        EXPECT_EQ(hi_byte(f.wert), f.hi) << f.wert;
    }
}

// Only empty text becomes "0". Otherwise each comma becomes a point and nothing else changes,
// spaces and units included.
TEST(KommaZuPunkt, LeerWirdNullUndJedesKomma) {
    EXPECT_EQ(komma_zu_punkt(""), "0");
    EXPECT_EQ(komma_zu_punkt("1,2,3"), "1.2.3");
    EXPECT_EQ(komma_zu_punkt(" 4,5 V"), " 4.5 V");
    EXPECT_EQ(komma_zu_punkt("1.5"), "1.5");
}

// Only the pair CR LF is coded as character 25.
TEST(Zeilenumbruch, CrLfWirdZeichen25UndZurueck) {
    const QString z25(QChar(25));
    EXPECT_EQ(zeilenumbruch_kodieren("a\r\nb\r\n"), "a" + z25 + "b" + z25);
    // Lone CR and LF, and LF CR, are no line break of the note.
    EXPECT_EQ(zeilenumbruch_kodieren("a\rb\nc\n\r"), "a\rb\nc\n\r");
    // In "\r\r\n\n" the first CR stands alone, the next CR LF is the pair and the last LF stands
    // alone, giving CR, 25, LF.
    EXPECT_EQ(zeilenumbruch_kodieren("\r\r\n\n"), "\r" + z25 + "\n");
    // Decoding turns every character 25 into CR LF, so two in a row give two line breaks.
    EXPECT_EQ(zeilenumbruch_dekodieren("a" + z25 + z25 + "b"), "a\r\n\r\nb");

    const QString notiz = "Zeile 1\r\nZeile 2\r\n\r\nEnde";
    EXPECT_EQ(zeilenumbruch_dekodieren(zeilenumbruch_kodieren(notiz)), notiz);
    EXPECT_FALSE(zeilenumbruch_kodieren(notiz).contains('\n'));
    // A character 25 already in the text comes back as a line break.
    EXPECT_EQ(zeilenumbruch_dekodieren(zeilenumbruch_kodieren("x" + z25 + "y")), "x\r\ny");
}

// laufwerk_daten writes its results into the three laufwerk_ globals instead of returning them.
TEST(LaufwerkDaten, UnbekanntLeerUndWechseldatentraeger) {
    testhilfen::DiensteFuerTest dienste;
    dienste.laufwerke.wechsel_hinzufuegen("E:\\", "SOUNDKARTE", 3.9e9);
    // Entered directly with type 2, which laufwerkstyp_name maps to Removable.
    dienste.laufwerke.laufwerke["/media/u/SD/"] = {2, "SD", 1.5e10};

    laufwerk_daten("E");
    EXPECT_EQ(laufwerk_typ, "Removable");
    EXPECT_EQ(laufwerk_name, "SOUNDKARTE");
    EXPECT_EQ(laufwerk_groesse, 3.9e9);

    // Each call overwrites all three results.
    laufwerk_daten("Q");
    EXPECT_EQ(laufwerk_typ, "Unknown");
    EXPECT_EQ(laufwerk_name, "");
    EXPECT_EQ(laufwerk_groesse, 0);

    // A letter asks about the same root "E:\" with or without its colon.
    laufwerk_daten("E:");
    EXPECT_EQ(laufwerk_typ, "Removable");
    laufwerk_daten("");
    EXPECT_EQ(laufwerk_typ, "Unknown");
    EXPECT_EQ(laufwerk_name, "");
    EXPECT_EQ(laufwerk_groesse, 0);

    laufwerk_daten("/media/u/SD/");
    EXPECT_EQ(laufwerk_typ, "Removable");
    EXPECT_EQ(laufwerk_name, "SD");
    // A volume mounted at "/" is a root, not a drive letter.
    laufwerk_daten("/");

    // What the fake service was asked: a letter becomes "X:\", an empty letter ":\", and paths
    // starting with a slash pass unchanged.
    EXPECT_EQ(dienste.laufwerke.gefragt,
              (QStringList{"E:\\", "Q:\\", "E:\\", ":\\", "/media/u/SD/", "/"}));
}

// Type numbers 0 to 6 have names; anything outside that range reads as Unknown.
TEST(LaufwerkDaten, TypnamenUndOhneDienst) {
    const char* namen[] = {"Missing", "Unknown", "Removable", "Fixed", "Remote", "CDRom", "RAMDisk"};
    for (int t = 0; t <= 6; ++t) EXPECT_EQ(laufwerkstyp_name(t), namen[t]);
    EXPECT_EQ(laufwerkstyp_name(7), "Unknown");
    EXPECT_EQ(laufwerkstyp_name(-1), "Unknown");

    auto vorher = formular::dienste();
    // With no drive service, the old results are still replaced by Unknown, an empty name and size
    // 0. The services are put back afterwards for later tests.
    formular::dienste().laufwerke = nullptr;
    laufwerk_typ = "Removable";
    laufwerk_name = "alt";
    laufwerk_groesse = 5;
    laufwerk_daten("E");
    EXPECT_EQ(laufwerk_typ, "Unknown");
    EXPECT_EQ(laufwerk_name, "");
    EXPECT_EQ(laufwerk_groesse, 0);
    formular::dienste() = vorher;
}

// The temp folder is made once per run and then reused. Canonical paths are compared so that a
// linked temp location cannot make one folder look like two.
TEST(TempPfad, EinOrdnerProLauf) {
    const QString p = temp_pfad();
    ASSERT_FALSE(p.isEmpty());
    EXPECT_TRUE(p.endsWith('/'));
    EXPECT_TRUE(QFileInfo(p).isDir());
    EXPECT_EQ(temp_pfad(), p);
    EXPECT_NE(QDir(p).canonicalPath(), QDir(QDir::tempPath()).canonicalPath())
        << "a private folder, not the shared temp folder itself";
}

TEST(Warten, GehtUeberDenWarteDienst) {
    testhilfen::DiensteFuerTest dienste;
    warten(0.2);
    warten(0);
    // Both waits reach the wait service in seconds, and the test expects the fake clock at 200
    // afterwards.
    EXPECT_EQ(dienste.warter.zeiten, (std::vector<double>{0.2, 0}));
    EXPECT_EQ(dienste.uhr.jetzt, 200);
}

// ---- rounding ----------------------------------------------------------

TEST(RundenGerade, HalbeZurGeradenNachbarzahl) {
    // runden_gerade rounds halves to the even neighbour. It returns nothing when the rounded value
    // leaves the range or the input is NaN or infinite. 100.5 rounds to 100 and fits, while 101.5
    // rounds to 102 and does not.
    struct {
        double wert;
        std::optional<std::int64_t> erwartet;
    } faelle[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.4999, 1}, {2.51, 3},
                  // At the edges the rounded value decides, not the raw one.
                  {100.5, 100}, {101.5, std::nullopt}, {-100.5, -100}, {-101, std::nullopt},
                  {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                  {std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const auto& f : faelle) EXPECT_EQ(runden_gerade(f.wert, -100, 100), f.erwartet) << f.wert;
}

// zu_int16, zu_byte and zu_int32 round the same way within their type's range: -32768.5 rounds to
// -32768 and fits, and -0.5 rounds to 0 for a byte.
TEST(RundenGerade, ZielbereicheDerFormate) {
    EXPECT_EQ(zu_int16(32767.4), std::optional<std::int16_t>(32767));
    EXPECT_EQ(zu_int16(32767.5), std::nullopt);  // the even neighbour 32768 does not fit
    EXPECT_EQ(zu_int16(-32768.5), std::optional<std::int16_t>(-32768));
    EXPECT_EQ(zu_int16(-32769), std::nullopt);
    EXPECT_EQ(zu_byte(254.5), std::optional<std::uint8_t>(254));
    EXPECT_EQ(zu_byte(255.5), std::nullopt);
    EXPECT_EQ(zu_byte(-0.5), std::optional<std::uint8_t>(0));
    EXPECT_EQ(zu_byte(-1), std::nullopt);
    EXPECT_EQ(zu_int32(2147483647.0), std::optional<std::int32_t>(2147483647));
    EXPECT_EQ(zu_int32(2147483648.0), std::nullopt);
    EXPECT_EQ(zu_int32(-2147483648.0), std::optional<std::int32_t>(-2147483647 - 1));
}

// One format case: the value, the least number of digits before the point, the digits after it and
// the expected text.
struct Formatfall {
    double wert;
    int ganz, nach;
    const char* erwartet;
};
void PrintTo(const Formatfall& f, std::ostream* os) { *os << f.wert; }

class Formatieren : public testing::TestWithParam<Formatfall> {};

TEST_P(Formatieren, HalbeVonNullWeg) {
    const auto& f = GetParam();
    EXPECT_EQ(formatieren(f.wert, f.ganz, f.nach), f.erwartet) << f.wert;
}

// Halves go away from zero here, unlike runden_gerade: 2.5 gives 3 and -2.5 gives -3. Zeros pad
// the integer part, so 7 with two digits gives 07, and a carry can lengthen it, so 99.95 gives
// 100.0.
INSTANTIATE_TEST_SUITE_P(
    Muster, Formatieren,
    testing::Values(Formatfall{0.25, 1, 1, "0.3"}, Formatfall{0.35, 1, 1, "0.4"},
                    Formatfall{-0.25, 1, 1, "-0.3"}, Formatfall{7, 2, 0, "07"},
                    Formatfall{0.125, 1, 2, "0.13"}, Formatfall{9.96, 1, 1, "10.0"},
                    Formatfall{2.5, 1, 0, "3"}, Formatfall{-2.5, 1, 0, "-3"},
                    Formatfall{1.005, 1, 2, "1.01"}, Formatfall{123.4564, 2, 3, "123.456"},
                    Formatfall{0, 2, 3, "00.000"},
                    Formatfall{99.95, 2, 1, "100.0"}, Formatfall{1e6, 1, 0, "1000000"}));

// With the comma flag the separator is a comma; with no decimals no separator is shown.
TEST(Formatieren, MitKomma) {
    EXPECT_EQ(formatieren(1.25, 1, 1, true), "1,3");
    EXPECT_EQ(formatieren(3, 1, 0, true), "3");
}

}  // namespace
