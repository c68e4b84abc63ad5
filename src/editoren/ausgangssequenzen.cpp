/*
 * Edits the eight output sequences in a grid. a_seq_anzeigen puts a record's header and flags on
 * the page, and a_seq_tabelle_aufbauen draws one row per step, with a duration column and one
 * level column per ticked output. A drop-down list laid over the entered cell supplies a cell's
 * value; the choice goes into the grid, and a_seq_uebernehmen copies the whole grid back into the
 * record bytes. Step edits, copying an output and import all commit the grid first, then change
 * the record or rows, then redraw. The laden_aktiv flag keeps changes made while loading from
 * marking the project changed or rebuilding the table midway.
 */
#include "editoren/ausgangssequenzen.h"

#include "editoren/eingaben.h"
#include "editoren/geaendert.h"
#include "editoren/sequenzdateien.h"
#include "editoren/sequenzkern.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/sequenzdauer.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace editoren::ausgaenge {

using hauptfenster::Hauptfenster;
using projekt::Sequenzart;
namespace af = projekt::a_seq_feld;

namespace {

// Selects the output sequences' duration codes in every projekt duration helper called here.
constexpr Sequenzart art = Sequenzart::Ausgang;
constexpr int schritte_max = projekt::seq_schritte_max;
// The CV fields holding the step count, the loop start and the loop end.
constexpr sequenzkern::Kopffelder kopf{350, 351, 352};

// Sequences are numbered 1..8; most entry points return at once outside that range.
bool nr_gueltig(const Hauptfenster& h) { return h.a_seq_nr >= 1 && h.a_seq_nr <= 8; }
std::uint8_t* datensatz(Hauptfenster& h) { return h.sequenzen.a_seq(h.a_seq_nr); }
formular::Gitter& gitter(Hauptfenster& h) { return h.sequenzelemente.tab_seq; }
formular::Liste& liste(Hauptfenster& h) { return h.sequenzelemente.cmb_seq; }
formular::Textfeld& feld(Hauptfenster& h, int n) { return h.konfig.txt_cv[n]; }

using sequenzkern::feldzahl;

// The output a grid column shows: the number in the last two characters of its header.
int ausgang_der_spalte(Hauptfenster& h, int c) {
    // Headers read text 51, a space and the number, so right(2) of a header ending in 7 is " 7",
    // giving 7, and of one ending in 12 gives 12.
    return int(projekt::fuehrende_zahl(gitter(h).text_matrix(0, c).right(2)));
}

void geaendert(Hauptfenster& h) { als_geaendert_markieren(h); }
QString dauertext(int code) { return sequenzkern::dauertext(art, code); }

// Lays the value list over the entered cell: durations for column 1, levels in 2 % steps for the
// output columns, with the cell's current value chosen.
void zelle_betreten(Hauptfenster& h) {
    auto& g = gitter(h);
    auto& l = liste(h);
    // Row 1 is the hidden row the table parks its cursor on, so entering it opens no list.
    if (!g.visible() || g.zeile() == 1) return;
    const int c = g.spalte();
    QStringList eintraege;
    int index = -1;
    const double wert = projekt::zahl_aus_text(g.text());
    if (c == 1) {
        // Codes 1..dauer_code_max are listed in order; dauer_listenindex maps the shown duration
        // back to its entry.
        for (int code = 1; code <= projekt::dauer_code_max(art); ++code) eintraege << dauertext(code);
        index = projekt::dauer_listenindex(art, wert);
    } else {
        // There are 51 entries from 0 % to 100 %; entry i reads 2·i %, matching the table's
        // display of twice the level byte, so the byte is the index (a cell of 40 % picks entry
        // 20).
        for (int p = 0; p <= 100; p += 2) eintraege << QString::number(p) + QLatin1Char('%');
        index = projekt::pegel_byte(wert);
    }
    // The flag is raised only across the refill and the preset choice, and lowered right after.
    h.sequenzelemente.liste_fuellen = true;
    l.set_eintraege(eintraege);
    l.set_list_index(index);  // a value no entry has leaves nothing chosen
    h.sequenzelemente.liste_fuellen = false;
    // The list covers the cell: the grid's origin plus the cell's position, offset by 40 each way,
    // and as wide as the column.
    l.set_geometrie({g.links() + g.spalten_position(c) + 40, g.oben() + g.zeilen_position(g.zeile()) + 40,
                     g.spaltenbreite(c), l.hoehe()});
    l.set_visible(true);
    l.nach_vorn();
}

void maus_bewegt(Hauptfenster& h) {
    auto& g = gitter(h);
    QString tipp;
    // Only header cells of output columns get a tooltip: the name typed for that output on the
    // outputs page. Anywhere else the tooltip is cleared.
    if (g.maus_zeile() == 0 && g.maus_spalte() >= 2) {
        const int m = ausgang_der_spalte(h, g.maus_spalte());
        if (m >= 1 && m <= 16) tipp = h.konfig.txt_a_name[m - 1].text();
    }
    g.set_tooltip(tipp);
}

void maus_runter(Hauptfenster& h, const formular::Mausereignis& m) {
    // Only button 2 opens the sequence menu at the mouse; the value list is hidden first.
    if (m.knopf != 2) return;
    sequenzkern::menue_an_der_maus(gitter(h), [&h] { liste(h).set_visible(false); }, h.mnu_a_seq);
}

// --- import

struct Import {
    // Holds the header values, the outputs in the file's column order, and per step a duration
    // code and one level byte per listed output, all checked before the record is touched.
    int schritte = 0, start = 0, ende = 0;
    std::vector<int> ausgaenge;
    std::vector<int> dauer;                // per step
    std::vector<std::vector<int>> pegel;   // per step, per listed output
};

// Takes a number with an optional unit: "250 ms" gives 250000 µs, while "2 s" and a bare "2" give
// 2000000 µs. Any other form, or a number strenge_zahl refuses, gives none.
std::optional<long long> dauer_mikrosekunden(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*([0-9.,]+)\s*(ms|s)?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto z = projekt::strenge_zahl(m.captured(1));
    if (!z) return std::nullopt;
    return std::llround(*z * (m.captured(2) == QLatin1String("ms") ? 1e3 : 1e6));
}

// Accepts "40" or "40%"; a value above 100 or an unreadable one gives none, otherwise the level
// byte.
std::optional<int> pegel(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    const auto z = projekt::strenge_zahl(t);
    if (!z || *z > 100) return std::nullopt;
    return projekt::pegel_byte(*z);
}

// Reads the whole file before anything changes; the line that does not fit, or 0.
int import_lesen(const QStringList& zeilen, Import& im) {
    using sequenzdateien::felder;
    using sequenzdateien::ganzzahl;
    if (zeilen.size() < 2) return int(zeilen.size()) + 1;
    const QStringList kopf = felder(zeilen[0]);
    if (kopf.size() < 3) return 1;
    const auto n = ganzzahl(kopf[0]), s = ganzzahl(kopf[1]), e = ganzzahl(kopf[2]);
    if (!n || !s || !e || !projekt::sequenzkopf_stimmig(*n, *s, *e)) return 1;
    im.schritte = *n;
    im.start = *s;
    im.ende = *e;
    const QStringList spalten = felder(zeilen[1]);
    for (int i = 1; i < spalten.size(); ++i) {
        const QString ende = spalten[i].right(2).trimmed();
        const auto m = ganzzahl(ende);
        if (!m || *m < 1 || *m > 16 || std::count(im.ausgaenge.begin(), im.ausgaenge.end(), *m)) return 2;
        im.ausgaenge.push_back(*m);
    }
    for (int k = 1; k <= im.schritte; ++k) {
        const int zeile = k + 1;  // 0-based index of the step's line
        if (zeile >= zeilen.size()) return zeile + 1;
        const QStringList f = felder(zeilen[zeile]);
        // A step line has the duration and exactly one level per listed output.
        if (f.size() != int(im.ausgaenge.size()) + 1) return zeile + 1;
        const auto us = dauer_mikrosekunden(f[0]);
        const int code = us ? projekt::dauer_code(art, *us) : -1;
        // A duration with no code for this sequence kind (outside 1..dauer_code_max) fails the
        // line.
        if (code < 1 || code > projekt::dauer_code_max(art)) return zeile + 1;
        im.dauer.push_back(code);
        std::vector<int> p;
        for (int i = 1; i < f.size(); ++i) {
            const auto b = pegel(f[i]);
            if (!b) return zeile + 1;
            p.push_back(*b);
        }
        im.pegel.push_back(std::move(p));
    }
    // 0 means every line fitted.
    return 0;
}

}  // namespace

