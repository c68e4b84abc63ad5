/*
 * Writes files whole and checks paths on the SD card, through the installed file service or, where
 * none is installed, a fallback built on Qt's file classes. A Ganzdatei has the service create a
 * temporary file beside the target, writes through NeueDatei::schreiben and in abschliessen has
 * einsetzen put the file in place of the target, rerunning karte_pruefen before and after each
 * step. Kartenlauf keeps one Karte in h.zustand.laufende_karte while a command runs, and
 * karte_fuer hands that Karte to every write of the command. Failures travel as Ablagefehler,
 * which nummer, zeile, ursache_text and fehlertext turn into the boxes' text.
 */
#include "projekt/ganzdatei.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/soundmodul.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace projekt {

using formular::Dateiergebnis;
using formular::Dateigrund;

namespace {

// Qt's file classes where no file service is installed. They tell the reason only in
// the system's words, so those are read back here.
Dateiergebnis qt_ergebnis(const QFileDevice& f) {
    Dateiergebnis e;
    e.systemtext = f.errorString();
    const QString t = e.systemtext;
    // The tests run in this order and the first match wins: "No space left on device" gives Voll.
    // A text that matches none, or one in another language, ends as Sonstiger, and its words are
    // still kept in systemtext.
    if (t.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
        t.contains(QLatin1String("quota"), Qt::CaseInsensitive))
        e.grund = Dateigrund::Voll;
    else if (t.contains(QLatin1String("Read-only"), Qt::CaseInsensitive) ||
             t.contains(QLatin1String("write protected"), Qt::CaseInsensitive))
        e.grund = Dateigrund::Nurlesbar;
    else if (t.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive) ||
             t.contains(QLatin1String("Access is denied"), Qt::CaseInsensitive))
        e.grund = Dateigrund::Schreibgeschuetzt;
    else if (t.contains(QLatin1String("name too long"), Qt::CaseInsensitive) ||
             t.contains(QLatin1String("multibyte"), Qt::CaseInsensitive) ||
             t.contains(QLatin1String("syntax is incorrect"), Qt::CaseInsensitive))
        e.grund = Dateigrund::NameAbgelehnt;
    else if (t.contains(QLatin1String("No such file"), Qt::CaseInsensitive))
        e.grund = Dateigrund::Fehlt;
    else
        e.grund = Dateigrund::Sonstiger;
    return e;
}

class QtNeueDatei : public formular::NeueDatei {
public:
    explicit QtNeueDatei(const QString& pfad) : datei_(pfad) {}
    // Until einsetzen has succeeded, dropping the object closes and removes the temporary file, so
    // a write abandoned at any step leaves nothing behind.
    ~QtNeueDatei() override {
        if (!eingesetzt_) {
            datei_.close();
            datei_.remove();
        }
    }
    bool oeffnen(const QString& wie, Dateiergebnis& e) {
        // NewOnly makes the open fail if a file of this name appeared after anlegen's existence
        // test, so an existing file is never truncated. Unbuffered hands each write straight to
        // the device.
        if (!datei_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            e = qt_ergebnis(datei_);
            return false;
        }
        // `wie` is the old target's path, so the replacement gets the permissions the old file
        // had.
        if (!wie.isEmpty()) datei_.setPermissions(QFile::permissions(wie));
        return true;
    }
    Dateiergebnis schreiben(const char* daten, qint64 laenge) override {
        // A write the volume cuts short reports no error; only the next one tells why.
        while (laenge > 0) {
            // Short writes are resumed from where they stopped: 1000 bytes written as 600 and then
            // 400 take two turns. A write of zero bytes can't progress and counts as a full
            // volume, with no system text.
            const qint64 n = datei_.write(daten, laenge);
            if (n < 0) return qt_ergebnis(datei_);
            if (n == 0) return {Dateigrund::Voll, {}};
            daten += n;
            laenge -= n;
        }
        if (!datei_.flush()) return qt_ergebnis(datei_);
        return {};
    }
    Dateiergebnis einsetzen(const QString& ziel) override {
        if (!datei_.flush()) return qt_ergebnis(datei_);
        datei_.close();
        // The error is checked again after close, because a failure can also arise while the file
        // is closed.
        if (datei_.error() != QFileDevice::NoError) return qt_ergebnis(datei_);
        const QFileInfo alt(ziel);
        // The old file, or a link with no target, is removed first because QFile::rename does not
        // overwrite an existing name.
        if (alt.exists() || alt.isSymLink()) {
            QFile weg(ziel);
            if (!weg.remove()) return qt_ergebnis(weg);
        }
        if (!datei_.rename(ziel)) return qt_ergebnis(datei_);
        // After the rename, datei_ names the target itself, so this flag keeps the destructor from
        // deleting the new file.
        eingesetzt_ = true;
        return {};
    }

private:
    QFile datei_;
    bool eingesetzt_ = false;
};

