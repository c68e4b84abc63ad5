#include "editoren/modul.h"

#include "editoren/geaendert.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"

#include <iterator>

namespace editoren::modul {

using hauptfenster::Hauptfenster;

namespace {

// Charge and under-voltage thresholds of the battery types 1..19, in list order.
constexpr const char* vorgaben[][2] = {
    {"6,6", "6,4"},   {"9,9", "9,6"},   {"13,2", "12,8"}, {"5,2", "5,0"},  {"6,2", "6,0"},
    {"7,2", "7,0"},   {"8,2", "8,0"},   {"9,2", "9,0"},   {"10,2", "10,0"}, {"11,2", "11,0"},
    {"12,2", "12,0"}, {"13,2", "13,0"}, {"14,2", "14,0"}, {"5,0", "4,5"},  {"7,5", "6,6"},
    {"10,0", "8,8"},  {"12,5", "11,0"}, {"5,2", "5,0"},   {"10,4", "10,0"},
};
constexpr int anzahl_vorgaben = int(std::size(vorgaben));

// Sets laden_aktiv for its lifetime and gives it back its earlier value, also when the
// loader itself had it set.
class LadenAktiv {
public:
    explicit LadenAktiv(Hauptfenster& h) : h_(h), vorher_(h.zustand.laden_aktiv) {
        h_.zustand.laden_aktiv = true;
    }
    ~LadenAktiv() { h_.zustand.laden_aktiv = vorher_; }
    LadenAktiv(const LadenAktiv&) = delete;
    LadenAktiv& operator=(const LadenAktiv&) = delete;

private:
    Hauptfenster& h_;
    bool vorher_;
};

}  // namespace

Akkuvorgabe akkuvorgabe(int eintrag) {
    if (eintrag < 1 || eintrag > anzahl_vorgaben) return {};
    const auto& v = vorgaben[eintrag - 1];
    return {QString::fromLatin1(v[0]), QString::fromLatin1(v[1])};
}

void akku_gewaehlt(Hauptfenster& h) {
    {
        // The fields' Change would otherwise turn the list back to the manual setting.
        const LadenAktiv laden(h);
        const Akkuvorgabe v = akkuvorgabe(h.konfig.cmb_akku->list_index());
        if (!v.laden.isEmpty()) {
            h.konfig.txt_cv[213].set_text(v.laden);
            h.konfig.txt_cv[212].set_text(v.unterspannung);
        }
    }
    als_geaendert_markieren(h);
}

void diagnose_hinweis(Hauptfenster& h) {
    if (!h.konfig.chk_cv007[0].ist_an() || h.diagnose_hinweis_gezeigt) return;
    // Marked before the box is up: a Click nested in its wait shows no second one.
    h.diagnose_hinweis_gezeigt = true;
    const QString absatz = QStringLiteral("\r\n\r\n");
    formular::meldung(h.text(406) + absatz + h.text(407) + absatz + h.text(408), QString(),
                      formular::Symbol::Information);
}

void verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    k.cmb_akku->bei_klick = [&h] { akku_gewaehlt(h); };
    // The infrared-module servos' travel rule follows the information box on the
    // servo page, which rewires these boxes.
    for (const auto& [i, kasten] : k.chk_cv007)
        kasten->bei_klick = [&h] {
            diagnose_hinweis(h);
            als_geaendert_markieren(h);
        };
    k.cmb_lautstaerkereduzierung->bei_klick = [&h] { als_geaendert_markieren(h); };
    // No rule of its own; without the mark a new type alone would be lost at exit.
    k.cmb_battleunit->bei_klick = [&h] { als_geaendert_markieren(h); };
    // These run rules of other pages (the servos' travel rule for CV006, the bus
    // receiver's for CV476 and CV477, channel sharing for the volume channel); those
    // pages are wired later and replace the plain mark given here.
    nur_markieren(h, k.chk_cv006);
    nur_markieren(h, k.chk_cv476);
    nur_markieren(h, k.chk_cv477);
    k.cmb_prop_volume->bei_klick = [&h] { als_geaendert_markieren(h); };
}

}  // namespace editoren::modul
