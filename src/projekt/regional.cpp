/*
 * Keeps an optional locale override and reads and writes numbers without depending on the process
 * locale. zahl_zeichen pulls out the leading number as plain ASCII (sign, digits, one point,
 * optional exponent, blanks anywhere dropped). fuehrende_zahl parses that text, and
 * hat_fuehrende_zahl only tests whether it is empty. zahl_regional formats with Qt's shortest
 * round-trip form and then swaps the point for the locale's separator.
 */
#include "projekt/regional.h"

#include <cmath>

namespace projekt {

namespace {
// The static is a function-local one, so it exists before its first use; while it is empty,
// regional() falls back to the system locale.
std::optional<QLocale>& eingestellt() {
    static std::optional<QLocale> l;
    return l;
}

bool ist_leer(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Collects the characters of the leading number (blanks dropped) as Latin-1.
QByteArray zahl_zeichen(const QString& text) {
    QByteArray z;
    int i = 0;
    const int n = int(text.size());
    auto weiter = [&] {
        while (i < n && ist_leer(text[i])) ++i;
    };
    weiter();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        z += char(text[i].unicode());
        ++i;
    }
    bool ziffern = false, punkt = false;
    // Blanks are skipped before each character, so " 1 2.5" gives "12.5". A second point ends the
    // number.
    for (;;) {
        weiter();
        if (i >= n) break;
        QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            z += char(c.unicode());
            ziffern = true;
        } else if (c == u'.' && !punkt) {
            z += '.';
            punkt = true;
        } else {
            break;
        }
        ++i;
    }
    // A sign or a point alone is no number: "-." returns empty, so fuehrende_zahl gives 0 and
    // hat_fuehrende_zahl gives false.
    if (!ziffern) return {};
    // An exponent counts only when digits follow it.
    weiter();
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        int j = i + 1;
        QByteArray e = "e";
        while (j < n && ist_leer(text[j])) ++j;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) e += char(text[j++].unicode());
        bool ez = false;
        for (;;) {
            while (j < n && ist_leer(text[j])) ++j;
            if (j < n && text[j] >= u'0' && text[j] <= u'9') {
                e += char(text[j++].unicode());
                ez = true;
            } else {
                break;
            }
        }
        if (ez) z += e;
    }
    return z;
}
}  // namespace

QLocale regional() { return eingestellt() ? *eingestellt() : QLocale::system(); }

void regional_setzen(std::optional<QLocale> locale) { eingestellt() = std::move(locale); }

QString dezimaltrenner(const QLocale& locale) { return locale.decimalPoint(); }

double fuehrende_zahl(const QString& text) {
    QByteArray z = zahl_zeichen(text);
    if (z.isEmpty()) return 0;
    // QByteArray reads with the C locale whatever the process's LC_NUMERIC says.
    bool ok = false;
    double w = z.toDouble(&ok);
    // An exponent too large for a double, such as "1e999", fails to parse or is infinite, and
    // either way reads as 0.
    if (!ok || !std::isfinite(w)) return 0;
    return w == 0 ? 0.0 : w;  // no "-0"
}

bool hat_fuehrende_zahl(const QString& text) { return !zahl_zeichen(text).isEmpty(); }

QString zahl_regional(double wert, const QLocale& locale) {
    // Zero, infinity and NaN all give "0"; -0 compares equal to 0, so no sign appears.
    if (wert == 0 || !std::isfinite(wert)) return QStringLiteral("0");
    // The 'f' form never uses an exponent or grouping; 0.1 stays "0.1" and becomes "0,1" under
    // German settings.
    QString t = QString::number(wert, 'f', QLocale::FloatingPointShortest);
    int p = t.indexOf(u'.');
    if (p >= 0) t.replace(p, 1, dezimaltrenner(locale));
    return t;
}

QString zahltext(const QString& text, const QLocale& locale) {
    return zahl_regional(fuehrende_zahl(text), locale);
}

}  // namespace projekt
