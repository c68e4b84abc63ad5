// Temporary files that a killed write left beside its target: the next write into that
// folder deletes them, with the system's file calls, and nothing else: not a file a
// running write still holds (in this process or another), not a link of that name nor
// what it points to, not a folder, a FIFO or someone else's file.

#include "hilfen/dateien.h"
#include "plattform/dateien.h"
#include "projekt/ganzdatei.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testhilfen::lesen;
using testhilfen::schreiben;

// A process that holds an exclusive flock on a file until it is killed, as a running
// write of another instance of the program holds its temporary file.
class Halter {
public:
    explicit Halter(const QString& pfad) {
        int rohr[2];
        if (::pipe(rohr) != 0) return;
        const QByteArray p = QFile::encodeName(pfad);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls after a fork.
            const int fd = ::open(p.constData(), O_RDWR);
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
            (void)::write(rohr[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(rohr[1]);
        char ok = '0';
        if (pid_ > 0 && ::read(rohr[0], &ok, 1) == 1) haelt_ = ok == '1';
        ::close(rohr[0]);
    }
    ~Halter() { toeten(); }
    bool haelt() const { return haelt_; }
    // As kill -9 ends a running program.
    void toeten() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool haelt_ = false;
};

class TempReste : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(basis.isValid() && draussen.isValid());
        ordner = basis.path() + "/";
        formular::dienste().dateien = &dateien;
    }
    void TearDown() override { formular::dienste().dateien = nullptr; }

    // What the folder holds, sorted, one name after the other.
    std::string eintraege() const {
        QStringList l = QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        l.sort();
        return l.join(" | ").toStdString();
    }

    plattform::SystemDateien dateien;
    QTemporaryDir basis, draussen;
    QString ordner;
};

TEST_F(TempReste, NaechsterSchreibvorgangLoeschtNurVerwaisteEigene) {
    // Left by writes that were killed: the names the writer gives.
    const QStringList verwaist{".tonarix-0.tmp", ".tonarix-1z141z3.tmp", ".tonarix-k3j9a.tmp"};
    for (const QString& n : verwaist) ASSERT_TRUE(schreiben(ordner + n, QByteArray(340 * 1024, 'p')));
    // Held by a write of another instance that is running now.
    ASSERT_TRUE(schreiben(ordner + ".tonarix-gehalt.tmp", "laeuft noch"));
    Halter halter(ordner + ".tonarix-gehalt.tmp");
    ASSERT_TRUE(halter.haelt());
    // A link of that pattern to a file elsewhere, and one to a folder elsewhere.
    const QString fremd = draussen.path() + "/wichtig.dat";
    ASSERT_TRUE(schreiben(fremd, "gehoert dem Benutzer"));
    ASSERT_TRUE(QFile::link(fremd, ordner + ".tonarix-link1.tmp"));
    ASSERT_TRUE(schreiben(draussen.path() + "/.tonarix-drin.tmp", "im Ordner dahinter"));
    ASSERT_TRUE(QFile::link(draussen.path(), ordner + ".tonarix-link2.tmp"));
    // A folder, a FIFO and files that only look alike.
    ASSERT_TRUE(QDir().mkdir(ordner + ".tonarix-ordner.tmp"));
    ASSERT_TRUE(schreiben(ordner + ".tonarix-ordner.tmp/x", "x"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ordner + ".tonarix-fifo.tmp").constData(), 0600), 0);
    const QStringList fremde{".tonarix-12345678.tmp", ".tonarix-.tmp", ".tonarix-Gross.tmp", ".tonarix-abc.tmp~",
                             "x.tonarix-abc.tmp", ".tonarix-abc.tmp.bak", "tonarix-abc.tmp", "projekt.qtx-4-m"};
    for (const QString& n : fremde) ASSERT_TRUE(schreiben(ordner + n, "fremd"));

    ASSERT_FALSE(projekt::ganz_schreiben(ordner + "neu.cfg", "neu"));

    EXPECT_EQ(lesen(ordner + "neu.cfg"), "neu");
    QStringList bleibt = fremde;
    bleibt << ".tonarix-gehalt.tmp" << ".tonarix-link1.tmp" << ".tonarix-link2.tmp" << ".tonarix-ordner.tmp"
           << ".tonarix-fifo.tmp" << "neu.cfg";
    bleibt.sort();
    EXPECT_EQ(eintraege(), bleibt.join(" | ").toStdString()) << "the three left by killed writes go, nothing else";
    EXPECT_EQ(lesen(ordner + ".tonarix-gehalt.tmp"), "laeuft noch");
    EXPECT_TRUE(QFileInfo(ordner + ".tonarix-link1.tmp").isSymLink());
    EXPECT_EQ(lesen(fremd), "gehoert dem Benutzer") << "a link is not followed";
    EXPECT_EQ(lesen(draussen.path() + "/.tonarix-drin.tmp"), "im Ordner dahinter");
    EXPECT_EQ(lesen(ordner + ".tonarix-ordner.tmp/x"), "x");
    for (const QString& n : fremde) EXPECT_EQ(lesen(ordner + n), "fremd") << n.toStdString();

    // Killed, the other instance holds nothing more: its file goes at the next write.
    halter.toeten();
    ASSERT_FALSE(projekt::ganz_schreiben(ordner + "neu.cfg", "neuer"));
    EXPECT_FALSE(QFileInfo::exists(ordner + ".tonarix-gehalt.tmp"));
    EXPECT_EQ(lesen(ordner + "neu.cfg"), "neuer");
}

// Writes running side by side in one folder, as the card write's files or two windows
// saving: each one's temporary file survives the other's clean-up, and each lands.
TEST_F(TempReste, LaufenderSchreibvorgangBehaeltSeineDatei) {
    projekt::Ganzdatei erste(ordner + "a.cfg");
    ASSERT_TRUE(erste.schreiben("erste Haelfte, "));
    const QString vorher = QString::fromStdString(eintraege());
    ASSERT_TRUE(vorher.startsWith(".tonarix-") && !vorher.contains(" | ")) << vorher.toStdString();

    ASSERT_FALSE(projekt::ganz_schreiben(ordner + "b.cfg", "zweite"));
    {
        projekt::Ganzdatei dritte(ordner + "c.cfg");
        ASSERT_TRUE(dritte.schreiben("dritte"));
        ASSERT_TRUE(dritte.abschliessen());
    }
    EXPECT_TRUE(QFileInfo::exists(ordner + vorher)) << "the running write's file stays";
    ASSERT_TRUE(erste.schreiben("zweite Haelfte"));
    ASSERT_TRUE(erste.abschliessen()) << erste.fehler().zeile().toStdString();

    EXPECT_EQ(lesen(ordner + "a.cfg"), "erste Haelfte, zweite Haelfte");
    EXPECT_EQ(lesen(ordner + "b.cfg"), "zweite");
    EXPECT_EQ(lesen(ordner + "c.cfg"), "dritte");
    EXPECT_EQ(eintraege(), "a.cfg | b.cfg | c.cfg");
}

}  // namespace
