// The outputs' parameter rule, the American blinker mode and the light options of the
// outputs sub-page.

#include "editoren/ausgaenge.h"

#include "editoren/cv_felder.h"
#include "editoren/seitenhilfen.h"
#include "hauptfenster/hauptfenster.h"

namespace editoren::ausgaenge {

using formular::Kontrollkasten;
using formular::Textfeld;
using hauptfenster::Hauptfenster;

namespace {

// The parameter fields of output i (0..15): outputs 13..16 keep theirs in CV640.., 650...
int erstes_feld(int i) { return i < 12 ? 174 + i : 640 + i - 12; }
int zweites_feld(int i) { return i < 12 ? 186 + i : 650 + i - 12; }

// What a function needs: a tooltip naming each parameter, a starting value for a field
// that holds 0 (-1 none), and the brightness index set with the first starting value.
struct Parameter {
    QString tipp1, tipp2, tipp_pwm;
    int start1 = -1, start2 = -1, pwm = -1;
};

Parameter parameter_von(Hauptfenster& h, int f) {
    auto T = [&h](int n) { return h.text(n); };
    const QString s = QStringLiteral(" ");
    const QString prozent = QStringLiteral(" (0-100%)");
    const QString prozent_weit = QStringLiteral(" (0 - 100 %)");
    Parameter p;
    switch (f) {
        case 2: p = {T(109), {}, {}, 5}; break;
        case 3: p = {T(112), {}, {}, 3}; break;
        case 4: p = {T(110), {}, {}, 20}; break;
        case 5: p = {T(730), T(732), {}, 100, 100}; break;
        case 13:
        case 14:
            if (h.konfig.chk_cv005[3].ist_an())
                p = {T(350) + s + T(411) + prozent, {}, T(350) + s + T(555), 20};
            break;
        case 17:
            p = {T(350) + s + T(412) + prozent, T(350) + s + T(413) + prozent, T(350) + s + T(411), 40, 50, 5};
            break;
        case 18:
            p = {T(350) + s + T(61) + prozent, T(350) + s + T(415) + prozent, T(350) + s + T(411), 40, 50, 5};
            break;
        case 19:
        case 20:
            p = {T(350) + s + T(61) + prozent, T(350) + s + T(555) + prozent, T(350) + s + T(411), 100, 50, 5};
            break;
        case 25: p = {T(64) + prozent, {}, T(65), 100, -1, 5}; break;
        case 27: p = {T(111), {}, {}, 50}; break;
        case 40:
        case 41: p = {T(420) + prozent_weit, T(421) + prozent_weit, T(419), 20, 90, 50}; break;
        case 46: p = {T(659), T(660), T(419), 40, 50}; break;
        default: break;
    }
    return p;
}

bool haelt_null(int n, const Textfeld& t) { return cv_felder::feldwert(n, t.text()) == 0; }

// Click of any CV472 box: the hazard brake light brings the afterglow and allows the
// hazard lights after it.
void cv472_klick(Hauptfenster& h) {
    auto& k = h.konfig;
    if (k.chk_cv472[1].ist_an()) k.chk_bremslichtnachleuchten->set_wert(1);
    warnblinken_freigeben(h);
    geaendert(h);
}

void nachleuchten_klick(Hauptfenster& h) {
    auto& k = h.konfig;
    if (!k.chk_bremslichtnachleuchten->ist_an()) k.chk_cv472[1].set_wert(0);
    geaendert(h);
}

}  // namespace

void warnblinken_freigeben(Hauptfenster& h) {
    auto& k = h.konfig;
    const bool frei = k.chk_cv472[1].ist_an();
    k.chk_cv476[3].set_enabled(frei);
    if (!frei) k.chk_cv476[3].set_wert(0);
}

void lichtoptionen_verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    for (auto& [i, liste] : k.cmb_ausgang) liste->bei_klick = [&h, i = i] { ausgang_gewaehlt(h, i); };
    for (auto& [b, kasten] : k.chk_cv472) kasten->bei_klick = [&h] { cv472_klick(h); };
    k.chk_bremslichtnachleuchten->bei_klick = [&h] { nachleuchten_klick(h); };
    // Settings with no rule of their own.
    auto markieren = [&h] { geaendert(h); };
    for (auto& [i, kasten] : k.chk_gluehlampe) kasten->bei_klick = markieren;
    for (auto& [i, liste] : k.cmb_pwm) liste->bei_klick = markieren;
    k.cmb_lichtflackern->bei_klick = markieren;
    k.cmb_gluehlampeneffekt->bei_klick = markieren;
    k.chk_blinker_auto_off->bei_klick = markieren;
    k.chk_anker_auto->bei_klick = markieren;
    // CV004 and CV475 boxes stand on other pages too; a rule already there keeps running.
    for (auto* kaesten : {&k.chk_cv004, &k.chk_cv475})
        for (auto& [b, kasten] : *kaesten) {
            auto vorher = kasten->bei_klick;
            kasten->bei_klick = [&h, vorher] {
                if (vorher) vorher();
                geaendert(h);
            };
        }
}

void ausgang_gewaehlt(Hauptfenster& h, int i) {
    auto& k = h.konfig;
    const int n1 = erstes_feld(i), n2 = zweites_feld(i);
    Textfeld& feld1 = k.txt_cv[n1];
    Textfeld& feld2 = k.txt_cv[n2];
    auto& pwm = k.cmb_pwm[i];
    feld1.set_tooltip(QString());
    feld2.set_tooltip(QString());
    pwm.set_tooltip(QString());
    const int f = k.cmb_ausgang[i].list_index();
    const Parameter p = parameter_von(h, f);
    feld1.set_tooltip(p.tipp1);
    feld2.set_tooltip(p.tipp2);
    pwm.set_tooltip(p.tipp_pwm);
    // The brightness goes with the first starting value, and only onto an unset output.
    const bool erstes_leer = haelt_null(n1, feld1);
    if (p.pwm >= 0 && erstes_leer) pwm.set_list_index(p.pwm);
    if (p.start1 >= 0 && erstes_leer) feld1.set_text(QString::number(p.start1));
    if (p.start2 >= 0 && haelt_null(n2, feld2)) feld2.set_text(QString::number(p.start2));
    feld1.set_visible(!feld1.tooltip().isEmpty());
    feld2.set_visible(!feld2.tooltip().isEmpty());
    // Only the plain switched functions carry a name of the output.
    auto& name = k.txt_a_name[i];
    if (f >= 1 && f <= 4) {
        name.set_visible(true);
    } else {
        name.set_visible(false);
        name.set_text(QString());
    }
    geaendert(h);
}

void blinkermodus_anwenden(Hauptfenster& h) {
    auto& k = h.konfig;
    const bool an = k.chk_cv005[3].ist_an();
    for (int i = 0; i < 16; ++i) {
        const int f = k.cmb_ausgang[i].list_index();
        if (f != 13 && f != 14) continue;
        Textfeld& feld1 = k.txt_cv[erstes_feld(i)];
        const QString s = QStringLiteral(" ");
        k.cmb_pwm[i].set_tooltip(an ? h.text(350) + s + h.text(555) : QString());
        feld1.set_tooltip(an ? h.text(350) + s + h.text(411) + QStringLiteral(" (0-100%)") : QString());
        feld1.set_visible(an);
    }
}

}  // namespace editoren::ausgaenge
