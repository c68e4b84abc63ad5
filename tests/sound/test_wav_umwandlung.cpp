// The conversion of the eight WAV formats into raw samples, byte for byte, the header
// values, the sample count the check derives, and real chunk layouts through the check,
// the conversion and the simulation's loader.

#include "hauptfenster/sprache.h"
#include "hilfen/wav.h"
#include "sound/mischer.h"
#include "sound/rohdatei.h"
#include "sound/wav_umwandlung.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

using sound::Umwandler;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Converted WAV data comes back as raw 16-bit little-endian samples, and s16 and samples translate
// between those bytes and lists of numbers, so each expectation reads as sample values. Umwandler
// is fed any number of block calls and then ende, which writes what is left; every case runs once
// in one block and once byte by byte, and both must give the same bytes and clip count.
// wav_umwandeln drives the same conversion from a file, reporting progress through a callback, and
// wav_kopf_lesen parses headers from memory or from a read callback. The Chunkfolgen cases pass
// one file through sounds_pruefen, wav_umwandeln and klangpuffer_laden and compare the three
// verdicts.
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
    // Low byte or high byte shifted by 8, cast to int16 so values from 0x8000 up turn negative;
    // the i + 1 bound drops a trailing odd byte.
    for (std::size_t i = 0; i + 1 < roh.size(); i += 2) v.push_back(std::int16_t(roh[i] | roh[i + 1] << 8));
    return v;
}

struct Fall {
    const char* was;
    int kanaele, rate, bits, volume;
    Bytes ein;
    std::vector<int> aus;
    // Most cases clip nothing, so the count defaults to 0.
    std::int64_t clips = 0;
};

