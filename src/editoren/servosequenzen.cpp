/*
 * Runs the step editors of the two servo sequences. Each has a three-column grid (step, position,
 * time), a floating list that opens over a position or time cell, and its step count in txt_cv[401
 * + j]. Step texts live in h.s_seq_pos and h.s_seq_speed, indexed [step][servo] with steps 1..10.
 * Every edit changes those arrays, then s_seq_tabelle_aufbauen copies them into the grids.
 * h.s_seq_nr names the sequence the popup menu acts on; it is set when a grid gets the focus or a
 * button-2 press.
 */
#include "editoren/servosequenzen.h"

#include "editoren/eingaben.h"
#include "editoren/geaendert.h"
#include "editoren/sequenzdateien.h"
#include "editoren/sequenzkern.h"
#include "editoren/servos.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/ansi_text.h"
#include "projekt/regional.h"
#include "projekt/sequenzdauer.h"
#include "projekt/soundmodul.h"


#include <algorithm>
#include <array>
#include <cmath>

namespace editoren::servos {

using hauptfenster::Hauptfenster;

namespace {

constexpr int schritte_max = 10;
constexpr int zeilenhoehe = 320;
constexpr int listenbreite = 1080;

formular::Gitter& gitter(Hauptfenster& h, int j) { return h.sequenzelemente.tab_servo_seq[j]; }
formular::Liste& liste(Hauptfenster& h, int j) { return h.sequenzelemente.cmb_servo_seq[j]; }
formular::Textfeld& anzahlfeld(Hauptfenster& h, int j) { return h.konfig.txt_cv[401 + j]; }
formular::Steuerfeld<formular::Optionsfeld>& einmal_schleife(Hauptfenster& h, int j) {
    return j == 0 ? h.konfig.opt_servo1_seq : h.konfig.opt_servo2_seq;
}
formular::Steuerfeld<formular::Optionsfeld>& soundoption(Hauptfenster& h, int j) {
    return j == 0 ? h.konfig.opt_servo1_s : h.konfig.opt_servo2_s;
}
int servo_nr(const Hauptfenster& h) { return h.s_seq_nr == 1 ? 1 : 0; }

// The step count as the grid shows it: a count outside 1..10 (a project file may hold
// one) shows the nearer end, and no step beyond 10 is ever read.
int schritte(Hauptfenster& h, int j) {
    const double n = projekt::fuehrende_zahl(anzahlfeld(h, j).text());
    // A non-finite number reads as 1 and the cast drops decimals: "0" gives 1, "12" gives 10 and
    // "3.7" gives 3.
    return int(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, double(schritte_max)));
}

// Halves go to the even neighbour; z and n whole, n > 0.
long long gerade_geteilt(long long z, long long n) {
    // The quotient is rounded down first so the remainder lies in 0..n-1: z = -15, n = 10 gives q
    // = -2, r = 5.
    long long q = z / n, r = z % n;
    if (r < 0) {
        r += n;
        --q;
    }
    // A half goes to the even quotient: 25/10 gives 2, 35/10 gives 4 and 26/10 gives 3.
    if (2 * r > n || (2 * r == n && (q % 2 != 0))) ++q;
    return q;
}

// A cell's number in thousandths: the texts carry at most three decimals, so the
// preselection rounds on whole numbers, never on a binary fraction.
long long tausendstel(double t) {
    if (!std::isfinite(t)) return 0;
    // The clamp keeps the product well inside long long before llround; a non-finite value counts
    // as 0.
    return std::llround(std::clamp(t, -1e9, 1e9) * 1000);
}

QString dezimal(int ganz, int nachkomma, int stellen) {
    return QString::number(ganz) + projekt::dezimaltrenner() + QString::number(nachkomma).rightJustified(stellen, u'0');
}

void zelle_betreten(Hauptfenster& h, int j) {
    auto& g = gitter(h, j);
    auto& l = liste(h, j);
    // The header row and the hidden row 1 open no list, nor does the step-number column below.
    if (!g.visible() || g.zeile() <= 1) return;
    const int andere = 1 - j;
    // The other servo's open list keeps what was chosen in it.
    if (liste(h, andere).visible()) s_seq_zelle_uebernehmen(h, andere);
    const int c = g.spalte();
    const double t = projekt::zahl_aus_text(g.text());
    QStringList eintraege;
    int index = -1;
    if (c == 1) {
        const bool erweitert = h.konfig.chk_servoweg[j].ist_an();
        eintraege = positionsliste(erweitert);
        index = positionsindex(t, erweitert);
    } else if (c == 2) {
        eintraege = zeitliste();
        index = zeitindex(t);
    } else {
        return;
    }
    // The flag marks the filling as done by code, so a handler that checks it takes no choice from
    // it.
    h.sequenzelemente.liste_fuellen = true;
    l.set_eintraege(eintraege);
    l.set_list_index(index);
    h.sequenzelemente.liste_fuellen = false;
    // The list opens 40 units inside the current cell, 1080 wide, keeping its own height.
    l.set_geometrie({g.links() + g.spalten_position(c) + 40, g.oben() + g.zeilen_position(g.zeile()) + 40,
                     listenbreite, l.hoehe()});
    l.set_visible(true);
    l.nach_vorn();
    // Only one list is open at a time: the other servo's list hides and its grid parks on the
    // hidden row.
    liste(h, andere).set_visible(false);
    gitter(h, andere).set_zeile(1);
}

void maus_runter(Hauptfenster& h, int j, const formular::Mausereignis& m) {
    // Only button 2 opens the menu, and s_seq_nr then points the menu's commands at this grid.
    if (m.knopf != 2) return;
    h.s_seq_nr = j;
    // An open list commits before the cell under the pointer becomes current.
    for (int k : {0, 1})
        if (liste(h, k).visible()) s_seq_zelle_uebernehmen(h, k);
    gitter(h, j).zelle_unter_maus_waehlen();
    // After a 0.1 s pause this grid's list hides and the menu opens for the new current cell.
    projekt::warten(0.1);
    liste(h, j).set_visible(false);
    if (auto* d = formular::dienste().dialog) d->menue_zeigen(h.mnu_s_seq);
}

// The step of the current row; 0 when the hidden row 1 (no step) is current.
int aktueller_schritt(Hauptfenster& h, int j) {
    const auto& g = gitter(h, j);
    const int s = g.zeile() - 1;
    // rows - 2 is the count the grid was built with: with 3 steps rows 2..4 give steps 1..3, and
    // row 1 gives 0.
    return s >= 1 && s <= std::min(schritte_max, g.zeilen() - 2) ? s : 0;
}

// --- import

struct Schritt {
    QString position, zeit;
};

struct Import {
    int schritte = 0;
    bool einmal = false, erweitert = false, sound_bei_bewegung = false;
    std::array<Schritt, schritte_max> schritt;
};

// A number followed by its unit (optional) as the cells show it; the value in
// thousandths, or nothing when the text is none.
std::optional<long long> wert_mit_einheit(const QString& text, const QString& einheit) {
    // The unit is optional and the value is taken times 1000, rounded: a position of 1.5 gives
    // 1500 and a time of 25.5 gives 25500.
    QString t = text.trimmed();
    if (t.endsWith(einheit)) t.chop(einheit.size());
    const auto z = projekt::strenge_zahl(t);
    if (!z) return std::nullopt;
    return std::llround(*z * 1000);
}

// Reads the whole file before anything changes; the 1-based line that does not fit, or 0.
int import_lesen(const QStringList& zeilen, Import& im) {
    using sequenzdateien::felder;
    const QStringList kopf = felder(zeilen.value(0));
    // Four header fields are needed: step count, play-once flag, extended travel and sound while
    // moving; a flag is on only when it is exactly "1".
    if (kopf.size() < 4) return 1;
    const auto n = sequenzdateien::ganzzahl(kopf[0]);
    if (!n || *n < 1 || *n > schritte_max) return 1;
    im.schritte = *n;
    im.einmal = kopf[1] == QLatin1String("1");
    im.erweitert = kopf[2] == QLatin1String("1");
    im.sound_bei_bewegung = kopf[3] == QLatin1String("1");
    // All ten step lines must be present and fit, whatever the step count; step k stands on file
    // line k + 1, the number returned.
    for (int k = 1; k <= schritte_max; ++k) {
        if (k >= zeilen.size()) return k + 1;
        const QStringList f = felder(zeilen[k]);
        if (f.size() < 2) return k + 1;
        const auto pos = wert_mit_einheit(f[0], QStringLiteral("ms"));
        const auto zeit = wert_mit_einheit(f[1], QStringLiteral("s"));
        // Positions must lie within 700..2300 thousandths whatever the extended-travel flag says;
        // times within 100..25500, the span zeitliste offers.
        if (!pos || *pos < 700 || *pos > 2300 || !zeit || *zeit < 100 || *zeit > 25500) return k + 1;
        // The texts are kept as written, not the parsed values.
        im.schritt[size_t(k - 1)] = {f[0], f[1]};
    }
    return 0;
}

}  // namespace

