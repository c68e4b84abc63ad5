#include "sound/sd_sicherung.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/dateibefehle.h"
#include "projekt/ganzdatei.h"
#include "projekt/ini_datei.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"
#include "sound/kartenplan.h"
#include "sound/sd_karte.h"
#include "sound/sound_intern.h"
#include "sound/sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace sound {

namespace {

constexpr qint64 block_max = 16 * 1024 * 1024;

QString dreistellig(int s) { return QString::number(s).rightJustified(3, u'0'); }

void le(QByteArray& a, std::uint32_t wert, int bytes) {
    for (int i = 0; i < bytes; ++i) a += char((wert >> (8 * i)) & 0xFF);
}

// A file or a link of that name (a dangling link counts: it would be replaced too).
bool vorhanden(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.exists() || fi.isSymLink();
}

// Reserved device names of Windows, which a file name must not take before its first point.
bool geraetename(const QString& name) {
    QString stamm = name.section(QLatin1Char('.'), 0, 0);
    while (stamm.endsWith(QLatin1Char(' '))) stamm.chop(1);
    stamm = stamm.toUpper();
    static const QStringList feste{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL")};
    if (feste.contains(stamm)) return true;
    return stamm.size() == 4 && (stamm.startsWith(QLatin1String("COM")) || stamm.startsWith(QLatin1String("LPT"))) &&
           stamm[3] >= QLatin1Char('1') && stamm[3] <= QLatin1Char('9');
}

using Zeilen = std::array<QString, projekt::anzahl_slots + 1>;

// The lines of the backup's sounds.cfg. A slot kept under another name than its file's
// (the names the backup's project copy gives the sounds) has that name in its line too:
// when the name changes, the file under the new name is not yet this slot's sound.
Zeilen backup_signaturen(const Hauptfenster& h, const Zeilen& namen) {
    Zeilen neu;
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        const projekt::Soundslot& slot = h.soundtabelle[s];
        neu[size_t(s)] = signatur(slot);
        if (namen[size_t(s)] != projekt::dateiname_von(slot.filename))
            neu[size_t(s)] += QLatin1Char(' ') + namen[size_t(s)];
    }
    return neu;
}

// The project copy the silent save writes into `ordner`; nullopt when it cannot be made
// (the save reports why when it runs).
std::optional<QByteArray> kopie_bytes(Hauptfenster& h, const QString& ordner) {
    const int schritt = h.fehler_status;
    std::optional<QByteArray> b;
    try {
        b = projekt::projekt_dokument(h, ordner, true).als_bytes();
    } catch (const std::exception&) {
    }
    h.fehler_status = schritt;
    return b;
}

qint64 kopiegroesse(Hauptfenster& h, const QString& ordner) {
    const auto b = kopie_bytes(h, ordner);
    return b ? b->size() : 0;
}

}  // namespace

QByteArray wav_kopf(std::uint32_t laenge) {
    QByteArray a;
    a.reserve(44);
    a += "RIFF";
    le(a, laenge + 36, 4);
    a += "WAVEfmt ";
    le(a, 16, 4);     // format block
    le(a, 1, 2);      // PCM
    le(a, 1, 2);      // one channel
    le(a, 22050, 4);  // samples per second
    le(a, 44100, 4);  // bytes per second
    le(a, 2, 2);      // bytes per frame
    le(a, 16, 2);     // bits per sample
    a += "data";
    le(a, laenge, 4);
    return a;
}

QString importname(const QString& filename) {
    const QString name = filename.mid(qMax(filename.lastIndexOf(QLatin1Char('\\')), filename.lastIndexOf(QLatin1Char('/'))) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char(':')))
        return QString();
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return QString();
    if (geraetename(name)) return QString();
    return name;
}

