#include "oberflaeche/qt_dialogdienst.h"

#include "oberflaeche/formular_ansicht.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <map>
#include <memory>

namespace oberflaeche {

using namespace formular;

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
        default: return knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
    }
}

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
    if (a.filter_index >= 1 && a.filter_index <= filter.size()) d.selectNameFilter(filter[a.filter_index - 1]);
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
    if (!ok) return std::nullopt;
    return t;
}

namespace {
std::map<Formular*, std::unique_ptr<FormularFenster>>& fenster() {
    static std::map<Formular*, std::unique_ptr<FormularFenster>> f;
    return f;
}
FormularFenster& fenster_fuer(Formular& f, QWidget* besitzer) {
    auto& m = fenster();
    auto it = m.find(&f);
    if (it == m.end()) it = m.emplace(&f, std::make_unique<FormularFenster>(f, besitzer)).first;
    return *it->second;
}
}  // namespace

void QtDialogdienst::modal_zeigen(Formular& f) {
    FormularFenster& w = fenster_fuer(f, besitzer());
    w.setWindowModality(Qt::ApplicationModal);
    f.set_sichtbar(true);
    // Returns when the form hides itself or its window is closed.
    QEventLoop schleife;
    struct Waechter : FormularBeobachter {
        QEventLoop* s;
        void formular_geaendert(Formular& x) override {
            if (!x.sichtbar()) s->quit();
        }
    } waechter;
    waechter.s = &schleife;
    f.anmelden(&waechter);
    if (f.sichtbar()) schleife.exec();
    f.abmelden(&waechter);
}

void QtDialogdienst::zeigen(Formular& f) {
    fenster_fuer(f, besitzer());
    f.set_sichtbar(true);
}

}  // namespace oberflaeche
