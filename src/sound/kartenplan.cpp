#include "sound/kartenplan.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"
#include "sound/sd_karte.h"
#include "sound/sound_intern.h"
#include "sound/sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace sound {

namespace {

QString schluessel(const QString& pfad) { return QDir::cleanPath(QDir::fromNativeSeparators(pfad)); }

// A file or a link of that name (a dangling link counts: it goes like a file).
bool vorhanden(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.exists() || fi.isSymLink();
}

using Fortschritt = std::function<void(std::int64_t, std::int64_t)>;

// Copies a source WAV whole onto the card; `vor_stueck(nummer, anzahl)` before each piece.
Dateifehler kopieren(const QString& von, const QString& nach, const std::optional<projekt::Karte>& karte,
                     const Fortschritt& vor_stueck) {
    constexpr qint64 stueckgroesse = 1 << 20;
    QFile quelle(von);
    if (!projekt::ist_datei(von) || !quelle.open(QIODevice::ReadOnly)) return lesefehler(von, quelle.errorString());
    projekt::Ganzdatei ziel(nach, karte);
    const std::int64_t stuecke = std::max<std::int64_t>((quelle.size() + stueckgroesse - 1) / stueckgroesse, 1);
    for (std::int64_t nr = 1; !ziel.fehler() && (nr == 1 || !quelle.atEnd()); ++nr) {
        vor_stueck(std::min(nr, stuecke), stuecke);
        const QByteArray stueck = quelle.read(stueckgroesse);
        if (quelle.error() != QFileDevice::NoError) return lesefehler(von, quelle.errorString());
        ziel.schreiben(stueck);
    }
    ziel.abschliessen();
    return dateifehler(ziel.fehler());
}

// The status line while a file goes onto the card, before each of its blocks: the
// conversion's and the backup's in one form, "Converting 'a.wav' (50,0%)".
Fortschritt fortschritt(Hauptfenster& h, int text, const QString& datei) {
    return [&h, text, name = projekt::dateiname_von(datei)](std::int64_t nr, std::int64_t anzahl) {
        QString prozent = projekt::formatieren(double(nr) / double(anzahl) * 100, 1, 1);
        prozent.replace(QLatin1Char('.'), projekt::dezimaltrenner());
        h.lab_status.set_caption(h.text(text) + QStringLiteral(" '") + name + QStringLiteral("' (") + prozent +
                                 QStringLiteral("%)"));
        projekt::warten(0);
    };
}

// A file written whole, its folder first checked to be the card's own.
Dateifehler datei_schreiben(Hauptfenster& h, const Kartenschritt& s, const QString& pfad,
                            const std::optional<projekt::Karte>& karte) {
    h.fehler_status = s.zustand_pfad ? s.zustand_pfad : s.zustand;
    if (karte)
        if (const projekt::Ablagefehler f = projekt::karte_pruefen(*karte, projekt::pfad_von(pfad))) return dateifehler(f);
    if (!QFileInfo(QFileInfo(pfad).absolutePath()).isDir()) return schreibfehler(pfad, {});
    h.fehler_status = s.zustand;
    return dateifehler(projekt::ganz_schreiben(pfad, s.inhalt, karte));
}

// Everything the card's root and backup/ hold onto the device, then the volume, before the
// user is told the card may be pulled.
Dateifehler aufs_geraet(const QString& w, const std::optional<projekt::Karte>& karte) {
    if (karte)
        if (const projekt::Ablagefehler f = projekt::karte_pruefen(*karte, w)) return dateifehler(f);
    auto* d = formular::dienste().laufwerke;
    if (!d) return {};
    // Nothing is reached through a link: no file that is one, no folder behind one.
    QStringList dateien;
    for (const QString& ordner : {w, w + QStringLiteral("backup")}) {
        if (karte && projekt::karte_pruefen(*karte, ordner)) continue;
        for (const QFileInfo& fi : QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
            dateien << fi.filePath();
    }
    const formular::Dateiergebnis e = d->auf_geraet_schreiben(w, dateien);
    if (e.gut()) return {};
    // A card gone meanwhile is named as that.
    if (karte)
        if (const projekt::Ablagefehler f = projekt::karte_pruefen(*karte, w)) return dateifehler(f);
    return dateifehler({e.grund, w, e.systemtext, karte.has_value()});
}

}  // namespace

void Kartenschreiben::hinzu(Kartenschritt s) {
    const bool erste_reglerdatei =
        s.teil == steuergeraet &&
        std::none_of(schritte.begin(), schritte.end(), [](const Kartenschritt& x) { return x.teil == steuergeraet; });
    if (erste_reglerdatei) {
        Kartenschritt weg{Kartenschritt::Art::loeschen, steuergeraet, 300, QStringLiteral("projekt.bak")};
        weg.kopie_weg = true;
        schritte.push_back(std::move(weg));
    }
    schritte.push_back(std::move(s));
}

Kartenplan::Kartenplan(std::int64_t block, bool leer) : block_(std::max<std::int64_t>(block, 1)), leer_(leer) {}

std::int64_t Kartenplan::belegt(std::int64_t bytes) const {
    if (bytes <= 0) return 0;
    return (bytes + block_ - 1) / block_ * block_;
}

std::int64_t Kartenplan::groesse(const QString& pfad) const {
    const auto it = stand_.find(schluessel(pfad));
    if (it != stand_.end()) return it->second;
    if (leer_) return 0;
    // A link, a folder or a device of that name takes no room the write could count on.
    const QFileInfo fi(pfad);
    return fi.isFile() && !fi.isSymLink() ? fi.size() : 0;
}

void Kartenplan::schreiben(const QString& pfad, std::int64_t bytes) {
    const std::int64_t neu = belegt(bytes);
    // The new file is complete while the old one still stands.
    spitze_ = std::max(spitze_, jetzt_ + neu);
    jetzt_ += neu - belegt(groesse(pfad));
    stand_[schluessel(pfad)] = std::max<std::int64_t>(bytes, 0);
}

void Kartenplan::loeschen(const QString& pfad) {
    jetzt_ -= belegt(groesse(pfad));
    stand_[schluessel(pfad)] = 0;
}

std::optional<formular::Laufwerksdienst::Platz> kartenplatz(const hauptfenster::Hauptfenster& h) {
    const QString wurzel = projekt::karten_wurzel(h.sd_laufwerk);
    auto* d = formular::dienste().laufwerke;
    if (!d || wurzel.isEmpty()) return std::nullopt;
    return d->freier_platz(wurzel);
}

std::int64_t bedarf(const Kartenschreiben& k, const QString& wurzel, std::int64_t block, int teile) {
    Kartenplan plan(block, k.leer);
    for (const Kartenschritt& s : k.schritte) {
        if (!(s.teil & teile)) continue;
        const QString pfad = wurzel + s.name;
        switch (s.art) {
            case Kartenschritt::Art::loeschen: plan.loeschen(pfad); break;
            // The backup folder is made once; what it takes is the file system's (none on
            // some, a block on others) and is not counted.
            case Kartenschritt::Art::ordner: break;
            case Kartenschritt::Art::aufs_geraet: break;
            default: plan.schreiben(pfad, s.bytes); break;
        }
    }
    return plan.spitze();
}

int passende_teile(const Kartenschreiben& k, const QString& wurzel, std::int64_t block, std::int64_t frei) {
    int teile = steuergeraet;
    // The backup only beside the project copy it belongs to.
    for (Kartenteil t : {projektkopie, sicherung}) {
        if (t == sicherung && k.sicherung_gescheitert) break;
        if (bedarf(k, wurzel, block, teile | t) > frei) break;
        teile |= t;
    }
    if (bedarf(k, wurzel, block, teile | zaehler) <= frei) teile |= zaehler;
    return teile;
}

void reste_entfernen(Hauptfenster& h, const Kartenschreiben& k) {
    const QString w = sd_wurzel(h);
    if (w.isEmpty()) return;
    const auto karte = projekt::karte_fuer(h, w);
    QStringList ordner;
    for (const Kartenschritt& s : k.schritte) {
        if (s.art == Kartenschritt::Art::loeschen || s.art == Kartenschritt::Art::ordner) continue;
        const QString o = projekt::pfad_von(w + s.name);
        if (!ordner.contains(o)) ordner << o;
    }
    for (const QString& o : ordner) projekt::reste_entfernen(karte, o);
}

bool schritte_ausfuehren(Hauptfenster& h, const Kartenschreiben& k, int teile) {
    const projekt::Kartenlauf kartenlauf(h);
    formular::Sanduhr sanduhr;
    const QString w = sd_wurzel(h);
    const auto karte = projekt::karte_fuer(h, w);
    // The parts still running: a failure ends its part and the parts after it.
    int laufend = teile;
    // What became of the backup, shown once the run is through: each box's state code and
    // failure; the names the card refused in its copies.
    std::vector<std::pair<int, Dateifehler>> sicherungsfehler;
    std::vector<projekt::Ablagefehler> abgelehnt;
    int abgelehnt_zustand = 0;
    bool sicherung_fehlt = k.sicherung_gescheitert;
    bool karte_fort = false;
    if (k.sicherung_gescheitert) {
        sicherungsfehler.push_back({k.sicherung_zustand, k.sicherung_fehler});
        laufend &= sicherung - 1;
    }
    // The card's old projekt.bak is gone and this run's is not written yet.
    bool ohne_kopie = false;
    for (const Kartenschritt& s : k.schritte) {
        // After a refused name only the backup's other copies go on.
        if (!abgelehnt.empty() && !(s.teil == sicherung && s.art == Kartenschritt::Art::kopieren))
            laufend &= sicherung - 1;
        if (!(s.teil & laufend)) continue;
        const QString pfad = w + s.name;
        h.fehler_status = s.zustand;
        Dateifehler f;
        bool gut = true;
        switch (s.art) {
            case Kartenschritt::Art::datei: f = datei_schreiben(h, s, pfad, karte); break;
            case Kartenschritt::Art::umwandeln:
                f = sound_umwandeln(h, s.slot, pfad, karte, fortschritt(h, 285, h.soundtabelle[s.slot].filename));
                break;
            case Kartenschritt::Art::kopieren: f = kopieren(s.quelle, pfad, karte, fortschritt(h, 503, s.quelle)); break;
            case Kartenschritt::Art::ordner: f = dateifehler(projekt::ordner_anlegen(karte, pfad)); break;
            case Kartenschritt::Art::loeschen:
                if (!vorhanden(pfad)) break;
                if (s.teil == steuergeraet) {
                    h.lab_status.set_caption(h.text(457) + QStringLiteral(" '") + pfad + QLatin1Char('\''));
                    projekt::warten(0);
                }
                f = datei_loeschen(pfad, karte);
                break;
            case Kartenschritt::Art::projekt:
                // The save shows its own box.
                gut = projekt::projekt_speichern(h, pfad, true);
                break;
            case Kartenschritt::Art::aufs_geraet: f = aufs_geraet(w, karte); break;
        }
        if (!f && gut) {
            if (s.kopie_weg) ohne_kopie = true;
            if (s.teil == projektkopie) ohne_kopie = false;
            if (s.firmware_hinweis) {
                h.fehler_status = 42;
                formular::mauszeiger(formular::Mauszeiger::Normal);
                meldung(h.text(452) + nl + nl + h.text(453) + nl + h.text(454) + nl + nl + h.text(455) + nl + nl +
                            h.text(456),
                        QString(), Symbol::Fehler);
            }
            continue;
        }
        if (s.fehler_egal) continue;
        if (s.teil == sicherung) {
            if (s.art == Kartenschritt::Art::kopieren && f.ursache.grund == formular::Dateigrund::NameAbgelehnt) {
                abgelehnt.push_back(f.ursache);
                abgelehnt_zustand = s.zustand;
            } else {
                // The silent save has shown its own box.
                if (f) sicherungsfehler.push_back({s.zustand, f});
                sicherung_fehlt = true;
                laufend &= sicherung - 1;
            }
        } else {
            const QString ohne = ohne_kopie ? nl + nl + h.text(283) : QString();
            if (f) meldung(fehlermeldung(h, f) + ohne, QString(), Symbol::Fehler);
            // The silent save showed its own box.
            else if (ohne_kopie) meldung(h.text(283), QString(), Symbol::Warnung);
            h.lab_status.set_caption(QString());
            if (s.teil == steuergeraet) {
                h.uebertragung_fehler = -1;
                return false;
            }
            laufend &= s.teil - 1;
        }
        // A card gone meanwhile takes nothing more, and holds nothing for sure.
        if (karte && projekt::karte_pruefen(*karte, w)) {
            laufend = 0;
            karte_fort = true;
        }
    }
    if (!abgelehnt.empty()) {
        // One box for every name refused: the same error, each path on its own line.
        Dateifehler namen = dateifehler(abgelehnt.front());
        QStringList zeilen;
        for (const projekt::Ablagefehler& a : abgelehnt)
            if (!zeilen.contains(a.zeile())) zeilen << a.zeile();
        namen.text = zeilen.join(nl);
        sicherungsfehler.insert(sicherungsfehler.begin(), {abgelehnt_zustand, namen});
        sicherung_fehlt = true;
    }
    if (!sicherung_fehlt) return laufend == teile;
    // The controller's files of this run are on the card: the last box says so, and so
    // does the status line.
    const bool regler = (teile & steuergeraet) && !karte_fort;
    h.lab_status.set_caption(regler ? h.text(353) : QString());
    formular::mauszeiger(formular::Mauszeiger::Normal);
    for (size_t i = 0; i < sicherungsfehler.size(); ++i) {
        h.fehler_status = sicherungsfehler[i].first;
        QString text = fehlermeldung(h, sicherungsfehler[i].second);
        if (i + 1 == sicherungsfehler.size()) {
            if (ohne_kopie) text += nl + nl + h.text(283);
            if (regler) text += nl + nl + h.text(353);
        }
        meldung(text, QString(), Symbol::Fehler);
    }
    return false;
}

}  // namespace sound
