#include "plattform/seriell.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#endif

namespace plattform {

namespace {

QSerialPort::Parity paritaet(char p) {
    switch (p) {
        case 'E': return QSerialPort::EvenParity;
        case 'O': return QSerialPort::OddParity;
        case 'M': return QSerialPort::MarkParity;
        case 'S': return QSerialPort::SpaceParity;
        default: return QSerialPort::NoParity;
    }
}

}  // namespace

QtSeriellerPort::QtSeriellerPort() : port_(std::make_unique<QSerialPort>()) {
    QObject::connect(port_.get(), &QSerialPort::readyRead, port_.get(), [this] { daten_eingetroffen(); });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, port_.get(), [this](QSerialPort::SerialPortError e) {
        // A pulled cable makes the port report itself readable again and again: close it
        // at once, or the event loop does nothing else.
        if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && port_->isOpen())
            verbindung_abgebrochen(port_->errorString());
    });
}

QtSeriellerPort::~QtSeriellerPort() {
    if (port_->isOpen()) port_->close();
}

bool QtSeriellerPort::oeffnen(const QString& port, const datenkabel::Leitung& l, QString& fehler) {
    port_->setPortName(port);
    leitung_setzen(l);
    if (!port_->open(QIODevice::ReadWrite)) {
        fehler = port_->errorString();
        return false;
    }
    port_->clearError();
    // Applied once more on the open port: some settings only take there.
    if (!leitung_setzen(l)) {
        fehler = port_->errorString();
        port_->close();
        return false;
    }
    return true;
}

void QtSeriellerPort::schliessen() { port_->close(); }

bool QtSeriellerPort::ist_offen() const { return port_->isOpen(); }

bool QtSeriellerPort::leitung_setzen(const datenkabel::Leitung& l) {
    bool ok = port_->setBaudRate(l.baud);
    ok = port_->setDataBits(QSerialPort::DataBits(l.datenbits)) && ok;
    ok = port_->setParity(paritaet(l.paritaet)) && ok;
    ok = port_->setStopBits(l.stoppbits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    // No handshake of any kind: XON and XOFF are data bytes of the protocol.
    ok = port_->setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

void QtSeriellerPort::schreiben(const QByteArray& daten) {
    port_->write(daten);
    port_->flush();
}

QByteArray QtSeriellerPort::lesen() { return port_->readAll(); }

int QtSeriellerPort::wartend() const { return int(port_->bytesAvailable()); }

QtSeriellerPort::Rate QtSeriellerPort::rate_setzen(int baud) {
    if (port_->handle() == decltype(port_->handle())(-1)) return Rate::KeinZustand;
    return port_->setBaudRate(baud) ? Rate::Gesetzt : Rate::Abgelehnt;
}

namespace {

#if !defined(Q_OS_WIN)
// A character device at that path (a serial port, a pty); regular files, folders and
// missing paths are none.
bool zeichengeraet(const QString& pfad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}
#endif

#if defined(Q_OS_LINUX)
// USB serial adapters and ACM devices by their device nodes: where the enumeration sees
// no udev or sysfs (a container, a sandbox) they are still there to choose.
QStringList usb_geraeteknoten(const QString& ordner) {
    QStringList namen;
    const QDir dev(ordner);
    for (const QString& n : dev.entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::System))
        if (zeichengeraet(dev.filePath(n))) namen << dev.filePath(n);
    return namen;
}
#endif

// Names in the order of the numbers in them (ttyUSB2 before ttyUSB10), else by character;
// QCollator's numeric mode is no help where Qt has no ICU (it then compares plainly).
bool natuerlich_vor(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            // Without leading zeros, the longer number is the larger.
            qsizetype ni = i, nj = j;
            while (ni + 1 < ei && a[ni] == QLatin1Char('0')) ++ni;
            while (nj + 1 < ej && b[nj] == QLatin1Char('0')) ++nj;
            if (ei - ni != ej - nj) return ei - ni < ej - nj;
            const int c = QStringView(a).sliced(ni, ei - ni).compare(QStringView(b).sliced(nj, ej - nj));
            if (c != 0) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    return a < b;
}

void sortieren(QStringList& namen) {
    namen.removeDuplicates();
    std::sort(namen.begin(), namen.end(), natuerlich_vor);
}

}  // namespace

SystemSchnittstellen::SystemSchnittstellen(QString geraeteordner) : geraeteordner_(std::move(geraeteordner)) {}

QStringList SystemSchnittstellen::ports() const {
    QStringList namen;
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts()) {
#if defined(Q_OS_WIN)
        namen << i.portName();
#elif defined(Q_OS_MACOS)
        // Each device appears as tty.* and cu.*; cu.* opens without waiting for carrier.
        if (i.portName().startsWith(QLatin1String("cu."))) namen << i.portName();
#else
        namen << i.systemLocation();
#endif
    }
#if defined(Q_OS_LINUX)
    namen << usb_geraeteknoten(geraeteordner_);
#endif
    sortieren(namen);
    return namen;
}

QStringList SystemSchnittstellen::usb_ports() const {
    QStringList usb;
    const QStringList alle = ports();
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts()) {
        const QString n = i.portName();
        const bool ist_usb = i.hasVendorIdentifier() || n.startsWith(QLatin1String("ttyUSB")) ||
                             n.startsWith(QLatin1String("ttyACM")) || n.contains(QLatin1String("usbserial")) ||
                             n.contains(QLatin1String("usbmodem"));
        if (!ist_usb) continue;
        for (const QString& name : alle)
            if ((name == n || name == i.systemLocation()) && !usb.contains(name)) usb << name;
    }
#if defined(Q_OS_LINUX)
    for (const QString& name : usb_geraeteknoten(geraeteordner_))
        if (!usb.contains(name)) usb << name;
#endif
    // In the order of the port list.
    std::sort(usb.begin(), usb.end(), [&](const QString& a, const QString& b) { return alle.indexOf(a) < alle.indexOf(b); });
    return usb;
}

bool SystemSchnittstellen::vorhanden(const QString& name) const {
#ifdef Q_OS_WIN
    return !name.isEmpty();
#else
    return !name.isEmpty() && zeichengeraet(name.startsWith(QLatin1Char('/')) ? name : "/dev/" + name);
#endif
}

bool SystemSchnittstellen::com_nummern() const {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

std::unique_ptr<datenkabel::SeriellerPort> SystemSchnittstellen::port_anlegen() const {
    return std::make_unique<QtSeriellerPort>();
}

}  // namespace plattform