QStringList positionsliste(bool erweitert) {
    QStringList l;
    const int erste = erweitert ? 70 : 100, letzte = erweitert ? 230 : 200;
    // Normal travel gives 101 entries for v = 100..200, extended 161 for v = 70..230; v = 150
    // gives dezimal(1, 500, 3), so 1,500 ms with a comma separator.
    for (int v = erste; v <= letzte; ++v) l << dezimal(v / 100, (v % 100) * 10, 3) + QStringLiteral(" ms");
    return l;
}

QStringList zeitliste() {
    QStringList l;
    // Entry i holds i + 1 tenths: 0,1 s first and 25,5 s last with a comma separator.
    for (int v = 1; v <= 255; ++v) l << dezimal(v / 10, v % 10, 1) + QStringLiteral(" s");
    return l;
}

int positionsindex(double t, bool erweitert) {
    // 100 t - 100 (or - 70) = (thousandths - 1000 (or 700)) / 10
    const long long i = gerade_geteilt(tausendstel(t) - (erweitert ? 700 : 1000), 10);
    return int(std::clamp<long long>(i, 0, erweitert ? 160 : 100));
}

int zeitindex(double t) {
    // 10 t - 1 = (thousandths - 100) / 100
    return int(std::clamp<long long>(gerade_geteilt(tausendstel(t) - 100, 100), 0, 254));
}

