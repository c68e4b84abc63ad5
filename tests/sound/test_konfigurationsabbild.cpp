// The configuration image: the whole image of a new project against values worked out
// from the layout, each special encoding at its limits, the slot words, the nautic
// rebuilds with their memory flags, TRUPO, the channel-free flags, overflow, and the
// image of a saved and reopened project.

#include "abbild_hilfen.h"

#include "hilfen/wav.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/projekt_laden.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <map>
#include <optional>

using namespace abbildhilfen;
using formular::Antwort;
using sound::Konfigurationsabbild;

namespace {

// The builder's error for a window whose settings cannot fill the image; none (a failure
// is added) when the image was built.
std::optional<sound::Abbildfehler> abbildfehler_beim_bauen(hauptfenster::Hauptfenster& h, int erwartete_stelle) {
    // Returns a copy of the thrown error so the caller can read its byte position; any other
    // exception passes through.
    try {
        sound::konfiguration_erstellen(h);
    } catch (const sound::Abbildfehler& e) {
        return e;
    }
    // Reached only when the build succeeded; the test is marked failed but goes on, and the empty
    // result makes the caller skip its checks on the error.
    ADD_FAILURE() << "no error for byte " << erwartete_stelle;
    return std::nullopt;
}

// Differences from an expected image (offset -> value, every other byte 0), one line each.
std::string abweichungen(const Konfigurationsabbild& a, const std::map<int, int>& erwartet) {
    std::string r;
    // Walks the whole image, so an unexpected nonzero byte shows as well as a wrong expected one,
    // e.g. "byte 44: 128 instead of 127".
    for (int o = 0; o < sound::abbild_groesse; ++o) {
        auto it = erwartet.find(o);
        const int soll = it == erwartet.end() ? 0 : it->second;
        if (a[size_t(o)] != soll)
            r += "byte " + std::to_string(o) + ": " + std::to_string(a[size_t(o)]) + " instead of " +
                 std::to_string(soll) + "\n";
    }
    return r;
}

// Only the window with a new project, without the gear 1 loop sound that Abbild adds, so the build
// below warns once.
class NeuesProjekt : public neuhilfen::MitFenster {};

TEST_F(NeuesProjekt, GanzesAbbildWieAusDerTabelle) {
    std::map<int, int> e;
    // Writes consecutive values from offset o on: ab(44, {127, 122, 132, 120}) sets bytes 44 to
    // 47.
    auto ab = [&](int o, std::initializer_list<int> werte) {
        for (int w : werte) e[o++] = w;
    };
    ab(0, {102, 1, 0, 0});
    // Bit settings: CV4 bit 7; CV5 emergency brake; servo home boxes of CV6, CV7, CV471;
    // random sounds always on (CV9 bit 7).
    ab(4, {128, 4, 192, 192, 0, 128});
    ab(10, {5, 5, 4, 4, 1, 1});
    // Thresholds of unused gears as their fields are set: forward 255, reverse 0.
    ab(16, {255, 255, 255, 255, 0, 0, 0, 0});
    ab(44, {127, 122, 132, 120});
    ab(82, {142, 255, 124, 142, 38, 101, 2, 8});
    ab(91, {100, 50, 90, 5, 0, 150, 5, 90});
    for (int n = 108; n <= 123; ++n) e[n] = n % 2 == 0 ? 1 : 98;  // 250 -> 60 + 190 / 5
    ab(124, {12, 0, 23, 205});                                    // PIN 6093
    // The same four-byte group repeats at 130, 134 and 138, from 590 to 610 and from 878 to 898,
    // each 4 bytes apart.
    for (int a : {130, 134, 138}) ab(a, {60, 20, 236, 196});
    for (int a = 590; a <= 610; a += 4) ab(a, {60, 20, 236, 196});
    for (int a = 878; a <= 898; a += 4) ab(a, {60, 20, 236, 196});
    for (int n = 162; n <= 173; ++n) e[n] = 50;
    for (int n = 630; n <= 633; ++n) e[n] = 50;
    ab(200, {0, 1, 10, 20, 15, 5, 50, 50, 70, 255, 240, 35, 70, 77});
    ab(218, {20, 10});
    ab(262, {40, 10, 20, 100});
    for (int i = 0; i < 10; ++i) ab(300 + 2 * i, {4, 101});  // 1500 us * 0.75 = 1125
    // The second servo block at 660 holds the same ten words, high byte first: 4 * 256 + 101 =
    // 1125.
    for (int i = 0; i < 10; ++i) ab(660 + 2 * i, {4, 101});
    ab(320, {10, 10, 0, 0, 100, 100});
    ab(680, {10, 10, 0, 0, 100, 100});
    ab(392, {142, 255, 124, 142, 38, 101, 2, 8});
    ab(401, {10, 10});
    for (int k = 1; k <= 20; ++k) ab(408 + 2 * k, {4, 101});  // 1,500 ms
    for (int k = 1; k <= 20; ++k) e[449 + k] = 1;             // 0,1 s
    ab(470, {2, 192, 128, 1, 65, 0, 0, 0, 2});
    ab(480, {5, 5, 200, 5, 50, 200, 100, 50});
    // Channels 1, 2 and 9..16 (no bus receiver) are taken; 3..8 free.
    ab(490, {1, 1, 1, 1, 1, 1});
    ab(690, {1, 0, 100, 0, 1, 0, 100});
    ab(702, {80, 100});
    e[726] = 6;
    ab(728, {1, 246, 1, 214, 1, 206, 1, 198, 1, 194, 1, 193, 1, 192, 0, 0, 20, 0, 2, 0, 30, 0});
    // Forty gas-curve points cycling 10, 20, ..., 100 four times.
    for (int i = 0; i < 40; ++i) e[750 + i] = 10 * (i % 10 + 1);
    // The drive-sound part comes from the shared reference table of the default gears.
    const Fahrtabelle t = standard_fahrtabelle();
    for (int p = 0; p < 256; ++p) {
        e[sound::fahrsound_slots + p] = t.slot[size_t(p)];
        e[sound::fahrsound_tonhoehen + p] = t.tonhoehe[size_t(p)];
    }
    // Flag words without sounds: only the fixed bits, in the low byte.
    for (int s = 1; s <= 163; ++s) {
        // Slot s's flag word is bytes 2376 + 2s (high) and 2377 + 2s (low); with no sounds only
        // the low byte is nonzero, e.g. slot 20 puts 4 at byte 2417.
        int f = 0;
        if ((s >= 20 && s <= 34) || (s >= 50 && s <= 64)) f = 4;
        if ((s >= 35 && s <= 46) || (s >= 65 && s <= 74)) f = 8;
        if (s == 7 || s == 8 || s == 16 || s == 17) f = 3;
        if (f) e[2377 + 2 * s] = f;
    }

    // No gear loop sound: one warning for gear 1.
    for (int n = 250; n <= 257; ++n) h->sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    // One Ok queued for the one warning box, about gear 1 whose loop sound is missing.
    dienste.dialog.antworte_meldung(Antwort::Ok);
    sound::konfiguration_erstellen(*h);
    EXPECT_EQ(abweichungen(h->konfigurationsabbild, e), "");
    EXPECT_EQ(h->fehler_status, 106);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(dienste.dialog.aufrufe[0].titel, "<250>");
    EXPECT_EQ(dienste.dialog.aufrufe[0].text,
              "<251>1<252>\r\n\r\n<253>1<254>\r\n\r\n<255>\r\n\r\n<256>1<257>");
    // Building neither marks the project changed nor leaves the loading flag set.
    EXPECT_FALSE(h->zustand.projekt_geaendert);
    EXPECT_FALSE(h->zustand.laden_aktiv);
}

// On MitProjekt, with gear 1's loop sound present, so a build warns only when a case asks for more
// gears.
class Abbild : public MitProjekt {};

// One CV set through its file value, and the bytes expected from position stelle on.
struct Kodierung {
    int cv;
    const char* wert;  // file value
    int stelle;
    std::vector<int> bytes;
};

TEST_F(Abbild, SonderkodierungenAnIhrenGrenzen) {
    // Edge values of each encoding, e.g. CV96 accepts "1,00" and "2.00" alike, CV126 65535 gives
    // 255, 255, and CV748 4660 gives 18, 52, high byte first (18 * 256 + 52 = 4660).
    const Kodierung faelle[] = {
        {14, "4", 14, {5}},         {15, "2", 15, {3}},
        {47, "-50", 47, {25}},      {47, "0", 47, {100}},     {47, "50", 47, {150}},
        {47, "-49", 47, {26}},      {47, "-47", 47, {30}},  // 26.5 and 29.5: halves to even
        {96, "1,00", 96, {100}},    {96, "2.00", 96, {200}},  {96, "1,015", 96, {102}},
        {96, "1,005", 96, {100}},   {98, "60", 98, {0}},      {98, "300", 98, {240}},
        {108, "60", 108, {60}},     {108, "61", 108, {60}},   {109, "999", 109, {248}},
        {123, "62", 123, {60}},     {124, "0", 124, {8}},     {124, "2", 124, {18}},
        {126, "0", 126, {0, 0}},    {126, "65535", 126, {255, 255}},
        {131, "100", 131, {100}},   {132, "5", 132, {251}},   {133, "100", 133, {156}},
        {901, "5", 901, {251}},     {898, "5", 898, {5}},
        {200, "0", 200, {0}},       {200, "7", 200, {7}},     {201, "0", 201, {1}},
        {201, "9", 201, {9}},       {203, "255", 203, {254}}, {203, "254", 203, {254}},
        {209, "0", 209, {255}},     {209, "1", 209, {12}},    {209, "3", 209, {8}},
        {210, "0", 210, {100}},     {210, "25", 210, {135}},  {210, "100", 210, {240}},
        {211, "0", 211, {0}},       {211, "1", 211, {20}},    {211, "6", 211, {80}},
        {212, "4,5", 212, {63}},    {212, "18,0", 212, {252}}, {213, "5,5", 213, {77}},
        {214, "0", 214, {0}},       {214, "12", 214, {12}},
        {300, "1000", 300, {2, 238}}, {318, "2000", 318, {5, 220}}, {660, "1002", 660, {2, 240}},
        {320, "20", 320, {30}},     {320, "19", 320, {25}},   {321, "18", 321, {20}},
        {681, "17", 681, {18}},     {680, "16", 680, {16}},   {680, "1", 680, {1}},
        {324, "-100", 324, {156}},  {325, "100", 325, {100}}, {684, "-1", 684, {255}},
        {480, "10", 480, {1}},      {487, "2500", 487, {250}}, {482, "25", 482, {2}},
        {483, "35", 483, {4}},
        {726, "0", 726, {6}},       {726, "6", 726, {0}},     {727, "1", 727, {255}},
        {727, "4", 727, {252}},     {727, "0", 727, {0}},
        {728, "-1", 728, {255, 255}}, {748, "4660", 748, {18, 52}},
        {750, "0", 750, {1}},       {789, "255", 789, {255}}, {779, "1", 779, {1}},
    };
    for (const auto& f : faelle) {
        // Loop sounds of gears 2 to 5, so cases that raise the gear counts through CV14 and CV15
        // bring up no missing-loop warning.
        for (int s : {24, 27, 30, 33}) h->soundtabelle[s].filename = "fg.wav";
        cv(f.cv, f.wert);
        const auto& a = bauen();
        std::vector<int> ist;
        for (size_t i = 0; i < f.bytes.size(); ++i) ist.push_back(a[size_t(f.stelle) + i]);
        EXPECT_EQ(ist, f.bytes) << "CV" << f.cv << " = " << f.wert;
        // Back to a new project with gear 1's loop sound before the next case, which is why the
        // other loop sounds are set again at the top of the loop.
        neu();
    }
}

// Bytes 44..46: the neutral position and the ends of its band, held to 0..255.
TEST_F(Abbild, NeutralbandAnDenGrenzen) {
    struct Fall {
        const char* k;
        const char* d;
        std::vector<int> bytes;  // 44, 45, 46
    };
    // The ends are K - D and K + D held to 0..255: K 250 with D 10 gives 240 and 255, K 3 with D
    // 10 gives 0 and 13.
    const Fall faelle[] = {
        {"127", "5", {127, 122, 132}}, {"250", "10", {250, 240, 255}}, {"245", "10", {245, 235, 255}},
        {"244", "10", {244, 234, 254}}, {"255", "0", {255, 255, 255}}, {"3", "10", {3, 0, 13}},
        {"10", "10", {10, 0, 20}},      {"0", "0", {0, 0, 0}},         {"200", "60", {200, 140, 255}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string("K ") + f.k + ", D " + f.d);
        // CV44 carries the neutral position K, CV10 the band D.
        cv(44, f.k);
        cv(10, f.d);
        const auto& a = bauen();
        EXPECT_EQ((std::vector<int>{a[44], a[45], a[46]}), f.bytes);
        neu();
    }
}

// The core sends a point 0 as 1 whatever its source holds, on all 40 points.
TEST_F(Abbild, KernSendetGaskurvenpunktNullAlsEins) {
    for (const bool null : {true, false}) {
        SCOPED_TRACE(null ? "every point 0" : "every point its own value");
        // The CV values are overwritten in the source taken from the window, so the zeros reach
        // abbild_bauen directly and not through the window's fields.
        sound::Abbildquelle q = sound::abbildquelle(*h);
        // Either all 0 or the values 10 to 49, to show that only 0 is changed.
        for (int n = 750; n <= 789; ++n) q.cv[size_t(n)] = null ? 0 : n - 740;
        Konfigurationsabbild a{};
        int status = 0;
        sound::abbild_bauen(q, a, status, [] {});
        std::vector<int> ist, soll;
        for (int n = 750; n <= 789; ++n) {
            ist.push_back(a[size_t(n)]);
            soll.push_back(null ? 1 : n - 740);
        }
        EXPECT_EQ(ist, soll);
    }
}

// Bytes 750..789: forward and reverse points of both curves, each in its place, 0 sent as 1.
TEST_F(Abbild, GaskurvenpunkteJederAnSeinerStelle) {
    auto& k = h->konfig;
    for (const bool null : {true, false}) {
        SCOPED_TRACE(null ? "every point 0" : "every point its own value");
        for (int i = 0; i < 20; ++i) {
            // Forward fields get 10 to 29 and reverse fields 50 to 69.
            k.txt_gas_v[i].set_text(null ? "0" : QString::number(10 + i));
            k.txt_gas_r[i].set_text(null ? "0" : QString::number(50 + i));
        }
        const auto& a = bauen();
        std::vector<int> ist, soll;
        for (int n = 750; n <= 789; ++n) ist.push_back(a[size_t(n)]);
        // The bytes run in halves of 20: ten forward then ten reverse points, i.e. 10..19, 50..59,
        // 20..29, 60..69.
        for (int kurve = 0; kurve < 2; ++kurve) {
            for (int i = 0; i < 10; ++i) soll.push_back(null ? 1 : 10 + 10 * kurve + i);
            for (int i = 0; i < 10; ++i) soll.push_back(null ? 1 : 50 + 10 * kurve + i);
        }
        EXPECT_EQ(ist, soll);
        // The project file takes the same value, so a reload keeps the curve.
        QStringList datei, datei_soll;
        // Reads bytes 750..789 back as file values; an entered 0 must read as 1, the value that
        // was sent.
        for (int n = 750; n <= 789; ++n) datei << projekt::cv_lesen(*h, n);
        for (int w : soll) datei_soll << QString::number(w);
        EXPECT_EQ(datei.join(' ').toStdString(), datei_soll.join(' ').toStdString());
        neu();
    }
}

TEST_F(Abbild, VollgaslautstaerkeSendetWasIhreListeZeigt) {
    // Every entry the list offers builds, and the percentage it shows is the byte sent.
    auto& l = liste(211);
    ASSERT_EQ(l.eintraege(), (QStringList{"-", "20 %", "35 %", "50 %", "60 %", "70 %", "80 %"}));
    for (int i = 0; i < l.anzahl(); ++i) {
        l.set_list_index(i);
        // The percentage is the text before the first space; the entry "-" stands for 0.
        const int gezeigt = i == 0 ? 0 : l.eintraege()[i].section(' ', 0, 0).toInt();
        EXPECT_EQ(bauen()[211], gezeigt) << l.eintraege()[i].toStdString();
    }
    // New's entry sends what new projects always sent.
    neu();
    EXPECT_EQ(l.text(), "35 %");
    EXPECT_EQ(bauen()[211], 35);
}

TEST_F(Abbild, CvOhnePlatzImAbbild) {
    // The drive-sound speeds and the battery type are not carried.
    for (int n = 24; n <= 43; ++n) cv(n, "150");
    liste(48).set_list_index(1);
    const auto& a = bauen();
    for (int o = 24; o <= 43; ++o) EXPECT_EQ(a[size_t(o)], 0) << o;
    EXPECT_EQ(a[48], 0);
}

TEST_F(Abbild, ServosequenzenUndTitel) {
    // Position [i][j] lands at word k = i + 10j, bytes 408 + 2k: [1][0] "2,000 ms" gives 5 * 256 +
    // 220 = 1500 at bytes 410 and 411.
    h->s_seq_pos[1][0] = "2,000 ms";
    h->s_seq_pos[10][1] = "0,9995 ms";  // 999.5 us -> 1000 -> 750
    // Speeds take byte 449 + k with the same k: [1][0] at 450, [10][1] at 469.
    h->s_seq_speed[1][0] = "2,5 s";
    h->s_seq_speed[10][1] = "0.25 s";  // 2.5 -> 2
    h->soundtabelle[134].filename = "t1.wav";
    h->soundtabelle[162].filename = "t29.wav";
    h->soundtabelle[163].filename = "t30.wav";
    // Byte 217 reads 29 with titles 1, 29 and 30 set, 0 with title 30 alone and 1 with titles 1
    // and 30.
    const auto& a = bauen();
    EXPECT_EQ(a[410], 5);
    EXPECT_EQ(a[411], 220);
    EXPECT_EQ(a[448], 2);
    EXPECT_EQ(a[449], 238);
    EXPECT_EQ(a[450], 25);
    EXPECT_EQ(a[469], 2);
    EXPECT_EQ(a[217], 29);
    h->soundtabelle[134].filename.clear();
    h->soundtabelle[162].filename.clear();
    EXPECT_EQ(bauen()[217], 0);  // title 30 alone is not counted
    h->soundtabelle[134].filename = "t1.wav";
    EXPECT_EQ(bauen()[217], 1);
}

TEST_F(Abbild, Slotwoerter) {
    struct Fall {
        int slot;
        bool datei;
        int mode, ausgang, sequenz;
        int ausgangswort, flagwort;
    };
    // Slot 1 with a file, mode 2 and sequence 0x0500 gives flag word 0x0582; slot 20 without a
    // file sends output word 0 despite 0xFFFF and keeps only its fixed 4.
    const Fall faelle[] = {
        {1, true, 2, 0x8001, 0x0500, 0x8001, 0x0582},
        {47, true, 2, 3, 0x0500, 3, 0x0580},
        {75, true, 3, 0, 0x0800, 0, 0x0880},
        {7, true, 0, 0, 0, 0, 0x0083},
        {20, false, 3, 0xFFFF, 0x0F00, 0, 0x0004},
        {35, true, 1, 16, 0, 16, 0x0089},
        {163, true, 1, 0x4000, 0x0100, 0x4000, 0x0181},
    };
    for (const auto& f : faelle) {
        auto& s = h->soundtabelle[f.slot];
        s.filename = f.datei ? "x.wav" : "";
        s.mode = std::int16_t(f.mode);
        s.ausgang = std::int16_t(f.ausgang);
        s.sequenz = std::int16_t(f.sequenz);
    }
    const auto& a = bauen();
    for (const auto& f : faelle) {
        const int s = f.slot;
        EXPECT_EQ(a[size_t(2048 + 2 * s)] * 256 + a[size_t(2049 + 2 * s)], f.ausgangswort) << s;
        EXPECT_EQ(a[size_t(2376 + 2 * s)] * 256 + a[size_t(2377 + 2 * s)], f.flagwort) << s;
    }
    // Byte 2704 is where a word for slot 164 would begin, past slot 163's flag word; it stays 0.
    EXPECT_EQ(a[2704], 0);
}

// Memory box of nautic row r (1..24) of block 1 or 2.
void merken(hauptfenster::Hauptfenster& h, int block, int r) {
    (block == 1 ? h.konfig.chk_nautic_memory : h.konfig.chk_nautic2_memory)[r - 1].set_wert(1);
}

TEST_F(Abbild, NauticTypenMitIhrenMerkern) {
    struct Fall {
        int typ;
        std::vector<std::pair<int, int>> reihen;  // row, function
        std::vector<int> merker;                  // rows with the memory box
        std::vector<std::pair<int, int>> bytes;   // offset (nautic 1 block), value
        std::uint32_t maske;
    };
    const Fall faelle[] = {
        // 16 keys: row 1 -> position 3, row 2 -> 1, row r -> 2r - 1; even positions 0.
        // Row 1's flag moves to position 3 and stays at position 0, which became 0.
        {6, {{1, 31}, {2, 32}, {3, 33}, {16, 36}}, {1}, {{53, 31}, {51, 32}, {50, 0}, {52, 0},
          {55, 33}, {81, 36}, {82, 142}, {88, 1}, {89, 16}, {90, 6}}, 0x09},
        // 12 keys: rows 17, 19, 21, 23 stay, the others move to odd positions.
        {5, {{1, 11}, {3, 13}, {9, 19}, {12, 22}, {17, 27}, {19, 29}, {23, 33}}, {3, 17},
         {{51, 11}, {57, 13}, {69, 19}, {71, 22}, {50, 0}, {52, 0}, {66, 27}, {68, 29},
          {72, 33}, {89, 12}, {90, 3}}, (1u << 7) | (1u << 2) | (1u << 16)},
        // Switches 1..8 reversed.
        {1, {{1, 11}, {2, 12}, {15, 25}, {7, 17}}, {1}, {{64, 11}, {65, 12}, {50, 25}, {51, 0},
          {58, 17}, {82, 38}, {86, 131}, {88, 1}, {90, 1}}, 1u << 14},
        {2, {{9, 19}}, {}, {{56, 19}, {58, 0}, {86, 124}, {90, 7}}, 0},
        // As entered, with a light-switch function on a TRV module: remembered.
        {8, {{4, 45}, {5, 46}, {6, 47}}, {}, {{53, 45}, {54, 46}, {55, 47}, {82, 0}, {89, 0},
          {90, 11}}, (1u << 3) | (1u << 4)},
        {0, {{4, 45}}, {}, {{53, 45}, {90, 0}}, 0},
        {11, {{24, 5}}, {24}, {{73, 5}, {82, 154}, {83, 225}, {89, 10}, {90, 14}}, 1u << 23},
        {12, {}, {}, {{82, 154}, {89, 8}, {90, 15}}, 0},
    };
    for (const auto& f : faelle) {
        h->konfig.cmb_nautic_typ->set_list_index(f.typ);
        // Row r is CV 49 + r, and the value of key position p lands at byte 50 + p: row 16 in
        // position 31 lands at byte 81.
        for (auto [r, fn] : f.reihen) cv(49 + r, QString::number(fn));
        for (int r : f.merker) merken(*h, 1, r);
        const auto& a = bauen();
        for (auto [o, w] : f.bytes) EXPECT_EQ(a[size_t(o)], w) << "type " << f.typ << " byte " << o;
        // Memory flags as one 32-bit mask from bytes 350..353, high byte first.
        const std::uint32_t maske = std::uint32_t(a[350]) << 24 | a[351] << 16 | a[352] << 8 | a[353];
        EXPECT_EQ(maske, f.maske) << "type " << f.typ;

        // The same in block 2, 310 bytes on.
        neu();
        h->konfig.cmb_nautic2_typ->set_list_index(f.typ);
        for (auto [r, fn] : f.reihen) cv(359 + r, QString::number(fn));
        for (int r : f.merker) merken(*h, 2, r);
        const auto& b = bauen();
        for (auto [o, w] : f.bytes) EXPECT_EQ(b[size_t(o + 310)], w) << "type " << f.typ << " byte " << o + 310;
        // Block 2's mask follows directly at bytes 354..357.
        const std::uint32_t maske2 = std::uint32_t(b[354]) << 24 | b[355] << 16 | b[356] << 8 | b[357];
        EXPECT_EQ(maske2, f.maske) << "type " << f.typ;
        neu();
    }
}

TEST_F(Abbild, ManuelleDecoderwerte) {
    // Type 13 in both blocks sends the decoder bytes 82..89 and 392..399 as entered.
    h->konfig.cmb_nautic_typ->set_list_index(13);
    h->konfig.cmb_nautic2_typ->set_list_index(13);
    for (int i = 0; i < 8; ++i) {
        cv(82 + i, QString::number(10 + i));
        cv(392 + i, QString::number(200 + i));
    }
    const auto& a = bauen();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(a[size_t(82 + i)], 10 + i);
        EXPECT_EQ(a[size_t(392 + i)], 200 + i);
    }
    EXPECT_EQ(a[90], 2);
    EXPECT_EQ(a[400], 2);
}

