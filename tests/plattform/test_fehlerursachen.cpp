// What a failed write tells the user: the reason the system gave, from its error number
// to the box, and on a real FAT card (an image mounted through FUSE) the names such a
// card refuses. The FAT tests need root, /dev/fuse, mkfs.vfat and fusefat; without them
// they are skipped.

#include "hauptfenster/hauptfenster.h"
#include "hilfen/fakes.h"
#include "hilfen/wav.h"
#include "plattform/dateien.h"
#include "plattform/laufwerke.h"
#include "projekt/ganzdatei.h"
#include "projekt/regional.h"
#include "sound/rohdatei.h"
#include "sound/sd_karte.h"
#include "sound/sd_sicherung.h"
#include "sound/sounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <functional>
#include <optional>

#include <unistd.h>

namespace {

using formular::Dateigrund;

void texte_setzen(hauptfenster::Hauptfenster& h) {
    for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
}

QString box_von(const hauptfenster::Hauptfenster& h, const formular::Dateiergebnis& e, const QString& pfad, bool karte) {
    return sound::fehlermeldung(h, sound::dateifehler(projekt::Ablagefehler{e.grund, pfad, e.systemtext, karte}));
}

// Every reason the system gives, as the card write's box shows it: the error number, the
// kind, the reason in the user's language, and the write-protect hint only where the
// system said the volume is read-only.
TEST(Fehlerursache, DieBoxNenntWasDasSystemSagte) {
    testhilfen::DiensteFuerTest dienste;
    hauptfenster::Hauptfenster h;
    texte_setzen(h);
    h.fehler_status = 303;
    const struct {
        const char* name;
        int fehler;
        bool neuer_name;
        bool karte;
        int nummer;
        const char* art;
        const char* ursache;  // the reason's text, or the system's own words
        bool hinweis;         // texts 449..451
        std::optional<std::int64_t> frei = std::nullopt;  // the room left when it failed
    } faelle[] = {
        {"card full", ENOSPC, false, true, 61, "Disk full", "<741>", false},
        {"disk full", ENOSPC, false, false, 61, "Disk full", "<742>", false},
        {"quota", EDQUOT, true, false, 61, "Disk full", "<742>", false},
        {"read-only card", EROFS, false, true, 70, "Permission denied", "<227>", true},
        {"read-only card, new name", EROFS, true, true, 70, "Permission denied", "<227>", true},
        {"read-only disk", EROFS, false, false, 70, "Permission denied", "<242>", true},
        {"access denied", EACCES, false, true, 70, "Permission denied", "<743>", false},
        {"access denied creating", EACCES, true, true, 70, "Permission denied", "<743>", false},
        {"not permitted on a file there", EPERM, false, true, 70, "Permission denied", "<743>", false},
        {"name refused (FAT through FUSE)", EPERM, true, true, 52, "Bad file name", "<237>", false},
        {"name refused (vfat)", EINVAL, true, true, 52, "Bad file name", "<237>", false},
        {"name not in the character set", EILSEQ, true, true, 52, "Bad file name", "<237>", false},
        {"name too long", ENAMETOOLONG, false, true, 52, "Bad file name", "<237>", false},
        {"card pulled", ENODEV, false, true, 71, "Disk not ready", "<585>", false},
        {"FUSE card gone", ENOTCONN, false, true, 71, "Disk not ready", "<585>", false},
        {"no medium", ENOMEDIUM, false, true, 71, "Disk not ready", "<585>", false},
        {"a link", ELOOP, false, true, 75, "Path/File access error", "<736>", false},
        {"device error", EIO, false, true, 57, "Device I/O error", "Input/output error", false},
        {"other, not a name", EINVAL, false, true, 75, "Path/File access error", "Invalid argument", false},
        // A full card whose driver does not say so (FAT through FUSE answers EPERM).
        {"full card, not permitted", EPERM, false, true, 61, "Disk full", "<741>", false, 0},
        {"full card, a name created", EPERM, true, true, 61, "Disk full", "<741>", false, 0},
        {"full card, invalid", EINVAL, true, true, 61, "Disk full", "<741>", false, 0},
        {"full card, device error", EIO, false, true, 61, "Disk full", "<741>", false, 0},
        {"full disk, not permitted", EPERM, false, false, 61, "Disk full", "<742>", false, 0},
        {"not permitted with room left", EPERM, false, true, 70, "Permission denied", "<743>", false, 4096},
        {"name refused with room left", EPERM, true, true, 52, "Bad file name", "<237>", false, 4096},
        // What the system says for sure stays what it says.
        {"full and read-only", EROFS, false, true, 70, "Permission denied", "<227>", true, 0},
        {"full and access denied", EACCES, false, true, 70, "Permission denied", "<743>", false, 0},
        {"full and the name too long", ENAMETOOLONG, true, true, 52, "Bad file name", "<237>", false, 0},
        {"full and gone", ENODEV, false, true, 71, "Disk not ready", "<585>", false, 0},
    };
    const QString pfad = "/media/KARTE/backup/Se\u00f1al.wav";
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const formular::Dateiergebnis e = plattform::ergebnis_von(f.fehler, f.neuer_name, f.frei);
        const QString box = box_von(h, e, pfad, f.karte);
        const QString zeile = QString(f.art) + ": " + QDir::toNativeSeparators(pfad);
        const QString erwartet = "State: 303\r\nError: " + QString::number(f.nummer) + "\r\n" + zeile + "\r\n" +
                                 f.ursache + (f.hinweis ? "\r\n\r\n<449>\r\n<450>\r\n<451>" : "");
        EXPECT_EQ(box.toStdString(), erwartet.toStdString());
    }
    // A box built from a bare number keeps the hint for a permission error, also where the
    // file layer told no reason.
    EXPECT_TRUE(sound::fehlermeldung(h, 70, "Permission denied: x").endsWith("<451>"));
    EXPECT_EQ(sound::fehlermeldung(h, sound::Dateifehler{70, "Permission denied: x"}).toStdString(),
              "State: 303\r\nError: 70\r\nPermission denied: x\r\n\r\n<449>\r\n<450>\r\n<451>");
}

