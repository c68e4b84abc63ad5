/*
 * Implements the form controls' setters and user-input entry points: each setter stores the new
 * state, reports the kind of change through melden so views follow, and only then runs the
 * control's handler through ausloesen. Where aendern is used, its result gates the handler, so
 * setting an unchanged value neither reports nor fires. The benutzer_ methods stand for user
 * actions and mostly end in the same setters, so a value set by code and one set by the user run
 * the same handlers. Bild collects drawing commands and reports a redraw only when they change.
 */
#include "formular/elemente.h"
#include "formular/formular.h"

#include "formular/formular.h"

#include <algorithm>

namespace formular {

// --- Textfeld
void Textfeld::set_text(const QString& t) {
    // A max_laenge_ of 0 or less means no limit; with 5, "abcdefg" is cut to "abcde" before the
    // comparison, so pasting a longer text with the same first five characters changes nothing.
    QString neu = (max_laenge_ > 0 && t.size() > max_laenge_) ? t.left(max_laenge_) : t;
    if (neu == text_) return;
    text_ = neu;
    // The views see the selection already fitted to the new text.
    auswahl_start_ = std::min<int>(auswahl_start_, int(text_.size()));
    // Text shrinking from 10 to 4 characters with selection 6+3: start becomes 4, length min(3, 0)
    // = 0.
    auswahl_laenge_ = std::min<int>(auswahl_laenge_, int(text_.size()) - auswahl_start_);
    melden(Aenderung::Wert);
    // Views are told first, then the handler runs; a handler setting the same text again stops at
    // the equality check above.
    ausloesen(bei_aenderung);
}

void Textfeld::benutzer_text(const QString& t) {
    // Restores the flag's previous value on every way out, so a nested call gives back the outer
    // true rather than false.
    struct Zuruecksetzen {
        bool& merker;
        bool vorher;
        ~Zuruecksetzen() { merker = vorher; }
    } zurueck{benutzer_eingabe_, benutzer_eingabe_};
    benutzer_eingabe_ = true;
    set_text(t);
}

void Textfeld::benutzer_taste_runter(int code, int shift) {
    ausloesen(bei_taste_runter, code, shift);
}

int Textfeld::benutzer_zeichen(int zeichen) {
    ausloesen(bei_zeichen, zeichen);
    return zeichen;
}

QString Textfeld::benutzer_zeichenfolge(const QString& eingefuegt) {
    QString rest;
    for (QChar c : eingefuegt) {
        const int z = benutzer_zeichen(c.unicode());
        // A zero code is left out of the returned text; every pasted character still passes
        // through the per-character handler first.
        if (z > 0 && z <= 0xFFFF) rest += QChar(char16_t(z));
    }
    return rest;
}

void Textfeld::benutzer_taste_hoch(int code, int shift) {
    ausloesen(bei_taste_hoch, code, shift);
}

void Textfeld::benutzer_bestaetigt() {
    // Runs the focus-lost rule as if the user had left the field.
    benutzer_fokus_verloren();
    // The rule may have sent the focus to another control; otherwise the field has it anew.
    Formular* f = formular();
    // The field takes the focus anew only when nobody or this field still holds it; a focus the
    // rule moved elsewhere stays there.
    if (f && (!f->fokus() || f->fokus() == this)) benutzer_fokus_erhalten();
}

void Textfeld::set_mehrzeilig(bool m) { aendern(mehrzeilig_, m, Aenderung::Eigenschaft); }

void Textfeld::set_nur_lesen(bool n) { aendern(nur_lesen_, n, Aenderung::Eigenschaft); }

void Textfeld::set_auswahl(int start, int laenge) {
    // With text "abc", set_auswahl(5, 2) gives start 3 and length 0; no handler runs, only a
    // property change is reported.
    start = std::clamp(start, 0, int(text_.size()));
    laenge = std::clamp(laenge, 0, int(text_.size()) - start);
    if (start == auswahl_start_ && laenge == auswahl_laenge_) return;
    auswahl_start_ = start;
    auswahl_laenge_ = laenge;
    melden(Aenderung::Eigenschaft);
}

// --- Kontrollkasten
void Kontrollkasten::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Eigenschaft); }