class QtDateien : public formular::Dateidienst {
public:
    std::unique_ptr<formular::NeueDatei> anlegen(const QString& ordner, const QString& wie, Dateiergebnis& e) override {
        e = {};
        // A missing folder is reported as Fehlt without any attempt to create a file.
        if (!QFileInfo(ordner).isDir()) {
            e.grund = Dateigrund::Fehlt;
            return nullptr;
        }
        // The names are random numbers in base 36, and a name already taken, even by a broken
        // link, is skipped. The first failed open ends the search with oeffnen's reason. If 100
        // names are all taken, the reason is Sonstiger.
        for (int versuch = 0; versuch < 100; ++versuch) {
            const QString name = QStringLiteral(".tonarix-") +
                                 QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
            const QString pfad = QDir(ordner).filePath(name);
            if (QFileInfo(pfad).exists() || QFileInfo(pfad).isSymLink()) continue;
            auto neu = std::make_unique<QtNeueDatei>(pfad);
            if (neu->oeffnen(wie, e)) return neu;
            return nullptr;
        }
        e.grund = Dateigrund::Sonstiger;
        return nullptr;
    }
    // Without a volume id, a Karte's volume stays empty and karte_pruefen skips its volume tests.
    std::optional<std::uint64_t> volume(const QString&) const override { return std::nullopt; }
    Dateiergebnis loeschen(const QString& pfad) override {
        QFile f(pfad);
        if (!f.remove()) return qt_ergebnis(f);
        return {};
    }
    Dateiergebnis ordner_anlegen(const QString& pfad) override {
        Dateiergebnis e;
        // mkdir creates only the last folder, and its failure carries no reason, hence Sonstiger.
        if (!QDir().mkdir(pfad)) e.grund = Dateigrund::Sonstiger;
        return e;
    }
    // Without locks a running write's file cannot be told from a left one: all stay.
    void reste_entfernen(const QString&) override {}
};

// The installed service is looked up on every call, so one installed later takes over from the
// fallback.
formular::Dateidienst& dienst() {
    static QtDateien qt;
    auto* d = formular::dienste().dateien;
    return d ? *d : qt;
}

// Turns native separators into "/" and removes "." and ".." steps: "E:\a\..\b" becomes "E:/b".
QString sauber(const QString& pfad) { return QDir::cleanPath(QDir::fromNativeSeparators(pfad)); }

Ablagefehler fehler_bei(Dateigrund grund, const QString& pfad, bool karte, const QString& systemtext = {}) {
    return {grund, pfad, systemtext, karte};
}

// Whether `pfad` lies at or under the root (with its trailing "/").
bool unter(const QString& pfad, const QString& wurzel) {
    // A trailing "/" is cut before the compare so that "/media/card/" matches "/media/card/x" but
    // not "/media/cardx". The bare root "/" keeps its slash and is matched by the last test. Drive
    // letters compare without regard to case.
    const Qt::CaseSensitivity cs = ist_laufwerksbuchstabe(wurzel) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString w = wurzel;
    if (w.endsWith(QLatin1Char('/')) && w.size() > 1) w.chop(1);
    return pfad.compare(w, cs) == 0 || pfad.startsWith(w + QLatin1Char('/'), cs) ||
           (w.endsWith(QLatin1Char('/')) && pfad.startsWith(w, cs));
}

// The file a link on the PC stands for, followed to its end.
QString aufgeloest(const QString& pfad) {
    QString p = pfad;
    // Follows a chain of links, at most 40 steps. A loop returns the path reached at the last
    // step, and a link whose target can't be read returns that link.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo fi(p);
        if (!fi.isSymLink()) return p;
        const QString ziel = fi.symLinkTarget();
        if (ziel.isEmpty()) return p;
        p = ziel;
    }
    return p;
}

}  // namespace

