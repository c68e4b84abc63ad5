// The main pages: five sound pages sharing the 22 sound rows, the configuration page
// with its sub-pages, and the project notes; the refresh of the tab strips.

#include "hauptfenster/seiten.h"

#include "hauptfenster/hauptfenster.h"

#include "projekt/projekt_laden.h"
#include "projekt/soundmodul.h"
#include "editoren/ausgaenge.h"
#include "editoren/eingaben.h"
#include "editoren/fahrsound.h"
#include "editoren/kanaele.h"
#include "editoren/motoren.h"
#include "sound/soundseite.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace hauptfenster {

namespace {

constexpr int zeilen_anzahl = Soundzeilen::anzahl;

std::vector<int> bereich(int von, int bis) {
    std::vector<int> l;
    for (int s = von; s <= bis; ++s) l.push_back(s);
    return l;
}

// Slots of the scrolled pages in display order; the scroll position is the index of
// the entry in row 0.
const std::vector<int>& slotliste(int seite) {
    static const std::vector<int> fahrsounds{
        1,  2,  3,  35, 36, 4,  5,  6,  7,  8,  18, 19, 21, 24, 27, 30, 33, 20, 23, 26, 29,
        32, 22, 25, 28, 31, 34, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 65, 66, 51, 54, 57,
        60, 63, 50, 53, 56, 59, 62, 52, 55, 58, 61, 64, 67, 68, 69, 70, 71, 72, 73, 74};
    static const std::vector<int> zusatzsounds = [] {
        std::vector<int> l{75, 16, 17};
        for (int s : bereich(100, 133)) l.push_back(s);
        for (int s : {80, 81, 82, 83, 76, 77, 78, 79, 47, 48, 98, 88, 89}) l.push_back(s);
        return l;
    }();
    static const std::vector<int> wav_player = bereich(134, 163);
    static const std::vector<int> keine;
    switch (seite) {
        case 1: return fahrsounds;
        case 3: return zusatzsounds;
        case 5: return wav_player;
        default: return keine;
    }
}

// Rows a sound page uses; the others are hidden.
int zeilen_der_seite(int seite) {
    switch (seite) {
        case 2: return 6;
        case 4: return 8;
        default: return zeilen_anzahl;
    }
}

struct Zeilentext {
    QString beschriftung;
    QString hinweis;
};

QString ohne_letztes_zeichen(QString t) {
    t.chop(1);
    return t;
}

class Zeilentexte {
public:
    explicit Zeilentexte(const Hauptfenster& h) : h_(h) {}

    Zeilentext fuer(int seite, int slot) const {
        switch (seite) {
            case 1: return fahrsound(slot);
            case 2: return fahrsound_2(slot);
            case 3: return zusatzsound(slot);
            case 4: {
                const QString n = QString::number(slot - 89);
                return {T(113) + " " + n + ":", T(219) + n};
            }
            case 5: return {T(490) + QString::number(slot - 133) + ":", QStringLiteral("WAV-Player")};
            default: return {};
        }
    }

private:
    QString T(int nr) const { return h_.text(nr); }
    static QString z(int n) { return QString::number(n); }

