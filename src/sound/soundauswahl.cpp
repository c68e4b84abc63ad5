/*
 * Picks one WAV file through three linked lists: Drive1 holds the roots in wurzeln_, Dir1 shows
 * the open folder's chain of parents with its readable subfolders below, and File1 shows the WAV
 * files of the folder last clicked in Dir1. ordner_ runs parallel to Dir1's entries, so an entry's
 * index gives its path. offen_ is the folder whose tree is shown and gelistet_ the one whose files
 * are listed; the two part when a subfolder is clicked once. Clicking a file fills txt_filename
 * and may preview it. Open checks that the field names an existing file, stores the path in
 * ergebnis and hides the window, and every way out stops the sound first.
 */
#include "sound/soundauswahl.h"

#include "formular/dienste.h"
#include "projekt/projekt_laden.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sound {

namespace {

using formular::Rechteck;

// Client area: the layout's controls with a margin of 120 twips on the right and below
// (the outer size of 10005 x 6150 left the buttons cut under a title bar).
constexpr int breite = 9975;
constexpr int hoehe = 6135;

// "/a/b/" -> "/a/b"; a root keeps its "/".
QString ohne_schraegstrich(const QString& pfad) {
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(pfad));
    if (p.endsWith(QLatin1Char(':'))) p += QLatin1Char('/');  // "C:" is the root of C
    return p;
}

QString mit_schraegstrich(const QString& pfad) {
    return pfad.endsWith(QLatin1Char('/')) ? pfad : pfad + QLatin1Char('/');
}

// The folders from the root down to `ordner`, each as a path.
QStringList kette(const QString& ordner) {
    // Builds each ancestor by appending one part at a time, e.g. "/a/b" gives "/", "/a", "/a/b"
    // and "C:/x" gives "C:/", "C:/x". An empty path gives an empty list, which ordner_oeffnen then
    // refuses.
    const QString p = ohne_schraegstrich(ordner);
    QStringList teile = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList l;
    QString bisher;
    if (p.startsWith(QLatin1Char('/'))) {
        bisher = QStringLiteral("/");
        l << bisher;
    } else if (!teile.isEmpty()) {
        bisher = teile.takeFirst() + QLatin1Char('/');
        l << bisher;
    }
    for (const QString& t : teile) {
        bisher = mit_schraegstrich(bisher) + t;
        l << bisher;
    }
    return l;
}

// Compares without letter case, so "b.wav" sorts after "A.wav" on every platform.
QStringList sortiert(QStringList l) {
    std::sort(l.begin(), l.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return l;
}

}  // namespace

