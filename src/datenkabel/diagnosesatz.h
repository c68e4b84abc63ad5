#pragma once
// The controller's status record: 256 bytes, the reply to the status commands 0x02 and
// 0x03, the unit of a diagnosis recording and of the card's diagnose.dat. A pure decoder
// turns one record into the texts and lamps the diagnosis window shows.
//
// A record comes from outside: a short one is read as if padded with zero bytes, a long
// one only up to byte 255, and every byte value gives some text.

#include "formular/steuerelement.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace datenkabel {

inline constexpr int diagnosesatz_laenge = 256;
inline constexpr formular::Farbe lampe_an = formular::rgb(0, 255, 0);
inline constexpr formular::Farbe lampe_aus = formular::rgb(192, 192, 192);

// One proportional channel. An empty optional leaves what the window shows.
struct Kanalanzeige {
    // Channels 9..16 exist only when the record says so; otherwise they are disabled,
    // their mode emptied and their other texts kept.
    bool vorhanden = true;
    std::optional<QString> puls;      // "1,500 ms", also the text in the bar
    int balken_prozent = 0;           // 0..100
    std::optional<QString> neutral;   // "1,500 ms"
    std::optional<QString> neutral_tooltip;
    std::optional<QString> wert;      // "-37"; "" when the channel serves a nautic switch
    std::optional<QString> modus;     // "N".."D", or the mode byte as a number
    bool modus_sichtbar = true;
};

struct Motoranzeige {
    QString spannung, sollwert, istwert, pwm, brems_pwm;
};

struct Diagnoseanzeige {
    std::array<Kanalanzeige, 16> kanal;
    std::array<QString, 4> servo;
    QString temperatur, poti, akku, ausgangsstrom, lautstaerke, akkuschwelle;
    QString firmware;
    QString geschwindigkeit;
    std::array<QString, 3> tabelle;  // throttle-table position, bytes 69 and 73
    QString hysterese;
    QString geschwindigkeit2;        // byte 72
    std::array<QString, 4> sound_nr;
    std::array<bool, 16> ausgang{};
    std::array<Motoranzeige, 2> motor;     // motors 1 and 2
    std::array<QString, 2> motor34_pwm;    // motors 3 and 4
    std::array<QString, 2> motor34_strom;
    bool lastregelung = false;
    bool handbremse = false;
    QString fehlercode;

    // Nautic or switch display.
    enum class Unten { Nautic, Schalter, Nichts };
    Unten unten = Unten::Nichts;
    QString nautic_text;     // the listing of the nautic block (shown only on request)
    QString schalter_text;   // the 64 switch states
};

// Reads the record; byte n of it is satz[n] (byte 0, the echo, is not used). Number texts
// use the given decimal separator.
Diagnoseanzeige diagnosesatz_lesen(const QByteArray& satz, QChar dezimal = QLatin1Char(','));

// Formatting shared with the window: a whole-number fraction zaehler / nenner shown with
// at least ganz integer digits and nach decimals, halves away from zero, exactly.
QString festkomma(std::int64_t zaehler, std::int64_t nenner, int ganz, int nach, QChar dezimal);
// v / 750 ms with three decimals.
QString ms_text(std::int64_t v, QChar dezimal);
// The bar's share of a pulse-width text ("1,500 ms"): (ms - 1) x 100 rounded, 0..100.
int balken_prozent(const QString& puls_text);

}  // namespace datenkabel
