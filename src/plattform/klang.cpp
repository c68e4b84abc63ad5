/*
 * Plays WAV previews by streaming them from disk. wavformat_lesen checks the header and works out
 * where whole sample frames lie; WavStrom then hands the audio sink bytes from that offset,
 * counting down what is left and widening 24-bit samples on the way. SystemKlang opens the file,
 * matches the device format to it, and owns the sink and the stream together, tearing both down
 * before each new sound.
 */
#include "plattform/klang.h"

#include "sound/wav_umwandlung.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace plattform {

bool wavformat_lesen(QIODevice& datei, Wavformat& f) {
    // The program's one reader of WAV headers; the preview plays more than the controller
    // takes (24 and 32 bits, floating point, more channels and rates).
    const sound::WavKopf k = sound::wav_kopf_lesen(datei);
    if (!k.riff || !k.fmt_gefunden || !k.data_gefunden) return false;
    f.kanaele = k.kanaele;
    f.rate = int(k.abtastrate);
    f.bits = k.bits;
    f.gleitkomma = k.format == sound::wav_gleitkomma;
    const bool pcm = k.format == sound::wav_pcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.gleitkomma && f.bits == 32;
    if (!(pcm || flt) || f.kanaele < 1 || f.kanaele > 8 || k.abtastrate < 1000 || k.abtastrate > 384000)
        return false;
    f.daten_anfang = k.datenbeginn;
    const qint64 block = qint64(f.kanaele) * (f.bits / 8);
    // The declared size is cut to what the file holds past the data start and rounded down to
    // whole frames: stereo 24-bit has 6-byte frames, so 1000 bytes become 996.
    f.daten_laenge = std::max<qint64>(std::min(k.datengroesse, k.dateigroesse - k.datenbeginn), 0) / block * block;
    return f.daten_laenge > 0;
}

WavStrom::WavStrom(std::unique_ptr<QFile> datei, const Wavformat& f)
    : datei_(std::move(datei)), f_(f), rest_(f.daten_laenge) {
    datei_->seek(f_.daten_anfang);
    open(QIODevice::ReadOnly);
}

WavStrom::~WavStrom() = default;

qint64 WavStrom::bytesAvailable() const {
    // A 24-bit stream delivers four bytes for every three left, so 9 bytes left report as 12.
    const qint64 n = f_.bits == 24 ? rest_ / 3 * 4 : rest_;
    return n + QIODevice::bytesAvailable();
}

qint64 WavStrom::readData(char* daten, qint64 max) {
    if (rest_ <= 0) return 0;
    if (f_.bits != 24) {
        const qint64 n = datei_->read(daten, std::min(max, rest_));
        if (n <= 0) {
            rest_ = 0;
            return 0;
        }
        rest_ -= n;
        return n;
    }
    // 24 -> 32 bits: each sample goes to the upper three bytes.
    const qint64 proben = std::min(max / 4, rest_ / 3);
    if (proben <= 0) return 0;
    QByteArray roh(int(proben * 3), Qt::Uninitialized);
    const qint64 n = datei_->read(roh.data(), proben * 3) / 3;
    if (n <= 0) {
        rest_ = 0;
        return 0;
    }
    for (qint64 i = 0; i < n; ++i) {
        daten[4 * i] = 0;
        std::memcpy(daten + 4 * i + 1, roh.constData() + 3 * i, 3);
    }
    rest_ -= n * 3;
    return n * 4;
}

SystemKlang::SystemKlang() = default;

SystemKlang::~SystemKlang() { stop_alle(); }

void SystemKlang::abspielen(const QString& wav_datei) {
    stop_alle();
    auto datei = std::make_unique<QFile>(wav_datei);
    if (!datei->open(QIODevice::ReadOnly)) return;
    Wavformat f;
    if (!wavformat_lesen(*datei, f)) return;

    const QAudioDevice geraet = QMediaDevices::defaultAudioOutput();
    if (geraet.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(f.rate);
    format.setChannelCount(f.kanaele);
    // Int32 serves both 32-bit PCM and 24-bit data, which WavStrom has widened to 32 bits.
    format.setSampleFormat(f.gleitkomma ? QAudioFormat::Float
                           : f.bits == 8 ? QAudioFormat::UInt8
                           : f.bits == 16 ? QAudioFormat::Int16
                                          : QAudioFormat::Int32);
    // A format the device refuses plays nothing.
    if (!geraet.isFormatSupported(format)) return;

    strom_ = std::make_unique<WavStrom>(std::move(datei), f);
    ausgabe_ = std::make_unique<QAudioSink>(geraet, format);
    QAudioSink* sink = ausgabe_.get();
    // At the end of the data the sink idles; it is done then.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State s) {
        if (s == QAudio::IdleState) sink->stop();
    });
    sink->start(strom_.get());
    // A sink that failed to start leaves nothing behind.
    if (sink->error() != QAudio::NoError) stop_alle();
}

void SystemKlang::stop_alle() {
    if (ausgabe_) {
        // Disconnected first, so the idle handler does not run during the stop.
        ausgabe_->disconnect();
        ausgabe_->stop();
    }
    // The sink goes before the stream, since it reads from it.
    ausgabe_.reset();
    strom_.reset();
}

bool SystemKlang::spielt() const {
    return ausgabe_ && ausgabe_->state() == QAudio::ActiveState;
}

}  // namespace plattform
