/*
 * Gives the sequence editors their file dialogs and file access, each failure told in an error
 * box. exportpfad and importpfad open the save and open dialogs in the folder last used. schreiben
 * writes bytes, and zeilen_lesen reads a file back as lines. exportieren and importieren chain
 * these steps; the caller supplies the text to write or the check of the lines read. The shared
 * state is h.zustand.sequenz_ordner, set after a successful write or, through gelesen, once the
 * caller has applied an import.
 */
#include "editoren/sequenzdateien.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"

#include <QFile>
#include <QRegularExpression>

namespace editoren::sequenzdateien {

using hauptfenster::Hauptfenster;

namespace {

// A sequence file holds at most 38 short lines; anything far larger is none.
constexpr qint64 groesste_datei = 1 << 20;

void melden(Hauptfenster& h, const QString& text, int titel) {
    formular::meldung(text, h.text(titel), formular::Symbol::Fehler);
}

formular::Dateiauswahl auswahl(Hauptfenster& h, const QString& endung, int filtertext) {
    formular::Dateiauswahl a;
    a.startordner = h.zustand.sequenz_ordner;
    a.standard_endung = endung;
    a.filter = h.text(filtertext);
    a.dateiname.clear();
    return a;
}

}  // namespace

QString exportpfad(Hauptfenster& h, const QString& endung, int filtertext) {
    auto* d = formular::dienste().dialog;
    // Without a dialog service there is nothing to ask, so the export gives an empty path, as on
    // cancel.
    if (!d) return QString();
    formular::Dateiauswahl a = auswahl(h, endung, filtertext);
    a.muss_existieren = false;
    const QString pfad = d->datei_speichern(a);
    if (pfad.isEmpty()) return QString();
    const QString ordner = projekt::pfad_von(pfad);
    if (projekt::ordner_schreibgeschuetzt(ordner) && !pfad.contains(QStringLiteral("Desktop"))) {
        projekt::ablehnung_zeigen(h, ordner);
        return QString();
    }
    return pfad;
}

QString importpfad(Hauptfenster& h, const QString& endung, int filtertext) {
    auto* d = formular::dienste().dialog;
    if (!d) return QString();
    return d->datei_oeffnen(auswahl(h, endung, filtertext));
}

bool schreiben(Hauptfenster& h, const QString& pfad, const QByteArray& inhalt) {
    // ganz_schreiben's Ablagefehler tests true on failure; the message names the path, then the
    // cause in words, or the error's own line when ursache_text gives none.
    if (const projekt::Ablagefehler f = projekt::ganz_schreiben(h, pfad, inhalt)) {
        const QString worte = projekt::ursache_text(h, f);
        melden(h, h.text(292) + pfad + h.text(740) + QStringLiteral("\r\n\r\n") + (worte.isEmpty() ? f.zeile() : worte),
               275);
        return false;
    }
    h.zustand.sequenz_ordner = projekt::pfad_von(pfad);
    return true;
}

std::optional<QStringList> zeilen_lesen(Hauptfenster& h, const QString& pfad) {
    QFile f(pfad);
    QByteArray inhalt;
    // A FIFO or a device would block the read.
    bool ok = !projekt::lesbar_pruefen(h, pfad) && f.open(QIODevice::ReadOnly) && f.size() <= groesste_datei;
    if (ok) {
        // One byte beyond the limit is asked for, so a file that grew after the size check still
        // reads as too large and is refused.
        inhalt = f.read(groesste_datei + 1);
        ok = f.error() == QFileDevice::NoError && inhalt.size() <= groesste_datei;
    }
    if (!ok) {
        melden(h, h.text(292) + pfad + h.text(737), 297);
        return std::nullopt;
    }
    // CR LF is tried first so it counts as one line end, not two; a closing line end leaves an
    // empty last entry.
    static const QRegularExpression zeilenende(QStringLiteral("\r\n|\r|\n"));
    return projekt::aus_ansi(inhalt).split(zeilenende);
}

void ablehnen(Hauptfenster& h, const QString& pfad, int zeile) {
    melden(h, h.text(292) + pfad + h.text(738) + QStringLiteral("\r\n\r\n") + h.text(739) +
                  QLatin1Char(' ') + QString::number(zeile),
           297);
}

void exportieren(Hauptfenster& h, const QString& endung, int filtertext, const std::function<QString()>& text) {
    const QString pfad = exportpfad(h, endung, filtertext);
    if (pfad.isEmpty()) return;
    schreiben(h, pfad, projekt::in_ansi(text()));
}

QString importieren(Hauptfenster& h, const QString& endung, int filtertext,
                    const std::function<int(const QStringList&)>& lesen) {
    const QString pfad = importpfad(h, endung, filtertext);
    if (pfad.isEmpty()) return QString();
    const auto zeilen = zeilen_lesen(h, pfad);
    if (!zeilen) return QString();
    // lesen returns 0 when every line fits; sequenz_ordner is left alone here, so the caller runs
    // gelesen once it has applied the lines.
    if (const int fehler = lesen(*zeilen)) {
        ablehnen(h, pfad, fehler);
        return QString();
    }
    return pfad;
}

void gelesen(Hauptfenster& h, const QString& pfad) { h.zustand.sequenz_ordner = projekt::pfad_von(pfad); }

QStringList felder(const QString& zeile) {
    QStringList f = zeile.split(QLatin1Char('\t'));
    // Only one trailing empty field goes: "a\tb\t" gives a and b, "a\t\t" keeps a and one empty
    // field, and an empty line stays a single empty field.
    if (f.size() > 1 && f.back().isEmpty()) f.removeLast();
    return f;
}

std::optional<int> ganzzahl(const QString& text) {
    // No sign and no decimals are accepted, so "-3" and "1.0" give nothing, and the largest value,
    // 999999, fits an int.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,6})\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

}  // namespace editoren::sequenzdateien