// Copies the editor into the current record: the header fields, the stop flag, the 16 used flags,
// and the grid's levels and durations. Levels of outputs without a column, and steps below the
// grid, keep their bytes.
void a_seq_uebernehmen(Hauptfenster& h) {
    if (!nr_gueltig(h)) return;
    std::uint8_t* r = datensatz(h);
    // A value outside 0..255 leaves the byte as it was instead of wrapping.
    auto byte = [](int w, std::uint8_t& ziel) {
        if (w >= 0 && w <= 255) ziel = std::uint8_t(w);
    };
    sequenzkern::kopf_uebernehmen(h, kopf, r[af::schritte], r[af::schleife_start], r[af::schleife_ende]);
    auto& s = h.sequenzelemente;
    r[af::sofortstopp] = s.chk_a_seq_sofortstopp.ist_an() ? 1 : 0;
    for (int i = 0; i < 16; ++i) r[af::ausgang_benutzt + i] = s.chk_aseq_ausgang[i].ist_an() ? 1 : 0;
    auto& g = gitter(h);
    // Row z is step z-1; the last row read is bounded by the grid and by schritte_max steps (row
    // schritte_max+1).
    const int letzte = std::min(g.zeilen() - 1, schritte_max + 1);
    for (int c = 2; c < g.spalten(); ++c) {
        const int m = ausgang_der_spalte(h, c);
        // A column whose header yields no output 1..16 writes nothing.
        if (m < 1 || m > 16) continue;
        for (int z = 2; z <= letzte; ++z)
            byte(projekt::pegel_byte(projekt::zahl_aus_text(g.text_matrix(z, c))), r[af::pegel_index(m, z - 1)]);
    }
    for (int z = 2; z <= letzte; ++z) {
        // The duration text is read back as seconds and turned into its code; a result outside
        // 1..255 keeps the stored code.
        const int code = projekt::dauer_code_sekunden(art, projekt::zahl_aus_text(g.text_matrix(z, 1)));
        if (code >= 1 && code <= 255) r[af::dauer + z - 2] = std::uint8_t(code);
    }
}

