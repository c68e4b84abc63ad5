// The seventeen section resets of the configuration pages. The catalogue says which
// CVs a button restores; the values are the resets' own, which differ from New's
// in places (CV483, the bus channels).

#include "projekt/neues_projekt.h"

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/cv_katalog.h"
#include "editoren/ausgaenge.h"
#include "editoren/funktionssequenzen.h"
#include "editoren/kanaele.h"
#include "editoren/motoren.h"
#include "editoren/servos.h"

#include <algorithm>
#include <vector>

namespace projekt {

using hauptfenster::Hauptfenster;

namespace {

constexpr int schwellen_je_kanal = 4;
constexpr int wahlen_je_kanal = 12;
constexpr int punkte_je_kurve = 20;  // ten forward, ten reverse

// A slice of a reset's CVs; empty when it lies outside them.
std::vector<int> ausschnitt(const std::vector<int>& cvs, int von, int anzahl) {
    if (von < 0 || von + anzahl > int(cvs.size())) return {};
    return {cvs.begin() + von, cvs.begin() + von + anzahl};
}

// Function 0 is named "-" in every language and has no sound file.
void wahl_auf_null(Hauptfenster& h, int cv) {
    for (auto* s : projekt::cv_halter(h, cv))
        if (auto* w = dynamic_cast<formular::Funktionswahl*>(s)) {
            w->set_funktion_nr(0);
            w->set_caption(QStringLiteral("-"));
            w->set_tooltip(QString());
        }
}

void werte_setzen(Hauptfenster& h, const std::vector<int>& cvs, const std::vector<int>& werte) {
    for (size_t i = 0; i < cvs.size() && i < werte.size(); ++i)
        cv_setzen(h, cvs[i], QString::number(werte[i]));
}

// The channel whose tab is active on the proportional-channel page.
int gezeigter_kanal(const Hauptfenster& h) { return h.xts_prop.aktiver_tab() + 3; }

}  // namespace

// Every step of servo sequence j (0, 1) at home position and slowest speed.
void servosequenz_leeren(Hauptfenster& h, int j) {
    for (int r = 0; r <= 10; ++r) {
        h.s_seq_pos[size_t(r)][size_t(j)] = s_seq_pos_standard;
        h.s_seq_speed[size_t(r)][size_t(j)] = s_seq_speed_standard;
    }
}

void reset_ausfuehren(Hauptfenster& h, int knopf, bool fragen) {
    if (knopf < 0 || knopf > 16) return;
    if (knopf >= 6 && fragen) {
        auto* dialog = formular::dienste().dialog;
        if (!dialog || dialog->meldung(h.text(692), h.text(691), formular::Symbol::Frage,
                                       formular::Knoepfe::JaNein) != formular::Antwort::Ja)
            return;
    }

    const std::vector<int> cvs = reset_cvs(knopf);
    switch (knopf) {
        case 0: {
            const int c = gezeigter_kanal(h);
            const auto kanal = ausschnitt(cvs, (c - 2) * schwellen_je_kanal, schwellen_je_kanal);
            werte_setzen(h, kanal, {60, 20, 20, 60});
            editoren::kanaele::draw_prop(h);
            break;
        }
        case 1: werte_setzen(h, cvs, {50, 50, 2000, 500, 500, 2000}); break;
        case 2: werte_setzen(h, cvs, {1000, 500}); break;
        case 3:
            // Both position lists, then the rows for positions +6..-4.
            werte_setzen(h, cvs, {0, 0, 502, 470, 462, 454, 450, 449, 448, 0, 5120, 512, 7680});
            editoren::ausgaenge::lichtschalter_tabelle_anzeigen(h);
            break;
        case 4: {
            const int kurve = h.xts_gaskurve.aktiver_tab() == 0 ? 0 : 1;
            const auto punkte = ausschnitt(cvs, kurve * punkte_je_kurve, punkte_je_kurve);
            for (size_t i = 0; i < punkte.size(); ++i)
                cv_setzen(h, punkte[i], QString::number(10 * (int(i) % 10 + 1)));
            editoren::motoren::gaskurve_zeichnen(h);
            break;
        }
        case 5: {
            // Toggles between no bus channels and channel k on Prop #k.
            const bool belegt =
                h.konfig.cmb_sbus[1].list_index() != 0 || h.konfig.cmb_sbus[3].list_index() != 0;
            for (size_t i = 0; i < cvs.size(); ++i)
                cv_setzen(h, cvs[i], QString::number(belegt ? 0 : int(i) + 1));
            break;
        }
        case 6: {
            const int a = gezeigter_kanal(h);
            for (int cv : ausschnitt(cvs, (a - 2) * wahlen_je_kanal, wahlen_je_kanal))
                wahl_auf_null(h, cv);
            break;
        }
        case 7:
        case 8:
        case 9:
        case 14:
        case 15:
        case 16:
            for (int cv : cvs) wahl_auf_null(h, cv);
            break;
        case 10: {
            const int n = h.xts_a_seq.aktiver_tab() + 1;
            if (n < 1 || n > projekt::anzahl_sequenzen) return;
            // The grid is not committed first: the record is replaced as a whole.
            h.sequenzen.a_seq_standard(n);
            editoren::ausgaenge::a_seq_anzeigen(h);
            break;
        }
        case 11: {
            const int n = h.xts_f_seq.aktiver_tab() + 1;
            if (n < 1 || n > projekt::anzahl_sequenzen) return;
            h.sequenzen.f_seq_standard(n);
            editoren::funktionssequenzen::f_seq_anzeigen(h);
            break;
        }
        case 12:
        case 13:
            servosequenz_leeren(h, knopf - 12);
            editoren::servos::s_seq_tabelle_aufbauen(h);
            break;
    }

    h.status_konfiguration_changed();
    h.zustand.projekt_geaendert = true;
}

}  // namespace projekt
