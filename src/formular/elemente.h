#pragma once
// The control kinds. Handlers are plain std::function members; an unset handler
// simply does nothing.

#include "formular/steuerelement.h"

#include <optional>

namespace formular {

// Key codes as the program tests them (Windows virtual keys for letters, digits, F-keys).
namespace taste {
constexpr int zurueck = 8, tab = 9, enter = 13, escape = 27, entfernen = 46;
constexpr int bild_auf = 33, bild_ab = 34, ende = 35, pos1 = 36;
constexpr int links = 37, hoch = 38, rechts = 39, runter = 40;
constexpr int f1 = 112;  // f1 + n - 1 = Fn
constexpr int ziffernblock_0 = 96;  // the number pad's 0; its 1..9 follow
}  // namespace taste
// Shift state bits of key and mouse events.
namespace umschalt {
constexpr int shift = 1, strg = 2, alt = 4;
}

class Textfeld : public Steuerelement {
public:
    Textfeld(QString name, int index) : Steuerelement(Art::Textfeld, std::move(name), index) {}

    const QString& text() const { return text_; }
    // Runs bei_aenderung when the text differs from the one held.
    void set_text(const QString& t);
    // The user typed or pasted: the same Change event. While it runs, benutzer_eingabe()
    // tells the handler that the text comes from the user, not from code.
    void benutzer_text(const QString& t);
    bool benutzer_eingabe() const { return benutzer_eingabe_; }

    // Key entry points. bei_taste_runter sees key code and shift state (KeyDown);
    // bei_zeichen may replace or swallow (set to 0) the typed character (KeyPress).
    // benutzer_zeichen returns the character left after the handler, 0 = swallowed.
    void benutzer_taste_runter(int code, int shift);
    int benutzer_zeichen(int zeichen);
    // Text the user pastes: each character goes through bei_zeichen as if typed.
    // Returns what is left to insert.
    QString benutzer_zeichenfolge(const QString& eingefuegt);
    void benutzer_taste_hoch(int code, int shift);
    // Enter in a single-line field: the value is taken as leaving the field takes it
    // (LostFocus), and the field, which keeps the focus, has it anew (GotFocus).
    void benutzer_bestaetigt();
    std::function<void(int& code, int shift)> bei_taste_runter;
    std::function<void(int& zeichen)> bei_zeichen;
    std::function<void(int& code, int shift)> bei_taste_hoch;

    bool mehrzeilig() const { return mehrzeilig_; }
    void set_mehrzeilig(bool m);
    bool nur_lesen() const { return nur_lesen_; }
    void set_nur_lesen(bool n);
    // Longest text the user can enter, 0 = no limit; a longer text set is cut to it.
    int max_laenge() const { return max_laenge_; }
    void set_max_laenge(int n) { aendern(max_laenge_, std::max(0, n), Aenderung::Eigenschaft); }

    // Selection (SelStart/SelLength); the view follows it.
    int auswahl_start() const { return auswahl_start_; }
    int auswahl_laenge() const { return auswahl_laenge_; }
    void set_auswahl(int start, int laenge);