// Puts the record's header and flags on the page, then draws the table.
void a_seq_anzeigen(Hauptfenster& h) {
    if (!nr_gueltig(h)) return;
    const std::uint8_t* r = datensatz(h);
    // While loading is marked, the output and stop boxes' click rules mark nothing changed and
    // a_seq_tabelle_aufbauen returns at once. The earlier state is restored afterwards, so a call
    // made inside a running load stays in loading.
    const bool laden = h.zustand.laden_aktiv;
    h.zustand.laden_aktiv = true;
    sequenzkern::kopf_anzeigen(h, kopf, r[af::schritte], r[af::schleife_start], r[af::schleife_ende]);
    auto& s = h.sequenzelemente;
    s.chk_a_seq_sofortstopp.set_wert(r[af::sofortstopp] ? 1 : 0);
    for (int i = 0; i < 16; ++i) s.chk_aseq_ausgang[i].set_wert(r[af::ausgang_benutzt + i] ? 1 : 0);
    h.zustand.laden_aktiv = laden;
    // The table is drawn once here, after the flag is restored; inside a load that is still
    // running, it is skipped.
    a_seq_tabelle_aufbauen(h);
}

// Rebuilds the grid from the header fields, the ticked output boxes and the record. Row 0 holds
// headers, row 1 is hidden, and row k+1 holds step k; column 1 holds durations, then one column
// per ticked output in output order.
void a_seq_tabelle_aufbauen(Hauptfenster& h) {
    if (h.zustand.laden_aktiv || !nr_gueltig(h)) return;
    auto& g = gitter(h);
    // The grid stays hidden while it is rebuilt, and the list is hidden at the end, so no stale
    // list stays over a cell.
    g.set_visible(false);
    // A step count typed out of range is clamped: a count above schritte_max draws schritte_max
    // rows, and a negative one draws none.
    const int n = std::clamp(feldzahl(h, 350), 0, schritte_max);
    const int start = feldzahl(h, 351), ende = feldzahl(h, 352);
    std::vector<int> ausgaenge;
    for (int i = 0; i < 16; ++i)
        if (h.sequenzelemente.chk_aseq_ausgang[i].ist_an()) ausgaenge.push_back(i + 1);
    const std::uint8_t* r = datensatz(h);

    sequenzkern::gitter_anlegen(h, g, n, 2 + int(ausgaenge.size()));
    for (int c = 0; c < g.spalten(); ++c) {
        // Column 0 is narrow; the others share one width.
        g.set_spaltenbreite(c, c == 0 ? 600 : 990);
        g.set_spaltenausrichtung(c, formular::ausrichtung::mitte);
    }
    g.set_text_matrix(0, 1, h.text(433));
    for (size_t j = 0; j < ausgaenge.size(); ++j)
        g.set_text_matrix(0, 2 + int(j), h.text(51) + QLatin1Char(' ') + QString::number(ausgaenge[j]));
    for (int k = 1; k <= n; ++k) {
        const int z = k + 1;
        g.set_text_matrix(z, 1, dauertext(r[af::dauer + k - 1]));
        // A stored byte of 20 shows as 40%.
        for (size_t j = 0; j < ausgaenge.size(); ++j)
            g.set_text_matrix(z, 2 + int(j),
                              QString::number(2 * r[af::pegel_index(ausgaenge[j], k)]) + QLatin1Char('%'));
        // Steps between the loop start and end get their colour from schleifenfarbe, across every
        // column from 1 on.
        const formular::Farbe farbe = sequenzkern::schleifenfarbe(k, start, ende);
        for (int c = 1; c < g.spalten(); ++c) g.set_zell_hintergrund(z, c, farbe);
    }
    // The cursor goes to the hidden row, where entering opens no list.
    if (g.zeilen() >= 2 && g.spalten() >= 2) {
        g.set_zeile(1);
        g.set_spalte(1);
    }
    liste(h).set_visible(false);
    g.set_visible(true);
}

