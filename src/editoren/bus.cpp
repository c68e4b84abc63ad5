#include "editoren/bus.h"

#include "editoren/kanaele.h"
#include "editoren/seitenhilfen.h"
#include "editoren/nautic.h"
#include "hauptfenster/hauptfenster.h"

#include <vector>

namespace editoren::bus {

using formular::Bezeichnung;
using formular::Liste;
using hauptfenster::Hauptfenster;

namespace {

constexpr int ibus = 0, sbus = 1, zrbd = 2, easybus = 5;
// Tabs of xts_prop: Prop #3..#8, with a bus receiver Prop #3..#16.
constexpr int tabs_8 = 6, tabs_16 = 14;
// Entries of a channel list that offers channels 9..16: "-" and Prop #1..#16.
constexpr int eintraege_16 = 17;

// The channel lists that offer channels 9..16 with a bus receiver (not the motors').
std::vector<Liste*> erweiterbare_listen(Hauptfenster& h) {
    auto& k = h.konfig;
    std::vector<Liste*> l{k.cmb_prop_volume};
    for (int i = 0; i <= 5; ++i) l.push_back(&k.cmb_servo_direkt[i]);
    l.push_back(k.cmb_fahrsound_2);
    return l;
}

void bus_kanaele_freigeben(Hauptfenster& h, bool an) {
    auto& k = h.konfig;
    for (auto& [n, liste] : k.cmb_sbus) {
        liste->set_enabled(an);
        if (Bezeichnung* l = beschriftung_links(*liste)) l->set_enabled(an);
    }
    k.cmd_reset[5].set_enabled(an);
}

}  // namespace

void verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    for (auto& [b, kasten] : k.chk_cv476)
        kasten->bei_klick = [&h, b = b] { empfaenger_optionen_anwenden(h, b); };
    for (auto& [b, kasten] : k.chk_cv477) kasten->bei_klick = [&h, b = b] { cv477_klick(h, b); };
    // The bus channels have no rule of their own but are settings like any other.
    for (auto& [n, liste] : k.cmb_sbus) liste->bei_klick = [&h] { geaendert(h); };
    // The window starts as the rule leaves it without a receiver: 8 channels.
    for (auto& [b, kasten] : k.chk_cv148) kasten->set_visible(false);
    bus_kanaele_freigeben(h, false);
}

void empfaenger_optionen_anwenden(Hauptfenster& h, int index) {
    auto& k = h.konfig;
    auto& bits = k.chk_cv476;
    const bool sechzehn = bits[ibus].ist_an() || bits[sbus].ist_an() || bits[zrbd].ist_an();
    if (sechzehn) {
        if (h.xts_prop.anzahl() == tabs_8) {
            h.xts_prop.set_anzahl(tabs_16);
            for (int t = tabs_8; t < tabs_16; ++t)
                h.xts_prop.set_tab_caption(t, QStringLiteral("Prop #") + QString::number(t + 3));
        }
        for (auto& [b, kasten] : k.chk_cv148) kasten->set_visible(true);
        // Only the entries missing are added, so a second run changes nothing.
        for (Liste* l : erweiterbare_listen(h))
            for (int n = l->anzahl(); n < eintraege_16; ++n)
                l->hinzufuegen(QStringLiteral("Prop #") + QString::number(n));
        bus_kanaele_freigeben(h, true);
    } else {
        if (h.xts_prop.anzahl() == tabs_16) {
            const bool ohne_tab = h.xts_prop.aktiver_tab() >= tabs_8;
            h.xts_prop.set_anzahl(tabs_8);
            // The strip fell back to its last tab without a switch: show that channel.
            if (ohne_tab) kanaele::prop_kanal_anzeigen(h);
        }
        for (auto& [b, kasten] : k.chk_cv148) kasten->set_visible(false);
        if (k.cmb_prop_volume->anzahl() == eintraege_16) {
            const auto listen = erweiterbare_listen(h);
            for (Liste* l : listen)
                if (l->anzahl() == eintraege_16)
                    for (int n = eintraege_16 - 1; n >= 9; --n) l->entfernen(n);
            // A list that held one of the removed channels falls back to "-".
            for (Liste* l : listen)
                if (l->list_index() < 0) l->set_list_index(0);
        }
        bus_kanaele_freigeben(h, false);
    }
    // The receivers on X2/8 exclude each other and the Bluetooth controller.
    if ((index == ibus || index == sbus || index == zrbd) && bits[index].ist_an()) {
        for (int b : {sbus, zrbd, ibus})
            if (b != index) bits[b].set_wert(0);
        k.chk_cv477[3].set_wert(0);
    }
    easybus_freigeben(h);
    nautic::nautic_trupo_freigeben(h);
    geaendert(h);
}

void easybus_freigeben(Hauptfenster& h) {
    auto& k = h.konfig;
    // EasyBus uses the output of servo 1.
    const bool frei = !k.chk_cv476[easybus].ist_an();
    for (auto* kasten : {&k.chk_cv005[6], &k.chk_cv009[0]}) {
        kasten->set_enabled(frei);
        if (!frei) kasten->set_wert(0);
    }
}

void cv477_klick(Hauptfenster& h, int index) {
    auto& k = h.konfig;
    if (index == 3 && k.chk_cv477[3].ist_an())
        for (int b : {sbus, zrbd, ibus}) k.chk_cv476[b].set_wert(0);
    geaendert(h);
}

}  // namespace editoren::bus