Dateifehler wav_aus_roh(const QString& roh, const QString& ziel, const std::optional<projekt::Karte>& karte) {
    if (const projekt::Ablagefehler f = projekt::lesbar_pruefen(karte, roh)) return dateifehler(f);
    QFile quelle(roh);
    if (!quelle.open(QIODevice::ReadOnly)) return lesefehler(roh, quelle.errorString());
    const qint64 laenge = quelle.size();
    if (laenge > roh_max)
        return {fehlernummer::ungueltiges_format, QStringLiteral("Too long for a WAV file: ") + QDir::toNativeSeparators(roh)};
    // A link of that name in the user's folder is replaced, never written through: the
    // name came from the card.
    projekt::Ganzdatei temp(ziel, std::nullopt, projekt::Ganzdatei::Verknuepfung::ersetzen);
    temp.schreiben(wav_kopf(std::uint32_t(laenge)));
    qint64 kopiert = 0;
    while (!temp.fehler() && kopiert < laenge) {
        projekt::warten(0);
        const QByteArray block = quelle.read(qMin(block_max, laenge - kopiert));
        if (block.isEmpty()) return lesefehler(roh, quelle.errorString());
        temp.schreiben(block);
        kopiert += block.size();
    }
    temp.abschliessen();
    return dateifehler(temp.fehler());
}

void projektkopie_einplanen(Hauptfenster& h, Kartenschreiben& k) {
    const QString wurzel = sd_wurzel(h);
    if (wurzel.isEmpty()) return;
    // The copy of this moment, beside the image built for config.cfg; written as one file
    // of the card, so that its box can say what the card holds then.
    Kartenschritt kopie{Kartenschritt::Art::projekt, projektkopie, 300, QStringLiteral("projekt.bak")};
    if (auto b = kopie_bytes(h, wurzel)) {
        kopie.art = Kartenschritt::Art::datei;
        kopie.inhalt = std::move(*b);
    }
    kopie.bytes = kopie.inhalt.size();
    k.hinzu(kopie);
}

void sicherung_einplanen(Hauptfenster& h, Kartenschreiben& k) {
    // Reported by the run, which knows whether the controller's files went onto the card.
    auto gescheitert = [&k](int zustand, const Dateifehler& f) {
        k.sicherung_gescheitert = true;
        k.sicherung_zustand = zustand;
        k.sicherung_fehler = f;
    };
    const QString wurzel = sd_wurzel(h);
    if (wurzel.isEmpty()) return gescheitert(300, {fehlernummer::pfad_nicht_gefunden, QStringLiteral("No SD card")});
    const QString ordner = QStringLiteral("backup/");
    // A link of that name would take the copies and the deletions below off the card:
    // the folder step refuses it.
    k.hinzu({Kartenschritt::Art::ordner, sicherung, 300, QStringLiteral("backup")});

    // The backup's own signatures decide what is copied.
    auto& alt = h.sound.sounds_cfg_alt;
    for (auto& zeile : alt) zeile.clear();
    const QString cfg = wurzel + ordner + QStringLiteral("sounds.cfg");
    // A folder of that name holds no signatures (writing them fails); a link is refused
    // by the reader.
    if (const QFileInfo fi(cfg); !k.leer && (fi.isFile() || fi.isSymLink())) {
        int zeilen = 0;
        h.fehler_status = 301;
        if (const Dateifehler f = alte_signaturen_lesen(h, cfg, zeilen)) return gescheitert(301, f);
    }

    const auto namen = projekt::kartennamen(h.soundtabelle);
    const auto neu = backup_signaturen(h, namen);
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        const projekt::Soundslot& slot = h.soundtabelle[s];
        if (slot.filename.isEmpty() || neu[size_t(s)] == alt[size_t(s)]) continue;
        Kartenschritt kopie{Kartenschritt::Art::kopieren, sicherung, 302, ordner + namen[size_t(s)]};
        kopie.quelle = slot.filename;
        kopie.bytes = QFileInfo(slot.filename).size();
        k.hinzu(kopie);
    }

    Kartenschritt signaturen{Kartenschritt::Art::datei, sicherung, 303, ordner + QStringLiteral("sounds.cfg")};
    for (int s = 1; s <= projekt::anzahl_slots; ++s) signaturen.inhalt += projekt::in_ansi(neu[size_t(s)]) + "\r\n";
    signaturen.bytes = signaturen.inhalt.size();
    k.hinzu(signaturen);

    // Project files of the earlier sound module would be taken for this project's copy.
    // A backup that is a link is refused by the folder step: the folder behind it is
    // not even listed.
    const auto karte = projekt::karte_fuer(h, wurzel);
    if (!k.leer && !(karte && projekt::karte_pruefen(*karte, wurzel + ordner))) {
        const QDir d(wurzel + ordner);
        for (const QString& name : d.entryList({QStringLiteral("*.plk")}, QDir::Files | QDir::System | QDir::Hidden)) {
            Kartenschritt weg{Kartenschritt::Art::loeschen, sicherung, 304, ordner + name};
            weg.fehler_egal = true;
            k.hinzu(weg);
        }
    }

    // A project never saved has no file name to keep its copy under.
    const QString projektname = projekt::dateiname_von(h.zustand.projektdatei);
    if (!projektname.isEmpty()) {
        Kartenschritt kopie{Kartenschritt::Art::projekt, sicherung, 304, ordner + projektname};
        kopie.bytes = kopiegroesse(h, wurzel + ordner);
        k.hinzu(kopie);
    }
}