    Zeilentext fahrsound(int s) const {
        switch (s) {
            case 1: return {T(167) + ":", T(194)};
            case 2: return {T(334) + ":", T(194)};
            case 3: return {T(168) + ":", T(198)};
            case 35: return {T(169) + ":", T(199)};
            case 36: return {T(170) + ":", T(200)};
            case 4: return {T(171) + ":", T(201)};
            case 5: return {T(172) + ":", T(205)};
            case 6: return {T(173) + ":", T(206)};
            case 7: return {T(369) + ":", T(371)};
            case 8: return {T(370) + ":", T(372)};
            case 18: return {T(693) + ":", T(62)};
            case 19: return {T(694) + ":", T(63)};
            case 45: return {T(621), T(621)};
            case 46: return {T(622), T(622)};
            case 65: return {T(169) + T(409) + ":", T(199)};
            case 66: return {T(170) + T(409) + ":", T(200)};
            default: break;
        }
        // Three sounds per gear g: 20, 21, 22 for gear 1 .. 32, 33, 34 for gear 5;
        // 50..64 the same in reverse.
        if ((s >= 20 && s <= 34) || (s >= 50 && s <= 64)) {
            const bool rueckwaerts = s >= 50;
            const int basis = rueckwaerts ? 50 : 20;
            const int g = (s - basis) / 3 + 1;
            const QString fg = "FG" + z(g) + " ";
            const QString gang = " " + z(g) + " ";
            const QString rw = rueckwaerts ? T(409) : QString();
            switch ((s - basis) % 3) {
                case 0: return {fg + T(174) + rw + ":", T(207) + gang + T(208)};
                case 1: return {fg + T(175) + rw + ":", T(207) + " " + z(g)};
                default: return {fg + T(176) + rw + ":", T(207) + gang + T(209)};
            }
        }
        // Shift sounds: up from gear g (37, 39, 41, 43), down to it (38, 40, 42, 44);
        // 67..74 the same in reverse.
        if ((s >= 37 && s <= 44) || (s >= 67 && s <= 74)) {
            const bool rueckwaerts = s >= 67;
            const int basis = rueckwaerts ? 67 : 37;
            const int g = (s - basis) / 2 + 1;
            const bool runter = (s - basis) % 2 == 1;
            const QString fg = "FG" + z(g), fh = "FG" + z(g + 1);
            const QString wechsel = " " + fg + (runter ? " <-- " : " --> ") + fh;
            const QString rw = rueckwaerts ? T(409) : QString();
            const QString hinweis = runter ? T(210) + fh + T(211) + fg + T(213)
                                           : T(210) + fg + T(211) + fh + T(212);
            return {T(152) + wechsel + rw + ":", hinweis};
        }
        return {};
    }

    Zeilentext fahrsound_2(int s) const {
        const int kanal = h_.konfig.cmb_fahrsound_2 ? h_.konfig.cmb_fahrsound_2->list_index() : -1;
        const QString prop = kanal >= 1 ? " (Prop. #" + z(kanal) + ")" : QString();
        switch (s) {
            case 10: return {T(556) + " 2:", T(558)};
            case 11: return {T(168) + " 2:", T(118) + prop};
            case 12: return {T(569) + " 2:", T(199)};
            case 13: return {T(557) + " 2:", T(119) + prop};
            case 14: return {T(570) + " 2:", T(200)};
            case 15: return {T(171) + " 2:", T(558)};
            default: return {};
        }
    }

    Zeilentext zusatzsound(int s) const {
        switch (s) {
            case 75: return {T(718) + ":", T(718)};
            case 16: return motor(16, QStringLiteral("M3"));
            case 17: return motor(17, QStringLiteral("M4"));
            case 98: return {T(496) + ":", QString()};
            case 88: return {T(374) + ":", T(422)};
            case 89: return {T(375) + ":", T(423)};
            case 47:
            case 48: {
                const QString t = T(721) + " - " + T(s == 47 ? 722 : 723) + ":";
                return {t, t};
            }
            default: break;
        }
        if (s >= 100 && s <= 105) {
            const int a = s <= 102 ? 1 : 2;
            const int teil = 177 + (s - 100) % 3;  // start, loop, stop
            return {T(125) + " " + z(a) + " " + T(teil) + ":", ausgeloest_von(a)};
        }
        if (s >= 106 && s <= 133) return {T(125) + " " + z(s - 103) + ":", ausgeloest_von(s - 103)};
        // Servo sounds: 80, 81 servo 1; 82, 83 servo 2; 76, 77 servo 3; 78, 79 servo 4.
        if (s >= 76 && s <= 83) {
            const int servo = s >= 80 ? (s - 80) / 2 + 1 : (s - 76) / 2 + 3;
            const int seite = s % 2 == 0 ? 386 : 387;
            return {T(373) + " " + z(servo) + " " + T(seite) + ":", T(381) + " " + z(servo)};
        }
        return {};
    }

    // Motor sounds 16, 17 are named after motors M3, M4 once these have a real name.
    Zeilentext motor(int namensfeld, const QString& m) const {
        const QString name = h_.konfig.txt_a_name[namensfeld].text();
        const QString beschriftung = name.size() > 2 ? name + " (" + m + "):" : T(716) + " " + m + ":";
        QString hinweis = T(717) + " " + m;
        if (!name.isEmpty()) hinweis += " (" + name + ")";
        return {beschriftung, hinweis};
    }

