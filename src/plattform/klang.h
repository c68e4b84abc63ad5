#pragma once
// The system sound player for WAV previews, on QAudioSink. The file is streamed from disk
// as the device asks for it, so a WAV of any size plays without being read whole. A new
// sound replaces the one playing; a file that is no PCM WAV, a missing file and a system
// without audio output all play nothing and report nothing.

#include "formular/dienste.h"

#include <QIODevice>

#include <memory>

class QAudioSink;
class QFile;

namespace plattform {

// What the header of a PCM WAV says: the format and where its samples lie.
struct Wavformat {
    int kanaele = 0;
    int rate = 0;
    int bits = 0;            // 8 (unsigned), 16, 24, 32 (signed) or 32 float
    bool gleitkomma = false;
    qint64 daten_anfang = 0;  // offset of the first sample byte
    qint64 daten_laenge = 0;  // sample bytes, cut to what the file holds
};

// Reads the RIFF chunks up to the data chunk; false for anything that is no PCM or
// float WAV this player can stream.
bool wavformat_lesen(QIODevice& datei, Wavformat& f);

// The sample bytes of a WAV, read piece by piece; 24-bit samples are widened to 32 bits
// (audio outputs rarely take packed 24-bit samples).
class WavStrom : public QIODevice {
public:
    WavStrom(std::unique_ptr<QFile> datei, const Wavformat& f);
    ~WavStrom() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* daten, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<QFile> datei_;
    Wavformat f_;
    qint64 rest_ = 0;
};

class SystemKlang : public formular::Klangdienst {
public:
    SystemKlang();
    ~SystemKlang() override;
    void abspielen(const QString& wav_datei) override;
    void stop_alle() override;
    // Whether a sound is being played now.
    bool spielt() const;

private:
    std::unique_ptr<WavStrom> strom_;
    std::unique_ptr<QAudioSink> ausgabe_;
};

}  // namespace plattform
