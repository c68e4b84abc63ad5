// The WAV check of the sound table: derived fields, the refusals and where they stop the
// check, missing files, the card-size total and the memory bar.

#include "sound_fixture.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using formular::Antwort;
using formular::Knoepfe;
using formular::Symbol;

namespace {

class Pruefung : public testhilfen::SoundTest {
protected:
    // Looks up the harness's sound table by the slot number that the check itself uses.
    const projekt::Soundslot& slot(int s) const { return h.soundtabelle[s]; }
    // Uses at(), so asking for a dialog call that was never recorded throws and fails the test
    // instead of reading past the list.
    const testhilfen::SkriptDialog::Aufruf& box(size_t i) const { return dienste.dialog.aufrufe.at(i); }
};

TEST_F(Pruefung, AngenommeneDateienFuellenDieAbgeleitetenFelder) {
    struct Fall {
        int kanaele, rate, bits, bytes;
        std::int32_t samples;
        const char* laenge;
    };
    // samplezahl counts the length at 22050 Hz. The first case, at 44100 Hz stereo 16-bit, has
    // 1,764,000 bytes, which is 441,000 frames; halved to the 22050 Hz rate that gives 220,500.
    // The mono 8-bit file at 22050 Hz gives one sample per byte.
    const Fall faelle[] = {
        {2, 44100, 16, 1764000, 220500, "0:10,000"},  // 10 s
        {1, 22050, 8, 22051, 22051, "0:01,000"},
        {2, 22050, 8, 3, 2, "0:00,000"},
        {1, 22050, 8, 115763, 115763, "0:05,250"},
        {1, 22050, 16, 2 * (22050 * 61 + 11), 22050 * 61 + 11, "1:01,000"},
    };
    // The memory need expected here is two bytes for each counted sample, added up over every
    // accepted slot.
    std::int64_t summe = 0;
    for (int i = 0; i < int(std::size(faelle)); ++i) {
        const Fall& f = faelle[i];
        // Fills slots 1 to 5. The helper writes the file and sets the slot's filename.
        wav(i + 1, QString("f%1.wav").arg(i), f.kanaele, f.rate, f.bits, QByteArray(f.bytes, '\x80'));
        summe += 2 * std::int64_t(f.samples);
    }
    // Slot 6 holds a 2-byte mono 8-bit file, and its mark is overwritten in place with lower case
    // below.
    wav(6, "riff.wav", 1, 22050, 8, "ab");
    QFile datei(h.soundtabelle[6].filename);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    datei.write("riff");
    datei.close();
    // Slot 7 has no file but does have a stale date, which the check must clear.
    h.soundtabelle[7].dateidatum = "alt";
    // Slot 6's 2 samples need 4 bytes.
    summe += 4;

    sound::sounds_pruefen(h);
    // Accepted files raise no box at all.
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    for (int i = 0; i < int(std::size(faelle)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slot(i + 1).samplezahl, faelle[i].samples);
        EXPECT_EQ(slot(i + 1).laengentext, faelle[i].laenge);
        EXPECT_EQ(slot(i + 1).abtastrate, faelle[i].rate);
        EXPECT_TRUE(slot(i + 1).dateidatum.contains(':'));
    }
    EXPECT_EQ(slot(6).samplezahl, 2) << "a lower-case riff mark is a RIFF file";
    EXPECT_EQ(slot(7).laengentext, "0:00,000");
    EXPECT_EQ(slot(7).dateidatum, "");
    EXPECT_EQ(h.sound.sounds_speicherbedarf, summe);
    EXPECT_TRUE(h.sound.pruefung_vollstaendig);
}

TEST_F(Pruefung, Laengentexte) {
    struct Fall {
        std::int64_t samples;
        const char* deutsch;
        const char* englisch;
    };
    // For example, 115763 / 22050 is 5.25002 s, so the text is 5,250. 22050*60-1 samples is
    // 59.99995 s, which rounds to the millisecond and carries into the minute as 1:00,000. 11
    // samples are 0.499 ms and round down to 0, while 12 samples are 0.544 ms and round up to 1.
    for (const Fall& f : {Fall{0, "0:00,000", "0:00.000"}, Fall{115763, "0:05,250", "0:05.250"},
                          Fall{22050 * 60 - 1, "1:00,000", "1:00.000"}, Fall{11, "0:00,000", "0:00.000"},
                          Fall{12, "0:00,001", "0:00.001"}, Fall{22050 * 600, "10:00,000", "10:00.000"}}) {
        EXPECT_EQ(sound::laengentext_von(f.samples), f.deutsch) << f.samples;
        // In the US locale the decimal sign becomes a point, so the same count gives the second
        // text.
        projekt::regional_setzen(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(sound::laengentext_von(f.samples), f.englisch) << f.samples;
        // Switches back to German so that the next case's first check, and later tests, see the
        // comma again.
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
    }
}

// Each refusal of a file's kind or format empties slot 5 and ends the check: slot 6 keeps
// the fields of the run before, and a transfer would not start.
TEST_F(Pruefung, FormatfehlerLehnenAbUndBeendenDiePruefung) {
    struct Fall {
        const char* was;
        QByteArray inhalt;
        QString text;  // after the file name
        QString titel;
    };
    // The tests write over the data size field at offset 40 of wav_bytes' output. With all bits
    // set, a signed read gives a negative size.
    QByteArray negativ = testhilfen::wav_bytes(1, 22050, 8, "abc");
    negativ.replace(40, 4, QByteArray("\xff\xff\xff\xff", 4));
    QByteArray zu_lang = testhilfen::wav_bytes(1, 22050, 8, "abc");
    // Sets the data size to 4 against 3 data bytes, so it points one byte past the end of the
    // file.
    zu_lang.replace(40, 1, "\x04");
    const Fall faelle[] = {
        {"no RIFF mark", "RIFX" + testhilfen::wav_bytes(1, 22050, 8, "a").mid(4), "<296>", "<297>"},
        {"three channels", testhilfen::wav_bytes(3, 22050, 8, "abc"), "<298>\r\n\r\n<305>", "<297>"},
        {"48000 Hz", testhilfen::wav_bytes(1, 48000, 8, "a"), "<299>48000<300>\r\n\r\n<305>", "<297>"},
        {"24 bits", testhilfen::wav_bytes(1, 22050, 24, "abc"), "<301>24<302>\r\n\r\n<305>", "<297>"},
        {"negative data size", negativ, "", ""},
        {"data size past the end of the file", zu_lang, "", ""},
        {"no data mark", testhilfen::wav_bytes(1, 22050, 8, "a").left(36), "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        dienste.dialog.aufrufe.clear();
        // Slot 4 is refilled each round to show that the slots before the refused one are still
        // read.
        wav(4, "gut.wav", 1, 22050, 8, "abcd");
        const QString pfad = quellen.filePath("f.wav");
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, f.inhalt));
        h.soundtabelle[5].filename = pfad;
        wav(6, "sechs.wav", 1, 22050, 8, "abcdef");
        // These stale values would be overwritten if the check went on past slot 5.
        h.soundtabelle[6].samplezahl = 777;
        h.soundtabelle[6].laengentext = "alt";
        // Exactly one answer is queued, to match the single box expected.
        dienste.dialog.antworte_meldung(Antwort::Ok);

        sound::sounds_pruefen(h);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
        const QString text = f.text.isEmpty() ? "<258>\r\n" + pfad : "<292>" + pfad + f.text;
        EXPECT_EQ(box(0).text, text);
        EXPECT_EQ(box(0).titel, f.titel);
        EXPECT_EQ(box(0).symbol, Symbol::Fehler);
        EXPECT_EQ(slot(5).filename, "");
        EXPECT_EQ(slot(5).samplezahl, 0);
        EXPECT_EQ(slot(5).laengentext, "0:00,000");
        EXPECT_EQ(slot(4).samplezahl, 4);
        EXPECT_EQ(slot(6).samplezahl, 777);
        EXPECT_EQ(slot(6).laengentext, "alt");
        EXPECT_FALSE(h.sound.pruefung_vollstaendig);
        // The hourglass pointer comes first, and the normal pointer is back even though the check
        // stopped early.
        ASSERT_FALSE(dienste.dialog.zeiger.empty());
        EXPECT_EQ(dienste.dialog.zeiger.front(), formular::Mauszeiger::Sanduhr);
        EXPECT_EQ(dienste.dialog.zeiger_jetzt(), formular::Mauszeiger::Normal);
    }
}

// Files that exist but cannot be read as a file are refused with their name, and the
// check goes on with the next slot.
TEST_F(Pruefung, UnlesbareDateienWerdenAbgelehnt) {
    const QString ordner = quellen.filePath("ordner.wav");
    ASSERT_TRUE(QDir().mkpath(ordner));
    // A directory is always used. On Unix the list also has a FIFO and /dev/zero, which exist but
    // are not regular files.
    QStringList pfade{ordner};
#ifdef Q_OS_UNIX
    const QString fifo = quellen.filePath("fifo.wav");
    // A FIFO with no writer. The check must refuse it by name without reading it as a file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    pfade << fifo << "/dev/zero";
#endif
    for (int i = 0; i < pfade.size(); ++i) {
        h.soundtabelle[1 + i].filename = pfade[i];
        // Queues one Ok for each refused path, so every box gets an answer.
        dienste.dialog.antworte_meldung(Antwort::Ok);
    }
    // Slot 10 lies after all the refused slots, so seeing it filled proves the check went on.
    wav(10, "gut.wav", 1, 22050, 8, "abcd");

    sound::sounds_pruefen(h);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), size_t(pfade.size()));
    for (int i = 0; i < pfade.size(); ++i) {
        SCOPED_TRACE(pfade[i].toStdString());
        // Only the start of the text is compared, because the message may go on after the blank
        // line.
        EXPECT_TRUE(box(size_t(i)).text.startsWith("<292>" + pfade[i] + "<296>\r\n\r\n"));
        EXPECT_EQ(box(size_t(i)).titel, "<297>");
        EXPECT_EQ(slot(1 + i).filename, "");
    }
    EXPECT_EQ(slot(10).samplezahl, 4);
    EXPECT_TRUE(h.sound.pruefung_vollstaendig);
}

