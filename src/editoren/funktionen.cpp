/*
 * Maps each function number to a display name, a dialog group and a sound slot through a table of
 * number ranges, and runs the selection dialog for the main window's pickers. bereich_von finds
 * the range row of a number, and funktion_2_cmb builds the name from that row's language texts,
 * literals, running number, output name and slot file name. The dialog is created on first need
 * and kept in the window. funktion_waehlen preselects the picker's number, sets which options may
 * be chosen, shows the dialog modally and writes a changed choice back, marking the project
 * changed. funktionsnamen_aktualisieren rewrites every name after the language, the slot files or
 * the output names change.
 */
#include "editoren/funktionen.h"

#include "editoren/funktionsauswahl.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/nautic.h"
#include "hauptfenster/hauptfenster.h"
#include "hauptfenster/sprache.h"
#include "projekt/soundmodul.h"

#include <array>

namespace editoren::funktionen {

using hauptfenster::Hauptfenster;
using G = Funktionsgruppe;

namespace {

// One run of numbers whose names are built alike: language text t1 (rising by t1_schritt
// along the run), literal z1, text t2 (rising by t2_schritt), literal z2, a running number
// from nr_start, and the output name ausgang (rising by ausgang_schritt) in brackets.
// A text or number of -1 is left out.
struct Bereich {
    // Inclusive range of numbers; the rows follow each other without gaps from 0 to 154, and
    // bereich_von takes the first row that holds a number.
    int von, bis;
    G gruppe;
    // The text index rises by t1_schritt per number: in the row 47..49 with 411 and step 1, number
    // 48 takes text 412.
    int t1 = -1, t1_schritt = 0;
    const char* z1 = "";
    int t2 = -1, t2_schritt = 0;
    const char* z2 = "";
    // With nr_start the offset is appended as a number: the row 96..99 starts at 13, so 97 ends in
    // "14".
    int nr_start = -1;
    // A step of 0 keeps one output for the whole row: 149 and 150 both name txt_a_name[16].
    int ausgang = -1, ausgang_schritt = 1;
    // Marks numbers funktion_verborgen reports as hidden.
    bool verborgen = false;
    // Appends the file name of the number's sound slot in brackets.
    bool sound = false;
};

const Bereich tabelle[] = {
    {.von = 0, .bis = 0, .gruppe = G::Sonstiges, .z1 = "-"},
    {.von = 1, .bis = 30, .gruppe = G::Extrasounds, .t1 = 125, .z1 = " ", .nr_start = 1, .sound = true},
    {.von = 31, .bis = 42, .gruppe = G::Ausgaenge, .t1 = 51, .z1 = " ", .nr_start = 1, .ausgang = 0},
    {.von = 43, .bis = 44, .gruppe = G::Ausgaenge, .t1 = 425, .nr_start = 1},
    {.von = 45, .bis = 45, .gruppe = G::Ausgaenge, .t1 = 534, .z1 = " +"},
    {.von = 46, .bis = 46, .gruppe = G::Ausgaenge, .t1 = 534, .z1 = " -"},
    {.von = 47, .bis = 49, .gruppe = G::Ausgaenge, .t1 = 411, .t1_schritt = 1},
    {.von = 50, .bis = 50, .gruppe = G::Ausgaenge, .t1 = 535},
    {.von = 51, .bis = 52, .gruppe = G::Ausgaenge, .t1 = 414, .t1_schritt = 1},
    {.von = 53, .bis = 54, .gruppe = G::Ausgaenge, .t1 = 62, .t1_schritt = 1},
    {.von = 55, .bis = 55, .gruppe = G::Ausgaenge, .t1 = 126},
    {.von = 56, .bis = 56, .gruppe = G::Ausgaenge, .t1 = 554},
    {.von = 57, .bis = 65, .gruppe = G::Ausgaenge, .t1 = 468, .t1_schritt = 1},
    {.von = 66, .bis = 66, .gruppe = G::Sonstiges, .t1 = 127},
    {.von = 67, .bis = 67, .gruppe = G::Sonstiges, .t1 = 558},
    {.von = 68, .bis = 68, .gruppe = G::Sonstiges, .t1 = 566},
    {.von = 69, .bis = 69, .gruppe = G::Sonstiges, .t1 = 128, .z1 = " +"},
    {.von = 70, .bis = 70, .gruppe = G::Sonstiges, .t1 = 128, .z1 = " -"},
    {.von = 71, .bis = 71, .gruppe = G::Sonstiges, .t1 = 230},
    {.von = 72, .bis = 72, .gruppe = G::Sonstiges, .t1 = 571},
    {.von = 73, .bis = 73, .gruppe = G::Sonstiges, .t1 = 249},
    {.von = 74, .bis = 74, .gruppe = G::Wavplayer, .t1 = 491},
    {.von = 75, .bis = 75, .gruppe = G::Wavplayer, .t1 = 549},
    {.von = 76, .bis = 77, .gruppe = G::Wavplayer, .t1 = 492, .t1_schritt = 1},
    {.von = 78, .bis = 78, .gruppe = G::Wavplayer, .t1 = 548},
    {.von = 79, .bis = 82, .gruppe = G::Servos, .t1 = 381, .z1 = " 1 ", .t2 = 383, .z2 = " ", .nr_start = 1},
    {.von = 83, .bis = 86, .gruppe = G::Servos, .t1 = 381, .z1 = " 2 ", .t2 = 383, .z2 = " ", .nr_start = 1},
    {.von = 87, .bis = 88, .gruppe = G::Servos, .t1 = 459, .t1_schritt = 1},
    {.von = 89, .bis = 95, .gruppe = G::Keine, .t1 = 129, .t1_schritt = 1, .verborgen = true},
    {.von = 96, .bis = 99, .gruppe = G::Ausgaenge, .t1 = 51, .z1 = " ", .nr_start = 13, .ausgang = 12},
    {.von = 100, .bis = 105, .gruppe = G::Keine, .verborgen = true},
    {.von = 106, .bis = 111, .gruppe = G::Ausgaenge, .t1 = 425, .nr_start = 3},
    {.von = 112, .bis = 115, .gruppe = G::Servos, .t1 = 381, .z1 = " 3 ", .t2 = 383, .z2 = " ", .nr_start = 1},
    {.von = 116, .bis = 119, .gruppe = G::Servos, .t1 = 381, .z1 = " 4 ", .t2 = 383, .z2 = " ", .nr_start = 1},
    {.von = 120, .bis = 121, .gruppe = G::Keine, .verborgen = true},
    {.von = 122, .bis = 122, .gruppe = G::Keine, .t1 = 91, .verborgen = true},
    {.von = 123, .bis = 123, .gruppe = G::Keine, .t1 = 61, .verborgen = true},
    {.von = 124, .bis = 127, .gruppe = G::Sonstiges, .t1 = 606, .z1 = " ", .nr_start = 1},
    {.von = 128, .bis = 128, .gruppe = G::Sonstiges, .t1 = 610},
    {.von = 129, .bis = 129, .gruppe = G::Ausgaenge, .t1 = 625},
    {.von = 130, .bis = 137, .gruppe = G::Sonstiges, .t1 = 629, .z1 = " ", .nr_start = 1},
    {.von = 138, .bis = 138, .gruppe = G::Sonstiges, .t1 = 642},
    {.von = 139, .bis = 139, .gruppe = G::Fahrregler, .t1 = 661},
    {.von = 140, .bis = 140, .gruppe = G::Fahrregler, .t1 = 101, .z1 = " 2"},
    {.von = 141, .bis = 141, .gruppe = G::Fahrregler, .t1 = 97, .z1 = " ", .t2 = 627},
    {.von = 142, .bis = 142, .gruppe = G::Keine, .t1 = 662, .z1 = " ", .t2 = 627, .verborgen = true},
    {.von = 143, .bis = 146, .gruppe = G::Fahrregler, .t1 = 14, .z1 = " ", .t2 = 105, .t2_schritt = 1},
    {.von = 147, .bis = 147, .gruppe = G::Fahrregler, .t1 = 727},
    {.von = 148, .bis = 148, .gruppe = G::Fahrregler, .t1 = 672},
    {.von = 149, .bis = 150, .gruppe = G::MotorM3M4, .t1 = 715, .z1 = " M3 ", .t2 = 386, .t2_schritt = 1,
     .ausgang = 16, .ausgang_schritt = 0},
    {.von = 151, .bis = 152, .gruppe = G::MotorM3M4, .t1 = 715, .z1 = " M4 ", .t2 = 386, .t2_schritt = 1,
     .ausgang = 17, .ausgang_schritt = 0},
    {.von = 153, .bis = 153, .gruppe = G::Extrasounds, .t1 = 718},
    {.von = 154, .bis = 154, .gruppe = G::Ausgaenge, .t1 = 720},
};

// Linear search over the table; null only for numbers outside 0..154, which then count as group
// Keine, as hidden and as having an empty name.
const Bereich* bereich_von(int nr) {
    for (const Bereich& b : tabelle)
        if (nr >= b.von && nr <= b.bis) return &b;
    return nullptr;
}

// Creates the dialog on first use; the window keeps it in frm_funktionsauswahl, so later calls
// reuse the same one.
Funktionsauswahl& dialog(Hauptfenster& h) {
    if (!h.frm_funktionsauswahl) h.frm_funktionsauswahl = std::make_unique<Funktionsauswahl>();
    return *h.frm_funktionsauswahl;
}

// The options a picker may choose, from the servo switches and the picker's own place.
void freigaben_setzen(Hauptfenster& h, Funktionsauswahl& d, int k) {
    auto& kf = h.konfig;
    // f.hat guards indices the control array lacks, so a missing box counts as unticked.
    auto an = [](const formular::Steuerfeld<formular::Kontrollkasten>& f, int i) {
        return f.hat(i) && f[i].ist_an();
    };
    // Bit 5 of CV476 disables servo 1's options 79..82 and option 87, but not 83..86 or 88.
    const bool easybus = an(kf.chk_cv476, 5);
    auto setzen = [&d](int von, int bis, bool e) {
        for (int i = von; i <= bis; ++i) d.opt_funktion[i].set_enabled(e);
    };
    // Options not named here keep the enabled state they had; 66 and 89..95 are always enabled.
    setzen(66, 66, true);
    setzen(79, 82, an(kf.chk_cv005, 6) && !easybus);
    setzen(83, 86, an(kf.chk_cv005, 7));
    setzen(87, 87, an(kf.chk_cv009, 0) && !easybus);
    setzen(88, 88, an(kf.chk_cv009, 1));
    setzen(89, 95, true);
    // A multi-function's own three slots cannot choose that multi-function.
    for (int m = 0; m < 4; ++m) setzen(124 + m, 124 + m, !(k >= 264 + 3 * m && k <= 266 + 3 * m));
    // For the multi-function slots, picker 267 gives m = 1 with the slots 267..269, so option 125
    // is disabled; picker 276 may not choose 130..137.
    setzen(130, 137, k != 276);
}

}  // namespace

Funktionsgruppe funktion_gruppe(int nr) {
    const Bereich* b = bereich_von(nr);
    return b ? b->gruppe : G::Keine;
}

bool funktion_verborgen(int nr) {
    const Bereich* b = bereich_von(nr);
    return !b || b->verborgen;
}

// 1 gives slot 101, 2 gives 104, 3..30 give 106..133 (3 gives 106, 30 gives 133).
int funktion_slot(int nr) {
    if (nr == 1) return 101;
    if (nr == 2) return 104;
    if (nr >= 3 && nr <= 30) return nr + 103;
    return -1;
}

// Empty for every number without a slot; otherwise the file name of that soundtabelle entry, via
// projekt::dateiname_von.
QString funktion_soundname(const Hauptfenster& h, int nr) {
    const int slot = funktion_slot(nr);
    return slot < 0 ? QString() : projekt::dateiname_von(h.soundtabelle[slot].filename);
}

// Example: 80 lies in the row 79..82 with offset 1, giving text(381) + " 1 " + text(383) + " " +
// "2"; 150 gives text(715) + " M3 " + text(387), then the name of output 16 in brackets.
QString funktion_2_cmb(const Hauptfenster& h, int nr) {
    const Bereich* b = bereich_von(nr);
    if (!b) return QString();
    // Offset of the number within its row; it drives every rising part.
    const int n = nr - b->von;
    QString name;
    if (b->t1 >= 0) name += h.text(b->t1 + n * b->t1_schritt);
    name += QLatin1String(b->z1);
    if (b->t2 >= 0) name += h.text(b->t2 + n * b->t2_schritt);
    name += QLatin1String(b->z2);
    if (b->nr_start >= 0) name += QString::number(b->nr_start + n);
    if (b->ausgang >= 0) {
        const QString a = h.konfig.txt_a_name[b->ausgang + n * b->ausgang_schritt].text();
        // An empty output name adds no brackets.
        if (!a.isEmpty()) name += QStringLiteral(" (") + a + QLatin1Char(')');
    }
    if (b->sound) {
        const QString datei = funktion_soundname(h, nr);
        if (!datei.isEmpty()) name += QStringLiteral(" (") + datei + QLatin1Char(')');
    }
    return name;
}

// The dialog's options are named only when the dialog exists; the pickers are named in any case.
void funktionsnamen_aktualisieren(Hauptfenster& h) {
    formular::Sanduhr sanduhr;
    if (Funktionsauswahl* d = h.frm_funktionsauswahl.get()) {
        // Without a text measure the captions keep their full names.
        const formular::Textmass* mass = formular::dienste().textmass;
        for (const auto& [i, o] : d->opt_funktion) {
            const QString name = funktion_2_cmb(h, i);
            QString kurz = name;
            if (mass)
                while (!kurz.isEmpty() && mass->breite(kurz, o->schrift()) > o->breite() - 290) kurz.chop(1);
            o->set_caption(kurz);
            o->set_tooltip(name);
        }
        // Option 0 takes text 136 as its caption instead of the table's "-".
        d->opt_funktion[0].set_caption(h.text(136));
    }
    for (const auto& [k, w] : h.konfig.uctr_funktion) {
        w->set_funktion(funktion_2_cmb(h, w->funktion_nr()));
        w->set_tooltip(funktion_soundname(h, w->funktion_nr()));
    }
    // The output-sequence boxes name their outputs; the step names follow the new names.
    for (const auto& [j, k] : h.sequenzelemente.chk_aseq_ausgang)
        if (h.konfig.txt_a_name.hat(j)) k->set_tooltip(h.konfig.txt_a_name[j].text());
    // Runs last, after the pickers hold their new names.
    funktionssequenzen::f_seq_tabelle_aufbauen(h);
}

// The dialog is modal, so the choice is read back only after it is closed.
void funktion_waehlen(Hauptfenster& h, int k) {
    Funktionsauswahl& d = dialog(h);
    auto& w = h.konfig.uctr_funktion[k];
    const int nr = w.funktion_nr();
    d.vorwaehlen(nr);
    freigaben_setzen(h, d, k);
    // Presets the result with the current number, so closing without OK, or a number without an
    // option, hands it back unchanged.
    d.gewaehlte_funktion = nr;
    // Without a dialog service nothing is shown and neu stays equal to nr.
    if (auto* dienst = formular::dienste().dialog) dienst->modal_zeigen(d);
    const int neu = d.gewaehlte_funktion;
    // Only a different number rewrites the picker and marks the project changed.
    if (neu != w.funktion_nr()) {
        w.set_funktion_nr(neu);
        w.set_funktion(funktion_2_cmb(h, neu));
        w.set_tooltip(funktion_soundname(h, neu));
        h.status_konfiguration_changed();
        h.zustand.projekt_geaendert = true;
    }
    // Runs even when nothing changed: pickers 6..29 are checked as list 1, entries 0..23, and
    // 30..53 as list 2, so picker 30 gives (2, 0).
    if (k >= 6 && k <= 29) nautic::nautic_memory_pruefen(h, 1, k - 6, w.funktion_nr());
    if (k >= 30 && k <= 53) nautic::nautic_memory_pruefen(h, 2, k - 30, w.funktion_nr());
    // Picker 276 hands its result to the function sequence step, changed or not.
    if (k == 276) funktionssequenzen::f_seq_schritt_funktion_setzen(h, neu);
}

// Only pickers 6..437 are wired; k = k copies the key into the handler.
void verbinden(Hauptfenster& h) {
    for (const auto& [k, w] : h.konfig.uctr_funktion)
        if (k >= 6 && k <= 437) w->bei_klick = [&h, k = k] { funktion_waehlen(h, k); };
    // Leaving any output-name field refreshes every name, because output names appear in function
    // names.
    for (const auto& [i, t] : h.konfig.txt_a_name)
        t->bei_fokus_verloren = [&h] { funktionsnamen_aktualisieren(h); };
}

// Creates the dialog if needed, writes its language texts and the function names, then shows and
// hides it once.
void funktionsauswahl_vorladen(Hauptfenster& h) {
    Funktionsauswahl& d = dialog(h);
    // The dialog takes its texts and names now that it exists.
    hauptfenster::sprachtexte_schreiben(h, d.name());
    funktionsnamen_aktualisieren(h);
    // Shown once and hidden at once: its window exists from now on, so the first click on
    // a picker opens it without delay. Centred this once only.
    d.zentrieren(h.geometrie());
    // Shown through the dialog service when one exists, otherwise by making it visible directly;
    // both paths hide it again at once.
    if (auto* dienst = formular::dienste().dialog)
        dienst->zeigen(d);
    else
        d.set_sichtbar(true);
    d.set_sichtbar(false);
}

}  // namespace editoren::funktionen
