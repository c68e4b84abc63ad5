// The drive layer: what a root is, and which mounted volumes count as SD cards,
// against a planted mount list and a planted sysfs folder.

#include "plattform/laufwerke.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

using plattform::Einhaengung;

// Fixture that plants a sysfs tree and mount roots in a temporary folder and replaces the
// mount-list query of SystemLaufwerke with a lambda. Tests edit `liste` before they ask, because
// the lambda reads it through `this` on every call.
class Laufwerke : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        // Set before any file is planted. `geraet_wechselbar` in GeraeteNachSysfs is given this
        // same folder.
        laufwerke.sysfs = pfad("sys");
        // Disk sda fixed, sdb removable, sdc fixed but behind USB.
        datei("sys/block/sda/removable", "0\n");
        datei("sys/block/sdb/removable", "1\n");
        // The removable file of sdc says 0. GeraeteNachSysfs still expects /dev/sdc1 to count as
        // removable, and the only other thing marking it is this link into a path under a USB
        // host.
        const QString usb = "sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/host0/block/sdc";
        datei(usb + "/removable", "0\n");
        ASSERT_TRUE(QFile::link(pfad(usb), pfad("sys/block/sdc")));
        // Each query returns a copy of `liste` and counts one in `abfragen`. The drive-letter test
        // expects that count to stay 0.
        laufwerke.einhaengungen = [this] {
            ++abfragen;
            return liste;
        };
    }

    // `pfad("")` gives the tree's own path with a trailing slash. WurzelEinesOrdners uses that to
    // ask about the tree itself.
    QString pfad(const QString& name) const { return ordner.path() + "/" + name; }
    void datei(const QString& name, const QByteArray& inhalt) {
        // Creates the parent folders first, so deep sysfs paths such as the sdc one can be written
        // in one call.
        QDir().mkpath(QFileInfo(pfad(name)).path());
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    // A mounted volume whose root is a folder of the temporary tree.
    void volume(const QString& name, const QString& geraet, const QString& label = {}) {
        ASSERT_TRUE(QDir().mkpath(pfad(name)));
        // Each planted volume is vfat, marked present, and sized 1e9.
        // NurDieWurzelEinesVolumesIstEinLaufwerk expects that size back only at a volume root.
        liste.push_back({pfad(name), geraet, "vfat", true, label, 1e9});
    }

    QTemporaryDir ordner;
    plattform::SystemLaufwerke laufwerke;
    // By default only "/" is mounted, as a fixed overlay. The temporary tree therefore lies on a
    // volume, but no folder of it is a root unless `volume()` adds one.
    std::vector<Einhaengung> liste{{"/", "overlay", "overlay", true, "", 5e10}};
    int abfragen = 0;
};

TEST_F(Laufwerke, LaufwerksbuchstabenUndFehlendeOrdnerSindKeinLaufwerk) {
    // Even where folders of those names exist in the current folder.
    const QString vorher = QDir::currentPath();
    // Makes "E:" and the other letters real relative folders, so the test shows they are refused
    // by their form and not because they are missing.
    ASSERT_TRUE(QDir::setCurrent(ordner.path()));
    const char* buchstaben[] = {"E:\\", "e:", "E:", "Z:\\backup\\"};
    for (const char* w : buchstaben) {
        ASSERT_TRUE(QDir().mkpath(w));
        const auto a = laufwerke.angaben(w);
        EXPECT_EQ(a.typ, 1) << w;
        EXPECT_EQ(a.name, "");
        EXPECT_EQ(a.groesse, 0);
    }
    QDir::setCurrent(vorher);
    // Only the drive letters are counted here. The empty path and the missing folder below come
    // after this check.
    EXPECT_EQ(abfragen, 0) << "a drive letter is answered without asking the system";
    EXPECT_EQ(laufwerke.angaben("").typ, 1);
    EXPECT_EQ(laufwerke.angaben(pfad("fehlt/")).typ, 1);
}