    // Where sound function a is assigned; the last picker found wins.
    QString ausgeloest_von(int a) const {
        const auto& k = h_.konfig;
        auto hat = [&](int picker) {
            return k.uctr_funktion.hat(picker) && k.uctr_funktion[picker].funktion_nr() == a;
        };
        auto zeile = [](const Steuerfeld<Bezeichnung>& labels, int j) {
            return labels.hat(j) ? ohne_letztes_zeichen(labels[j].caption()) : QString();
        };
        QString hinweis;
        for (int p = 84; p <= 263; ++p)  // proportional channels 2..16
            if (hat(p)) hinweis = T(214) + "#" + z(2 + (p - 84) / 12) + ":";
        for (int j = 0; j < 30; ++j)
            if (hat(54 + j)) hinweis = T(358) + ": " + zeile(k.lab_trupo, j);
        for (int j = 0; j < 24; ++j)
            if (hat(6 + j)) hinweis = T(28) + " 1: " + zeile(h_.Label4, j);
        for (int j = 0; j < 24; ++j)
            if (hat(30 + j)) hinweis = T(28) + " 2: " + zeile(h_.Label6, j);
        return hinweis;
    }

    const Hauptfenster& h_;
};

bool modus_sichtbar(int seite, int slot) {
    return seite == 3 && ((slot >= 76 && slot <= 83) || (slot >= 106 && slot <= 133));
}

}  // namespace

QString soundzeilen_name(const Hauptfenster& h, int slot) {
    int seite = 0;
    if (slot >= 10 && slot < 10 + zeilen_der_seite(2))
        seite = 2;
    else if (slot >= 90 && slot < 90 + zeilen_der_seite(4))
        seite = 4;
    else
        for (int s : {1, 3, 5})
            if (const auto& l = slotliste(s); std::find(l.begin(), l.end(), slot) != l.end()) seite = s;
    QString name = seite ? Zeilentexte(h).fuer(seite, slot).beschriftung : QString();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    if (!name.trimmed().isEmpty()) return name;
    const QString& beschreibung = h.soundtabelle[slot].beschreibung;
    return QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0')) +
           (beschreibung.isEmpty() ? QString() : QLatin1Char(' ') + beschreibung);
}