    std::function<void()> bei_aenderung;
    // A click into the field with the left button.
    void benutzer_klick() { ausloesen(bei_klick); }
    std::function<void()> bei_klick;

private:
    QString text_;
    bool mehrzeilig_ = false;
    bool nur_lesen_ = false;
    int max_laenge_ = 0;
    int auswahl_start_ = 0;
    int auswahl_laenge_ = 0;
    bool benutzer_eingabe_ = false;
};

class Kontrollkasten : public Steuerelement {
public:
    Kontrollkasten(QString name, int index)
        : Steuerelement(Art::Kontrollkasten, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);
    int wert() const { return wert_; }  // 0 off, 1 on, 2 grey
    // Runs bei_klick when the value changes.
    void set_wert(int w);
    bool ist_an() const { return wert_ == 1; }
    // A click by the user toggles the box.
    void benutzer_klick();
    std::function<void()> bei_klick;

private:
    QString caption_;
    int wert_ = 0;
};

class Optionsfeld;

// Option buttons that exclude each other (those of one container in the layout).
class Optionsgruppe {
public:
    void aufnehmen(Optionsfeld* o) { mitglieder_.push_back(o); }
    const std::vector<Optionsfeld*>& mitglieder() const { return mitglieder_; }
    // Index within the group of the selected option, -1 for none.
    int gewaehlt() const;

private:
    std::vector<Optionsfeld*> mitglieder_;
};

class Optionsfeld : public Steuerelement {
public:
    Optionsfeld(QString name, int index)
        : Steuerelement(Art::Optionsfeld, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);
    bool wert() const { return wert_; }
    // Setting true clears the other options of the group (they raise nothing) and
    // runs this one's bei_klick; setting the value held runs nothing.
    void set_wert(bool w);
    void benutzer_klick() { set_wert(true); }
    // A double click by the user: its first click selects, then bei_doppelklick runs.
    void benutzer_doppelklick() {
        set_wert(true);
        ausloesen(bei_doppelklick);
    }
    void set_gruppe(Optionsgruppe* g);
    Optionsgruppe* gruppe() const { return gruppe_; }
    std::function<void()> bei_klick;
    std::function<void()> bei_doppelklick;

private:
    QString caption_;
    bool wert_ = false;
    Optionsgruppe* gruppe_ = nullptr;
};

// A list box or drop-down list. list_index -1 = nothing selected.
class Liste : public Steuerelement {
public:
    Liste(QString name, int index) : Steuerelement(Art::Liste, std::move(name), index) {}

    const QStringList& eintraege() const { return eintraege_; }
    int anzahl() const { return int(eintraege_.size()); }
    QString eintrag(int i) const;
    void set_eintrag(int i, const QString& t);  // text in place; selection kept
    void hinzufuegen(const QString& t);
    void einfuegen(int i, const QString& t);
    // Removing the selected entry leaves no selection; raises nothing.
    void entfernen(int i);
    // Empties the list; the selection becomes -1 without an event.
    void leeren();
    void set_eintraege(const QStringList& e);  // leeren + hinzufuegen

    int list_index() const { return list_index_; }
    // Runs bei_klick when the index changes (the same index runs nothing). An index
    // outside -1..anzahl()-1 is refused: returns false, keeps the selection, runs nothing.
    bool set_list_index(int i);
    // Text of the selected entry; with no selection the free text a drop-down
    // combo shows ("" when none).
    QString text() const;
    // Sets the shown text: selects the entry of that text (its click runs) or,
    // when no entry matches, shows it with no selection.
    void set_text(const QString& t);
    // The user chose entry i: runs bei_klick even when it is the selected one.
    void benutzer_waehlt(int i);
    // A double click on entry i: the first click chooses it, then bei_doppelklick runs.
    void benutzer_doppelklick(int i) {
        benutzer_waehlt(i);
        ausloesen(bei_doppelklick);
    }
    // The user opens the drop-down: bei_aufklappen runs before it shows the entries, so
    // the handler may change them.
    void benutzer_aufklappen() { ausloesen(bei_aufklappen); }
    // A list box showing its entries, rather than a drop-down list.
    bool listenfeld() const { return listenfeld_; }
    void set_listenfeld(bool l) { aendern(listenfeld_, l, Aenderung::Eigenschaft); }

    // Per-entry numbers (ItemData).
    int eintrag_daten(int i) const;
    void set_eintrag_daten(int i, int d);

