#include "formular/steuerelement.h"

#include "formular/formular.h"

#include <algorithm>

namespace formular {

Steuerelement::Steuerelement(Art art, QString name, int index)
    : art_(art), name_(std::move(name)), index_(index) {}

Steuerelement::~Steuerelement() {
    // Views may outlive nothing: tell them the model is gone.
    auto kopie = beobachter_;
    for (auto* b : kopie) b->modell_geaendert(*this, Aenderung::Entfernt);
}

QString Steuerelement::voller_name() const {
    return index_ < 0 ? name_ : name_ + "(" + QString::number(index_) + ")";
}

bool Steuerelement::ist_container() const {
    return art_ == Art::Rahmen || art_ == Art::Bild;
}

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

void Steuerelement::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    melden(Aenderung::Eigenschaft);
}

bool Steuerelement::wirklich_sichtbar() const {
    for (const Steuerelement* e = this; e; e = e->eltern_)
        if (!e->visible_) return false;
    return true;
}

void Steuerelement::set_tooltip(const QString& t) {
    if (tooltip_ == t) return;
    tooltip_ = t;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_geometrie(const Rechteck& r) {
    if (geometrie_ == r) return;
    geometrie_ = r;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_position(int links, int oben) {
    set_geometrie({links, oben, geometrie_.breite, geometrie_.hoehe});
}

void Steuerelement::set_groesse(int breite, int hoehe) {
    set_geometrie({geometrie_.links, geometrie_.oben, breite, hoehe});
}

void Steuerelement::set_vordergrund(Farbe f) {
    if (vordergrund_ == f) return;
    vordergrund_ = f;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_hintergrund(Farbe f) {
    if (hintergrund_ == f) return;
    hintergrund_ = f;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_schrift(const Schrift& s) {
    if (schrift_ == s) return;
    schrift_ = s;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::set_rahmen_linie(bool r) {
    if (rahmen_linie_ == r) return;
    rahmen_linie_ = r;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::nach_vorn() {
    z_ = formular_ ? formular_->naechste_z_++ : z_ + 1;
    melden(Aenderung::Eigenschaft);
}

void Steuerelement::fokus_setzen() {
    if (formular_) formular_->set_fokus(this);
    melden(Aenderung::Fokus);
}

bool Steuerelement::hat_fokus() const { return formular_ && formular_->fokus() == this; }

void Steuerelement::benutzer_fokus_erhalten() {
    if (formular_) formular_->set_fokus(this);
    if (bei_fokus) bei_fokus();
}

void Steuerelement::benutzer_fokus_verloren() {
    if (formular_ && formular_->fokus() == this) formular_->set_fokus(nullptr);
    if (bei_fokus_verloren) bei_fokus_verloren();
}

void Steuerelement::anmelden(Beobachter* b) {
    if (std::find(beobachter_.begin(), beobachter_.end(), b) == beobachter_.end())
        beobachter_.push_back(b);
}

void Steuerelement::abmelden(Beobachter* b) {
    beobachter_.erase(std::remove(beobachter_.begin(), beobachter_.end(), b), beobachter_.end());
}

void Steuerelement::melden(Aenderung was) {
    if (beobachter_.empty()) return;
    auto kopie = beobachter_;
    for (auto* b : kopie) b->modell_geaendert(*this, was);
}

}  // namespace formular
