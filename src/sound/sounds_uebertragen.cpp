#include "sound/sounds.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "sound/rohdatei.h"
#include "sound/sound_intern.h"

#include <QFile>
#include <QFileInfo>

namespace sound {

namespace {

constexpr int zeilen_max = 1000;             // a signature is far shorter
constexpr qint64 cfg_lesen_max = 1 << 20;    // 163 lines of that fit many times

bool geaendert(const Hauptfenster& h, int s) {
    const auto& slot = h.soundtabelle[s];
    return !slot.filename.isEmpty() && signatur(slot) != h.sound.sounds_cfg_alt[size_t(s)];
}

void bar_zeigen(Hauptfenster& h, int bar, int wert_label, int titel_label, bool sichtbar) {
    h.bar_fortschritt[bar].set_visible(sichtbar);
    h.lab_fortschritt[wert_label].set_visible(sichtbar);
    h.lab_fortschritt[titel_label].set_visible(sichtbar);
}

// The one error box of a failed run, then the status frame is cleared.
void fehlschlag(Hauptfenster& h, const Dateifehler& f) {
    meldung(fehlermeldung(h, f), QString(), Symbol::Fehler);
    h.lab_status.set_caption(QString());
    bar_zeigen(h, 1, 1, 3, false);
    h.uebertragung_fehler = -1;
}

}  // namespace

// Reads the lines of an old sounds.cfg into sounds_cfg_alt. It comes from a card or a
// controller: lines past 163 and lines too long to be a signature are ignored.
Dateifehler alte_signaturen_lesen(Hauptfenster& h, const QString& pfad, int& zeile) {
    if (const projekt::Ablagefehler a = projekt::lesbar_pruefen(h, pfad)) return dateifehler(a);
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return lesefehler(pfad, f.errorString());
    const QByteArray inhalt = f.read(cfg_lesen_max);
    if (f.error() != QFileDevice::NoError) return lesefehler(pfad, f.errorString());
    const bool abgeschnitten = !f.atEnd();
    qsizetype anfang = 0;
    zeile = 0;
    while (anfang < inhalt.size() && zeile < projekt::anzahl_slots) {
        qsizetype ende = anfang;
        while (ende < inhalt.size() && inhalt[ende] != '\r' && inhalt[ende] != '\n') ++ende;
        if (ende == inhalt.size() && abgeschnitten) break;  // the rest of a cut-off line
        ++zeile;
        if (ende - anfang <= zeilen_max)
            h.sound.sounds_cfg_alt[size_t(zeile)] =
                projekt::aus_ansi(QByteArrayView(inhalt).sliced(anfang, ende - anfang));
        if (ende < inhalt.size() && inhalt[ende] == '\r') ++ende;
        if (ende < inhalt.size() && inhalt[ende] == '\n') ++ende;
        anfang = ende;
    }
    return {};
}

// Writes the 163 lines in full or leaves the old file as it was.
Dateifehler signaturen_schreiben(const QString& pfad, const std::array<QString, projekt::anzahl_slots + 1>& zeilen,
                                 const std::optional<projekt::Karte>& karte) {
    QByteArray inhalt;
    for (int s = 1; s <= projekt::anzahl_slots; ++s) inhalt += projekt::in_ansi(zeilen[size_t(s)]) + "\r\n";
    return dateifehler(projekt::ganz_schreiben(pfad, inhalt, karte));
}

namespace {

struct Lauf {
    Hauptfenster& h;
    bool kabelweg;
    Kabelseite* kabel;
    QString ordner;  // card root or the run's private temporary folder
    std::optional<projekt::Karte> karte;  // the card, on the SD path

    // Deletes a file at the raw path with the status line naming it.
    bool loeschen(const QString& pfad) {
        h.lab_status.set_caption(h.text(457) + QStringLiteral(" '") + pfad + QLatin1Char('\''));
        projekt::warten(0);
        if (const Dateifehler f = datei_loeschen(pfad, karte)) {
            fehlschlag(h, f);
            return false;
        }
        return true;
    }