    std::function<void()> bei_klick;
    std::function<void()> bei_doppelklick;
    std::function<void()> bei_aufklappen;

private:
    bool listenfeld_ = false;
    QStringList eintraege_;
    std::vector<int> daten_;
    int list_index_ = -1;
    QString freier_text_;
};

class Schieberegler : public Steuerelement {
public:
    Schieberegler(QString name, int index, Art art = Art::Schieberegler)
        : Steuerelement(art, std::move(name), index) {}
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void set_bereich(int min, int max);
    int wert() const { return wert_; }
    // Kept within minimum..maximum; runs bei_aenderung when it changes.
    void set_wert(int w);
    // The user dragged the thumb: bei_scroll, then bei_aenderung if changed.
    void benutzer_scrollt(int w);
    int kleine_schritte() const { return klein_; }
    int grosse_schritte() const { return gross_; }
    void set_schritte(int klein, int gross) { klein_ = klein; gross_ = gross; }
    bool senkrecht() const { return senkrecht_; }
    void set_senkrecht(bool s) { senkrecht_ = s; }
    std::function<void()> bei_aenderung;
    std::function<void()> bei_scroll;

private:
    int min_ = 0;
    int max_ = 10;
    int wert_ = 0;
    int klein_ = 1;
    int gross_ = 5;
    bool senkrecht_ = false;
};

class Bildlaufleiste : public Schieberegler {
public:
    Bildlaufleiste(QString name, int index)
        : Schieberegler(std::move(name), index, Art::Bildlaufleiste) {
        set_senkrecht(true);
    }
};

class Bezeichnung : public Steuerelement {
public:
    Bezeichnung(QString name, int index)
        : Steuerelement(Art::Bezeichnung, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);
    bool wortumbruch() const { return wortumbruch_; }
    void set_wortumbruch(bool w);
    int ausrichtung() const { return ausrichtung_; }  // 0 left, 1 right, 2 centre
    void set_ausrichtung(int a);
    bool transparent() const { return transparent_; }
    void set_transparent(bool t);
    void benutzer_klick() { ausloesen(bei_klick); }
    std::function<void()> bei_klick;

private:
    QString caption_;
    bool wortumbruch_ = false;
    int ausrichtung_ = 0;
    bool transparent_ = false;
};

struct Mausereignis {
    int knopf = 0;
    int shift = 0;
    double x = 0;
    double y = 0;
};

class Rahmen : public Steuerelement {
public:
    Rahmen(QString name, int index) : Steuerelement(Art::Rahmen, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);
    // A mouse button pressed inside the frame; x and y in twips of the frame.
    void benutzer_maus_runter(const Mausereignis& m) { ausloesen(bei_maus_runter, m); }
    std::function<void(const Mausereignis&)> bei_maus_runter;

private:
    QString caption_;
};

// One drawing command of a picture; coordinates in the picture's scale units.
struct Zeichenbefehl {
    enum class Typ { Linie, Kasten, GefuellterKasten, Text, Kreis };
    Typ typ = Typ::Linie;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Farbe farbe = 0;
    int breite = 1;
    QString text;
    Schrift schrift;
    double winkel = 0;  // text angle in degrees, counter-clockwise
    int pixelhoehe = 0;  // text: character height in pixels; 0 takes the font's points
    bool operator==(const Zeichenbefehl&) const = default;
};

// Mouse event of a picture: button 1 left, 2 right, 4 middle; position in scale units.
// A picture box: a container that also holds a display list.
class Bild : public Steuerelement {
public:
    Bild(QString name, int index) : Steuerelement(Art::Bild, std::move(name), index) {}

    // Scale: by default twips; set_skala gives user coordinates (ScaleLeft/Top/Width/Height).
    void set_skala(double links, double oben, double breite, double hoehe);
    void set_skala_pixel();  // 15 twips per unit
    double skala_links() const { return sk_links_; }
    double skala_oben() const { return sk_oben_; }
    double skala_breite() const;
    double skala_hoehe() const;
    // Scale units to twips within the picture.
    double x_zu_twips(double x) const;
    double y_zu_twips(double y) const;

    void leeren();  // Cls
    void linie(double x1, double y1, double x2, double y2, Farbe f, int breite = 1);
    void kasten(double x1, double y1, double x2, double y2, Farbe f, bool gefuellt);
    void text(double x, double y, const QString& t, const Schrift& s, Farbe f, double winkel = 0,
              int pixelhoehe = 0);
    const std::vector<Zeichenbefehl>& befehle() const { return befehle_; }
    // Clears the picture and runs zeichnen, which draws it anew; the views hear of it once
    // at the end, and only when the display list differs from the one before, so a redraw
    // run from a paint causes no further paint.
    void neu_zeichnen(const std::function<void()>& zeichnen);

