#pragma once
// The grid: a table of text cells with fixed header rows and columns. Cells are never
// edited inside it; an editor places a list or a picker over the current cell, at
// spalten_position / zeilen_position.

#include "formular/elemente.h"

namespace formular {

// Column and cell alignment: the values the editors set.
namespace ausrichtung {
constexpr int links = 1, mitte = 4;
}

class Gitter : public Steuerelement {
public:
    Gitter(QString name, int index);

    // Rows and Cols: resizing keeps the cells that stay inside.
    int zeilen() const { return int(zellen_.size()); }
    int spalten() const { return spalten_; }
    void set_zeilen(int n);
    void set_spalten(int n);
    // Fixed rows at the top and columns at the left (headers): never current.
    int feste_zeilen() const { return feste_zeilen_; }
    int feste_spalten() const { return feste_spalten_; }
    void set_feste_zeilen(int n);
    void set_feste_spalten(int n);

    // Row and Col: the current cell. Setting them from code raises bei_zelle_betreten
    // (EnterCell) when the cell changes; a fixed cell or one outside the grid is refused
    // (false, nothing changes).
    int zeile() const { return zeile_; }
    int spalte() const { return spalte_; }
    bool set_zeile(int r);
    bool set_spalte(int c);

    // Text of the current cell; TextMatrix of any cell (outside the grid: "" and ignored).
    QString text() const { return text_matrix(zeile_, spalte_); }
    void set_text(const QString& t) { set_text_matrix(zeile_, spalte_, t); }
    QString text_matrix(int r, int c) const;
    void set_text_matrix(int r, int c, const QString& t);

    // Widths and heights in twips; a row of height 0 takes no room and cannot be chosen.
    int spaltenbreite(int c) const;
    void set_spaltenbreite(int c, int twips);
    int spaltenausrichtung(int c) const;
    void set_spaltenausrichtung(int c, int a);
    int zeilenhoehe(int r) const;
    void set_zeilenhoehe(int r, int twips);
    static constexpr int standard_zeilenhoehe = 240;
    static constexpr int standard_spaltenbreite = 960;

    // Formatting of the current cell (CellBackColor, CellAlignment, CellFontName,
    // CellFontBold); the getters of any cell serve the view. A cell without its own
    // alignment (-1) takes its column's.
    void set_zell_hintergrund(Farbe f);
    void set_zell_ausrichtung(int a);
    void set_zell_schriftname(const QString& name);
    void set_zell_fett(bool fett);
    // The background of any cell, without making it current first.
    void set_zell_hintergrund(int r, int c, Farbe f);
    void set_zell_ausrichtung(int r, int c, int a);
    Farbe zell_hintergrund(int r, int c) const;
    int zell_ausrichtung(int r, int c) const;  // the column's when the cell has none
    QString zell_schriftname(int r, int c) const;
    bool zell_fett(int r, int c) const;

    // ColPos and RowPos: offset of a column's left and a row's top inside the grid, after
    // the scrolled-away rows and columns (fixed ones never scroll).
    int spalten_position(int c) const;
    int zeilen_position(int r) const;
    // The first scrollable row and column shown (TopRow, LeftCol), and the twips of them
    // scrolled out of sight (a view that ends its cells at its bottom edge shows its first
    // row in part).
    int oberste_zeile() const { return oberste_zeile_; }
    int linke_spalte() const { return linke_spalte_; }
    int oben_verdeckt() const { return oben_verdeckt_; }
    int links_verdeckt() const { return links_verdeckt_; }

    // MouseRow and MouseCol: the cell under the pointer at the last mouse event (-1 outside).
    int maus_zeile() const { return maus_zeile_; }
    int maus_spalte() const { return maus_spalte_; }
    // The cell under the pointer becomes current, as a left click there would make it
    // (the editors do this before their popup menu opens). False when it cannot.
    bool zelle_unter_maus_waehlen();

    // --- what the user does (the view calls these)
    // A mouse button pressed over cell (r, c) (-1 outside the cells). A left press on a
    // cell that can be current makes it current first (EnterCell), then MouseDown runs.
    void benutzer_maus_runter(const Mausereignis& m, int r, int c);
    void benutzer_maus_bewegt(const Mausereignis& m, int r, int c);
    // The keyboard moved the current cell.
    void benutzer_zelle_waehlen(int r, int c);
    // The user scrolled: the first scrollable row and column now shown, and how much of
    // them lies out of sight. Always raises bei_scroll: the cells moved.
    void benutzer_scrollt(int oberste_zeile, int linke_spalte, int oben_verdeckt = 0, int links_verdeckt = 0);
    // The view scrolled to show the cell about to become current (the current cell is
    // always shown): the positions follow, and no bei_scroll, as the user scrolled nothing.
    void sicht_folgt(int oberste_zeile, int linke_spalte, int oben_verdeckt = 0, int links_verdeckt = 0);
    // Space on the current cell: what a left press on it does (bei_maus_runter with the
    // cell as MouseRow and MouseCol), so a cell that switches on a press switches from the
    // keyboard. Nothing on a fixed or hidden cell.
    void benutzer_leertaste(int umschalt = 0);

    std::function<void()> bei_zelle_betreten;
    std::function<void(const Mausereignis&)> bei_maus_runter;
    std::function<void(const Mausereignis&)> bei_maus_bewegt;
    std::function<void()> bei_scroll;

private:
    struct Zelle {
        QString text;
        Farbe hintergrund = keine_farbe;
        int ausrichtung = -1;
        QString schriftname;
        bool fett = false;
    };
    bool waehlbar(int r, int c) const;
    void sicht_setzen(int oberste_zeile, int linke_spalte, int oben_verdeckt, int links_verdeckt);
    bool innen(int r, int c) const { return r >= 0 && r < zeilen() && c >= 0 && c < spalten_; }
    void aktuelle_setzen(int r, int c);
    void aktuelle_einfangen();
    Zelle* aktuelle_zelle();
    const Zelle* zelle(int r, int c) const;

    std::vector<std::vector<Zelle>> zellen_;
    std::vector<int> zeilenhoehen_;
    std::vector<int> spaltenbreiten_;
    std::vector<int> spaltenausrichtungen_;
    int spalten_ = 2;
    int feste_zeilen_ = 1;
    int feste_spalten_ = 1;
    int zeile_ = 1;
    int spalte_ = 1;
    int oberste_zeile_ = 1;
    int linke_spalte_ = 1;
    int oben_verdeckt_ = 0;
    int links_verdeckt_ = 0;
    int maus_zeile_ = -1;
    int maus_spalte_ = -1;
};

}  // namespace formular
