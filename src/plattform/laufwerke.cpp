#include "plattform/laufwerke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace plattform {

namespace {

QString lies_sysfs(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll()).trimmed();
}

QString mit_schraegstrich(const QString& pfad) {
    return pfad.endsWith(QLatin1Char('/')) ? pfad : pfad + QLatin1Char('/');
}

bool unter_wechselordner(const QString& wurzel) {
    for (const char* o : {"/media/", "/run/media/", "/mnt/"})
        if (wurzel.startsWith(QLatin1String(o))) return true;
    return false;
}

// The form roots are compared in: links followed where the folder exists.
QString vergleichsform(const QString& pfad) {
    const QString echt = QFileInfo(pfad).canonicalFilePath();
    return mit_schraegstrich(echt.isEmpty() ? QDir::cleanPath(pfad) : echt);
}

}  // namespace

std::vector<Einhaengung> eingehaengte_volumes() {
    std::vector<Einhaengung> l;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid()) continue;
        Einhaengung e{s.rootPath(), QString::fromLocal8Bit(s.device()),
                      QString::fromLatin1(s.fileSystemType()), s.isReady(), QString(), 0};
        if (e.bereit) {
            e.name = s.name();
            e.groesse = double(s.bytesTotal());
        }
        l.push_back(e);
    }
    return l;
}

bool geraet_wechselbar(const QString& geraet, const QString& sysfs) {
    QString name = QFileInfo(geraet).fileName();  // sdb1, mmcblk0p1
    if (name.startsWith(QLatin1String("mmcblk"))) return true;
    // The partition's disk: strip the partition number.
    QString platte = name;
    platte.remove(QRegularExpression(QStringLiteral("[0-9]+$")));
    if (platte.isEmpty()) return false;
    if (lies_sysfs(sysfs + "/block/" + platte + "/removable") == QLatin1String("1")) return true;
    QString ziel = QFileInfo(sysfs + "/block/" + platte).symLinkTarget();
    return ziel.contains(QLatin1String("/usb"));
}

formular::Laufwerksangaben SystemLaufwerke::angaben(const QString& wurzel) const {
    formular::Laufwerksangaben a;
#ifndef Q_OS_WIN
    // A Windows drive letter means nothing here.
    if (wurzel.size() >= 2 && wurzel[1] == QLatin1Char(':')) return a;
#endif
    if (wurzel.isEmpty() || !QFileInfo(wurzel).isDir()) return a;
    // The volume the folder lies on: the mount with the longest root above it.
    const QString gefragt = vergleichsform(wurzel);
    const Einhaengung* volume = nullptr;
    QString volume_wurzel;
    const std::vector<Einhaengung> alle = einhaengungen();
    for (const Einhaengung& e : alle) {
        const QString w = vergleichsform(e.wurzel);
        if (gefragt.startsWith(w) && w.size() > volume_wurzel.size()) {
            volume = &e;
            volume_wurzel = w;
        }
    }
    if (!volume) return a;
    if (volume_wurzel != gefragt) {
        // Not the root of a volume: a folder of another volume.
        a.typ = 3;
        return a;
    }
    a.typ = (geraet_wechselbar(volume->geraet, sysfs) || unter_wechselordner(volume_wurzel)) ? 2 : 3;
    if (volume->bereit) {
        a.name = volume->name;
        a.groesse = volume->groesse;
    }
    return a;
}

QStringList SystemLaufwerke::wechseldatentraeger() const {
    QStringList l;
    for (const Einhaengung& e : einhaengungen()) {
        if (!e.bereit) continue;
        const QString w = mit_schraegstrich(e.wurzel);
        if (geraet_wechselbar(e.geraet, sysfs) || unter_wechselordner(w)) l << w;
    }
    l.sort();
    return l;
}

QString SystemLaufwerke::wurzel_von(const QString& ordner) const {
    // The deepest mount root above the folder, links followed; a missing folder lies on
    // no known volume.
    const QString echt = QFileInfo(ordner.isEmpty() ? QStringLiteral(".") : ordner).canonicalFilePath();
    if (echt.isEmpty()) return QString();
    const QString pfad = mit_schraegstrich(echt);
    QString beste;
    for (const Einhaengung& e : einhaengungen()) {
        const QString w = vergleichsform(QDir::fromNativeSeparators(e.wurzel));
        if (pfad.startsWith(w) && w.size() > beste.size()) beste = w;
    }
    return beste;
}

}  // namespace plattform
