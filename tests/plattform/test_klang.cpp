// The WAV player on the system's audio output. The tests that listen start a PulseAudio
// server of their own with a null sink and record its monitor, so they hear what really
// arrived at the output; they are skipped when no such server can start here.

#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "plattform/klang.h"
#include "sound/soundauswahl.h"
#include "tonserver.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

using testhilfen::Tonserver;

constexpr int rate = 22050;

QByteArray ton16(double hz, double sekunden, double pegel = 0.5) {
    const int n = int(rate * sekunden);
    QByteArray d(2 * n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        const auto s = qint16(std::lround(pegel * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate)));
        d[2 * i] = char(s & 0xFF);
        d[2 * i + 1] = char((s >> 8) & 0xFF);
    }
    return d;
}

// Samples from..bis milliseconds of a recording (clipped to its length).
std::vector<double> ausschnitt(const std::vector<double>& p, qint64 von, qint64 bis) {
    const size_t a = std::min(p.size(), size_t(von * rate / 1000));
    const size_t b = std::min(p.size(), size_t(bis * rate / 1000));
    return {p.begin() + long(a), p.begin() + long(b)};
}

double effektiv(const std::vector<double>& p) {
    double s = 0;
    for (double v : p) s += v * v;
    return p.empty() ? 0 : std::sqrt(s / double(p.size()));
}

// Amplitude of one frequency (Goertzel), so a tone still mixed in shows.
double anteil(const std::vector<double>& p, double hz) {
    const double w = 2 * std::numbers::pi * hz / rate;
    double s1 = 0, s2 = 0;
    for (double v : p) {
        const double s = v + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double leistung = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return p.empty() ? 0 : 2 * std::sqrt(std::max(0.0, leistung)) / double(p.size());
}

// How long, in ms of 50-ms windows, a tone of that frequency sounds in a recording, and
// the window it starts in (-1 when never).
struct Dauer {
    int ms = 0;
    int ab = -1;
    int bis = -1;  // end of the last window it sounds in
};
Dauer dauer(const std::vector<double>& p, double hz) {
    Dauer d;
    const size_t n = rate / 20;
    for (size_t i = 0; i + n <= p.size(); i += n) {
        const std::vector<double> f(p.begin() + long(i), p.begin() + long(i + n));
        if (anteil(f, hz) > 0.25) {
            d.ms += 50;
            if (d.ab < 0) d.ab = int(i * 1000 / rate);
            d.bis = int((i + n) * 1000 / rate);
        }
    }
    return d;
}

// The output device buffers and the monitor delivers late (a null sink may be a second
// behind), so the tests measure how long each tone sounds, not when.
class Klang : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        QString warum;
        if (!server.starten(warum)) GTEST_SKIP() << "No PulseAudio server could start: " << warum.toStdString();
        ASSERT_TRUE(server.aufnahme_starten());
    }
    QString wav(const QString& name, const QByteArray& daten) {
        const QString pfad = ordner.filePath(name);
        EXPECT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, rate, 16, daten)));
        return pfad;
    }
    void warten_bis(qint64 ms) {
        while (server.jetzt() < ms) QTest::qWait(10);
    }
    QTemporaryDir ordner;
    Tonserver server;
};

TEST_F(Klang, VorschauKommtAmAusgangAnUndEndetMitDerDatei) {
    plattform::SystemKlang klang;
    const QString a = wav("a.wav", ton16(440, 1.0));
    warten_bis(300);
    klang.abspielen(a);
    warten_bis(4500);
    EXPECT_FALSE(klang.spielt());
    const auto p = server.aufnahme_ende();
    const Dauer d = dauer(p, 440);
    ASSERT_GE(d.ab, 0) << "the tone did not arrive";
    EXPECT_NEAR(d.ms, 1000, 150);
    EXPECT_LT(effektiv(ausschnitt(p, 0, d.ab)), 0.01);          // silence before
    EXPECT_LT(effektiv(ausschnitt(p, d.bis + 50, 4500)), 0.01);  // and after
}

TEST_F(Klang, PickerVorschauErsetztDieLaufendeUndEndetMitDemFenster) {
    plattform::SystemKlang klang;
    testhilfen::DiensteFuerTest dienste;
    formular::dienste().klang = &klang;
    wav("a_tief.wav", ton16(440, 4.0));
    wav("b_hoch.wav", ton16(1500, 4.0));
    bool vorschau = true;
    auto picker = std::make_unique<sound::Soundauswahl>([](int) { return QString(); }, vorschau);
    ASSERT_TRUE(picker->ordner_oeffnen(ordner.path()));
    ASSERT_EQ(picker->File1.eintraege(), QStringList({"a_tief.wav", "b_hoch.wav"}));

    // Each tone would sound 4 s; the replacement and the close cut them after 2.5 s
    // (less what the device still held when it was cut).
    warten_bis(200);
    picker->File1.benutzer_waehlt(0);
    warten_bis(2700);
    picker->File1.benutzer_waehlt(1);
    warten_bis(5200);
    picker.reset();  // the window goes: its preview stops
    warten_bis(9000);
    const auto p = server.aufnahme_ende();

    const Dauer a = dauer(p, 440), b = dauer(p, 1500);
    ASSERT_GE(a.ab, 0) << "the first preview did not arrive";
    ASSERT_GE(b.ab, 0) << "the second preview did not arrive";
    EXPECT_LE(a.ms, 2600) << "the first preview was not replaced";
    EXPECT_LT(a.bis, b.ab + 150) << "the first preview kept playing";
    EXPECT_LE(b.ms, 2600) << "the preview outlived the picker";
    EXPECT_LT(effektiv(ausschnitt(p, b.bis + 50, 9000)), 0.01);
}

