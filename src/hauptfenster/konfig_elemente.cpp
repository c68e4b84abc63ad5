#include "hauptfenster/konfig_elemente.h"

namespace hauptfenster {

namespace {
struct Rahmengroesse {
    int nr, breite, hoehe;
};
// Sizes in twips; the placement rules of the sub-pages work on them.
constexpr Rahmengroesse rahmen_groessen[] = {
    {0, 4455, 1455},   {1, 4455, 1575},   {2, 4455, 2145},   {3, 4455, 5055},
    {4, 3375, 6250},   {5, 3975, 2655},   {6, 3975, 1095},   {7, 3975, 1335},
    {8, 3855, 1695},   {10, 3855, 1695},  {11, 5775, 5055},  {12, 4575, 5175},
    {13, 5535, 2775},  {14, 6375, 5175},  {15, 4455, 4695},  {16, 6855, 3855},
    {17, 10695, 4395}, {18, 3015, 2055},  {19, 7575, 3855},  {20, 3015, 1335},
    {21, 4455, 735},   {22, 11055, 5055}, {23, 3015, 975},   {24, 3015, 2295},
    {25, 11055, 5055}, {26, 3015, 975},   {27, 3015, 2295},  {28, 9495, 4815},
    {29, 2895, 1215},  {30, 11835, 4815}, {31, 13095, 5775}, {32, 8535, 5840},
    {33, 13875, 5280}, {34, 10455, 5655}, {35, 5415, 5295},  {36, 5415, 5295},
    {37, 5655, 4455},  {38, 5655, 4455},  {39, 5415, 4335},  {40, 5415, 4335},
    {41, 5415, 5295},  {42, 5415, 5295},  {43, 6135, 2730},  {44, 14175, 5835},
    {45, 14175, 5835}, {46, 11010, 6250}, {47, 6135, 2730},  {48, 4455, 975},
    {49, 4455, 1095},
};
}  // namespace

KonfigElemente::KonfigElemente(formular::Formular& f, formular::Steuerelement* seite)
    : fra_config(f, "fra_config"),
      cmb_servo_direkt(f, "cmb_servo_direkt"),
      cmb_motor(f, "cmb_motor"),
      cmb_pwm(f, "cmb_pwm"),
      cmb_lichtschalter(f, "cmb_lichtschalter"),
      txt_a_name(f, "txt_a_name"),
      uctr_funktion(f, "uctr_funktion") {
    for (const auto& r : rahmen_groessen) {
        auto& rahmen = fra_config.anlegen(r.nr, seite, {0, 0, r.breite, r.hoehe});
        rahmen.set_visible(false);
    }
    auto liste = [&](const QString& name, int rahmen, int index = -1) -> Liste& {
        return f.anlegen<Liste>(name, index, &fra_config[rahmen], {120, 240, 2000, 315});
    };
    cmb_prop_volume = &liste("cmb_prop_volume", 1);
    for (int i = 0; i <= 5; ++i) cmb_servo_direkt.anlegen(i, &fra_config[i < 2 ? 35 + i : 41 + i - 2],
                                                         {120, 600, 2000, 315});
    cmb_fahrsound_2 = &liste("cmb_fahrsound_2", 13);
    cmb_motor.anlegen(0, &fra_config[43], {120, 600, 2000, 315});
    cmb_motor.anlegen(1, &fra_config[47], {120, 600, 2000, 315});
    cmb_lautstaerkereduzierung = &liste("cmb_lautstaerkereduzierung", 1);
    cmb_lichtflackern = &liste("cmb_lichtflackern", 31);
    cmb_gluehlampeneffekt = &liste("cmb_gluehlampeneffekt", 31);
    cmb_nautic_typ = &liste("cmb_nautic_typ", 23);
    cmb_nautic2_typ = &liste("cmb_nautic2_typ", 26);
    for (int i = 0; i <= 15; ++i)
        cmb_pwm.anlegen(i, &fra_config[30], {6000, 240 + 280 * i, 900, 315});
    cmb_lichtschalter.anlegen(0, &fra_config[32], {120, 5200, 900, 315});
    cmb_lichtschalter.anlegen(1, &fra_config[32], {1200, 5200, 900, 315});
    cmb_battleunit = &liste("cmb_battleunit", 48);
    for (int i = 0; i <= 17; ++i) {
        int rahmen = i < 16 ? 30 : (i == 16 ? 43 : 47);
        txt_a_name.anlegen(i, &fra_config[rahmen], {3000, 240 + 280 * (i % 16), 2000, 285});
    }
    // Pickers of the proportional channels (84..263), stacked in groups of twelve
    // at start-up; and those of the two control pads.
    for (int k = 84; k <= 263; ++k)
        uctr_funktion.anlegen(k, &fra_config[17],
                              {1500 + 3000 * ((k - 84) % 12 / 6), 600 + 300 * ((k - 84) % 6), 2800, 285});
    for (int k = 277; k <= 324; ++k)
        uctr_funktion.anlegen(k, &fra_config[44],
                              {120 + 3500 * ((k - 277) / 12), 300 + 300 * ((k - 277) % 12), 3300, 285});
    for (int k = 389; k <= 436; ++k)
        uctr_funktion.anlegen(k, &fra_config[45],
                              {120 + 3500 * ((k - 389) / 12), 300 + 300 * ((k - 389) % 12), 3300, 285});
    lab_prop_verfuegbar = &f.anlegen<Bezeichnung>("lab_prop_verfuegbar", -1, &fra_config[17],
                                                  {120, 4000, 10000, 285});
}

}  // namespace hauptfenster