void Kontrollkasten::set_wert(int w) {
    // bei_klick runs on any change of the value, also one made by code.
    if (aendern(wert_, w, Aenderung::Wert)) ausloesen(bei_klick);
}

// 1 becomes 0; any other value, 0 or 2 alike, becomes 1.
void Kontrollkasten::benutzer_klick() { set_wert(wert_ == 1 ? 0 : 1); }

// --- Optionsfeld
int Optionsgruppe::gewaehlt() const {
    // The first checked member in joining order, or -1 when none is checked.
    for (size_t i = 0; i < mitglieder_.size(); ++i)
        if (mitglieder_[i]->wert()) return int(i);
    return -1;
}

void Optionsfeld::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Eigenschaft); }

void Optionsfeld::set_gruppe(Optionsgruppe* g) {
    gruppe_ = g;
    if (g) g->aufnehmen(this);
}

void Optionsfeld::set_wert(bool w) {
    if (w == wert_) return;
    // Other checked members are cleared directly, not through set_wert, so they report their new
    // value but run no bei_klick; only the newly chosen one fires.
    if (w && gruppe_) {
        for (auto* o : gruppe_->mitglieder())
            if (o != this && o->wert_) {
                o->wert_ = false;
                o->melden(Aenderung::Wert);
            }
    }
    wert_ = w;
    melden(Aenderung::Wert);
    if (w) ausloesen(bei_klick);
}

// --- Liste
QString Liste::eintrag(int i) const {
    // An index outside the list gives an empty text.
    return (i >= 0 && i < eintraege_.size()) ? eintraege_[i] : QString();
}

void Liste::set_eintrag(int i, const QString& t) {
    if (i < 0 || i >= eintraege_.size() || eintraege_[i] == t) return;
    eintraege_[i] = t;
    melden(Aenderung::Eintraege);
}

void Liste::hinzufuegen(const QString& t) {
    eintraege_.append(t);
    // daten_ runs parallel to eintraege_; each new entry's data starts at 0.
    daten_.push_back(0);
    melden(Aenderung::Eintraege);
}

void Liste::einfuegen(int i, const QString& t) {
    i = std::clamp(i, 0, int(eintraege_.size()));
    eintraege_.insert(i, t);
    daten_.insert(daten_.begin() + i, 0);
    // A selection at or after the insert point moves with its entry: selected 2, insert at 2 or at
    // 1 gives 3, without bei_klick.
    if (list_index_ >= i) ++list_index_;
    melden(Aenderung::Eintraege);
}

void Liste::entfernen(int i) {
    if (i < 0 || i >= eintraege_.size()) return;
    eintraege_.removeAt(i);
    daten_.erase(daten_.begin() + i);
    // Removing the selected entry clears the selection without bei_klick; with 4 selected,
    // removing 1 leaves 3.
    if (list_index_ == i)
        list_index_ = -1;
    else if (list_index_ > i)
        --list_index_;
    melden(Aenderung::Eintraege);
}

void Liste::leeren() {
    if (eintraege_.isEmpty() && list_index_ == -1) return;
    eintraege_.clear();
    daten_.clear();
    list_index_ = -1;
    melden(Aenderung::Eintraege);
}

void Liste::set_eintraege(const QStringList& e) {
    eintraege_ = e;
    // All item data return to 0 and the selection is cleared; the change is reported even when the
    // new entries equal the old.
    daten_.assign(size_t(e.size()), 0);
    list_index_ = -1;
    melden(Aenderung::Eintraege);
}

bool Liste::set_list_index(int i) {
    // An index the list does not have is refused: the selection stays and nothing runs.
    if (i < -1 || i >= eintraege_.size()) return false;
    if (aendern(list_index_, i, Aenderung::Wert)) ausloesen(bei_klick);
    return true;
}

