// New: turns the current project into an unnamed one with the program's defaults.
// It keeps the sequences, the note, the motor names, the throttle curves and every
// setting the catalogue marks as kept.

#include "projekt/neues_projekt.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/dateibefehle.h"
#include "projekt/cv_katalog.h"
#include "editoren/ausgaenge.h"
#include "editoren/freigaben.h"
#include "editoren/funktionssequenzen.h"
#include "sound/soundseite.h"

namespace projekt {

using hauptfenster::Hauptfenster;

namespace {

struct Beschreibung {
    int slot;
    const char* text;  // UTF-8
};

// The slots a new project names; every other slot gets an empty description.
const Beschreibung feste_beschreibungen[] = {
    {1, "Anlassger\u00e4usch Kaltstart"},
    {2, "Anlassger\u00e4usch Warmstart"},
    {3, "Standger\u00e4usch"},
    {4, "Abstellger\u00e4usch"},
    {5, "R\u00fcckfahrger\u00e4usch"},
    {6, "Bremsger\u00e4usch"},
    {7, "Kurvenquitschger\u00e4usch"},
    {8, "Blinkerger\u00e4usch"},
    {35, "Anfahrger\u00e4usch Stand -> FG1"},
    {36, "Anhaltger\u00e4usch Stand <- FG1"},
    {37, "Schaltsound FG1 -> FG2"},
    {38, "Schaltsound FG1 <- FG2"},
    {39, "Schaltsound FG2 -> FG3"},
    {40, "Schaltsound FG2 <- FG3"},
    {41, "Schaltsound FG3 -> FG4"},
    {42, "Schaltsound FG3 <- FG4"},
    {43, "Schaltsound FG4 -> FG5"},
    {44, "Schaltsound FG4 <- FG5"},
    {100, "Zusatzsound 1 (Start)"},
    {101, "Zusatzsound 1 (Schleife)"},
    {102, "Zusatzsound 1 (Stop)"},
    {103, "Zusatzsound 2 (Start)"},
    {104, "Zusatzsound 2 (Schleife)"},
    {105, "Zusatzsound 2 (Stop)"},
};

void slots_leeren(projekt::Soundtabelle& t) {
    // As at start-up, and the sequences and volumes too; dateidatum stays: it tells
    // the converter which sounds are already on the card.
    t.beim_start_leeren();
    for (int s = 1; s <= projekt::anzahl_slots; ++s) {
        t[s].sequenz = 0;
        t[s].volume = 100;
    }
    for (const auto& b : feste_beschreibungen) t[b.slot].beschreibung = QString::fromUtf8(b.text);
    // Three slots per forward gear: slowing down, steady, speeding up.
    const char* const arten[] = {" verz\u00f6gern", " normal", " beschleunigen"};
    for (int g = 1; g <= 5; ++g)
        for (int a = 0; a < 3; ++a)
            t[20 + 3 * (g - 1) + a].beschreibung =
                QStringLiteral("FG") + QString::number(g) + QString::fromUtf8(arten[a]);
    for (int i = 1; i <= 8; ++i)
        t[89 + i].beschreibung = QStringLiteral("Zufallssound ") + QString::number(i);
    for (int i = 3; i <= 20; ++i)
        t[103 + i].beschreibung = QStringLiteral("Zusatzsound ") + QString::number(i);
}

// New's value for CVs von..bis (the catalogue leaves the kept ones alone).
void neu(Hauptfenster& h, int von, int bis) {
    for (int cv = von; cv <= bis; ++cv) projekt::cv_neu(h, cv);
}
void neu(Hauptfenster& h, int cv) { projekt::cv_neu(h, cv); }

// New's state for bits von..bis of a bit-field CV only: New changes the boxes of
// one CV at different points, and the page's rules see them in that order.
void neu_bits(Hauptfenster& h, int cv, int von, int bis) {
    const projekt::CvEintrag* e = projekt::cv_eintrag(cv);
    if (!e || e->neu != projekt::NeuArt::Bits) return;
    for (int b = von; b <= bis; ++b)
        if (((e->neu_loeschen | e->neu_setzen) >> b) & 1)
            projekt::cv_bits_setzen(h, cv, e->neu_setzen, b, b);
}

}  // namespace

void neues_projekt(Hauptfenster& h) {
    auto& k = h.konfig;
    h.zustand.laden_aktiv = true;

    slots_leeren(h.soundtabelle);

    // Settings in the order their handlers expect them.
    neu(h, 10, 11);
    neu(h, 130, 141);  // thresholds of channels 2..4
    neu(h, 590, 613);  // 5..10
    neu(h, 878, 901);  // 11..16
    neu(h, 108, 123);
    neu(h, 204, 208);
    neu(h, 218);
    neu(h, 262, 264);
    for (int o = 1; o <= 16; ++o) {
        neu(h, o <= 12 ? 149 + o : 607 + o);  // function list (CV150.., CV620..)
        neu(h, o <= 12 ? 161 + o : 617 + o);  // brightness list (CV162.., CV630..)
        k.txt_a_name[o - 1].set_text(QString());
    }
    neu(h, 174, 197);
    neu(h, 640, 643);
    neu(h, 650, 653);
    neu(h, 12, 13);
    neu(h, 125);  // autostart picker
    neu(h, 126);  // Bluetooth PIN from the program setting
    neu_bits(h, 4, 2, 3);
    neu_bits(h, 4, 7, 7);
    neu_bits(h, 5, 1, 1);
    neu_bits(h, 5, 4, 4);
    neu_bits(h, 8, 3, 3);
    neu_bits(h, 5, 5, 5);
    neu(h, 142);
    neu(h, 148);
    for (int i = 1; i <= 8; ++i) neu(h, 99 + i);  // the four condition boxes of random sound i
    neu(h, 200, 201);
    neu(h, 210);
    neu(h, 48);
    neu(h, 212, 213);
    neu(h, 220, 255);  // pickers of channels 2..4
    neu(h, 512, 583);  // 5..10
    neu(h, 806, 817);  // 11; 12..16 stay
    neu(h, 270, 299);  // TRUPO
    neu(h, 50, 73);    // Nautic 1
    neu(h, 360, 383);  // Nautic 2
    neu(h, 351, 353);  // Memory boxes of Nautic 1
    neu(h, 355, 357);  // and of Nautic 2
    neu(h, 82, 89);
    neu(h, 392, 399);
    neu(h, 90);
    neu(h, 400);
    neu_bits(h, 5, 0, 0);
    neu(h, 202);
    neu(h, 211);
    neu(h, 209);
    neu(h, 14, 15);
    neu(h, 16, 44);

    // Header fields of the output-sequence editor.
    k.txt_cv[350].set_text(QStringLiteral("10"));
    k.txt_cv[351].set_text(QStringLiteral("1"));
    k.txt_cv[352].set_text(QStringLiteral("10"));

    servosequenz_leeren(h, 0);
    servosequenz_leeren(h, 1);

    neu(h, 480, 487);
    reset_ausfuehren(h, 3, false);

    neu(h, 478);           // mixer
    neu_bits(h, 5, 2, 2);  // emergency brake
    neu(h, 473);           // inertia
    neu_bits(h, 474, 0, 3);  // load control
    neu_bits(h, 474, 4, 7);  // hand brake
    neu_bits(h, 472, 7, 7);  // hand brake only at standstill

    neu(h, 324, 325);
    // The % fields of the infrared-module servos, which no key stores.
    k.txt_cv[346].set_text(QStringLiteral("100"));
    k.txt_cv[347].set_text(QStringLiteral("100"));
    neu(h, 91, 93);

    neu(h, 790, 805);  // bus channels
    neu(h, 902);
    neu(h, 959);
    neu(h, 706);

    h.zustand.projektdatei.clear();
    h.zustand.projektordner.clear();
    h.set_caption(fenstertitel(h.tonarix_version, QString()));
    h.lab_projekt.set_caption(QString());

    // Nothing was shown yet, so switching commits no grid into a record.
    h.a_seq_nr = 11;
    editoren::ausgaenge::a_seq_umschalten(h);
    h.f_seq_nr = 11;
    editoren::funktionssequenzen::f_seq_umschalten(h);
    h.seite_anzeigen();

    h.zustand.laden_aktiv = false;
    editoren::ausgaenge::a_seq_tabelle_aufbauen(h);
    // The emptied slots: no picker kept by New, no option of the dialog and no random-sound
    // label names a file any more (this also rebuilds the function-sequence grid).
    sound::slotnamen_auffrischen(h);
    // The values above were set without the clicks that would have run their rules.
    editoren::freigaben_anwenden(h);

    h.lab_status.set_caption(QString());
    h.zustand.projekt_geaendert = false;
}

void neu_befehl(Hauptfenster& h) {
    if (!aenderungen_fragen(h)) return;
    neues_projekt(h);
}

void neu_und_ruecksetzen_verbinden(Hauptfenster& h) {
    h.mnu_datei_neu.bei_klick = [&h] { neu_befehl(h); };
    for (int knopf = 0; knopf <= 16; ++knopf)
        if (h.konfig.cmd_reset.hat(knopf))
            h.konfig.cmd_reset[knopf].bei_klick = [&h, knopf] { reset_ausfuehren(h, knopf, true); };
}

}  // namespace projekt