// A name longer than any file system takes, through the system's file calls: refused as a
// name wherever the folder is.
TEST(Fehlerursache, ZuLangerNameAufDerPlatte) {
    testhilfen::DiensteFuerTest dienste;
    plattform::SystemDateien dateien;
    formular::dienste().dateien = &dateien;
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const projekt::Ablagefehler f = projekt::ganz_schreiben(ordner.filePath(QString(300, 'a') + ".wav"), "RIFF");
    EXPECT_EQ(f.grund, Dateigrund::NameAbgelehnt);
    EXPECT_EQ(f.nummer(), 52);
    const projekt::Ablagefehler o = projekt::ordner_anlegen(std::nullopt, ordner.filePath(QString(300, 'b')));
    EXPECT_EQ(o.grund, Dateigrund::NameAbgelehnt);
    EXPECT_TRUE(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// ------------------------------------------------------------ a FAT card

// A FAT image mounted through FUSE under /media, where the drive layer finds it as a card.
class FatKarte : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
        if (!QFileInfo::exists("/dev/fuse")) GTEST_SKIP() << "no /dev/fuse";
        mkfs = QStandardPaths::findExecutable("mkfs.vfat");
        if (mkfs.isEmpty()) mkfs = QStandardPaths::findExecutable("mkfs.vfat", {"/sbin", "/usr/sbin"});
        fusefat = QStandardPaths::findExecutable("fusefat");
        fusermount = QStandardPaths::findExecutable("fusermount");
        if (fusermount.isEmpty()) fusermount = QStandardPaths::findExecutable("fusermount3");
        if (mkfs.isEmpty() || fusefat.isEmpty() || fusermount.isEmpty())
            GTEST_SKIP() << "mkfs.vfat, fusefat or fusermount missing (dosfstools, fusefat)";
        ASSERT_TRUE(speicher.isValid() && programmordner.isValid() && quellen.isValid());
        abbild = speicher.filePath("karte.img");
        {
            QFile f(abbild);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(16 << 20));
        }
        QProcess formatieren;
        formatieren.start(mkfs, {"-n", "QTXKARTE", abbild});
        ASSERT_TRUE(formatieren.waitForFinished(20000));
        ASSERT_EQ(formatieren.exitCode(), 0) << formatieren.readAllStandardError().toStdString();
        wurzel = QStringLiteral("/media/tonarix-fat-%1/").arg(getpid());
        ASSERT_TRUE(QDir().mkpath(wurzel));
        auto& d = formular::dienste();
        d.programmordner = programmordner.path() + "/";
        d.laufwerke = &laufwerke;
        d.dateien = &dateien;
        projekt::regional_setzen(QLocale(QLocale::German, QLocale::Germany));
    }
    // rw+: fusefat writes; without it the card is mounted read-only.
    bool einhaengen(bool schreibbar) {
        QStringList a{abbild, wurzel};
        if (schreibbar) a << "-o" << "rw+";
        else a << "-o" << "ro";
        QProcess p;
        p.start(fusefat, a);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) return false;
        // The FUSE process answers once the mount is in the table.
        for (int i = 0; i < 100; ++i) {
            if (laufwerke.wurzel_von(wurzel) == wurzel) return eingehaengt = true;
            QThread::msleep(50);
        }
        return false;
    }
    void aushaengen() {
        if (eingehaengt) {
            QProcess p;
            p.start(fusermount, {"-u", wurzel});
            p.waitForFinished(20000);
        }
        eingehaengt = false;
    }
    void TearDown() override {
        projekt::regional_setzen(std::nullopt);
        aushaengen();
        if (!wurzel.isEmpty()) QDir().rmdir(wurzel);
    }
    QString box(size_t i) const { return i < dienste.dialog.aufrufe.size() ? dienste.dialog.aufrufe[i].text : QString(); }

    testhilfen::DiensteFuerTest dienste;
    plattform::SystemLaufwerke laufwerke;
    plattform::SystemDateien dateien;
    QTemporaryDir speicher, programmordner, quellen;
    QString mkfs, fusefat, fusermount, abbild, wurzel;
    bool eingehaengt = false;
    hauptfenster::Hauptfenster h;
};

