/*
 * Handles the CV text fields of the configuration window: it filters typed characters, rebuilds
 * the matching sequence grid on each change, and checks the range when a field is left. pruefen
 * works out a Pruefergebnis from the catalog entry and the texts of other fields, without touching
 * the window. feld_pruefen applies that result: it writes the fields and rebuilds a grid, or it
 * shows the message and restores the earlier text. fokus_erhalten stores a field's text in
 * cv_text_beim_fokus, and fokus_verloren and fokus_feld_pruefen read it back as the text a refusal
 * returns to. While the message box is open, cv_meldung_offen makes the focus handlers do nothing.
 */
#include "editoren/cv_felder.h"

#include "editoren/ausgaenge.h"
#include "editoren/fahrsound.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/servos.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"

namespace editoren::cv_felder {

using hauptfenster::Hauptfenster;
using projekt::Eingabefilter;

namespace {

bool ist_ziffer(int z) { return z >= '0' && z <= '9'; }

// The decimal fields are written with a comma (filter class Komma).
bool ist_dezimalfeld(int n) {
    const projekt::CvEintrag* e = projekt::txt_cv_eintrag(n);
    return e && e->filter == Eingabefilter::Komma;
}

// The number with `stellen` decimals, halves away from zero, with the system's separator.
QString dezimaltext(double wert, int stellen, const QLocale& locale) {
    // Any point in the formatted text is replaced by the locale's decimal separator.
    QString t = projekt::formatieren(wert, 1, stellen);
    return t.replace(QLatin1Char('.'), projekt::dezimaltrenner(locale));
}

// Loop start and end of a sequence header: below 1 becomes "1", above the steps the
// text of the steps field.
QString geklemmt(double wert, const QString& text, int schritte_feld, const Nachbarn& nb) {
    const QString schritte = nb.text(schritte_feld);
    // With a steps field of "12": 0 gives "1", 15 gives "12", and 5 keeps the text as typed.
    if (wert < 1) return QStringLiteral("1");
    if (wert > projekt::fuehrende_zahl(schritte)) return schritte;
    return text;
}

// Leaving loop start or loop end: the value within 1..steps, and the other loop field
// follows it where the loop would otherwise end before it starts.
void schleife_klemmen(Pruefergebnis& r, int n, double wert, const QString& text, int schritte_feld,
                      const Nachbarn& nb) {
    const QString neu = geklemmt(wert, text, schritte_feld, nb);
    r.schreiben.push_back({n, neu});
    const double v = projekt::fuehrende_zahl(neu);
    // Loop start is the field right after steps (351 after 350), so its partner is loop end at
    // n+1, and loop end's partner is n-1. Example: steps 10, end 5, start typed as 8, so start
    // becomes "8" and, since 8 > 5, end also becomes "8".
    const bool ist_start = n == schritte_feld + 1;
    const int partner = ist_start ? n + 1 : n - 1;
    const double p = projekt::fuehrende_zahl(nb.text(partner));
    if (ist_start ? v > p : v < p) r.schreiben.push_back({partner, neu});
}

QString feldtext(const Hauptfenster& h, int n) {
    return h.konfig.txt_cv.hat(n) ? h.konfig.txt_cv[n].text() : QString();
}

bool f_sequenz_einmal(const Hauptfenster& h) {
    // Returns true as soon as either of the two opt_f_sequenz option fields is set.
    for (int i : {0, 1})
        if (auto* o = dynamic_cast<formular::Optionsfeld*>(h.finden(QStringLiteral("opt_f_sequenz"), i));
            o && o->wert())
            return true;
    return false;
}

void aufbauen(Hauptfenster& h, Raster r) {
    switch (r) {
        case Raster::Keins: break;
        case Raster::Servosequenzen: servos::s_seq_tabelle_aufbauen(h); break;
        case Raster::Ausgangssequenz: ausgaenge::a_seq_tabelle_aufbauen(h); break;
        case Raster::Funktionssequenz: funktionssequenzen::f_seq_tabelle_aufbauen(h); break;
    }
}

}  // namespace

bool feld_pruefen(Hauptfenster& h, int n, const QString& vorher) {
    formular::Textfeld& f = h.konfig.txt_cv[n];
    const Pruefergebnis r =
        pruefen(n, f.text(), {[&h](int m) { return feldtext(h, m); }, f_sequenz_einmal(h)});
    if (r.angenommen) {
        // Only fields that exist in txt_cv are written, in the order the result lists them.
        for (const auto& [m, text] : r.schreiben)
            if (h.konfig.txt_cv.hat(m)) h.konfig.txt_cv[m].set_text(text);
        aufbauen(h, r.neu_aufbauen);
        return true;
    }
    if (auto* dialog = formular::dienste().dialog) {
        // The box takes the focus from the window; those focus events are no user's.
        h.cv_meldung_offen = true;
        dialog->meldung(h.text(328) + r.bereich + h.text(r.schlusstext), h.text(331),
                        formular::Symbol::Fehler, formular::Knoepfe::Ok);
        h.cv_meldung_offen = false;
    }
    // The earlier text comes back even when no dialog service is present.
    f.set_text(vorher);
    if (f.wirklich_sichtbar()) {
        // Storing vorher as the focus text means that a second refusal during the same focus also
        // returns to it.
        h.cv_text_beim_fokus[n] = vorher;
        h.cv_text_vorher = vorher;
        f.fokus_setzen();
    }
    return false;
}

int zeichen_filtern(Eingabefilter filter, int zeichen) {
    // Backspace passes under every filter. A Komma field turns '.' into ',' and a Vorzeichen field
    // lets '-' through. Any other character that is not a digit becomes 0 and is swallowed.
    if (zeichen == formular::taste::zurueck) return zeichen;
    if (filter == Eingabefilter::Komma) {
        if (zeichen == '.') return ',';
        if (zeichen == ',') return zeichen;
    }
    if (filter == Eingabefilter::Vorzeichen && zeichen == '-') return zeichen;
    return ist_ziffer(zeichen) ? zeichen : 0;
}

Raster live_raster(int n, double wert, double schritte, double start) {
    switch (n) {
        // Steps (350/353) must be 1..36, loop start must be 1..steps, and loop end must lie
        // between start and steps. Example: n=352, wert 4, steps 10, start 3 gives
        // Ausgangssequenz, while wert 2 gives Keins.
        case 401:
        case 402: return wert > 0 && wert < 11 ? Raster::Servosequenzen : Raster::Keins;
        case 350:
        case 353:
            if (wert > 0 && wert < 37) break;
            return Raster::Keins;
        case 351:
        case 354:
            if (wert > 0 && schritte >= wert) break;
            return Raster::Keins;
        case 352:
        case 355:
            if (start <= wert && schritte >= wert) break;
            return Raster::Keins;
        default: return Raster::Keins;
    }
    // Fields below 353 belong to the output editor, the others to the function editor.
    return n < 353 ? Raster::Ausgangssequenz : Raster::Funktionssequenz;
}

double feldwert(int n, const QString& text) {
    return ist_dezimalfeld(n) ? projekt::zahl_aus_text(text) : projekt::fuehrende_zahl(text);
}

Pruefergebnis pruefen(int n, const QString& text, const Nachbarn& nb, const QLocale& locale) {
    Pruefergebnis r;
    const projekt::CvEintrag* e = projekt::txt_cv_eintrag(n);
    if (!e) return r;
    const double wert = feldwert(n, text);
    // A value out of range refuses at once: nothing is written and no grid is rebuilt.
    if (e->bereich.vorhanden && !(wert >= e->bereich.min && wert <= e->bereich.max)) {
        r.angenommen = false;
        r.bereich = e->bereich.text;
        r.schlusstext = e->bereich.schlusstext;
        return r;
    }
    auto wert_von = [&](int m) { return feldwert(m, nb.text(m)); };
    if (n >= 108 && n <= 123) {
        // Random-sound pairs: the even CV is the lower bound, the next odd one the upper.
        const bool unten = n % 2 == 0;
        const int partner = unten ? n + 1 : n - 1;
        const double p = wert_von(partner);
        // Example: 108 set to 50 while 109 holds 40, so 109 also gets "50".
        if (unten ? wert > p : wert < p) r.schreiben.push_back({partner, text});
    } else if (n == 212 || n == 213) {
        r.schreiben.push_back({n, dezimaltext(wert, 1, locale)});
    } else if (n == 96) {
        r.schreiben.push_back({n, dezimaltext(wert, 2, locale)});
    } else if (n == 126) {
        r.schreiben.push_back({n, projekt::formatieren(wert, 4, 0)});
    } else if (n == 350) {
        for (int m : {351, 352})
            if (wert_von(m) > wert) r.schreiben.push_back({m, text});
        r.neu_aufbauen = Raster::Ausgangssequenz;
    } else if (n == 351 || n == 352) {
        schleife_klemmen(r, n, wert, text, 350, nb);
        r.neu_aufbauen = Raster::Ausgangssequenz;
    } else if (n == 353) {
        for (int m : {354, 355})
            if (wert_von(m) > wert) r.schreiben.push_back({m, text});
        // When either option field is set, loop end 355 always takes the steps text. The function
        // header asks for no rebuild here.
        if (nb.f_sequenz_einmal) r.schreiben.push_back({355, text});
    } else if (n == 354 || n == 355) {
        schleife_klemmen(r, n, wert, text, 353, nb);
    } else if (n == 401 || n == 402) {
        r.neu_aufbauen = Raster::Servosequenzen;
    }
    return r;
}

void fokus_erhalten(Hauptfenster& h, int n) {
    if (h.cv_meldung_offen) return;
    // A field that regains the focus it never lost (the window was left) keeps the text
    // of its first focus.
    const auto [it, neu] = h.cv_text_beim_fokus.try_emplace(n, feldtext(h, n));
    h.cv_text_vorher = it->second;
}

void taste(Hauptfenster& h, int n, int& zeichen) {
    const projekt::CvEintrag* e = projekt::txt_cv_eintrag(n);
    // A field with no catalog entry is filtered as digits only.
    zeichen = zeichen_filtern(e ? e->filter : Eingabefilter::Ziffern, zeichen);
}

void geaendert(Hauptfenster& h, int n) {
    const double wert = feldwert(n, feldtext(h, n));
    // The loop-start field is always steps + 1, which gives 351 or 354.
    const int schritte = n < 353 ? 350 : 353;
    aufbauen(h, live_raster(n, wert, feldwert(schritte, feldtext(h, schritte)),
                            feldwert(schritte + 1, feldtext(h, schritte + 1))));
    // While a project loads, the grid still rebuilds, but the project is not marked changed.
    if (h.zustand.laden_aktiv) return;
    // The gear diagram shows the neutral point, the thresholds and the gear speeds.
    if (n >= 16 && n <= 44) fahrsound::draw_fg(h);
    // Editing 212 or 213 sets the cmb_akku list back to its first entry.
    if ((n == 212 || n == 213) && h.konfig.cmb_akku) h.konfig.cmb_akku->set_list_index(0);
    h.status_konfiguration_changed();
    h.zustand.projekt_geaendert = true;
}

void fokus_verloren(Hauptfenster& h, int n) {
    if (h.cv_meldung_offen) return;
    // Only a field that had the focus was edited.
    const auto it = h.cv_text_beim_fokus.find(n);
    // With no stored focus text, either the field never had the focus or the check already ran.
    if (it == h.cv_text_beim_fokus.end()) return;
    const QString vorher = it->second;
    // The entry is removed before the check, so it is there again only if a refusal puts it back
    // for a visible field.
    h.cv_text_beim_fokus.erase(it);
    feld_pruefen(h, n, vorher);
}

bool fokus_feld_pruefen(Hauptfenster& h) {
    auto* f = dynamic_cast<formular::Textfeld*>(h.fokus());
    // The control must be the very field held in txt_cv at its index; a Textfeld that merely
    // shares the index is skipped.
    if (!f || !h.konfig.txt_cv.hat(f->index()) || &h.konfig.txt_cv[f->index()] != f) return true;
    const int n = f->index();
    const auto it = h.cv_text_beim_fokus.find(n);
    // A field with no recorded focus text has nothing pending and counts as accepted.
    if (it == h.cv_text_beim_fokus.end()) return true;
    const QString vorher = it->second;
    if (!feld_pruefen(h, n, vorher)) return false;
    // The value taken is the one a later refusal in the same focus goes back to.
    if (h.fokus() == f) h.cv_text_beim_fokus[n] = h.cv_text_vorher = f->text();
    return true;
}

void verbinden(Hauptfenster& h) {
    for (const auto& [n, feld] : h.konfig.txt_cv) {
        // The index is copied into each lambda, while the window is captured by reference, so the
        // window must outlive its fields' handlers.
        const int i = n;
        feld->bei_fokus = [&h, i] { fokus_erhalten(h, i); };
        feld->bei_zeichen = [&h, i](int& zeichen) { taste(h, i, zeichen); };
        feld->bei_aenderung = [&h, i] { geaendert(h, i); };
        feld->bei_fokus_verloren = [&h, i] { fokus_verloren(h, i); };
    }
}

}  // namespace editoren::cv_felder