TEST_F(Pruefung, FehlendeDateienMitFrageUndStummschaltung) {
    struct Fall {
        Antwort erste;
        size_t boxen;
    };
    // Cancel on the first box silences the rest, so only one box appears. Ok lets the check ask
    // again for each slot, giving three boxes. Either way all three slots are cleared.
    for (const Fall& f : {Fall{Antwort::Abbrechen, 1}, Fall{Antwort::Ok, 3}}) {
        dienste.dialog.aufrufe.clear();
        // The same missing path is put in three slots.
        for (int s : {3, 40, 163}) h.soundtabelle[s].filename = quellen.filePath("fehlt.wav");
        dienste.dialog.antworte_meldung(f.erste);
        for (size_t i = 1; i < f.boxen; ++i) dienste.dialog.antworte_meldung(Antwort::Ok);

        sound::sounds_pruefen(h);
        ASSERT_EQ(dienste.dialog.aufrufe.size(), f.boxen);
        EXPECT_EQ(box(0).text, "<292>" + quellen.filePath("fehlt.wav") + "<293>3<294>\r\n\r\n<295>");
        EXPECT_EQ(box(0).titel, "<291>");
        EXPECT_EQ(box(0).knoepfe, Knoepfe::OkAbbrechen);
        for (int s : {3, 40, 163}) {
            EXPECT_EQ(slot(s).filename, "");
            EXPECT_EQ(slot(s).dateidatum, "");
        }
        EXPECT_TRUE(h.sound.pruefung_vollstaendig);
    }
}

