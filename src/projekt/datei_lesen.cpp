/*
 * Loads a file into memory under a byte limit and reports why it could not, and words that limit
 * for the too-large message. datei_lesen checks existence, kind and size before opening, then
 * reads in 64 KiB pieces so that growth during reading is caught; zu_gross_meldung builds its text
 * with groesse_in_worten.
 */
#include "projekt/datei_lesen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace projekt {

Dateiinhalt datei_lesen(const QString& pfad, qint64 hoechstens) {
    Dateiinhalt d;
    const QFileInfo fi(pfad);
    // An empty or missing path returns the default state Fehlt with no data.
    if (pfad.isEmpty() || !fi.exists()) return d;
    if (!fi.isFile()) {
        d.stand = Dateiinhalt::Stand::KeineDatei;
        return d;
    }
    if (fi.size() > hoechstens) {
        d.stand = Dateiinhalt::Stand::ZuGross;
        return d;
    }
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        d.stand = Dateiinhalt::Stand::Fehler;
        d.grund = datei.errorString();
        return d;
    }
    // Read in pieces: a file that grows past the limit while it is read counts as too big.
    QByteArray bytes;
    bytes.reserve(qsizetype(fi.size()));
    char stueck[64 * 1024];
    for (;;) {
        const qint64 n = datei.read(stueck, sizeof stueck);
        if (n < 0) {
            d.stand = Dateiinhalt::Stand::Fehler;
            d.grund = datei.errorString();
            return d;
        }
        if (n == 0) break;
        // Tested before appending, so bytes never exceeds hoechstens; a file of exactly hoechstens
        // bytes is accepted.
        if (bytes.size() + n > hoechstens) {
            d.stand = Dateiinhalt::Stand::ZuGross;
            return d;
        }
        bytes.append(stueck, qsizetype(n));
    }
    d.stand = Dateiinhalt::Stand::Gelesen;
    d.daten = std::move(bytes);
    return d;
}

QString groesse_in_worten(qint64 bytes) {
    constexpr qint64 kb = 1024, mb = 1024 * 1024;
    // 4194304 gives "4 MB", 2048 gives "2 KB", and 1536 is not whole KB and gives "1536 bytes".
    if (bytes >= mb && bytes % mb == 0) return QString::number(bytes / mb) + QStringLiteral(" MB");
    if (bytes >= kb && bytes % kb == 0) return QString::number(bytes / kb) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

QString zu_gross_meldung(const QString& vorlage, const QString& pfad, qint64 hoechstens) {
    const QString text = vorlage.contains(QLatin1String("%1"))
                             ? vorlage
                             : QStringLiteral("The file is larger than %1 and is not read:");
    return text.arg(groesse_in_worten(hoechstens)) + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(pfad);
}

}  // namespace projekt
