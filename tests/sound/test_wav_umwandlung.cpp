// The conversion of the eight WAV formats into raw samples, byte for byte, the header
// values, and the sample count the check derives.

#include "hilfen/wav.h"
#include "sound/rohdatei.h"
#include "sound/wav_umwandlung.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

using sound::Umwandler;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes s16(std::initializer_list<int> werte) {
    Bytes b;
    for (int w : werte) {
        b.push_back(std::uint8_t(w & 0xFF));
        b.push_back(std::uint8_t((w >> 8) & 0xFF));
    }
    return b;
}

std::vector<int> samples(const Bytes& roh) {
    std::vector<int> v;
    for (std::size_t i = 0; i + 1 < roh.size(); i += 2) v.push_back(std::int16_t(roh[i] | roh[i + 1] << 8));
    return v;
}

struct Fall {
    const char* was;
    int kanaele, rate, bits, volume;
    Bytes ein;
    std::vector<int> aus;
    std::int64_t clips = 0;
};

TEST(Umwandlung, AchtFormateByteGenau) {
    const std::vector<Fall> faelle = {
        {"8 bit mono 22050", 1, 22050, 8, 100, {0, 128, 255}, {-32768, 0, 32512}},
        {"8 bit stereo 22050, odd byte left", 2, 22050, 8, 100, {0, 255, 128, 129, 7}, {-128, 128}},
        {"8 bit mono 44100, lone byte", 1, 44100, 8, 100, {0, 255, 1, 3, 255}, {-128, -32256, 32512}},
        {"8 bit stereo 44100, lone frame", 2, 44100, 8, 100, {0, 255, 255, 255, 0, 255, 9},
         {16192, -128}},
        {"16 bit mono 22050, odd byte left", 1, 22050, 16, 100,
         [] { Bytes b = s16({-32768, 0, 32767, 1234}); b.push_back(5); return b; }(),
         {-32768, 0, 32767, 1234}},
        {"16 bit stereo 22050: ties of two to even", 2, 22050, 16, 100,
         s16({1, 2, 2, 3, -1, -2, -1, 0, 32767, 32767, -32768, -32768, -32768, 32767}),
         {2, 2, -2, 0, 32767, -32768, -0}},
        {"16 bit mono 44100, lone value", 1, 44100, 16, 100, s16({1, 2, 2, 3, -3, 0, 7}), {2, 2, -2, 7}},
        {"16 bit stereo 44100: ties of four to even, lone frame", 2, 44100, 16, 100,
         [] { Bytes b = s16({1, 2, 3, 4, 1, 1, 1, 2, 1, 2, 2, 2, 1, 1, 2, 2, -1, -2, -3, -4, 3, 3, 3, 2, 5, 8});
              b.push_back(1); return b; }(),
         {2, 1, 2, 2, -2, 3, 6}},
        {"16 bit stereo 44100, half a frame left", 2, 44100, 16, 100, s16({4, 4, 4, 4, 9}), {4}},
        {"volume 200 clips once", 1, 22050, 16, 200, s16({20000, -100}), {32767, -200}, 1},
        {"volume 150 rounds halves to even", 1, 22050, 16, 150, s16({1, 3, -1, 5, -3}), {2, 4, -2, 8, -4}},
        {"volume 300 clips both ways", 1, 22050, 16, 300, s16({-20000, 11000, 10922}),
         {-32768, 32767, 32766}, 2},
        {"volume 100 copies", 1, 22050, 16, 100, s16({32767, -32768, 1}), {32767, -32768, 1}},
        {"volume after the mean", 2, 22050, 16, 50, s16({1, 2, 3, 4}), {1, 2}},
        {"volume on a lone 44100 tail", 1, 44100, 8, 300, {255}, {32767}, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Umwandler ganz(f.kanaele, f.rate, f.bits, f.volume);
        Bytes roh;
        ganz.block(f.ein.data(), f.ein.size(), roh);
        ganz.ende(roh);
        EXPECT_EQ(samples(roh), f.aus);
        EXPECT_EQ(ganz.clips(), f.clips);

        // Byte by byte gives the same: steps cut by a block edge are completed.
        Umwandler einzeln(f.kanaele, f.rate, f.bits, f.volume);
        Bytes stueckweise;
        for (std::uint8_t b : f.ein) einzeln.block(&b, 1, stueckweise);
        einzeln.ende(stueckweise);
        EXPECT_EQ(stueckweise, roh);
        EXPECT_EQ(einzeln.clips(), f.clips);
    }
}

// A file of 5,120,002 data bytes is read in two blocks; the output equals a conversion of
// the data in one piece, and the lone tail of the second block is used twice.
TEST(Umwandlung, BlockgrenzeAendertNichts) {
    struct Format {
        int kanaele, rate, bits;
        std::int64_t groesse;
        std::size_t samples;
    };
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const Format& f : {Format{1, 44100, 16, 5120002, 1280001}, Format{1, 44100, 8, 5120001, 2560001},
                            Format{2, 44100, 16, 5120006, 640001}, Format{2, 22050, 8, 5120002, 2560001}}) {
        SCOPED_TRACE(std::to_string(f.kanaele) + " " + std::to_string(f.bits) + " bit " +
                     std::to_string(f.rate));
        QByteArray daten(qsizetype(f.groesse), '\0');
        std::uint32_t x = 12345;
        for (auto& c : daten) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        const QString wav = ordner.filePath("q.wav"), roh = ordner.filePath("001.raw");
        ASSERT_TRUE(testhilfen::wav_anlegen(wav, testhilfen::wav_bytes(f.kanaele, f.rate, f.bits, daten)));
        std::vector<std::int64_t> bloecke;
        const auto u = sound::wav_umwandeln(wav, roh, 120, [&](std::int64_t nr, std::int64_t anzahl) {
            bloecke.push_back(nr * 10 + anzahl);
        });
        ASSERT_FALSE(u.fehler) << u.fehler.text.toStdString();
        EXPECT_EQ(bloecke, (std::vector<std::int64_t>{12, 22}));

        Umwandler ganz(f.kanaele, f.rate, f.bits, 120);
        Bytes erwartet;
        ganz.block(reinterpret_cast<const std::uint8_t*>(daten.constData()), std::size_t(daten.size()), erwartet);
        ganz.ende(erwartet);
        EXPECT_EQ(erwartet.size(), 2 * f.samples);
        EXPECT_EQ(u.clips, ganz.clips());
        QFile datei(roh);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QByteArray geschrieben = datei.readAll();
        EXPECT_TRUE(geschrieben == QByteArray(reinterpret_cast<const char*>(erwartet.data()),
                                             qsizetype(erwartet.size())));
    }
}