TEST(Umwandlung, AchtFormateByteGenau) {
    // 8-bit bytes map to (b - 128) * 256: 0, 128, 255 give -32768, 0, 32512. Stereo takes the mean
    // of both channels: (0, 255) gives -128. 44100 Hz takes the mean of two successive values and
    // keeps a lone last one: (1, 3) gives -32256. Halves round to even: 16-bit (2, 3) gives 2,
    // (-1, 0) gives 0. Four values at 44100 Hz stereo: (1, 2, 3, 4) is 2.5 and gives 2, (3, 3, 3,
    // 2) is 2.75 and gives 3. Volume 300 turns 10922 into 32766 without clipping and 11000 into
    // 32767 with one clip.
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
        // The reference run: the whole input in a single block.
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
    // Sample counts: 2560001 mono 16-bit values give 1280000 pairs plus a lone value, 1280001;
    // 5120006 stereo 16-bit bytes hold 1280001 frames and 2 spare bytes, giving 640001.
    for (const Format& f : {Format{1, 44100, 16, 5120002, 1280001}, Format{1, 44100, 8, 5120001, 2560001},
                            Format{2, 44100, 16, 5120006, 640001}, Format{2, 22050, 8, 5120002, 2560001}}) {
        SCOPED_TRACE(std::to_string(f.kanaele) + " " + std::to_string(f.bits) + " bit " +
                     std::to_string(f.rate));
        QByteArray daten(qsizetype(f.groesse), '\0');
        // A fixed seed makes the pseudo-random bytes the same on every run.
        std::uint32_t x = 12345;
        for (auto& c : daten) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        const QString wav = ordner.filePath("q.wav"), roh = ordner.filePath("001.raw");
        ASSERT_TRUE(testhilfen::wav_anlegen(wav, testhilfen::wav_bytes(f.kanaele, f.rate, f.bits, daten)));
        std::vector<std::int64_t> bloecke;
        // Volume 120; the callback packs block number and block count into one number, so 12 means
        // block 1 of 2.
        const auto u = sound::wav_umwandeln(wav, roh, 120, [&](std::int64_t nr, std::int64_t anzahl) {
            bloecke.push_back(nr * 10 + anzahl);
        });
        ASSERT_FALSE(u.fehler) << u.fehler.text.toStdString();
        // Every size here is read in exactly two blocks.
        EXPECT_EQ(bloecke, (std::vector<std::int64_t>{12, 22}));

        Umwandler ganz(f.kanaele, f.rate, f.bits, 120);
        Bytes erwartet;
        // The reference converts the same data in one piece; the file written from two blocks must
        // equal it byte for byte.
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
        std::int64_t groesse;
        std::int64_t beginn;
        sound::WavMangel mangel;
    };
    // A canonical header: the data id stands at byte 36, its size at 40, the samples from 44.
    QByteArray normal = testhilfen::wav_bytes(2, 44100, 16, "abcd");
    QByteArray klein = normal;
    klein.replace(0, 4, "riff");
    QByteArray gross_data = normal;
    gross_data.replace(36, 4, "DaTa");
    // A LIST chunk before the data.
    QByteArray mit_liste = normal.left(36) + "LIST" + QByteArray("\x04\0\0\0", 4) + "info" + normal.mid(36);
    QByteArray negativ = normal;
    // The size field is read as unsigned, giving 4294967294, which wav_mangel flags as a data
    // fault.
    negativ.replace(40, 4, QByteArray("\xfe\xff\xff\xff", 4));
    // After fmt come 6000 bytes that form no chunk, so the data id at the end is never reached.
    QByteArray ohne_data = normal.left(36) + QByteArray(6000, 'x') + "data" + QByteArray(4, '\1');
    const std::vector<Kopf> faelle = {
        {"canonical", normal, true, true, 4, 44, sound::WavMangel::keiner},
        {"lower-case riff", klein, true, true, 4, 44, sound::WavMangel::keiner},
        {"data in any letter case", gross_data, true, true, 4, 44, sound::WavMangel::keiner},
        {"after a LIST chunk", mit_liste, true, true, 4, 56, sound::WavMangel::keiner},
        {"size of 2^32 - 2", negativ, true, true, 0xFFFFFFFE, 44, sound::WavMangel::daten},
        {"bytes that are no chunk before the data", ohne_data, true, false, 0, 0, sound::WavMangel::daten},
        {"size cut off by the end of the file", normal.left(42), true, false, 0, 0, sound::WavMangel::daten},
        {"not a RIFF file", "RIFX", false, false, 0, 0, sound::WavMangel::kein_riff},
    };
    for (const Kopf& k : faelle) {
        SCOPED_TRACE(k.was);
        const auto w = sound::wav_kopf_lesen(reinterpret_cast<const std::uint8_t*>(k.bytes.constData()),
                                             std::size_t(k.bytes.size()));
        EXPECT_EQ(w.riff, k.riff);
        EXPECT_EQ(w.data_gefunden, k.gefunden);
        EXPECT_EQ(w.datengroesse, k.groesse);
        EXPECT_EQ(w.datenbeginn, k.beginn);
        // dateigroesse is the length handed in, in every case.
        EXPECT_EQ(w.dateigroesse, k.bytes.size());
        EXPECT_EQ(sound::wav_mangel(w), k.mangel);
        // Only cases holding the first 36 bytes carry the format fields; the 4-byte "RIFX" case
        // does not.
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
    // 1764000 stereo 16-bit bytes are 441000 frames, halved at 44100 Hz to 220500; 6 mono bytes
    // are 3 values, one pair and a lone value, 2; 2147483647 bytes give 536870911 pairs and a lone
    // value, 536870912, with no overflow.
    for (const Zahl& z : {Zahl{22051, 1, 22050, 8, 22051}, Zahl{3, 2, 22050, 8, 2}, Zahl{5, 2, 22050, 8, 2},
                          Zahl{1764000, 2, 44100, 16, 220500}, Zahl{7, 2, 44100, 16, 1},
                          Zahl{6, 1, 44100, 16, 2}, Zahl{0, 2, 44100, 16, 0},
                          Zahl{2147483647, 1, 44100, 16, 536870912}})
        EXPECT_EQ(sound::samplezahl_von(z.bytes, z.kanaele, z.rate, z.bits), z.samples)
            << z.bytes << " bytes, " << z.kanaele << " ch, " << z.rate << " Hz, " << z.bits << " bit";
}

// A file of 3 GB with a JUNK chunk of 2 GB before the samples: the reader asks for the
// chunk headers and the format only, a few dozen bytes in all.
TEST(Umwandlung, KopfLiestNurDieChunkkoepfe) {
    using testhilfen::chunk;
    const std::int64_t junk = 2'000'000'000, daten = 1'000'000'000;
    // The first 36 bytes of a header with fmt, followed by a JUNK chunk header whose size is
    // written into its 4 bytes.
    const QByteArray vorn = testhilfen::riff_wave(chunk("fmt ", testhilfen::fmt_inhalt(1, 1, 22050, 16))).left(36) +
                            "JUNK" + testhilfen::le_bytes(std::uint32_t(junk), 4);
    const QByteArray mitte = "data" + testhilfen::le_bytes(std::uint32_t(daten), 4);
    const std::int64_t groesse = vorn.size() + junk + mitte.size() + daten;
    std::int64_t gefragt = 0;
    const auto k = sound::wav_kopf_lesen(
        [&](std::int64_t pos, std::uint8_t* ziel, std::int64_t n) {
            // Adds up every byte the parser asks for, to show it skips over the JUNK contents.
            gefragt += n;
            for (std::int64_t i = 0; i < n; ++i) {
                const std::int64_t p = pos + i, m = p - vorn.size() - junk;
                // The callback serves bytes from vorn, then from mitte after the junk, and zeros
                // everywhere else.
                ziel[i] = p < vorn.size() ? std::uint8_t(vorn[qsizetype(p)])
                          : m >= 0 && m < mitte.size() ? std::uint8_t(mitte[qsizetype(m)])
                                                       : 0;
            }
            return n;
        },
        groesse);
    EXPECT_EQ(sound::wav_mangel(k), sound::WavMangel::keiner);
    // The samples begin after vorn, the junk and the 8-byte data header.
    EXPECT_EQ(k.datenbeginn, vorn.size() + junk + 8);
    EXPECT_EQ(k.datengroesse, daten);
    // At most 64 bytes read from a file of about 3 GB.
    EXPECT_LE(gefragt, 64);
}

class Chunkfolgen : public testhilfen::SoundTest {};

// Files laid out as editors and recorders write them. An accepted one gives its sample
// count in the check, its samples in the conversion and loads for the simulation; a
// refused one gives its box, and neither the conversion nor the simulation takes it.
TEST_F(Chunkfolgen, WoSieStehen) {
    using testhilfen::chunk;
    using testhilfen::fmt_inhalt;
    using testhilfen::riff_wave;
    // Two 44100 Hz stereo frames each: the mean of 100, 300, 500, 700 is 400, and of -4, -8, 0, 4
    // is -2.
    const QByteArray s16s44 = [] {
        const Bytes b = s16({100, 300, 500, 700, -4, -8, 0, 4});
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    }();
    const QByteArray s16m22("\xd2\x04\x2e\xfb", 4);  // 1234, -1234
    // Three 8-bit samples, giving -32768, 0 and 32512.
    const QByteArray s8m22("\x00\x80\xff", 3);
    const QByteArray fmt_s16s44 = chunk("fmt ", fmt_inhalt(1, 2, 44100, 16));
    const QByteArray fmt_s16m22 = chunk("fmt ", fmt_inhalt(1, 1, 22050, 16));
    const QByteArray fmt_s8m22 = chunk("fmt ", fmt_inhalt(1, 1, 22050, 8));
    const QByteArray info = chunk("LIST", QByteArray("INFO") + chunk("ICMT", "raw data of take 3"));
    // A cue point names the chunk it lies in: "data", then chunk and block start 0.
    const QByteArray cue = chunk("cue ", testhilfen::le_bytes(1, 4) + testhilfen::le_bytes(1, 4) +
                                            testhilfen::le_bytes(0, 4) + "data" + QByteArray(8, '\0') +
                                            testhilfen::le_bytes(1, 4));
    // A chunk holding n zero bytes.
    auto gesetzt = [](const char* id, int n) { return chunk(id, QByteArray(n, '\0')); };
    QByteArray rf64 = riff_wave(chunk("ds64", QByteArray(28, '\0')) + fmt_s16m22 + chunk("data", s16m22), "RF64");
    // The RIFF size field is set to 0xFFFFFFFF, as RF64 files carry.
    rf64.replace(4, 4, "\xff\xff\xff\xff");

    struct Fall {
        const char* was;
        QByteArray datei;
        std::vector<int> samples;  // accepted: the raw samples; refused: empty
        QString box = {};          // refused: the text after the file name; empty for text 258
        bool simulation = false;   // refused, yet the simulation plays what the file holds
    };
    // The closing text of every box for a coding other than PCM.
    const QString pcm_nur = "<396>\r\n\r\n<305>";
    // "data at byte 8192": the 12-byte RIFF header, 24-byte fmt and 8-byte JUNK header with 8148
    // content bytes put the data chunk at byte 8192. "data size past the end" drops the last
    // sample byte; it is refused, yet the simulation still loads it.
    const std::vector<Fall> faelle = {
        {"bext first", riff_wave(gesetzt("bext", 602) + fmt_s16s44 + chunk("data", s16s44)), {400, -2}},
        {"JUNK first", riff_wave(gesetzt("JUNK", 28) + fmt_s16m22 + chunk("data", s16m22)), {1234, -1234}},
        {"LIST first", riff_wave(info + fmt_s16s44 + chunk("data", s16s44)), {400, -2}},
        {"fact before fmt", riff_wave(chunk("fact", testhilfen::le_bytes(3, 4)) + fmt_s8m22 + chunk("data", s8m22)),
         {-32768, 0, 32512}},
        {"LIST with the word data before data", riff_wave(fmt_s16m22 + info + chunk("data", s16m22)), {1234, -1234}},
        {"cue chunk with a data text before data", riff_wave(fmt_s8m22 + cue + chunk("data", s8m22)),
         {-32768, 0, 32512}},
        {"data at byte 8192", riff_wave(fmt_s16m22 + gesetzt("JUNK", 8192 - 44) + chunk("data", s16m22)),
         {1234, -1234}},
        {"data before fmt", riff_wave(chunk("data", s8m22) + fmt_s8m22), {-32768, 0, 32512}},
        {"EXTENSIBLE PCM 16 bit", riff_wave(chunk("fmt ", testhilfen::fmt_extensible(2, 44100, 16, 1)) +
                                            chunk("data", s16s44)), {400, -2}},
        {"ids in capitals", riff_wave(chunk("FMT ", fmt_inhalt(1, 1, 22050, 16)) + chunk("DATA", s16m22)),
         {1234, -1234}},
        {"odd chunk with its pad byte", riff_wave(fmt_s16m22 + chunk("LIST", "abc") + chunk("data", s16m22)),
         {1234, -1234}},
        {"odd chunk without its pad byte",
         riff_wave(fmt_s16m22 + chunk("LIST", "abc", false) + chunk("data", s16m22)), {1234, -1234}},
        {"A-law", riff_wave(chunk("fmt ", fmt_inhalt(6, 1, 8000, 8)) + chunk("data", s8m22)), {}, "<395>A-law" + pcm_nur},
        {"mu-law", riff_wave(chunk("fmt ", fmt_inhalt(7, 1, 22050, 8)) + chunk("data", s8m22)), {},
         "<395>\u00b5-law" + pcm_nur},
        {"32-bit float", riff_wave(chunk("fmt ", fmt_inhalt(3, 1, 44100, 32)) + chunk("data", s16m22)), {},
         "<395><397>" + pcm_nur},
        {"EXTENSIBLE float", riff_wave(chunk("fmt ", testhilfen::fmt_extensible(2, 44100, 32, 3)) +
                                       chunk("data", s16s44)), {}, "<395><397>" + pcm_nur},
        {"EXTENSIBLE of another GUID", riff_wave(chunk("fmt ", testhilfen::fmt_extensible(1, 22050, 16, 1, false)) +
                                                 chunk("data", s16m22)), {}, "<395><398>65534" + pcm_nur},
        {"IMA ADPCM", riff_wave(chunk("fmt ", fmt_inhalt(0x11, 1, 22050, 4) + QByteArray("\x02\x00\xf9\x01", 4)) +
                                chunk("fact", testhilfen::le_bytes(505, 4)) + chunk("data", QByteArray(256, 'a'))),
         {}, "<395>IMA ADPCM" + pcm_nur},
        {"unknown format", riff_wave(chunk("fmt ", fmt_inhalt(0x1234, 1, 22050, 16)) + chunk("data", s16m22)), {},
         "<395><398>4660" + pcm_nur},
        {"RF64", rf64, {}, "<446>\r\n\r\n<305>"},
        {"chunk running past the end", riff_wave(fmt_s16m22 + "LIST" + testhilfen::le_bytes(1000, 4) +
                                                 QByteArray(10, 'x')), {}},
        {"no fmt", riff_wave(info + chunk("data", s16m22)), {}},
        // A format without its bits field: not a header to guess the samples from.
        {"fmt shorter than 16 bytes", riff_wave(chunk("fmt ", fmt_inhalt(1, 1, 22050, 16).left(14)) +
                                                chunk("data", s16m22)), {}},
        {"ends inside fmt", riff_wave(fmt_s16m22 + chunk("data", s16m22)).left(30), {}},
        {"data size past the end", riff_wave(fmt_s16m22 + chunk("data", s16m22)).chopped(1), {}, {}, true},
    };
    // One case each; a failing one does not hide the cases after it.
    auto pruefen = [&](const Fall& f) {
        // Clears the boxes of the previous case, so the count below covers this case only.
        dienste.dialog.aufrufe.clear();
        const QString pfad = quellen.filePath("schicht.wav"), roh = quellen.filePath("001.raw");
        // Removes the raw file of an earlier case, so a refused case cannot pass on a file left
        // from before.
        QFile::remove(roh);
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, f.datei));
        h.soundtabelle[1].filename = pfad;
        // Refused cases show exactly one box; its answer is queued before the check runs.
        if (f.samples.empty()) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        // The check fills the table entry: samplezahl for accepted files, a cleared filename for
        // refused ones.
        sound::sounds_pruefen(h);
        const auto u = sound::wav_umwandeln(pfad, roh, 100, {});
        sound::Klangpuffer puffer;
        QString warum;
        const bool geladen = sound::klangpuffer_laden(pfad, puffer, warum);

        if (f.samples.empty()) {
            ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
            EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(),
                      (f.box.isEmpty() ? "<258>\r\n" + pfad : "<292>" + pfad + f.box).toStdString());
            EXPECT_EQ(h.soundtabelle[1].filename, "");
            EXPECT_TRUE(u.fehler);
            EXPECT_EQ(geladen, f.simulation);
            // Returns from this case only; the loop goes on with the next.
            return;
        }
        EXPECT_TRUE(dienste.dialog.aufrufe.empty());
        EXPECT_EQ(h.soundtabelle[1].samplezahl, std::int32_t(f.samples.size()));
        ASSERT_FALSE(u.fehler) << u.fehler.text.toStdString();
        QFile r(roh);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        const QByteArray b = r.readAll();
        EXPECT_EQ(samples(Bytes(b.begin(), b.end())), f.samples);
        EXPECT_TRUE(geladen) << warum.toStdString();
        // The simulation's buffer plays at the rate the check wrote into the table.
        EXPECT_EQ(puffer.rate, h.soundtabelle[1].abtastrate);
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        pruefen(f);
    }
}

