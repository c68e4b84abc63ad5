#include "plattform/laufwerke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace plattform {

static QString lies_sysfs(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll()).trimmed();
}

bool geraet_wechselbar(const QString& geraet) {
    QString name = QFileInfo(geraet).fileName();  // sdb1, mmcblk0p1
    if (name.startsWith(QLatin1String("mmcblk"))) return true;
    // The partition's disk: strip the partition number.
    QString platte = name;
    platte.remove(QRegularExpression(QStringLiteral("[0-9]+$")));
    if (platte.isEmpty()) return false;
    if (lies_sysfs("/sys/block/" + platte + "/removable") == QLatin1String("1")) return true;
    QString ziel = QFileInfo("/sys/block/" + platte).symLinkTarget();
    return ziel.contains(QLatin1String("/usb"));
}

static bool unter_wechselordner(const QString& wurzel) {
    for (const char* o : {"/media/", "/run/media/", "/mnt/"})
        if (wurzel.startsWith(QLatin1String(o))) return true;
    return false;
}

formular::Laufwerksangaben SystemLaufwerke::angaben(const QString& wurzel) const {
    formular::Laufwerksangaben a;
#ifndef Q_OS_WIN
    // A Windows drive letter means nothing here.
    if (wurzel.size() >= 2 && wurzel[1] == QLatin1Char(':')) return a;
#endif
    if (wurzel.isEmpty() || !QFileInfo(wurzel).isDir()) return a;
    QStorageInfo s(wurzel);
    if (!s.isValid()) return a;
    QString w = s.rootPath();
    if (!w.endsWith(QLatin1Char('/'))) w += QLatin1Char('/');
    QString gefragt = QDir::cleanPath(wurzel) + "/";
    if (w != gefragt && gefragt != "//") {
        // Not the root of a volume: a folder of another volume.
        a.typ = 3;
        return a;
    }
    a.typ = (geraet_wechselbar(QString::fromLocal8Bit(s.device())) || unter_wechselordner(w)) ? 2 : 3;
    if (s.fileSystemType() == "tmpfs" && unter_wechselordner(w)) a.typ = 2;
    if (s.isReady()) {
        a.name = s.name();
        a.groesse = double(s.bytesTotal());
    }
    return a;
}

QStringList SystemLaufwerke::wechseldatentraeger() const {
    QStringList l;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady()) continue;
        QString w = s.rootPath();
        if (!w.endsWith(QLatin1Char('/'))) w += QLatin1Char('/');
        if (geraet_wechselbar(QString::fromLocal8Bit(s.device())) || unter_wechselordner(w)) l << w;
    }
    l.sort();
    return l;
}

}  // namespace plattform