TEST_F(Abbild, TrupoEinUndAus) {
    // TRUPO rows: 3 and 10 count as remembered, 50 and 2 do not.
    cv(270, "3");
    cv(285, "50");
    cv(271, "2");
    cv(286, "10");
    merken(*h, 1, 1);
    merken(*h, 1, 24);
    auto maske = [](const Konfigurationsabbild& a) {
        return std::uint32_t(a[350]) << 24 | a[351] << 16 | a[352] << 8 | a[353];
    };
    // With TRUPO off, the mask comes from the nautic memory boxes of rows 1 and 24: bits 0 and 23.
    EXPECT_EQ(maske(bauen()), 1u | (1u << 23));  // off: the nautic memory boxes
    // TRUPO on: the nautic boxes no longer count, so bit 23 of row 24 disappears from the mask.
    h->konfig.chk_cv005[1].set_wert(1);
    const auto& a = bauen();
    // On: flags 0..29 from the TRUPO rows, flags 30, 31 as before (none).
    EXPECT_EQ(maske(a), (1u << 0) | (1u << 3));
    EXPECT_EQ(a[5], 4 | 2);
    EXPECT_EQ(a[270], 3);
    EXPECT_EQ(a[285], 50);
    EXPECT_EQ(a[492], 0);  // channel 5 belongs to TRUPO
    EXPECT_EQ(a[134], 60);
}

