/*
 * Builds the error numbers and texts shown for failed file operations, and converts a WAV file
 * into a raw sound file block by block. lesefehler and schreibfehler pick a number by inspecting
 * the path after a failure. dateifehler carries a file-layer failure over together with its cause.
 * wav_umwandeln checks the header, seeks to the samples and streams them in chunks through an
 * Umwandler into a projekt::Ganzdatei. It finishes the target only after every block was written,
 * so each early return skips abschliessen.
 */
#include "sound/rohdatei.h"

#include "projekt/projekt_laden.h"
#include "sound/wav_umwandlung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <memory>

namespace sound {

namespace {

QString zeigbar(const QString& pfad) { return QDir::toNativeSeparators(pfad); }

// Gives "what: path", with " (reason)" appended only when a reason is given.
QString mit_grund(const QString& was, const QString& pfad, const QString& grund) {
    QString t = was + QStringLiteral(": ") + zeigbar(pfad);
    if (!grund.isEmpty()) t += QStringLiteral(" (") + grund + QLatin1Char(')');
    return t;
}

}  // namespace

Dateifehler lesefehler(const QString& pfad, const QString& grund) {
    const QFileInfo fi(pfad);
    // Checked in this order: a missing path is 53, an existing file that cannot be read is 70, and
    // anything else is 75 with the system's reason.
    if (!fi.exists())
        return {fehlernummer::datei_nicht_gefunden, mit_grund(QStringLiteral("File not found"), pfad, {})};
    if (fi.isFile() && !fi.isReadable())
        return {fehlernummer::zugriff_verweigert, mit_grund(QStringLiteral("Permission denied"), pfad, {})};
    return {fehlernummer::zugriffsfehler, mit_grund(QStringLiteral("Path/File access error"), pfad, grund)};
}

Dateifehler schreibfehler(const QString& pfad, const QString& grund) {
    const QFileInfo fi(pfad);
    const QFileInfo ordner(fi.absolutePath());
    // A parent that is not a folder means the path cannot be created at all: 76.
    if (!ordner.isDir())
        return {fehlernummer::pfad_nicht_gefunden, mit_grund(QStringLiteral("Path not found"), pfad, {})};
    // A write-protected card or a read-only mount refuses writing in the folder.
    if (!ordner.isWritable() || (fi.isFile() && !fi.isWritable()))
        return {fehlernummer::zugriff_verweigert, mit_grund(QStringLiteral("Permission denied"), pfad, {})};
    if (fi.exists() && !fi.isFile())
        return {fehlernummer::zugriffsfehler, mit_grund(QStringLiteral("Path/File access error"), pfad, grund)};
    // Folder and file look writable, so the failure is put down to the device: 57 with the reason.
    return {fehlernummer::geraetefehler, mit_grund(QStringLiteral("Device I/O error"), pfad, grund)};
}

Dateifehler dateifehler(const projekt::Ablagefehler& f) {
    // An empty Ablagefehler maps to number 0, which tests false.
    if (!f) return {};
    return {f.nummer(), f.zeile(), f};
}

Dateifehler datei_loeschen(const QString& pfad, const std::optional<projekt::Karte>& karte) {
    return dateifehler(projekt::loeschen(karte, pfad));
}

Umwandlung wav_umwandeln(const QString& quelle, const QString& ziel, int volume,
                         const std::function<void(std::int64_t, std::int64_t)>& vor_block,
                         const std::optional<projekt::Karte>& karte) {
    Umwandlung u;
    // A device or a FIFO would block or never end.
    QFile ein(quelle);
    if (!projekt::ist_datei(quelle) || !ein.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        u.fehler = lesefehler(quelle, ein.errorString());
        return u;
    }
    const WavKopf k = wav_kopf_lesen(ein);
    if (k.lesefehler) {
        u.fehler = lesefehler(quelle, ein.errorString());
        return u;
    }
    // The check refused such files; this one changed since. A size past the end of the
    // file is converted until the file ends and reported there.
    const WavMangel m = wav_mangel(k);
    // Only a too-large data size is tolerated, and only with a data chunk found and a size within
    // the signed 32-bit range.
    const bool abgeschnitten = m == WavMangel::daten && k.data_gefunden &&
                               k.datengroesse <= std::numeric_limits<std::int32_t>::max();
    if (m != WavMangel::keiner && !abgeschnitten) {
        u.fehler = {fehlernummer::ungueltiges_format,
                    mit_grund(QStringLiteral("Invalid file format"), quelle, {})};
        return u;
    }
    // Set before any later failure, so the caller sees the source size even when the conversion
    // stops.
    u.datengroesse = k.datengroesse;
    if (!ein.seek(k.datenbeginn)) {
        u.fehler = {fehlernummer::lesen_ueber_ende,
                    mit_grund(QStringLiteral("Input past end of file"), quelle, {})};
        return u;
    }
    projekt::Ganzdatei aus(ziel, karte);
    if (aus.fehler()) {
        u.fehler = dateifehler(aus.fehler());
        return u;
    }

    Umwandler w(k.kanaele, k.abtastrate, k.bits, volume);
    // Always one block more than the whole blocks: with a size of exactly two blocks, the third is
    // empty and only carries the converter's end.
    const std::int64_t bloecke = k.datengroesse / wav_blockgroesse + 1;
    // Left uninitialised: every byte used is read or written first.
    const std::size_t stueck = std::size_t(std::min(wav_lesestueck, std::max<std::int64_t>(k.datengroesse, 1)));
    const std::unique_ptr<std::uint8_t[]> puffer(new std::uint8_t[stueck]);
    const std::unique_ptr<std::uint8_t[]> ergebnis(new std::uint8_t[w.max_ausgabe(stueck) + 2]);
    std::int64_t offen = k.datengroesse;
    for (std::int64_t b = 1; b <= bloecke; ++b) {
        // Called with the 1-based block number and the total before each block is read.
        if (vor_block) vor_block(b, bloecke);
        std::int64_t im_block = std::min(offen, wav_blockgroesse);
        offen -= im_block;
        // The last block keeps looping until its final chunk, even when it holds no bytes, so ende
        // runs exactly once.
        while (im_block > 0 || b == bloecke) {
            const std::int64_t n = std::min<std::int64_t>(im_block, std::int64_t(stueck));
            std::int64_t gelesen = 0;
            // read may return fewer bytes than asked for, so it is repeated until the chunk is
            // full.
            while (gelesen < n) {
                const qint64 r = ein.read(reinterpret_cast<char*>(puffer.get()) + gelesen, n - gelesen);
                if (r < 0) {
                    u.fehler = lesefehler(quelle, ein.errorString());
                    return u;
                }
                // A data size past the end of the file lands here once its bytes run out.
                if (r == 0) {
                    u.fehler = {fehlernummer::lesen_ueber_ende,
                                mit_grund(QStringLiteral("Input past end of file"), quelle, {})};
                    return u;
                }
                gelesen += r;
            }
            im_block -= n;
            std::size_t bytes = w.block(puffer.get(), std::size_t(n), ergebnis.get());
            const bool letztes = b == bloecke && im_block == 0;
            // The converter's closing bytes go right after the last chunk's output in the same
            // buffer.
            if (letztes) bytes += w.ende(ergebnis.get() + bytes);
            if (bytes > 0 && !aus.schreiben(QByteArrayView(reinterpret_cast<const char*>(ergebnis.get()), qsizetype(bytes)))) {
                u.fehler = dateifehler(aus.fehler());
                return u;
            }
            if (letztes) break;
        }
    }
    // The target is completed only here, after every block was written.
    if (!aus.abschliessen()) {
        u.fehler = dateifehler(aus.fehler());
        return u;
    }
    // Clip counts are reported only for a finished conversion.
    u.clips = w.clips();
    return u;
}

}  // namespace sound