Soundauswahl::Soundauswahl(std::function<QString(int)> texte, bool& vorschau)
    : Formular(QStringLiteral("frm_sound_select")),
      Drive1(anlegen<Liste>(QStringLiteral("Drive1"), -1, nullptr, {120, 120, 4215, 315})),
      Dir1(anlegen<Liste>(QStringLiteral("Dir1"), -1, nullptr, {120, 600, 4215, 4140})),
      lab_path(anlegen<Bezeichnung>(QStringLiteral("lab_path"), -1, nullptr, {4560, 120, 5295, 495})),
      File1(anlegen<Liste>(QStringLiteral("File1"), -1, nullptr, {4560, 600, 5295, 4185})),
      chk_sound_preview(
          anlegen<Kontrollkasten>(QStringLiteral("chk_sound_preview"), -1, nullptr, {4560, 4920, 3015, 195})),
      lab_dateiname(anlegen<Bezeichnung>(QStringLiteral("lab_dateiname"), -1, nullptr, {4560, 5280, 1215, 255})),
      txt_filename(anlegen<Textfeld>(QStringLiteral("txt_filename"), -1, nullptr, {5760, 5280, 4095, 285})),
      cmd_oeffnen(anlegen<Schaltflaeche>(QStringLiteral("cmd_oeffnen"), -1, nullptr, {7200, 5640, 1215, 375})),
      cmd_abbrechen(
          anlegen<Schaltflaeche>(QStringLiteral("cmd_abbrechen"), -1, nullptr, {8640, 5640, 1215, 375})),
      texte_(std::move(texte)),
      vorschau_(vorschau) {
    fester_rahmen = true;
    maximieren_erlaubt = false;
    set_geometrie({0, 0, breite, hoehe});
    Dir1.set_listenfeld(true);
    File1.set_listenfeld(true);
    txt_filename.set_hintergrund(formular::rgb(255, 255, 255));
    auto fett = lab_path.schrift();
    fett.fett = true;
    lab_path.set_schrift(fett);
    lab_path.set_wortumbruch(true);
    lab_dateiname.set_schrift(fett);

    cmd_oeffnen.set_caption(texte_(531));
    cmd_abbrechen.set_caption(texte_(532));
    lab_dateiname.set_caption(texte_(533));
    chk_sound_preview.set_caption(texte_(543));
    chk_sound_preview.set_wert(vorschau_ ? 1 : 0);

    const auto* laufwerke = formular::dienste().laufwerke;
    // Without a drive service only "/" is listed, and laufwerk_von then always picks it.
    wurzeln_ = laufwerke ? laufwerke->alle_laufwerke() : QStringList{QStringLiteral("/")};
    QStringList namen;
    for (const QString& w : wurzeln_) namen << QDir::toNativeSeparators(w);
    Drive1.set_eintraege(namen);

    Drive1.bei_klick = [this] { laufwerk_geaendert(); };
    // A single click only lists the folder's files; a double click makes it the open folder and
    // rebuilds the tree.
    Dir1.bei_klick = [this] { ordner_gewaehlt(); };
    Dir1.bei_doppelklick = [this] {
        const int i = Dir1.list_index();
        if (i >= 0 && i < ordner_.size()) ordner_oeffnen(ordner_[i]);
    };
    File1.bei_klick = [this] { datei_gewaehlt(); };
    File1.bei_doppelklick = [this] { oeffnen(); };
    // Writes through the reference into the program's setting, so the choice outlives the window.
    chk_sound_preview.bei_klick = [this] { vorschau_ = chk_sound_preview.ist_an(); };
    txt_filename.bei_aenderung = [this] { oeffnen_pruefen(); };
    cmd_oeffnen.bei_klick = [this] { oeffnen(); };
    // ergebnis is cleared before hiding, so a cancelled window never passes on an earlier choice.
    cmd_abbrechen.bei_klick = [this] {
        ergebnis.clear();
        schliessen();
    };
    standardknopf = &cmd_oeffnen;
    abbruchknopf = &cmd_abbrechen;
    bei_entladen = [this](bool&) {
        ergebnis.clear();
        if (auto* k = formular::dienste().klang) k->stop_alle();
    };
    bei_zeichnen = [this] { umriss(formular::rgb(64, 64, 64)); };

    // Until the caller names a folder the lists show the program's.
    const QString start = formular::dienste().programmordner.isEmpty() ? QDir::currentPath()
                                                                      : formular::dienste().programmordner;
    laufwerk_von(start);
    ordner_oeffnen(start);
    oeffnen_pruefen();
}

Soundauswahl::~Soundauswahl() {
    if (auto* k = formular::dienste().klang) k->stop_alle();
}

QString Soundauswahl::laufwerk_nicht_bereit(const QString& wurzel) {
    return QStringLiteral("Device unavailable: ") + QDir::toNativeSeparators(wurzel);
}

void Soundauswahl::laufwerk_von(const QString& ordner) {
    // The trailing "/" lets "C:/x" match the root "C:/" and "/" match "/". Of several matching
    // roots the longest wins, e.g. "/media/card/" over "/". Letter case counts only where the file
    // system usually ignores it.
    const QString p = mit_schraegstrich(QDir::fromNativeSeparators(ordner));
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    constexpr auto cs = Qt::CaseInsensitive;
#else
    constexpr auto cs = Qt::CaseSensitive;
#endif
    int beste = -1;
    for (int i = 0; i < wurzeln_.size(); ++i)
        if (p.startsWith(wurzeln_[i], cs) && (beste < 0 || wurzeln_[i].size() > wurzeln_[beste].size()))
            beste = i;
    if (beste >= 0) Drive1.set_list_index(beste);
}

