#include "sound/sounds.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/projekt_laden.h"
#include "projekt/regional.h"
#include "projekt/zahlen.h"
#include "sound/sound_intern.h"
#include "sound/soundseite.h"
#include "sound/wav_umwandlung.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>

namespace sound {

namespace {

QString regional_formatiert(double wert, int ganz, int nach) {
    QString t = projekt::formatieren(wert, ganz, nach);
    return t.replace(QLatin1Char('.'), projekt::dezimaltrenner());
}

// The system's general date and time form; seconds included, so that a file saved again
// within the same minute still gets a new signature.
QString datumstext(const QDateTime& zeit) {
    const QLocale l = projekt::regional();
    return l.toString(zeit.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           zeit.time().toString(QStringLiteral("HH:mm:ss"));
}

void ohne_sound(projekt::Soundslot& slot) {
    slot.laengentext = laengentext_von(0);
    slot.samplezahl = 0;
    slot.abtastrate = 0;
}

void ablehnen(Hauptfenster& h, projekt::Soundslot& slot) {
    slot.filename.clear();
    ohne_sound(slot);
    speicherbelegung_anzeigen(h);
    h.seite_anzeigen();
}

// The coding of samples that are no PCM, in words.
QString formatname(const Hauptfenster& h, int format) {
    switch (format) {
        case 0x0002: return QStringLiteral("Microsoft ADPCM");
        case wav_gleitkomma: return h.text(397);
        case 0x0006: return QStringLiteral("A-law");
        case 0x0007: return QStringLiteral("\u00B5-law");
        case 0x0011: return QStringLiteral("IMA ADPCM");
        case 0x0031: return QStringLiteral("GSM 6.10");
        case 0x0050: return QStringLiteral("MPEG");
        case 0x0055: return QStringLiteral("MP3");
        default: return h.text(398) + QString::number(format);
    }
}

enum class Befund { gut, abgelehnt_weiter, abgelehnt_ende };

// Reads the header of an existing file, refuses what the controller cannot play and
// fills the derived fields of an accepted one.
Befund datei_pruefen(Hauptfenster& h, projekt::Soundslot& slot) {
    const QString& name = slot.filename;
    const QFileInfo fi(name);
    slot.dateidatum = datumstext(fi.lastModified());

    // A folder, a device, a FIFO or a locked file: refused, never waited on. The header
    // is read chunk by chunk, never the whole file.
    QFile datei(name);
    WavKopf k;
    bool lesbar = projekt::ist_datei(name) && datei.open(QIODevice::ReadOnly);
    if (lesbar) {
        k = wav_kopf_lesen(datei);
        lesbar = !k.lesefehler;
    }
    if (!lesbar) {
        const QString grund = fi.isFile() ? datei.errorString() : QStringLiteral("not a file");
        meldung(h.text(292) + name + h.text(296) + nl + nl + grund, h.text(297), Symbol::Fehler);
        ablehnen(h, slot);
        return Befund::abgelehnt_weiter;
    }

    QString text;
    QString titel = h.text(297);
    switch (wav_mangel(k)) {
        case WavMangel::keiner: break;
        case WavMangel::kein_riff:
            text = h.text(292) + name + (k.rf64 ? h.text(446) + nl + nl + h.text(305) : h.text(296));
            break;
        case WavMangel::kein_pcm:
            text = h.text(292) + name + h.text(395) + formatname(h, k.format) + h.text(396) + nl + nl +
                   h.text(305);
            break;
        case WavMangel::kanaele: text = h.text(292) + name + h.text(298) + nl + nl + h.text(305); break;
        case WavMangel::abtastrate:
            text = h.text(292) + name + h.text(299) + QString::number(k.abtastrate) + h.text(300) + nl +
                   nl + h.text(305);
            break;
        case WavMangel::bits:
            text = h.text(292) + name + h.text(301) + QString::number(k.bits) + h.text(302) + nl + nl +
                   h.text(305);
            break;
        // No format, no samples, a size that runs past the end of the file: a broken file.
        case WavMangel::ohne_fmt:
        case WavMangel::daten:
            text = h.text(258) + nl + name;
            titel.clear();
            break;
    }
    if (!text.isEmpty()) {
        meldung(text, titel, Symbol::Fehler);
        ablehnen(h, slot);
        return Befund::abgelehnt_ende;
    }

    slot.abtastrate = std::int32_t(k.abtastrate);
    slot.samplezahl = samplezahl_von(std::int32_t(k.datengroesse), k.kanaele, k.abtastrate, k.bits);
    slot.laengentext = laengentext_von(slot.samplezahl);
    return Befund::gut;
}

}  // namespace

QString laengentext_von(std::int64_t samples) {
    // Whole milliseconds, halves away from zero, in exact integers.
    const std::int64_t rate = 22050;
    std::int64_t minuten = samples / (60 * rate);
    std::int64_t ms = ((samples - minuten * 60 * rate) * 2000 + rate) / (2 * rate);
    if (ms >= 60000) {  // 59.9995 s and more read as the next minute
        ++minuten;
        ms -= 60000;
    }
    return QString::number(minuten) + QLatin1Char(':') +
           QStringLiteral("%1").arg(ms / 1000, 2, 10, QLatin1Char('0')) + projekt::dezimaltrenner() +
           QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void speicherbelegung_anzeigen(Hauptfenster& h) {
    auto& z = h.sound;
    auto& label = h.Label1[266];
    if (!(h.sd_groesse > 0)) {
        // No card size, no share: nothing is claimed, and the next real size draws again.
        label.set_caption(QString());
        z.letzte_quote = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double r = double(z.sounds_speicherbedarf) / h.sd_groesse;
    if (r == z.letzte_quote) return;
    auto& umriss = h.shp_speicher[0];
    auto& fuellung = h.shp_speicher[1];
    // Wider than the outline when the card is too small, but never more than a hundred
    // outlines: a tiny card must not give a width no control can take (the frame cuts it
    // off long before; the figure stays true).
    const double breite = std::clamp(std::nearbyint(double(umriss.breite()) * r), 0.0,
                                     100.0 * std::max(umriss.breite(), 1));
    fuellung.set_groesse(int(breite), fuellung.hoehe());
    label.set_position(umriss.links() + umriss.breite() / 2 - label.breite() / 2, umriss.oben() + 20);
    label.set_caption(regional_formatiert(double(z.sounds_speicherbedarf) / (h.sd_groesse / 100), 1, 2) +
                      QStringLiteral(" %"));
    z.letzte_quote = r;
}

namespace {

void alle_slots_pruefen(Hauptfenster& h) {
    const formular::Sanduhr sanduhr;
    auto& z = h.sound;
    z.pruefung_vollstaendig = false;
    z.sounds_speicherbedarf = 0;
    bool stumm = false;

    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        auto& slot = h.soundtabelle[s];
        if (!slot.filename.isEmpty() && !QFileInfo::exists(slot.filename)) {
            Antwort a = Antwort::Ok;
            if (!stumm)
                a = meldung(h.text(292) + slot.filename + h.text(293) + QString::number(s) +
                                h.text(294) + nl + nl + h.text(295),
                            h.text(291), Symbol::Fehler, Knoepfe::OkAbbrechen, Antwort::Ok);
            slot.filename.clear();
            speicherbelegung_anzeigen(h);
            h.seite_anzeigen();
            if (a == Antwort::Abbrechen) stumm = true;
        }
        if (slot.filename.isEmpty()) {
            ohne_sound(slot);
            slot.dateidatum.clear();
            continue;
        }
        const Befund b = datei_pruefen(h, slot);
        if (b == Befund::abgelehnt_ende) return;
        if (b != Befund::gut) continue;
        const std::int64_t bytes = 2 * std::int64_t(slot.samplezahl);
        z.sounds_speicherbedarf += bytes;
        if (double(z.sounds_speicherbedarf) > h.sd_groesse) {
            meldung(h.text(292) + slot.filename + h.text(303), h.text(304), Symbol::Fehler);
            slot.filename.clear();
            ohne_sound(slot);
            z.sounds_speicherbedarf -= bytes;
            h.seite_anzeigen();
        }
    }
    z.pruefung_vollstaendig = true;
    speicherbelegung_anzeigen(h);
}

}  // namespace

void sounds_pruefen(Hauptfenster& h) {
    std::array<QString, projekt::anzahl_slots + 1> vorher;
    for (int s = 1; s <= projekt::anzahl_slots; ++s) vorher[size_t(s)] = h.soundtabelle[s].filename;
    alle_slots_pruefen(h);
    // A slot the check emptied is named nowhere any more.
    for (int s = 1; s <= projekt::anzahl_slots; ++s)
        if (h.soundtabelle[s].filename != vorher[size_t(s)]) return slotnamen_auffrischen(h);
}

QString signatur(const projekt::Soundslot& slot) {
    return slot.dateidatum + QLatin1Char(' ') + QString::number(slot.samplezahl) +
           QLatin1Char(' ') + QString::number(slot.volume);
}

QString rohname(int slot) { return QStringLiteral("%1.raw").arg(slot, 3, 10, QLatin1Char('0')); }

}  // namespace sound