    // The cross pointer over the picture (MousePointer cross) instead of the default one.
    bool kreuzzeiger() const { return kreuzzeiger_; }
    void set_kreuzzeiger(bool k);

    const QString& bilddatei() const { return bilddatei_; }  // Picture property
    void set_bilddatei(const QString& p);

    void benutzer_maus_runter(const Mausereignis& m) { ausloesen(bei_maus_runter, m); }
    void benutzer_maus_hoch(const Mausereignis& m) { ausloesen(bei_maus_hoch, m); }
    void benutzer_maus_bewegt(const Mausereignis& m) { ausloesen(bei_maus_bewegt, m); }
    void benutzer_klick() { ausloesen(bei_klick); }
    std::function<void(const Mausereignis&)> bei_maus_runter;
    std::function<void(const Mausereignis&)> bei_maus_hoch;
    std::function<void(const Mausereignis&)> bei_maus_bewegt;
    std::function<void()> bei_klick;
    std::function<void()> bei_zeichnen;  // Paint

private:
    double sk_links_ = 0, sk_oben_ = 0;
    std::optional<double> sk_breite_, sk_hoehe_;
    double sk_faktor_ = 1;  // twips per unit when no explicit width
    std::vector<Zeichenbefehl> befehle_;
    QString bilddatei_;
    bool sammeln_ = false;
    bool kreuzzeiger_ = false;
};

// Tab strip: switching asks bei_vor_wechsel first, which may cancel.
class Registerleiste : public Steuerelement {
public:
    Registerleiste(QString name, int index)
        : Steuerelement(Art::Registerleiste, std::move(name), index) {}
    int anzahl() const { return int(captions_.size()); }
    void set_anzahl(int n);
    QString tab_caption(int i) const;
    void set_tab_caption(int i, const QString& c);
    int aktiver_tab() const { return aktiv_; }
    // The tab already active raises nothing; otherwise bei_vor_wechsel(alt, neu, abbrechen)
    // runs first and may cancel, then the tab changes and bei_wechsel(alt) runs.
    // Returns whether the tab is now the requested one.
    bool set_aktiver_tab(int i);
    bool benutzer_waehlt(int i) { return set_aktiver_tab(i); }
    // Refresh: repaint request for the view.
    void auffrischen();
    int auffrisch_zaehler() const { return auffrischen_; }

    Farbe aktiv_hintergrund = systemfarbe_knopf;
    Farbe aktiv_text = rgb(0, 0, 0);
    Farbe hover_farbe = rgb(255, 255, 255);

