#include "projekt/sequenzdauer.h"

#include <QRegularExpression>

#include <cmath>

namespace projekt {

namespace {

// a / b for a >= 0, b > 0, a half going to the even neighbour.
long long teilen_gerade(long long a, long long b) {
    const long long q = a / b, r = a % b;
    if (2 * r > b || (2 * r == b && (q % 2) != 0)) return q + 1;
    return q;
}

// The nearest whole number to us / teiler + versatz, halves to the even neighbour, for
// the four ranges of the code; versatz_klein applies below 0.1 s.
int gerundet(Sequenzart art, long long us, int versatz_klein, int versatz) {
    auto rund = [us](long long teiler, long long plus) {
        const long long a = us + plus * teiler;
        return a < 0 ? -1 : int(std::min<long long>(teilen_gerade(a, teiler), 1 << 20));
    };
    if (us < 100000) return rund(10000, versatz_klein);  // t x 100
    if (art == Sequenzart::Ausgang || us < 10000000) return rund(100000, versatz);  // t x 10 + 9
    if (us < 100000000) return rund(1000000, versatz + 90);                         // t + 99
    return rund(10000000, versatz + 180);                                           // t / 10 + 189
}

}  // namespace

int dauer_hundertstel(Sequenzart art, int code) {
    if (code < 10) return code;
    if (art == Sequenzart::Ausgang || code <= 108) return (code - 9) * 10;
    if (code <= 198) return (code - 99) * 100;
    return (10 * code - 1890) * 100;
}

int dauer_code(Sequenzart art, long long us) {
    if (us < 0) return -1;
    return gerundet(art, us, 0, 9);
}

int dauer_code_sekunden(Sequenzart art, double sekunden) {
    if (!std::isfinite(sekunden) || sekunden < 0) return -1;
    if (sekunden > 1e9) return 1 << 20;
    return dauer_code(art, std::llround(sekunden * 1e6));
}

int dauer_code_max(Sequenzart art) { return art == Sequenzart::Ausgang ? 255 : 249; }

QString dauer_text(int hundertstel, const QLocale& locale) {
    const QString nachkomma = QString::number(hundertstel % 100).rightJustified(2, u'0');
    return QString::number(hundertstel / 100) + locale.decimalPoint() + nachkomma + QStringLiteral(" s");
}

int dauer_listenindex(Sequenzart art, double sekunden) {
    if (!std::isfinite(sekunden) || sekunden < 0) return -1;
    if (sekunden > 1e9) return 1 << 20;
    // The same ranges one lower; a tie may round differently from the code's.
    return gerundet(art, std::llround(sekunden * 1e6), -1, 8);
}

int pegel_byte(double prozent) {
    if (!std::isfinite(prozent) || prozent < 0) return -1;
    if (prozent > 1e6) return 1 << 20;
    return int(teilen_gerade(std::llround(prozent * 1e6), 2000000));
}

std::optional<double> strenge_zahl(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,9})(?:[.,](\d{1,6}))?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    double z = m.captured(1).toDouble();
    const QString nach = m.captured(2);
    if (!nach.isEmpty()) z += nach.toDouble() / std::pow(10.0, double(nach.size()));
    return z;
}

}  // namespace projekt