// The names FAT refuses are refused as names, the others are written; a read-only card
// is read-only, with the write-protect hint.
TEST_F(FatKarte, NamenUndSchreibschutz) {
    ASSERT_TRUE(einhaengen(true)) << "fusefat did not mount";
    texte_setzen(h);
    const projekt::Karte karte{wurzel, dateien.volume(wurzel)};
    EXPECT_FALSE(projekt::ganz_schreiben(wurzel + "config.cfg", "abc", karte));
    EXPECT_FALSE(projekt::ordner_anlegen(karte, wurzel + "backup"));
    for (const QString& name : {QString("Se\u00f1al \u00fc.wav"), QString("a:b.wav")}) {
        SCOPED_TRACE(name.toStdString());
        const projekt::Ablagefehler f = projekt::ganz_schreiben(wurzel + "backup/" + name, "RIFF", karte);
        EXPECT_EQ(f.grund, Dateigrund::NameAbgelehnt) << f.systemtext.toStdString();
        const QString text = sound::fehlermeldung(h, sound::dateifehler(f));
        EXPECT_TRUE(text.contains("Error: 52\r\nBad file name: ")) << text.toStdString();
        EXPECT_TRUE(text.contains("<237>")) << text.toStdString();
        EXPECT_FALSE(text.contains("<450>")) << text.toStdString();
        EXPECT_EQ(projekt::ordner_anlegen(karte, wurzel + "backup/" + name).grund, Dateigrund::NameAbgelehnt);
    }
    // Nothing of the refused writes is left behind.
    EXPECT_EQ(QDir(wurzel + "backup").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    aushaengen();
    ASSERT_TRUE(einhaengen(false));
    const projekt::Karte nurlesbar{wurzel, dateien.volume(wurzel)};
    const projekt::Ablagefehler f = projekt::ganz_schreiben(wurzel + "config.cfg", "neu", nurlesbar);
    EXPECT_EQ(f.grund, Dateigrund::Nurlesbar);
    const QString text = sound::fehlermeldung(h, sound::dateifehler(f));
    EXPECT_TRUE(text.contains("Error: 70\r\nPermission denied: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("<227>\r\n\r\n<449>\r\n<450>\r\n<451>")) << text.toStdString();
}

// The whole SD command onto the FAT card with a sound whose name the card refuses: the box
// says the name was refused, never that the card is write-protected.
TEST_F(FatKarte, SoundnameDenDieKarteNichtNimmt) {
    ASSERT_TRUE(einhaengen(true)) << "fusefat did not mount";
    h.form_load();
    texte_setzen(h);
    for (int s : {1, 21}) {
        const QString pfad = quellen.filePath(s == 1 ? QString("Se\u00f1al \u00fc.wav") : QString("fahrt.wav"));
        ASSERT_TRUE(testhilfen::wav_anlegen(pfad, testhilfen::wav_bytes(1, 22050, 8, QByteArray(4000, char(s)))));
        h.soundtabelle[s].filename = pfad;
    }
    h.sd_laufwerk = wurzel;
    h.Timer1.bei_tick();
    ASSERT_TRUE(h.sd_karte_vorhanden);
    // However many boxes the write shows, each is read and closed.
    dienste.dialog.unbenutzte_pruefen = false;
    for (int i = 0; i < 4; ++i) dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    h.cmd_daten_uebertragen[0].benutzer_klick();
    QString alle;
    for (const auto& a : dienste.dialog.aufrufe) alle += a.text + "\n----\n";
    RecordProperty("boxen", alle.toStdString());
    EXPECT_TRUE(alle.contains("<237>")) << alle.toStdString();
    EXPECT_TRUE(alle.contains("Se\u00f1al \u00fc.wav")) << alle.toStdString();
    EXPECT_FALSE(alle.contains("<450>")) << alle.toStdString();
    // The controller's own files are on the card.
    for (const char* d : {"001.raw", "021.raw", "sounds.cfg", "config.cfg"})
        EXPECT_TRUE(QFileInfo(wurzel + d).isFile()) << d;
}

// A full FAT card answers EPERM through FUSE: the box says the card is full, not that it
// is write-protected or that a name was refused.
TEST_F(FatKarte, VolleKarteHeisstVoll) {
    ASSERT_TRUE(einhaengen(true)) << "fusefat did not mount";
    h.form_load();
    texte_setzen(h);
    const projekt::Karte karte{wurzel, dateien.volume(wurzel)};
    ASSERT_FALSE(projekt::ordner_anlegen(karte, wurzel + "backup"));
    {
        // Everything the card holds taken by one file.
        QFile fuell(wurzel + "fuell.bin");
        ASSERT_TRUE(fuell.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray stueck(1 << 16, 'f');
        while (fuell.write(stueck) > 0) {
        }
    }
    const auto platz = laufwerke.freier_platz(wurzel);
    ASSERT_TRUE(platz && platz->frei == 0) << "the card is full";
    const struct {
        const char* name;
        std::function<projekt::Ablagefehler()> schreiben;
    } faelle[] = {
        {"a file", [&] { return projekt::ganz_schreiben(wurzel + "config.cfg", QByteArray(5000, 'c'), karte); }},
        {"a folder", [&] { return projekt::ordner_anlegen(karte, wurzel + "ordner"); }},
        {"a file in a folder", [&] { return projekt::ganz_schreiben(wurzel + "backup/a.wav", QByteArray(5000, 'a'), karte); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const projekt::Ablagefehler fehler = f.schreiben();
        EXPECT_EQ(fehler.grund, Dateigrund::Voll) << fehler.systemtext.toStdString();
        const QString text = sound::fehlermeldung(h, sound::dateifehler(fehler));
        EXPECT_TRUE(text.contains("Error: 61\r\nDisk full: ") && text.endsWith("<741>")) << text.toStdString();
    }
    // The backup on its own checks no room first: its box names the full card.
    ASSERT_TRUE(testhilfen::wav_anlegen(quellen.filePath("a.wav"), testhilfen::wav_bytes(1, 22050, 8, QByteArray(4000, 'a'))));
    h.soundtabelle[1].filename = quellen.filePath("a.wav");
    sound::sounds_pruefen(h);
    h.sd_laufwerk = wurzel;
    h.Timer1.bei_tick();
    dienste.dialog.antworte_meldung(formular::Antwort::Ok);
    EXPECT_FALSE(sound::sd_backup_schreiben(h));
    EXPECT_TRUE(box(0).startsWith("State: 302\r\nError: 61\r\nDisk full: ")) << box(0).toStdString();
    EXPECT_FALSE(box(0).contains("<743>") || box(0).contains("<450>")) << box(0).toStdString();
}

}  // namespace
