#include "sound/kartenplan.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/ganzdatei.h"
#include "projekt/projekt_laden.h"
#include "projekt/projekt_schreiben.h"
#include "projekt/soundmodul.h"
#include "sound/sd_karte.h"
#include "sound/sound_intern.h"
#include "sound/sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sound {

namespace {

QString schluessel(const QString& pfad) { return QDir::cleanPath(QDir::fromNativeSeparators(pfad)); }

// A file or a link of that name (a dangling link counts: it goes like a file).
bool vorhanden(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.exists() || fi.isSymLink();
}

// Copies a source WAV whole onto the card.
Dateifehler kopieren(const QString& von, const QString& nach, const std::optional<projekt::Karte>& karte) {
    QFile quelle(von);
    if (!projekt::ist_datei(von) || !quelle.open(QIODevice::ReadOnly)) return lesefehler(von, quelle.errorString());
    projekt::Ganzdatei ziel(nach, karte);
    while (!ziel.fehler() && !quelle.atEnd()) {
        const QByteArray stueck = quelle.read(1 << 20);
        if (quelle.error() != QFileDevice::NoError) return lesefehler(von, quelle.errorString());
        ziel.schreiben(stueck);
    }
    ziel.abschliessen();
    return dateifehler(ziel.fehler());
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

bool schritte_ausfuehren(Hauptfenster& h, const Kartenschreiben& k, int teile) {
    const projekt::Kartenlauf kartenlauf(h);
    formular::Sanduhr sanduhr;
    const QString w = sd_wurzel(h);
    const auto karte = projekt::karte_fuer(h, w);
    bool ohne_kopie = false;
    for (const Kartenschritt& s : k.schritte) {
        if (!(s.teil & teile)) continue;
        const QString pfad = w + s.name;
        h.fehler_status = s.zustand;
        Dateifehler f;
        bool gut = true;
        switch (s.art) {
            case Kartenschritt::Art::datei: f = datei_schreiben(h, s, pfad, karte); break;
            case Kartenschritt::Art::umwandeln: f = sound_umwandeln(h, s.slot, pfad, karte); break;
            case Kartenschritt::Art::kopieren:
                projekt::warten(0);
                f = kopieren(s.quelle, pfad, karte);
                break;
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
        const QString ohne = ohne_kopie ? h.text(283) : QString();
        if (f) meldung(fehlermeldung(h, f) + (ohne.isEmpty() ? QString() : nl + nl + ohne), QString(), Symbol::Fehler);
        // The silent save showed its own box.
        else if (!ohne.isEmpty()) meldung(ohne, QString(), Symbol::Warnung);
        h.lab_status.set_caption(QString());
        if (s.teil == steuergeraet) h.uebertragung_fehler = -1;
        return false;
    }
    return true;
}

}  // namespace sound