void Hauptfenster::seite_anzeigen() {
    seite = xts_main.aktiver_tab() + 1;

    if (seite >= 1 && seite <= 5) {
        pic_sounds.set_visible(true);
        pic_konfig_1.set_visible(false);
        pic_notiz.set_visible(false);
        // A scroll position clamped below redraws the page from inside this call;
        // that inner call must not end the filling of this one.
        const bool fuellte_schon = zeilen_fuellen;
        zeilen_fuellen = true;

        auto& bar = *zeilen.scroll_sound;
        const auto& liste = slotliste(seite);
        if (!liste.empty()) {
            const int hoechste = int(liste.size()) - zeilen_anzahl;
            bar.set_bereich(0, hoechste);
            // The clamp lets pending events run; when they showed another page, that
            // page is built already and this one must not write over it.
            if (seite != xts_main.aktiver_tab() + 1 || &slotliste(seite) != &liste) {
                zeilen_fuellen = fuellte_schon;
                return;
            }
            bar.set_visible(true);
            const int pos = std::clamp(bar.wert(), 0, hoechste);
            for (int i = 0; i < zeilen_anzahl; ++i) zeilen_slot[size_t(i)] = liste[size_t(i + pos)];
        } else {
            bar.set_visible(false);
            const int erster = seite == 2 ? 10 : 90;
            for (int i = 0; i < zeilen_der_seite(seite); ++i) zeilen_slot[size_t(i)] = erster + i;
        }
        const Zeilentexte texte(*this);
        for (int i = 0; i < zeilen_der_seite(seite); ++i) {
            const Zeilentext t = texte.fuer(seite, zeilen_slot[size_t(i)]);
            zeilen.lab_beschreibung[i].set_caption(t.beschriftung);
            zeilen_hinweis[size_t(i)] = t.hinweis;
        }

        for (int i = 0; i < zeilen_anzahl; ++i) {
            const bool sichtbar = modus_sichtbar(seite, zeilen_slot[size_t(i)]);
            for (int m = 1; m <= 4; ++m) (*zeilen.opt_mode[size_t(m)])[i].set_visible(sichtbar);
        }

        sound::spaltentitel_zeichnen(*this);

        for (int i = 0; i < zeilen_anzahl; ++i) {
            if (i >= zeilen_der_seite(seite)) {
                zeilen.pic_sound[i].set_visible(false);
                continue;
            }
            zeilen.pic_sound[i].set_visible(true);
            const projekt::Soundslot& slot = soundtabelle[zeilen_slot[size_t(i)]];
            const QString name = projekt::pfad_von(slot.filename) == zustand.projektordner
                                     ? projekt::dateiname_von(slot.filename)
                                     : slot.filename;
            auto& datei = zeilen.txt_filename[i];
            datei.set_text(name);
            datei.set_auswahl(int(name.size()), 0);
            zeilen.lab_laenge[i].set_caption(slot.laengentext);
            const auto ausgang = std::uint16_t(slot.ausgang);
            for (int n = 1; n <= 16; ++n)
                (*zeilen.chk_ausgang[size_t(n)])[i].set_wert((ausgang >> (n - 1)) & 1);
            const auto sequenz = std::uint16_t(slot.sequenz);
            for (int n = 1; n <= 4; ++n)
                (*zeilen.chk_sequenz[size_t(n)])[i].set_wert((sequenz >> (7 + n)) & 1);
            if (slot.mode >= 0 && slot.mode <= 3)
                (*zeilen.opt_mode[size_t(slot.mode + 1)])[i].set_wert(true);
            else  // a mode no option stands for: show none rather than the last slot's
                for (int m = 1; m <= 4; ++m) (*zeilen.opt_mode[size_t(m)])[i].set_wert(false);
            zeilen.txt_volume[i].set_text(QString::number(slot.volume));
        }

        zeilen_fuellen = fuellte_schon;
        return;
    }

    if (seite == 6) {
        pic_sounds.set_visible(false);
        pic_notiz.set_visible(false);
        pic_konfig_1.set_visible(true);
        konfig_seite_anzeigen();
        tabs_auffrischen();
        return;
    }

    pic_sounds.set_visible(false);
    pic_konfig_1.set_visible(false);
    pic_notiz.set_visible(true);
    Label1[135].set_caption(zustand.projektdatei);
}

void Hauptfenster::scroll_sound_geaendert() {
    // A value typed into a row goes into the slot the row still shows; a refused one keeps
    // the rows where they are (the bar set back comes here again and finds them there).
    // The page's own clamp of the bar is no scroll of the user's.
    if (!zeilen_fuellen && seite >= 1 && seite <= 5) {
        const auto& liste = slotliste(seite);
        const auto gezeigt = std::find(liste.begin(), liste.end(), zeilen_slot[0]);
        if (gezeigt != liste.end()) {
            const int position = int(gezeigt - liste.begin());
            if (zeilen.scroll_sound->wert() == position) return;
            if (!editoren::eingaben_uebernehmen(*this)) {
                zeilen.scroll_sound->set_wert(position);
                return;
            }
        }
    }
    projekt::warten(0);
    seite_anzeigen();
}

