/*
 * Ties the servo page's controls to their rules: slider labels that show pulse widths, the travel
 * range each extended-travel box allows, the CV006, CV007, CV009 and CV471 boxes, and the sound
 * options with their twins on the sequence frames. The servos table maps each of the six servos to
 * its slider slots and its travel, home, standstill and sound controls. It is built anew from
 * h.konfig on every call and holds no state of its own. verbinden wires all handlers once; the
 * exported functions each apply one rule when called.
 */
#include "editoren/servos.h"

#include "editoren/seitenhilfen.h"
#include "editoren/servosequenzen.h"
#include "hauptfenster/hauptfenster.h"

#include <vector>

namespace editoren::servos {

using formular::Kontrollkasten;
using formular::Optionsfeld;
using formular::Schieberegler;
using formular::Steuerfeld;
using hauptfenster::Hauptfenster;

namespace {

// One servo's controls: servos 1..4, then the two servos of the infrared module.
struct Servo {
    Steuerfeld<Schieberegler>* regler;
    Steuerfeld<formular::Bezeichnung>* anzeige;
    int erste_position, positionen, tempo;
    Steuerfeld<Kontrollkasten>* weg_kaesten;  // extended travel bit 4/5, auto home 6/7
    int weg_bit;
    Steuerfeld<Kontrollkasten>* stand_kaesten;
    int stand_bit;
    Steuerfeld<Optionsfeld>* sound;
    bool infrarot;
};

std::vector<Servo> servos(Hauptfenster& h) {
    auto& k = h.konfig;
    // Servos 1 and 2 use sli_servo positions 0..4 and 5..9 with tempo slots 10 and 11, servos 3
    // and 4 use 12..16 and 17..21 with tempo 22 and 23, and the infrared servos use sli_ir_servo
    // 0..2 and 3..5 with tempo 6 and 7.
    return {
        {&k.sli_servo, &k.lab_servo, 0, 5, 10, &k.chk_cv006, 4, &k.chk_cv475, 4, &k.opt_servo1, false},
        {&k.sli_servo, &k.lab_servo, 5, 5, 11, &k.chk_cv006, 5, &k.chk_cv475, 5, &k.opt_servo2, false},
        {&k.sli_servo, &k.lab_servo, 12, 5, 22, &k.chk_cv471, 4, &k.chk_cv477, 4, &k.opt_servo3, false},
        {&k.sli_servo, &k.lab_servo, 17, 5, 23, &k.chk_cv471, 5, &k.chk_cv477, 5, &k.opt_servo4, false},
        {&k.sli_ir_servo, &k.lab_ir_servo, 0, 3, 6, &k.chk_cv007, 4, &k.chk_cv475, 6, &k.opt_ir_servo1, true},
        {&k.sli_ir_servo, &k.lab_ir_servo, 3, 3, 7, &k.chk_cv007, 5, &k.chk_cv475, 7, &k.opt_ir_servo2, true},
    };
}

// The servo of direct-control list k (0, 1 infrared module, 2..5 servos 1..4).
Servo servo_der_liste(Hauptfenster& h, int k) { return servos(h)[size_t(k < 2 ? 4 + k : k - 2)]; }

// These are the position slots of servos 1..4 in the table above; tempo slots 10, 11, 22 and 23
// are left out.
bool ist_position(int index) { return (index >= 0 && index <= 9) || (index >= 12 && index <= 21); }

// A pulse width in microseconds as the label shows it: "1,500ms".
QString millisekunden(int us) {
    // Whole milliseconds, the separator, then the rest as three digits: with a comma separator
    // 1500 gives 1,500ms and 700 gives 0,700ms.
    return QString::number(us / 1000) + projekt::dezimaltrenner() +
           QString::number(us % 1000).rightJustified(3, u'0') + QStringLiteral("ms");
}

void beschriften(Schieberegler& s, formular::Bezeichnung& l) {
    l.set_caption(millisekunden(s.wert()));
    // Values outside the standard 1000..2000 show red, so every extended-travel value beyond it
    // stands out.
    l.set_vordergrund(s.wert() >= 1000 && s.wert() <= 2000 ? formular::rgb(0, 0, 0) : formular::rgb(255, 0, 0));
}

// Extended travel gives 700..2300 us, else 1000..2000; a value outside moves to the
// nearer end. Then the servo's labels are rewritten.
void servoweg_anwenden(const Servo& s) {
    const bool weit = (*s.weg_kaesten)[s.weg_bit].ist_an();
    for (int p = s.erste_position; p < s.erste_position + s.positionen; ++p) {
        (*s.regler)[p].set_bereich(weit ? 700 : 1000, weit ? 2300 : 2000);
        beschriften((*s.regler)[p], (*s.anzeige)[p]);
    }
}

void cv006_klick(Hauptfenster& h) {
    auto& k = h.konfig;
    const auto alle = servos(h);
    for (int j = 0; j < 2; ++j) {
        servoweg_anwenden(alle[size_t(j)]);
        // Besides the ranges, CV006 bits 4 and 5 are copied into chk_servoweg, their twin boxes on
        // the sequence frames.
        k.chk_servoweg[j].set_wert(k.chk_cv006[4 + j].wert());
    }
    geaendert(h);
}

void cv007_klick(Hauptfenster& h) {
    const auto alle = servos(h);
    servoweg_anwenden(alle[4]);
    servoweg_anwenden(alle[5]);
    geaendert(h);
}

void cv009_klick(Hauptfenster& h) {
    auto& k = h.konfig;
    // Servo sequence j and servo output j exclude each other: a set CV009 bit j clears CV005 bit 6
    // + j, and servoausgaenge_anwenden does the reverse.
    for (int j = 0; j < 2; ++j)
        if (k.chk_cv009.hat(j) && k.chk_cv009[j].ist_an()) k.chk_cv005[6 + j].set_wert(0);
    geaendert(h);
}

// A user scroll of a slider: position sliders show their value.
void gescrollt(Hauptfenster& h, Steuerfeld<Schieberegler>& regler, Steuerfeld<formular::Bezeichnung>& anzeige,
               int index) {
    if (anzeige.hat(index)) beschriften(regler[index], anzeige[index]);
    geaendert(h);
}

// A choice copied into its twin group; the twin's own rule runs.
void sound_kopieren(Steuerfeld<Optionsfeld>& von, Steuerfeld<Optionsfeld>& nach) {
    // Only the chosen option is copied, by its index and only where the twin has that index;
    // nothing is cleared by hand.
    for (auto& [i, o] : von)
        if (o->wert() && nach.hat(i)) nach[i].set_wert(true);
}

// Rules a box of another page may already have; both run.
template <class F>
void dazu(Kontrollkasten& kasten, F regel) {
    // The earlier handler is captured now, so only one assigned before this call is kept, and it
    // runs before the rule.
    auto vorher = kasten.bei_klick;
    kasten.bei_klick = [vorher, regel] {
        if (vorher) vorher();
        regel();
    };
}

}  // namespace

void verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    const std::pair<Steuerfeld<Schieberegler>*, Steuerfeld<formular::Bezeichnung>*> paare[] = {
        {&k.sli_servo, &k.lab_servo}, {&k.sli_ir_servo, &k.lab_ir_servo}};
    for (const auto& [regler, anzeige] : paare) {
        for (auto& [i, s] : *regler) {
            s->bei_scroll = [&h, regler, anzeige, i = i] { gescrollt(h, *regler, *anzeige, i); };
            // The label follows every value, also one New, a reset or a narrowed range sets.
            if (!anzeige->hat(i)) continue;
            s->bei_aenderung = [s = s, l = &(*anzeige)[i]] { beschriften(*s, *l); };
            // Written once now so the label shows the slider's value before any change.
            beschriften(*s, (*anzeige)[i]);
        }
    }
    // CV006, CV471 and CV009 handlers replace any earlier one, while CV007 boxes keep theirs
    // through dazu.
    for (auto& [b, kasten] : k.chk_cv006) kasten->bei_klick = [&h] { cv006_klick(h); };
    for (auto& [b, kasten] : k.chk_cv471) kasten->bei_klick = [&h] {
        servo34_optionen_anwenden(h);
        geaendert(h);
    };
    for (auto& [b, kasten] : k.chk_cv007) dazu(*kasten, [&h] { cv007_klick(h); });
    for (auto& [b, kasten] : k.chk_cv009) kasten->bei_klick = [&h] { cv009_klick(h); };
    // A twin box on a sequence frame writes its state back into CV006 bit 4 + j.
    for (auto& [j, kasten] : k.chk_servoweg)
        kasten->bei_klick = [&h, j = j] { h.konfig.chk_cv006[4 + j].set_wert(h.konfig.chk_servoweg[j].wert()); };
    // The sound options of servos 1 and 2 and their copies on the sequence frames.
    for (auto& [i, o] : k.opt_servo1_s) o->bei_klick = [&h] { sound_kopieren(h.konfig.opt_servo1_s, h.konfig.opt_servo1); };
    for (auto& [i, o] : k.opt_servo2_s) o->bei_klick = [&h] { sound_kopieren(h.konfig.opt_servo2_s, h.konfig.opt_servo2); };
    for (auto& [i, o] : k.opt_servo1) o->bei_klick = [&h] {
        sound_kopieren(h.konfig.opt_servo1, h.konfig.opt_servo1_s);
        geaendert(h);
    };
    for (auto& [i, o] : k.opt_servo2) o->bei_klick = [&h] {
        sound_kopieren(h.konfig.opt_servo2, h.konfig.opt_servo2_s);
        geaendert(h);
    };
    // These options have no twin and only mark the configuration changed.
    for (auto* optionen : {&k.opt_servo3, &k.opt_servo4, &k.opt_ir_servo1, &k.opt_ir_servo2, &k.opt_servo1_seq,
                           &k.opt_servo2_seq})
        for (auto& [i, o] : *optionen) o->bei_klick = [&h] { geaendert(h); };
    s_seq_verbinden(h);
}