void s_seq_tabelle_aufbauen(Hauptfenster& h) {
    // Nothing is built while a project loads.
    if (h.zustand.laden_aktiv) return;
    // Both grids stay hidden while they are rebuilt and show again at the end.
    for (int j : {0, 1}) gitter(h, j).set_visible(false);
    for (int j : {0, 1}) {
        auto& g = gitter(h, j);
        const int n = schritte(h, j);
        g.set_feste_zeilen(1);
        g.set_feste_spalten(1);
        g.set_zeilen(n + 2);
        g.set_spalten(3);
        for (int z = 0; z < g.zeilen(); ++z) g.set_zeilenhoehe(z, z == 1 ? 0 : zeilenhoehe);
        for (int c = 0; c < 3; ++c) {
            g.set_spaltenbreite(c, c == 0 ? 600 : 1100);
            g.set_spaltenausrichtung(c, formular::ausrichtung::mitte);
        }
        g.set_text_matrix(0, 0, h.text(429));
        g.set_text_matrix(0, 1, h.text(383));
        g.set_text_matrix(0, 2, h.text(433));
        for (int k = 1; k <= n; ++k) {
            g.set_text_matrix(k + 1, 0, QString::number(k).rightJustified(2, u'0'));
            // Only steps 1..n are shown; the arrays keep the texts of steps beyond n.
            g.set_text_matrix(k + 1, 1, h.s_seq_pos[size_t(k)][size_t(j)]);
            g.set_text_matrix(k + 1, 2, h.s_seq_speed[size_t(k)][size_t(j)]);
        }
        // The grids park on the hidden row so that the next click on a cell enters it.
        g.set_zeile(1);
        g.set_spalte(1);
    }
    for (int j : {0, 1}) liste(h, j).set_visible(false);
    for (int j : {0, 1}) gitter(h, j).set_visible(true);
}

