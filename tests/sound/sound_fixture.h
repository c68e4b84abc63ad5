#pragma once
// A started main window whose language texts name their numbers ("<292>"), German number
// settings, and a folder for WAV files; and the same with an SD card in a temporary folder.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/dateien.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/regional.h"
#include "sound/sd_karte.h"
#include "sound/sounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace testhilfen {

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programmordner.isValid());
        ASSERT_TRUE(quellen.isValid());
        formular::dienste().programmordner = programmordner.path() + "/";
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        h.form_load();
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
    }
    void TearDown() override { projekt::regional_setzen(std::nullopt); }

    // A WAV in the sources folder, put into a slot.
    QString wav(int slot, const QString& name, int kanaele, int rate, int bits, const QByteArray& daten,
                int volume = 100) {
        const QString pfad = quellen.filePath(name);
        EXPECT_TRUE(wav_anlegen(pfad, wav_bytes(kanaele, rate, bits, daten)));
        h.soundtabelle[slot].filename = pfad;
        h.soundtabelle[slot].volume = std::int16_t(volume);
        return pfad;
    }

    DiensteFuerTest dienste;
    QTemporaryDir programmordner;
    QTemporaryDir quellen;
    hauptfenster::Hauptfenster h;
};

// A firmware image of the shipped size with its version text at bytes 4..8.
inline QByteArray firmware(const char* version, char fuellung = 'x') {
    QByteArray b(499744, fuellung);
    b.replace(4, 5, version);
    return b;
}

// The card: a removable drive "KARTE" of 8 GB on a temporary folder, chosen and found.
class KartenTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(ordner.isValid());
        wurzel = ordner.path() + "/karte/";
        ASSERT_TRUE(QDir().mkpath(wurzel));
        dienste.laufwerke.wechsel_hinzufuegen(wurzel, "KARTE", 7948206080.0);
        h.sd_laufwerk = wurzel;
        sound::sd_laufwerk_pruefen(h);
        ASSERT_TRUE(h.sd_karte_vorhanden);
    }
    QString datei(const QString& name) const { return wurzel + name; }
    // The firmware the program ships beside itself.
    void programm_firmware(const QByteArray& b) {
        ASSERT_TRUE(schreiben(formular::dienste().programmordner + "firmware.bin", b));
    }

    QTemporaryDir ordner;
    QString wurzel;
};

}  // namespace testhilfen