void servo34_optionen_anwenden(Hauptfenster& h) {
    const auto alle = servos(h);
    servoweg_anwenden(alle[2]);
    servoweg_anwenden(alle[3]);
}

void servo_regler_beschriften(Hauptfenster& h, int index) {
    auto& k = h.konfig;
    if (ist_position(index) && k.sli_servo.hat(index) && k.lab_servo.hat(index))
        beschriften(k.sli_servo[index], k.lab_servo[index]);
}

void direktsteuerung_anwenden(Hauptfenster& h, int liste) {
    auto& k = h.konfig;
    const Servo s = servo_der_liste(h, liste);
    // Any list entry after the first means direct control.
    const bool direkt = k.cmb_servo_direkt[liste].list_index() > 0;
    auto& weg = (*s.weg_kaesten)[s.weg_bit];
    auto& grundstellung = (*s.weg_kaesten)[s.weg_bit + 2];
    auto& stand = (*s.stand_kaesten)[s.stand_bit];
    // Direct control selects sound option 0 and clears the extended-travel, home (bit + 2) and
    // standstill boxes; leaving it enables them again but restores no values.
    if (direkt) {
        (*s.sound)[0].set_wert(true);
        for (auto* kasten : {&weg, &grundstellung, &stand}) kasten->set_wert(0);
    }
    (*s.sound)[1].set_enabled(!direkt);
    weg.set_enabled(!direkt);
    grundstellung.set_enabled(!direkt);
    // The infrared module decides standstill on its own.
    stand.set_enabled(!direkt && !s.infrarot);
    for (int p = s.erste_position; p < s.erste_position + s.positionen; ++p) {
        (*s.regler)[p].set_enabled(!direkt);
        (*s.anzeige)[p].set_enabled(!direkt);
    }
    (*s.regler)[s.tempo].set_enabled(!direkt);
    // The captions left of the position and tempo sliders, found by their layout, are dimmed along
    // with the sliders.
    for (int p = s.erste_position; p < s.erste_position + s.positionen; ++p)
        if (auto* zeile = beschriftung_links((*s.regler)[p])) zeile->set_enabled(!direkt);
    if (auto* zeile = beschriftung_links((*s.regler)[s.tempo])) zeile->set_enabled(!direkt);
}

void servoausgaenge_anwenden(Hauptfenster& h) {
    auto& k = h.konfig;
    // The reverse of cv009_klick: a set CV005 output bit 6 + j clears CV009 bit j.
    for (int j = 0; j < 2; ++j)
        if (k.chk_cv005[6 + j].ist_an() && k.chk_cv009.hat(j)) k.chk_cv009[j].set_wert(0);
}

}  // namespace editoren::servos