TEST_F(Laufwerke, NurDieWurzelEinesVolumesIstEinLaufwerk) {
    volume("karte", "/dev/mmcblk0p1", "KARTE");
    volume("platte", "/dev/sda2", "DATEN");
    volume("stick", "/dev/sdb1", "STICK");
    volume("usb", "/dev/sdc1", "USB");
    ASSERT_TRUE(QDir().mkpath(pfad("karte/backup")));
    // A link to the card root must resolve to the same volume, as the "verweis/" case expects.
    ASSERT_TRUE(QFile::link(pfad("karte"), pfad("verweis")));
    struct {
        const char* wurzel;
        int typ;
        const char* name;
    } faelle[] = {
        {"karte/", 2, "KARTE"},      {"karte", 2, "KARTE"},   {"verweis/", 2, "KARTE"},
        {"karte/backup/", 3, ""},    {"platte/", 3, "DATEN"}, {"stick/", 2, "STICK"},
        {"usb/", 2, "USB"},          {"", 3, ""},  // the tree itself: a folder of "/"
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wurzel);
        const auto a = laufwerke.angaben(pfad(f.wurzel));
        EXPECT_EQ(a.typ, f.typ);
        EXPECT_EQ(a.name, f.name);
        // Every case that expects a label is a volume root, so its size is the planted 1e9. Every
        // other case expects 0.
        EXPECT_EQ(a.groesse, *f.name ? 1e9 : 0);
    }
    // "/" is the overlay root: a volume root, but not a removable one.
    EXPECT_EQ(laufwerke.angaben("/").typ, 3);
}

TEST_F(Laufwerke, WechseldatentraegerAusDerEinhaengeliste) {
    liste = {
        {"/", "/dev/sda1", "ext4", true, "", 0},
        {"/home", "/dev/sda2", "ext4", true, "", 0},
        {"/mediathek", "/dev/sda3", "ext4", true, "", 0},  // not under /media/
        {"/media/user/CARD", "/dev/sdz1", "vfat", true, "", 0},
        {"/run/media/anna/SD/", "/dev/sdz2", "exfat", true, "", 0},
        {"/mnt/usb", "tmpfs", "tmpfs", true, "", 0},
        {"/media/user/LEER", "/dev/sdy1", "vfat", false, "", 0},  // card reader without a card
        {"/boot/efi", "/dev/mmcblk0p1", "vfat", true, "", 0},
        {"/data", "/dev/sdb1", "ext4", true, "", 0},
        {"/srv", "/dev/sdc1", "ext4", true, "", 0},
    };
    // The expected roots are sorted, and each ends in exactly one slash, even /run/media/…/SD/,
    // which was listed with one already. /boot/efi, /data and /srv come from their devices in
    // sysfs. /media/user/CARD and /mnt/usb come despite an unknown device and a tmpfs. /, /home,
    // /mediathek and the card reader without a medium are left out.
    EXPECT_EQ(laufwerke.wechseldatentraeger(),
              (QStringList{"/boot/efi/", "/data/", "/media/user/CARD/", "/mnt/usb/", "/run/media/anna/SD/",
                           "/srv/"}));
}

TEST_F(Laufwerke, GeraeteNachSysfs) {
    struct {
        const char* geraet;
        bool wechselbar;
    } faelle[] = {
        {"/dev/mmcblk0p1", true}, {"/dev/mmcblk1", true}, {"/dev/sda1", false}, {"/dev/sda", false},
        {"/dev/sdb", true},       {"/dev/sdb12", true},   {"/dev/sdc1", true},  {"/dev/sdd1", false},
        {"overlay", false},       {"", false},            {"/dev/1", false},
    };
    // Partitions are looked up by their disk: sdb12 by sdb, sdc1 by the USB-linked sdc. sdd has no
    // sysfs entry and gives false, as does "/dev/1". mmcblk devices count as removable although
    // sysfs holds none.
    for (const auto& f : faelle)
        EXPECT_EQ(plattform::geraet_wechselbar(f.geraet, laufwerke.sysfs), f.wechselbar) << f.geraet;
}

