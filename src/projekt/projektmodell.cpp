/*
 * Implements the sound table's start-up clearing, the check and clamp of sequence headers, the
 * default sequence records, and the texts for the window caption and the folder label. The default
 * records are written through the offsets of a_seq_feld and f_seq_feld. Each record is zeroed
 * first, so any field not set explicitly reads 0.
 */
#include "projekt/projektmodell.h"

#include "projekt/soundmodul.h"

#include <algorithm>

namespace projekt {

// Slot 0 is skipped. sequenz, volume and dateidatum keep whatever they held.
void Soundtabelle::beim_start_leeren() {
    for (int s = 1; s <= anzahl_slots; ++s) {
        Soundslot& x = slots_[size_t(s)];
        x.beschreibung.clear();
        x.filename.clear();
        x.laengentext = QStringLiteral("0,000 s");
        x.samplezahl = 0;
        x.abtastrate = 0;
        x.mode = 0;
        x.ausgang = 0;
    }
}

bool sequenzkopf_stimmig(int schritte, int start, int ende) {
    return schritte >= 1 && schritte <= seq_schritte_max && start >= 1 && start <= ende && ende <= schritte;
}

// The order matters: start is clamped against the already clamped steps, and end against the
// clamped start, so the result always passes sequenzkopf_stimmig; steps 0, start 5, end 2 becomes
// 1, 1, 1.
void sequenzkopf_klemmen(std::uint8_t& schritte, std::uint8_t& start, std::uint8_t& ende) {
    schritte = std::clamp<std::uint8_t>(schritte, 1, seq_schritte_max);
    start = std::clamp<std::uint8_t>(start, 1, schritte);
    ende = std::clamp<std::uint8_t>(ende, start, schritte);
}

void Sequenzdaten::a_seq_standard(int n) {
    std::uint8_t* a = a_seq(n);
    std::fill(a, a + a_seq_groesse, 0);
    a[a_seq_feld::schritte] = 10;
    a[a_seq_feld::schleife_start] = 1;
    a[a_seq_feld::schleife_ende] = 10;
    // The output record holds its 36 duration codes together from offset 596, so k counts from 0
    // here, while f_seq_feld::dauer takes steps 1..36.
    for (int k = 0; k < seq_schritte_max; ++k) a[a_seq_feld::dauer + k] = 1;
}

void Sequenzdaten::f_seq_standard(int n) {
    std::uint8_t* f = f_seq(n);
    std::fill(f, f + f_seq_groesse, 0);
    f[f_seq_feld::schritte] = 10;
    f[f_seq_feld::schleife_start] = 1;
    f[f_seq_feld::schleife_ende] = 10;
    f[f_seq_feld::modus] = 0;
    for (int k = 1; k <= seq_schritte_max; ++k) f[f_seq_feld::dauer(k)] = 1;
}

void Sequenzdaten::standard_setzen() {
    for (int n = 1; n <= anzahl_sequenzen; ++n) {
        a_seq_standard(n);
        f_seq_standard(n);
    }
}

QString fenstertitel(const QString& tonarix_version, const QString& projektdatei) {
    if (projektdatei.isEmpty()) return tonarix_version;
    return tonarix_version + QStringLiteral(" - ") + dateiname_von(projektdatei);
}

QString ordner_beschriftung(const QString& projektordner, int label_breite,
                            const std::function<int(const QString&)>& textbreite) {
    QString text = projektordner;
    text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    // Widths are measured on the text after "&" is doubled, so the measured text is the one the
    // label shows.
    int letzter_trenner = -1;  // position of the last separator met so far
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') || text[i] == QLatin1Char('/')) letzter_trenner = i;
        // Only the first overflow counts, so at most one blank is inserted. With no separator
        // before that point, letzter_trenner is still -1 and the blank goes in front of the whole
        // text.
        if (textbreite(text.left(i + 1)) > label_breite) {
            return text.left(letzter_trenner + 1) + QLatin1Char(' ') + text.mid(letzter_trenner + 1);
        }
    }
    return text;
}

}  // namespace projekt
