#include "plattform/dateien.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace plattform {

using formular::Dateiergebnis;
using formular::Dateigrund;

#ifdef Q_OS_UNIX

Dateiergebnis ergebnis_von(int fehler, bool neuer_name, std::optional<std::int64_t> frei) {
    Dateiergebnis e;
    if (fehler == 0) return e;
    e.systemtext = QString::fromLocal8Bit(std::strerror(fehler));
    switch (fehler) {
    case ENOSPC:
    case EDQUOT:
        e.grund = Dateigrund::Voll;
        break;
    case EROFS:
        e.grund = Dateigrund::Nurlesbar;
        break;
    case EPERM:
    case EINVAL:
        // Creating a name: a file system that cannot hold its characters says so this way.
        e.grund = neuer_name ? Dateigrund::NameAbgelehnt
                             : (fehler == EPERM ? Dateigrund::Schreibgeschuetzt : Dateigrund::Sonstiger);
        break;
    case EACCES:
        e.grund = Dateigrund::Schreibgeschuetzt;
        break;
    case ENAMETOOLONG:
    case EILSEQ:
        e.grund = Dateigrund::NameAbgelehnt;
        break;
    case ELOOP:
        e.grund = Dateigrund::Verknuepfung;
        break;
    case EISDIR:
    case ENXIO:
    case ETXTBSY:
        e.grund = Dateigrund::KeineDatei;
        break;
    case ENOENT:
    case ENOTDIR:
        e.grund = Dateigrund::Fehlt;
        break;
    case ENODEV:
    case ESTALE:
    case ENOTCONN:  // a FUSE volume whose process is gone
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        e.grund = Dateigrund::Gewechselt;
        break;
    case EIO:
        e.grund = Dateigrund::Geraetefehler;
        break;
    default:
        e.grund = Dateigrund::Sonstiger;
        break;
    }
    // A full volume whose driver does not say ENOSPC: these answers say nothing that the
    // missing room would not explain.
    const bool vieldeutig = fehler == EPERM || fehler == EINVAL || fehler == EIO || fehler == EFBIG ||
                            e.grund == Dateigrund::Sonstiger;
    if (frei && *frei <= 0 && vieldeutig) e.grund = Dateigrund::Voll;
    return e;
}

namespace {

std::optional<std::int64_t> frei_aus(const struct statvfs& s) {
    return std::int64_t(s.f_bavail) * std::int64_t(s.f_frsize ? s.f_frsize : s.f_bsize);
}

}  // namespace

Dateiergebnis ergebnis_bei(int fehler, int fd, bool neuer_name) {
    struct statvfs s {};
    return ergebnis_von(fehler, neuer_name, fd >= 0 && ::fstatvfs(fd, &s) == 0 ? frei_aus(s) : std::nullopt);
}

Dateiergebnis ergebnis_bei(int fehler, const QString& pfad, bool neuer_name) {
    struct statvfs s {};
    const QFileInfo fi(pfad);
    const QByteArray wo = QFile::encodeName(fi.exists() ? fi.filePath() : fi.absolutePath());
    return ergebnis_von(fehler, neuer_name, ::statvfs(wo.constData(), &s) == 0 ? frei_aus(s) : std::nullopt);
}