int Ablagefehler::nummer() const {
    switch (grund) {
    case Dateigrund::Keiner:
        return 0;
    case Dateigrund::Voll:
        return 61;
    case Dateigrund::Schreibgeschuetzt:
    case Dateigrund::Nurlesbar:
        return 70;
    case Dateigrund::NameAbgelehnt:
        return 52;
    case Dateigrund::Gewechselt:
        return 71;
    case Dateigrund::Fehlt:
        // Tells the two missing cases apart: the folder exists but the file does not gives 53, and
        // a missing folder gives 76.
        return QFileInfo(QFileInfo(pfad).absolutePath()).isDir() ? 53 : 76;
    case Dateigrund::Geraetefehler:
        return 57;
    case Dateigrund::Verknuepfung:
    case Dateigrund::KeineDatei:
    case Dateigrund::Sonstiger:
        break;
    }
    return 75;
}

QString Ablagefehler::zeile() const {
    QString art;
    // The line is chosen by the number, not by the reason, so Verknuepfung, KeineDatei and
    // Sonstiger all share 75's line.
    switch (nummer()) {
    case 0:
        return QString();
    case 61:
        art = QStringLiteral("Disk full");
        break;
    case 70:
        art = QStringLiteral("Permission denied");
        break;
    case 52:
        art = QStringLiteral("Bad file name");
        break;
    case 71:
        art = QStringLiteral("Disk not ready");
        break;
    case 53:
        art = QStringLiteral("File not found");
        break;
    case 76:
        art = QStringLiteral("Path not found");
        break;
    case 57:
        art = QStringLiteral("Device I/O error");
        break;
    default:
        art = QStringLiteral("Path/File access error");
        break;
    }
    return art + QStringLiteral(": ") + QDir::toNativeSeparators(pfad);
}

QString ursache_text(const hauptfenster::Hauptfenster& h, const Ablagefehler& f) {
    switch (f.grund) {
    case Dateigrund::Keiner:
        return QString();
    case Dateigrund::Voll:
        // Full and read-only have separate card and PC texts. Missing files, device errors and
        // other failures fall through to the system's own words, which may be empty.
        return h.text(f.auf_karte ? 741 : 742);
    case Dateigrund::Schreibgeschuetzt:
        return h.text(743);
    case Dateigrund::Nurlesbar:
        return h.text(f.auf_karte ? 227 : 242);
    case Dateigrund::NameAbgelehnt:
        return h.text(237);
    case Dateigrund::Verknuepfung:
        return h.text(736);
    case Dateigrund::KeineDatei:
        return h.text(586);
    case Dateigrund::Gewechselt:
        return h.text(585);
    case Dateigrund::Fehlt:
    case Dateigrund::Geraetefehler:
    case Dateigrund::Sonstiger:
        break;
    }
    return f.systemtext;
}

QString fehlertext(const hauptfenster::Hauptfenster& h, const Ablagefehler& f) {
    const QString worte = ursache_text(h, f);
    // With no reason text, only the error line is shown.
    return worte.isEmpty() ? f.zeile() : f.zeile() + QStringLiteral("\r\n") + worte;
}

QString karten_wurzel(const QString& laufwerk) {
    if (laufwerk.isEmpty()) return QString();
    // Only the first character of a drive letter is used. Any other drive is taken as a mount
    // folder: "/media/sd" gives "/media/sd/".
    if (ist_laufwerksbuchstabe(laufwerk)) return laufwerk.left(1) + QStringLiteral(":/");
    QString w = QDir::fromNativeSeparators(laufwerk);
    if (!w.endsWith(QLatin1Char('/'))) w += QLatin1Char('/');
    return w;
}

std::optional<Karte> karte_fuer(const hauptfenster::Hauptfenster& h, const QString& pfad) {
    const QString wurzel = karten_wurzel(h.sd_laufwerk);
    if (wurzel.isEmpty() || !unter(sauber(pfad), wurzel)) return std::nullopt;
    const auto& laufend = h.zustand.laufende_karte;
    // While a Kartenlauf runs for the same root, its Karte is returned, so the volume is the one
    // measured when the command began. Otherwise the volume is measured now.
    if (laufend && laufend->wurzel == wurzel) return laufend;
    return Karte{wurzel, dienst().volume(wurzel)};
}

Kartenlauf::Kartenlauf(hauptfenster::Hauptfenster& h) : h_(h) {
    const QString wurzel = karten_wurzel(h.sd_laufwerk);
    // Only the outermost Kartenlauf sets the card and marks it as its own. A nested one, or an
    // empty drive setting, leaves laufende_karte untouched, and its destructor clears nothing.
    if (wurzel.isEmpty() || (h.zustand.laufende_karte && h.zustand.laufende_karte->wurzel == wurzel)) return;
    h.zustand.laufende_karte = Karte{wurzel, dienst().volume(wurzel)};
    eigene_ = true;
}

