// Project model: window caption, folder label wrap, the sound table's start state
// and the default sequence records.

#include "projekt/projektmodell.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace projekt;

namespace {

// The caption is the version text alone when the file name is empty; otherwise " - " and the part
// after the last slash or backslash are appended, with spaces kept.
TEST(Fenstertitel, VersionAlleinOderMitDateiname) {
    const QString v = "QTX-4-M Tonarix V1.00a";
    EXPECT_EQ(fenstertitel(v, ""), v);
    EXPECT_EQ(fenstertitel(v, "C:\\Projekte\\Tiger.qtx-4-m"), v + " - Tiger.qtx-4-m");
    EXPECT_EQ(fenstertitel(v, "/home/u/mein Boot.qtx-4-m"), v + " - mein Boot.qtx-4-m");
}

// 100 twips per character: a label of 1000 twips holds ten.
int breite(const QString& t) { return int(t.size()) * 100; }

// One wrap case: its name, which also names the generated test, the folder text, the label width
// in twips and the expected caption with the space where the label may break.
struct Umbruchfall {
    const char* fall;
    const char* ordner;
    int label;
    const char* erwartet;
};
// Prints only the case name, so a failing parameter shows by name instead of as raw struct bytes.
void PrintTo(const Umbruchfall& f, std::ostream* os) { *os << f.fall; }

class Ordnerbeschriftung : public testing::TestWithParam<Umbruchfall> {};

// Each case gets at most one inserted space. It goes after the last slash or backslash at or
// before the first character that no longer fits, or at the front when there is none.
TEST_P(Ordnerbeschriftung, BrichtNachDemLetztenTrennerVorDemUeberlauf) {
    const auto& f = GetParam();
    EXPECT_EQ(ordner_beschriftung(QString::fromUtf8(f.ordner), f.label, breite),
              QString::fromUtf8(f.erwartet));
}

// Example spaeter_trenner: in "C:\ab\cd\efghij\" the 11th character, f, overflows 1000 twips, and
// the last backslash before it is the 9th, so the space follows that. In trenner_am_ueberlauf the
// overflowing 5th character is itself the backslash.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Ordnerbeschriftung,
    testing::Values(
        Umbruchfall{"passt", "C:\\abc\\", 1000, "C:\\abc\\"},
        Umbruchfall{"genau_voll", "C:\\abcdef\\", 1000, "C:\\abcdef\\"},
        // "C:\Projekte" overflows at its 11th character; the last backslash before is the 3rd.
        Umbruchfall{"ein_umbruch", "C:\\Projekte\\Modelle\\Tiger\\", 1000,
                    "C:\\ Projekte\\Modelle\\Tiger\\"},
        Umbruchfall{"spaeter_trenner", "C:\\ab\\cd\\efghij\\", 1000, "C:\\ab\\cd\\ efghij\\"},
        Umbruchfall{"kein_trenner", "ABCDEFGHIJKLMN\\", 500, " ABCDEFGHIJKLMN\\"},
        Umbruchfall{"trenner_am_ueberlauf", "ABCD\\EFG", 400, "ABCD\\ EFG"},
        Umbruchfall{"schraegstrich", "/home/user/projekte/", 1200, "/home/user/ projekte/"},
        Umbruchfall{"und_verdoppelt", "C:\\A&B\\", 10000, "C:\\A&&B\\"},
        // The doubled "&" is what the label holds, so it is what gets measured.
        Umbruchfall{"und_zaehlt_doppelt", "A&B\\CDEFGH", 500, "A&&B\\ CDEFGH"},
        Umbruchfall{"leer", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.fall); });

// Records each text handed to the measurer. At 450 twips four characters fit, so the fifth prefix,
// "C:\ab" at 500, is the last one measured.
TEST(Ordnerbeschriftung, MisstMitDerUebergebenenBreite) {
    QStringList gemessen;
    auto messen = [&](const QString& t) {
        gemessen << t;
        return int(t.size()) * 100;
    };
    ordner_beschriftung("C:\\ab\\cd", 450, messen);
    // Prefix by prefix, stopping at the first one that does not fit.
    EXPECT_EQ(gemessen, (QStringList{"C", "C:", "C:\\", "C:\\a", "C:\\ab"}));
}

