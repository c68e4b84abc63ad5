#pragma once
// The serial port of the data cable as the kern sees it (the window's Comm1), and the
// service that lists the system's ports and makes the real one. src/plattform/ builds
// them on QSerialPort; a program without that service gets a port that never opens.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace datenkabel {

// Errors the port raises; a report shows number, text and source (the port's name).
inline constexpr int fehler_ungueltige_einstellung = 380;
inline constexpr int fehler_rate_setzen = 8015;
inline constexpr int fehler_nicht_offen = 8018;
inline constexpr int fehler_lesen = 8020;  // read or resource error: the device went away
inline constexpr int fehler_zustand_lesen = 8021;

struct Portfehler : std::runtime_error {
    Portfehler(int nummer, const QString& text, const QString& quelle);
    int nummer;
    QString text;
    QString quelle;
};

// Line settings as in "115200,N,8,1".
struct Leitung {
    int baud = 115200;
    char paritaet = 'N';  // N, E, O, M, S
    int datenbits = 8;    // 5..8
    int stoppbits = 1;    // 1 or 2
};
// Throws Portfehler 380 on text that is no line setting.
Leitung leitung_lesen(const QString& settings, const QString& quelle);

// The highest rate SetBaudRate accepts.
inline constexpr int hoechste_rate = 1500000;

// The program's one serial port. Data are bytes; nothing is translated, and there is no
// flow control of any kind (0x11 and 0x13 are data).
class SeriellerPort {
public:
    explicit SeriellerPort(QString name = QStringLiteral("Comm1"));
    virtual ~SeriellerPort();
    SeriellerPort(const SeriellerPort&) = delete;
    SeriellerPort& operator=(const SeriellerPort&) = delete;

    // The control's name, the source of the errors it raises.
    const QString& name() const { return name_; }

    // System name of the port the next open uses (COM3, /dev/ttyUSB0, a pty path).
    const QString& comm_port() const { return comm_port_; }
    void set_comm_port(const QString& p) { comm_port_ = p; }

    // Line settings for the next open; applied at once to an open port. Throws 380.
    const QString& settings() const { return settings_; }
    void set_settings(const QString& s);

    bool port_open() const;
    // true opens; an open that fails leaves the port closed (fehlertext says why) and
    // raises nothing. false closes; closing a closed port is no error.
    void set_port_open(bool offen);

    // Every byte, in order, in one write that is flushed at once. Throws 8018 on a closed
    // port (8020 once when the device went away since the last read).
    void output(const QByteArray& daten);
    // Everything received so far; empties the receive buffer. Throws as output.
    QByteArray input();
    // Bytes waiting. Throws as output.
    int in_buffer_count();

    // Sets the rate of the open port (1..1500000) until it is set again or the port is
    // reopened; the settings text stays. Throws 8018 (closed), 8021 (the port's state
    // cannot be read) or 8015 (the rate cannot be set); the rate is then unchanged.
    void SetBaudRate(int baud);

    // Why the last open failed or the connection broke; empty otherwise.
    const QString& fehlertext() const { return fehlertext_; }

protected:
    enum class Rate { Gesetzt, KeinZustand, Abgelehnt };
    virtual bool oeffnen(const QString& port, const Leitung& l, QString& fehler) = 0;
    virtual void schliessen() = 0;
    virtual bool ist_offen() const = 0;
    virtual bool leitung_setzen(const Leitung& l) = 0;
    virtual void schreiben(const QByteArray& daten) = 0;
    virtual QByteArray lesen() = 0;
    virtual int wartend() const = 0;
    virtual Rate rate_setzen(int baud) = 0;

    // Implementations call these from the event loop. Both end a running wait; a broken
    // connection closes the port at once, and the next read or write reports it.
    void daten_eingetroffen();
    void verbindung_abgebrochen(const QString& text);

private:
    void pruefen_offen();
    QString name_;
    QString comm_port_;
    QString settings_ = QStringLiteral("115200,N,8,1");
    QString fehlertext_;
    bool abgebrochen_ = false;  // broken since the last open and not yet reported
};

// The system's serial ports.
class Schnittstellendienst {
public:
    virtual ~Schnittstellendienst() = default;
    // The ports present, by system name, in the order the port list shows them: the
    // enumeration's, and on Linux every USB serial and ACM device node.
    virtual QStringList ports() const = 0;
    // Those of them on USB: the data cable is a USB adapter, and the port search probes
    // no other port.
    virtual QStringList usb_ports() const = 0;
    // A port the enumeration may not list but that is there (a udev link, a pty): where
    // ports have names, a character device at that path (a name without a folder is in
    // /dev); a regular file or a folder is none.
    virtual bool vorhanden(const QString& name) const = 0;
    // Ports are COMn and the settings file keeps n (Windows); elsewhere it keeps the name.
    virtual bool com_nummern() const = 0;
    virtual std::unique_ptr<SeriellerPort> port_anlegen() const = 0;
};

// The service's port, or one that never opens when no service is installed.
std::unique_ptr<SeriellerPort> port_anlegen();
// com_nummern() of the installed service; without one, whether this is Windows.
bool com_nummern();

}  // namespace datenkabel