// Writes the list's choice into the cell, then commits the whole grid, so each chosen value
// reaches the record at once.
void a_seq_zelle_uebernehmen(Hauptfenster& h) {
    auto& g = gitter(h);
    auto& l = liste(h);
    // Only a choice goes into a step's cell: the hidden row and an empty list take nothing.
    if (g.zeile() >= 2 && l.list_index() >= 0) g.set_text(l.text());
    a_seq_uebernehmen(h);
    geaendert(h);
}

// Tab i (counted from 0) shows sequence i+1.
void a_seq_umschalten(Hauptfenster& h) {
    const int tab = h.xts_a_seq.aktiver_tab() + 1;
    // Reselecting the same tab commits what it shows before reloading; a change of tab was already
    // committed by bei_vor_wechsel.
    if (h.a_seq_nr == tab) a_seq_uebernehmen(h);
    h.a_seq_nr = tab;
    const QString nr = QString::number(tab);
    h.konfig.fra_config[33].set_caption(h.text(425) + nr);
    // The label is set only when the window has an entry 121.
    if (h.Label1.hat(121)) h.Label1[121].set_caption(h.text(196) + QLatin1Char(' ') + nr + QLatin1Char(':'));
    a_seq_anzeigen(h);
}

// Moves the rows below the clicked step up by one, so the last row keeps a copy of its old
// content. For example, with 5 steps, deleting step 2 moves steps 3..5 into rows 3..5 and the
// count becomes 4.
void a_seq_schritt_loeschen(Hauptfenster& h) {
    const int r = sequenzkern::schrittzeile(gitter(h));
    if (r < 0 || !nr_gueltig(h)) return;
    auto& g = gitter(h);
    for (int c = 1; c < g.spalten(); ++c)
        for (int z = r; z < g.zeilen() - 1; ++z) g.set_text_matrix(z, c, g.text_matrix(z + 1, c));
    a_seq_uebernehmen(h);
    g.set_zeile(1);
    const int n = feldzahl(h, 350);
    // With one step the count stays 1; otherwise the loop bounds are clamped to the shorter
    // sequence.
    if (n > 1) {
        feld(h, 350).set_text(QString::number(n - 1));
        sequenzkern::schleife_klemmen(h, kopf, n - 1);
    }
    geaendert(h);
}

