#include "plattform/klang.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>

namespace plattform {

namespace {

quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}
quint16 le16(const char* p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }

}  // namespace

bool wavformat_lesen(QIODevice& datei, Wavformat& f) {
    char kopf[12];
    if (datei.read(kopf, 12) != 12) return false;
    if (std::memcmp(kopf, "RIFF", 4) != 0 || std::memcmp(kopf + 8, "WAVE", 4) != 0) return false;
    bool fmt_gelesen = false;
    int formatcode = 0;
    for (;;) {
        char chunk[8];
        if (datei.read(chunk, 8) != 8) return false;
        const qint64 laenge = le32(chunk + 4);
        const qint64 anfang = datei.pos();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (laenge < 16) return false;
            char fmt[40] = {};
            const qint64 n = datei.read(fmt, std::min<qint64>(laenge, qint64(sizeof fmt)));
            if (n < 16) return false;
            formatcode = le16(fmt);
            f.kanaele = le16(fmt + 2);
            f.rate = int(le32(fmt + 4));
            f.bits = le16(fmt + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first bytes.
            if (formatcode == 0xFFFE && n >= 26) formatcode = le16(fmt + 24);
            fmt_gelesen = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!fmt_gelesen) return false;
            f.gleitkomma = formatcode == 3;
            const bool pcm = formatcode == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
            const bool flt = f.gleitkomma && f.bits == 32;
            if (!(pcm || flt) || f.kanaele < 1 || f.kanaele > 8 || f.rate < 1000 || f.rate > 384000)
                return false;
            f.daten_anfang = anfang;
            const qint64 block = qint64(f.kanaele) * (f.bits / 8);
            f.daten_laenge = std::min(laenge, datei.size() - anfang) / block * block;
            return f.daten_laenge > 0;
        }
        // Chunks are padded to an even length.
        if (!datei.seek(anfang + laenge + (laenge & 1))) return false;
    }
}

WavStrom::WavStrom(std::unique_ptr<QFile> datei, const Wavformat& f)
    : datei_(std::move(datei)), f_(f), rest_(f.daten_laenge) {
    datei_->seek(f_.daten_anfang);
    open(QIODevice::ReadOnly);
}

WavStrom::~WavStrom() = default;

qint64 WavStrom::bytesAvailable() const {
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
    format.setSampleFormat(f.gleitkomma ? QAudioFormat::Float
                           : f.bits == 8 ? QAudioFormat::UInt8
                           : f.bits == 16 ? QAudioFormat::Int16
                                          : QAudioFormat::Int32);
    if (!geraet.isFormatSupported(format)) return;

    strom_ = std::make_unique<WavStrom>(std::move(datei), f);
    ausgabe_ = std::make_unique<QAudioSink>(geraet, format);
    QAudioSink* sink = ausgabe_.get();
    // At the end of the data the sink idles; it is done then.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State s) {
        if (s == QAudio::IdleState) sink->stop();
    });
    sink->start(strom_.get());
    if (sink->error() != QAudio::NoError) stop_alle();
}

void SystemKlang::stop_alle() {
    if (ausgabe_) {
        ausgabe_->disconnect();
        ausgabe_->stop();
    }
    ausgabe_.reset();
    strom_.reset();
}

bool SystemKlang::spielt() const {
    return ausgabe_ && ausgabe_->state() == QAudio::ActiveState;
}

}  // namespace plattform