// Slot 1 needs 2,000,000 bytes, slot 2 100,000, the card holds 1,000,000.
TEST_F(Pruefung, ZuKleineKarteLehntNurDenSoundAbDerNichtPasst) {
    // The 1,000,000-byte mono 8-bit file has 1,000,000 samples and needs 2,000,000 bytes, which is
    // more than the card. The 50,000-byte file needs 100,000 bytes, which is 10 % of the card and
    // the only part the total keeps.
    h.sd_groesse = 1000000;
    const QString gross = wav(1, "gross.wav", 1, 22050, 8, QByteArray(1000000, 'x'));
    wav(2, "klein.wav", 1, 22050, 8, QByteArray(50000, 'x'));
    dienste.dialog.antworte_meldung(Antwort::Ok);

    sound::sounds_pruefen(h);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_EQ(box(0).text, "<292>" + gross + "<303>");
    EXPECT_EQ(box(0).titel, "<304>");
    EXPECT_EQ(slot(1).filename, "");
    EXPECT_EQ(slot(1).samplezahl, 0);
    EXPECT_EQ(slot(2).samplezahl, 50000);
    EXPECT_EQ(h.sound.sounds_speicherbedarf, 100000);
    EXPECT_EQ(h.Label1[266].caption(), "10,00 %");
    EXPECT_TRUE(h.sound.pruefung_vollstaendig);
}

