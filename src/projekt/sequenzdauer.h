#pragma once
// The step-duration byte of the sequence records (Dauercode) and the texts the editors
// show for it. Output sequences and function sequences share the codes up to 10 s;
// above that the function sequences reach 660 s.

#include <QLocale>
#include <QString>

#include <optional>

namespace projekt {

enum class Sequenzart { Ausgang, Funktion };

// The duration of code c in hundredths of a second.
int dauer_hundertstel(Sequenzart art, int code);
// The code of a duration given in millionths of a second (halves to the even neighbour).
// The result may lie outside 0..255; the caller checks it.
int dauer_code(Sequenzart art, long long mikrosekunden);
// The same from seconds: the value is taken to six decimals, exactly.
int dauer_code_sekunden(Sequenzart art, double sekunden);
// The codes the duration list offers: 1..255 (outputs), 1..249 (functions).
int dauer_code_max(Sequenzart art);
// "0,10 s": two decimals with the locale's separator, a blank and "s".
QString dauer_text(int hundertstel, const QLocale& locale);
// The list entry of a duration (code - 1).
int dauer_listenindex(Sequenzart art, double sekunden);

// A level byte (percent / 2) from a percentage; halves go to the even neighbour.
int pegel_byte(double prozent);

// A number of a file as the user may have written it: digits with "," or "." as the
// decimal separator, blanks around; nothing else. std::nullopt when it is no such number.
std::optional<double> strenge_zahl(const QString& text);

}  // namespace projekt
