#include "plattform/laufwerke.h"

#include "plattform/dateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

std::vector<Einhaengung> einhaengetabelle_lesen(const QByteArray& tabelle) {
    // Fields are separated by blanks; blanks inside a field are written as \040.
    auto entschluesseln = [](const QByteArray& feld) {
        QByteArray b;
        for (int i = 0; i < feld.size(); ++i) {
            if (feld[i] == '\\' && i + 3 < feld.size()) {
                bool ok = false;
                const int c = feld.mid(i + 1, 3).toInt(&ok, 8);
                if (ok) {
                    b += char(c);
                    i += 3;
                    continue;
                }
            }
            b += feld[i];
        }
        return QString::fromLocal8Bit(b);
    };
    std::vector<Einhaengung> l;
    for (const QByteArray& zeile : tabelle.split('\n')) {
        const QList<QByteArray> f = zeile.simplified().split(' ');
        if (f.size() < 3) continue;
        Einhaengung e;
        e.geraet = entschluesseln(f[0]);
        e.wurzel = entschluesseln(f[1]);
        e.dateisystem = QString::fromLatin1(f[2]);
        e.bereit = false;
        e.gemessen = false;
        l.push_back(e);
    }
    return l;
}

std::vector<Einhaengung> eingehaengte_volumes() {
    QFile tabelle(QStringLiteral("/proc/self/mounts"));
    if (tabelle.open(QIODevice::ReadOnly)) return einhaengetabelle_lesen(tabelle.readAll());
    // Systems without a mount table file: Qt's list (which asks every volume).
    std::vector<Einhaengung> l;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid()) continue;
        Einhaengung e{s.rootPath(), QString::fromLocal8Bit(s.device()),
                      QString::fromLatin1(s.fileSystemType()), s.isReady(), QString(), 0, true};
        if (e.bereit) {
            e.name = s.name();
            e.groesse = double(s.bytesTotal());
        }
        l.push_back(e);
    }
    return l;
}