TEST_F(Klang, WasKeinWavIstSpieltNichts) {
    plattform::SystemKlang klang;
    const QString text = ordner.filePath("text.wav");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein RIFF, nur Text");
    f.close();
    const QString adpcm = ordner.filePath("adpcm.wav");
    QByteArray b = testhilfen::wav_bytes(1, rate, 4, QByteArray(4000, '\x11'));
    b[20] = 2;  // format 2: ADPCM
    ASSERT_TRUE(testhilfen::wav_anlegen(adpcm, b));
    warten_bis(200);
    for (const QString& pfad : {text, adpcm, ordner.filePath("fehlt.wav"), ordner.path(), QString()}) {
        klang.abspielen(pfad);
        EXPECT_FALSE(klang.spielt()) << pfad.toStdString();
    }
    warten_bis(3000);
    EXPECT_LT(effektiv(server.aufnahme_ende()), 0.01);
}

// Without any sound server the same calls play nothing and raise nothing.
TEST(KlangOhneServer, BleibtStumm) {
    QTemporaryDir ordner;
    qputenv("PULSE_SERVER", ("unix:" + ordner.filePath("keiner")).toLocal8Bit());
    const QString a = ordner.filePath("a.wav");
    ASSERT_TRUE(testhilfen::wav_anlegen(a, testhilfen::wav_bytes(1, rate, 16, ton16(440, 0.5))));
    plattform::SystemKlang klang;
    klang.abspielen(a);
    QTest::qWait(300);
    klang.abspielen(a);
    klang.stop_alle();
    klang.stop_alle();
    EXPECT_FALSE(klang.spielt());
}

TEST(Wavformat, KopfUndStrom) {
    auto kopf = [](int format, int kanaele, int bits, const QByteArray& daten, const QByteArray& vorher = {}) {
        QByteArray b = testhilfen::wav_bytes(kanaele, rate, bits, daten);
        b[20] = char(format);
        if (!vorher.isEmpty()) b.insert(12, vorher);  // a chunk before "fmt "
        return b;
    };
    struct Fall {
        const char* name;
        QByteArray bytes;
        bool angenommen;
        int bits;
        qint64 laenge;
    };
    const QByteArray liste("LIST\x03\0\0\0abc\0", 12);  // odd length: one pad byte
    const Fall faelle[] = {
        {"8-bit", kopf(1, 1, 8, "\x80\x81\x82"), true, 8, 3},
        {"16-bit stereo, odd chunk before", kopf(1, 2, 16, QByteArray(9, 1), liste), true, 16, 8},
        {"24-bit", kopf(1, 1, 24, QByteArray(6, 1)), true, 24, 6},
        {"float", kopf(3, 1, 32, QByteArray(8, 0)), true, 32, 8},
        {"ADPCM", kopf(2, 1, 4, QByteArray(8, 0)), false, 0, 0},
        {"no samples", kopf(1, 1, 16, QByteArray()), false, 0, 0},
        {"not RIFF", QByteArray("RIFX") + kopf(1, 1, 8, "a").mid(4), false, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QBuffer puffer;
        puffer.setData(f.bytes);
        ASSERT_TRUE(puffer.open(QIODevice::ReadOnly));
        plattform::Wavformat w;
        ASSERT_EQ(plattform::wavformat_lesen(puffer, w), f.angenommen);
        if (!f.angenommen) continue;
        EXPECT_EQ(w.bits, f.bits);
        EXPECT_EQ(w.daten_laenge, f.laenge);
    }

    // A WAV of gigabytes streams in pieces: its header claims 3.9 GB of a sparse file.
    QTemporaryDir ordner;
    const QString gross = ordner.filePath("gross.wav");
    QFile d(gross);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    const qint64 laenge = 3'900'000'000;
    QByteArray k = testhilfen::wav_bytes(1, rate, 16, {});
    for (int i = 0; i < 4; ++i) k[40 + i] = char((quint64(laenge) >> (8 * i)) & 0xFF);
    d.write(k);
    ASSERT_TRUE(d.resize(44 + laenge));
    d.close();
    auto datei = std::make_unique<QFile>(gross);
    ASSERT_TRUE(datei->open(QIODevice::ReadOnly));
    plattform::Wavformat w;
    ASSERT_TRUE(plattform::wavformat_lesen(*datei, w));
    EXPECT_EQ(w.daten_laenge, laenge);
    plattform::WavStrom strom(std::move(datei), w);
    EXPECT_EQ(strom.bytesAvailable(), laenge);
    EXPECT_EQ(strom.read(65536).size(), 65536);
    EXPECT_EQ(strom.bytesAvailable(), laenge - 65536);

    // 24-bit samples reach the output as 32-bit ones.
    auto datei24 = std::make_unique<QFile>(ordner.filePath("p24.wav"));
    ASSERT_TRUE(testhilfen::wav_anlegen(datei24->fileName(), kopf(1, 1, 24, QByteArray("\x01\x02\x03\x04\x05\x06", 6))));
    ASSERT_TRUE(datei24->open(QIODevice::ReadOnly));
    plattform::Wavformat w24;
    ASSERT_TRUE(plattform::wavformat_lesen(*datei24, w24));
    plattform::WavStrom s24(std::move(datei24), w24);
    EXPECT_EQ(s24.readAll(), QByteArray("\x00\x01\x02\x03\x00\x04\x05\x06", 8));
}

}  // namespace
