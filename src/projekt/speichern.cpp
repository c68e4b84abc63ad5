// Save and Save as.

#include "projekt/dateibefehle.h"

#include "editoren/eingaben.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"

#include <QDir>

namespace projekt {

using hauptfenster::Hauptfenster;

namespace {

// Folder names compared by the platform's rule for file names.
constexpr Qt::CaseSensitivity datei_gross_klein =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

bool im_programmordner(const QString& pfad) {
    QString programme = sonderordner(csidl_programme);
    programme.remove(QStringLiteral(" (x86)"));
    // Without a program-files folder there is nothing to keep the project out of.
    if (programme.isEmpty()) return false;
    return QDir::fromNativeSeparators(pfad).contains(QDir::fromNativeSeparators(programme),
                                                     datei_gross_klein);
}

}  // namespace

bool projekt_speichern_befehl(Hauptfenster& h) {
    // What is still open on the window is taken over and checked before it is saved.
    if (!editoren::eingaben_uebernehmen(h)) return false;
    bool geschrieben = false;
    if (!h.zustand.projektdatei.isEmpty() && !h.zustand.datei_fremd) {
        h.bedienung_sperren();
        geschrieben = projekt_speichern(h, h.zustand.projektdatei, false);
        h.bedienung_freigeben();
    } else {
        geschrieben = speichern_unter_befehl(h);
    }
    h.lab_status.set_caption(QString());
    h.tabs_auffrischen();
    return geschrieben;
}

QString speicherort_waehlen(Hauptfenster& h) {
    auto* dialog = formular::dienste().dialog;
    if (!dialog) return QString();
    formular::Dateiauswahl a;
    a.startordner = h.zustand.projekt_startordner;
    // The suffix is appended as given: the files end in ".qtx-4-m", which every filter of
    // the open dialog shows.
    a.standard_endung = QStringLiteral("qtx-4-m");
    a.filter = h.text(279);
    a.muss_existieren = false;
    return dialog->datei_speichern(a);
}

bool speicherort_verweigert(Hauptfenster& h, const QString& pfad) {
    const QString ordner = pfad_von(pfad);
    if (!im_programmordner(pfad) && !ordner_schreibgeschuetzt(ordner)) return false;
    ablehnung_zeigen(h, ordner);
    return true;
}

bool speichern_unter_befehl(Hauptfenster& h) {
    if (!editoren::eingaben_uebernehmen(h)) return false;
    const QString pfad = speicherort_waehlen(h);
    if (pfad.isEmpty()) return false;

    const QString ordner = pfad_von(pfad);
    bool geschrieben = false;
    if (!speicherort_verweigert(h, pfad)) {
        h.bedienung_sperren();
        geschrieben = projekt_speichern(h, pfad, false);
        h.bedienung_freigeben();
        // The dialogs start where the user last chose a project.
        h.zustand.projekt_startordner = ordner;
        h.zustand.soundordner = ordner;
    }
    h.tabs_auffrischen();
    return geschrieben;
}

void dateibefehle_verbinden(Hauptfenster& h) {
    h.mnu_datei_oeffnen.bei_klick = [&h] { datei_oeffnen_befehl(h); };
    for (int i = 0; i < 8; ++i) h.mnu_datei_recent[i].bei_klick = [&h, i] { recent_befehl(h, i); };
    h.mnu_datei_speichern.bei_klick = [&h] { projekt_speichern_befehl(h); };
    h.mnu_datei_speichernunter.bei_klick = [&h] { speichern_unter_befehl(h); };
}

}  // namespace projekt