void s_seq_zelle_uebernehmen(Hauptfenster& h, int j) {
    auto& g = gitter(h, j);
    auto& l = liste(h, j);
    // Only a choice goes into a step's cell: the hidden row and an empty list take nothing.
    const int s = aktueller_schritt(h, j);
    // A step and a chosen entry are needed, yet the configuration counts as changed either way.
    if (s > 0 && l.list_index() >= 0) {
        g.set_text(l.text());
        if (g.spalte() == 1) h.s_seq_pos[size_t(s)][size_t(j)] = l.text();
        if (g.spalte() == 2) h.s_seq_speed[size_t(s)][size_t(j)] = l.text();
    }
    als_geaendert_markieren(h);
}

void s_seq_listen_uebernehmen(Hauptfenster& h) {
    for (int j : {0, 1})
        if (liste(h, j).visible()) s_seq_zelle_uebernehmen(h, j);
}

void s_seq_schritt_loeschen(Hauptfenster& h) {
    const int j = servo_nr(h);
    const int s = aktueller_schritt(h, j);
    if (s == 0) return;
    const int n = schritte(h, j);
    // The steps after s move up one: n = 4, s = 2 copies step 3 into 2 and step 4 into 3, and step
    // 4 keeps its text beyond the new count of 3.
    for (int i = s; i < n; ++i) {
        h.s_seq_pos[size_t(i)][size_t(j)] = h.s_seq_pos[size_t(i + 1)][size_t(j)];
        h.s_seq_speed[size_t(i)][size_t(j)] = h.s_seq_speed[size_t(i + 1)][size_t(j)];
    }
    // A single step is never removed; the count stays at 1.
    if (n > 1) anzahlfeld(h, j).set_text(QString::number(n - 1));
    s_seq_tabelle_aufbauen(h);
    als_geaendert_markieren(h);
}

void s_seq_schritt_einfuegen(Hauptfenster& h) {
    const int j = servo_nr(h);
    const int s = aktueller_schritt(h, j);
    if (s == 0) return;
    const int n = schritte(h, j);
    // Below 10 steps the former last step moves on to a step of its own; at 10 it drops out.
    for (int i = std::min(n, schritte_max - 1); i >= s; --i) {
        // n = 4, s = 2: step 4 moves to 5, step 3 to 4, step 2 to 3, and step 2 keeps its text as
        // the new step.
        h.s_seq_pos[size_t(i + 1)][size_t(j)] = h.s_seq_pos[size_t(i)][size_t(j)];
        h.s_seq_speed[size_t(i + 1)][size_t(j)] = h.s_seq_speed[size_t(i)][size_t(j)];
    }
    if (n < schritte_max) anzahlfeld(h, j).set_text(QString::number(n + 1));
    s_seq_tabelle_aufbauen(h);
    als_geaendert_markieren(h);
}