// Slots run from 1 to anzahl_slots. The first, a middle and the last slot get a value in every
// field, so each field's clearing or survival shows.
TEST(Soundtabelle, StartLeertDieSlots) {
    Soundtabelle t;
    for (int s : {1, 80, anzahl_slots}) {
        Soundslot& x = t[s];
        x.beschreibung = "Hupe";
        x.filename = "C:\\s\\hupe.wav";
        x.laengentext = "0:01,500";
        x.samplezahl = 33075;
        x.abtastrate = 22050;
        x.mode = 3;
        x.ausgang = -1;
        x.sequenz = 0x0F00;
        x.volume = 250;
        x.dateidatum = "01.02.2020 10:00:00";
    }
    t.beim_start_leeren();
    for (int s : {1, 80, anzahl_slots}) {
        const Soundslot& x = t[s];
        SCOPED_TRACE(s);
        EXPECT_EQ(x.beschreibung, "");
        EXPECT_EQ(x.filename, "");
        EXPECT_EQ(x.laengentext, "0,000 s");
        EXPECT_EQ(x.samplezahl, 0);
        EXPECT_EQ(x.abtastrate, 0);
        EXPECT_EQ(x.mode, 0);
        EXPECT_EQ(x.ausgang, 0);
        // Sequence mask, volume and date come with the new or loaded project.
        EXPECT_EQ(x.sequenz, 0x0F00);
        EXPECT_EQ(x.volume, 250);
        EXPECT_EQ(x.dateidatum, "01.02.2020 10:00:00");
    }
    // Slot 2 was never written. Its length text reads like a cleared slot and its volume shows the
    // default of 100.
    EXPECT_EQ(t[2].laengentext, "0,000 s");
    EXPECT_EQ(t[2].volume, 100);
    // One past the last slot must throw; the void cast discards the reference, which is taken only
    // for the throw.
    EXPECT_THROW((void)t[anzahl_slots + 1], std::out_of_range);
}

TEST(Sequenzdaten, StandardsatzUeberschreibtAlles) {
    Sequenzdaten d;
    // Filling both arrays with 0xAB first makes any byte standard_setzen skips fail a check below.
    d.a_seq_daten.fill(0xAB);
    d.f_seq_daten.fill(0xAB);
    d.standard_setzen();
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        SCOPED_TRACE(n);
        // a_seq and f_seq take 1-based sequence numbers and return pointers into the flat arrays.
        const std::uint8_t* a = d.a_seq(n);
        EXPECT_EQ(a[a_seq_feld::schritte], 10);
        EXPECT_EQ(a[a_seq_feld::schleife_start], 1);
        EXPECT_EQ(a[a_seq_feld::schleife_ende], 10);
        EXPECT_EQ(a[a_seq_feld::sofortstopp], 0);
        for (int i = a_seq_feld::ausgang_benutzt; i < a_seq_feld::dauer; ++i)
            ASSERT_EQ(a[i], 0) << "byte " << i;
        for (int k = 0; k < seq_schritte_max; ++k) ASSERT_EQ(a[a_seq_feld::dauer + k], 1) << k;
        // The step durations are the last field, so they end the output record exactly.
        EXPECT_EQ(a_seq_feld::dauer + seq_schritte_max, a_seq_groesse);

        const std::uint8_t* f = d.f_seq(n);
        EXPECT_EQ(f[f_seq_feld::schritte], 10);
        EXPECT_EQ(f[f_seq_feld::schleife_start], 1);
        EXPECT_EQ(f[f_seq_feld::schleife_ende], 10);
        EXPECT_EQ(f[f_seq_feld::modus], 0);
        // Function records keep three bytes per step, addressed by funktion, ein_aus and dauer
        // with 1-based step numbers.
        for (int k = 1; k <= seq_schritte_max; ++k) {
            ASSERT_EQ(f[f_seq_feld::funktion(k)], 0) << k;
            ASSERT_EQ(f[f_seq_feld::ein_aus(k)], 0) << k;
            ASSERT_EQ(f[f_seq_feld::dauer(k)], 1) << k;
        }
        EXPECT_EQ(f_seq_feld::dauer(seq_schritte_max) + 1, f_seq_groesse);
    }
    // Records lie back to back: sequence 2 starts right after sequence 1.
    EXPECT_EQ(d.a_seq(2) - d.a_seq(1), a_seq_groesse);
    // The eighth function record ends exactly at the end of the array.
    EXPECT_EQ(d.f_seq(8) + f_seq_groesse, d.f_seq_daten.data() + d.f_seq_daten.size());
}

}  // namespace