Kartenlauf::~Kartenlauf() {
    if (eigene_) h_.zustand.laufende_karte.reset();
}

Ablagefehler karte_pruefen(const Karte& k, const QString& ordner) {
    const QString o = sauber(ordner);
    // A folder outside the card passes unchecked.
    if (!unter(o, k.wurzel)) return {};
    auto& d = dienst();
    if (k.volume) {
        // A card unmounted under its open files leaves its mount folder on the PC's
        // disk: the same volume as the folder above it.
        const auto jetzt = d.volume(k.wurzel);
        const auto darueber = d.volume(sauber(k.wurzel + QStringLiteral("..")));
        // The card has changed if its root is now another volume, or if the root is on the same
        // volume as the folder above it, which is the sign of an empty mount folder.
        if (jetzt != k.volume || (darueber && darueber == jetzt))
            return fehler_bei(Dateigrund::Gewechselt, k.wurzel, true);
    }
    QString weg = k.wurzel;
    if (!weg.endsWith(QLatin1Char('/'))) weg += QLatin1Char('/');
    // Cuts the root off and walks the rest one folder at a time: for "E:/a/b" it checks "E:/a" and
    // then "E:/a/b". qMin covers a folder given as the root without its slash ("E:"), which leaves
    // nothing to walk.
    const QStringList teile = o.mid(qMin(o.size(), weg.size())).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& teil : teile) {
        weg += teil;
        const QFileInfo fi(weg);
        if (fi.isSymLink()) return fehler_bei(Dateigrund::Verknuepfung, weg, true);
        if (!fi.exists()) return fehler_bei(Dateigrund::Fehlt, weg, true);
        if (!fi.isDir()) return fehler_bei(Dateigrund::KeineDatei, weg, true);
        // A folder on another volume than the card's root also counts as a changed card.
        if (k.volume && d.volume(weg) != k.volume) return fehler_bei(Dateigrund::Gewechselt, weg, true);
        weg += QLatin1Char('/');
    }
    return {};
}

Ablagefehler lesbar_pruefen(const std::optional<Karte>& k, const QString& pfad) {
    const QFileInfo fi(pfad);
    if (k) {
        // On the card, the folder and a link at the file are refused before existence is tested.
        // Off the card, exists and isFile follow links.
        if (Ablagefehler f = karte_pruefen(*k, pfad_von(sauber(pfad)))) return f;
        if (fi.isSymLink()) return fehler_bei(Dateigrund::Verknuepfung, pfad, true);
    }
    if (!fi.exists()) return fehler_bei(Dateigrund::Fehlt, pfad, k.has_value());
    if (!fi.isFile()) return fehler_bei(Dateigrund::KeineDatei, pfad, k.has_value());
    return {};
}

Ablagefehler lesbar_pruefen(const hauptfenster::Hauptfenster& h, const QString& pfad) {
    return lesbar_pruefen(karte_fuer(h, pfad), pfad);
}

Ablagefehler loeschen(const std::optional<Karte>& k, const QString& pfad) {
    if (k)
        if (Ablagefehler f = karte_pruefen(*k, pfad_von(sauber(pfad)))) return f;
    const Dateiergebnis e = dienst().loeschen(pfad);
    if (e.gut()) return {};
    // After a failed delete, the card is checked again, so a card that went away is reported as
    // changed rather than with the system's reason.
    if (k)
        if (Ablagefehler f = karte_pruefen(*k, pfad_von(sauber(pfad)))) return f;
    return fehler_bei(e.grund, pfad, k.has_value(), e.systemtext);
}

void reste_entfernen(const std::optional<Karte>& k, const QString& ordner) {
    const QString o = sauber(ordner);
    // On the card only a real folder of the card as it began: never one behind a link.
    if (k && karte_pruefen(*k, o)) return;
    if (!QFileInfo(o).isDir()) return;
    dienst().reste_entfernen(o);
}