// Shifts the rows from the clicked one downward, so that row and the one under it both hold its
// step, and the copy becomes the new step. For example, with 3 steps, inserting at step 2 gives
// steps 1, 2, 2, 3.
void a_seq_schritt_einfuegen(Hauptfenster& h) {
    const int r = sequenzkern::schrittzeile(gitter(h));
    if (r < 0 || !nr_gueltig(h)) return;
    auto& g = gitter(h);
    const int n = feldzahl(h, 350);
    // Below 36 steps the former last step moves on to a row of its own; at 36 it drops out.
    if (n < schritte_max) g.set_zeilen(g.zeilen() + 1);
    for (int c = 1; c < g.spalten(); ++c)
        for (int z = g.zeilen() - 1; z > r; --z) g.set_text_matrix(z, c, g.text_matrix(z - 1, c));
    a_seq_uebernehmen(h);
    g.set_zeile(1);
    if (n < schritte_max) feld(h, 350).set_text(QString::number(n + 1));
    geaendert(h);
}

// Copies all schritte_max level bytes of the current column's output onto another output, asked
// for by number, and marks that output used.
void a_seq_ausgang_kopieren(Hauptfenster& h) {
    auto& g = gitter(h);
    if (g.spalte() < 2 || !nr_gueltig(h)) return;
    const int quelle = ausgang_der_spalte(h, g.spalte());
    auto* d = formular::dienste().dialog;
    if (quelle < 1 || quelle > 16 || !d) return;
    const auto antwort = d->eingabe(h.text(436), h.text(435), QString());
    if (!antwort || antwort->trimmed().isEmpty()) return;
    // Takes the answer's leading number, which runden_gerade must accept within 1..16; otherwise
    // nothing changes.
    const auto ziel = projekt::runden_gerade(projekt::fuehrende_zahl(*antwort), 1, 16);
    if (!ziel) return;
    // The grid is committed first, so the copy takes the levels as shown.
    a_seq_uebernehmen(h);
    std::uint8_t* r = datensatz(h);
    const int m = int(*ziel);
    // An output's levels for steps 1..schritte_max start at pegel_index(m, 1) and are copied as
    // one run.
    std::copy_n(r + af::pegel_index(quelle, 1), schritte_max, r + af::pegel_index(m, 1));
    r[af::ausgang_benutzt + m - 1] = 1;
    a_seq_anzeigen(h);
    geaendert(h);
}

void a_seq_exportieren(Hauptfenster& h) {
    // A typed value that the check refuses cancels the export.
    if (!eingaben_uebernehmen(h)) return;
    sequenzdateien::exportieren(h, QStringLiteral("a_seq"), 280, [&h] {
        auto& g = gitter(h);
        QString t = sequenzkern::kopfzeile(h, kopf);
        t += QStringLiteral("\r\n");
        for (int z = 0; z < g.zeilen(); ++z) {
            if (z == 1) continue;
            for (int c = 1; c < g.spalten(); ++c) t += g.text_matrix(z, c) + QLatin1Char('\t');
            t += QLatin1Char('\r');
        }
        return t;
    });
}

