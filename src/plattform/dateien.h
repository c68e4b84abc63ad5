#pragma once
// Writing files whole on the system's file calls: a new file beside the target written
// without a buffer, synced, renamed over the target and the folder synced; each failure
// with the reason the system gave. The new file is locked (flock) while it is written;
// making one first deletes the unlocked temporary files a killed write left in the folder.

#include "formular/dienste.h"

#include <cstdint>
#include <optional>

namespace plattform {

class SystemDateien : public formular::Dateidienst {
public:
    std::unique_ptr<formular::NeueDatei> anlegen(const QString& ordner, const QString& wie,
                                                 formular::Dateiergebnis& e) override;
    std::optional<std::uint64_t> volume(const QString& pfad) const override;
    formular::Dateiergebnis loeschen(const QString& pfad) override;
    formular::Dateiergebnis ordner_anlegen(const QString& pfad) override;
    void reste_entfernen(const QString& ordner) override;
};

// The reason of an errno value. neuer_name: the call was to create that name (a file, a
// folder, a file renamed to a name not there yet), where a file system that refuses the
// name's characters or length says EPERM or EINVAL (a FAT volume through FUSE, vfat).
// frei: the room left on the volume when the call failed, where it was measured; with
// none left, an answer that says nothing more definite (EPERM, EINVAL, EIO, EFBIG, one
// without a reason of its own) means the volume is full: FAT through FUSE says EPERM then.
formular::Dateiergebnis ergebnis_von(int fehler, bool neuer_name = false,
                                     std::optional<std::int64_t> frei = std::nullopt);

// The same for a call on the open file or folder fd, with the room its volume has left
// measured now (errno is read before the measuring).
formular::Dateiergebnis ergebnis_bei(int fehler, int fd, bool neuer_name = false);
// The same for a call on the path (its folder when it is not there).
formular::Dateiergebnis ergebnis_bei(int fehler, const QString& pfad, bool neuer_name = false);

}  // namespace plattform
