// The whole write command onto a real volume: a tmpfs mounted under /media, found by the
// system's drive layer as a card. Needs root for the mount; skipped otherwise.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "plattform/laufwerke.h"
#include "projekt/regional.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace {

class TmpfsKarte : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
        wurzel = QStringLiteral("/media/tonarix-test-%1/").arg(getpid());
        ASSERT_TRUE(QDir().mkpath(wurzel));
        if (mount("tonarix", QFile::encodeName(wurzel).constData(), "tmpfs", 0, "size=64m") != 0) {
            QDir().rmdir(wurzel);
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        }
        eingehaengt = true;
        ASSERT_TRUE(programmordner.isValid() && quellen.isValid());
        auto& d = formular::dienste();
        d.programmordner = programmordner.path() + "/";
        d.laufwerke = &laufwerke;
        QByteArray fw(499744, 'f');
        fw.replace(4, 5, "V9.99");
        QFile f(d.programmordner + "firmware.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(fw) == fw.size());
        f.close();
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
        h.form_load();
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        for (int s : {1, 21}) {
            const QString pfad = quellen.filePath(QString::number(s) + ".wav");
            ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(4000, char(s)))));
            h.soundtabelle[s].filename = pfad;
        }
        h.sd_laufwerk = wurzel;
    }
    void TearDown() override {
        projekt::regional_setzen(std::nullopt);
        if (eingehaengt) umount2(QFile::encodeName(wurzel).constData(), MNT_DETACH);
        if (!wurzel.isEmpty()) QDir().rmdir(wurzel);
    }

    testhilfen::DiensteFuerTest dienste;
    plattform::SystemLaufwerke laufwerke;
    QTemporaryDir programmordner;
    QTemporaryDir quellen;
    QString wurzel;
    bool eingehaengt = false;
    hauptfenster::Hauptfenster h;
};

TEST_F(TmpfsKarte, ProjektAufDieKarteSchreiben) {
    h.Timer1.bei_tick();
    ASSERT_TRUE(h.sd_karte_vorhanden);
    EXPECT_EQ(h.sd_groesse, 64.0 * 1024 * 1024);
    EXPECT_EQ(h.fra_sdcard.caption(), "<333> (0,0 GB)");

    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, 0);
    EXPECT_TRUE(dienste.dialog.aufrufe.empty());
    EXPECT_EQ(h.lab_status.caption(), "<347>");
    QStringList liste;
    for (const QFileInfo& fi : QDir(wurzel).entryInfoList(QDir::Files, QDir::Name))
        liste << fi.fileName() + " " + QString::number(fi.size());
    RecordProperty("dateien", liste.join(", ").toStdString());
    EXPECT_EQ(liste, (QStringList{"001.raw 8000", "021.raw 8000", "a_seq.cfg 5056", "config.cfg 2705",
                                  "defrag.cfg 3", "f_seq.cfg 896", "firmware.bin 499744", "plk.cfg 6",
                                  "projekt.bak " + QString::number(QFileInfo(wurzel + "projekt.bak").size()),
                                  "sounds.cfg " + QString::number(QFileInfo(wurzel + "sounds.cfg").size())}));

    EXPECT_EQ(QDir(wurzel + "backup").entryList(QDir::Files, QDir::Name),
              (QStringList{"1.wav", "21.wav", "sounds.cfg"}));

    // A RAM disk below /media is no card to format.
    const auto ziel = laufwerke.formatziel(wurzel);
    EXPECT_TRUE(ziel.geraet.isEmpty());
    EXPECT_FALSE(ziel.fehler.isEmpty());

    // A write-protected card: one box, with the write-protection hint, and nothing reported done.
    ASSERT_EQ(mount("tonarix", QFile::encodeName(wurzel).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    h.lab_status.set_caption(QString());
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    EXPECT_EQ(h.uebertragung_fehler, -1);
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.contains("Error: 70")) << dienste.dialog.aufrufe[0].text.toStdString();
    EXPECT_EQ(h.lab_status.caption(), "");
    EXPECT_TRUE(h.mnu_sdcard.enabled());

    // The backup on it: nothing to copy, and its box names the signature step.
    dienste.dialog.aufrufe.clear();
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_FALSE(sound::sd_backup_schreiben(h));
    ASSERT_EQ(dienste.dialog.aufrufe.size(), 1u);
    EXPECT_TRUE(dienste.dialog.aufrufe[0].text.startsWith("State: 303\r\nError: 70\r\n"))
        << dienste.dialog.aufrufe[0].text.toStdString();
    EXPECT_EQ(h.lab_status.caption(), "");
}

TEST(Einhaengetabelle, FelderUndMaskierteLeerzeichen) {
    const auto l = plattform::einhaengetabelle_lesen(
        "/dev/sdb1 /media/anna/MEINE\\040KARTE vfat rw,nosuid 0 0\n"
        "server:/x /mnt/netz nfs4 rw 0 0\n"
        "kaputt\n");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].geraet, "/dev/sdb1");
    EXPECT_EQ(l[0].wurzel, "/media/anna/MEINE KARTE");
    EXPECT_EQ(l[0].dateisystem, "vfat");
    EXPECT_FALSE(l[0].gemessen) << "the table asks no volume";
    EXPECT_EQ(l[1].wurzel, "/mnt/netz");
}

}  // namespace
