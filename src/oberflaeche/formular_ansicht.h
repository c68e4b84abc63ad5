#pragma once
// A Qt window that shows a headless form: one small view per control, bound to its
// model. Model changes reach the widget with its signals blocked; user input goes to
// the model's user entry points. Views hold no rules.

#include "formular/formular.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

#include <map>
#include <memory>
#include <vector>

class QMenu;

namespace oberflaeche {

class Ansicht;

class FormularFenster : public QMainWindow, private formular::FormularBeobachter {
    Q_OBJECT
public:
    explicit FormularFenster(formular::Formular& f, QWidget* eltern = nullptr);
    ~FormularFenster() override;

    // The form shown; nullptr once it has ended (the window is then empty and hidden).
    formular::Formular* formular() const { return formular_; }
    // The widget that shows a control (nullptr for timers and menu items).
    QWidget* widget_von(const formular::Steuerelement* e) const;
    // The control a widget shows, or the one it is part of; nullptr for none.
    formular::Steuerelement* element_von(const QWidget* w) const;
    QWidget* flaeche() const { return flaeche_; }
    // Makes the window a dialog of the owner's window: no minimise or maximise button, no
    // taskbar entry, kept in front of the owner (its transient child; no Qt parent, so its
    // life stays the form's).
    void als_dialog(QWidget* besitzer);
    bool ist_dialog() const { return dialog_; }
    // The controls Tab visits, in the window's visual order: those shown and enabled that
    // take the focus. Siblings go by their places in their container (bands top to
    // bottom, within a band columns left to right, and so on down); a container's
    // controls all stand at its place.
    std::vector<QWidget*> fokuskette() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Tab and Shift+Tab, and Qt moving the focus off a control being hidden or disabled.
    bool focusNextPrevChild(bool next) override;
    // Enter and Escape that no control used: the form's default and cancel keys.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void formular_geaendert(formular::Formular& f) override;
    void element_neu(formular::Steuerelement& e) override;
    void formular_endet(formular::Formular& f) override;
    void ansicht_anlegen(formular::Steuerelement* e);
    void beschriftungen_zuordnen();
    void menues_bauen();
    void menue_fuellen(QMenu* menue, formular::Steuerelement* eintrag);
    void fenster_abgleichen();
    // anker (a control's widget) stands at its place even while it is hidden or disabled.
    void kette_anhaengen(const std::vector<formular::Steuerelement*>& geschwister, std::vector<QWidget*>& kette,
                         const QWidget* anker) const;
    std::vector<QWidget*> kette_um(const QWidget* anker) const;
    // A control's view that hid, disabled or moved the widget with the focus reports it;
    // the focus goes back to that widget once it can take it again, unless the focus moved
    // on from where that left it.
    friend class Ansicht;
    void fokus_verdraengt(QWidget* weg, QWidget* jetzt);
    void verdraengten_fokus_zurueck();
    QPointer<QWidget> verdraengt_;
    QPointer<QWidget> ersatz_;
    class MenueAnsicht;
    std::vector<std::unique_ptr<MenueAnsicht>> menue_ansichten_;
    bool menue_neu_geplant_ = false;

    formular::Formular* formular_;
    QWidget* flaeche_ = nullptr;
    std::map<const formular::Steuerelement*, std::unique_ptr<Ansicht>> ansichten_;
    bool schliessen_erlaubt_ = false;
    bool dialog_ = false;
};

// Base of the per-control views.
class Ansicht : public QObject, public formular::Beobachter {
    Q_OBJECT
public:
    Ansicht(formular::Steuerelement& e, QWidget* w);
    ~Ansicht() override;
    QWidget* widget() const { return widget_; }
    formular::Steuerelement* modell() const { return modell_; }
    // Finds the widget of a container, so a control moved to another container follows it.
    std::function<QWidget*(const formular::Steuerelement*)> container_widget;
    void modell_geaendert(formular::Steuerelement& e, formular::Aenderung was) override;

protected:
    virtual void wert_zeigen() {}
    void eigenschaften_zeigen();
    bool eventFilter(QObject* o, QEvent* e) override;

    formular::Steuerelement* modell_;
    QWidget* widget_;
    int gezeigte_z_ = 0;  // a control brought to the front later is raised then
};

std::unique_ptr<Ansicht> ansicht_fuer(formular::Steuerelement& e, QWidget* eltern);
QString beschriftung_ohne_kuerzel(const QString& caption);

}  // namespace oberflaeche
