/*
 * Runs the production test's column of the diagnosis window. pruefwerte_lesen copies the texts and
 * output lamps the window shows into a Pruefwerte. pruefprogramm_bewerten folds that reading into
 * the mark words held in d.pruefmarken and turns them into one pass flag per row. Marks are only
 * ever ORed or set to 1 here, so a condition seen in an earlier poll still counts.
 * pruefprogramm_auswerten shows OK or NIO per row and in total, and once all 28 rows pass it stops
 * the poll timer and closes the window. Pruefspalte lays out the labels, and
 * pruefspalte_beschriften then swaps captions for language texts.
 */
#include "datenkabel/pruefprogramm.h"

#include "datenkabel/diagnose.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"

#include <optional>

namespace datenkabel {

namespace {

using formular::Rechteck;

// Scales each pixel value by 15 into the form's units: px(6, 16, 96, 15) gives {90, 240, 1440,
// 225}.
Rechteck px(int x, int y, int b, int hoehe) { return {x * 15, y * 15, b * 15, hoehe * 15}; }

// With labels 15 high, rows 16 apart leave one pixel between them.
constexpr int zeile = 16;  // row pitch in pixels
constexpr int hoehe = 15;

// A whole text as a number ("-37"); none when it is not one (a channel that serves a
// nautic switch shows an empty value).
std::optional<double> zahl(QString t) {
    t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The number at the start of a text ("12,0 V" reads 12.0); none reads 0.
double fuehrend(QString t) { return projekt::fuehrende_zahl(t.replace(QLatin1Char(','), QLatin1Char('.'))); }

// Marks of a channel row: 1 near the middle, 2 far up, 4 far down; bounds strict.
std::uint16_t kanal_marken(const QString& text, double mitte, double aussen) {
    const auto v = zahl(text);
    // A value that is no number returns all three marks, so such a channel row passes at once.
    if (!v) return 7;
    std::uint16_t m = 0;
    // Channel 1 with mitte 100 and aussen 900: 950 marks 2, -50 marks 1, and exactly 100 or 900
    // marks nothing because the bounds are strict.
    if (*v > -mitte && *v < mitte) m |= 1;
    if (*v > aussen) m |= 2;
    if (*v < -aussen) m |= 4;
    return m;
}

std::uint16_t motor_marken(const std::array<QString, 2>& texte) {
    const auto m1 = zahl(texte[0]);
    const auto m2 = zahl(texte[1]);
    std::uint16_t m = 0;
    // The rest mark needs both motors readable and below the limit in the same reading; each
    // driven mark depends on its own motor only.
    if (m1 && m2 && *m1 < motorspannung_ruhe_unter && *m2 < motorspannung_ruhe_unter) m |= 1;
    if (m1 && *m1 > motorspannung_lauf_ueber) m |= 2;
    if (m2 && *m2 > motorspannung_lauf_ueber) m |= 4;
    return m;
}

const char* const zeilen[pruefzeilen] = {
    "Prop. #1:",  "Prop. #2:",  "Prop. #3:",   "Prop. #4:",      "Prop. #5:",   "Prop. #6:",   "Motorspannung:",
    "Akkuspannung:", "Temperatur:", "Ausgang 1:", "Ausgang 2:",  "Ausgang 3:",  "Ausgang 4:",  "Ausgang 5:",
    "Ausgang 6:", "Ausgang 7:", "Ausgangsstrom:", "Ausgang 8:", "Ausgang 9:",  "Ausgang 10:", "Ausgang 11:",
    "Ausgang 12:", "Ausgang 13:", "Ausgang 14:", "Ausgang 15:", "Ausgang 16:", "Fehlercode:", "Setup-Taste:",
};
const char* const sichtpruefungen[] = {"3,3 V ok?", "5,6 V ok?", "LEDs gr\u00fcn/rot/blau?", "IR-LED ok?", "Sound ok?"};

void ergebnis(formular::Bezeichnung& l, bool ok) {
    l.set_caption(ok ? QStringLiteral("OK") : QStringLiteral("NIO"));
    l.set_vordergrund(ok ? pruef_ok : pruef_nio);
}

}  // namespace

std::array<bool, pruefzeilen> pruefprogramm_bewerten(const Pruefwerte& w, Pruefmarken& m) {
    // Channel 1 uses bounds 100/900 and channels 2..6 use 10/90. A row reaches 7 only after
    // middle, high and low have each been seen, possibly in different polls.
    m[m_kanal] |= kanal_marken(w.kanal[0], 100, 900);
    for (int c = 1; c < 6; ++c) m[size_t(m_kanal + c)] |= kanal_marken(w.kanal[size_t(c)], 10, 90);
    m[m_motor] |= motor_marken(w.motorspannung);
    for (int a = 0; a < 16; ++a)
        if (w.ausgang_gruen[size_t(a)]) m[size_t(m_ausgang + a)] = 1;
    const double akku = fuehrend(w.akku);
    // The battery must read strictly between 11.8 and 12.2: "12,0 V" latches the mark, "12,2 V"
    // does not.
    if (akku > 11.8 && akku < 12.2) m[m_akku] = 1;
    const double temperatur = fuehrend(w.temperatur);
    if (temperatur > 20 && temperatur < 35) m[m_temperatur] = 1;
    // The test fixture's setup key pulls the temperature input far out of range.
    if (temperatur > 400) m[m_setup] = 1;
    // An empty current text reads 0 and so latches this mark too.
    if (fuehrend(w.strom) < 10) m[m_strom] = 1;

    // Row order follows the captions: rows 9..15 are outputs 1..7, row 16 is the current, and rows
    // 17..25 are outputs 8..16.
    std::array<bool, pruefzeilen> ok{};
    for (int c = 0; c < 6; ++c) ok[size_t(c)] = m[size_t(m_kanal + c)] == 7;
    ok[6] = m[m_motor] == 7;
    ok[7] = m[m_akku] != 0;
    ok[8] = m[m_temperatur] != 0;
    for (int a = 0; a < 7; ++a) ok[size_t(9 + a)] = m[size_t(m_ausgang + a)] != 0;
    ok[16] = m[m_strom] != 0;
    for (int a = 7; a < 16; ++a) ok[size_t(17 + a - 7)] = m[size_t(m_ausgang + a)] != 0;
    // Not latched: an error now fails the row again.
    ok[26] = fuehrend(w.fehlercode) == 0;
    ok[27] = m[m_setup] != 0;
    return ok;
}

Pruefspalte::Pruefspalte(Diagnose& d)
    : lab_pruefzeile(d, QStringLiteral("lab_pruefzeile")),
      lab_p(d, QStringLiteral("lab_p")),
      lab_gesamt_text(d.anlegen<formular::Bezeichnung>("lab_gesamt_text", -1, &d.fra_pruefprogramm,
                                                       px(6, 16 + zeile * pruefzeilen + 6, 96, hoehe))),
      lab_gesamt(d.anlegen<formular::Bezeichnung>("lab_gesamt", -1, &d.fra_pruefprogramm,
                                                  px(104, 16 + zeile * pruefzeilen + 6, 44, hoehe))),
      lab_sichtpruefung(d, QStringLiteral("lab_sichtpruefung")) {
    for (int r = 0; r < pruefzeilen; ++r) {
        const int y = 16 + zeile * r;
        // Row r stands at y = 16 + 16·r, so row 27 is at 448 and the total line below it at 470.
        lab_pruefzeile.anlegen(r, &d.fra_pruefprogramm, px(6, y, 96, hoehe)).set_caption(QString::fromUtf8(zeilen[r]));
        auto& p = lab_p.anlegen(r, &d.fra_pruefprogramm, px(104, y, 44, hoehe));
        p.set_caption(QStringLiteral("NIO"));
    }
    lab_gesamt_text.set_caption(QStringLiteral("Gesamt:"));
    lab_gesamt.set_caption(QStringLiteral("NIO"));
    // The bold font is derived from the total label's current font, so only the weight changes.
    auto fett = lab_gesamt.schrift();
    fett.fett = true;
    lab_gesamt_text.set_schrift(fett);
    lab_gesamt.set_schrift(fett);
    // The five visual-check labels start 24 pixels below the total line.
    const int unten = 16 + zeile * pruefzeilen + 30;
    for (int i = 0; i < 5; ++i)
        lab_sichtpruefung.anlegen(i, &d.fra_pruefprogramm, px(6, unten + zeile * i, 142, hoehe))
            .set_caption(QString::fromUtf8(sichtpruefungen[i]));
}

void pruefspalte_beschriften(Pruefspalte& s, const hauptfenster::Hauptfenster& h) {
    // Rows 0..5 read "Prop. #n:" in every language; the others say what the window's own
    // rows say.
    auto ausgang = [&h](int n) { return h.text(51) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(':'); };
    // Each pair is a row index and the language text number for its caption.
    const std::pair<int, int> texte[] = {{6, 156}, {7, 231}, {8, 71}, {16, 232}, {26, 667}, {27, 404}};
    for (const auto& [r, nr] : texte) s.lab_pruefzeile[r].set_caption(h.text(nr));
    // Output a+1 goes to row 9+a for outputs 1..7 and to row 10+a for outputs 8..16: output 8
    // (a=7) lands on row 17.
    for (int a = 0; a < 16; ++a) s.lab_pruefzeile[a < 7 ? 9 + a : 17 + a - 7].set_caption(ausgang(a + 1));
    s.lab_gesamt_text.set_caption(h.text(587));
    s.lab_sichtpruefung[2].set_caption(h.text(594));
}

Pruefwerte pruefwerte_lesen(const Diagnose& d) {
    Pruefwerte w;
    for (int c = 0; c < 6; ++c) w.kanal[size_t(c)] = d.txt_prop_wert[c].text();
    for (int m = 0; m < 2; ++m) w.motorspannung[size_t(m)] = d.txt_m_spannung[m].text();
    w.akku = d.txt_akku.text();
    w.temperatur = d.txt_temperatur.text();
    w.strom = d.txt_strom.text();
    w.fehlercode = d.txt_fehlercode.text();
    // An output counts as green only when its lamp's background equals lampe_an exactly.
    for (int a = 0; a < 16; ++a) w.ausgang_gruen[size_t(a)] = d.shp_ausgang[a].hintergrund() == lampe_an;
    return w;
}

void pruefprogramm_auswerten(Diagnose& d) {
    // Without a test column nothing is evaluated.
    if (!d.pruefspalte) return;
    Pruefspalte& s = *d.pruefspalte;
    const auto ok = pruefprogramm_bewerten(pruefwerte_lesen(d), d.pruefmarken);
    int bestanden = 0;
    for (int r = 0; r < pruefzeilen; ++r) {
        ergebnis(s.lab_p[r], ok[size_t(r)]);
        bestanden += ok[size_t(r)];
    }
    const bool alle = bestanden == pruefzeilen;
    ergebnis(s.lab_gesamt, alle);
    if (!alle) return;
    // No poll more: ticks during the wait would pass again and close a second time.
    d.Timer1.set_enabled(false);
    // The window may close itself during the two-second wait, so the flag is checked again
    // afterwards.
    projekt::warten(2);
    if (!d.geschlossen) diagnose_schliessen(d);
}

}  // namespace datenkabel
