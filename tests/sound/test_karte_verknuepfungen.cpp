// The card is a place of its own: links on it are never followed, and what is read from
// it must be a regular file. A card in a temporary folder with links into a folder beside
// it, written by the SD command.

#include "sound_fixture.h"

#include "hilfen/dateien.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using formular::Antwort;
using testhilfen::baum;
using testhilfen::lesen;
using testhilfen::schreiben;

namespace {

class KarteMitLinks : public testhilfen::KartenTest {
protected:
    void SetUp() override {
        KartenTest::SetUp();
        ASSERT_TRUE(draussen_basis.isValid());
        draussen = draussen_basis.path() + "/";
        programm_firmware(testhilfen::firmware("V2.00"));
        // Slot 21 is the first gear's normal sound, without which the image asks.
        wav(1, "a.wav", 1, 22050, 8, QByteArray(4000, char(0x90)));
        wav(21, "b.wav", 1, 22050, 8, QByteArray(4000, char(0x70)));
        h.zustand.projektdatei = "/projekte/proj.qtx-4-m";
        ASSERT_TRUE(schreiben(draussen + "proj.qtx-4-m", "eigenes Projekt"));
        ASSERT_TRUE(schreiben(draussen + "alt.plk", "eigene Datei"));
        ASSERT_TRUE(schreiben(draussen + "sig.cfg", "eigene Signaturen"));
    }
    bool verlinken(const QString& ziel, const QString& name) { return QFile::link(ziel, wurzel + name); }

    QTemporaryDir draussen_basis;
    QString draussen;
};

TEST_F(KarteMitLinks, NichtsWirdDurchEinenLinkGeschrieben) {
    struct Fall {
        const char* name;
        std::function<void()> anrichten;
        const char* genannt;  // named in the box; nullptr: the write goes through
    } faelle[] = {
        {"backup is a link to a folder elsewhere", [&] { ASSERT_TRUE(verlinken(draussen, "backup")); }, "backup"},
        {"sounds.cfg is a link", [&] { ASSERT_TRUE(verlinken(draussen + "sig.cfg", "sounds.cfg")); }, "sounds.cfg"},
        {"projekt.bak is a link", [&] { ASSERT_TRUE(verlinken(draussen + "proj.qtx-4-m", "projekt.bak")); }, nullptr},
        {"config.cfg is a link", [&] { ASSERT_TRUE(verlinken(draussen + "sig.cfg", "config.cfg")); }, nullptr},
        {"001.raw is a dangling link", [&] { ASSERT_TRUE(verlinken(draussen + "neu.raw", "001.raw")); }, nullptr},
        {"a backup copy is a link",
         [&] {
             ASSERT_TRUE(QDir().mkpath(wurzel + "backup"));
             ASSERT_TRUE(verlinken(draussen + "proj.qtx-4-m", "backup/a.wav"));
         },
         nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        f.anrichten();
        const auto vorher = baum(draussen);
        dienste.dialog.aufrufe.clear();
        if (f.genannt) dienste.dialog.antworte_meldung(Antwort::Ok);
        h.lab_status.set_caption(QString());
        h.cmd_daten_uebertragen[0].benutzer_klick();

        EXPECT_EQ(baum(draussen), vorher) << "nothing outside the card changed";
        EXPECT_FALSE(QFileInfo::exists(draussen + "neu.raw"));
        if (f.genannt) {
            // EXPECT, not ASSERT: a failing case must not hide the cases after it.
            EXPECT_EQ(dienste.dialog.aufrufe.size(), 1u);
            const QString text = dienste.dialog.aufrufe.empty() ? QString() : dienste.dialog.aufrufe[0].text;
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(wurzel + f.genannt)) && text.contains("<736>"))
                << text.toStdString();
            EXPECT_EQ(h.uebertragung_fehler, -1);
            EXPECT_NE(h.lab_status.caption(), "<347>");
            continue;
        }
        EXPECT_TRUE(dienste.dialog.aufrufe.empty());
        EXPECT_EQ(h.lab_status.caption(), "<347>");
        // The link's place holds the card's own file now.
        for (const char* name : {"projekt.bak", "config.cfg", "001.raw", "backup/a.wav"}) {
            const QFileInfo fi(wurzel + name);
            EXPECT_TRUE(fi.isFile() && !fi.isSymLink()) << name;
        }
    }
}

// The last step puts the card's files onto the device, but only its own: no link in the
// root, nothing in a folder that a backup link leads to (here with the backup left out
// for room, so that the write gets that far).
TEST_F(KarteMitLinks, SchlussNurMitDenEigenenDateien) {
    struct Fall {
        const char* name;
        std::function<void()> anrichten;
        bool ohne_sicherung;
    } faelle[] = {
        {"a link in the root to a file elsewhere", [&] { ASSERT_TRUE(verlinken(draussen + "sig.cfg", "notiz.txt")); },
         false},
        {"backup a link to a folder elsewhere", [&] { ASSERT_TRUE(verlinken(draussen, "backup")); }, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QDir(wurzel).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wurzel));
        f.anrichten();
        h.soundtabelle[2].filename.clear();
        dienste.laufwerke.platz.reset();
        if (f.ohne_sicherung) {
            // 4 MB as WAV, 1 MB as raw sound: the backup's copy does not fit in 3 MB.
            wav(2, "gross.wav", 2, 44100, 16, QByteArray(4000000, char(0x11)));
            dienste.laufwerke.platz = formular::Laufwerksdienst::Platz{3000000, 4096, 8000000000};
            dienste.dialog.antworte_meldung(Antwort::Ok);
        }
        dienste.dialog.aufrufe.clear();
        dienste.laufwerke.auf_geraet.clear();
        h.cmd_daten_uebertragen[0].benutzer_klick();
        ASSERT_EQ(h.uebertragung_fehler, 0);
        ASSERT_EQ(dienste.laufwerke.auf_geraet.size(), 1u);
        QStringList fremd;
        for (const QString& pfad : dienste.laufwerke.auf_geraet[0].second)
            if (QFileInfo(pfad).isSymLink() || QFileInfo(QFileInfo(pfad).path()).isSymLink()) fremd << pfad;
        EXPECT_EQ(fremd.join(", ").toStdString(), "") << "reached through a link";
        EXPECT_TRUE(dienste.laufwerke.auf_geraet[0].second.contains(wurzel + "config.cfg"));
        if (f.ohne_sicherung) {
            EXPECT_EQ(h.lab_status.caption(), "<215>");
        }
    }
}

// A FIFO where firmware.bin belongs would block the read for ever: refused and named.
TEST_F(KarteMitLinks, FifoAlsFirmwareWirdAbgelehnt) {
    const QByteArray fifo = QFile::encodeName(wurzel + "firmware.bin");
    ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0);
    // Should the write open it after all, a writer that comes and goes ends the wait.
    std::atomic<bool> fertig{false}, gebraucht{false};
    std::thread waechter([&] {
        for (int i = 0; i < 100 && !fertig; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fertig) return;
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            gebraucht = true;
            ::close(fd);
        }
    });
    dienste.dialog.antworte_meldung(Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    fertig = true;
    waechter.join();

    EXPECT_FALSE(gebraucht) << "the write waited on the FIFO";
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    const QString text = dienste.dialog.aufrufe[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(wurzel + "firmware.bin")) && text.contains("<586>"))
        << text.toStdString();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    EXPECT_NE(h.lab_status.caption(), "<347>");
}

}  // namespace
