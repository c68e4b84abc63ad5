#pragma once
// Drives and SD cards: mounted volumes via QStorageInfo, removable ones via sysfs.

#include "formular/dienste.h"

#include <functional>
#include <vector>

namespace plattform {

// A mounted volume as the system lists it.
struct Einhaengung {
    QString wurzel;       // mount root, "/media/user/CARD"
    QString geraet;       // "/dev/mmcblk0p1"
    QString dateisystem;  // "vfat", "tmpfs"
    bool bereit = true;   // mounted and readable
    QString name;         // volume label
    double groesse = 0;   // total bytes
};

// Every mounted volume (QStorageInfo).
std::vector<Einhaengung> eingehaengte_volumes();

class SystemLaufwerke : public formular::Laufwerksdienst {
public:
    formular::Laufwerksangaben angaben(const QString& wurzel) const override;
    QStringList wechseldatentraeger() const override;
    QString wurzel_von(const QString& ordner) const override;

    // Where the mounted volumes and the block devices' sysfs entries come from;
    // tests put a planted list and folder here.
    std::function<std::vector<Einhaengung>()> einhaengungen = eingehaengte_volumes;
    QString sysfs = QStringLiteral("/sys");
};

// True for a device name whose disk reports itself removable (sysfs), an SD card
// reader (mmcblk) or a USB disk.
bool geraet_wechselbar(const QString& geraet, const QString& sysfs = QStringLiteral("/sys"));

}  // namespace plattform
