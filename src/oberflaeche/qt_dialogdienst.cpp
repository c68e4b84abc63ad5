/*
 * Carries out the program's dialog requests with Qt: message boxes, file choosers, text input and
 * popup menus, each parented to whatever widget besitzer returns at the moment of the call. Every
 * form that is shown gets one FormularFenster, held in fenster_ under the form's address. The
 * service also registers as the form's observer, so formular_endet drops the window when the form
 * ends. Modal showing runs a nested event loop, which a local observer quits when the form hides
 * or ends. Choosing a language swaps one Qt translator, and the wait cursor is pushed and popped
 * so that at most one override is held.
 */
#include "oberflaeche/qt_dialogdienst.h"

#include "oberflaeche/formular_ansicht.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QFileDialog>
#include <QCursor>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>


namespace oberflaeche {

using namespace formular;

// Reads the string as pairs of name and pattern: "Name (*.x)|*.x|All|*.*" gives "Name (*.x);;All
// (*.*)". A name that already holds its patterns is kept as it is; otherwise the patterns, with
// ';' turned into spaces, go in brackets after the name. A trailing name with no pattern is
// dropped, and an empty filter gives an empty string.
QString qt_filter(const QString& filter) {
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList aus;
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString muster = teile[i + 1];
        muster.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString name = teile[i];
        aus << (name.contains(QLatin1Char('(')) ? name : name + " (" + muster + ")");
        if (!aus.back().contains(muster)) aus.back() = name + " (" + muster + ")";
    }
    return aus.join(QStringLiteral(";;"));
}

Antwort QtDialogdienst::meldung(const QString& text, const QString& titel, Symbol symbol,
                                Knoepfe knoepfe) {
    QMessageBox box(besitzer());
    box.setWindowTitle(titel);
    box.setText(text);
    switch (symbol) {
        case Symbol::Fehler: box.setIcon(QMessageBox::Critical); break;
        case Symbol::Frage: box.setIcon(QMessageBox::Question); break;
        case Symbol::Warnung: box.setIcon(QMessageBox::Warning); break;
        case Symbol::Information: box.setIcon(QMessageBox::Information); break;
        case Symbol::Keins: break;
    }
    switch (knoepfe) {
        case Knoepfe::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Knoepfe::OkAbbrechen: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Knoepfe::JaNein: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Knoepfe::JaNeinVorgabeNein:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            break;
        case Knoepfe::JaNeinAbbrechen:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Knoepfe::WiederholenAbbrechen:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return Antwort::Ja;
        case QMessageBox::No: return Antwort::Nein;
        case QMessageBox::Retry: return Antwort::Wiederholen;
        case QMessageBox::Ok: return Antwort::Ok;
        // Cancel and other unmapped results land here; a box whose only button is Ok reads them as
        // Ok, every other box as Abbrechen.
        default: return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
    }
}

// The path the file dialog starts at. It is the start folder alone when there is no file name, and
// the file name alone when that name holds a '/' or there is no folder. Otherwise the two are
// joined with a single '/', so "/daten" and "a.txt" give "/daten/a.txt".
static QString vorschlag(const Dateiauswahl& a) {
    if (a.dateiname.isEmpty()) return a.startordner;
    if (a.dateiname.contains(QLatin1Char('/')) || a.startordner.isEmpty()) return a.dateiname;
    return a.startordner + (a.startordner.endsWith(QLatin1Char('/')) ? "" : "/") + a.dateiname;
}