// The boxes of the shipped texts name the coding in words.
TEST_F(Chunkfolgen, KaestenInBeidenSprachen) {
    using testhilfen::chunk;
    using testhilfen::fmt_inhalt;
    struct Fall {
        const char* sprache;
        int format;
        const char* marke;
        QString nach_dem_namen;
    };
    // The closing sentence of every box, in both languages.
    const QString en305 = "The file is not used. Please convert it with an audio program (WAV, 22050 or 44100 Hz, 8 "
                          "or 16 bits, mono or stereo).";
    const QString de305 = "Die Datei wird nicht verwendet. Bitte mit einem Audioprogramm umwandeln (WAV, 22050 oder "
                          "44100 Hz, 8 oder 16 Bit, Mono oder Stereo).";
    const Fall faelle[] = {
        {"English", 7, "RIFF", "' holds samples coded as \u00b5-law (allowed: PCM only).\r\n\r\n" + en305},
        {"English", 0x55, "RIFF", "' holds samples coded as MP3 (allowed: PCM only).\r\n\r\n" + en305},
        {"English", 1, "RF64", "' is an RF64 file (the WAV form for files over 4 GB).\r\n\r\n" + en305},
        {"Deutsch", 3, "RIFF", "' enth\u00e4lt Samples in der Kodierung Gleitkomma (erlaubt: nur PCM).\r\n\r\n" + de305},
        {"Deutsch", 0x1234, "RIFF", "' enth\u00e4lt Samples in der Kodierung Format 4660 (erlaubt: nur PCM).\r\n\r\n" + de305},
        {"Deutsch", 1, "RF64", "' ist eine RF64-Datei (die WAV-Form f\u00fcr Dateien \u00fcber 4 GB).\r\n\r\n" + de305},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.sprache) + " " + f.marke + " " + std::to_string(f.format));
        // The shipped language file is read from the source tree named by TONARIX_QUELLEN.
        QFile datei(QStringLiteral(TONARIX_QUELLEN "/sprachen/") + f.sprache + ".lang");
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        for (const auto& [nr, text] : hauptfenster::sprachdatei_lesen(datei.readAll()))
            if (nr >= 0 && nr <= 750) h.sprachtexte[size_t(nr)] = text;
        const QString pfad = quellen.filePath("kodiert.wav");
        // A two-byte data chunk is enough, since the box depends only on the format code and the
        // RIFF marker.
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::riff_wave(chunk("fmt ", fmt_inhalt(f.format, 1, 22050, 16)) +
                                                                             chunk("data", "ab"), f.marke)));
        h.soundtabelle[1].filename = pfad;
        dienste.dialog.aufrufe.clear();
        dienste.dialog.antworte_meldung(formular::Antwort::Ok);
        sound::sounds_pruefen(h);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        // The box is text 292, then the path, then the coding in words; its title is text 297.
        EXPECT_EQ(dienste.dialog.aufrufe[0].text.toStdString(), (h.text(292) + pfad + f.nach_dem_namen).toStdString());
        EXPECT_EQ(dienste.dialog.aufrufe[0].titel, h.text(297));
    }
}

}  // namespace