TEST_F(Abbild, TrvModulFaehrtAlsTrupo) {
    h->konfig.cmb_nautic_typ->set_list_index(9);
    h->konfig.chk_cv005[4].set_wert(1);
    cv(50, "45");
    cv(51, "12");
    cv(73, "24");             // row 24 = switch 12 down
    cv(270, "99");
    const auto& a = bauen();
    // Rows of the nautic block are copied to the TRUPO rows: odd row r to 270 + (r - 1) / 2, even
    // row r to 285 + (r - 2) / 2, so row 24 lands at 285 + 11.
    EXPECT_EQ(a[5], 4 | 2);  // nautic bit cleared, TRUPO bit set, though the TRUPO box is clear
    EXPECT_EQ(a[270], 45);
    EXPECT_EQ(a[285], 12);
    EXPECT_EQ(a[270 + 11], 0);
    EXPECT_EQ(a[285 + 11], 24);
    EXPECT_EQ(a[486], 22);
    EXPECT_EQ(a[487], 10);
    EXPECT_EQ((std::vector<int>{a[134], a[135], a[136], a[137]}), (std::vector<int>{50, 49, 206, 205}));
    EXPECT_EQ(a[138], 60);
    EXPECT_EQ(a[353], 1);  // function 45 on a TRV module is remembered
    EXPECT_EQ(a[90], 12);
    EXPECT_EQ(a[492], 0);

    neu();
    h->konfig.cmb_nautic2_typ->set_list_index(7);
    // Block 2 as TRV module through type 7 and CV008's box; its own rows stay at CV360 and later.
    h->konfig.chk_cv008[3].set_wert(1);
    cv(360, "33");
    const auto& b = bauen();
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[270], 0);  // the nautic 2 rows are not copied
    EXPECT_EQ(b[360], 33);
    EXPECT_EQ((std::vector<int>{b[486], b[487], b[138], b[139], b[140], b[141]}),
              (std::vector<int>{22, 10, 50, 49, 206, 205}));
    EXPECT_EQ(b[134], 60);
    EXPECT_EQ(b[400], 10);
    EXPECT_EQ(b[493], 0);
}

