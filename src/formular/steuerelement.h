#pragma once
// Headless stand-ins for window controls. Every window of the program is a form of
// these; a Qt view mirrors them. The event rules the program relies on:
//  - setting a value from code runs the change or click handler synchronously
//    (nested, exactly as user input does);
//  - setting the value a control already holds runs nothing;
//  - events only a user can cause are separate entry points (benutzer_...).

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace formular {

// Runs a handler on a copy of itself: a handler that assigns a new handler to its own
// slot (or clears it) while it runs keeps its captures alive until it returns.
template <class S, class... A>
void ausloesen(const std::function<S>& handler, A&&... a) {
    if (!handler) return;
    std::function<S> laufend = handler;
    laufend(std::forward<A>(a)...);
}

// Calls every observer of a list once, skipping those that left the list meanwhile
// (an observer may unregister or destroy another one while it is being told).
template <class B, class F>
void allen_melden(const std::vector<B*>& liste, F&& melden) {
    const std::vector<B*> kopie = liste;
    for (B* b : kopie)
        if (std::find(liste.begin(), liste.end(), b) != liste.end()) melden(b);
}

// Geometry in twips (1/1440 inch; 15 twips = 1 pixel at 96 dpi).
struct Rechteck {
    int links = 0;
    int oben = 0;
    int breite = 0;
    int hoehe = 0;
    int rechts() const { return links + breite; }
    int unten() const { return oben + hoehe; }
    bool operator==(const Rechteck&) const = default;
};

// 0x00RRGGBB
using Farbe = std::uint32_t;
constexpr Farbe rgb(int r, int g, int b) {
    return (Farbe(r & 255) << 16) | (Farbe(g & 255) << 8) | Farbe(b & 255);
}
constexpr Farbe farbe_rot(Farbe f) { return (f >> 16) & 255; }
constexpr Farbe farbe_gruen(Farbe f) { return (f >> 8) & 255; }
constexpr Farbe farbe_blau(Farbe f) { return f & 255; }
// The system's button face, resolved by the view.
constexpr Farbe systemfarbe_knopf = 0x80000000u;
constexpr Farbe keine_farbe = 0xFF000000u;

struct Schrift {
    QString name = QStringLiteral("MS Sans Serif");
    double groesse = 8.25;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool operator==(const Schrift&) const = default;
};

enum class Art {
    Textfeld,
    Kontrollkasten,
    Optionsfeld,
    Liste,
    Schieberegler,
    Bildlaufleiste,
    Bezeichnung,
    Rahmen,
    Bild,
    Registerleiste,
    Menueeintrag,
    Fortschrittsbalken,
    Zeitgeber,
    Schaltflaeche,
    Funktionswahl,
    Gitter,
    Werkzeugleiste,
    Werkzeugknopf,
};

// What changed, for the views.
enum class Aenderung { Wert, Eigenschaft, Fokus, Zeichnung, Eintraege, Entfernt };

class Steuerelement;

class Beobachter {
public:
    virtual ~Beobachter() = default;
    virtual void modell_geaendert(Steuerelement& element, Aenderung was) = 0;
};

class Formular;

class Steuerelement {
public:
    Steuerelement(Art art, QString name, int index);
    virtual ~Steuerelement();
    Steuerelement(const Steuerelement&) = delete;
    Steuerelement& operator=(const Steuerelement&) = delete;

    Art art() const { return art_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }  // -1 outside a control array
    QString voller_name() const;          // "txt_cv(200)" or "lab_status"

    Formular* formular() const { return formular_; }
    Steuerelement* eltern() const { return eltern_; }
    void set_eltern(Steuerelement* eltern);
    const std::vector<Steuerelement*>& kinder() const { return kinder_; }
    bool ist_container() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool visible() const { return visible_; }
    void set_visible(bool v);
    // Visible itself and every container above it visible.
    bool wirklich_sichtbar() const;

    const QString& tooltip() const { return tooltip_; }
    void set_tooltip(const QString& t);

    const Rechteck& geometrie() const { return geometrie_; }
    void set_geometrie(const Rechteck& r);
    void set_position(int links, int oben);
    void set_groesse(int breite, int hoehe);
    int links() const { return geometrie_.links; }
    int oben() const { return geometrie_.oben; }
    int breite() const { return geometrie_.breite; }
    int hoehe() const { return geometrie_.hoehe; }

    Farbe vordergrund() const { return vordergrund_; }
    void set_vordergrund(Farbe f);
    Farbe hintergrund() const { return hintergrund_; }
    void set_hintergrund(Farbe f);
    const Schrift& schrift() const { return schrift_; }
    void set_schrift(const Schrift& s);
    bool rahmen_linie() const { return rahmen_linie_; }  // BorderStyle
    void set_rahmen_linie(bool r);

    // Stacking order among siblings: a higher value lies on top.
    int z_ordnung() const { return z_; }
    void nach_vorn();

    // Ask the view for the input focus; also recorded in the form.
    void fokus_setzen();
    bool hat_fokus() const;

    // Focus events the user causes (the view calls these).
    void benutzer_fokus_erhalten();
    void benutzer_fokus_verloren();
    std::function<void()> bei_fokus;
    std::function<void()> bei_fokus_verloren;
    // The mouse pointer came over the control (the view calls this when it enters).
    void benutzer_maus_ueber();
    std::function<void()> bei_maus_ueber;

    void anmelden(Beobachter* b);
    void abmelden(Beobachter* b);

protected:
    void melden(Aenderung was);
    // Sets a property and tells the views, unless it already holds the value.
    // Returns whether it changed.
    template <class T>
    bool aendern(T& feld, const std::type_identity_t<T>& wert, Aenderung was) {
        if (feld == wert) return false;
        feld = wert;
        melden(was);
        return true;
    }

private:
    friend class Formular;
    Art art_;
    QString name_;
    int index_;
    Formular* formular_ = nullptr;
    Steuerelement* eltern_ = nullptr;
    std::vector<Steuerelement*> kinder_;
    bool enabled_ = true;
    bool visible_ = true;
    QString tooltip_;
    Rechteck geometrie_;
    Farbe vordergrund_ = keine_farbe;
    Farbe hintergrund_ = keine_farbe;
    Schrift schrift_;
    bool rahmen_linie_ = true;
    int z_ = 0;
    std::vector<Beobachter*> beobachter_;
};

}  // namespace formular
