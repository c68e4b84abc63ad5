/*
 * Base behaviour every control shares: its name and index, its links to parent and children, its
 * common properties and its list of observers. Property setters go through aendern, so views hear
 * only actual changes, and the destructor sends Entfernt to the observers still registered. Focus
 * is also recorded in the owning form whenever formular_ is set; Formular, as a friend, sets that
 * field. Notices go out through allen_melden, which works on a copy of the list, so an observer
 * may unregister others while it is being told.
 */
#include "formular/steuerelement.h"

#include "formular/formular.h"

#include <algorithm>

namespace formular {

Steuerelement::Steuerelement(Art art, QString name, int index)
    : art_(art), name_(std::move(name)), index_(index) {}

Steuerelement::~Steuerelement() {
    // Views may outlive nothing: tell them the model is gone.
    allen_melden(beobachter_, [&](Beobachter* b) { b->modell_geaendert(*this, Aenderung::Entfernt); });
}

QString Steuerelement::voller_name() const {
    return index_ < 0 ? name_ : name_ + "(" + QString::number(index_) + ")";
}

bool Steuerelement::ist_container() const {
    return art_ == Art::Rahmen || art_ == Art::Bild || art_ == Art::Werkzeugleiste;
}

// Removes the control from the old parent's kinder_ before adding it to the new one, so a control
// sits in at most one child list. Passing nullptr only detaches it.
void Steuerelement::set_eltern(Steuerelement* eltern) {
    if (eltern_ == eltern) return;
    if (eltern_) {
        auto& k = eltern_->kinder_;
        k.erase(std::remove(k.begin(), k.end(), this), k.end());
    }
    eltern_ = eltern;
    if (eltern_) eltern_->kinder_.push_back(this);
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_enabled(bool e) { aendern(enabled_, e, Aenderung::Eigenschaft); }

void Steuerelement::set_visible(bool v) { aendern(visible_, v, Aenderung::Eigenschaft); }

bool Steuerelement::wirklich_sichtbar() const {
    // A control inside a hidden frame counts as hidden even while its own visible_ is true.
    for (const Steuerelement* e = this; e; e = e->eltern_)
        if (!e->visible_) return false;
    return true;
}

void Steuerelement::set_tooltip(const QString& t) { aendern(tooltip_, t, Aenderung::Eigenschaft); }

void Steuerelement::set_geometrie(const Rechteck& r) { aendern(geometrie_, r, Aenderung::Eigenschaft); }

void Steuerelement::set_position(int links, int oben) {
    // Keeps the size, so an unchanged position sends no notice.
    set_geometrie({links, oben, geometrie_.breite, geometrie_.hoehe});
}

void Steuerelement::set_groesse(int breite, int hoehe) {
    set_geometrie({geometrie_.links, geometrie_.oben, breite, hoehe});
}

void Steuerelement::set_vordergrund(Farbe f) { aendern(vordergrund_, f, Aenderung::Eigenschaft); }

void Steuerelement::set_hintergrund(Farbe f) { aendern(hintergrund_, f, Aenderung::Eigenschaft); }

void Steuerelement::set_schrift(const Schrift& s) { aendern(schrift_, s, Aenderung::Eigenschaft); }

void Steuerelement::set_rahmen_linie(bool r) { aendern(rahmen_linie_, r, Aenderung::Eigenschaft); }

void Steuerelement::nach_vorn() {
    // Inside a form the control takes the form's counter and raises it, so each call puts it above
    // every control raised before in that form. Without a form it only moves one above its own old
    // value.
    z_ = formular_ ? formular_->naechste_z_++ : z_ + 1;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::fokus_setzen() {
    // Sends Fokus even when the control already holds the focus, unlike the aendern setters.
    if (formular_) formular_->set_fokus(this);
    melden(Aenderung::Fokus);
}

bool Steuerelement::hat_fokus() const { return formular_ && formular_->fokus() == this; }

void Steuerelement::benutzer_fokus_erhalten() {
    // Records the focus and runs bei_fokus but sends no Fokus notice, unlike fokus_setzen.
    if (formular_) formular_->set_fokus(this);
    ausloesen(bei_fokus);
}

void Steuerelement::benutzer_maus_ueber() { ausloesen(bei_maus_ueber); }

void Steuerelement::benutzer_fokus_verloren() {
    // Clears the form's focus only while it still points here, so a late loss does not wipe the
    // focus another control already took.
    if (formular_ && formular_->fokus() == this) formular_->set_fokus(nullptr);
    ausloesen(bei_fokus_verloren);
}

void Steuerelement::anmelden(Beobachter* b) {
    // A second registration is ignored, so each observer hears each change once.
    if (std::find(beobachter_.begin(), beobachter_.end(), b) == beobachter_.end())
        beobachter_.push_back(b);
}

void Steuerelement::abmelden(Beobachter* b) {
    beobachter_.erase(std::remove(beobachter_.begin(), beobachter_.end(), b), beobachter_.end());
}

void Steuerelement::melden(Aenderung was) {
    if (beobachter_.empty()) return;
    allen_melden(beobachter_, [&](Beobachter* b) { b->modell_geaendert(*this, was); });
}

}  // namespace formular