TEST_F(Abbild, LichtschalterReihe6) {
    cv(740, "5");
    // Row 6's word is bytes 740..741, high byte first: 1 * 256 + 192 = 448 while no picker holds
    // 45 or 46.
    EXPECT_EQ(bauen()[741], 192);  // no picker holds 45 or 46: row 6 = 448
    EXPECT_EQ(h->konfigurationsabbild[740], 1);
    cv(1050, "46");  // a digital switch
    const auto& a = bauen();
    EXPECT_EQ(a[740], 0);
    // Once CV1050 holds 46, the entered 5 is sent as it stands.
    EXPECT_EQ(a[741], 5);
}

TEST_F(Abbild, KanalFreiFlags) {
    struct Fall {
        std::function<void(hauptfenster::Hauptfenster&)> setzen;
        std::vector<std::pair<int, int>> bytes;  // channel, flag
    };
    auto liste_ = [](const char* name, int i, int kanal) {
        return [=](hauptfenster::Hauptfenster& h) {
            static_cast<formular::Liste*>(h.finden(name, i))->set_list_index(kanal);
        };
    };
    auto kasten = [](int cv, int bit) {
        return [=](hauptfenster::Hauptfenster& h) { (*h.konfig.chk_cv(cv))[bit].set_wert(1); };
    };
    const Fall faelle[] = {
        {liste_("cmb_servo_direkt", 4, 7), {{7, 0}, {6, 1}}},  // servo 3 on channel 7
        {liste_("cmb_servo_direkt", 0, 3), {{3, 0}, {4, 1}}},  // infrared-module servo
        {liste_("cmb_prop_volume", -1, 8), {{8, 0}}},
        {liste_("cmb_fahrsound_2", -1, 4), {{4, 0}}},
        {liste_("cmb_motor", 1, 6), {{6, 0}}},
        {liste_("cmb_motor", 0, 1), {{1, 0}, {3, 1}}},
        {kasten(476, 1), {{9, 1}, {16, 1}, {1, 0}, {2, 0}}},  // a bus receiver frees 9..16
        {kasten(476, 6), {{5, 0}, {6, 1}}},
        {kasten(476, 7), {{6, 0}, {5, 1}}},
        {kasten(5, 4), {{5, 0}}},
        {kasten(8, 3), {{6, 0}}},
        {kasten(477, 3), {{8, 0}, {7, 1}}},
    };
    for (const auto& f : faelle) {
        f.setzen(*h);
        const auto& a = bauen();
        // Channel c's free flag is byte 487 + c, so channel 3 is byte 490.
        for (auto [c, w] : f.bytes) EXPECT_EQ(a[size_t(487 + c)], w) << "channel " << c;
        neu();
        // The lists and CVs 476 and 477 are reset by hand after neu(), so each case starts with no
        // servo, volume, sound or motor channel taken.
        for (int i = 0; i < 6; ++i) h->konfig.cmb_servo_direkt[i].set_list_index(0);
        for (auto* l : {h->konfig.cmb_prop_volume, h->konfig.cmb_fahrsound_2}) l->set_list_index(0);
        for (int i = 0; i < 2; ++i) h->konfig.cmb_motor[i].set_list_index(0);
        for (int cv : {476, 477}) projekt::cv_setzen(*h, cv, "0");
    }
}