// Formatting goes only to the card the user confirmed: another device, label or size
// behind the root by then is refused before the disk service is asked.
TEST_F(Laufwerke, FormatiertNurDieBestaetigteKarte) {
    volume("karte", "/dev/sdb1", "KARTE");
    const Einhaengung karte = liste.back();
    QStringList formatiert;
    // Stands in for the disk service. It records device and label, and returns an empty string,
    // which the checks read as no error.
    laufwerke.formatierer = [&](const QString& geraet, const QString& name, QString&) {
        formatiert << geraet + " " + name;
        return QString();
    };
    // The confirmed target is taken once, before any case changes the mount list. Each call of
    // `formatieren` compares the current mount against it.
    const auto bestaetigt = laufwerke.formatziel(pfad("karte/"));
    ASSERT_EQ(bestaetigt.geraet, "/dev/sdb1");
    struct {
        const char* name;
        std::function<void(Einhaengung&)> aendern;
        const char* formatiert;
    } faelle[] = {
        {"the same card", [](Einhaengung&) {}, "/dev/sdb1 KARTE"},
        {"another device", [](Einhaengung& e) { e.geraet = "/dev/sdc1"; }, ""},
        {"another label", [](Einhaengung& e) { e.name = "ANDERE"; }, ""},
        {"another size", [](Einhaengung& e) { e.groesse = 2e9; }, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case starts from the confirmed card and alters exactly one field, so each refusal
        // is caused by that field alone.
        liste.back() = karte;
        f.aendern(liste.back());
        formatiert.clear();
        QString neu;
        const QString fehler = laufwerke.formatieren(pfad("karte/"), bestaetigt, neu);
        EXPECT_EQ(formatiert.join(", ").toStdString(), f.formatiert);
        // An empty error is expected exactly in the case where the stub was called.
        EXPECT_EQ(fehler.isEmpty(), *f.formatiert != 0) << fehler.toStdString();
    }
}

// The volume a folder lies on is the deepest mount root above it, links followed; a
// folder that does not exist lies on none.
TEST_F(Laufwerke, WurzelEinesOrdners) {
    volume("karte", "/dev/mmcblk0p1", "KARTE");
    ASSERT_TRUE(QDir().mkpath(pfad("karte/projekte/alt")));
    ASSERT_TRUE(QFile::link(pfad("karte/projekte"), pfad("verweis")));
    // `wurzel_von` follows links, so the expected root is the canonical path of the card folder
    // plus a slash.
    const QString karte = QFileInfo(pfad("karte")).canonicalFilePath() + "/";
    EXPECT_EQ(laufwerke.wurzel_von(pfad("karte/projekte/alt/")), karte);
    EXPECT_EQ(laufwerke.wurzel_von(pfad("karte")), karte);
    EXPECT_EQ(laufwerke.wurzel_von(pfad("verweis/alt")), karte);
    // The tree itself lies on no planted volume, only on the overlay "/".
    EXPECT_EQ(laufwerke.wurzel_von(pfad("")), "/");
    // A missing folder has no volume at all, not the nearest existing one above it.
    EXPECT_EQ(laufwerke.wurzel_von(pfad("fehlt/")), "");
}

// Runs on the real mount list and sysfs, without any planted data.
TEST(LaufwerkeDesSystems, EinTemporaererOrdnerIstKeinLaufwerk) {
    QTemporaryDir t;
    ASSERT_TRUE(t.isValid());
    plattform::SystemLaufwerke laufwerke;
    EXPECT_EQ(laufwerke.angaben(t.path() + "/").typ, 3);
    for (const QString& w : laufwerke.wechseldatentraeger()) EXPECT_TRUE(w.endsWith('/')) << w.toStdString();
}

}  // namespace
