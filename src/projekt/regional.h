#pragma once
// The user's regional number settings and the number texts that follow them.
// The program uses the system's settings; tests fix the locale they need.

#include <QLocale>
#include <QString>

#include <optional>

namespace projekt {

// The locale of the regional settings: QLocale::system() unless one was set.
QLocale regional();
// std::nullopt goes back to the system's settings.
void regional_setzen(std::optional<QLocale> locale);
// The decimal separator of a locale ("," under German settings).
QString dezimaltrenner(const QLocale& locale = regional());

// The leading number of a text as the project file and the CV fields read it: a point
// is the only decimal separator, blanks are skipped wherever they stand, and reading
// stops at the first character that cannot continue the number. No number gives 0.
double fuehrende_zahl(const QString& text);
// Whether the text starts with a number at all (after blanks).
bool hat_fuehrende_zahl(const QString& text);

// The shortest decimal text that reads back as the value, without grouping and with
// the locale's decimal separator: 142 -> "142", 1.5 -> "1,5" under a decimal comma.
QString zahl_regional(double wert, const QLocale& locale = regional());

// Leading number, then shortest regional text: "142,5" -> "142", "" -> "0".
QString zahltext(const QString& text, const QLocale& locale = regional());

}  // namespace projekt
