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
    // bereit, name and groesse hold the volume's state. The system's mount table leaves
    // them open: a volume is asked only when it is the one wanted, so a stale network
    // mount elsewhere never blocks the drive watch.
    bool gemessen = true;
};

// Every mounted volume, from the mount table, without asking any of them.
std::vector<Einhaengung> eingehaengte_volumes();

// Asks the volume itself for its state (ready, label, size).
void messen(Einhaengung& e);

// The lines of a mount table (/proc/self/mounts): device, root, file system.
std::vector<Einhaengung> einhaengetabelle_lesen(const QByteArray& tabelle);

// Formats the block device geraet (a partition of a card) as FAT with the label name
// through the system's disk service: unmount, format, mount again. Empty on success,
// with neue_wurzel the new mount root; else the error text.
QString udisks_formatieren(const QString& geraet, const QString& name, QString& neue_wurzel);

class SystemLaufwerke : public formular::Laufwerksdienst {
public:
    formular::Laufwerksangaben angaben(const QString& wurzel) const override;
    QStringList wechseldatentraeger() const override;
    QStringList alle_laufwerke() const override;
    QString wurzel_von(const QString& ordner) const override;
    std::optional<Platz> freier_platz(const QString& wurzel) const override;
    formular::Dateiergebnis auf_geraet_schreiben(const QString& wurzel, const QStringList& dateien) override;
    Formatziel formatziel(const QString& wurzel) const override;
    QString formatieren(const QString& wurzel, const Formatziel& bestaetigt, QString& neue_wurzel) override;
    bool name_setzen(const QString& wurzel, const QString& name) override;

    // Where the mounted volumes and the block devices' sysfs entries come from;
    // tests put a planted list and folder here.
    std::function<std::vector<Einhaengung>()> einhaengungen = eingehaengte_volumes;
    QString sysfs = QStringLiteral("/sys");
    // What formats a device (udisks_formatieren); tests put a recorder here.
    std::function<QString(const QString&, const QString&, QString&)> formatierer = udisks_formatieren;
};

// Sets the volume label of the file system on geraet; empty on success, else the error.
QString udisks_name_setzen(const QString& geraet, const QString& name);

// True for a device name whose disk reports itself removable (sysfs), an SD card
// reader (mmcblk) or a USB disk.
bool geraet_wechselbar(const QString& geraet, const QString& sysfs = QStringLiteral("/sys"));

}  // namespace plattform