bool sd_backup_schreiben(Hauptfenster& h) {
    Kartenschreiben k;
    sicherung_einplanen(h, k);
    // The status line shows the copies' progress meanwhile, then what it showed before.
    const QString status = h.lab_status.caption();
    if (!schritte_ausfuehren(h, k, sicherung)) return false;
    h.lab_status.set_caption(status);
    h.fehler_status = 305;
    return true;
}

bool sd_projekt_sichern(Hauptfenster& h) {
    Kartenschreiben k;
    projektkopie_einplanen(h, k);
    sicherung_einplanen(h, k);
    const QString status = h.lab_status.caption();
    if (!schritte_ausfuehren(h, k, projektkopie | sicherung)) return false;
    h.lab_status.set_caption(status);
    h.fehler_status = 305;
    return true;
}

void sd_projekt_importieren(Hauptfenster& h) {
    // The last import's outcome does not stand for this one, whatever becomes of it.
    sd_hinweis_loeschen(h, Sdhinweis::import);
    const QString wurzel = sd_wurzel(h);
    const QString bak = wurzel + QStringLiteral("projekt.bak");
    const QString nicht_moeglich = h.text(704);
    const auto karte = projekt::karte_fuer(h, bak);
    const projekt::Ablagefehler bak_lesbar = wurzel.isEmpty() ? projekt::Ablagefehler{formular::Dateigrund::Fehlt, bak, {}, false}
                                                              : projekt::lesbar_pruefen(karte, bak);
    if (bak_lesbar) {
        // Not there is the plain case; anything else in its place is named.
        QString text = nicht_moeglich + QStringLiteral("!");
        if (bak_lesbar.grund != formular::Dateigrund::Fehlt) text += nl + nl + projekt::fehlertext(h, bak_lesbar);
        meldung(text, QString(), Symbol::Fehler);
        return;
    }
    const projekt::IniDatei kopie = QFileInfo(bak).size() <= projekt::groesste_projektdatei
                                        ? projekt::IniDatei::lesen(bak, projekt::Kodierung::Ansi)
                                        : projekt::IniDatei();
    // Projects of the earlier sound module are not imported.
    const QString version = kopie.wert(QStringLiteral("SOUNDMODUL"), QStringLiteral("VERSION"));
    if (!version.startsWith(QLatin1String("QTX-4-M "), Qt::CaseInsensitive)) {
        meldung(nicht_moeglich + QStringLiteral("!"), QString(), Symbol::Fehler);
        h.lab_status.set_caption(nicht_moeglich + QStringLiteral("."));
        return;
    }
    // The import replaces the open project.
    if (!projekt::aenderungen_fragen(h)) return;
    const QString pfad = projekt::speicherort_waehlen(h);
    if (pfad.isEmpty() || projekt::speicherort_verweigert(h, pfad)) return;
    const QString ordner = projekt::pfad_von(pfad);

    // The names come from the card: only plain file names are written, and only into the
    // chosen folder. A slot whose name is none, or whose raw sound the WAV check would
    // refuse (too long for its header, a link, no regular file), is named at the end and
    // left without a sound in the copy. Nothing is written before all are looked at.
    struct Ziel {
        int slot;
        QString name;
    };
    std::vector<Ziel> ziele;
    QStringList nicht_importiert;
    projekt::IniDatei neu = kopie;
    bool geaendert = false;
    projekt::Ablagefehler fehlt;  // a raw sound missing on the card ends the import
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        const QString abschnitt = QStringLiteral("SOUND") + dreistellig(s);
        const QString filename = kopie.wert(abschnitt, QStringLiteral("FILENAME"), QString(), projekt::puffer_lang);
        if (filename.isEmpty()) continue;
        QString name = importname(filename);
        QString warum;
        // Nor may a WAV take the place of the project file itself.
        if (name.compare(projekt::dateiname_von(pfad), Qt::CaseInsensitive) == 0) name.clear();
        const QString roh = wurzel + rohname(s);
        if (const projekt::Ablagefehler f = projekt::lesbar_pruefen(karte, roh)) {
            if (f.grund == formular::Dateigrund::Fehlt) {
                if (!name.isEmpty() && !fehlt) fehlt = f;
            } else {
                name.clear();
                warum = projekt::fehlertext(h, f);
            }
        } else if (QFileInfo(roh).size() > roh_max) {
            name.clear();
        }
        if (name.isEmpty())
            nicht_importiert << dreistellig(s) + QStringLiteral(": ") + filename +
                                    (warum.isEmpty() ? QString() : QStringLiteral(" (") + warum.replace(nl, QStringLiteral(" ")) + u')');
        if (name != filename) {
            neu.setzen(abschnitt, QStringLiteral("FILENAME"), name);
            geaendert = true;
        }
        if (name.isEmpty()) continue;
        ziele.push_back({s, name});
        // The raw sound carries the slot's volume: the WAV rebuilt from it is the sound at
        // 100 %, as the loader shows it. The file says so too, or opened again another day
        // the volume would be applied a second time.
        if (kopie.wert(abschnitt, QStringLiteral("VOLUME")) != QLatin1String("100")) {
            neu.setzen(abschnitt, QStringLiteral("VOLUME"), QStringLiteral("100"));
            geaendert = true;
        }
    }
    auto fehlschlag = [&h, &nicht_moeglich](const Dateifehler& f) {
        h.bedienung_freigeben();
        formular::mauszeiger(formular::Mauszeiger::Normal);
        h.lab_status.set_caption(nicht_moeglich);
        if (f) meldung(nicht_moeglich + nl + nl + f.text + (f.ursache ? nl + projekt::ursache_text(h, f.ursache) : QString()),
                       h.text(702), Symbol::Fehler);
    };
    if (fehlt) {
        h.lab_status.set_caption(nicht_moeglich);
        meldung(nicht_moeglich + nl + nl + projekt::fehlertext(h, fehlt), h.text(702), Symbol::Fehler);
        return;
    }

    // WAVs of those names may be the user's own sources: replaced only when the user agrees.
    QStringList bestehende;
    for (const Ziel& z : ziele)
        if (vorhanden(ordner + z.name) && !bestehende.contains(z.name)) bestehende << z.name;
    if (!bestehende.isEmpty() &&
        meldung(h.text(745) + QString::number(bestehende.size()) + h.text(746) + nl +
                    QDir::toNativeSeparators(ordner + bestehende.first()) + nl + nl + h.text(747),
                h.text(307), Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja)
        return;

    formular::mauszeiger(formular::Mauszeiger::Sanduhr);
    h.lab_status.set_caption(h.text(703));
    h.bedienung_sperren();

    // The copy as the card holds it, or with the names and volumes changed above; either
    // way whole.
    projekt::Ablagefehler kopiert;
    if (geaendert) {
        kopiert = neu.schreiben(pfad);
    } else {
        QFile quelle(bak);
        if (!quelle.open(QIODevice::ReadOnly)) return fehlschlag(lesefehler(bak, quelle.errorString()));
        const QByteArray inhalt = quelle.read(projekt::groesste_projektdatei + 1);
        if (quelle.error() != QFileDevice::NoError) return fehlschlag(lesefehler(bak, quelle.errorString()));
        kopiert = projekt::ganz_schreiben(pfad, inhalt);
    }
    if (kopiert) return fehlschlag(dateifehler(kopiert));

    for (const Ziel& z : ziele)
        if (const Dateifehler f = wav_aus_roh(wurzel + rohname(z.slot), ordner + z.name, karte)) return fehlschlag(f);

    h.zustand.sd_import_aktiv = true;
    const bool geladen = projekt::projekt_laden(h, pfad);
    h.bedienung_freigeben();
    formular::mauszeiger(formular::Mauszeiger::Normal);
    if (!geladen) {
        h.lab_status.set_caption(nicht_moeglich);
        return;
    }
    if (!nicht_importiert.isEmpty())
        meldung(h.text(748) + nl + nl + nicht_importiert.join(nl), h.text(702), Symbol::Warnung);
    h.lab_status.set_caption(h.text(705));
}

}  // namespace sound