QString Liste::text() const { return list_index_ >= 0 ? eintrag(list_index_) : freier_text_; }

void Liste::set_text(const QString& t) {
    // The first entry matching the text is selected; a text matching none is kept as free text
    // with no selection, reported but with no bei_klick. Entries {"A","B"}: "B" selects 1, "C"
    // gives -1 and free text "C".
    int i = int(eintraege_.indexOf(t));
    if (i >= 0) {
        freier_text_.clear();
        set_list_index(i);
        return;
    }
    if (list_index_ == -1 && freier_text_ == t) return;
    freier_text_ = t;
    list_index_ = -1;
    melden(Aenderung::Wert);
}

void Liste::benutzer_waehlt(int i) {
    if (i < 0 || i >= eintraege_.size()) return;
    if (i != list_index_) {
        set_list_index(i);
        return;
    }
    // Choosing the already selected entry still runs bei_klick once; a different entry fires it
    // through set_list_index.
    ausloesen(bei_klick);
}

int Liste::eintrag_daten(int i) const {
    // Data of an index outside the list read as 0; setting it is ignored.
    return (i >= 0 && size_t(i) < daten_.size()) ? daten_[size_t(i)] : 0;
}

void Liste::set_eintrag_daten(int i, int d) {
    if (i >= 0 && size_t(i) < daten_.size()) daten_[size_t(i)] = d;
}

// --- Schieberegler
void Schieberegler::set_bereich(int min, int max) {
    min_ = min;
    // A maximum below the minimum is raised to it: set_bereich(10, 5) gives 10..10, and the value
    // clamped into that range fires bei_aenderung when it moved.
    max_ = std::max(min, max);
    melden(Aenderung::Eigenschaft);
    set_wert(std::clamp(wert_, min_, max_));
}

void Schieberegler::set_wert(int w) {
    w = std::clamp(w, min_, max_);
    if (aendern(wert_, w, Aenderung::Wert)) ausloesen(bei_aenderung);
}

void Schieberegler::benutzer_scrollt(int w) {
    w = std::clamp(w, min_, max_);
    bool anders = w != wert_;
    wert_ = w;
    if (anders) melden(Aenderung::Wert);
    // bei_scroll runs on every scroll, even with the value unchanged; bei_aenderung follows only
    // after a change.
    ausloesen(bei_scroll);
    if (anders) ausloesen(bei_aenderung);
}

// --- Bezeichnung, Rahmen
void Bezeichnung::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Wert); }

void Bezeichnung::set_wortumbruch(bool w) { aendern(wortumbruch_, w, Aenderung::Eigenschaft); }

void Bezeichnung::set_ausrichtung(int a) { aendern(ausrichtung_, a, Aenderung::Eigenschaft); }

void Bezeichnung::set_transparent(bool t) { aendern(transparent_, t, Aenderung::Eigenschaft); }

void Rahmen::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Wert); }

// --- Bild
void Bild::set_skala(double links, double oben, double breite, double hoehe) {
    sk_links_ = links;
    sk_oben_ = oben;
    sk_breite_ = breite;
    sk_hoehe_ = hoehe;
}

void Bild::set_skala_pixel() {
    sk_links_ = sk_oben_ = 0;
    sk_breite_.reset();
    sk_hoehe_.reset();
    // Pixel scale: each unit is 15 twips, a pixel at 96 dpi, so a 1500-twip-wide picture has a
    // scale width of 100.
    sk_faktor_ = 15;
}

double Bild::skala_breite() const { return sk_breite_ ? *sk_breite_ : breite() / sk_faktor_; }
double Bild::skala_hoehe() const { return sk_hoehe_ ? *sk_hoehe_ : hoehe() / sk_faktor_; }