QString QtDialogdienst::datei_oeffnen(const Dateiauswahl& a) {
    QFileDialog d(besitzer(), a.titel, vorschlag(a), qt_filter(a.filter));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(a.muss_existieren ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!a.standard_endung.isEmpty()) d.setDefaultSuffix(a.standard_endung);
    const QStringList filter = qt_filter(a.filter).split(QStringLiteral(";;"));
    // filter_index counts from 1 over the converted filters; 0, or a value past the last filter,
    // leaves the dialog on its first filter.
    if (a.filter_index >= 1 && a.filter_index <= filter.size()) d.selectNameFilter(filter[a.filter_index - 1]);
    // An empty string stands for a cancelled dialog or one that returned no file.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

QString QtDialogdienst::datei_speichern(const Dateiauswahl& a) {
    QFileDialog d(besitzer(), a.titel, vorschlag(a), qt_filter(a.filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    if (!a.ueberschreiben_fragen) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!a.standard_endung.isEmpty()) d.setDefaultSuffix(a.standard_endung);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

std::optional<QString> QtDialogdienst::eingabe(const QString& text, const QString& titel,
                                               const QString& vorgabe) {
    bool ok = false;
    QString t = QInputDialog::getText(besitzer(), titel, text, QLineEdit::Normal, vorgabe, &ok);
    // std::nullopt keeps a cancelled dialog apart from an empty text that was confirmed.
    if (!ok) return std::nullopt;
    return t;
}

void QtDialogdienst::menue_zeigen(formular::Menueeintrag& menue) {
    QMenu popup(besitzer());
    std::vector<std::pair<QAction*, formular::Menueeintrag*>> aktionen;
    // Only visible Menueeintrag children become entries. A caption of "-" becomes a separator, and
    // a disabled item is shown greyed out.
    for (formular::Steuerelement* e : menue.kinder()) {
        auto* m = dynamic_cast<formular::Menueeintrag*>(e);
        if (!m || !m->visible()) continue;
        if (m->caption() == QLatin1String("-")) {
            popup.addSeparator();
            continue;
        }
        QAction* a = popup.addAction(m->caption());
        a->setEnabled(m->enabled());
        aktionen.emplace_back(a, m);
    }
    // The item's click runs after the popup has closed, as a chosen menu command does.
    QAction* gewaehlt = popup.exec(QCursor::pos());
    // popup.exec gives nullptr when the menu is dismissed; that matches no action, so no item is
    // clicked.
    for (auto [a, m] : aktionen)
        if (a == gewaehlt) m->benutzer_klick();
}

namespace {

// Lower case without accents: "Français" and "Francais" are the same name.
QString schlicht(const QString& name) {
    QString aus;
    // Form D splits "ç" into "c" plus a non-spacing mark, and the mark is dropped.
    for (QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) aus += c.toLower();
    return aus.trimmed();
}

}  // namespace

std::optional<QLocale> sprache_als_locale(const QString& sprache) {
    const QString gesucht = schlicht(sprache);
    if (gesucht.isEmpty()) return std::nullopt;
    // Tries every language Qt lists. The first one wins whose English name or native name equals
    // the sought name, or whose native name starts with the sought name followed by a space.
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto sprache_nr = QLocale::Language(l);
        const QLocale ort(sprache_nr);
        if (ort.language() != sprache_nr) continue;  // no data for it
        // The native name may name the region too ("español de España").
        const QString eigen = schlicht(ort.nativeLanguageName());
        if (schlicht(QLocale::languageToString(sprache_nr)) == gesucht || eigen == gesucht ||
            eigen.startsWith(gesucht + QLatin1Char(' ')))
            return ort;
    }
    return std::nullopt;
}

void QtDialogdienst::sprache_gewaehlt(const QString& sprache) {
    // The previous translation is removed first, so languages chosen one after another do not
    // stack up; uebersetzung_geladen_ stays false unless the new one is installed.
    if (uebersetzung_geladen_) QCoreApplication::removeTranslator(&qt_uebersetzung_);
    uebersetzung_geladen_ = false;
    const auto ort = sprache_als_locale(sprache);
    // English is Qt's own text, so there is nothing to load for it.
    if (!ort || ort->language() == QLocale::English) return;
    // QTranslator::load tries "qtbase_" followed by the locale's names, from the most to the least
    // specific, in Qt's translations folder.
    if (qt_uebersetzung_.load(*ort, QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        uebersetzung_geladen_ = QCoreApplication::installTranslator(&qt_uebersetzung_);
}

QtDialogdienst::QtDialogdienst() = default;

QtDialogdienst::~QtDialogdienst() {
    // Every form that still has a window is told to stop notifying this service; the map keys are
    // const pointers, hence the const_cast. A wait cursor that is still set is popped, so Qt's
    // override stack stays balanced.
    if (uebersetzung_geladen_) QCoreApplication::removeTranslator(&qt_uebersetzung_);
    for (auto& [f, w] : fenster_) const_cast<Formular*>(f)->abmelden(this);
    fenster_.clear();
    if (sanduhr_) QGuiApplication::restoreOverrideCursor();
}

FormularFenster& QtDialogdienst::fenster(Formular& f) {
    auto it = fenster_.find(&f);
    if (it != fenster_.end()) return *it->second;
    // No Qt parent: the window's life is the form's, never its owner's. Every window but
    // the owner's own is its dialog (transient child, no minimise, no taskbar entry).
    auto w = std::make_unique<FormularFenster>(f);
    // The reference is taken before w is moved into the map; it stays valid because the map now
    // owns the same object.
    FormularFenster& ref = *w;
    fenster_.emplace(&f, std::move(w));
    // The registration lets formular_endet drop the window when the form ends.
    f.anmelden(this);
    ref.als_dialog(besitzer());
    return ref;
}

FormularFenster* QtDialogdienst::vorhandenes_fenster(const Formular& f) const {
    auto it = fenster_.find(&f);
    return it == fenster_.end() ? nullptr : it->second.get();
}

void QtDialogdienst::fenster_verwerfen(Formular& f) {
    auto it = fenster_.find(&f);
    if (it == fenster_.end()) return;
    f.abmelden(this);
    // The window is moved out before the erase and destroyed when the function returns, so the map
    // no longer lists the form while its window is being destroyed.
    auto w = std::move(it->second);
    fenster_.erase(it);
}

// Reached through the observer registration when the form ends; the window is dropped the same way
// as in fenster_verwerfen, but without abmelden.
void QtDialogdienst::formular_endet(Formular& f) {
    auto it = fenster_.find(&f);
    if (it == fenster_.end()) return;
    auto w = std::move(it->second);
    fenster_.erase(it);
}

// Again when shown: the owner may have had no window yet when this one was made.
static void vor_besitzer(FormularFenster& w, QWidget* besitzer) { w.als_dialog(besitzer); }

long long QtDialogdienst::fensterkennung(const Formular& f) const {
    FormularFenster* w = vorhandenes_fenster(f);
    // 0 stands for a form that has no window now.
    return w ? static_cast<long long>(w->winId()) : 0;
}

void QtDialogdienst::modal_zeigen(Formular& f) {
    // The QPointer turns null if the form ends during the loop and formular_endet destroys the
    // window; the last line checks for this.
    QPointer<FormularFenster> w = &fenster(f);
    vor_besitzer(*w, besitzer());
    // Qt applies a window's modality when the window is shown, so the modality is set only while
    // the window is still hidden.
    if (!w->isVisible()) w->setWindowModality(Qt::ApplicationModal);
    // Returns when the form hides itself, its window is closed, or the form ends.
    QEventLoop schleife;
    struct Waechter : FormularBeobachter {
        QEventLoop* s = nullptr;
        bool beendet = false;
        void formular_geaendert(Formular& x) override {
            if (!x.sichtbar()) s->quit();
        }
        void formular_endet(Formular&) override {
            beendet = true;
            s->quit();
        }
    } waechter;
    waechter.s = &schleife;
    f.anmelden(&waechter);
    f.set_sichtbar(true);
    // The loop is entered only if the form is still visible and alive after set_sichtbar. A quit
    // called before exec has no effect, so a form that hid or ended at once would otherwise block
    // here.
    if (!waechter.beendet && f.sichtbar()) schleife.exec();
    // An ended form is not called again.
    if (!waechter.beendet) f.abmelden(&waechter);
    // Non-modal is restored only for a hidden window, so a later plain zeigen of the same form is
    // not modal.
    if (w && !w->isVisible()) w->setWindowModality(Qt::NonModal);
}

void QtDialogdienst::zeigen(Formular& f) {
    vor_besitzer(fenster(f), besitzer());
    f.set_sichtbar(true);
}

void QtDialogdienst::mauszeiger(Mauszeiger z) {
    const bool sanduhr = z == Mauszeiger::Sanduhr;
    // Only a change does anything, so each setOverrideCursor is matched by exactly one
    // restoreOverrideCursor.
    if (sanduhr == sanduhr_) return;
    sanduhr_ = sanduhr;
    if (sanduhr)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace oberflaeche
