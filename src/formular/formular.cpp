/*
 * Keeps a list of every live form and tells observers when one is created, changed or ends. Each
 * form owns its controls through aufnehmen, finds them by name and index, and turns user input
 * (key preview, Enter, Escape, closing) into its events, returning whether it took the input.
 * Drawing commands collect in a display list that auffrischen and benutzer_malt rebuild through
 * bei_zeichnen. Changes reach views through melden.
 */
#include "formular/formular.h"

#include <algorithm>

namespace formular {

namespace {
// Function-local statics are built on first use, so a form constructed during static
// initialisation still finds its list ready.
std::vector<Formular*>& formularliste() {
    static std::vector<Formular*> liste;
    return liste;
}
// Observers of the whole list; each hears of every form constructed after it registers.
std::vector<FormularBeobachter*>& listenbeobachter() {
    static std::vector<FormularBeobachter*> liste;
    return liste;
}
}  // namespace

Formular::Formular(QString name) : name_(std::move(name)) {
    // The form is in the list before formular_neu runs, so a handler can already find it through
    // alle() or nach_name.
    formularliste().push_back(this);
    allen_melden(listenbeobachter(), [&](FormularBeobachter* b) { b->formular_neu(*this); });
}

Formular::~Formular() {
    // Views, timers and waits let go while every control still exists.
    allen_melden(beobachter_, [&](FormularBeobachter* b) { b->formular_endet(*this); });
    beobachter_.clear();
    auto& liste = formularliste();
    liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
    // Children go before their containers so no view sees a dangling parent.
    reihenfolge_.clear();
    // Lookups are emptied before any control is destroyed, so none can return a control that is
    // going away.
    nach_name_.clear();
    while (!besitz_.empty()) besitz_.pop_back();
}

void Formular::set_caption(const QString& c) {
    if (caption_ == c) return;
    caption_ = c;
    melden();
}

void Formular::zentrieren(const Rechteck& ueber) {
    Rechteck g = geometrie_;
    // Example: ueber at left 1000, width 6000, and a form 2000 wide gives left 1000 + 2000 = 3000.
    g.links = ueber.links + (ueber.breite - g.breite) / 2;
    g.oben = ueber.oben + (ueber.hoehe - g.hoehe) / 2;
    set_geometrie(g);
}

void Formular::set_geometrie(const Rechteck& r) {
    if (geometrie_ == r) return;
    geometrie_ = r;
    melden();
}

void Formular::set_sichtbar(bool s) {
    if (sichtbar_ == s) return;
    sichtbar_ = s;
    melden();
}

void Formular::aufnehmen(std::unique_ptr<Steuerelement> e, Steuerelement* eltern,
                         const Rechteck& geo) {
    Steuerelement* p = e.get();
    p->formular_ = this;
    p->geometrie_ = geo;
    // Each control gets a stacking number one above the previous one added.
    p->z_ = naechste_z_++;
    if (eltern) {
        p->eltern_ = eltern;
        eltern->kinder_.push_back(p);
    }
    // A second control with the same name and index overwrites this entry, so finden returns only
    // the later one.
    nach_name_[{p->name(), p->index()}] = p;
    reihenfolge_.push_back(p);
    besitz_.push_back(std::move(e));
    allen_melden(beobachter_, [&](FormularBeobachter* b) { b->element_neu(*p); });
}

Steuerelement* Formular::finden(const QString& name, int index) const {
    auto it = nach_name_.find({name, index});
    return it == nach_name_.end() ? nullptr : it->second;
}

void Formular::set_fokus(Steuerelement* e) { fokus_ = e; }

bool Formular::benutzer_taste_runter(int code, int shift) {
    // Without key_preview or a handler the key passes on. Otherwise the handler swallows it by
    // setting the code to 0, and true reports that.
    if (!key_preview || !bei_taste_runter) return false;
    int c = code;
    ausloesen(bei_taste_runter, c, shift);
    return c == 0;
}

bool Formular::benutzer_taste_hoch(int code, int shift) {
    if (!key_preview || !bei_taste_hoch) return false;
    int c = code;
    ausloesen(bei_taste_hoch, c, shift);
    return c == 0;
}

bool Formular::benutzer_fokus_weiter(Steuerelement& von, bool vorwaerts) {
    // Stays false unless bei_fokus_weiter claims the move.
    bool erledigt = false;
    ausloesen(bei_fokus_weiter, von, vorwaerts, erledigt);
    return erledigt;
}

namespace {
// Shown and enabled, and so every container above it.
bool bedienbar(const Steuerelement& e) {
    // Walks up the eltern chain, so a hidden or disabled container makes every control inside it
    // unusable.
    for (const Steuerelement* c = &e; c; c = c->eltern())
        if (!c->visible() || !c->enabled()) return false;
    return true;
}
}  // namespace

bool Formular::benutzer_enter(Steuerelement* fokus) {
    // In a list box Enter is a double click on the highlighted entry (a folder opens, a
    // file is chosen), where the list has one.
    if (fokus && fokus->art() == Art::Liste) {
        auto* l = static_cast<Liste*>(fokus);
        // A drop-down list, a list without a selection or one without a double-click handler falls
        // through to the buttons.
        if (l->listenfeld() && l->bei_doppelklick && l->list_index() >= 0) {
            ausloesen(l->bei_doppelklick);
            return true;
        }
    }
    Schaltflaeche* knopf = fokus && fokus->art() == Art::Schaltflaeche ? static_cast<Schaltflaeche*>(fokus)
                                                                       : standardknopf;
    if (!knopf || !bedienbar(*knopf)) return false;
    knopf->benutzer_tastendruck();
    return true;
}

bool Formular::benutzer_escape() {
    // With a cancel button Escape counts as handled even when that button cannot be used at the
    // moment.
    if (abbruchknopf) {
        if (bedienbar(*abbruchknopf)) abbruchknopf->benutzer_tastendruck();
        return true;
    }
    if (!escape_schliesst || !sichtbar_) return false;
    benutzer_schliessen();
    return true;
}

bool Formular::benutzer_schliessen() {
    bool abbrechen = false;
    ausloesen(bei_entladen, abbrechen);
    // bei_entladen may veto; the result says whether the form was hidden.
    if (!abbrechen) set_sichtbar(false);
    return !abbrechen;
}

void Formular::auffrischen() {
    zeichnung_.clear();
    ausloesen(bei_zeichnen);
    // Unlike benutzer_malt, this one tells the views, so a paint that calls benutzer_malt causes
    // no further notification.
    melden();
}

void Formular::benutzer_maus_ueber() { ausloesen(bei_maus_ueber); }

void Formular::benutzer_malt() {
    zeichnung_.clear();
    ausloesen(bei_zeichnen);
}

void Formular::linie(double x1, double y1, double x2, double y2, Farbe f) {
    Zeichenbefehl z;
    z.typ = Zeichenbefehl::Typ::Linie;
    z.x1 = x1;
    z.y1 = y1;
    z.x2 = x2;
    z.y2 = y2;
    z.farbe = f;
    zeichnung_.push_back(z);
}

void Formular::umriss(double rechts, double unten, Farbe f) {
    // Two nested outlines, one unit apart, give a border two units thick. With rechts 99 and unten
    // 49, they run from (0,0) to (99,49) and from (1,1) to (98,48).
    for (double d : {0.0, 1.0}) {
        linie(d, d, rechts - d, d, f);
        linie(rechts - d, d, rechts - d, unten - d, f);
        linie(rechts - d, unten - d, d, unten - d, f);
        linie(d, unten - d, d, d, f);
    }
}

// At 15 twips per unit, a width of 1500 gives 100 units, and the last one is 99.
void Formular::umriss(Farbe f) { umriss(geometrie().breite / 15.0 - 1, geometrie().hoehe / 15.0 - 1, f); }

void Formular::anmelden(FormularBeobachter* b) {
    // Registering the same observer twice keeps one entry.
    if (std::find(beobachter_.begin(), beobachter_.end(), b) == beobachter_.end())
        beobachter_.push_back(b);
}

void Formular::abmelden(FormularBeobachter* b) {
    beobachter_.erase(std::remove(beobachter_.begin(), beobachter_.end(), b), beobachter_.end());
}

const std::vector<Formular*>& Formular::alle() { return formularliste(); }

Formular* Formular::nach_name(const QString& name) {
    const auto& liste = formularliste();
    // Searches from the newest form, so of two with the same name the later one is returned.
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

void Formular::alle_beobachten(FormularBeobachter* b) {
    auto& l = listenbeobachter();
    if (std::find(l.begin(), l.end(), b) == l.end()) l.push_back(b);
}

void Formular::alle_verlassen(FormularBeobachter* b) {
    auto& l = listenbeobachter();
    l.erase(std::remove(l.begin(), l.end(), b), l.end());
}

Optionsgruppe& Formular::neue_optionsgruppe() {
    // Each group is held by unique_ptr, so the reference stays valid when gruppen_ grows.
    gruppen_.push_back(std::make_unique<Optionsgruppe>());
    return *gruppen_.back();
}

void Formular::melden() {
    allen_melden(beobachter_, [&](FormularBeobachter* b) { b->formular_geaendert(*this); });
}

}  // namespace formular