TEST_F(Abbild, UeberlaufNenntSeineStufeUndSchreibtKeineDatei) {
    struct Fall {
        std::function<void(hauptfenster::Hauptfenster&)> setzen;
        int stufe, stelle;
    };
    auto feld = [](int n, const char* w) {
        return [=](hauptfenster::Hauptfenster& h) { h.konfig.txt_cv[n].set_text(w); };
    };
    const Fall faelle[] = {
        {feld(10, "256"), 101, 10},
        {[](auto& h) { h.konfig.cmb_fg_vw->set_list_index(-1); }, 101, 14},
        {feld(203, "256"), 102, 203},
        {feld(98, "59"), 102, 98},
        {feld(324, "128"), 102, 324},
        {[](auto& h) { h.s_seq_pos[3][1] = "88 ms"; }, 102, 414 + 20},
        {[](auto& h) { h.konfig.cmb_pwm[4].set_list_index(-1); }, 102, 166},
        {feld(480, "2560"), 103, 480},
        {[](auto& h) { h.konfig.cmb_lichtschalter[0].set_list_index(-1); }, 103, 726},
        {feld(44, "256"), 200, 44},
        {feld(18, "256"), 200, 18},
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + "/config.cfg";
    for (const auto& f : faelle) {
        f.setzen(*h);
        // Without an error the helper has already reported a failure, and the position check is
        // skipped.
        if (const auto e = abbildfehler_beim_bauen(*h, f.stelle)) {
            EXPECT_EQ(e->stelle, f.stelle);
        }
        EXPECT_EQ(h->fehler_status, f.stufe) << f.stelle;
        EXPECT_FALSE(h->zustand.laden_aktiv);

        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(Antwort::Ok);
        // The file save runs the same build, fails at the same state, shows one error box and
        // creates no file.
        EXPECT_FALSE(sound::konfiguration_speichern(*h, pfad));
        EXPECT_FALSE(QFile::exists(pfad));
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        EXPECT_EQ(dienste.dialog.aufrufe[0].symbol, formular::Symbol::Fehler);
        EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith(
            "State: " + QString::number(f.stufe) + "\r\nError: 6\r\n"))
            << dienste.dialog.aufrufe[0].text.toStdString();
        neu();
        // CVs 98 and 203 outlast New, so the values the cases broke ("59", "256") are set back.
        cv(98, "150");  // kept by New
        cv(203, "20");
    }
    // Without a fault the file holds the image.
    ASSERT_TRUE(sound::konfiguration_speichern(*h, pfad));
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    ASSERT_EQ(inhalt.size(), sound::abbild_groesse);
    EXPECT_EQ(0, std::memcmp(inhalt.constData(), h->konfigurationsabbild.data(), inhalt.size()));
}

