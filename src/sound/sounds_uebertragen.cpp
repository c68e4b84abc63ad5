#include "sound/sounds.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "sound/kartenplan.h"
#include "sound/rohdatei.h"
#include "sound/sound_intern.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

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

// The most bytes a slot's raw sound takes. At 44100 Hz its sample count can be one short
// of what the conversion gives (a lone value at the end is used twice); at 22050 Hz it
// never is.
std::int64_t rohbytes_hoechstens(const projekt::Soundslot& slot) {
    return 2 * (std::int64_t(slot.samplezahl) + (slot.abtastrate == 44100 ? 1 : 0));
}

QByteArray signaturbytes(const std::array<QString, projekt::anzahl_slots + 1>& zeilen) {
    QByteArray inhalt;
    for (int s = 1; s <= projekt::anzahl_slots; ++s) inhalt += projekt::in_ansi(zeilen[size_t(s)]) + "\r\n";
    return inhalt;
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
    return dateifehler(projekt::ganz_schreiben(pfad, signaturbytes(zeilen), karte));
}

namespace {

// The card's runner shows the progress (vor_block); over the cable the send shows its own.
Dateifehler umwandeln_melden(Hauptfenster& h, int s, const QString& ziel, const std::optional<projekt::Karte>& karte,
                             const std::function<void(std::int64_t, std::int64_t)>& vor_block) {
    const auto& slot = h.soundtabelle[s];
    const QString name = projekt::dateiname_von(slot.filename);
    const Umwandlung u = wav_umwandeln(slot.filename, ziel, slot.volume, vor_block, karte);
    if (u.fehler) return u.fehler;
    // A sound without data clips nothing.
    if (u.datengroesse > 0 && double(u.clips) * 100 / double(u.datengroesse) > 20) {
        const QString prozent = projekt::formatieren(double(u.clips) * 100 / double(u.datengroesse), 1, 0);
        meldung(h.text(336) + nl + h.text(337) + name + h.text(338) + prozent + h.text(92) + nl + h.text(93) + nl +
                    h.text(94),
                h.text(335), Symbol::Warnung);
    }
    return {};
}

}  // namespace

Dateifehler sound_umwandeln(Hauptfenster& h, int s, const QString& ziel, const std::optional<projekt::Karte>& karte,
                            const std::function<void(std::int64_t, std::int64_t)>& vor_block) {
    return umwandeln_melden(h, s, ziel, karte, vor_block);
}

namespace {

using Zeilen = std::array<QString, projekt::anzahl_slots + 1>;

struct Lauf {
    Hauptfenster& h;
    bool kabelweg;
    Kabelseite* kabel;
    QString ordner;  // card root or the run's private temporary folder
    std::optional<projekt::Karte> karte;  // the card, on the SD path
    std::int64_t block = 0;  // the card's allocation unit; 0 when its room is not known
    bool leer = false;       // planned for the card as it will be once formatted