    std::function<void(int alt, int neu, bool& abbrechen)> bei_vor_wechsel;
    std::function<void(int alt)> bei_wechsel;

private:
    QStringList captions_;
    int aktiv_ = 0;
    int auffrischen_ = 0;
};

class Menueeintrag : public Steuerelement {
public:
    Menueeintrag(QString name, int index)
        : Steuerelement(Art::Menueeintrag, std::move(name), index) {}
    const QString& caption() const { return caption_; }  // "-" = separator
    void set_caption(const QString& c);
    bool checked() const { return checked_; }
    void set_checked(bool c);
    const QString& kurzbefehl() const { return kurzbefehl_; }  // e.g. "Ctrl+S"
    void set_kurzbefehl(const QString& k);
    // Runs bei_klick when enabled; an item without items of its own asks the form's
    // vor_befehl first.
    void benutzer_klick();
    void klick() { benutzer_klick(); }
    std::function<void()> bei_klick;

private:
    QString caption_;
    QString kurzbefehl_;
    bool checked_ = false;
};

class Fortschrittsbalken : public Steuerelement {
public:
    Fortschrittsbalken(QString name, int index)
        : Steuerelement(Art::Fortschrittsbalken, std::move(name), index) {}
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void set_bereich(int min, int max);
    int wert() const { return wert_; }
    void set_wert(int w);

private:
    int min_ = 0;
    int max_ = 100;
    int wert_ = 0;
};

// A timer: the program (or a test) drives it through tick(); the Qt driver
// in the kern calls tick() every intervall ms while it is enabled and has an interval.
class Zeitgeber : public Steuerelement {
public:
    Zeitgeber(QString name, int index) : Steuerelement(Art::Zeitgeber, std::move(name), index) {
        set_enabled(false);
    }
    int intervall() const { return intervall_; }
    void set_intervall(int ms);
    bool laeuft() const { return enabled() && intervall_ > 0; }
    void tick() { if (laeuft()) ausloesen(bei_tick); }
    std::function<void()> bei_tick;

private:
    int intervall_ = 0;
};

class Schaltflaeche : public Steuerelement {
public:
    Schaltflaeche(QString name, int index)
        : Steuerelement(Art::Schaltflaeche, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);
    // A click by the user or from code (Value = True).
    void benutzer_klick() { ausloesen(bei_klick); }
    void klick() { benutzer_klick(); }
    void benutzer_maus_runter(const Mausereignis& m) { ausloesen(bei_maus_runter, m); }
    void benutzer_maus_hoch(const Mausereignis& m) { ausloesen(bei_maus_hoch, m); }
    // Pressed from the keyboard at once (Enter, its access key): what a click with the left
    // button runs, the press, the release and the click, so a button whose command is on
    // the press (a file picker, a momentary switch) works without a mouse as well.
    void benutzer_tastendruck();
    // Space held on the button, as the left button is held: its press runs the press, its
    // release the release and the click. A hold that ends off the button (the focus went
    // elsewhere) runs the release alone, as a mouse released beside it does.
    void benutzer_taste_runter();
    void benutzer_taste_hoch(bool auf_dem_knopf = true);
    std::function<void()> bei_klick;
    std::function<void(const Mausereignis&)> bei_maus_runter;
    std::function<void(const Mausereignis&)> bei_maus_hoch;

private:
    QString caption_;
};

// The function picker: holds a function number and shows its name.
class Funktionswahl : public Steuerelement {
public:
    Funktionswahl(QString name, int index)
        : Steuerelement(Art::Funktionswahl, std::move(name), index) {}
    int funktion_nr() const { return funktion_nr_; }
    // Runs bei_aenderung when the number changes.
    void set_funktion_nr(int n);
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);
    // The name shown (the same text as the caption).
    const QString& funktion() const { return caption_; }
    void set_funktion(const QString& c) { set_caption(c); }
    // The user clicked the box, its name or its arrow: the owner opens the selection dialog.
    void benutzer_klick() { ausloesen(bei_klick); }
    std::function<void()> bei_aenderung;
    std::function<void()> bei_klick;

private:
    int funktion_nr_ = 0;
    QString caption_;
};

// A toolbar: a strip along the window's top that holds Werkzeugknopf children in order.
class Werkzeugleiste : public Steuerelement {
public:
    Werkzeugleiste(QString name, int index)
        : Steuerelement(Art::Werkzeugleiste, std::move(name), index) {}
};

// One button of a toolbar: a key the owner's click rule tells apart, a picture name the
// view draws, or a separator. The tooltip is the element's own.
class Werkzeugknopf : public Steuerelement {
public:
    Werkzeugknopf(QString name, int index) : Steuerelement(Art::Werkzeugknopf, std::move(name), index) {}
    const QString& schluessel() const { return schluessel_; }
    void set_schluessel(const QString& s) { aendern(schluessel_, s, Aenderung::Eigenschaft); }
    const QString& bild() const { return bild_; }
    void set_bild(const QString& b) { aendern(bild_, b, Aenderung::Eigenschaft); }
    bool trenner() const { return trenner_; }
    void set_trenner(bool t) { aendern(trenner_, t, Aenderung::Eigenschaft); }
    // The user pressed the button (the view calls this only while it is enabled).
    void benutzer_klick() { ausloesen(bei_klick); }
    std::function<void()> bei_klick;

private:
    QString schluessel_;
    QString bild_;
    bool trenner_ = false;
};

}  // namespace formular