void s_seq_exportieren(Hauptfenster& h) {
    // Pending typed inputs are taken first; when that fails nothing is exported.
    if (!eingaben_uebernehmen(h)) return;
    const int j = servo_nr(h);
    const QString pfad = sequenzdateien::exportpfad(h, QStringLiteral("s_seq"), 467);
    if (pfad.isEmpty()) return;
    auto eins = [](bool b) { return b ? QStringLiteral("1\t") : QStringLiteral("0\t"); };
    // The header holds the step count as the field shows it, then three flags, each followed by
    // TAB, in the order import_lesen reads them.
    QString t = anzahlfeld(h, j).text() + QLatin1Char('\t');
    t += eins(einmal_schleife(h, j)[0].wert());
    t += eins(h.konfig.chk_servoweg[j].ist_an());
    t += eins(soundoption(h, j)[0].wert());
    t += QStringLiteral("\r\n");
    // All ten steps are written whatever the count, each ending TAB CR; zeilen_lesen splits on a
    // lone CR and felder drops the field after the TAB, so an import reads them back.
    for (int k = 1; k <= schritte_max; ++k)
        t += h.s_seq_pos[size_t(k)][size_t(j)] + QLatin1Char('\t') + h.s_seq_speed[size_t(k)][size_t(j)] +
             QStringLiteral("\t\r");
    sequenzdateien::schreiben(h, pfad, projekt::in_ansi(t));
}

void s_seq_importieren(Hauptfenster& h) {
    const int j = servo_nr(h);
    const QString pfad = sequenzdateien::importpfad(h, QStringLiteral("s_seq"), 467);
    if (pfad.isEmpty()) return;
    const auto zeilen = sequenzdateien::zeilen_lesen(h, pfad);
    if (!zeilen) return;
    Import im;
    // The file is checked whole before any field changes, so a refused file leaves the sequence as
    // it was.
    if (const int fehler = import_lesen(*zeilen, im)) {
        sequenzdateien::ablehnen(h, pfad, fehler);
        return;
    }
    // The options run their own rules (the extended path is CV006's, the sound option
    // has its twin on the servo frame).
    anzahlfeld(h, j).set_text(QString::number(im.schritte));
    // Option 0 is the flag's on choice and option 1 its off choice.
    einmal_schleife(h, j)[im.einmal ? 0 : 1].set_wert(true);
    h.konfig.chk_servoweg[j].set_wert(im.erweitert ? 1 : 0);
    soundoption(h, j)[im.sound_bei_bewegung ? 0 : 1].set_wert(true);
    // All ten steps are taken, including those beyond the count.
    for (int k = 1; k <= schritte_max; ++k) {
        h.s_seq_pos[size_t(k)][size_t(j)] = im.schritt[size_t(k - 1)].position;
        h.s_seq_speed[size_t(k)][size_t(j)] = im.schritt[size_t(k - 1)].zeit;
    }
    s_seq_tabelle_aufbauen(h);
    sequenzdateien::gelesen(h, pfad);
    als_geaendert_markieren(h);
}

void s_seq_verbinden(Hauptfenster& h) {
    auto& s = h.sequenzelemente;
    for (int j : {0, 1}) {
        auto& g = s.tab_servo_seq[j];
        // The grid that last had the focus is the one the menu commands act on.
        g.bei_fokus = [&h, j] { h.s_seq_nr = j; };
        g.bei_zelle_betreten = [&h, j] { zelle_betreten(h, j); };
        g.bei_maus_runter = [&h, j](const formular::Mausereignis& m) { maus_runter(h, j, m); };
        g.bei_scroll = [&h, j] {
            sequenzkern::gescrollt(gitter(h, j), liste(h, j), [&h, j] { s_seq_zelle_uebernehmen(h, j); });
        };
        s.cmb_servo_seq[j].bei_fokus_verloren = [&h, j] {
            if (liste(h, j).visible()) s_seq_zelle_uebernehmen(h, j);
        };
    }
    h.mnu_s_sequenz[0].bei_klick = [&h] { s_seq_schritt_loeschen(h); };
    h.mnu_s_sequenz[1].bei_klick = [&h] { s_seq_schritt_einfuegen(h); };
    h.mnu_s_sequenz[3].bei_klick = [&h] { s_seq_exportieren(h); };
    h.mnu_s_sequenz[4].bei_klick = [&h] { s_seq_importieren(h); };
}

}  // namespace editoren::servos