double Bild::x_zu_twips(double x) const {
    double b = skala_breite();
    // With links 0 and scale width 100 on a 1500-twip picture, x = 50 maps to 750 twips; a zero
    // scale width maps every x to 0 instead of dividing.
    return b == 0 ? 0 : (x - sk_links_) * breite() / b;
}

double Bild::y_zu_twips(double y) const {
    double h = skala_hoehe();
    return h == 0 ? 0 : (y - sk_oben_) * hoehe() / h;
}

void Bild::leeren() {
    if (befehle_.empty()) return;
    befehle_.clear();
    if (!sammeln_) melden(Aenderung::Zeichnung);
}

void Bild::linie(double x1, double y1, double x2, double y2, Farbe f, int breite) {
    Zeichenbefehl z;
    z.typ = Zeichenbefehl::Typ::Linie;
    z.x1 = x1; z.y1 = y1; z.x2 = x2; z.y2 = y2; z.farbe = f; z.breite = breite;
    befehle_.push_back(z);
    // Outside neu_zeichnen each drawing command reports at once; inside it the report waits for
    // the end.
    if (!sammeln_) melden(Aenderung::Zeichnung);
}

void Bild::kasten(double x1, double y1, double x2, double y2, Farbe f, bool gefuellt) {
    Zeichenbefehl z;
    z.typ = gefuellt ? Zeichenbefehl::Typ::GefuellterKasten : Zeichenbefehl::Typ::Kasten;
    z.x1 = x1; z.y1 = y1; z.x2 = x2; z.y2 = y2; z.farbe = f;
    befehle_.push_back(z);
    if (!sammeln_) melden(Aenderung::Zeichnung);
}

void Bild::text(double x, double y, const QString& t, const Schrift& s, Farbe f, double winkel,
                int pixelhoehe) {
    Zeichenbefehl z;
    z.typ = Zeichenbefehl::Typ::Text;
    z.x1 = x; z.y1 = y; z.text = t; z.schrift = s; z.farbe = f; z.winkel = winkel;
    z.pixelhoehe = pixelhoehe;
    befehle_.push_back(z);
    if (!sammeln_) melden(Aenderung::Zeichnung);
}

void Bild::neu_zeichnen(const std::function<void()>& zeichnen) {
    // A nested call starts the command list over.
    if (sammeln_) {  // nested: the outer redraw reports
        befehle_.clear();
        zeichnen();
        return;
    }
    std::vector<Zeichenbefehl> vorher;
    // The old commands are kept aside so that an identical redraw causes no report and no repaint.
    vorher.swap(befehle_);
    sammeln_ = true;
    try {
        zeichnen();
    } catch (...) {
        // A thrown drawing leaves partial commands, so they are reported before the exception goes
        // on.
        sammeln_ = false;
        melden(Aenderung::Zeichnung);
        throw;
    }
    sammeln_ = false;
    if (befehle_ != vorher) melden(Aenderung::Zeichnung);
}

void Bild::set_kreuzzeiger(bool k) { aendern(kreuzzeiger_, k, Aenderung::Eigenschaft); }

void Bild::set_bilddatei(const QString& p) { aendern(bilddatei_, p, Aenderung::Zeichnung); }

// --- Registerleiste
void Registerleiste::set_anzahl(int n) {
    n = std::max(0, n);
    while (captions_.size() < n) captions_.append(QString());
    while (captions_.size() > n) captions_.removeLast();
    if (aktiv_ >= n) aktiv_ = std::max(0, n - 1);
    melden(Aenderung::Eintraege);
}

QString Registerleiste::tab_caption(int i) const {
    return (i >= 0 && i < captions_.size()) ? captions_[i] : QString();
}

void Registerleiste::set_tab_caption(int i, const QString& c) {
    if (i < 0) return;
    // A caption past the end grows the bar: index 5 on a three-tab bar gives six tabs.
    if (i >= captions_.size()) set_anzahl(i + 1);
    if (captions_[i] == c) return;
    captions_[i] = c;
    melden(Aenderung::Eintraege);
}

