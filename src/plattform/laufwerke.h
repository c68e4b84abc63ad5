#pragma once
// Drives and SD cards: mounted volumes via QStorageInfo, removable ones via sysfs.

#include "formular/dienste.h"

namespace plattform {

class SystemLaufwerke : public formular::Laufwerksdienst {
public:
    formular::Laufwerksangaben angaben(const QString& wurzel) const override;
    QStringList wechseldatentraeger() const override;
};

// True for a device name whose disk reports itself removable (sysfs), an SD card
// reader (mmcblk) or a USB disk.
bool geraet_wechselbar(const QString& geraet);

}  // namespace plattform
