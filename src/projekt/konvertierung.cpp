/*
 * Adjusts settings read from project files: version_aus turns a version text into a number.
 * convert_ausgang and convert_funktion remap output and function numbers only when that number is
 * at most 80 and pass any other unchanged. plk_vorgaben_anwenden writes a fixed set of values into
 * the configuration controls of the main window.
 */
#include "projekt/konvertierung.h"

#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"
#include "projekt/zahlen.h"

namespace projekt {

namespace {
constexpr int letzte_alte_version = 80;

// The leading number of a piece of the version text; none counts 0.
double stueck(const QString& t) { return fuehrende_zahl(t); }
}  // namespace

int version_aus(const QString& version) {
    // The V is found in either case. The pieces are the character right after it and two
    // characters starting three after it, skipping the one between. Example: "V1.05" gives 100 * 1
    // + 5 = 105.
    const int p = int(version.indexOf(QLatin1Char('V'), 0, Qt::CaseInsensitive));
    // With no V the pieces start at the first character (p = -1).
    const double wert = 100 * stueck(version.mid(p + 1, 1)) + stueck(version.mid(p + 3, 2));
    // When runden_gerade gives no value, the version is 0.
    return int(runden_gerade(wert, -2147483647 - 1, 2147483647).value_or(0));
}

int convert_ausgang(int n, int version_plk) {
    if (version_plk > letzte_alte_version) return n;
    // Only the low six bits decide. The largest result, 19 + 8 = 27, stays below 64, so higher
    // bits are kept: 78 (64 + 14) becomes 81.
    const int a = n & 63;
    if (a >= 5 && a <= 13) return n + 1;
    if (a == 14 || a == 15) return n + 3;
    if (a == 16 || a == 17) return n + 7;
    if (a == 18 || a == 19) return n + 8;
    return n;
}

int convert_funktion(int n, int version_plk) {
    if (version_plk > letzte_alte_version) return n;
    // Numbers outside 21..62 are returned unchanged.
    if (n >= 21 && n <= 34) return n + 10;
    if (n >= 35 && n <= 37) return n + 12;
    if (n >= 38 && n <= 42) return n + 13;
    if (n == 43) return 66;
    if (n >= 44 && n <= 46) return n + 25;
    if (n == 47) return 73;
    if (n >= 48 && n <= 55) return n + 31;
    if (n >= 56 && n <= 62) return n + 33;
    return n;
}

void plk_vorgaben_anwenden(hauptfenster::Hauptfenster& h) {
    auto& k = h.konfig;
    k.opt_cv_473[0].set_wert(true);
    k.opt_cv_474[0].set_wert(true);
    k.opt_cv_474[6].set_wert(true);
    k.chk_cv472[7].set_wert(1);
    k.chk_cv005[2].set_wert(1);
    for (int b : {0, 4, 1}) k.chk_cv004[b].set_wert(0);
    k.chk_cv008[2].set_wert(0);
    k.txt_cv[262].set_text(QStringLiteral("40"));
    k.txt_cv[263].set_text(QStringLiteral("10"));
    k.txt_cv[264].set_text(QStringLiteral("20"));
    k.cmb_akku->set_list_index(1);
    k.chk_cv475[2].set_wert(1);
    k.opt_cv_478[1].set_wert(true);
    k.txt_a_name[16].set_text(QStringLiteral("Kanone heben/senken"));
    k.txt_a_name[17].set_text(QStringLiteral("Turm drehen"));
    k.opt_motor_m3[1].set_wert(true);
    k.opt_motor_m4[1].set_wert(true);
    k.cmb_motor[0].set_list_index(3);
    k.cmb_motor[1].set_list_index(4);
    // The earlier module had three proportional channels where this one has channels 5..7.
    for (int i = 0; i < 12; ++i)
        for (int g = 0; g < 3; ++g) {
            // Each source's number is copied to its target before the source is cleared and given
            // the caption "-", because clearing first would copy 0.
            auto& quelle = k.uctr_funktion[84 + 12 * g + i];
            k.uctr_funktion[120 + 12 * g + i].set_funktion_nr(quelle.funktion_nr());
            quelle.set_funktion_nr(0);
            quelle.set_caption(QStringLiteral("-"));
        }
    k.cmd_reset[3].klick();
}

}  // namespace projekt
