/*
 * Lays out the function selection dialog from a column table: each column stacks its numbers top
 * to bottom in one of seven frames at a fixed row spacing, and every number up to hoechste_nummer
 * without a place gets a hidden option. All options share one option group. A click highlights its
 * option and records it as aktuelle_wahl_; OK or a double click copies that into
 * gewaehlte_funktion and hides the dialog. vorwaehlen sets the selection a picker starts from.
 */
#include "editoren/funktionsauswahl.h"

#include <vector>

namespace editoren::funktionen {

namespace {

// The top of row i is 200 + 240 * i: the servo column with 79..82 and 87 places them at 200, 440,
// 680, 920 and 1160.
constexpr int option_hoehe = 255;
constexpr int zeilen_abstand = 240;
constexpr int erste_zeile = 200;
// A gap of one row in a column.
constexpr int luecke = -1;

// frame indexes rahmen_lage and fra_funktionsauswahl; links and breite give each option's left
// edge and width in that frame.
struct Spalte {
    int frame;
    int links;
    int breite;
    std::vector<int> nummern;  // top to bottom; luecke leaves a row free
};

// Inclusive; empty when von is greater than bis.
std::vector<int> reihe(int von, int bis) {
    std::vector<int> r;
    for (int i = von; i <= bis; ++i) r.push_back(i);
    return r;
}

std::vector<int> verketten(std::initializer_list<std::vector<int>> teile) {
    std::vector<int> r;
    for (const auto& t : teile) r.insert(r.end(), t.begin(), t.end());
    return r;
}

// Built once on the first call and kept.
const std::vector<Spalte>& spalten() {
    static const std::vector<Spalte> s = {
        {0, 120, 3135, verketten({{153}, reihe(1, 30)})},
        {1, 120, 2295, verketten({reihe(31, 42), reihe(96, 99), {luecke, 43, 44}, reihe(106, 111)})},
        {1, 2520, 2655, verketten({reihe(45, 55), {luecke}, reihe(56, 65), {129, 154}})},
        {2, 120, 2895,
         verketten({{0, 66, 67, 68, 69, 70, 138, 71, 72, 128, 73}, reihe(124, 127), reihe(130, 137)})},
        {3, 120, 2610, reihe(74, 78)},
        {4, 120, 1935, verketten({reihe(79, 82), {87}})},
        {4, 2160, 1935, verketten({reihe(83, 86), {88}})},
        {4, 4200, 1935, reihe(112, 115)},
        // The last column ends inside its frame's border.
        {4, 6240, 1815, reihe(116, 119)},
        {5, 120, 2535, {149, 150, luecke, 151, 152}},
        {6, 120, 2535, verketten({reihe(139, 141), reihe(143, 147), {luecke, 148}})},
    };
    return s;
}

// One rectangle per frame 0..6, in the order the columns' frame numbers use.
const formular::Rechteck rahmen_lage[7] = {
    {120, 120, 3375, 8055},  {3600, 120, 5295, 6255}, {11880, 120, 3135, 6255},
    {9000, 4800, 2775, 1575}, {3600, 6480, 8175, 1695}, {9000, 3240, 2775, 1455},
    {9000, 120, 2775, 3015},
};

}  // namespace

Funktionsauswahl::Funktionsauswahl()
    : Formular(QStringLiteral("frm_funktionsauswahl")),
      fra_funktionsauswahl(*this, QStringLiteral("fra_funktionsauswahl")),
      opt_funktion(*this, QStringLiteral("opt_funktion")),
      cmd_ok(anlegen<Schaltflaeche>(QStringLiteral("cmd_ok"), -1, nullptr, {12960, 7800, 1215, 375})),
      gruppe_(neue_optionsgruppe()) {
    fester_rahmen = true;
    maximieren_erlaubt = false;
    set_geometrie({0, 0, 15075, 8310});
    cmd_ok.set_caption(QStringLiteral("OK"));
    // Every paint outlines the client area in dark grey, two pixels wide (in pixels of
    // the layout, 15 twips each), under the controls.
    bei_zeichnen = [this] { umriss(formular::rgb(64, 64, 64)); };
    cmd_ok.bei_klick = [this] { uebernehmen(); };
    // Escape is the close box: nothing chosen.
    standardknopf = &cmd_ok;
    escape_schliesst = true;

    // The frames come first, because each option is created inside its frame.
    for (int f = 0; f < 7; ++f) fra_funktionsauswahl.anlegen(f, nullptr, rahmen_lage[f]);
    for (const Spalte& s : spalten()) {
        int oben = erste_zeile;
        for (int nr : s.nummern) {
            if (nr != luecke)
                opt_funktion.anlegen(nr, &fra_funktionsauswahl[s.frame],
                                     {s.links, oben, s.breite, option_hoehe});
            // A gap also advances the row, so it leaves an empty row.
            oben += zeilen_abstand;
        }
    }
    // The numbers no frame offers exist all the same, never visible.
    for (int nr = 0; nr <= hoechste_nummer; ++nr)
        if (!opt_funktion.hat(nr)) opt_funktion.anlegen(nr, nullptr, {0, 0, 2295, option_hoehe}).set_visible(false);

    // Hidden options join the same group and handlers as the shown ones.
    for (const auto& [nr, o] : opt_funktion) {
        o->set_gruppe(&gruppe_);
        o->set_vordergrund(formular::rgb(0, 0, 0));
        o->set_hintergrund(formular::systemfarbe_knopf);
        o->bei_klick = [this, n = nr] { gewaehlt(n); };
        o->bei_doppelklick = [this] { uebernehmen(); };
    }
}

// Clears every other option, highlights only option i and moves the focus to OK when OK is
// visible.
void Funktionsauswahl::gewaehlt(int i) {
    for (const auto& [nr, o] : opt_funktion) {
        if (nr != i) o->set_wert(false);
        o->set_vordergrund(formular::rgb(0, 0, 0));
        o->set_hintergrund(nr == i ? markierung : formular::systemfarbe_knopf);
    }
    aktuelle_wahl_ = i;
    if (cmd_ok.visible()) cmd_ok.fokus_setzen();
}

// When the number's option is already set, gewaehlt is called directly to mark it; otherwise only
// its value is set.
void Funktionsauswahl::vorwaehlen(int nr) {
    if (opt_funktion.hat(nr)) {
        auto& o = opt_funktion[nr];
        if (o.wert())
            gewaehlt(nr);
        else
            o.set_wert(true);
        return;
    }
    // A number without an option clears every value and highlight, and aktuelle_wahl_ becomes -1.
    for (const auto& [i, o] : opt_funktion) {
        o->set_wert(false);
        o->set_hintergrund(formular::systemfarbe_knopf);
    }
    aktuelle_wahl_ = -1;
}

// With no selection (-1) the caller's preset stays in gewaehlte_funktion.
void Funktionsauswahl::uebernehmen() {
    if (aktuelle_wahl_ >= 0) gewaehlte_funktion = aktuelle_wahl_;
    set_sichtbar(false);
}

}  // namespace editoren::funktionen
