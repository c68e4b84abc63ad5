/*
 * Builds the sequence editors' controls on the form in one pass. The single controls come from the
 * form's anlegen and are placed in configuration frames 33 and 34 taken from KonfigElemente. The
 * constructor body then fills the indexed control arrays, sets captions, hides the floating lists
 * and groups the mode options. KonfigElemente's frames 33, 34, 37 and 38 must exist before this
 * runs, since every placement takes a frame's address.
 */
#include "hauptfenster/sequenz_elemente.h"

#include "hauptfenster/konfig_elemente.h"

namespace hauptfenster {

using formular::Rechteck;

namespace {
constexpr int kasten_hoehe = 255;
constexpr int listen_hoehe = 315;
}  // namespace

SequenzElemente::SequenzElemente(formular::Formular& f, KonfigElemente& k)
    : chk_aseq_ausgang(f, "chk_aseq_ausgang"),
      chk_a_seq_sofortstopp(f.anlegen<formular::Kontrollkasten>(
          "chk_a_seq_sofortstopp", -1, &k.fra_config[33], {10400, 640, 3355, kasten_hoehe})),
      tab_seq(f.anlegen<formular::Gitter>("tab_seq", -1, &k.fra_config[33],
                                          {120, 1000, 13635, 4160})),
      cmb_seq(f.anlegen<formular::Liste>("cmb_seq", -1, &k.fra_config[33],
                                         {0, 0, 990, listen_hoehe})),
      opt_f_sequenz(f, "opt_f_sequenz"),
      tab_f_seq(f.anlegen<formular::Gitter>("tab_f_seq", -1, &k.fra_config[34],
                                            {120, 1000, 5800, 4535})),
      cmb_f_seq(f.anlegen<formular::Liste>("cmb_f_seq", -1, &k.fra_config[34],
                                           {0, 0, 990, listen_hoehe})),
      tab_servo_seq(f, "tab_servo_seq"),
      cmb_servo_seq(f, "cmb_servo_seq") {
    auto& r33 = k.fra_config[33];
    // The label naming the sequence, then the 16 output boxes in one row.
    k.Label1.anlegen(121, &r33, {120, 670, 2100, kasten_hoehe})
        .set_caption(QString::fromUtf8("Ausg\u00e4nge Sequenz 1:"));
    // Boxes are 500 wide on a 508 step, so box 15 starts at 2260 + 508 * 15 = 9880 and ends at
    // 10380, just left of the Sofortstopp box at 10400.
    for (int i = 0; i < 16; ++i)
        chk_aseq_ausgang.anlegen(i, &r33, {2260 + 508 * i, 640, 500, kasten_hoehe})
            .set_caption(QString::number(i + 1));
    chk_a_seq_sofortstopp.set_caption(QStringLiteral("Sofortstopp"));
    cmb_seq.set_visible(false);

    auto& r34 = k.fra_config[34];
    auto& g = f.neue_optionsgruppe();
    const char* const modi[] = {"Einmal", "", "Schleife", ""};
    for (int i = 0; i < 4; ++i) {
        // i / 2 puts options 0 and 1 at x 120 and options 2 and 3 at 1720, so each hidden option
        // shares the place of the shown one before it.
        auto& o = opt_f_sequenz.anlegen(i, &r34, {120 + 1600 * (i / 2), 640, 1500, kasten_hoehe});
        o.set_caption(QString::fromUtf8(modi[i]));
        o.set_gruppe(&g);
        o.set_visible(i == 0 || i == 2);
    }
    // The group starts with the once mode chosen.
    opt_f_sequenz[0].set_wert(true);
    cmb_f_seq.set_visible(false);

    // The servo-sequence grids lie left of their options.
    for (int j = 0; j < 2; ++j) {
        auto& r = k.fra_config[37 + j];
        tab_servo_seq.anlegen(j, &r, {120, 300, 2900, 3600});
        cmb_servo_seq.anlegen(j, &r, {0, 0, 1080, listen_hoehe}).set_visible(false);
    }
}

}  // namespace hauptfenster
