/*
 * Edits the eight function sequences, each a byte record in h.sequenzen picked by f_seq_nr (1..8).
 * f_seq_anzeigen copies a record into the header fields 353..355 and the mode options, and
 * f_seq_tabelle_aufbauen draws one grid row per step from the record. Edits go back through
 * f_seq_uebernehmen for on/off and duration cells, while the step picker writes function bytes
 * straight into the record. Deleting, inserting and importing change the record first and then
 * rebuild the grid. h.zustand.laden_aktiv is shared state: while it is set, option clicks neither
 * rebuild the grid nor mark the project changed.
 */
#include "editoren/funktionssequenzen.h"

#include "editoren/funktionen.h"
#include "editoren/eingaben.h"
#include "editoren/geaendert.h"
#include "editoren/sequenzdateien.h"
#include "editoren/sequenzkern.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/sequenzdauer.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"

#include <algorithm>
#include <array>
#include <vector>

namespace editoren::funktionssequenzen {

using hauptfenster::Hauptfenster;
using projekt::Sequenzart;
namespace ff = projekt::f_seq_feld;

namespace {

constexpr Sequenzart art = Sequenzart::Funktion;
constexpr int schritte_max = projekt::seq_schritte_max;
constexpr formular::Farbe weiss = formular::rgb(255, 255, 255);
// The loop option's index, and the value the mode byte gets in loop mode. Options 0 and 1 are the
// run-once modes; a mode 3 counts as neither loop nor once.
constexpr int modus_schleife = 2;
// The header fields in the order that kopf_uebernehmen and kopf_anzeigen pair with the record
// bytes: step count, loop start, loop end.
constexpr sequenzkern::Kopffelder kopf{353, 354, 355};

// Every public entry checks this before datensatz, since f_seq_nr selects the record.
bool nr_gueltig(const Hauptfenster& h) { return h.f_seq_nr >= 1 && h.f_seq_nr <= 8; }
std::uint8_t* datensatz(Hauptfenster& h) { return h.sequenzen.f_seq(h.f_seq_nr); }
formular::Gitter& gitter(Hauptfenster& h) { return h.sequenzelemente.tab_f_seq; }
formular::Liste& liste(Hauptfenster& h) { return h.sequenzelemente.cmb_f_seq; }
formular::Funktionswahl& wahl(Hauptfenster& h) { return h.konfig.uctr_funktion[276]; }
formular::Textfeld& feld(Hauptfenster& h, int n) { return h.konfig.txt_cv[n]; }
formular::Optionsfeld& option(Hauptfenster& h, int i) { return h.sequenzelemente.opt_f_sequenz[i]; }

using sequenzkern::feldzahl;

bool schleife(Hauptfenster& h) { return option(h, modus_schleife).wert(); }
bool einmal(Hauptfenster& h) { return option(h, 0).wert() || option(h, 1).wert(); }

void geaendert(Hauptfenster& h) { als_geaendert_markieren(h); }
QString dauertext(int code) { return sequenzkern::dauertext(art, code); }

void schwebende_verstecken(Hauptfenster& h) {
    liste(h).set_visible(false);
    wahl(h).set_visible(false);
}

// Places a floating control over the current cell and shows it on top.
void ueber_zelle(Hauptfenster& h, formular::Steuerelement& e) {
    auto& g = gitter(h);
    e.set_position(g.links() + g.spalten_position(g.spalte()) + 40,
                   g.oben() + g.zeilen_position(g.zeile()) + 40);
    e.set_visible(true);
    e.nach_vorn();
}

void zelle_betreten(Hauptfenster& h) {
    auto& g = gitter(h);
    // Step k sits in grid row k + 1, so row 2 is step 1. The rebuild parks the cursor on row 1,
    // which shows no floating control.
    if (!g.visible() || g.zeile() == 1 || !nr_gueltig(h)) return;
    const int k = g.zeile() - 1;
    if (g.spalte() == 1 && k <= schritte_max) {
        auto& w = wahl(h);
        const int nr = datensatz(h)[ff::funktion(k)];
        w.set_funktion_nr(nr);
        w.set_funktion(funktionen::funktion_2_cmb(h, nr));
        w.set_tooltip(funktionen::funktion_soundname(h, nr));
        liste(h).set_visible(false);
        ueber_zelle(h, w);
    } else if (g.spalte() == 3) {
        auto& l = liste(h);
        QStringList eintraege;
        for (int code = 1; code <= projekt::dauer_code_max(art); ++code) eintraege << dauertext(code);
        h.sequenzelemente.liste_fuellen = true;
        l.set_eintraege(eintraege);
        // The list row is found from the number in the cell's text, not from the record's duration
        // code.
        l.set_list_index(projekt::dauer_listenindex(art, projekt::zahl_aus_text(g.text())));
        h.sequenzelemente.liste_fuellen = false;
        l.set_groesse(g.spaltenbreite(3), l.hoehe());
        wahl(h).set_visible(false);
        ueber_zelle(h, l);
    } else {
        schwebende_verstecken(h);
    }
}

void maus_runter(Hauptfenster& h, const formular::Mausereignis& m) {
    auto& g = gitter(h);
    if (m.knopf == 1) {
        // A press on a step's on/off cell switches it.
        if (g.maus_spalte() != 2 || g.maus_zeile() < 2 || g.maus_zeile() >= g.zeilen()) return;
        const int r = g.maus_zeile();
        g.set_text_matrix(r, 2, g.text_matrix(r, 2) == h.text(120) ? h.text(121) : h.text(120));
        f_seq_uebernehmen(h);
        geaendert(h);
        return;
    }
    // Only button 2 opens the menu; other buttons do nothing.
    if (m.knopf != 2) return;
    // No switch on a right click.
    sequenzkern::menue_an_der_maus(g, [&h] { schwebende_verstecken(h); }, h.mnu_f_seq);
}

// Loop start and end can be set only for a sequence run as a loop.
void schleifenfelder_freigeben(Hauptfenster& h) {
    // Mode 3 is not "once", so it also enables the loop fields.
    const bool frei = !einmal(h);
    feld(h, 354).set_enabled(frei);
    feld(h, 355).set_enabled(frei);
}

void modus_geklickt(Hauptfenster& h) {
    schleifenfelder_freigeben(h);
    f_seq_tabelle_aufbauen(h);
    // f_seq_anzeigen and the import select an option with laden_aktiv set. The rebuild then
    // returns early and nothing is marked changed; the caller rebuilds afterwards.
    if (!h.zustand.laden_aktiv) geaendert(h);
}

int schritt_der_zeile(Hauptfenster& h) {
    const int z = sequenzkern::schrittzeile(gitter(h));
    // Example: row 2 gives step 1. Row 1, or a row past schritte_max + 1, gives -1, which the menu
    // commands ignore.
    return z >= 2 && z - 1 <= schritte_max ? z - 1 : -1;
}

void schritt_kopieren(std::uint8_t* r, int von, int nach) {
    r[ff::funktion(nach)] = r[ff::funktion(von)];
    r[ff::ein_aus(nach)] = r[ff::ein_aus(von)];
    r[ff::dauer(nach)] = r[ff::dauer(von)];
}

// After the steps changed: loop start and end within them, and a sequence run once
// ends with its last step.
void schleife_anpassen(Hauptfenster& h, int schritte) {
    sequenzkern::schleife_klemmen(h, kopf, schritte);
    // In run-once mode the loop end follows the step count, as f_seq_uebernehmen also writes it.
    if (einmal(h)) feld(h, 355).set_text(QString::number(schritte));
}

struct Import {
    int schritte = 0, start = 0, ende = 0, modus = 0;
    std::vector<std::array<int, 3>> schritt;
};

// Returns 0 on success, 1 for a bad header, or k + 1 for a bad line of step k. Example: with a
// header of 5 steps but only three step lines, step 4 finds no line and the result is 5. Lines
// after the last step are ignored.
int import_lesen(const QStringList& zeilen, Import& im) {
    using sequenzdateien::felder;
    using sequenzdateien::ganzzahl;
    if (zeilen.isEmpty()) return 1;
    const QStringList kopf = felder(zeilen[0]);
    if (kopf.size() < 4) return 1;
    const auto n = ganzzahl(kopf[0]), s = ganzzahl(kopf[1]), e = ganzzahl(kopf[2]), m = ganzzahl(kopf[3]);
    if (!n || !s || !e || !m || !projekt::sequenzkopf_stimmig(*n, *s, *e) || *m > 3) return 1;
    im.schritte = *n;
    im.start = *s;
    im.ende = *e;
    im.modus = *m;
    for (int k = 1; k <= im.schritte; ++k) {
        if (k >= zeilen.size()) return k + 1;
        const QStringList f = felder(zeilen[k]);
        if (f.size() != 3) return k + 1;
        const auto fn = ganzzahl(f[0]), an = ganzzahl(f[1]), d = ganzzahl(f[2]);
        if (!fn || !an || !d || !schrittfunktion(*fn) || *an > 1 || *d < 1 || *d > projekt::dauer_code_max(art))
            return k + 1;
        im.schritt.push_back({*fn, *an, *d});
    }
    return 0;
}

}  // namespace

// Function sequences cannot start function sequences.
bool schrittfunktion(int nr) {
    // Example: 129 passes, 130 through 137 are refused, and so is anything above
    // hoechste_funktion.
    return nr >= 0 && nr <= funktionen::hoechste_funktion && !(nr >= 130 && nr <= 137);
}

void f_seq_uebernehmen(Hauptfenster& h) {
    if (!nr_gueltig(h)) return;
    std::uint8_t* r = datensatz(h);
    sequenzkern::kopf_uebernehmen(h, kopf, r[ff::schritte], r[ff::schleife_start], r[ff::schleife_ende]);
    // The mode byte is only ever written as 2 or 0 here, so options 1 and 3 are stored as 0.
    r[ff::modus] = schleife(h) ? modus_schleife : 0;
    if (!schleife(h)) r[ff::schleife_ende] = r[ff::schritte];
    auto& g = gitter(h);
    // Rows past the last step slot are not read. The function column is never read here, because
    // its byte is already in the record.
    const int letzte = std::min(g.zeilen() - 1, schritte_max + 1);
    for (int z = 2; z <= letzte; ++z) {
        const int k = z - 1;
        r[ff::ein_aus(k)] = g.text_matrix(z, 2) == h.text(120) ? 0 : 1;
        const int code = projekt::dauer_code_sekunden(art, projekt::zahl_aus_text(g.text_matrix(z, 3)));
        // A duration whose code falls outside 1..255 leaves the byte as it was.
        if (code >= 1 && code <= 255) r[ff::dauer(k)] = std::uint8_t(code);
    }
}

void f_seq_anzeigen(Hauptfenster& h) {
    if (!nr_gueltig(h)) return;
    const std::uint8_t* r = datensatz(h);
    const bool laden = h.zustand.laden_aktiv;
    // The old value is restored, not false, so a load already in progress keeps its guard. A mode
    // byte above 3 selects no option and leaves the previous one set.
    h.zustand.laden_aktiv = true;
    sequenzkern::kopf_anzeigen(h, kopf, r[ff::schritte], r[ff::schleife_start], r[ff::schleife_ende]);
    if (r[ff::modus] <= 3) option(h, r[ff::modus]).set_wert(true);
    h.zustand.laden_aktiv = laden;
    // An option already selected raised no click: the loop fields follow the mode here.
    schleifenfelder_freigeben(h);
    f_seq_tabelle_aufbauen(h);
}

void f_seq_tabelle_aufbauen(Hauptfenster& h) {
    // While loading this does nothing; the loader calls it again after clearing the flag.
    if (h.zustand.laden_aktiv || !nr_gueltig(h)) return;
    // The caption names the sequence, also in a language applied since the last switch.
    h.konfig.fra_config[34].set_caption(h.text(629) + QLatin1Char(' ') + QString::number(h.f_seq_nr));
    auto& g = gitter(h);
    g.set_visible(false);
    // Only the step count is clamped, to 0..schritte_max. Loop start and end are passed as typed
    // for the colouring.
    const int n = std::clamp(feldzahl(h, 353), 0, schritte_max);
    const int start = feldzahl(h, 354), ende = feldzahl(h, 355);
    const bool mit_schleife = schleife(h);
    const std::uint8_t* r = datensatz(h);

    sequenzkern::gitter_anlegen(h, g, n, 4);
    const int breiten[] = {600, 2910, 990, 990};
    for (int c = 0; c < 4; ++c) {
        g.set_spaltenbreite(c, breiten[c]);
        g.set_spaltenausrichtung(c, c == 1 ? formular::ausrichtung::links : formular::ausrichtung::mitte);
    }
    g.set_text_matrix(0, 1, h.text(607));
    g.set_text_matrix(0, 2, h.text(627));
    g.set_text_matrix(0, 3, h.text(433));
    // The function column's header stands centred over its left-aligned names.
    g.set_zell_ausrichtung(0, 1, formular::ausrichtung::mitte);
    for (int k = 1; k <= n; ++k) {
        const int z = k + 1;
        g.set_text_matrix(z, 1, funktionen::funktion_2_cmb(h, r[ff::funktion(k)]));
        g.set_text_matrix(z, 2, h.text(r[ff::ein_aus(k)] ? 121 : 120));
        g.set_text_matrix(z, 3, dauertext(r[ff::dauer(k)]));
        // Loop colours appear only in loop mode; otherwise every step cell is white.
        const formular::Farbe farbe = mit_schleife ? sequenzkern::schleifenfarbe(k, start, ende) : weiss;
        for (int c = 1; c <= 3; ++c) g.set_zell_hintergrund(z, c, farbe);
    }
    // Row 1 is not a step row, so zelle_betreten shows nothing on it and both floating controls
    // stay hidden.
    g.set_zeile(1);
    g.set_spalte(1);
    schwebende_verstecken(h);
    g.set_visible(true);
}

void f_seq_zelle_uebernehmen(Hauptfenster& h) {
    auto& g = gitter(h);
    auto& l = liste(h);
    // The list's text goes into the cell only for a step row in the duration column with a chosen
    // entry. The commit runs in every case.
    if (g.zeile() >= 2 && g.spalte() == 3 && l.list_index() >= 0) g.set_text(l.text());
    f_seq_uebernehmen(h);
    geaendert(h);
}

void f_seq_schritt_funktion_setzen(Hauptfenster& h, int nr) {
    const int k = schritt_der_zeile(h);
    // Only the record and the cell change; header fields and other cells stay as they are.
    if (k < 1 || !nr_gueltig(h) || nr < 0 || nr > 255) return;
    datensatz(h)[ff::funktion(k)] = std::uint8_t(nr);
    gitter(h).set_text(funktionen::funktion_2_cmb(h, nr));
}

void f_seq_umschalten(Hauptfenster& h) {
    // Tabs count from 0 and sequences from 1. When the tab changes, bei_vor_wechsel has already
    // committed the old sequence, so a commit is needed only when the number stays the same.
    const int tab = h.xts_f_seq.aktiver_tab() + 1;
    if (h.f_seq_nr == tab) f_seq_uebernehmen(h);
    h.f_seq_nr = tab;
    f_seq_anzeigen(h);
}

void f_seq_schritt_loeschen(Hauptfenster& h) {
    const int s = schritt_der_zeile(h);
    if (s < 1 || !nr_gueltig(h)) return;
    // Example: n = 4, s = 2 copies step 3 to 2 and step 4 to 3, and the count becomes 3. With n =
    // 1 the count stays 1.
    const int n = std::clamp(feldzahl(h, 353), 1, schritte_max);
    std::uint8_t* r = datensatz(h);
    for (int i = s; i < n; ++i) schritt_kopieren(r, i + 1, i);
    if (n > 1) {
        feld(h, 353).set_text(QString::number(n - 1));
        schleife_anpassen(h, n - 1);
    }
    f_seq_tabelle_aufbauen(h);
    geaendert(h);
}

void f_seq_schritt_einfuegen(Hauptfenster& h) {
    const int s = schritt_der_zeile(h);
    if (s < 1 || !nr_gueltig(h)) return;
    const int n = std::clamp(feldzahl(h, 353), 1, schritte_max);
    std::uint8_t* r = datensatz(h);
    // Steps are copied from the top down so that none is overwritten before it moves. Example: n =
    // 3, s = 2 copies 3 to 4 and 2 to 3, leaving step 2 as a duplicate, and the count becomes 4.
    // At n = schritte_max the last step is dropped and the count stays the same.
    for (int i = n; i >= s; --i)
        if (i < schritte_max) schritt_kopieren(r, i, i + 1);
    if (n < schritte_max) {
        feld(h, 353).set_text(QString::number(n + 1));
        schleife_anpassen(h, n + 1);
    }
    f_seq_tabelle_aufbauen(h);
    geaendert(h);
}

void f_seq_exportieren(Hauptfenster& h) {
    // The export stops when pending inputs cannot be taken over.
    if (!nr_gueltig(h) || !eingaben_uebernehmen(h)) return;
    sequenzdateien::exportieren(h, QStringLiteral("f_seq"), 628, [&h] {
        const std::uint8_t* r = datensatz(h);
        QString t = sequenzkern::kopfzeile(h, kopf);
        // The header line ends in tab CR LF, and each step line ends in tab CR. The number of
        // steps comes from field 353, not from the record.
        t += QString::number(r[ff::modus]) + QStringLiteral("\t\r\n");
        const int n = std::clamp(feldzahl(h, kopf.schritte), 0, schritte_max);
        for (int k = 1; k <= n; ++k)
            t += QString::number(r[ff::funktion(k)]) + QLatin1Char('\t') + QString::number(r[ff::ein_aus(k)]) +
                 QLatin1Char('\t') + QString::number(r[ff::dauer(k)]) + QStringLiteral("\t\r");
        return t;
    });
}

void f_seq_importieren(Hauptfenster& h) {
    if (!nr_gueltig(h)) return;
    Import im;
    const QString pfad = sequenzdateien::importieren(
        h, QStringLiteral("f_seq"), 628, [&im](const QStringList& zeilen) { return import_lesen(zeilen, im); });
    // An empty path ends the import without touching the record or the fields.
    if (pfad.isEmpty()) return;
    std::uint8_t* r = datensatz(h);
    // After a successful parse, im.schritt holds exactly im.schritte entries.
    for (int k = 1; k <= im.schritte; ++k) {
        const auto& s = im.schritt[size_t(k - 1)];
        r[ff::funktion(k)] = std::uint8_t(s[0]);
        r[ff::ein_aus(k)] = std::uint8_t(s[1]);
        r[ff::dauer(k)] = std::uint8_t(s[2]);
    }
    const bool laden = h.zustand.laden_aktiv;
    // This uses the same guard as f_seq_anzeigen, so selecting the option neither rebuilds nor
    // marks changed.
    h.zustand.laden_aktiv = true;
    sequenzkern::kopf_anzeigen(h, kopf, im.schritte, im.start, im.ende);
    option(h, im.modus).set_wert(true);
    h.zustand.laden_aktiv = laden;
    schleifenfelder_freigeben(h);
    // The grid shows the imported steps; the commit then takes the header and the mode.
    f_seq_tabelle_aufbauen(h);
    f_seq_uebernehmen(h);
    sequenzdateien::gelesen(h, pfad);
    geaendert(h);
}

void verbinden(Hauptfenster& h) {
    auto& s = h.sequenzelemente;
    // Each handler keeps a reference to h, so the window must outlive its controls' handlers.
    for (const auto& [i, o] : s.opt_f_sequenz) o->bei_klick = [&h] { modus_geklickt(h); };
    h.xts_f_seq.bei_vor_wechsel = [&h](int, int, bool& abbrechen) {
        // If pending inputs cannot be taken over, the tab change is cancelled and the shown
        // sequence stays.
        abbrechen = !eingaben_uebernehmen(h);
        if (!abbrechen) f_seq_uebernehmen(h);
    };
    h.xts_f_seq.bei_wechsel = [&h](int) { f_seq_umschalten(h); };
    auto& g = s.tab_f_seq;
    g.bei_zelle_betreten = [&h] { zelle_betreten(h); };
    g.bei_maus_runter = [&h](const formular::Mausereignis& m) { maus_runter(h, m); };
    g.bei_scroll = [&h] {
        sequenzkern::gescrollt(gitter(h), liste(h), [&h] { f_seq_zelle_uebernehmen(h); }, &wahl(h));
    };
    sequenzkern::liste_verbinden(h, s.cmb_f_seq, [&h] { f_seq_zelle_uebernehmen(h); });
    // Only menu entries 0, 1, 3 and 4 get handlers here.
    h.mnu_f_sequenz[0].bei_klick = [&h] { f_seq_schritt_loeschen(h); };
    h.mnu_f_sequenz[1].bei_klick = [&h] { f_seq_schritt_einfuegen(h); };
    h.mnu_f_sequenz[3].bei_klick = [&h] { f_seq_exportieren(h); };
    h.mnu_f_sequenz[4].bei_klick = [&h] { f_seq_importieren(h); };
}

}  // namespace editoren::funktionssequenzen