bool Registerleiste::set_aktiver_tab(int i) {
    if (i < 0 || i >= captions_.size()) return false;
    if (i == aktiv_) return true;
    bool abbrechen = false;
    // The handler may veto the switch by setting abbrechen.
    ausloesen(bei_vor_wechsel, aktiv_, i, abbrechen);
    if (abbrechen) {
        melden(Aenderung::Wert);  // the view snaps back to the held tab
        return false;
    }
    int alt = aktiv_;
    aktiv_ = i;
    melden(Aenderung::Wert);
    ausloesen(bei_wechsel, alt);
    // bei_wechsel may switch again; true only when the asked-for tab is still active afterwards.
    return aktiv_ == i;
}

void Registerleiste::auffrischen() {
    // The counter makes each refresh a distinct state.
    ++auffrischen_;
    melden(Aenderung::Zeichnung);
}

// --- Menueeintrag
void Menueeintrag::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Wert); }

void Menueeintrag::set_checked(bool c) { aendern(checked_, c, Aenderung::Wert); }

void Menueeintrag::set_kurzbefehl(const QString& k) { aendern(kurzbefehl_, k, Aenderung::Eigenschaft); }

void Menueeintrag::benutzer_klick() {
    if (!enabled()) return;
    // Disabled items do nothing; the form's vor_befehl hook may veto only items without children,
    // so opening a submenu is never held.
    if (Formular* f = formular(); f && f->vor_befehl && kinder().empty() && !f->vor_befehl()) return;
    ausloesen(bei_klick);
}

// --- Fortschrittsbalken
void Fortschrittsbalken::set_bereich(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    // The value is clamped directly, so a changed range never reports a value change of its own.
    wert_ = std::clamp(wert_, min_, max_);
    melden(Aenderung::Eigenschaft);
}

void Fortschrittsbalken::set_wert(int w) {
    w = std::clamp(w, min_, max_);
    aendern(wert_, w, Aenderung::Wert);
}

// --- Zeitgeber
void Zeitgeber::set_intervall(int ms) { aendern(intervall_, ms, Aenderung::Eigenschaft); }

// --- Schaltflaeche, Funktionswahl
void Schaltflaeche::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Wert); }

namespace {
// Each step of a key press may close the window and end the form with its button.
struct Knopfwaechter : Beobachter {
    // Cleared when the button reports its removal, so later steps know not to touch it.
    Schaltflaeche* k;
    explicit Knopfwaechter(Schaltflaeche* s) : k(s) { k->anmelden(this); }
    ~Knopfwaechter() override {
        // Unregisters only from a button that still exists.
        if (k) k->abmelden(this);
    }
    void modell_geaendert(Steuerelement&, Aenderung was) override {
        if (was == Aenderung::Entfernt) k = nullptr;
    }
};
constexpr Mausereignis linke_taste{1, 0, 0, 0};
}  // namespace

// A key press is fed through the mouse-press path.
void Schaltflaeche::benutzer_taste_runter() { benutzer_maus_runter(linke_taste); }

void Schaltflaeche::benutzer_taste_hoch(bool auf_dem_knopf) {
    Knopfwaechter w(this);
    benutzer_maus_hoch(linke_taste);
    // The click follows only when the button survived the release and the release happened over
    // it.
    if (!w.k || !auf_dem_knopf) return;
    benutzer_klick();
}

void Schaltflaeche::benutzer_tastendruck() {
    Knopfwaechter w(this);
    benutzer_taste_runter();
    // A press that removed the button ends here, with no release.
    if (!w.k) return;
    benutzer_taste_hoch();
}

void Funktionswahl::set_funktion_nr(int n) {
    // bei_aenderung runs only when the function number really changed.
    if (aendern(funktion_nr_, n, Aenderung::Wert)) ausloesen(bei_aenderung);
}

void Funktionswahl::set_caption(const QString& c) { aendern(caption_, c, Aenderung::Wert); }

}  // namespace formular