Ablagefehler ordner_anlegen(const std::optional<Karte>& k, const QString& pfad) {
    const QString p = sauber(pfad);
    if (k)
        if (Ablagefehler f = karte_pruefen(*k, pfad_von(p))) return f;
    const QFileInfo fi(p);
    if (k && fi.isSymLink()) return fehler_bei(Dateigrund::Verknuepfung, p, true);
    // A folder that is already there counts as success. A file or a broken link of that name is
    // refused.
    if (fi.isDir()) return {};
    if (fi.exists() || fi.isSymLink()) return fehler_bei(Dateigrund::KeineDatei, p, k.has_value());
    const Dateiergebnis e = dienst().ordner_anlegen(p);
    if (e.gut()) return {};
    if (k)
        if (Ablagefehler f = karte_pruefen(*k, pfad_von(p))) return f;
    return fehler_bei(e.grund, p, k.has_value(), e.systemtext);
}

Ganzdatei::Ganzdatei(const QString& ziel, std::optional<Karte> karte, Verknuepfung verknuepfung)
    : ziel_(ziel), ort_(sauber(QFileInfo(ziel).absoluteFilePath())), karte_(std::move(karte)) {
    // A card that does not hold the target is dropped, so the write is handled as one on the PC.
    if (karte_ && !unter(ort_, karte_->wurzel)) karte_.reset();
    const bool ersetzen = karte_ || verknuepfung == Verknuepfung::ersetzen;
    if (!ersetzen) ort_ = aufgeloest(ort_);
    const QString ordner = pfad_von(ort_);
    if (karte_) {
        if (Ablagefehler f = karte_pruefen(*karte_, ordner)) {
            fehler_ = f;
            return;
        }
    }
    const QFileInfo alt(ort_);
    // Where the file belongs stands a folder, a FIFO or a device: nothing replaces it.
    if (alt.exists() && !alt.isFile() && !(ersetzen && alt.isSymLink())) {
        fehler_ = fehler_bei(Dateigrund::KeineDatei, ziel_, karte_.has_value());
        return;
    }
    // Permissions are copied only from a regular file, never through a link.
    const QString wie = alt.isFile() && !alt.isSymLink() ? ort_ : QString();
    Dateiergebnis e;
    neu_ = dienst().anlegen(ordner, wie, e);
    // A service that fails without giving a reason still leaves an error, Sonstiger.
    if (!neu_) melden(e.gut() ? Dateiergebnis{Dateigrund::Sonstiger, {}} : e);
}

Ganzdatei::~Ganzdatei() = default;

bool Ganzdatei::melden(const Dateiergebnis& e) {
    if (e.gut()) return true;
    // On a card that went meanwhile the system's reason (a folder not found) only
    // follows from that.
    if (!karte_gut()) return false;
    // Only the first failure is kept. neu_.reset drops the temporary file.
    fehler_ = fehler_bei(e.grund, ziel_, karte_.has_value(), e.systemtext);
    neu_.reset();
    return false;
}

bool Ganzdatei::karte_gut() {
    if (!karte_) return true;
    if (Ablagefehler f = karte_pruefen(*karte_, pfad_von(ort_))) {
        // The file the write was for is what the user looks for in the message.
        if (f.grund == Dateigrund::Gewechselt) f.pfad = ziel_;
        fehler_ = f;
        neu_.reset();
        return false;
    }
    return true;
}

bool Ganzdatei::schreiben(QByteArrayView daten) {
    // geschrieben_ grows only after the whole chunk is written. An empty chunk still checks the
    // card and flushes.
    if (fehler_ || fertig_ || !neu_) return false;
    if (!karte_gut()) return false;
    if (!melden(neu_->schreiben(daten.data(), daten.size()))) return false;
    geschrieben_ += daten.size();
    return true;
}

bool Ganzdatei::abschliessen() {
    // A second call repeats the result of the first completion.
    if (fertig_) return !fehler_;
    if (fehler_ || !neu_) return false;
    if (!karte_gut()) return false;
    if (!melden(neu_->einsetzen(ort_))) return false;
    neu_.reset();
    // Written onto a card that went away meanwhile: it may never reach the card.
    if (!karte_gut()) return false;
    fertig_ = true;
    return true;
}

Ablagefehler ganz_schreiben(const QString& ziel, QByteArrayView daten, std::optional<Karte> karte) {
    Ganzdatei d(ziel, std::move(karte));
    // When the write fails, abschliessen is skipped and d's destructor drops the temporary file,
    // so the old file stays.
    if (d.schreiben(daten)) d.abschliessen();
    return d.fehler();
}

Ablagefehler ganz_schreiben(const hauptfenster::Hauptfenster& h, const QString& ziel, QByteArrayView daten) {
    return ganz_schreiben(ziel, daten, karte_fuer(h, ziel));
}

}  // namespace projekt
