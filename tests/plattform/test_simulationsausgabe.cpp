// The sound simulation's output thread on a PulseAudio null sink of the test's own,
// recorded from its monitor; without a sound server it runs silently on the clock. The
// listening test's name holds "Klang." so scripts/test runs it apart from the rest.

#include "plattform/simulationsausgabe.h"
#include "tonserver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using testhilfen::Tonserver;
using testhilfen::warten_ms;

sound::Puffersatz sinus(int slot, double hz, double sekunden) {
    auto p = std::make_shared<sound::Klangpuffer>();
    p->rate = 22050;
    const int n = int(p->rate * sekunden);
    for (int i = 0; i < n; ++i)
        p->proben.push_back(std::int16_t(std::lround(16000 * std::sin(2 * std::numbers::pi * hz * i / p->rate))));
    sound::Puffersatz satz;
    satz[size_t(slot)] = p;
    return satz;
}

// The longest run of silence, in samples, between the first and the last sound.
int laengste_luecke(const std::vector<double>& p, int& klingt, size_t* wo = nullptr) {
    size_t a = 0, b = p.size();
    while (a < b && std::abs(p[a]) < 0.01) ++a;
    while (b > a && std::abs(p[b - 1]) < 0.01) --b;
    klingt = int(b - a);
    int laengste = 0, lauf = 0;
    for (size_t i = a; i < b; ++i) {
        lauf = std::abs(p[i]) < 0.002 ? lauf + 1 : 0;
        if (lauf > laengste && wo) *wo = i - a;
        laengste = std::max(laengste, lauf);
    }
    return laengste;
}

TEST(SimulationsKlang, NachgestimmteSchleifeOhneLuecke) {
    Tonserver server;
    QString warum;
    if (!server.starten(warum)) GTEST_SKIP() << "No PulseAudio server could start: " << warum.toStdString();
    ASSERT_TRUE(server.aufnahme_starten());
    plattform::Simulationsausgabe ausgabe;
    ausgabe.puffer_setzen(sinus(21, 441, 0.1));
    ASSERT_TRUE(ausgabe.hat_geraet());
    ausgabe.abspielen(21, true);
    QElapsedTimer t;
    t.start();
    for (int i = 0; t.elapsed() < 4000; ++i) {
        // Retuned every 10 ms, up and down between 18 and 26 kHz.
        ausgabe.frequenz_setzen(21, 22050 + int(4000 * std::sin(i / 15.0)));
        warten_ms(10);
        ASSERT_TRUE(ausgabe.spielt(21));
    }
    ausgabe.stoppen(21);
    // The sink and its monitor deliver a second or two late.
    warten_ms(3000);
    EXPECT_FALSE(ausgabe.spielt(21));
    const auto p = server.aufnahme_ende();
    int klingt = 0;
    size_t wo = 0;
    const int luecke = laengste_luecke(p, klingt, &wo);
    EXPECT_GT(klingt, 22050) << "the tone did not arrive; samples " << p.size();
    EXPECT_LE(luecke, 22) << "a gap of " << luecke << " samples";
    ausgabe.puffer_setzen({});
    EXPECT_FALSE(ausgabe.spielt(21));
}

TEST(SimulationsKlangOhneServer, LaeuftStummAufDerUhr) {
    QTemporaryDir ordner;
    qputenv("PULSE_SERVER", ("unix:" + ordner.filePath("keiner")).toLocal8Bit());
    plattform::Simulationsausgabe ausgabe;
    ausgabe.puffer_setzen(sinus(4, 441, 0.2));
    EXPECT_FALSE(ausgabe.hat_geraet());
    ausgabe.abspielen(4, false);
    EXPECT_TRUE(ausgabe.spielt(4));
    warten_ms(100);
    EXPECT_TRUE(ausgabe.spielt(4));
    warten_ms(400);
    EXPECT_FALSE(ausgabe.spielt(4));  // the sound's time has passed
    ausgabe.abspielen(5, false);      // no buffer: never plays
    EXPECT_FALSE(ausgabe.spielt(5));
}

}  // namespace