    // Puts sounds.cfg with these lines where the controller reads it.
    bool signaturdatei(const std::array<QString, projekt::anzahl_slots + 1>& zeilen) {
        const QString pfad = ordner + QStringLiteral("sounds.cfg");
        if (const Dateifehler f = signaturen_schreiben(pfad, zeilen, karte)) {
            fehlschlag(h, f);
            return false;
        }
        if (!kabelweg) return true;
        const bool gesendet = kabel->datei_senden(pfad);
        QFile::remove(pfad);
        if (!gesendet) {
            h.uebertragung_fehler = -1;
            return false;
        }
        projekt::warten(0.1);
        return true;
    }

    bool umwandeln(int s, const QString& ziel) {
        const auto& slot = h.soundtabelle[s];
        const QString name = projekt::dateiname_von(slot.filename);
        std::function<void(std::int64_t, std::int64_t)> vor_block;
        if (!kabelweg)
            vor_block = [&](std::int64_t nr, std::int64_t anzahl) {
                QString prozent = projekt::formatieren(double(nr) / double(anzahl) * 100, 1, 1);
                prozent.replace(QLatin1Char('.'), projekt::dezimaltrenner());
                h.lab_status.set_caption(h.text(285) + QStringLiteral(" '") + name +
                                         QStringLiteral("' (") + prozent + QStringLiteral("%)"));
                projekt::warten(0);
            };
        const Umwandlung u = wav_umwandeln(slot.filename, ziel, slot.volume, vor_block, karte);
        if (u.fehler) {
            fehlschlag(h, u.fehler);
            return false;
        }
        // A sound without data clips nothing.
        if (u.datengroesse > 0 && double(u.clips) * 100 / double(u.datengroesse) > 20) {
            const QString prozent = projekt::formatieren(double(u.clips) * 100 / double(u.datengroesse), 1, 0);
            meldung(h.text(336) + nl + h.text(337) + name + h.text(338) + prozent + h.text(92) + nl +
                        h.text(93) + nl + h.text(94),
                    h.text(335), Symbol::Warnung);
        }
        return true;
    }

    bool senden(int s, const QString& pfad) {
        h.lab_status.set_caption(h.text(581) + QLatin1Char('\'') +
                                 projekt::dateiname_von(h.soundtabelle[s].filename) + QLatin1Char('\''));
        bar_zeigen(h, 0, 0, 2, true);
        const bool gesendet = kabel->datei_senden(pfad);
        QFile::remove(pfad);
        bar_zeigen(h, 0, 0, 2, false);
        if (!gesendet) {
            h.uebertragung_fehler = -1;
            return false;
        }
        projekt::warten(0.1);
        return true;
    }