namespace {

// Shown and enabled, and so every container above it: the control can hold the focus.
bool nimmt_fokus(const formular::Steuerelement& e) {
    for (const formular::Steuerelement* c = &e; c; c = c->eltern())
        if (!c->visible() || !c->enabled()) return false;
    return true;
}

// The first control of a row from column `ab` on towards `richtung` that can hold the focus.
formular::Steuerelement* suchen(const Soundzeilen& z, int zeile, int ab, int richtung) {
    for (int k = ab; k >= 0 && k < Soundzeilen::spalten; k += richtung)
        if (nimmt_fokus(z.element(zeile, k))) return &z.element(zeile, k);
    return nullptr;
}

// The control of a row in column `spalte` or, where that one cannot hold the focus (a play
// mode the slot has not), the nearest one that can, first to the right.
formular::Steuerelement* zeilenziel(const Soundzeilen& z, int zeile, int spalte) {
    if (auto* e = suchen(z, zeile, spalte, 1)) return e;
    return suchen(z, zeile, spalte, -1);
}

enum class Gerollt { nicht, abgelehnt, ja };

// Scrolls the rows of the page shown to position `ziel` as the user's scroll of the bar
// does: the value being typed is taken first (a refused one keeps the rows), then the
// rows are rebuilt.
Gerollt rollen(Hauptfenster& h, int ziel) {
    auto& bar = *h.zeilen.scroll_sound;
    if (slotliste(h.seite).empty() || !bar.visible()) return Gerollt::nicht;
    ziel = std::clamp(ziel, bar.minimum(), bar.maximum());
    if (ziel == bar.wert()) return Gerollt::nicht;
    const int vorher = h.zeilen_slot[0];
    bar.benutzer_scrollt(ziel);
    return h.zeilen_slot[0] != vorher ? Gerollt::ja : Gerollt::abgelehnt;
}

}  // namespace

bool Hauptfenster::soundzeilen_taste(int code, int shift) {
    using namespace formular::taste;
    if (seite < 1 || seite > 5 || !fokus()) return false;
    const auto stelle = zeilen.stelle(*fokus());
    const int n = zeilen_der_seite(seite);
    if (!stelle || stelle->first >= n) return false;
    const auto [zeile, spalte] = *stelle;
    auto fokus_in = [&](int z) {
        if (auto* ziel = zeilenziel(zeilen, z, spalte)) ziel->fokus_setzen();
    };
    const int wert = zeilen.scroll_sound->wert();
    if (shift == 0 && (code == runter || code == hoch)) {
        const int d = code == runter ? 1 : -1;
        if (zeile + d >= 0 && zeile + d < n)
            fokus_in(zeile + d);
        else
            rollen(*this, wert + d);
        return true;
    }
    if (shift == 0 && (code == bild_ab || code == bild_auf)) {
        const int d = code == bild_ab ? 1 : -1;
        // Rows that scroll no further: the key goes to the last or first row, as in a list.
        if (rollen(*this, wert + d * zeilen.scroll_sound->grosse_schritte()) == Gerollt::nicht)
            fokus_in(d > 0 ? n - 1 : 0);
        return true;
    }
    if (shift == formular::umschalt::strg && (code == ende || code == pos1)) {
        const bool zum_ende = code == ende;
        const auto& bar = *zeilen.scroll_sound;
        if (rollen(*this, zum_ende ? bar.maximum() : bar.minimum()) != Gerollt::abgelehnt)
            fokus_in(zum_ende ? n - 1 : 0);
        return true;
    }
    return false;
}

bool Hauptfenster::soundzeilen_fokus_weiter(formular::Steuerelement& von, bool vorwaerts) {
    if (seite < 1 || seite > 5) return false;
    const auto stelle = zeilen.stelle(von);
    const int n = zeilen_der_seite(seite);
    if (!stelle || stelle->first >= n) return false;
    const auto [zeile, spalte] = *stelle;
    if (!nimmt_fokus(von)) {
        // The new slot of a scrolled row has no play modes: the focus stays in its row.
        if (!nimmt_fokus(zeilen.pic_sound[zeile])) return false;
        auto* ziel = zeilenziel(zeilen, zeile, spalte);
        if (!ziel) return false;
        ziel->fokus_setzen();
        return true;
    }
    // Only beyond the last control of the last row, or before the first of the first row.
    const int d = vorwaerts ? 1 : -1;
    if (zeile != (vorwaerts ? n - 1 : 0) || suchen(zeilen, zeile, spalte + d, d)) return false;
    switch (rollen(*this, zeilen.scroll_sound->wert() + d)) {
        case Gerollt::nicht: return false;
        case Gerollt::abgelehnt: return true;  // the refused field keeps the focus
        case Gerollt::ja: break;
    }
    if (auto* ziel = suchen(zeilen, zeile, vorwaerts ? 0 : Soundzeilen::spalten - 1, d)) ziel->fokus_setzen();
    return true;
}

