#pragma once
// A started main window whose language texts name their numbers ("<292>"), German number
// settings, and a folder for WAV files.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "projekt/regional.h"
#include "sound/sounds.h"

#include <gtest/gtest.h>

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

}  // namespace testhilfen