namespace {

// The names our temporary files get: ".tonarix-", the random number in base 36 (up to
// seven digits), ".tmp".
bool eigene_temp_datei(const char* name) {
    static constexpr char vorn[] = ".tonarix-";
    if (std::strncmp(name, vorn, sizeof vorn - 1) != 0) return false;
    const char* p = name + sizeof vorn - 1;
    int ziffern = 0;
    while ((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'z')) {
        ++p;
        ++ziffern;
    }
    return ziffern >= 1 && ziffern <= 7 && std::strcmp(p, ".tmp") == 0;
}

// A write holds an exclusive flock on its temporary file from its creation until the
// file has its name or is gone. A program killed meanwhile leaves the file behind, but
// the kernel drops its lock: a file of our pattern whose lock can be taken belongs to no
// running write, in this process or any other instance of the program (flock locks are
// held by the open file, not the process, and are released by any death; a pid in the
// name would not tell a reused pid, another pid namespace or another machine on a share).
void alte_temp_dateien_loeschen(int ordner) {
    const int lesen = ::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lesen < 0) return;
    DIR* dir = ::fdopendir(lesen);
    if (!dir) {
        ::close(lesen);
        return;
    }
    while (const dirent* eintrag = ::readdir(dir)) {
        const char* name = eintrag->d_name;
        if (!eigene_temp_datei(name)) continue;
        // Only a regular file with no other name; a link, a folder, a FIFO or a device
        // of that name is not ours and is never opened.
        struct stat vorher {};
        if (::fstatat(ordner, name, &vorher, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(vorher.st_mode) ||
            vorher.st_nlink != 1)
            continue;
        const int weise = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(ordner, name, O_RDONLY | weise);
        if (fd < 0 && errno == EACCES) fd = ::openat(ordner, name, O_WRONLY | weise);
        if (fd < 0) continue;
        struct stat offen {}, jetzt {};
        // The name still the file just opened and locked: only then it goes.
        if (::fstat(fd, &offen) == 0 && offen.st_dev == vorher.st_dev && offen.st_ino == vorher.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(ordner, name, &jetzt, AT_SYMLINK_NOFOLLOW) == 0 &&
            jetzt.st_dev == offen.st_dev && jetzt.st_ino == offen.st_ino)
            (void)::unlinkat(ordner, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

class PosixNeueDatei : public formular::NeueDatei {
public:
    PosixNeueDatei(int ordner, int fd, QByteArray name) : ordner_(ordner), fd_(fd), name_(std::move(name)) {}
    ~PosixNeueDatei() override {
        // Deleted while its lock is held, so the name cannot be another write's by then.
        if (!eingesetzt_) ::unlinkat(ordner_, name_.constData(), 0);
        if (fd_ >= 0) ::close(fd_);
        if (sperre_ >= 0) ::close(sperre_);
        ::close(ordner_);
    }

    Dateiergebnis schreiben(const char* daten, qint64 laenge) override {
        if (fd_ < 0) return ergebnis_von(EBADF);
        while (laenge > 0) {
            const ssize_t n = ::write(fd_, daten, size_t(laenge));
            if (n < 0) {
                if (errno == EINTR) continue;
                return ergebnis_bei(errno, fd_);
            }
            // A write that takes nothing would loop for ever; the volume is full.
            if (n == 0) return ergebnis_von(ENOSPC);
            daten += n;
            laenge -= n;
        }
        return {};
    }

    Dateiergebnis einsetzen(const QString& ziel) override {
        if (fd_ < 0) return ergebnis_von(EBADF);
        // Some file systems report a failed write-back only here or at the close.
        if (::fsync(fd_) != 0) return ergebnis_bei(errno, fd_);
        // The lock lives on in a copy of the descriptor until the file has its name.
        sperre_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return ergebnis_bei(errno, ordner_);
        const QByteArray zielname = QFile::encodeName(QFileInfo(ziel).fileName());
        if (zielname.isEmpty()) return ergebnis_von(EINVAL);
        if (::renameat(ordner_, name_.constData(), ordner_, zielname.constData()) != 0) {
            const int fehler = errno;
            // Renamed to a name the folder does not hold yet, it is that name that was refused.
            struct stat st {};
            const bool neu = ::fstatat(ordner_, zielname.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
            return ergebnis_bei(fehler, ordner_, neu);
        }
        eingesetzt_ = true;
        if (sperre_ >= 0) ::close(sperre_);
        sperre_ = -1;
        if (::fsync(ordner_) != 0 && errno != EINVAL && errno != EROFS) return ergebnis_bei(errno, ordner_);
        return {};
    }

private:
    int ordner_;
    int fd_;
    int sperre_ = -1;
    QByteArray name_;
    bool eingesetzt_ = false;
};

}  // namespace

std::unique_ptr<formular::NeueDatei> SystemDateien::anlegen(const QString& ordner, const QString& wie,
                                                           Dateiergebnis& e) {
    e = {};
    const QByteArray o = QFile::encodeName(ordner.isEmpty() ? QStringLiteral(".") : ordner);
    const int dfd = ::open(o.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        e = ergebnis_von(errno);
        return nullptr;
    }
    // The permissions of the file replaced; a new one gets those of any new file.
    mode_t modus = 0666;
    bool wie_alt = false;
    struct stat st {};
    if (!wie.isEmpty() && ::stat(QFile::encodeName(wie).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        modus = st.st_mode & 07777;
        wie_alt = true;
    }
    alte_temp_dateien_loeschen(dfd);
    for (int versuch = 0; versuch < 100; ++versuch) {
        const QByteArray name = ".tonarix-" + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::openat(dfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            e = ergebnis_bei(errno, dfd);
            ::close(dfd);
            return nullptr;
        }
        // Between the create and the lock another instance's clean-up may have taken the
        // new file for a left one: then it is gone or going, and another name is tried.
        // Where the volume takes no locks at all, no clean-up can delete it either.
        const bool belegt = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        struct stat jetzt {};
        if (belegt || (::fstatat(dfd, name.constData(), &jetzt, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)) {
            ::close(fd);
            continue;
        }
        if (wie_alt) (void)::fchmod(fd, modus);
        return std::make_unique<PosixNeueDatei>(dfd, fd, name);
    }
    e = ergebnis_von(EEXIST);
    ::close(dfd);
    return nullptr;
}

std::optional<std::uint64_t> SystemDateien::volume(const QString& pfad) const {
    struct stat st {};
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) return std::nullopt;
    return std::uint64_t(st.st_dev);
}

Dateiergebnis SystemDateien::loeschen(const QString& pfad) {
    if (::unlink(QFile::encodeName(pfad).constData()) != 0) return ergebnis_von(errno);
    // Gone from the device before anything written after it: a card pulled later must not
    // show the file again beside the newer ones.
    const int ordner = ::open(QFile::encodeName(QFileInfo(pfad).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner < 0) return {};
    const int fehler = ::fsync(ordner) != 0 ? errno : 0;
    ::close(ordner);
    if (fehler != 0 && fehler != EINVAL && fehler != EROFS) return ergebnis_von(fehler);
    return {};
}

Dateiergebnis SystemDateien::ordner_anlegen(const QString& pfad) {
    if (::mkdir(QFile::encodeName(pfad).constData(), 0777) != 0) return ergebnis_bei(errno, pfad, true);
    return {};
}

void SystemDateien::reste_entfernen(const QString& ordner) {
    // O_NOFOLLOW: a link in the folder's place is not followed to another folder.
    const int dfd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0) return;
    alte_temp_dateien_loeschen(dfd);
    ::close(dfd);
}

#else

// Elsewhere the writers use Qt's file classes (dienste().dateien stays empty).
Dateiergebnis ergebnis_von(int fehler, bool, std::optional<std::int64_t> frei) {
    Dateiergebnis e;
    if (fehler != 0) e.grund = frei && *frei <= 0 ? Dateigrund::Voll : Dateigrund::Sonstiger;
    return e;
}
Dateiergebnis ergebnis_bei(int fehler, int, bool neuer_name) { return ergebnis_von(fehler, neuer_name); }
Dateiergebnis ergebnis_bei(int fehler, const QString&, bool neuer_name) { return ergebnis_von(fehler, neuer_name); }
std::unique_ptr<formular::NeueDatei> SystemDateien::anlegen(const QString&, const QString&, Dateiergebnis& e) {
    e.grund = Dateigrund::Sonstiger;
    return nullptr;
}
std::optional<std::uint64_t> SystemDateien::volume(const QString&) const { return std::nullopt; }
Dateiergebnis SystemDateien::loeschen(const QString&) { return ergebnis_von(1); }
Dateiergebnis SystemDateien::ordner_anlegen(const QString&) { return ergebnis_von(1); }
void SystemDateien::reste_entfernen(const QString&) {}

#endif

}  // namespace plattform