void Hauptfenster::konfig_seite_anzeigen() {
    auto& f = konfig.fra_config;
    const int k = xts_konfig.aktiver_tab() + 1;

    for (auto& [nr, rahmen] : f) rahmen->set_visible(false);
    for (Registerleiste* x : {&xts_fahrsound, &xts_prop, &xts_a_seq, &xts_f_seq, &xts_servo, &xts_nautic,
                              &xts_steuerpads, &xts_ausgaenge, &xts_motoren})
        x->set_visible(false);

    auto setze = [&](int nr, int links, int oben) { f[nr].set_position(links, oben); };
    // Frames line up on each other's sizes: right of X + d, below X + d.
    auto rechts_von = [&](int nr, int d) { return f[nr].links() + f[nr].breite() + d; };
    auto unter = [&](int nr, int d) { return f[nr].oben() + f[nr].hoehe() + d; };
    auto zeigen = [&](std::initializer_list<int> nummern) {
        for (int nr : nummern) f[nr].set_visible(true);
    };
    // The refresh lets pending events run; a sub-page chosen meanwhile is built
    // already, and this one stops so as not to lay its frames over it.
    auto auffrischen_und_noch_da = [&] {
        tabs_auffrischen();
        return xts_konfig.aktiver_tab() + 1 == k;
    };
    // Sub-pages without a strip of their own start right below xts_konfig (480),
    // the others below their strip (800).
    switch (k) {
        case 1:
            setze(0, 120, 480);
            setze(1, 120, unter(0, 60));
            setze(2, 120, unter(1, 60));
            setze(3, rechts_von(0, 120), 480);
            setze(48, rechts_von(3, 120), 480);
            setze(21, f[48].links(), unter(48, 60));
            setze(49, f[21].links(), unter(21, 60));
            zeigen({0, 1, 2, 21, 3, 48, 49});
            break;
        case 2:
            setze(5, 260, 800);
            setze(6, 260, unter(5, 60));
            setze(7, 260, unter(6, 60));
            setze(8, rechts_von(5, 60), 800);
            setze(10, f[8].links(), unter(8, 60));
            setze(11, rechts_von(8, 60), 800);
            setze(43, 260, 800);
            setze(47, rechts_von(43, 60), 800);
            xts_motoren.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            editoren::motoren::gaskurve_umschalten(*this);
            motoren_umschalten();
            break;
        case 3:
            setze(12, 260, 800);
            setze(14, rechts_von(12, 120), 800);
            setze(13, 260, 800);
            xts_fahrsound.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            fahrsound_umschalten();
            break;
        case 4:
            setze(16, 120, 480);
            zeigen({16});
            break;
        case 5:
            setze(4, 120, 480);
            setze(46, rechts_von(4, 120), 480);
            zeigen({4, 46});
            break;
        case 6:
            setze(17, 260, 800);
            setze(18, 11400, 800);
            setze(20, 11400, 4110);
            zeigen({18, 17, 20});
            xts_prop.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            editoren::kanaele::draw_prop(*this);
            editoren::kanaele::prop_kanal_anzeigen(*this);
            break;
        case 7:
            setze(22, 260, 800);
            setze(23, rechts_von(22, 120), 800);
            setze(24, rechts_von(22, 120), unter(23, 80));
            setze(25, 260, 800);
            setze(26, rechts_von(25, 120), 800);
            setze(27, rechts_von(25, 120), unter(26, 80));
            xts_nautic.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            nautic_umschalten();
            break;
        case 8:
            setze(28, 120, 480);
            setze(29, 9700, 480);
            zeigen({28, 29});
            break;
        case 9:
            setze(44, 260, 800);
            setze(45, 260, 800);
            zeigen({44, 45});
            xts_steuerpads.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            steuerpads_umschalten();
            break;
        case 10:
            for (int nr : {30, 31, 32}) {
                setze(nr, 260, 800);
                f[nr].nach_vorn();
            }
            setze(33, 420, 1200);
            f[33].nach_vorn();
            xts_ausgaenge.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            ausgaenge_umschalten();
            break;
        case 11:
            for (int links : {35, 41, 37}) {
                setze(links, 260, 800);
                setze(links + 1, rechts_von(links, 120), 800);
            }
            xts_servo.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            servo_umschalten();
            break;
        case 12:
            setze(34, 260, 800);
            xts_f_seq.set_visible(true);
            if (!auffrischen_und_noch_da()) return;
            zeigen({34});
            break;
        default: break;
    }
}

