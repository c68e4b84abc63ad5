/*
 * Converts doubles to bounded whole numbers, rounding halves to even and returning nullopt for
 * non-finite or out-of-range values, and writes doubles as fixed-point text. The narrow
 * conversions all call runden_gerade with their type's limits; formatieren rounds on decimal
 * digits instead, halves away from zero.
 */
#include "projekt/zahlen.h"

#include <cmath>
#include <limits>

namespace projekt {

std::optional<std::int64_t> runden_gerade(double wert, std::int64_t min, std::int64_t max) {
    if (!std::isfinite(wert)) return std::nullopt;
    double r = std::nearbyint(wert);  // default rounding mode: half to even
    // The range is checked after rounding, so 32767.4 fits an int16 while 32767.5 rounds to 32768
    // and gives nullopt.
    if (r < double(min) || r > double(max)) return std::nullopt;
    return std::int64_t(r);
}

std::optional<std::int16_t> zu_int16(double wert) {
    auto r = runden_gerade(wert, -32768, 32767);
    if (!r) return std::nullopt;
    return std::int16_t(*r);
}

std::optional<std::uint8_t> zu_byte(double wert) {
    auto r = runden_gerade(wert, 0, 255);
    if (!r) return std::nullopt;
    return std::uint8_t(*r);
}

std::optional<std::int32_t> zu_int32(double wert) {
    auto r = runden_gerade(wert, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
    if (!r) return std::nullopt;
    return std::int32_t(*r);
}

QString formatieren(double wert, int ganzstellen, int nachkommastellen, bool komma) {
    // Decide the tie on the decimal text of the value, not on binary arithmetic,
    // so 0.125 with two places gives 0.13 as a user expects.
    QString roh = QString::number(std::fabs(wert), 'f', nachkommastellen + 12);
    int punkt = roh.indexOf(QLatin1Char('.'));
    QString ganz = roh.left(punkt);
    QString nach = roh.mid(punkt + 1);
    QString behalten = ganz + nach.left(nachkommastellen);
    // Only the first dropped digit decides; 0.125 to two places keeps "012" and sees '5'.
    bool aufrunden = nach.size() > nachkommastellen && nach[nachkommastellen] >= QLatin1Char('5');
    // Digits as a number string; add one at the last place when rounding up.
    if (aufrunden) {
        // The carry runs right to left, so 9.5 with no places turns "9" into "0", then prepends
        // "1" to give "10".
        int i = int(behalten.size()) - 1;
        while (i >= 0) {
            if (behalten[i] == QLatin1Char('9')) {
                behalten[i] = QLatin1Char('0');
                --i;
            } else {
                behalten[i] = QChar(behalten[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) behalten.prepend(QLatin1Char('1'));
    }
    QString g = behalten.left(behalten.size() - nachkommastellen);
    QString n = behalten.right(nachkommastellen);
    while (g.size() > 1 && g[0] == QLatin1Char('0')) g.remove(0, 1);
    while (g.size() < ganzstellen) g.prepend(QLatin1Char('0'));
    QString text = g;
    if (nachkommastellen > 0) text += (komma ? QLatin1Char(',') : QLatin1Char('.')) + n;
    // When every kept digit is zero, no minus is written, so -0.004 with two places reads "0.00".
    bool null = true;
    for (QChar c : behalten)
        if (c != QLatin1Char('0')) null = false;
    if (wert < 0 && !null) text.prepend(QLatin1Char('-'));
    return text;
}

}  // namespace projekt
