// Save and Save as.

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"

#include <QDir>

namespace hauptfenster {

namespace {

// Folder names compared by the platform's rule for file names.
constexpr Qt::CaseSensitivity datei_gross_klein =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

bool im_programmordner(const QString& pfad) {
    QString programme = projekt::sonderordner(projekt::csidl_programme);
    programme.remove(QStringLiteral(" (x86)"));
    // Without a program-files folder there is nothing to keep the project out of.
    if (programme.isEmpty()) return false;
    return QDir::fromNativeSeparators(pfad).contains(QDir::fromNativeSeparators(programme),
                                                     datei_gross_klein);
}

}  // namespace

bool Hauptfenster::projekt_speichern_befehl() {
    bool geschrieben = false;
    if (!zustand.projektdatei.isEmpty() && !zustand.datei_fremd) {
        bedienung_sperren();
        geschrieben = projekt::projekt_speichern(*this, zustand.projektdatei, false);
        bedienung_freigeben();
    } else {
        geschrieben = speichern_unter_befehl();
    }
    lab_status.set_caption(QString());
    tabs_auffrischen();
    return geschrieben;
}

bool Hauptfenster::speichern_unter_befehl() {
    auto* dialog = formular::dienste().dialog;
    if (!dialog) return false;
    formular::Dateiauswahl a;
    a.startordner = zustand.projekt_startordner;
    // The suffix is appended as given: the files end in ".qtx-4-m", which every filter of
    // the open dialog shows.
    a.standard_endung = QStringLiteral("qtx-4-m");
    a.filter = text(279);
    a.muss_existieren = false;
    const QString pfad = dialog->datei_speichern(a);
    if (pfad.isEmpty()) return false;

    const QString ordner = projekt::pfad_von(pfad);
    bool geschrieben = false;
    if (im_programmordner(pfad) || projekt::ordner_schreibgeschuetzt(ordner)) {
        projekt::ablehnung_zeigen(*this, ordner);
    } else {
        bedienung_sperren();
        geschrieben = projekt::projekt_speichern(*this, pfad, false);
        bedienung_freigeben();
        // The dialogs start where the user last chose a project.
        zustand.projekt_startordner = ordner;
        zustand.soundordner = ordner;
    }
    tabs_auffrischen();
    return geschrieben;
}

void Hauptfenster::dateibefehle_speichern_verbinden() {
    mnu_datei_speichern.bei_klick = [this] { projekt_speichern_befehl(); };
    mnu_datei_speichernunter.bei_klick = [this] { speichern_unter_befehl(); };
}

}  // namespace hauptfenster
