/*
 * Keeps the grid's cells as a vector of rows, each row holding spalten_ cells, with row heights,
 * column widths and column alignments in parallel vectors. Resizing, changing the fixed counts and
 * scrolling all clamp the current cell and the first shown row and column so they stay at or past
 * the fixed headers. Setters go through aendern, so views hear only real changes. The benutzer_
 * entry points record the cell under the mouse and then run the handlers, and every change of the
 * current cell reports Wert before bei_zelle_betreten runs.
 */
#include "formular/gitter.h"

namespace formular {

// Starts with two rows and spalten_ (2) columns, so with one fixed row and one fixed column the
// default current cell (1,1) exists from the start.
Gitter::Gitter(QString name, int index) : Steuerelement(Art::Gitter, std::move(name), index) {
    zellen_.assign(2, std::vector<Zelle>(size_t(spalten_)));
    zeilenhoehen_.assign(2, standard_zeilenhoehe);
    spaltenbreiten_.assign(size_t(spalten_), standard_spaltenbreite);
    spaltenausrichtungen_.assign(size_t(spalten_), ausrichtung::links);
}

void Gitter::set_zeilen(int n) {
    n = std::max(n, 0);
    if (n == zeilen()) return;
    // resize keeps the rows that stay inside, and each new row gets spalten_ empty cells; a
    // negative n was already taken as 0.
    zellen_.resize(size_t(n), std::vector<Zelle>(size_t(spalten_)));
    zeilenhoehen_.resize(size_t(n), standard_zeilenhoehe);
    // A shrink could leave zeile_ past the end, so the current cell is clamped back after every
    // resize.
    aktuelle_einfangen();
    melden(Aenderung::Eigenschaft);
}

void Gitter::set_spalten(int n) {
    n = std::max(n, 0);
    if (n == spalten_) return;
    spalten_ = n;
    // Every existing row is resized, so all rows keep exactly spalten_ cells and innen stays valid
    // for any row.
    for (auto& z : zellen_) z.resize(size_t(n));
    spaltenbreiten_.resize(size_t(n), standard_spaltenbreite);
    spaltenausrichtungen_.resize(size_t(n), ausrichtung::links);
    aktuelle_einfangen();
    melden(Aenderung::Eigenschaft);
}

void Gitter::set_feste_zeilen(int n) {
    // Clamps only when the count really changed.
    if (aendern(feste_zeilen_, std::max(n, 0), Aenderung::Eigenschaft)) aktuelle_einfangen();
}
void Gitter::set_feste_spalten(int n) {
    if (aendern(feste_spalten_, std::max(n, 0), Aenderung::Eigenschaft)) aktuelle_einfangen();
}

// A grid that shrank past its current cell keeps the nearest cell that can be current,
// without an event (nobody chose it).
void Gitter::aktuelle_einfangen() {
    // The upper bound is max(fixed, count-1), so clamp never gets a bound below its lower one. For
    // example, with 5 rows, current row 4 and set_zeilen(3), zeile_ becomes clamp(4, 1, 2) = 2.
    // With 0 rows it becomes 1, which innen then rejects.
    zeile_ = std::clamp(zeile_, feste_zeilen_, std::max(feste_zeilen_, zeilen() - 1));
    spalte_ = std::clamp(spalte_, feste_spalten_, std::max(feste_spalten_, spalten_ - 1));
    const int oben = oberste_zeile_, links = linke_spalte_;
    oberste_zeile_ = std::clamp(oberste_zeile_, feste_zeilen_, std::max(feste_zeilen_, zeilen() - 1));
    linke_spalte_ = std::clamp(linke_spalte_, feste_spalten_, std::max(feste_spalten_, spalten_ - 1));
    // The twips hidden belonged to the old first row, so they are dropped when another row becomes
    // first.
    if (oberste_zeile_ != oben) oben_verdeckt_ = 0;
    if (linke_spalte_ != links) links_verdeckt_ = 0;
}

bool Gitter::waehlbar(int r, int c) const {
    return innen(r, c) && r >= feste_zeilen_ && c >= feste_spalten_;
}

void Gitter::aktuelle_setzen(int r, int c) {
    // Choosing the cell that is already current runs nothing. Otherwise views get Wert before the
    // EnterCell handler runs.
    if (r == zeile_ && c == spalte_) return;
    zeile_ = r;
    spalte_ = c;
    melden(Aenderung::Wert);
    ausloesen(bei_zelle_betreten);
}

bool Gitter::set_zeile(int r) {
    // The row is tested together with a column no lower than the fixed ones, so the row alone
    // decides, as long as that column exists.
    if (!waehlbar(r, std::max(spalte_, feste_spalten_))) return false;
    aktuelle_setzen(r, spalte_);
    return true;
}

bool Gitter::set_spalte(int c) {
    if (!waehlbar(std::max(zeile_, feste_zeilen_), c)) return false;
    aktuelle_setzen(zeile_, c);
    return true;
}

// nullptr outside the grid lets the getters below fall back to their defaults.
const Gitter::Zelle* Gitter::zelle(int r, int c) const {
    return innen(r, c) ? &zellen_[size_t(r)][size_t(c)] : nullptr;
}

Gitter::Zelle* Gitter::aktuelle_zelle() {
    return innen(zeile_, spalte_) ? &zellen_[size_t(zeile_)][size_t(spalte_)] : nullptr;
}

QString Gitter::text_matrix(int r, int c) const {
    const Zelle* z = zelle(r, c);
    return z ? z->text : QString();
}

void Gitter::set_text_matrix(int r, int c, const QString& t) {
    if (!innen(r, c)) return;
    aendern(zellen_[size_t(r)][size_t(c)].text, t, Aenderung::Wert);
}

int Gitter::spaltenbreite(int c) const {
    return c >= 0 && c < spalten_ ? spaltenbreiten_[size_t(c)] : 0;
}
void Gitter::set_spaltenbreite(int c, int twips) {
    if (c >= 0 && c < spalten_) aendern(spaltenbreiten_[size_t(c)], std::max(twips, 0), Aenderung::Eigenschaft);
}
int Gitter::spaltenausrichtung(int c) const {
    return c >= 0 && c < spalten_ ? spaltenausrichtungen_[size_t(c)] : ausrichtung::links;
}
void Gitter::set_spaltenausrichtung(int c, int a) {
    if (c >= 0 && c < spalten_) aendern(spaltenausrichtungen_[size_t(c)], a, Aenderung::Eigenschaft);
}
int Gitter::zeilenhoehe(int r) const {
    return r >= 0 && r < zeilen() ? zeilenhoehen_[size_t(r)] : 0;
}
void Gitter::set_zeilenhoehe(int r, int twips) {
    if (r >= 0 && r < zeilen()) aendern(zeilenhoehen_[size_t(r)], std::max(twips, 0), Aenderung::Eigenschaft);
}

void Gitter::set_zell_hintergrund(Farbe f) {
    if (Zelle* z = aktuelle_zelle()) aendern(z->hintergrund, f, Aenderung::Wert);
}
void Gitter::set_zell_ausrichtung(int a) {
    if (Zelle* z = aktuelle_zelle()) aendern(z->ausrichtung, a, Aenderung::Wert);
}
void Gitter::set_zell_schriftname(const QString& name) {
    if (Zelle* z = aktuelle_zelle()) aendern(z->schriftname, name, Aenderung::Wert);
}
void Gitter::set_zell_fett(bool fett) {
    if (Zelle* z = aktuelle_zelle()) aendern(z->fett, fett, Aenderung::Wert);
}
void Gitter::set_zell_hintergrund(int r, int c, Farbe f) {
    if (innen(r, c)) aendern(zellen_[size_t(r)][size_t(c)].hintergrund, f, Aenderung::Wert);
}
void Gitter::set_zell_ausrichtung(int r, int c, int a) {
    if (innen(r, c)) aendern(zellen_[size_t(r)][size_t(c)].ausrichtung, a, Aenderung::Wert);
}
Farbe Gitter::zell_hintergrund(int r, int c) const {
    const Zelle* z = zelle(r, c);
    return z ? z->hintergrund : keine_farbe;
}
int Gitter::zell_ausrichtung(int r, int c) const {
    const Zelle* z = zelle(r, c);
    // An alignment of -1 means the cell has none of its own. For example, a cell at -1 in a column
    // set to ausrichtung::mitte returns 4.
    return z && z->ausrichtung >= 0 ? z->ausrichtung : spaltenausrichtung(c);
}
QString Gitter::zell_schriftname(int r, int c) const {
    const Zelle* z = zelle(r, c);
    return z ? z->schriftname : QString();
}
bool Gitter::zell_fett(int r, int c) const {
    const Zelle* z = zelle(r, c);
    return z && z->fett;
}

// Adds the widths of the columns before c, skipping the scrollable ones left of linke_spalte_.
// With widths of 960, one fixed column and linke_spalte_ = 3, c = 4 sums columns 0 and 3 to 1920,
// then subtracts links_verdeckt_. A scrolled-away column gets no subtraction.
int Gitter::spalten_position(int c) const {
    int x = 0;
    for (int i = 0; i < std::min(c, spalten_); ++i)
        if (i < feste_spalten_ || i >= linke_spalte_) x += spaltenbreiten_[size_t(i)];
    return c >= linke_spalte_ ? x - links_verdeckt_ : x;
}

int Gitter::zeilen_position(int r) const {
    int y = 0;
    for (int i = 0; i < std::min(r, zeilen()); ++i)
        if (i < feste_zeilen_ || i >= oberste_zeile_) y += zeilenhoehen_[size_t(i)];
    return r >= oberste_zeile_ ? y - oben_verdeckt_ : y;
}

bool Gitter::zelle_unter_maus_waehlen() {
    // A row of height 0 cannot be chosen, the same as in benutzer_zelle_waehlen.
    if (!waehlbar(maus_zeile_, maus_spalte_) || zeilenhoehe(maus_zeile_) == 0) return false;
    aktuelle_setzen(maus_zeile_, maus_spalte_);
    return true;
}

void Gitter::benutzer_maus_runter(const Mausereignis& m, int r, int c) {
    maus_zeile_ = r;
    maus_spalte_ = c;
    // Only the left button (knopf 1) moves the current cell, and it does so before MouseDown runs,
    // so the handler reads the new Row and Col. MouseRow and MouseCol were stored first.
    if (m.knopf == 1) zelle_unter_maus_waehlen();
    ausloesen(bei_maus_runter, m);
}

void Gitter::benutzer_maus_bewegt(const Mausereignis& m, int r, int c) {
    maus_zeile_ = r;
    maus_spalte_ = c;
    ausloesen(bei_maus_bewegt, m);
}

void Gitter::benutzer_zelle_waehlen(int r, int c) {
    if (waehlbar(r, c) && zeilenhoehe(r) > 0) aktuelle_setzen(r, c);
}

void Gitter::sicht_setzen(int oberste_zeile, int linke_spalte, int oben_verdeckt, int links_verdeckt) {
    // Clamped like aktuelle_einfangen; the hidden twips are only kept from going below 0.
    oberste_zeile_ = std::clamp(oberste_zeile, feste_zeilen_, std::max(feste_zeilen_, zeilen() - 1));
    linke_spalte_ = std::clamp(linke_spalte, feste_spalten_, std::max(feste_spalten_, spalten_ - 1));
    oben_verdeckt_ = std::max(oben_verdeckt, 0);
    links_verdeckt_ = std::max(links_verdeckt, 0);
}

void Gitter::benutzer_scrollt(int oberste_zeile, int linke_spalte, int oben_verdeckt, int links_verdeckt) {
    sicht_setzen(oberste_zeile, linke_spalte, oben_verdeckt, links_verdeckt);
    ausloesen(bei_scroll);
}

void Gitter::sicht_folgt(int oberste_zeile, int linke_spalte, int oben_verdeckt, int links_verdeckt) {
    sicht_setzen(oberste_zeile, linke_spalte, oben_verdeckt, links_verdeckt);
}

void Gitter::benutzer_leertaste(int umschalt) {
    // A fixed cell, a hidden row or a cell outside the grid gives no press.
    if (!waehlbar(zeile_, spalte_) || zeilenhoehe(zeile_) == 0) return;
    maus_zeile_ = zeile_;
    maus_spalte_ = spalte_;
    // Builds a left-button event with the given shift state, placed at the current cell's top-left
    // offset in twips, as spalten_position and zeilen_position report it.
    const Mausereignis links{1, umschalt, double(spalten_position(spalte_)), double(zeilen_position(zeile_))};
    ausloesen(bei_maus_runter, links);
}

}  // namespace formular
