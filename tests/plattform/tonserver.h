#pragma once
// A PulseAudio server of one test (or benchmark) alone, with a null sink whose monitor
// parec records, so what really arrived at the output can be checked.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

namespace testhilfen {

// Lets events run for ms milliseconds.
inline void warten_ms(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// A PulseAudio server of this test alone: a null sink "pruef" and a socket in a
// temporary folder; PULSE_SERVER points the process at it before Qt asks for a device.
class Tonserver {
public:
    bool starten(QString& warum) {
        const QString programm = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (programm.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
            warum = "pulseaudio or parec is not installed (scripts/setup installs them)";
            return false;
        }
        socket_ = ordner_.filePath(QStringLiteral("sock"));
        QProcessEnvironment env = umgebung();
        env.insert(QStringLiteral("HOME"), ordner_.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), ordner_.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(programm, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--system=no", "-L", "module-null-sink sink_name=pruef rate=22050",
                                 "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_});
        if (!server_.waitForStarted(5000)) {
            warum = "pulseaudio did not start";
            return false;
        }
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(socket_) && t.elapsed() < 8000 && server_.state() == QProcess::Running)
            warten_ms(50);
        if (!QFile::exists(socket_)) {
            warum = "pulseaudio gave no socket: " + QString::fromLocal8Bit(server_.readAll()).left(400);
            return false;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());
        return true;
    }
    ~Tonserver() {
        if (aufnahme_.state() != QProcess::NotRunning) {
            aufnahme_.kill();
            aufnahme_.waitForFinished(2000);
        }
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000)) server_.kill();
            server_.waitForFinished(2000);
        }
    }
    QProcessEnvironment umgebung() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!socket_.isEmpty()) env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + socket_);
        return env;
    }

    // Records the sink's monitor as 16-bit mono at 22050 Hz until aufnahme_ende, into a
    // file, so the process that listens spends nothing on the recording meanwhile.
    bool aufnahme_starten() {
        aufnahme_.setProcessEnvironment(umgebung());
        aufnahme_.setStandardOutputFile(ordner_.filePath(QStringLiteral("aufnahme.raw")));
        aufnahme_.start(QStringLiteral("parec"), {"-d", "pruef.monitor", "--raw", "--format=s16le",
                                                  "--rate=22050", "--channels=1", "--latency-msec=20"});
        if (!aufnahme_.waitForStarted(5000)) return false;
        warten_ms(400);  // the stream is connected and running
        anfang_ = QFileInfo(ordner_.filePath(QStringLiteral("aufnahme.raw"))).size() & ~qint64(1);
        uhr_.start();
        return true;
    }
    // Milliseconds since the recording's first kept sample.
    qint64 jetzt() const { return uhr_.elapsed(); }
    std::vector<double> aufnahme_ende() {
        aufnahme_.kill();
        aufnahme_.waitForFinished(2000);
        QFile datei(ordner_.filePath(QStringLiteral("aufnahme.raw")));
        QByteArray roh;
        if (datei.open(QIODevice::ReadOnly) && datei.seek(anfang_)) roh = datei.readAll();
        std::vector<double> p(size_t(roh.size() / 2));
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = qint16(quint8(roh[int(2 * i)]) | (quint8(roh[int(2 * i + 1)]) << 8)) / 32768.0;
        return p;
    }

private:
    QTemporaryDir ordner_;
    QString socket_;
    QProcess server_;
    QProcess aufnahme_;
    QElapsedTimer uhr_;
    qint64 anfang_ = 0;
};

}  // namespace testhilfen