TEST_F(Abbild, FehlerNenntDieEinstellungAufIhrerSeite) {
    for (const char* n : {"Deutsch.lang", "English.lang"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + n, ordner.filePath(n)));
    // The English texts replace the tag texts, so the message names the setting and its page in
    // words.
    h->sprache = "English";
    h->sprache_anwenden();
    struct Fall {
        std::function<void(hauptfenster::Hauptfenster&)> setzen;
        int stelle;
        QString einstellung;
    };
    auto feld = [](int n, const char* w) {
        return [=](hauptfenster::Hauptfenster& h) { h.konfig.txt_cv[n].set_text(w); };
    };
    const Fall faelle[] = {
        {feld(10, "256"), 10, "Setting to change: Neutral dead band\r\nOn the page: Driving sound \u2013 Driving noise/gears"},
        {[](auto& h) { h.konfig.cmb_fg_vw->set_list_index(-1); }, 14,
         "Setting to change: Gears forward\r\nOn the page: Driving sound \u2013 Driving noise/gears"},
        {[](auto& h) { h.s_seq_pos[3][1] = "88 ms"; }, 434,
         "Setting to change: Position (No. 03)\r\nOn the page: Servos \u2013 Servo 2 sequence"},
        {feld(44, "256"), 44,  // in the drive-sound table
         "Setting to change: Neutral point\r\nOn the page: Driving sound \u2013 Driving noise/gears"},
        {feld(203, "256"), 203,
         "Setting to change: Warm start time\r\nOn the page: Driving sound \u2013 Driving sound options"},
    };
    for (const auto& f : faelle) {
        f.setzen(*h);
        if (const auto e = abbildfehler_beim_bauen(*h, f.stelle)) {
            EXPECT_EQ(e->stelle, f.stelle);
            // The message is the byte position on one line, then the setting and its page, joined
            // by CRLF.
            EXPECT_EQ(sound::abbildfehler_text(*h, *e).toStdString(),
                      ("Overflow (configuration byte " + QString::number(f.stelle) + ")\r\n" + f.einstellung)
                          .toStdString());
        }
        neu();
    }
    // The neutral band's bytes stand for CV010 (the drive-sound table alone reaches them);
    // bytes no setting stands for name none.
    EXPECT_EQ(sound::einstellung_von_byte(*h, 46), faelle[0].einstellung);
    // Bytes that no setting stands for, here 2 and 1600, name an empty setting.
    EXPECT_EQ(sound::einstellung_von_byte(*h, 2), "");
    EXPECT_EQ(sound::einstellung_von_byte(*h, 1600), "");
}