void Soundauswahl::laufwerk_geaendert() {
    // The flag keeps this handler from acting on the index it restores itself below.
    if (zurueck_) return;
    const int i = Drive1.list_index();
    if (i < 0 || i >= wurzeln_.size()) return;
    const QFileInfo wurzel(wurzeln_[i]);
    if (!wurzel.isDir() || !wurzel.isReadable()) {
        // A card reader without a card, a network drive gone: the lists stay as they were.
        formular::meldung(laufwerk_nicht_bereit(wurzeln_[i]), QString(), formular::Symbol::Fehler);
        zurueck_ = true;
        Drive1.set_list_index(laufwerk_vorher_);
        zurueck_ = false;
        return;
    }
    // Only a drive that could be opened becomes the one to go back to.
    laufwerk_vorher_ = i;
    ordner_oeffnen(wurzeln_[i]);
    txt_filename.set_text(QString());
}

bool Soundauswahl::ordner_oeffnen(const QString& ordner) {
    if (ordner.isEmpty()) return false;
    const QFileInfo fi(ordner);
    if (!fi.isDir()) return false;
    // The absolute path lets a relative start folder build a full chain from the root.
    const QStringList oben = kette(fi.absoluteFilePath());
    if (oben.isEmpty()) return false;
    offen_ = oben.back();
    QStringList namen;
    ordner_.clear();
    // Ancestors are indented two spaces per level. The first is shown in full with native
    // separators and the rest by name, so "/a/b" with a child "c" lists "/", "  a", "    b", "
    // c".
    for (int t = 0; t < oben.size(); ++t) {
        const QString name = t == 0 ? QDir::toNativeSeparators(oben[t]) : QFileInfo(oben[t]).fileName();
        namen << QString(2 * t, QLatin1Char(' ')) + name;
        ordner_ << oben[t];
    }
    const QStringList unter =
        sortiert(QDir(offen_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable));
    for (const QString& u : unter) {
        namen << QString(2 * int(oben.size()), QLatin1Char(' ')) + u;
        ordner_ << mit_schraegstrich(offen_) + u;
    }
    Dir1.set_eintraege(namen);
    // The open folder itself (the last ancestor) is highlighted, not one of its children.
    Dir1.set_list_index(int(oben.size()) - 1);
    return true;
}

void Soundauswahl::ordner_gewaehlt() {
    const int i = Dir1.list_index();
    if (i < 0 || i >= ordner_.size()) return;
    // gelistet_ can now differ from offen_: the tree stays as it was while File1 shows the clicked
    // folder.
    gelistet_ = ordner_[i];
    QStringList wavs;
    // "*.wav" in any letter case: the same files on every platform.
    for (const QFileInfo& f : QDir(gelistet_).entryInfoList(QDir::Files)) {
        if (f.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0) wavs << f.fileName();
    }
    File1.set_eintraege(sortiert(wavs));
    lab_path.set_caption(QDir::toNativeSeparators(mit_schraegstrich(gelistet_)));
    txt_filename.set_text(QString());
    oeffnen_pruefen();
}

QString Soundauswahl::pfad_im_ordner(const QString& name) const {
    // A whole path typed into the file-name field stands for itself.
    const QString eingabe = QDir::fromNativeSeparators(name);
    // A path typed in full is used as it is, independent of the listed folder; a plain name is
    // joined to gelistet_ without doubling a "/".
    if (QDir::isAbsolutePath(eingabe)) return QDir::cleanPath(eingabe);
    return mit_schraegstrich(gelistet_) + name;
}

void Soundauswahl::datei_gewaehlt() {
    const int i = File1.list_index();
    if (i < 0) return;
    const QString name = File1.eintrag(i);
    txt_filename.set_text(name);
    if (vorschau_)
        if (auto* k = formular::dienste().klang) k->abspielen(pfad_im_ordner(name));
}

void Soundauswahl::oeffnen_pruefen() {
    // A slot takes a file, never the folder alone.
    cmd_oeffnen.set_enabled(!txt_filename.text().isEmpty() &&
                            projekt::ist_datei(pfad_im_ordner(txt_filename.text())));
}

void Soundauswahl::oeffnen() {
    // The state from the last edit may be stale, since the file can vanish after the field
    // changed, so it is checked again.
    oeffnen_pruefen();
    if (!cmd_oeffnen.enabled()) return;
    ergebnis = pfad_im_ordner(txt_filename.text());
    schliessen();
}

void Soundauswahl::schliessen() {
    // The window is only hidden, so the caller can still read ergebnis.
    if (auto* k = formular::dienste().klang) k->stop_alle();
    set_sichtbar(false);
}

}  // namespace sound