    // What the old sounds.cfg told (alte_lesen).
    bool alt_gelesen = false;
    std::int64_t geaenderte_samples = 0;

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
    bool signaturdatei(const Zeilen& zeilen) {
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
        if (const Dateifehler f = umwandeln_melden(h, s, ziel, karte, {})) {
            fehlschlag(h, f);
            return false;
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

    // The old signatures into sounds_cfg_alt. False when the run stops here (reported).
    bool alte_lesen() {
        auto& alt = h.sound.sounds_cfg_alt;
        h.fehler_status = 60;
        for (auto& zeile : alt) zeile.clear();
        if (ordner.isEmpty()) {
            fehlschlag(h, {fehlernummer::pfad_nicht_gefunden,
                           kabelweg ? QStringLiteral("No temporary folder") : QStringLiteral("No SD card")});
            return false;
        }
        const QString cfg = ordner + QStringLiteral("sounds.cfg");
        if (kabelweg) {
            QFile::remove(cfg);
            const int code = kabel->datei_empfangen(QStringLiteral("sounds.cfg"), cfg);
            if (code != 0 && code != 507) {
                h.uebertragung_fehler = -1;
                return false;
            }
        }
        int zeilen = 0;
        if (const QFileInfo fi(cfg); fi.exists() || fi.isSymLink()) {
            // A folder or a device of that name holds no signatures; a link on the card
            // is refused by the reader.
            if (fi.isFile() || (karte && fi.isSymLink())) {
                if (const Dateifehler f = alte_signaturen_lesen(h, cfg, zeilen)) {
                    fehlschlag(h, f);
                    return false;
                }
                alt_gelesen = true;
                for (int s = 1; s <= zeilen; ++s)
                    if (geaendert(h, s)) geaenderte_samples += h.soundtabelle[s].samplezahl;
            }
            if (kabelweg) QFile::remove(cfg);
        }
        return true;
    }

    // A changed slot is converted again; on the card also one whose raw file is not there
    // (deleted by hand, or a card from elsewhere): the card must hold every sound it names.
    bool umzuwandeln(int s) const {
        if (h.soundtabelle[s].filename.isEmpty()) return false;
        if (geaendert(h, s)) return true;
        if (kabelweg) return false;
        if (leer) return true;
        const QFileInfo fi(ordner + rohname(s));
        return !fi.isFile() || fi.isSymLink();
    }

    // Until the run is complete, the card's sounds.cfg must not vouch for a slot whose
    // raw file is about to be replaced: a run that stops half-way would otherwise leave
    // a different sound that a later run takes as unchanged. Empty when nothing is to go.
    std::optional<Zeilen> vorlaeufig() const {
        if (!alt_gelesen) return std::nullopt;
        Zeilen z = h.sound.sounds_cfg_alt;
        bool zu_ersetzen = false;
        for (int s = 1; s <= projekt::anzahl_slots; ++s)
            if (umzuwandeln(s) && !z[size_t(s)].isEmpty()) {
                z[size_t(s)].clear();
                zu_ersetzen = true;
            }
        if (!zu_ersetzen) return std::nullopt;
        return z;
    }

    Zeilen neue() const {
        Zeilen z;
        for (int s = 1; s <= projekt::anzahl_slots; ++s) z[size_t(s)] = signatur(h.soundtabelle[s]);
        return z;
    }

    // The changed slots in the order they are converted: by slot, or on a card whose
    // room is known by the room they take. A new raw file stands beside the old one until
    // it is whole, so the sounds that give room back go first, the smallest first, then
    // those that take more, the largest old one first: no other order needs less room at
    // its fullest moment.
    std::vector<int> folge() const {
        struct Wechsel {
            int slot;
            std::int64_t neu, alt;
        };
        std::vector<Wechsel> w;
        for (int s = 1; s <= projekt::anzahl_slots; ++s) {
            if (!umzuwandeln(s)) continue;
            std::int64_t neu = 0, alt = 0;
            if (!kabelweg && block > 0) {
                const Kartenplan runden(block, leer);
                neu = runden.belegt(rohbytes_hoechstens(h.soundtabelle[s]));
                alt = runden.belegt(runden.groesse(ordner + rohname(s)));
            }
            w.push_back({s, neu, alt});
        }
        std::stable_sort(w.begin(), w.end(), [](const Wechsel& a, const Wechsel& b) {
            const bool a_gibt = a.neu <= a.alt, b_gibt = b.neu <= b.alt;
            if (a_gibt != b_gibt) return a_gibt;
            return a_gibt ? a.neu < b.neu : a.alt > b.alt;
        });
        std::vector<int> f;
        for (const Wechsel& x : w) f.push_back(x.slot);
        return f;
    }

    // Leftovers in the temporary folder.
    bool leere_loeschen() {
        for (int s = 1; s <= projekt::anzahl_slots; ++s) {
            if (!h.soundtabelle[s].filename.isEmpty()) continue;
            const QString roh = ordner + rohname(s);
            const QFileInfo fi(roh);
            if ((fi.exists() || fi.isSymLink()) && !loeschen(roh)) return false;
        }
        return true;
    }

    // Over the cable: every changed sound converted into the temporary folder and sent.
    void senden_alle() {
        if (!alte_lesen()) return;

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

        if (kabelweg && !kabel->vor_erster_aenderung()) {
            h.uebertragung_fehler = -1;
            return;
        }
        h.fehler_status = 61;
        if (const auto z = vorlaeufig(); z && !signaturdatei(*z)) return;

        if (!leere_loeschen()) return;
        for (int s : folge()) {
            const QString roh = ordner + rohname(s);
            const QFileInfo fi(roh);
            if ((fi.exists() || fi.isSymLink()) && !loeschen(roh)) return;
            if (!umwandeln(s, roh) || !senden(s, roh)) return;
        }

        h.fehler_status = 62;
        if (!signaturdatei(neue())) return;
        h.lab_status.set_caption(h.text(286) + nl);
    }
};

Lauf kartenlauf_fuer(Hauptfenster& h) {
    const QString ordner = projekt::karten_wurzel(h.sd_laufwerk);
    const auto platz = kartenplatz(h);
    return Lauf{h, false, nullptr, ordner, projekt::karte_fuer(h, ordner), platz ? std::max<std::int64_t>(platz->block, 1) : 0};
}

}  // namespace

namespace {

QString fehlerbox(const Hauptfenster& h, int nummer, const QString& text, bool schreibschutz) {
    QString t = QStringLiteral("State: ") + QString::number(h.fehler_status) + nl +
                QStringLiteral("Error: ") + QString::number(nummer) + nl + text;
    if (schreibschutz) t += nl + nl + h.text(449) + nl + h.text(450) + nl + h.text(451);
    return t;
}

}  // namespace

QString fehlermeldung(const Hauptfenster& h, const Dateifehler& f) {
    if (!f.ursache) return fehlermeldung(h, f.nummer, f.text);
    // The file layer knows what the system said: the write-protect hint only where it
    // said the volume is read-only, never for a refused name or a folder's permissions.
    const QString worte = projekt::ursache_text(h, f.ursache);
    return fehlerbox(h, f.nummer, worte.isEmpty() ? f.text : f.text + nl + worte,
                     f.ursache.grund == formular::Dateigrund::Nurlesbar);
}

QString fehlermeldung(const Hauptfenster& h, int nummer, const QString& text) {
    return fehlerbox(h, nummer, text, nummer == fehlernummer::zugriff_verweigert);
}

bool sounds_frisch_pruefen(Hauptfenster& h) {
    // The change test compares fields of this moment: a check that stopped early left
    // fields of an earlier run behind.
    sounds_pruefen(h);
    if (h.sound.pruefung_vollstaendig) return true;
    h.uebertragung_fehler = -1;
    return false;
}

bool sounds_einplanen(Hauptfenster& h, Kartenschreiben& k) {
    const projekt::Kartenlauf kartenlauf(h);
    Lauf lauf = kartenlauf_fuer(h);
    lauf.leer = k.leer;
    if (k.leer) {
        // The formatted card holds no sounds.cfg: every sound goes onto it.
        h.fehler_status = 60;
        for (auto& zeile : h.sound.sounds_cfg_alt) zeile.clear();
    } else if (!lauf.alte_lesen()) {
        return false;
    }
    const auto schritt = [](int zustand, const QString& name, const QByteArray& inhalt) {
        Kartenschritt s{Kartenschritt::Art::datei, steuergeraet, zustand, name};
        s.inhalt = inhalt;
        s.bytes = inhalt.size();
        return s;
    };
    const QString cfg = QStringLiteral("sounds.cfg");
    // Until the sounds are whole, sounds.cfg vouches for none that is to be replaced.
    if (const auto z = lauf.vorlaeufig()) k.hinzu(schritt(61, cfg, signaturbytes(*z)));
    // Each new raw file takes the old one's place only once it is whole.
    for (int s : lauf.folge()) {
        Kartenschritt u{Kartenschritt::Art::umwandeln, steuergeraet, 61, rohname(s)};
        u.slot = s;
        u.bytes = rohbytes_hoechstens(h.soundtabelle[s]);
        k.hinzu(u);
    }
    k.hinzu(schritt(62, cfg, signaturbytes(lauf.neue())));
    return true;
}

void leere_einplanen(Hauptfenster& h, Kartenschreiben& k) {
    if (k.leer) return;
    const QString w = projekt::karten_wurzel(h.sd_laufwerk);
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        if (!h.soundtabelle[s].filename.isEmpty()) continue;
        const QFileInfo fi(w + rohname(s));
        // A dangling link counts: it goes like a file.
        if (fi.exists() || fi.isSymLink()) k.hinzu({Kartenschritt::Art::loeschen, steuergeraet, 63, rohname(s)});
    }
}

void sounds_uebertragen(Hauptfenster& h, std::int16_t wohin, Kabelseite* kabel) {
    h.uebertragung_fehler = 0;
    if (wohin == 1 && !kabel) {
        h.uebertragung_fehler = -1;
        return;
    }
    if (!sounds_frisch_pruefen(h)) return;
    // The writes are held to the card or the controller of this moment.
    const projekt::Kartenlauf kartenlauf(h);
    if (wohin == 1) {
        Lauf{h, true, kabel, projekt::temp_pfad(), std::nullopt}.senden_alle();
        return;
    }
    Kartenschreiben k;
    if (!sounds_einplanen(h, k)) return;
    leere_einplanen(h, k);
    if (schritte_ausfuehren(h, k, steuergeraet)) h.lab_status.set_caption(h.text(286) + nl);
}

}  // namespace sound
