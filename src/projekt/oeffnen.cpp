// Open, the recent-file commands and the unsaved-changes question they share with
// New and exit.

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/soundmodul.h"

#include <QDir>

namespace hauptfenster {

bool Hauptfenster::aenderungen_fragen() {
    if (!zustand.projekt_geaendert) return true;
    auto* dialog = formular::dienste().dialog;
    const QString frage = zustand.projektdatei.isEmpty()
                              ? text(272)
                              : text(273) + zustand.projektdatei + text(274);
    const auto antwort = dialog ? dialog->meldung(frage, text(271), formular::Symbol::Frage,
                                                  formular::Knoepfe::JaNeinAbbrechen)
                                : formular::Antwort::Abbrechen;
    if (antwort == formular::Antwort::Abbrechen) return false;
    // After Yes the command goes on only when the project was really written,
    // so a cancelled or failed save never loses the changes.
    if (antwort == formular::Antwort::Ja) return projekt_speichern_befehl();
    return true;
}

QString Hauptfenster::sd_backup_ordner() const {
    if (sd_laufwerk.isEmpty()) return QString();
    // A drive letter from Windows, or a mount root elsewhere.
    if (projekt::ist_laufwerksbuchstabe(sd_laufwerk)) return sd_laufwerk.left(1) + QStringLiteral(":\\backup\\");
    QString wurzel = sd_laufwerk;
    if (!wurzel.endsWith(QLatin1Char('/')) && !wurzel.endsWith(QLatin1Char('\\'))) wurzel += QLatin1Char('/');
    return wurzel + QStringLiteral("backup/");
}

void Hauptfenster::datei_oeffnen_befehl() {
    if (!aenderungen_fragen()) return;
    auto* dialog = formular::dienste().dialog;
    if (!dialog) return;
    formular::Dateiauswahl a;
    a.startordner = zustand.projekt_startordner;
    a.standard_endung = QStringLiteral("plk");
    a.filter = text(279);
    const QString datei = dialog->datei_oeffnen(a);
    if (datei.isEmpty()) return;
    const QString backup = sd_backup_ordner();
    if (!backup.isEmpty() && projekt::pfad_von(datei) == backup) {
        dialog->meldung(text(546) + QStringLiteral("\r\n\r\n") + text(547), QString(),
                        formular::Symbol::Fehler, formular::Knoepfe::Ok);
    } else {
        bedienung_sperren();
        projekt_laden(datei);
        bedienung_freigeben();
    }
    tabs_auffrischen();
}

void Hauptfenster::recent_befehl(int i) {
    if (i < 0 || i > 7) return;
    // Taken first: a save in the question may reorder the list.
    const QString datei = recent_liste[size_t(i)];
    if (!aenderungen_fragen()) return;
    QString aktuell = QDir::currentPath();
    if (!aktuell.endsWith(QLatin1Char('/'))) aktuell += QLatin1Char('/');
    zustand.projekt_startordner = aktuell;
    zustand.soundordner = aktuell;
    bedienung_sperren();
    projekt_laden(datei);
    bedienung_freigeben();
}

}  // namespace hauptfenster