namespace {
void rahmen_verstecken(KonfigElemente& k, std::initializer_list<int> nummern) {
    for (int nr : nummern) k.fra_config[nr].set_visible(false);
}
void rahmen_nach_vorn(KonfigElemente& k, std::initializer_list<int> nummern) {
    for (int nr : nummern) {
        k.fra_config[nr].set_visible(true);
        k.fra_config[nr].nach_vorn();
    }
}
void rahmen_zeigen(KonfigElemente& k, std::initializer_list<int> nummern) {
    for (int nr : nummern) k.fra_config[nr].set_visible(true);
}
}  // namespace

void Hauptfenster::motoren_umschalten() {
    rahmen_verstecken(konfig, {5, 6, 7, 8, 10, 11, 43, 47});
    if (xts_motoren.aktiver_tab() == 0) rahmen_nach_vorn(konfig, {6, 5, 7, 8, 10, 11});
    if (xts_motoren.aktiver_tab() == 1) rahmen_nach_vorn(konfig, {43, 47});
    tabs_auffrischen();
}

void Hauptfenster::servo_umschalten() {
    rahmen_verstecken(konfig, {35, 36, 37, 38, 39, 40, 41, 42});
    switch (xts_servo.aktiver_tab()) {
        case 0: rahmen_zeigen(konfig, {37, 38}); break;
        case 1: rahmen_zeigen(konfig, {35, 36}); break;
        case 2: rahmen_zeigen(konfig, {41, 42}); break;
        default: break;
    }
}

void Hauptfenster::nautic_umschalten() {
    rahmen_verstecken(konfig, {22, 23, 24, 25, 26, 27});
    constexpr int manuelle_einstellung = 13;
    if (xts_nautic.aktiver_tab() == 0) {
        rahmen_zeigen(konfig, {22, 23});
        if (konfig.cmb_nautic_typ->list_index() == manuelle_einstellung) rahmen_zeigen(konfig, {24});
    } else if (xts_nautic.aktiver_tab() == 1) {
        rahmen_zeigen(konfig, {25, 26});
        if (konfig.cmb_nautic2_typ->list_index() == manuelle_einstellung) rahmen_zeigen(konfig, {27});
    }
}

void Hauptfenster::ausgaenge_umschalten() {
    rahmen_verstecken(konfig, {30, 31, 32, 33});
    xts_a_seq.set_visible(false);
    switch (xts_ausgaenge.aktiver_tab()) {
        case 0: rahmen_zeigen(konfig, {30}); break;
        case 1: rahmen_zeigen(konfig, {31}); break;
        case 2:
            rahmen_zeigen(konfig, {32});
            editoren::ausgaenge::lichtschalter_tabelle_anzeigen(*this);
            break;
        case 3:
            xts_a_seq.set_visible(true);
            xts_a_seq.nach_vorn();
            rahmen_nach_vorn(konfig, {33});
            break;
        default: break;
    }
    tabs_auffrischen();
}

void Hauptfenster::steuerpads_umschalten() {
    rahmen_verstecken(konfig, {44, 45});
    if (xts_steuerpads.aktiver_tab() == 0) rahmen_zeigen(konfig, {44});
    if (xts_steuerpads.aktiver_tab() == 1) rahmen_zeigen(konfig, {45});
}

void Hauptfenster::fahrsound_umschalten() {
    // 15 holds the gear values the diagram writes; it is never shown.
    rahmen_verstecken(konfig, {14, 12, 13, 15});
    if (xts_fahrsound.aktiver_tab() == 0) {
        rahmen_zeigen(konfig, {14, 12});
        editoren::fahrsound::draw_fg(*this);
    } else if (xts_fahrsound.aktiver_tab() == 1) {
        rahmen_zeigen(konfig, {13});
    }
}

void Hauptfenster::tabs_auffrischen() {
    for (Registerleiste* x : alle_registerleisten()) {
        if (!x->wirklich_sichtbar() || !x->enabled()) continue;
        x->fokus_setzen();
        projekt::warten(0);
        x->auffrischen();
    }
}

