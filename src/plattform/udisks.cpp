// Formatting a card through UDisks2 on the system bus: the user's session authorises it
// (polkit), so the program needs no rights of its own.

#include "plattform/laufwerke.h"

#include <QCoreApplication>

#ifdef Q_OS_LINUX
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>
#endif

namespace plattform {

#ifdef Q_OS_LINUX
namespace {

const QString dienst = QStringLiteral("org.freedesktop.UDisks2");

// Prefers the readable message and falls back to the error name.
QString fehlertext(const QDBusMessage& m) {
    return m.errorMessage().isEmpty() ? m.errorName() : m.errorMessage();
}

// The disk service's object of a block device; empty with fehler set when there is none.
QString objekt_von(QDBusConnection& bus, const QString& geraet, QString& fehler) {
    if (!bus.isConnected()) {
        fehler = QStringLiteral("The system bus is not available.");
        return QString();
    }
    QDBusInterface manager(dienst, QStringLiteral("/org/freedesktop/UDisks2/Manager"),
                           QStringLiteral("org.freedesktop.UDisks2.Manager"), bus);
    QVariantMap suche{{QStringLiteral("path"), geraet}};
    // The device is looked up by its path, for example "/dev/mmcblk0p1".
    QDBusMessage antwort = manager.call(QStringLiteral("ResolveDevice"), suche, QVariantMap());
    if (antwort.type() == QDBusMessage::ErrorMessage) {
        fehler = fehlertext(antwort);
        return QString();
    }
    QList<QDBusObjectPath> objekte;
    // The first reply argument is a D-Bus array of object paths. If it resolves to several
    // objects, the first one is taken.
    if (!antwort.arguments().isEmpty()) antwort.arguments().at(0).value<QDBusArgument>() >> objekte;
    if (objekte.isEmpty()) {
        fehler = QStringLiteral("%1 is not known to the disk service.").arg(geraet);
        return QString();
    }
    return objekte.first().path();
}

}  // namespace

QString udisks_name_setzen(const QString& geraet, const QString& name) {
    QDBusConnection bus = QDBusConnection::systemBus();
    QString fehler;
    const QString objekt = objekt_von(bus, geraet, fehler);
    if (objekt.isEmpty()) return fehler;
    // The label is set through the Filesystem interface of the resolved object.
    QDBusInterface dateisystem(dienst, objekt, QStringLiteral("org.freedesktop.UDisks2.Filesystem"), bus);
    const QDBusMessage antwort = dateisystem.call(QStringLiteral("SetLabel"), name, QVariantMap());
    return antwort.type() == QDBusMessage::ErrorMessage ? fehlertext(antwort) : QString();
}

// Unmount, format and mount run in that order, and the first error is returned with the later
// steps skipped. A failed format therefore leaves the card unmounted.
QString udisks_formatieren(const QString& geraet, const QString& name, QString& neue_wurzel) {
    QDBusConnection bus = QDBusConnection::systemBus();
    QString fehler;
    const QString objekt = objekt_von(bus, geraet, fehler);
    if (objekt.isEmpty()) return fehler;
    QDBusMessage antwort;

    QDBusInterface dateisystem(dienst, objekt, QStringLiteral("org.freedesktop.UDisks2.Filesystem"), bus);
    QDBusInterface block(dienst, objekt, QStringLiteral("org.freedesktop.UDisks2.Block"), bus);
    // Formatting a large card takes a while.
    block.setTimeout(10 * 60 * 1000);

    antwort = dateisystem.call(QStringLiteral("Unmount"), QVariantMap());
    if (antwort.type() == QDBusMessage::ErrorMessage) return fehlertext(antwort);

    QVariantMap optionen;
    // FAT labels are at most 11 characters, upper case.
    if (!name.isEmpty()) optionen.insert(QStringLiteral("label"), name.left(11).toUpper());
    antwort = block.call(QStringLiteral("Format"), QStringLiteral("vfat"), optionen);
    if (antwort.type() == QDBusMessage::ErrorMessage) return fehlertext(antwort);

    antwort = dateisystem.call(QStringLiteral("Mount"), QVariantMap());
    if (antwort.type() == QDBusMessage::ErrorMessage) return fehlertext(antwort);
    // Mount returns the mount path, which gets a trailing slash: "/media/u/CARD" becomes
    // "/media/u/CARD/". An empty reply leaves neue_wurzel unchanged.
    if (!antwort.arguments().isEmpty()) neue_wurzel = antwort.arguments().at(0).toString();
    if (!neue_wurzel.isEmpty() && !neue_wurzel.endsWith(QLatin1Char('/'))) neue_wurzel += QLatin1Char('/');
    return QString();
}

#else

// Off Linux both calls report failure, and neue_wurzel is left untouched.
QString udisks_formatieren(const QString&, const QString&, QString&) {
    return QStringLiteral("Formatting is not available on this system.");
}

QString udisks_name_setzen(const QString&, const QString&) {
    return QStringLiteral("Volume labels cannot be set on this system.");
}

#endif

}  // namespace plattform