TEST_F(Abbild, GespeichertUndWiedergeoeffnetGleichesAbbild) {
    // A project away from the defaults in the encoded places.
    h->konfig.cmb_nautic_typ->set_list_index(6);
    h->konfig.cmb_nautic2_typ->set_list_index(13);
    h->konfig.cmb_fg_vw->set_list_index(2);
    h->konfig.cmb_fg_rw->set_list_index(1);
    for (auto [n, w] : std::initializer_list<std::pair<int, const char*>>{
             {50, "31"}, {51, "45"}, {360, "7"}, {392, "33"}, {47, "-33"}, {96, "1.37"},
             {98, "222"}, {108, "533"}, {126, "42"}, {132, "17"}, {200, "9"}, {201, "0"},
             {203, "255"}, {212, "12,3"}, {214, "33"}, {300, "1777"}, {320, "19"}, {324, "-55"},
             {480, "1230"}, {726, "3"}, {727, "2"}, {730, "-3"}, {757, "37"}, {17, "150"},
             {16, "100"}, {18, "200"}, {20, "90"}, {26, "80"}, {27, "250"}, {34, "120"}, {35, "60"}})
        cv(n, w);
    h->konfig.chk_nautic_memory[1].set_wert(1);
    h->konfig.chk_cv005[4].set_wert(1);
    h->s_seq_pos[2][0] = "1,234 ms";
    h->s_seq_speed[5][1] = "3,3 s";
    // The sounds lie in the project folder, so the reopened project finds them.
    QTemporaryDir ablage;
    for (int s : {1, 21, 24, 27, 47, 140}) {
        const QString wav = ablage.path() + QString("/s%1.wav").arg(s);
        ASSERT_TRUE(testhilfen::wav_anlegen(wav));
        h->soundtabelle[s].filename = wav;
        h->soundtabelle[s].mode = std::int16_t(s % 4);
        h->soundtabelle[s].ausgang = std::int16_t(s * 3);
        h->soundtabelle[s].sequenz = 0x0300;
    }
    // The image of the changed project, taken before saving.
    const Konfigurationsabbild vorher = bauen();

    const QString pfad = ablage.path() + "/p.qtx-4-m";
    ASSERT_TRUE(projekt::projekt_speichern(*h, pfad, true));
    neu();
    // A new project must build differently, or the comparison after reopening would show nothing.
    ASSERT_NE(bauen(), vorher);
    ASSERT_TRUE(projekt::projekt_laden(*h, pfad));
    // The reopened project's image is compared byte by byte, with the old image as the expected
    // map.
    EXPECT_EQ(abweichungen(bauen(), [&] {
                  std::map<int, int> m;
                  for (int o = 0; o < sound::abbild_groesse; ++o) m[o] = vorher[size_t(o)];
                  return m;
              }()),
              "");
}

}  // namespace