// import_lesen reads and checks the whole file; an empty path means nothing was applied and the
// record stays as it was.
void a_seq_importieren(Hauptfenster& h) {
    if (!nr_gueltig(h)) return;
    Import im;
    const QString pfad = sequenzdateien::importieren(
        h, QStringLiteral("a_seq"), 280, [&im](const QStringList& zeilen) { return import_lesen(zeilen, im); });
    if (pfad.isEmpty()) return;
    // What the editor shows goes into the record first; the file then replaces the
    // header, the used outputs and its outputs' levels and the durations of its steps.
    a_seq_uebernehmen(h);
    std::uint8_t* r = datensatz(h);
    r[af::schritte] = std::uint8_t(im.schritte);
    r[af::schleife_start] = std::uint8_t(im.start);
    r[af::schleife_ende] = std::uint8_t(im.ende);
    // Only the file's outputs stay used; the others keep their level bytes but lose the flag.
    for (int m = 1; m <= 16; ++m) r[af::ausgang_benutzt + m - 1] = 0;
    for (int m : im.ausgaenge) r[af::ausgang_benutzt + m - 1] = 1;
    // Steps after the file's count keep their stored durations and levels.
    for (int k = 1; k <= im.schritte; ++k) {
        r[af::dauer + k - 1] = std::uint8_t(im.dauer[size_t(k - 1)]);
        for (size_t j = 0; j < im.ausgaenge.size(); ++j)
            r[af::pegel_index(im.ausgaenge[j], k)] = std::uint8_t(im.pegel[size_t(k - 1)][j]);
    }
    a_seq_anzeigen(h);
    gitter(h).set_zeile(1);
    sequenzdateien::gelesen(h, pfad);
    geaendert(h);
}

// Wires the page once: the output boxes, the stop box, the tab strip, the grid's events, the value
// list and the menu items.
void a_seq_verbinden(Hauptfenster& h) {
    auto& s = h.sequenzelemente;
    for (const auto& [i, k] : s.chk_aseq_ausgang)
        k->bei_klick = [&h] {
            // Ticking an output adds or drops its column; during a load the rebuild is skipped and
            // nothing is marked changed.
            a_seq_tabelle_aufbauen(h);
            if (!h.zustand.laden_aktiv) geaendert(h);
        };
    s.chk_a_seq_sofortstopp.bei_klick = [&h] {
        if (!h.zustand.laden_aktiv) geaendert(h);
    };
    // A value typed and not yet left is checked before the shown sequence is committed;
    // a refused one keeps the tab.
    h.xts_a_seq.bei_vor_wechsel = [&h](int, int, bool& abbrechen) {
        abbrechen = !eingaben_uebernehmen(h);
        if (!abbrechen) a_seq_uebernehmen(h);
    };
    h.xts_a_seq.bei_wechsel = [&h](int) { a_seq_umschalten(h); };
    auto& g = s.tab_seq;
    g.bei_zelle_betreten = [&h] { zelle_betreten(h); };
    g.bei_maus_bewegt = [&h](const formular::Mausereignis&) { maus_bewegt(h); };
    g.bei_maus_runter = [&h](const formular::Mausereignis& m) { maus_runter(h, m); };
    g.bei_scroll = [&h] {
        sequenzkern::gescrollt(gitter(h), liste(h), [&h] { a_seq_zelle_uebernehmen(h); });
    };
    sequenzkern::liste_verbinden(h, s.cmb_seq, [&h] { a_seq_zelle_uebernehmen(h); });
    h.mnu_a_sequenz[0].bei_klick = [&h] { a_seq_schritt_loeschen(h); };
    h.mnu_a_sequenz[1].bei_klick = [&h] { a_seq_schritt_einfuegen(h); };
    h.mnu_a_sequenz[3].bei_klick = [&h] { a_seq_ausgang_kopieren(h); };
    h.mnu_a_sequenz[5].bei_klick = [&h] { a_seq_exportieren(h); };
    h.mnu_a_sequenz[6].bei_klick = [&h] { a_seq_importieren(h); };
}

}  // namespace editoren::ausgaenge
