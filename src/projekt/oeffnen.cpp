// Open, the recent-file commands and the unsaved-changes question they share with
// New and exit.

#include "projekt/dateibefehle.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"

#include <QDir>

namespace projekt {

using hauptfenster::Hauptfenster;

bool aenderungen_fragen(Hauptfenster& h) {
    if (!h.zustand.projekt_geaendert) return true;
    auto* dialog = formular::dienste().dialog;
    const QString frage = h.zustand.projektdatei.isEmpty()
                              ? h.text(272)
                              : h.text(273) + h.zustand.projektdatei + h.text(274);
    const auto antwort = dialog ? dialog->meldung(frage, h.text(271), formular::Symbol::Frage,
                                                  formular::Knoepfe::JaNeinAbbrechen)
                                : formular::Antwort::Abbrechen;
    if (antwort == formular::Antwort::Abbrechen) return false;
    // After Yes the command goes on only when the project was really written,
    // so a cancelled or failed save never loses the changes.
    if (antwort == formular::Antwort::Ja) return projekt_speichern_befehl(h);
    return true;
}

QString sd_backup_ordner(const Hauptfenster& h) {
    if (h.sd_laufwerk.isEmpty()) return QString();
    // A drive letter from Windows, or a mount root elsewhere.
    if (ist_laufwerksbuchstabe(h.sd_laufwerk)) return h.sd_laufwerk.left(1) + QStringLiteral(":\\backup\\");
    QString wurzel = h.sd_laufwerk;
    if (!wurzel.endsWith(QLatin1Char('/')) && !wurzel.endsWith(QLatin1Char('\\'))) wurzel += QLatin1Char('/');
    return wurzel + QStringLiteral("backup/");
}

void datei_oeffnen_befehl(Hauptfenster& h) {
    if (!aenderungen_fragen(h)) return;
    auto* dialog = formular::dienste().dialog;
    if (!dialog) return;
    formular::Dateiauswahl a;
    a.startordner = h.zustand.projekt_startordner;
    a.standard_endung = QStringLiteral("plk");
    a.filter = h.text(279);
    const QString datei = dialog->datei_oeffnen(a);
    if (datei.isEmpty()) return;
    const QString backup = sd_backup_ordner(h);
    if (!backup.isEmpty() && pfad_von(datei) == backup) {
        dialog->meldung(h.text(546) + QStringLiteral("\r\n\r\n") + h.text(547), QString(),
                        formular::Symbol::Fehler, formular::Knoepfe::Ok);
    } else {
        h.bedienung_sperren();
        projekt_laden(h, datei);
        h.bedienung_freigeben();
    }
    h.tabs_auffrischen();
}

void recent_befehl(Hauptfenster& h, int i) {
    if (i < 0 || i > 7) return;
    // Taken first: a save in the question may reorder the list.
    const QString datei = h.recent_liste[size_t(i)];
    if (!aenderungen_fragen(h)) return;
    QString aktuell = QDir::currentPath();
    if (!aktuell.endsWith(QLatin1Char('/'))) aktuell += QLatin1Char('/');
    h.zustand.projekt_startordner = aktuell;
    h.zustand.soundordner = aktuell;
    h.bedienung_sperren();
    projekt_laden(h, datei);
    h.bedienung_freigeben();
}

}  // namespace projekt
