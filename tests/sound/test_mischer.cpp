// The simulation's mixer, rendered offline: level and clipping, the rate, and what play,
// stop and rewind do to a voice's position; loading the accepted WAV formats.

#include "hilfen/wav.h"
#include "sound/mischer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <vector>

namespace {

using sound::Klangpuffer;
using sound::Mischer;

std::shared_ptr<Klangpuffer> konstant(std::int16_t wert, int frames, int rate = 22050) {
    auto p = std::make_shared<Klangpuffer>();
    p->rate = rate;
    p->proben.assign(size_t(frames), wert);
    return p;
}

std::vector<std::int16_t> rendern(Mischer& m, int frames) {
    std::vector<std::int16_t> d(size_t(2 * frames));
    m.mischen(d.data(), frames);
    return d;
}

TEST(Mischer, PegelUndUebersteuerung) {
    struct Fall {
        std::vector<std::int16_t> stimmen;
        int soll;
    };
    // −10 dB per voice; the sum saturates instead of wrapping round.
    const Fall faelle[] = {
        {{32767}, 10362}, {{-32768}, -10362}, {{1000, -1000}, 0},
        {{32767, 32767, 32767, 32767}, 32767}, {{-32768, -32768, -32768, -32768}, -32768},
    };
    for (const Fall& f : faelle) {
        Mischer m;
        sound::Puffersatz satz;
        for (size_t i = 0; i < f.stimmen.size(); ++i) satz[i + 1] = konstant(f.stimmen[i], 1000);
        m.puffer_setzen(satz);
        for (size_t i = 0; i < f.stimmen.size(); ++i) m.abspielen(int(i + 1), true);
        const auto d = rendern(m, 100);
        EXPECT_EQ(d[0], f.soll) << f.stimmen[0];
        EXPECT_EQ(d[199], f.soll) << f.stimmen[0];
    }
}

TEST(Mischer, FrequenzStoppZurueck) {
    Mischer m;
    sound::Puffersatz satz;
    satz[1] = konstant(100, 100000);
    m.puffer_setzen(satz);
    m.abspielen(1, false);
    rendern(m, 4410);  // 0.1 s at its own 22050 Hz: 2205 source frames
    EXPECT_DOUBLE_EQ(m.position(1), 2205);
    m.frequenz_setzen(1, 44100);  // twice as fast, from where it is
    rendern(m, 4410);
    EXPECT_DOUBLE_EQ(m.position(1), 2205 + 4410);
    m.frequenz_setzen(1, 0);  // no rate: the last one stays
    m.stoppen(1);
    EXPECT_FALSE(m.spielt(1));
    rendern(m, 4410);
    EXPECT_DOUBLE_EQ(m.position(1), 6615);
    m.abspielen(1, false);  // resumes
    rendern(m, 441);
    EXPECT_DOUBLE_EQ(m.position(1), 6615 + 441);
    m.zurueckspulen(1);
    m.abspielen(1, false);  // on a playing voice play does not rewind; the rewind did
    rendern(m, 441);
    EXPECT_DOUBLE_EQ(m.position(1), 441);
}

TEST(Mischer, EinmalUndSchleife) {
    Mischer m;
    sound::Puffersatz satz;
    satz[7] = konstant(100, 2205);  // 0.1 s
    m.puffer_setzen(satz);
    m.abspielen(7, true);
    rendern(m, 4410 + 2205);  // a loop and a half
    EXPECT_TRUE(m.spielt(7));
    EXPECT_DOUBLE_EQ(m.position(7), 1102.5);
    m.abspielen(7, false);  // once on a looping voice ends its pass
    rendern(m, 2000);
    EXPECT_TRUE(m.spielt(7));
    rendern(m, 300);
    EXPECT_FALSE(m.spielt(7));
    EXPECT_EQ(m.position(7), 0);  // the next play starts at the beginning
    // A slot without a buffer never plays.
    m.abspielen(8, false);
    EXPECT_FALSE(m.spielt(8));
}

TEST(Mischer, Laden) {
    QTemporaryDir ordner;
    struct Fall {
        int kanaele, rate, bits;
        QByteArray daten;
        std::vector<std::int16_t> soll;
    };
    const Fall faelle[] = {
        {1, 22050, 8, QByteArray("\x80\xff\x00", 3), {0, 127 * 256, -32768}},
        {2, 44100, 16, QByteArray("\x01\x00\xff\xff", 4), {1, -1}},
        {2, 44100, 8, QByteArray("\x81\x7f", 2), {256, -256}},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        const QString pfad = ordner.filePath(QString::number(n++) + ".wav");
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(f.kanaele, f.rate, f.bits, f.daten)));
        Klangpuffer p;
        QString fehler;
        ASSERT_TRUE(sound::klangpuffer_laden(pfad, p, fehler)) << fehler.toStdString();
        EXPECT_EQ(p.kanaele, f.kanaele);
        EXPECT_EQ(p.rate, f.rate);
        EXPECT_EQ(p.proben, f.soll);
    }
    for (const QByteArray& falsch : {testhilfen::wav_bytes(1, 32000, 16, "ab"), QByteArray("kein WAV")}) {
        const QString pfad = ordner.filePath("falsch.wav");
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, falsch));
        Klangpuffer p;
        QString fehler;
        EXPECT_FALSE(sound::klangpuffer_laden(pfad, p, fehler));
        EXPECT_FALSE(fehler.isEmpty());
    }
}

}  // namespace
