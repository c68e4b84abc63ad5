#include "plattform/dateien.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plattform {

using formular::Dateiergebnis;
using formular::Dateigrund;

#ifdef Q_OS_UNIX

Dateiergebnis ergebnis_von(int fehler) {
    Dateiergebnis e;
    if (fehler == 0) return e;
    e.systemtext = QString::fromLocal8Bit(std::strerror(fehler));
    switch (fehler) {
    case ENOSPC:
    case EDQUOT:
        e.grund = Dateigrund::Voll;
        break;
    case EROFS:
    case EACCES:
    case EPERM:
        e.grund = Dateigrund::Schreibgeschuetzt;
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
        e.grund = Dateigrund::Gewechselt;
        break;
    case EIO:
        e.grund = Dateigrund::Geraetefehler;
        break;
    default:
        e.grund = Dateigrund::Sonstiger;
        break;
    }
    return e;
}

namespace {

class PosixNeueDatei : public formular::NeueDatei {
public:
    PosixNeueDatei(int ordner, int fd, QByteArray name) : ordner_(ordner), fd_(fd), name_(std::move(name)) {}
    ~PosixNeueDatei() override {
        if (fd_ >= 0) ::close(fd_);
        if (!eingesetzt_) ::unlinkat(ordner_, name_.constData(), 0);
        ::close(ordner_);
    }

    Dateiergebnis schreiben(const char* daten, qint64 laenge) override {
        if (fd_ < 0) return ergebnis_von(EBADF);
        while (laenge > 0) {
            const ssize_t n = ::write(fd_, daten, size_t(laenge));
            if (n < 0) {
                if (errno == EINTR) continue;
                return ergebnis_von(errno);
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
        if (::fsync(fd_) != 0) return ergebnis_von(errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) return ergebnis_von(errno);
        const QByteArray zielname = QFile::encodeName(QFileInfo(ziel).fileName());
        if (zielname.isEmpty()) return ergebnis_von(EINVAL);
        if (::renameat(ordner_, name_.constData(), ordner_, zielname.constData()) != 0) return ergebnis_von(errno);
        eingesetzt_ = true;
        if (::fsync(ordner_) != 0 && errno != EINVAL && errno != EROFS) return ergebnis_von(errno);
        return {};
    }

private:
    int ordner_;
    int fd_;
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
    for (int versuch = 0; versuch < 100; ++versuch) {
        const QByteArray name = ".tonarix-" + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::openat(dfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modus);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            e = ergebnis_von(errno);
            ::close(dfd);
            return nullptr;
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
    return {};
}

Dateiergebnis SystemDateien::ordner_anlegen(const QString& pfad) {
    if (::mkdir(QFile::encodeName(pfad).constData(), 0777) != 0) return ergebnis_von(errno);
    return {};
}

#else

// Elsewhere the writers use Qt's file classes (dienste().dateien stays empty).
Dateiergebnis ergebnis_von(int fehler) {
    Dateiergebnis e;
    if (fehler != 0) e.grund = Dateigrund::Sonstiger;
    return e;
}
std::unique_ptr<formular::NeueDatei> SystemDateien::anlegen(const QString&, const QString&, Dateiergebnis& e) {
    e.grund = Dateigrund::Sonstiger;
    return nullptr;
}
std::optional<std::uint64_t> SystemDateien::volume(const QString&) const { return std::nullopt; }
Dateiergebnis SystemDateien::loeschen(const QString&) { return ergebnis_von(1); }
Dateiergebnis SystemDateien::ordner_anlegen(const QString&) { return ergebnis_von(1); }

#endif

}  // namespace plattform
