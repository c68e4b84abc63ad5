/*
 * Decodes one controller status record into the texts and lamp states of the diagnosis window.
 * Satz reads the bytes, treating any position past the record's end as zero. festkomma turns an
 * integer fraction into text with exact rounding, and ms_text and balken_prozent build on it for
 * pulse widths. diagnosesatz_lesen walks the channels, servos, sensors, motors and the nautic or
 * switch block. It fills one Diagnoseanzeige and keeps no state between calls.
 */
#include "datenkabel/diagnosesatz.h"

#include <cstdlib>

namespace datenkabel {

namespace {

// Multi-byte values are big-endian: bytes 0x05, 0xDC at i, i+1 give u16 1500, and 0xFF, 0xFF give
// s16 -1. Bytes past 255 are cut off, so indices up to 255 are the only ones that ever read real
// data.
class Satz {
public:
    explicit Satz(const QByteArray& b) : b_(b.left(diagnosesatz_laenge)) {}
    int u8(int i) const { return i < b_.size() ? int(std::uint8_t(b_[i])) : 0; }
    // Reinterprets the byte as two's complement: 200 becomes -56.
    int s8(int i) const { return int(std::int8_t(std::uint8_t(u8(i)))); }
    int u16(int i) const { return (u8(i) << 8) | u8(i + 1); }
    int s16(int i) const { return int(std::int16_t(std::uint16_t(u16(i)))); }
    bool bit(int i, int n) const { return (u8(i) >> n) & 1; }

private:
    QByteArray b_;
};

// Constants of the controller's scaling, in units of 10^-9.
constexpr std::int64_t volt_je_stufe = 17888563;      // 0.017888563 V
constexpr std::int64_t ampere_je_stufe = 146627566;   // 0.146627566 A
constexpr std::int64_t milliard = 1000000000;

QString zahl(std::int64_t v) { return QString::number(v); }

// Mode bytes above 4 give an empty text, which the caller treats as "leave the shown mode as it
// is".
QString modus_buchstabe(int m) {
    static const char* const buchstaben[] = {"N", "A", "B", "C", "D"};
    return m >= 0 && m <= 4 ? QString::fromLatin1(buchstaben[m]) : QString();
}

}  // namespace

// A negative denominator is moved into the numerator so the rounding always divides by a positive
// number. Example: festkomma(1125, 750, 1, 3) gives gerundet (2250000 + 750) / 1500 = 1500, shown
// as "1,500". For -1/10 with no decimals the result rounds to 0, and no minus sign is printed.
QString festkomma(std::int64_t zaehler, std::int64_t nenner, int ganz, int nach, QChar dezimal) {
    if (nenner < 0) {
        zaehler = -zaehler;
        nenner = -nenner;
    }
    std::int64_t skala = 1;
    for (int i = 0; i < nach; ++i) skala *= 10;
    const bool negativ = zaehler < 0;
    const std::int64_t betrag = negativ ? -zaehler : zaehler;
    // Halves away from zero: (2 |z| s + n) / 2n.
    const std::int64_t gerundet = (2 * betrag * skala + nenner) / (2 * nenner);
    QString ganzteil = QString::number(gerundet / skala);
    while (ganzteil.size() < ganz) ganzteil.prepend(QLatin1Char('0'));
    QString t = (negativ && gerundet != 0 ? QStringLiteral("-") : QString()) + ganzteil;
    if (nach > 0) {
        // The remainder is zero-padded to nach digits, so gerundet 1005 with skala 1000 gives
        // "1,005" rather than "1,5".
        QString rest = QString::number(gerundet % skala);
        while (rest.size() < nach) rest.prepend(QLatin1Char('0'));
        t += dezimal + rest;
    }
    return t;
}

// The controller counts pulse widths in 1/750 ms steps, so 1125 becomes "1,500 ms".
QString ms_text(std::int64_t v, QChar dezimal) { return festkomma(v, 750, 1, 3, dezimal) + QStringLiteral(" ms"); }

// Reads the leading number as whole thousandths. For "1,500 ms" the digits give 1500 with three
// decimals. "1,5" gives 15 and is then scaled up twice to 1500.
int balken_prozent(const QString& puls_text) {
    // The number at the start, a decimal comma read as a point, in thousandths.
    std::int64_t tausendstel = 0;
    int nachkomma = -1;
    for (QChar c : puls_text) {
        if (c.isDigit()) {
            if (nachkomma < 0) {
                tausendstel = tausendstel * 10 + c.digitValue();
                // Stops the integer part from growing without bound. The result is clamped to 100
                // anyway.
                if (tausendstel > 1000000000) break;
            } else if (nachkomma < 3) {
                tausendstel = tausendstel * 10 + c.digitValue();
                ++nachkomma;
            }
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && nachkomma < 0) {
            nachkomma = 0;
        } else {
            break;
        }
    }
    for (int i = std::max(nachkomma, 0); i < 3; ++i) tausendstel *= 10;
    // (ms - 1) x 100 = (t - 1000) / 10, halves to the even neighbour.
    const std::int64_t z = tausendstel - 1000;
    // Pulses at or below 1 ms give an empty bar.
    if (z <= 0) return 0;
    std::int64_t p = z / 10;
    const std::int64_t r = z % 10;
    // z = 15 rounds up to 2 because 1 is odd, while z = 25 stays at 2.
    if (r > 5 || (r == 5 && (p % 2) == 1)) ++p;
    // 2,000 ms gives exactly 100, and 2,500 ms would give 150, so the bar is clamped.
    return int(std::min<std::int64_t>(p, 100));
}

Diagnoseanzeige diagnosesatz_lesen(const QByteArray& daten, QChar dez) {
    const Satz s(daten);
    Diagnoseanzeige a;

    const bool kanal5_nautic = s.bit(151, 4);
    const bool kanal6_nautic = s.bit(154, 3);
    const bool kanal5_spezial = s.bit(162, 6);
    const bool kanal6_spezial = s.bit(162, 7);
    // Any of the low three bits of byte 162 switches channels 9..16 on.
    const bool kanaele_9_16 = (s.u8(162) & 7) != 0;

    // Channel 7 uses pulse 165, neutral 195 and mode 215. Channel 16 uses 183, 213 and 224.
    // Channels 1 and 2 have no mode byte.
    for (int c = 1; c <= 16; ++c) {
        Kanalanzeige& k = a.kanal[size_t(c - 1)];
        int puls, neutral, modus = -1;
        if (c <= 6) {
            puls = 5 + 2 * (c - 1);
            neutral = 25 + 2 * (c - 1);
            if (c >= 3) modus = 38 + (c - 3);
        } else {
            puls = 165 + 2 * (c - 7);
            neutral = 195 + 2 * (c - 7);
            modus = 215 + (c - 7);
        }
        // The mode is set to an empty text, not left unset, so the window clears it. The other
        // texts stay unset, so the window keeps them.
        if (c >= 9 && !kanaele_9_16) {
            k.vorhanden = false;
            k.modus = QString();
            continue;
        }
        k.puls = ms_text(s.u16(puls), dez);
        k.balken_prozent = balken_prozent(*k.puls);
        k.neutral = ms_text(s.u16(neutral), dez);
        // Channels 1 and 2 carry 16-bit signed values at 17 and 19. The others carry signed bytes
        // at 21..24 and 185..194.
        if (c == 1) {
            k.wert = zahl(s.s16(17));
        } else if (c == 2) {
            k.wert = zahl(s.s16(19));
        } else if (c <= 6) {
            k.wert = zahl(s.s8(21 + (c - 3)));
        } else {
            k.wert = zahl(s.s8(185 + (c - 7)));
        }
        if (modus >= 0) {
            const bool spezial = (c == 5 && kanal5_spezial) || (c == 6 && kanal6_spezial);
            // In special mode, channels 5 and 6 show the raw mode number, and their tooltip shows
            // two widths read from 234 or 238.
            if (spezial) {
                k.modus = zahl(s.u8(modus));
                const int b = c == 5 ? 234 : 238;
                k.neutral_tooltip = festkomma(s.u16(b), 750, 1, 3, dez) + QStringLiteral(" / ") +
                                    festkomma(s.s16(b + 2), 750, 1, 3, dez) + QStringLiteral(" ms");
            } else {
                const QString m = modus_buchstabe(s.u8(modus));
                if (!m.isEmpty()) k.modus = m;
            }
        }
        // This runs after the value and mode are filled in, so a nautic channel always ends up
        // blank with its mode hidden.
        if ((c == 5 && kanal5_nautic) || (c == 6 && kanal6_nautic)) {
            k.wert = QString();
            k.modus_sichtbar = false;
        }
    }
    // These overwrite any tooltip the loop left for channels 1 and 2.
    a.kanal[0].neutral_tooltip = festkomma(s.s16(44), 750, 1, 3, dez) + QStringLiteral(" - ") +
                                 festkomma(s.u16(42), 750, 1, 3, dez) + QStringLiteral(" ms");
    a.kanal[1].neutral_tooltip = festkomma(s.s16(48), 750, 1, 3, dez) + QStringLiteral(" - ") +
                                 festkomma(s.u16(46), 750, 1, 3, dez) + QStringLiteral(" ms");

    for (int i = 0; i < 4; ++i) a.servo[size_t(i)] = ms_text(s.u16(52 + 2 * i), dez);
    // 20 + (726 - v) / 1.67 - 4 = ((726 - v) 100 + 16 x 167) / 167
    a.temperatur = festkomma((726 - std::int64_t(s.u16(60))) * 100 + 16 * 167, 167, 1, 0, dez) +
                   QStringLiteral("\u00B0 C");
    // 680 steps read as 6800 / 68 = 100 %.
    a.poti = festkomma(std::int64_t(s.u16(62)) * 10, 68, 1, 0, dez) + QStringLiteral(" %");
    // 700 steps × 0.017888563 V = 12.52 V, shown as "12,5 V".
    a.akku = festkomma(std::int64_t(s.u16(64)) * volt_je_stufe, milliard, 1, 1, dez) + QStringLiteral(" V");
    a.akkuschwelle = festkomma(std::int64_t(s.u16(116)) * volt_je_stufe, milliard, 1, 1, dez) + QStringLiteral(" V");
    a.fehlercode = zahl(s.u8(115));
    a.ausgangsstrom = festkomma(std::int64_t(s.u8(66)) * ampere_je_stufe, milliard, 1, 2, dez) + QStringLiteral(" A");
    // The version's characters as the controller sends them.
    const auto zeichen = [&](int i) { return QChar(char16_t(s.u8(i))); };
    // Byte 0 is the echo, so the version starts at byte 1, with a dot after its first character.
    a.firmware = QString(zeichen(1)) + QLatin1Char('.') + zeichen(2) + zeichen(3) + zeichen(4);
    // 240 gives 100 %, 100 gives 0 %, and smaller bytes give negative percentages.
    a.lautstaerke = festkomma((std::int64_t(s.u8(67)) - 100) * 100, 140, 1, 0, dez) + QStringLiteral(" %");
    a.geschwindigkeit = zahl(s.u8(68));
    a.tabelle = {zahl(s.u8(70)), zahl(s.u8(69)), zahl(s.u8(73))};
    a.hysterese = zahl(s.u8(71));
    // Values above 127 fold back: 200 shows as 55 and 255 as 0.
    a.geschwindigkeit2 = zahl(s.u8(72) <= 127 ? s.u8(72) : 255 - s.u8(72));
    for (int i = 0; i < 4; ++i) a.sound_nr[size_t(i)] = zahl(s.u8(74 + i));
    for (int i = 0; i < 16; ++i) a.ausgang[size_t(i)] = s.u8(78 + i) != 0;

    // Motor 1 uses bytes 94..103 and motor 2 uses 104..113.
    for (int m = 0; m < 2; ++m) {
        const int b = 94 + 10 * m;
        Motoranzeige& mo = a.motor[size_t(m)];
        mo.spannung = zahl(s.u16(b));
        mo.sollwert = zahl(s.s16(b + 2));
        // The controller sends the actual value's magnitude; a negative set value gives it
        // its sign, one step further out.
        const std::int64_t ist = s.u16(b + 4);
        // Set value "-20" with actual 30 shows "-31".
        mo.istwert = mo.sollwert.contains(QLatin1Char('-')) ? QStringLiteral("-") + zahl(ist + 1) : zahl(ist);
        // PWM is in tenths of a percent (500 gives "50,0 %"). Brake PWM is in twentieths (500
        // gives "25,0 %").
        mo.pwm = festkomma(s.s16(b + 6), 10, 1, 1, dez) + QStringLiteral(" %");
        mo.brems_pwm = festkomma(s.s16(b + 8), 20, 1, 1, dez) + QStringLiteral(" %");
    }
    for (int m = 0; m < 2; ++m) {
        // Motors 3 and 4 send whole percent as a signed byte, always shown with a ",0" decimal.
        // Their currents come from bytes 242 and 243.
        a.motor34_pwm[size_t(m)] = festkomma(s.s8(118 + m), 1, 1, 1, dez) + QStringLiteral(" %");
        a.motor34_strom[size_t(m)] =
            festkomma(std::int64_t(s.u8(242 + m)) * ampere_je_stufe, milliard, 1, 2, dez) + QStringLiteral(" A");
    }
    a.lastregelung = s.bit(114, 0);
    a.handbremse = s.bit(114, 3);

    // The nautic display wins over the switch display. With neither, unten stays Nichts and both
    // texts stay empty.
    if (kanal5_nautic || kanal6_nautic) {
        a.unten = Diagnoseanzeige::Unten::Nautic;
        const auto drei = [&](int i) { return QStringLiteral("%1 ").arg(s.u8(i), 3, 10, QLatin1Char('0')); };
        QString t;
        // Bytes 120..139 are printed as zero-padded three-digit numbers. The four labelled pairs
        // that follow come from bytes 140..147.
        for (int i = 120; i <= 139; ++i) t += drei(i);
        t += QStringLiteral("\r\n\r\n");
        const char* const namen[] = {"S: ", "O: ", "U: ", "B: "};
        for (int p = 0; p < 4; ++p) t += QString::fromLatin1(namen[p]) + drei(140 + 2 * p) + drei(141 + 2 * p);
        a.nautic_text = t;
    } else if (s.u8(225) == 1) {
        a.unten = Diagnoseanzeige::Unten::Schalter;
        QString t = QStringLiteral(
            "        1-10             11-20            21-30            31-40            41-50            "
            "51-60     61-64\r\n"
            "1234567890 1234567890 1234567890 1234567890 1234567890 1234567890 1234\r\n");
        // Switch i is bit i % 8 of byte 226 + i / 8, lowest bit first, so switch 9 is bit 0 of
        // byte 227. The space after every tenth switch lines the digits up under the header.
        for (int i = 0; i < 64; ++i) {
            t += s.bit(226 + i / 8, i % 8) ? QLatin1Char('1') : QLatin1Char('0');
            if (i % 10 == 9) t += QLatin1Char(' ');
        }
        a.schalter_text = t;
    }
    return a;
}

}  // namespace datenkabel