TEST(Umwandlung, KopfwerteUndSamplezahl) {
    struct Kopf {
        const char* was;
        QByteArray bytes;
        bool riff, gefunden;
        std::int32_t groesse;
        std::int64_t beginn;
    };
    QByteArray normal = testhilfen::wav_bytes(2, 44100, 16, "abcd");
    QByteArray klein = normal;
    klein.replace(0, 4, "riff");
    QByteArray gross_data = normal;
    gross_data.replace(36, 4, "DaTa");
    // A LIST chunk before the data; the first "data" counts wherever it stands.
    QByteArray mit_liste = normal.left(36) + "LIST" + QByteArray("\x04\0\0\0", 4) + "info" + normal.mid(36);
    QByteArray negativ = normal;
    negativ.replace(40, 4, QByteArray("\xfe\xff\xff\xff", 4));
    QByteArray ohne_data = normal.left(36) + QByteArray(6000, 'x') + "data" + QByteArray(4, '\1');
    const std::vector<Kopf> faelle = {
        {"canonical", normal, true, true, 4, 44},
        {"lower-case riff", klein, true, true, 4, 44},
        {"data in any letter case", gross_data, true, true, 4, 44},
        {"after a LIST chunk", mit_liste, true, true, 4, 56},
        {"negative size", negativ, true, true, -2, 44},
        {"data beyond the first 5000 bytes", ohne_data, true, false, 0, 0},
        {"size cut off by the end of the file", normal.left(42), true, false, 0, 0},
        {"not a RIFF file", "RIFX", false, false, 0, 0},
    };
    for (const Kopf& k : faelle) {
        SCOPED_TRACE(k.was);
        const auto w = sound::wav_kopf_lesen(reinterpret_cast<const std::uint8_t*>(k.bytes.constData()),
                                             std::size_t(k.bytes.size()));
        EXPECT_EQ(w.riff, k.riff);
        EXPECT_EQ(w.data_gefunden, k.gefunden);
        EXPECT_EQ(w.datengroesse, k.groesse);
        EXPECT_EQ(w.datenbeginn, k.beginn);
        if (k.bytes.size() >= 36) {
            EXPECT_EQ(w.kanaele, 2);
            EXPECT_EQ(w.abtastrate, 44100);
            EXPECT_EQ(w.bits, 16);
        }
    }

    struct Zahl {
        std::int32_t bytes;
        int kanaele, rate, bits;
        std::int32_t samples;
    };
    for (const Zahl& z : {Zahl{22051, 1, 22050, 8, 22051}, Zahl{3, 2, 22050, 8, 2}, Zahl{5, 2, 22050, 8, 2},
                          Zahl{1764000, 2, 44100, 16, 220500}, Zahl{7, 2, 44100, 16, 1},
                          Zahl{6, 1, 44100, 16, 2}, Zahl{0, 2, 44100, 16, 0},
                          Zahl{2147483647, 1, 44100, 16, 536870912}})
        EXPECT_EQ(sound::samplezahl_von(z.bytes, z.kanaele, z.rate, z.bits), z.samples)
            << z.bytes << " bytes, " << z.kanaele << " ch, " << z.rate << " Hz, " << z.bits << " bit";
}

}  // namespace
