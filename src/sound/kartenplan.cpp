#include "sound/kartenplan.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/ganzdatei.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sound {

namespace {

QString schluessel(const QString& pfad) { return QDir::cleanPath(QDir::fromNativeSeparators(pfad)); }

}  // namespace

Kartenplan::Kartenplan(std::int64_t block) : block_(std::max<std::int64_t>(block, 1)) {}

std::int64_t Kartenplan::belegt(std::int64_t bytes) const {
    if (bytes <= 0) return 0;
    return (bytes + block_ - 1) / block_ * block_;
}

std::int64_t Kartenplan::groesse(const QString& pfad) const {
    const auto it = stand_.find(schluessel(pfad));
    if (it != stand_.end()) return it->second;
    // A link, a folder or a device of that name takes no room the write could count on.
    const QFileInfo fi(pfad);
    return fi.isFile() && !fi.isSymLink() ? fi.size() : 0;
}

void Kartenplan::schreiben(const QString& pfad, std::int64_t bytes) {
    const std::int64_t neu = belegt(bytes);
    // The new file is complete while the old one still stands.
    spitze_ = std::max(spitze_, jetzt_ + neu);
    jetzt_ += neu - belegt(groesse(pfad));
    stand_[schluessel(pfad)] = std::max<std::int64_t>(bytes, 0);
}

void Kartenplan::loeschen(const QString& pfad) {
    jetzt_ -= belegt(groesse(pfad));
    stand_[schluessel(pfad)] = 0;
}

std::optional<formular::Laufwerksdienst::Platz> kartenplatz(const hauptfenster::Hauptfenster& h) {
    const QString wurzel = projekt::karten_wurzel(h.sd_laufwerk);
    auto* d = formular::dienste().laufwerke;
    if (!d || wurzel.isEmpty()) return std::nullopt;
    return d->freier_platz(wurzel);
}

}  // namespace sound