void messen(Einhaengung& e) {
    if (e.gemessen) return;
    QStorageInfo s(e.wurzel);
    e.bereit = s.isValid() && s.isReady();
    e.name = e.bereit ? s.name() : QString();
    e.groesse = e.bereit ? double(s.bytesTotal()) : 0;
    e.gemessen = true;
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

namespace {

// The mount whose root is the given folder (canonical, with "/"), or none. Only the mount
// table is read; the roots listed there are already canonical, so none is asked.
std::optional<Einhaengung> volume_von(const std::vector<Einhaengung>& alle, const QString& gefragt,
                                      bool& nur_ordner) {
    const Einhaengung* volume = nullptr;
    QString volume_wurzel;
    for (const Einhaengung& e : alle) {
        const QString w = mit_schraegstrich(QDir::cleanPath(e.wurzel));
        if (gefragt.startsWith(w) && w.size() > volume_wurzel.size()) {
            volume = &e;
            volume_wurzel = w;
        }
    }
    nur_ordner = volume && volume_wurzel != gefragt;
    if (!volume) return std::nullopt;
    return *volume;
}

}  // namespace

formular::Laufwerksangaben SystemLaufwerke::angaben(const QString& wurzel) const {
    formular::Laufwerksangaben a;
#ifndef Q_OS_WIN
    // A Windows drive letter means nothing here.
    if (wurzel.size() >= 2 && wurzel[1] == QLatin1Char(':')) return a;
#endif
    if (wurzel.isEmpty() || !QFileInfo(wurzel).isDir()) return a;
    // The volume the folder lies on: the mount with the longest root above it.
    bool nur_ordner = false;
    std::optional<Einhaengung> volume = volume_von(einhaengungen(), vergleichsform(wurzel), nur_ordner);
    if (!volume) return a;
    if (nur_ordner) {
        // Not the root of a volume: a folder of another volume.
        a.typ = 3;
        return a;
    }
    const QString w = mit_schraegstrich(QDir::cleanPath(volume->wurzel));
    a.typ = (geraet_wechselbar(volume->geraet, sysfs) || unter_wechselordner(w)) ? 2 : 3;
    messen(*volume);
    if (volume->bereit) {
        a.name = volume->name;
        a.groesse = volume->groesse;
    }
    return a;
}

QStringList SystemLaufwerke::wechseldatentraeger() const {
    QStringList l;
    for (Einhaengung& e : einhaengungen()) {
        const QString w = mit_schraegstrich(e.wurzel);
        if (!geraet_wechselbar(e.geraet, sysfs) && !unter_wechselordner(w)) continue;
        messen(e);  // only the candidates are asked
        if (e.bereit) l << w;
    }
    l.sort();
    return l;
}

QStringList SystemLaufwerke::alle_laufwerke() const {
#ifdef Q_OS_WIN
    QStringList l;
    for (const QFileInfo& d : QDir::drives()) l << mit_schraegstrich(QDir::fromNativeSeparators(d.filePath()));
    return l;
#else
    // "/" first, then the volumes a user keeps files on; the system's pseudo file
    // systems (proc, sysfs, cgroups, ...) are no drives.
    QStringList l{QStringLiteral("/")};
    for (const Einhaengung& e : einhaengungen()) {
        const QString w = mit_schraegstrich(e.wurzel);
        if (l.contains(w)) continue;
        if (e.geraet.startsWith(QLatin1String("/dev/")) || unter_wechselordner(w)) {
            if (w.startsWith(QLatin1String("/boot/")) || w.startsWith(QLatin1String("/snap/"))) continue;
            l << w;
        }
    }
    std::sort(l.begin() + 1, l.end());
    return l;
#endif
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

std::optional<formular::Laufwerksdienst::Platz> SystemLaufwerke::freier_platz(const QString& wurzel) const {
    QStorageInfo s(wurzel);
    if (!s.isValid() || !s.isReady() || s.bytesAvailable() < 0) return std::nullopt;
    return Platz{s.bytesAvailable(), std::max(1, s.blockSize()), std::max<qint64>(s.bytesTotal(), 0)};
}

formular::Dateiergebnis SystemLaufwerke::auf_geraet_schreiben(const QString& wurzel, const QStringList& dateien) {
    // Every file is tried; the first refusal is the one named.
    formular::Dateiergebnis e;
    const auto merken = [&e](const formular::Dateiergebnis& f) {
        if (e.gut()) e = f;
    };
#ifdef Q_OS_UNIX
    for (const QString& d : dateien) {
        // Only the card's own regular files: a link is not followed off the card, a FIFO
        // or a device is not waited on.
        const int fd = ::open(QFile::encodeName(d).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ELOOP) merken(ergebnis_bei(errno, d));
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) merken(ergebnis_bei(errno, fd));
        ::close(fd);
    }
    const int fd = ::open(QFile::encodeName(wurzel).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        merken(ergebnis_bei(errno, wurzel));
        return e;
    }
#ifdef Q_OS_LINUX
    if (::syncfs(fd) != 0) merken(ergebnis_bei(errno, fd));
#else
    if (::fsync(fd) != 0) merken(ergebnis_bei(errno, fd));
    ::sync();
#endif
    ::close(fd);
#else
    // QFile flushes on close; Windows writes removable media through by default.
    for (const QString& d : dateien)
        if (!QFileInfo::exists(d)) merken({formular::Dateigrund::Fehlt, {}});
    if (!QFileInfo(wurzel).isDir()) merken({formular::Dateigrund::Gewechselt, {}});
#endif
    return e;
}

formular::Laufwerksdienst::Formatziel SystemLaufwerke::formatziel(const QString& wurzel) const {
    Formatziel z;
    bool nur_ordner = false;
    std::optional<Einhaengung> volume;
    if (!wurzel.isEmpty() && QFileInfo(wurzel).isDir())
        volume = volume_von(einhaengungen(), vergleichsform(wurzel), nur_ordner);
    if (!volume || nur_ordner) {
        z.fehler = QStringLiteral("%1 is not the root of a mounted volume.").arg(wurzel);
        return z;
    }
    // Only a real card or USB medium: never a fixed disk, a RAM disk or a network mount,
    // even where they are mounted below /media.
    if (!volume->geraet.startsWith(QLatin1String("/dev/")) || !geraet_wechselbar(volume->geraet, sysfs)) {
        z.fehler = QStringLiteral("%1 (%2) is not a removable card.").arg(volume->wurzel, volume->geraet);
        return z;
    }
    messen(*volume);
    z.geraet = volume->geraet;
    z.name = volume->name;
    z.groesse = volume->groesse;
    return z;
}

QString SystemLaufwerke::formatieren(const QString& wurzel, const Formatziel& bestaetigt, QString& neue_wurzel) {
    const Formatziel z = formatziel(wurzel);
    if (z.geraet.isEmpty()) return z.fehler;
    if (!z.gleiche_karte(bestaetigt))
        return QStringLiteral("%1 now holds %2 [%3], not the card confirmed (%4 [%5]).")
            .arg(wurzel, z.geraet, z.name, bestaetigt.geraet, bestaetigt.name);
    return formatierer(z.geraet, z.name, neue_wurzel);
}

bool SystemLaufwerke::name_setzen(const QString& wurzel, const QString& name) {
    // Only a removable card's label, the same check formatting makes.
    const Formatziel z = formatziel(wurzel);
    return !z.geraet.isEmpty() && udisks_name_setzen(z.geraet, name).isEmpty();
}

}  // namespace plattform
