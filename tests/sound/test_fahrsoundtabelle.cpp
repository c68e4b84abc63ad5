// The drive-sound table: the worked example as whole arrays, the gear edge cases over
// plain values, and on the window the rewritten unused thresholds, the warnings about
// missing loop sounds and the loading flag.

#include "abbild_hilfen.h"

#include <cmath>

using namespace abbildhilfen;
using formular::Antwort;
using sound::Gangwerte;
using sound::Konfigurationsabbild;

namespace {

Gangwerte ein_gang() {
    Gangwerte g;
    g.K = 127, g.D = 5, g.W = 5, g.L = 1, g.M = 1;
    g.S.fill(100);
    g.E.fill(200);
    g.Sr.fill(100);
    g.Er.fill(200);
    return g;
}

Fahrtabelle rechnen(const Gangwerte& g, std::uint8_t vorher = 0) {
    Konfigurationsabbild a;
    a.fill(vorher);
    int status = 0;
    sound::fahrsound_tabelle(g, a, status);
    EXPECT_EQ(status, 203);
    return tabelle_von(a);
}

int tonhoehe(double prozent) { return int(std::nearbyint(13600.0 / prozent)); }

TEST(Fahrsoundtabelle, RechenbeispielEinGang) {
    const Fahrtabelle t = rechnen(ein_gang());
    const Fahrtabelle soll = standard_fahrtabelle();
    EXPECT_EQ(t.slot, soll.slot);
    EXPECT_EQ(t.tonhoehe, soll.tonhoehe);
    EXPECT_EQ(t.tonhoehe[139], 135);
    EXPECT_EQ(t.tonhoehe[255], 68);
}

TEST(Fahrsoundtabelle, Grenzfaelle) {
    struct Fall {
        const char* name;
        std::function<void(Gangwerte&)> setzen;
        std::vector<std::array<int, 3>> positionen;  // position, slot, pitch (-1: any)
    };
    const Fall faelle[] = {
        {"two forward gears", [](Gangwerte& g) { g.L = 2, g.T[0] = 200, g.W = 0, g.S[1] = 100, g.E[1] = 150; },
         {{199, 21, -1}, {200, 37, 136}, {201, 24, 136}, {202, 24, tonhoehe(100 + 50.0 / 55)},
          {255, 24, tonhoehe(100 + 54 * 50.0 / 55)}}},
        // Unused thresholds never match, whatever they hold.
        {"one gear with thresholds in range", [](Gangwerte& g) { g.T = {140, 150, 160, 170}, g.R = {100, 90, 80, 70}; },
         {{140, 21, -1}, {170, 21, -1}, {255, 21, 68}, {100, 21, -1}, {0, 21, 68}}},
        {"no neutral band", [](Gangwerte& g) { g.D = 0; },
         {{127, 35, 136}, {128, 21, 136}, {126, 21, 136}}},
        // A gear with no position after its delay keeps its start speed and divides by nothing.
        {"start-off right before gear 2", [](Gangwerte& g) { g.L = 2, g.T[0] = 133, g.S[0] = 80, g.E[0] = 250; },
         {{133, 37, 136}, {134, 24, 136}, {132, 35, 136}}},
        {"gear 1 ends at its delay", [](Gangwerte& g) { g.L = 2, g.T[0] = 138, g.S[0] = 80, g.E[0] = 250; },
         {{133, 21, 170}, {137, 21, 170}, {138, 37, 136}}},
        {"reverse gear 5 ends at its end speed",
         [](Gangwerte& g) { g.M = 5, g.R = {100, 80, 60, 40}, g.Sr[4] = 100, g.Er[4] = 200; },
         {{40, 43, 136}, {39, 33, 136}, {34, 33, 136}, {33, 33, tonhoehe(100 + 100.0 / 34)},
          {0, 33, 68}, {60, 41, 136}, {80, 39, 136}, {100, 37, 136}, {101, 21, -1}}},
        {"five forward gears",
         [](Gangwerte& g) { g.L = 5, g.T = {150, 170, 190, 210}; },
         {{150, 37, 136}, {151, 24, 136}, {170, 39, 136}, {189, 27, -1}, {190, 41, 136},
          {210, 43, 136}, {211, 33, 136}, {255, 33, tonhoehe(100 + 39 * 100.0 / 40)}}},
    };
    for (const auto& f : faelle) {
        Gangwerte g = ein_gang();
        f.setzen(g);
        const Fahrtabelle t = rechnen(g);
        for (auto [p, slot, ton] : f.positionen) {
            EXPECT_EQ(t.slot[size_t(p)], slot) << f.name << ", position " << p;
            if (ton >= 0) {
                EXPECT_EQ(t.tonhoehe[size_t(p)], ton) << f.name << ", position " << p;
            }
        }
        if (g.L < 3 && g.M < 3) {
            for (int p = 0; p < 256; ++p) {
                EXPECT_TRUE(t.slot[size_t(p)] != 39 && t.slot[size_t(p)] != 43) << f.name;
            }
        }
    }
}

TEST(Fahrsoundtabelle, GeschwindigkeitOhneTonhoeheLaesstDasByte) {
    for (double s : {0.0, -10.0, 53.0}) {
        Gangwerte g = ein_gang();
        g.S[0] = s;
        g.E[0] = s;
        g.Sr[0] = s;
        g.Er[0] = s;
        for (std::uint8_t vorher : {std::uint8_t(0), std::uint8_t(0xAA)}) {
            const Fahrtabelle t = rechnen(g, vorher);
            EXPECT_EQ(t.tonhoehe[133], vorher) << s;
            EXPECT_EQ(t.tonhoehe[255], vorher) << s;
            EXPECT_EQ(t.tonhoehe[0], vorher) << s;
            EXPECT_EQ(t.slot[255], 21);
            EXPECT_EQ(t.tonhoehe[132], 136);
        }
    }
    Gangwerte g = ein_gang();
    g.S[0] = g.E[0] = 53.24;  // the slowest speed whose pitch fits
    EXPECT_EQ(rechnen(g).tonhoehe[200], 255);
}

class Fenster : public MitProjekt {};

TEST_F(Fenster, UnbenutzteSchwellenWerdenUmgeschrieben) {
    liste(14).set_list_index(1);  // two forward gears, one reverse
    // Thresholds other than the count's spreading: gear 2 begins at the top, and the
    // unused ones hold values the build must rewrite.
    for (const auto& [n, t] : {std::pair{16, "255"}, {17, "190"}, {18, "210"}, {19, "230"}})
        h->konfig.txt_cv[n].set_text(t);
    h->soundtabelle[24].filename = "fg2.wav";
    h->zustand.projekt_geaendert = false;
    sound::fahrsoundtabelle(*h);
    std::vector<QString> felder;
    for (int n = 16; n <= 23; ++n) felder.push_back(h->konfig.txt_cv[n].text());
    EXPECT_EQ(felder, (std::vector<QString>{"255", "255", "255", "255", "0", "0", "0", "0"}));
    const auto& a = h->konfigurationsabbild;
    // Gear 2 begins at CV016 = 255: its change sound lies at the last position.
    EXPECT_EQ(a[sound::fahrsound_slots + 255], 37);
    EXPECT_EQ((std::vector<int>{a[16], a[17], a[20], a[44], a[45], a[46]}),
              (std::vector<int>{255, 255, 0, 127, 122, 132}));
    EXPECT_FALSE(h->zustand.projekt_geaendert);
    EXPECT_FALSE(h->zustand.laden_aktiv);
    EXPECT_EQ(h->fehler_status, 203);

    // A caller that loads keeps its flag, also when the table fails.
    h->zustand.laden_aktiv = true;
    sound::fahrsoundtabelle(*h);
    EXPECT_TRUE(h->zustand.laden_aktiv);
    h->konfig.txt_cv[44].set_text("256");
    EXPECT_THROW(sound::fahrsoundtabelle(*h), sound::Abbildfehler);
    EXPECT_EQ(h->fehler_status, 200);
    EXPECT_TRUE(h->zustand.laden_aktiv);
}

TEST_F(Fenster, FehlendeSchleifenWarnenJeGang) {
    for (int n = 250; n <= 257; ++n) h->sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    liste(14).set_list_index(2);  // three forward gears
    liste(15).set_list_index(3);  // four reverse gears
    h->soundtabelle[21].filename.clear();
    h->soundtabelle[33].filename.clear();
    for (int i = 0; i < 4; ++i) dienste.dialog.antworte_meldung(Antwort::Ok);
    sound::fahrsoundtabelle(*h);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        const auto& m = dienste.dialog.aufrufe[size_t(i - 1)];
        const QString n = QString::number(i);
        EXPECT_EQ(m.text, "<251>4<252>\r\n\r\n<253>" + n + "<254>\r\n\r\n<255>\r\n\r\n<256>" + n + "<257>");
        EXPECT_EQ(m.titel, "<250>");
        EXPECT_EQ(m.symbol, formular::Symbol::Fehler);
    }
    // The table is built all the same.
    EXPECT_EQ(h->konfigurationsabbild[sound::fahrsound_slots + 132], 35);
}

}  // namespace