void Hauptfenster::seiten_verbinden() {
    // Every tab strip takes the value being typed before it switches; a refused value keeps
    // the tab. The sequence editors give their strips a handler that does the same and then
    // commits the sequence shown. A load switches tabs itself: what it writes into the
    // fields is no input.
    for (Registerleiste* x : alle_registerleisten())
        x->bei_vor_wechsel = [this](int, int, bool& abbrechen) {
            if (!zustand.laden_aktiv) abbrechen = !editoren::eingaben_uebernehmen(*this);
        };
    xts_main.bei_wechsel = [this](int) { seite_anzeigen(); };
    zeilen.scroll_sound->bei_aenderung = [this] { scroll_sound_geaendert(); };
    bei_fokus_weiter = [this](formular::Steuerelement& von, bool vorwaerts, bool& erledigt) {
        erledigt = soundzeilen_fokus_weiter(von, vorwaerts);
    };
    xts_konfig.bei_wechsel = [this](int) { konfig_seite_anzeigen(); };
    xts_motoren.bei_wechsel = [this](int) { motoren_umschalten(); };
    xts_servo.bei_wechsel = [this](int) { servo_umschalten(); };
    xts_nautic.bei_wechsel = [this](int) { nautic_umschalten(); };
    xts_ausgaenge.bei_wechsel = [this](int) { ausgaenge_umschalten(); };
    xts_steuerpads.bei_wechsel = [this](int) { steuerpads_umschalten(); };
    xts_fahrsound.bei_wechsel = [this](int) { fahrsound_umschalten(); };

    // The switch-row captions stand left of their pickers (rows j = 0..23).
    for (int n = 0; n < 2; ++n) {
        auto& labels = n == 0 ? Label4 : Label6;
        const int erster_picker = n == 0 ? 6 : 30;
        for (int j = 0; j < 24; ++j) {
            const auto& picker = konfig.uctr_funktion[erster_picker + j];
            auto& l = labels.anlegen(j, picker.eltern(),
                                     {picker.links() - 1560, picker.oben() + 30, 1500, 255});
            l.set_caption("Schalter " + QString::number(j / 2 + 1) + (j % 2 == 0 ? " oben:" : " unten:"));
        }
    }

    // The note holds no more than the project file gives back: a longer text typed or pasted
    // is refused whole and the field keeps the text it had, so nothing is cut when it is
    // loaded again.
    // (Handlers are copied before they run, so the state they keep lives beside them.)
    struct Notizstand {
        QString zuletzt;
        bool zuruecksetzen = false;
    };
    txt_projektnotiz.bei_aenderung = [this, stand = std::make_shared<Notizstand>()] {
        if (stand->zuruecksetzen) return;
        // Shortening is always taken, even of a note over the limit.
        const qsizetype laenge = projekt::notiz_laenge_in_datei(txt_projektnotiz.text());
        if (txt_projektnotiz.benutzer_eingabe() && laenge > projekt::notiz_hoechstlaenge &&
            laenge > projekt::notiz_laenge_in_datei(stand->zuletzt)) {
            stand->zuruecksetzen = true;
            txt_projektnotiz.set_text(stand->zuletzt);
            stand->zuruecksetzen = false;
            QString hinweis = text(640);
            if (hinweis.contains(QLatin1String("%1"))) hinweis = hinweis.arg(projekt::notiz_hoechstlaenge);
            formular::meldung(hinweis, QString(), formular::Symbol::Warnung);
            return;
        }
        stand->zuletzt = txt_projektnotiz.text();
        status_konfiguration_changed();
        zustand.projekt_geaendert = true;
    };
    txt_projektnotiz.bei_taste_runter = [this](int& code, int shift) {
        if (code == 'A' && shift == formular::umschalt::strg)
            txt_projektnotiz.set_auswahl(0, int(txt_projektnotiz.text().size()));
    };

    // Every paint redraws the column titles and the grey outline of the client area.
    bei_zeichnen = [this] {
        sound::spaltentitel_zeichnen(*this);
        const formular::Farbe grau = formular::rgb(64, 64, 64);
        linie(0, 0, 1018, 0, grau);
        linie(1018, 0, 1018, 655, grau);
        linie(1018, 655, 0, 655, grau);
        linie(0, 655, 0, 0, grau);
    };
}

}  // namespace hauptfenster
