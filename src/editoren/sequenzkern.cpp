/*
 * Gives the step editors of the sequences their shared pieces: the three header fields read from
 * and written to txt_cv, the grid frame with numbered step rows and loop colours, and the handlers
 * that keep a floating list and its grid in step. Row 1 of every grid has height 0 and serves as a
 * parking row: gescrollt makes it current so no step is being edited, and schrittzeile reads it as
 * no step. A floating list commits through the caller's uebernehmen only while it is visible.
 */
#include "editoren/sequenzkern.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"
#include "projekt/soundmodul.h"
#include "projekt/zahlen.h"

namespace editoren::sequenzkern {

using hauptfenster::Hauptfenster;

namespace {

constexpr formular::Farbe in_schleife = formular::rgb(208, 255, 208);
constexpr formular::Farbe ausser_schleife = formular::rgb(255, 208, 208);
constexpr int zeilenhoehe = 320;

formular::Textfeld& feld(Hauptfenster& h, int n) { return h.konfig.txt_cv[n]; }

}  // namespace

int feldzahl(Hauptfenster& h, int n) {
    // The field's leading number goes through projekt::runden_gerade with the bounds -1000000 and
    // 1000000; when that yields no value the field counts as 0.
    return int(projekt::runden_gerade(projekt::fuehrende_zahl(feld(h, n).text()), -1000000, 1000000).value_or(0));
}

void kopf_anzeigen(Hauptfenster& h, const Kopffelder& k, int schritte, int start, int ende) {
    feld(h, k.schritte).set_text(QString::number(schritte));
    feld(h, k.start).set_text(QString::number(start));
    feld(h, k.ende).set_text(QString::number(ende));
}

void kopf_uebernehmen(Hauptfenster& h, const Kopffelder& k, std::uint8_t& schritte, std::uint8_t& start,
                      std::uint8_t& ende) {
    const int n = feldzahl(h, k.schritte), s = feldzahl(h, k.start), e = feldzahl(h, k.ende);
    // The three values are checked together, so a half-typed header leaves all three bytes
    // untouched.
    if (!projekt::sequenzkopf_stimmig(n, s, e)) return;
    schritte = std::uint8_t(n);
    start = std::uint8_t(s);
    ende = std::uint8_t(e);
}

QString kopfzeile(Hauptfenster& h, const Kopffelder& k) {
    QString t;
    for (int n : {k.schritte, k.start, k.ende}) t += feld(h, n).text() + QLatin1Char('\t');
    return t;
}

void schleife_klemmen(Hauptfenster& h, const Kopffelder& k, int schritte) {
    // Values are only lowered, never raised: with 6 steps a loop start of 8 becomes 6, and a start
    // above the end is left as it is.
    for (int n : {k.start, k.ende})
        if (feldzahl(h, n) > schritte) feld(h, n).set_text(QString::number(schritte));
}

QString dauertext(projekt::Sequenzart art, int code) {
    return projekt::dauer_text(projekt::dauer_hundertstel(art, code), projekt::regional());
}

void gitter_anlegen(Hauptfenster& h, formular::Gitter& g, int n, int spalten) {
    g.set_feste_zeilen(1);
    g.set_feste_spalten(1);
    g.set_zeilen(n + 2);
    g.set_spalten(spalten);
    // Row 1 stays in the grid but has height 0; with n = 3 the rows are 0..4 and steps 01..03
    // stand in rows 2..4.
    for (int z = 0; z < g.zeilen(); ++z) g.set_zeilenhoehe(z, z == 1 ? 0 : zeilenhoehe);
    g.set_text_matrix(0, 0, h.text(429));
    for (int k = 1; k <= n; ++k) g.set_text_matrix(k + 1, 0, QString::number(k).rightJustified(2, u'0'));
}

formular::Farbe schleifenfarbe(int k, int start, int ende) {
    // Both ends count as inside: start 2 and end 4 give steps 2, 3 and 4 the loop colour and steps
    // 1 and 5 the other.
    return start <= k && k <= ende ? in_schleife : ausser_schleife;
}

int schrittzeile(const formular::Gitter& g) { return g.zeile() >= 2 && g.zeile() < g.zeilen() ? g.zeile() : -1; }

void menue_an_der_maus(formular::Gitter& g, const std::function<void()>& verstecken, formular::Menueeintrag& menue) {
    g.zelle_unter_maus_waehlen();
    projekt::warten(0.1);
    verstecken();
    if (auto* d = formular::dienste().dialog) d->menue_zeigen(menue);
}

void gescrollt(formular::Gitter& g, formular::Liste& l, const std::function<void()>& uebernehmen,
               formular::Steuerelement* wahl) {
    const bool fokus = l.hat_fokus() || (wahl && wahl->hat_fokus());
    if (l.visible()) uebernehmen();
    g.set_zeile(1);
    // Before they hide: a hidden control's focus would go on to some other control (the
    // window's first, the main page strip).
    if (fokus) g.fokus_setzen();
    l.set_visible(false);
    if (wahl) wahl->set_visible(false);
}

void liste_verbinden(Hauptfenster& h, formular::Liste& l, const std::function<void()>& uebernehmen) {
    l.bei_klick = [&h, &l, uebernehmen] {
        // liste_fuellen is raised while code fills a list, so a click the filling causes commits
        // nothing; h and l are held by reference and must outlive these handlers.
        if (!h.sequenzelemente.liste_fuellen && l.visible()) uebernehmen();
    };
    l.bei_fokus_verloren = [&l, uebernehmen] {
        if (l.visible()) uebernehmen();
    };
}

}  // namespace editoren::sequenzkern