    void ausfuehren() {
        auto& alt = h.sound.sounds_cfg_alt;
        h.fehler_status = 60;
        for (auto& zeile : alt) zeile.clear();
        if (ordner.isEmpty()) {
            fehlschlag(h, {fehlernummer::pfad_nicht_gefunden,
                           kabelweg ? QStringLiteral("No temporary folder") : QStringLiteral("No SD card")});
            return;
        }

        // Old signatures.
        const QString cfg = ordner + QStringLiteral("sounds.cfg");
        if (kabelweg) {
            QFile::remove(cfg);
            const int code = kabel->datei_empfangen(QStringLiteral("sounds.cfg"), cfg);
            if (code != 0 && code != 507) {
                h.uebertragung_fehler = -1;
                return;
            }
        }
        bool alt_gelesen = false;
        int zeilen = 0;
        std::int64_t geaenderte_samples = 0;
        if (const QFileInfo fi(cfg); fi.exists() || fi.isSymLink()) {
            // A folder or a device of that name holds no signatures; a link on the card
            // is refused by the reader.
            if (fi.isFile() || (karte && fi.isSymLink())) {
                if (const Dateifehler f = alte_signaturen_lesen(h, cfg, zeilen)) {
                    fehlschlag(h, f);
                    return;
                }
                alt_gelesen = true;
                for (int s = 1; s <= zeilen; ++s)
                    if (geaendert(h, s))
                        geaenderte_samples += h.soundtabelle[s].samplezahl;
            }
            if (kabelweg) QFile::remove(cfg);
        }

        if (kabelweg && alt_gelesen && geaenderte_samples >= 1) {
            if (!kabel->zeit_bestaetigen(geaenderte_samples)) {
                h.uebertragung_fehler = -1;
                return;
            }
            auto& bar = h.bar_fortschritt[1];
            bar.set_geometrie({840, bar.oben(), 4695, bar.hoehe()});
            bar.set_wert(0);
            h.lab_fortschritt[1].set_caption(QStringLiteral("0 %"));
            bar_zeigen(h, 1, 1, 3, true);
        }

        // Until the run is complete, the card's sounds.cfg must not vouch for a slot whose
        // raw file is about to be replaced: a run that stops half-way would otherwise leave
        // a partial or different sound that a later run takes as unchanged.
        std::array<QString, projekt::anzahl_slots + 1> vorlaeufig = alt;
        bool zu_ersetzen = false;
        for (int s = 1; s <= projekt::anzahl_slots; ++s)
            if (geaendert(h, s) && !vorlaeufig[size_t(s)].isEmpty()) {
                vorlaeufig[size_t(s)].clear();
                zu_ersetzen = true;
            }
        h.fehler_status = 61;
        if (alt_gelesen && zu_ersetzen && !signaturdatei(vorlaeufig)) return;

        for (int s = 1; s <= projekt::anzahl_slots; ++s) {
            const QString roh = ordner + rohname(s);
            const QFileInfo fi(roh);
            // A dangling link counts: it goes like a file.
            const bool vorhanden = fi.exists() || fi.isSymLink();
            if (h.soundtabelle[s].filename.isEmpty()) {
                if (vorhanden && !loeschen(roh)) return;
                continue;
            }
            if (!geaendert(h, s)) continue;
            if (vorhanden && !loeschen(roh)) return;
            if (!umwandeln(s, roh)) return;
            if (kabelweg && !senden(s, roh)) return;
        }

        h.fehler_status = 62;
        std::array<QString, projekt::anzahl_slots + 1> neu;
        for (int s = 1; s <= projekt::anzahl_slots; ++s) neu[size_t(s)] = signatur(h.soundtabelle[s]);
        if (!signaturdatei(neu)) return;
        h.lab_status.set_caption(h.text(286) + nl);
    }
};

}  // namespace

QString fehlermeldung(const Hauptfenster& h, const Dateifehler& f) {
    const QString worte = projekt::ursache_text(h, f.ursache);
    return fehlermeldung(h, f.nummer, worte.isEmpty() ? f.text : f.text + nl + worte);
}

QString fehlermeldung(const Hauptfenster& h, int nummer, const QString& text) {
    QString t = QStringLiteral("State: ") + QString::number(h.fehler_status) + nl +
                QStringLiteral("Error: ") + QString::number(nummer) + nl + text;
    if (nummer == fehlernummer::zugriff_verweigert)
        t += nl + nl + h.text(449) + nl + h.text(450) + nl + h.text(451);
    return t;
}

bool sounds_frisch_pruefen(Hauptfenster& h) {
    // The change test compares fields of this moment: a check that stopped early left
    // fields of an earlier run behind.
    sounds_pruefen(h);
    if (h.sound.pruefung_vollstaendig) return true;
    h.uebertragung_fehler = -1;
    return false;
}

void gepruefte_sounds_uebertragen(Hauptfenster& h, std::int16_t wohin, Kabelseite* kabel) {
    const bool kabelweg = wohin == 1;
    h.uebertragung_fehler = 0;
    if (kabelweg && !kabel) {
        h.uebertragung_fehler = -1;
        return;
    }
    // The card's writes are held to the card of this moment.
    const projekt::Kartenlauf kartenlauf(h);
    const QString ordner = kabelweg ? projekt::temp_pfad() : projekt::karten_wurzel(h.sd_laufwerk);
    Lauf lauf{h, kabelweg, kabel, ordner, kabelweg ? std::nullopt : projekt::karte_fuer(h, ordner)};
    lauf.ausfuehren();
}

void sounds_uebertragen(Hauptfenster& h, std::int16_t wohin, Kabelseite* kabel) {
    h.uebertragung_fehler = 0;
    if (wohin == 1 && !kabel) {
        h.uebertragung_fehler = -1;
        return;
    }
    if (sounds_frisch_pruefen(h)) gepruefte_sounds_uebertragen(h, wohin, kabel);
}

}  // namespace sound