// Two sounds of 2,000,000,000 bytes each (sparse files): the total passes 2^31 unharmed.
TEST_F(Pruefung, SpeicherbedarfUeber2GiB) {
    // With a card of 8e9 bytes, a total of 4e9 shows as 50 %.
    h.sd_groesse = 8e9;
    for (int s : {1, 2}) {
        const QString pfad = wav(s, QString("lang%1.wav").arg(s), 1, 22050, 16, {});
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Writes 2e9 into the data size field, then grows the file to match without writing the
        // bytes, so the size does not run past the end.
        f.seek(40);
        const std::uint32_t n = 2000000000u;
        f.write(reinterpret_cast<const char*>(&n), 4);
        ASSERT_TRUE(f.resize(44 + qint64(n)));
    }
    sound::sounds_pruefen(h);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(h.sound.sounds_speicherbedarf, 4000000000LL);
    EXPECT_EQ(h.Label1[266].caption(), "50,00 %");
    // 2e9 bytes of 16-bit mono is 1e9 samples. Divided by 22050 that is 45,351.474 s, or 755 min
    // 51.474 s.
    EXPECT_EQ(slot(1).laengentext, "755:51,474");
}

TEST_F(Pruefung, Speicherbalken) {
    // The outline's width is the measure for 100 %, and shp_speicher[1] is the fill drawn inside
    // it.
    auto& umriss = h.shp_speicher[0];
    h.sd_groesse = 1e9;
    h.sound.sounds_speicherbedarf = 250000000;
    // 250,000,000 out of 1e9 is 25 %, so the fill is a quarter of the outline's width.
    sound::speicherbelegung_anzeigen(h);
    EXPECT_EQ(h.shp_speicher[1].breite(), umriss.breite() / 4);
    EXPECT_EQ(h.Label1[266].caption(), "25,00 %");
    EXPECT_EQ(h.Label1[266].oben(), umriss.oben() + 20);
    // The figure sits 20 below the outline's top, centred on the outline.
    EXPECT_EQ(h.Label1[266].links() + h.Label1[266].breite() / 2, umriss.links() + umriss.breite() / 2);
    // This marker caption shows that a second call with an unchanged ratio does not touch the
    // label.
    h.Label1[266].set_caption("x");
    sound::speicherbelegung_anzeigen(h);
    EXPECT_EQ(h.Label1[266].caption(), "x") << "the same ratio redraws nothing";

    h.sound.sounds_speicherbedarf = 1500000000;
    sound::speicherbelegung_anzeigen(h);
    // Above 100 % the fill grows wider than the outline.
    EXPECT_EQ(h.shp_speicher[1].breite(), umriss.breite() * 3 / 2);
    EXPECT_EQ(h.Label1[266].caption(), "150,00 %");

    // No card size: no share, the fill as it was; the next real size draws again.
    for (double groesse : {0.0, -1.0}) {
        h.sd_groesse = groesse;
        sound::speicherbelegung_anzeigen(h);
        EXPECT_TRUE(h.Label1[266].caption().isEmpty());
        EXPECT_EQ(h.shp_speicher[1].breite(), umriss.breite() * 3 / 2);
    }
    h.sd_groesse = 1e9;
    sound::speicherbelegung_anzeigen(h);
    // The caption returns even though the ratio matches the one shown before the blank.
    EXPECT_EQ(h.Label1[266].caption(), "150,00 %");
    // A tiny card: the figure stays true, the fill stays a width a control can take.
    h.sd_groesse = 1;
    sound::speicherbelegung_anzeigen(h);
    // 1.5e9 / 1 times 100 gives 150000000000,00 %.
    EXPECT_EQ(h.Label1[266].caption(), "150000000000,00 %");
    // The fill width is capped at 100 outline widths.
    EXPECT_EQ(h.shp_speicher[1].breite(), 100 * umriss.breite());
    // Bar and figure sit in the SD card frame.
    for (auto* e : {&umriss, &h.shp_speicher[1], &h.Label1[266]}) EXPECT_EQ(e->eltern(), &h.fra_sdcard);
}

}  // namespace
