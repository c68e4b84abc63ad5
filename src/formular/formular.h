#pragma once
// A window as a headless model: it owns its controls and their containers.

#include "formular/elemente.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace formular {

class Formular;
class FormularBeobachter {
public:
    virtual ~FormularBeobachter() = default;
    // Caption, size or visibility changed.
    virtual void formular_geaendert(Formular&) {}
    // A control was created after the observer registered (also those a form's
    // constructor makes, for observers of new forms).
    virtual void element_neu(Steuerelement&) {}
    // The form is being destroyed; its controls still exist. The observer lets go of it
    // (it is unregistered afterwards anyway).
    virtual void formular_endet(Formular&) {}
    // For observers of all forms (Formular::alle_beobachten): a form begins, before
    // its controls are made. The observer may register itself on it.
    virtual void formular_neu(Formular&) {}
};

class Formular {
public:
    explicit Formular(QString name);
    virtual ~Formular();
    Formular(const Formular&) = delete;
    Formular& operator=(const Formular&) = delete;

    const QString& name() const { return name_; }
    const QString& caption() const { return caption_; }
    void set_caption(const QString& c);

    // Client area in twips and the window's place on the screen (left/top in twips).
    const Rechteck& geometrie() const { return geometrie_; }
    void set_geometrie(const Rechteck& r);
    // Places the window centred over ueber (another window's place), its size kept.
    void zentrieren(const Rechteck& ueber);

    bool sichtbar() const { return sichtbar_; }
    void set_sichtbar(bool s);
    bool key_preview = false;
    bool fester_rahmen = false;
    bool maximieren_erlaubt = true;

    // Creates a control; it belongs to this form. eltern is its container (a frame
    // or a picture) or nullptr for the form itself.
    template <class T>
    T& anlegen(const QString& name, int index = -1, Steuerelement* eltern = nullptr,
               const Rechteck& geo = {}) {
        auto e = std::make_unique<T>(name, index);
        T& ref = *e;
        aufnehmen(std::move(e), eltern, geo);
        return ref;
    }

    const std::vector<Steuerelement*>& elemente() const { return reihenfolge_; }
    Steuerelement* finden(const QString& name, int index = -1) const;

    Steuerelement* fokus() const { return fokus_; }
    void set_fokus(Steuerelement* e);

    // Key preview: the view offers every key to the form first.
    // Returns true when the form swallowed it.
    bool benutzer_taste_runter(int code, int shift);
    bool benutzer_taste_hoch(int code, int shift);
    std::function<void(int& code, int shift)> bei_taste_runter;
    std::function<void(int& code, int shift)> bei_taste_hoch;

    // Tab or Shift+Tab on control `von`, and the view moving the focus off a control being
    // hidden or disabled: the form is asked before the view moves the focus along its chain,
    // and may move it itself (setting erledigt), as rows that scroll on to their next entry do.
    // Returns whether the form took it.
    bool benutzer_fokus_weiter(Steuerelement& von, bool vorwaerts);
    std::function<void(Steuerelement& von, bool vorwaerts, bool& erledigt)> bei_fokus_weiter;

    // Runs before the command of every menu item of the form (an item that opens items of
    // its own is no command); false stops the command.
    std::function<bool()> vor_befehl;

    // Enter and Escape, as every desktop window answers them (the view passes on the keys
    // no control used itself). Enter presses the focused button, is the double click of a
    // focused list box that has one, or else presses the default button `standardknopf`; Escape presses the cancel button `abbruchknopf`, or closes
    // the window as its close box does when `escape_schliesst`. A button counts only
    // while it is shown and enabled. Each returns whether it used the key.
    bool benutzer_enter(Steuerelement* fokus);
    bool benutzer_escape();
    Schaltflaeche* standardknopf = nullptr;
    Schaltflaeche* abbruchknopf = nullptr;
    bool escape_schliesst = false;

    // The view is closing the window; returns false when the form refuses.
    bool benutzer_schliessen();
    std::function<void(bool& abbrechen)> bei_entladen;

    // The pointer moves over the window's own background, outside its controls (the
    // view calls this).
    void benutzer_maus_ueber();
    std::function<void()> bei_maus_ueber;

    // Repaint request for the whole window (Refresh).
    void auffrischen();
    std::function<void()> bei_zeichnen;
    // The window's own drawing, under its controls, in pixels of the layout (15 twips
    // each). It is not kept: every paint empties it and runs bei_zeichnen, which draws
    // it anew (the view calls benutzer_malt when it paints).
    void linie(double x1, double y1, double x2, double y2, Farbe f);
    // A two-pixel outline from the top-left corner to (rechts, unten), the outer pixel first.
    void umriss(double rechts, double unten, Farbe f);
    // The same along the client area's edges.
    void umriss(Farbe f);
    const std::vector<Zeichenbefehl>& zeichnung() const { return zeichnung_; }
    void benutzer_malt();

    // Views listen to the form itself for caption, size and visibility.
    void anmelden(FormularBeobachter* b);
    void abmelden(FormularBeobachter* b);

    // Every form that exists, oldest first.
    static const std::vector<Formular*>& alle();
    // The newest form of that name; nullptr when none exists.
    static Formular* nach_name(const QString& name);
    // b hears formular_neu of every form made from now on, until alle_verlassen(b).
    static void alle_beobachten(FormularBeobachter* b);
    static void alle_verlassen(FormularBeobachter* b);
    Optionsgruppe& neue_optionsgruppe();

private:
    friend class Steuerelement;
    void aufnehmen(std::unique_ptr<Steuerelement> e, Steuerelement* eltern, const Rechteck& geo);
    void melden();

    QString name_;
    QString caption_;
    Rechteck geometrie_;
    bool sichtbar_ = false;
    std::vector<std::unique_ptr<Steuerelement>> besitz_;
    std::vector<Steuerelement*> reihenfolge_;
    std::map<std::pair<QString, int>, Steuerelement*> nach_name_;
    std::vector<std::unique_ptr<Optionsgruppe>> gruppen_;
    Steuerelement* fokus_ = nullptr;
    std::vector<Zeichenbefehl> zeichnung_;
    std::vector<FormularBeobachter*> beobachter_;
    int naechste_z_ = 1;
};

// A control array by its documented name: chk_cv004[3], txt_cv[200].
template <class T>
class Steuerfeld {
public:
    Steuerfeld(Formular& f, QString name) : formular_(f), name_(std::move(name)) {}

    T& anlegen(int i, Steuerelement* eltern = nullptr, const Rechteck& geo = {}) {
        if (elemente_.count(i)) throw std::logic_error("control array index exists twice");
        T& e = formular_.anlegen<T>(name_, i, eltern, geo);
        elemente_[i] = &e;
        return e;
    }
    T& operator[](int i) const {
        auto it = elemente_.find(i);
        if (it == elemente_.end())
            throw std::out_of_range(("no control " + name_ + "(" + QString::number(i) + ")")
                                        .toStdString());
        return *it->second;
    }
    bool hat(int i) const { return elemente_.count(i) != 0; }
    int anzahl() const { return int(elemente_.size()); }
    const QString& name() const { return name_; }
    auto begin() const { return elemente_.begin(); }
    auto end() const { return elemente_.end(); }

private:
    Formular& formular_;
    QString name_;
    std::map<int, T*> elemente_;
};

}  // namespace formular
