// The light-switch table of frame 32: which of the 13 light functions each switch
// position turns on, shown from and written back to lichtschalter_masken.

#include "editoren/ausgaenge.h"
#include "editoren/geaendert.h"
#include "hauptfenster/hauptfenster.h"
#include "sound/soundseite.h"

namespace editoren::ausgaenge {

using hauptfenster::Hauptfenster;

namespace {

constexpr int zeilen = 11, lichtspalten = 13;
constexpr int zeilenhoehe = 320;
constexpr int rand = 86;  // the grid's border and room below the last row

// The mark of a light that is on. Any filled cell counts as on, so the glyph only has
// to be one every platform's font shows.
const QString zeichen = QStringLiteral("\u25CF");

formular::Gitter& gitter(Hauptfenster& h) { return *h.konfig.tab_ls; }

void maus_runter(Hauptfenster& h) {
    auto& g = gitter(h);
    const int r = g.maus_zeile(), c = g.maus_spalte();
    if (r < 0 || r >= zeilen || c < 1 || c > lichtspalten) return;
    g.set_text_matrix(r, c, g.text_matrix(r, c).isEmpty() ? zeichen : QString());
    // The row's mask comes from its 13 cells alone: bits a file held above them go.
    int maske = 0;
    for (int i = 1; i <= lichtspalten; ++i)
        if (!g.text_matrix(r, i).isEmpty()) maske |= 1 << (i - 1);
    h.konfig.lichtschalter_masken[size_t(r)] = std::int16_t(maske);
    als_geaendert_markieren(h);
}

}  // namespace

void lichtschalter_tabelle_anzeigen(Hauptfenster& h) {
    // The titles of the light columns are drawn above the grid with the sound page's.
    sound::spaltentitel_zeichnen(h);
    auto& g = gitter(h);
    auto& k = h.konfig;
    g.set_feste_zeilen(0);
    g.set_feste_spalten(1);
    g.set_zeilen(zeilen);
    g.set_spalten(1 + lichtspalten);
    for (int c = 0; c <= lichtspalten; ++c) {
        g.set_spaltenbreite(c, c == 0 ? 900 : 400);
        g.set_spaltenausrichtung(c, formular::ausrichtung::mitte);
    }
    const int plus = k.cmb_lichtschalter[0].list_index();
    const int minus = k.cmb_lichtschalter[1].list_index();
    int hoehe = 0;
    for (int j = 0; j < zeilen; ++j) {
        g.set_text_matrix(j, 0, h.text(616) + QStringLiteral(": ") + QString::number(6 - j));
        const bool versteckt = (j < 6 && j < plus) || (j > 6 && j > minus + 6);
        g.set_zeilenhoehe(j, versteckt ? 0 : zeilenhoehe);
        hoehe += g.zeilenhoehe(j);
    }
    g.set_groesse(g.breite(), hoehe + rand);
    for (int j = 0; j < zeilen; ++j) {
        const int maske = k.lichtschalter_masken[size_t(j)];
        for (int i = 1; i <= lichtspalten; ++i)
            g.set_text_matrix(j, i, (maske >> (i - 1)) & 1 ? zeichen : QString());
    }
}

void lichtschalter_verbinden(Hauptfenster& h) {
    for (auto& [i, l] : h.konfig.cmb_lichtschalter)
        l->bei_klick = [&h] {
            lichtschalter_tabelle_anzeigen(h);
            als_geaendert_markieren(h);
        };
    gitter(h).bei_maus_runter = [&h](const formular::Mausereignis&) { maus_runter(h); };
}

}  // namespace editoren::ausgaenge
