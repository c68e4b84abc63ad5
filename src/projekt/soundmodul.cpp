/*
 * Small helpers shared by the project code: splitting paths at "\" or "/", comma and line-break
 * conversions for file texts, a temporary folder for the process, a number reader for texts with
 * units that ignores the locale, and a drive query that fills the three laufwerk_ globals.
 * Services come from formular::dienste(). Without a waiter, warten only processes pending events
 * once; without a drive service, laufwerk_daten records a default-constructed Laufwerksangaben.
 */
#include "projekt/soundmodul.h"

#include "formular/dienste.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace projekt {

QString laufwerk_typ;
QString laufwerk_name;
double laufwerk_groesse = 0;

void warten(double sekunden) {
    if (auto* w = formular::dienste().warter) {
        w->warten(sekunden);
        return;
    }
    QCoreApplication::processEvents();
}

// The cast through uint16_t keeps the two's-complement bits, so -1 gives 255 for both bytes, and
// 0x1234 gives 0x34 and 0x12.
int lo_byte(std::int16_t wert) { return int(std::uint16_t(wert) & 0xFF); }

int hi_byte(std::int16_t wert) { return int((std::uint16_t(wert) >> 8) & 0xFF); }

// Whichever separator comes last wins: "C:/a\b.wav" splits into "C:/a\" and "b.wav".
static int letzter_trenner(const QString& pfad) {
    return std::max(pfad.lastIndexOf(QLatin1Char('\\')), pfad.lastIndexOf(QLatin1Char('/')));
}

QString pfad_von(const QString& pfad) {
    int i = letzter_trenner(pfad);
    return i < 0 ? QString() : pfad.left(i + 1);
}

QString dateiname_von(const QString& pfad) {
    int i = letzter_trenner(pfad);
    return i < 0 ? pfad : pfad.mid(i + 1);
}

QString komma_zu_punkt(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("0");
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// Each CR LF pair becomes character 25, so a text of several lines fits on one line of the file. A
// lone CR or LF is left unchanged, and decoding turns every character 25 back into CR LF.
QString zeilenumbruch_kodieren(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(QChar(25)));
    return t;
}

QString zeilenumbruch_dekodieren(const QString& text) {
    QString t = text;
    t.replace(QChar(25), QStringLiteral("\r\n"));
    return t;
}

QString sonderordner(int csidl) {
    if (csidl == csidl_programme) return formular::dienste().programme_ordner;
    return QString();
}

// The folder is created on the first call and removed by QTemporaryDir at program exit. If its
// creation failed, every call returns an empty string.
QString temp_pfad() {
    static std::unique_ptr<QTemporaryDir> ordner;
    if (!ordner) ordner = std::make_unique<QTemporaryDir>();
    if (!ordner->isValid()) return QString();
    QString p = ordner->path();
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

// Blanks and every 's' and 'm' are removed. The first point (else the first comma) marks the
// decimals, all separators are dropped, and the integer is divided by 10 to the power of the count
// of characters after the separator: "1,500 ms" becomes "1500" / 1000 = 1.5.
double zahl_aus_text(const QString& text) {
    QString t = text.isEmpty() ? QStringLiteral("0") : text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('s'));
    t.remove(QLatin1Char('m'));
    int trenner = t.indexOf(QLatin1Char('.'));
    if (trenner < 0) trenner = t.indexOf(QLatin1Char(','));
    double teiler = 1;
    if (trenner >= 0) {
        int n = int(t.size()) - trenner - 1;
        for (int i = 0; i < n; ++i) teiler *= 10;
    }
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('.'));
    // Locale-free: sign, digits, optional exponent; the rest is ignored.
    QByteArray a = t.toLatin1();
    int i = 0;
    QByteArray zahl;
    if (i < a.size() && (a[i] == '+' || a[i] == '-')) zahl += a[i++];
    int ziffern = 0;
    while (i < a.size() && a[i] >= '0' && a[i] <= '9') {
        zahl += a[i++];
        ++ziffern;
    }
    if (ziffern == 0) return 0;
    if (i < a.size() && (a[i] == 'e' || a[i] == 'E')) {
        int j = i + 1;
        QByteArray exp = "e";
        if (j < a.size() && (a[j] == '+' || a[j] == '-')) exp += a[j++];
        int ez = 0;
        while (j < a.size() && a[j] >= '0' && a[j] <= '9') {
            exp += a[j++];
            ++ez;
        }
        if (ez > 0) zahl += exp;
    }
    // The text passed to strtod holds no decimal point, so its locale cannot change the result.
    return std::strtod(zahl.constData(), nullptr) / teiler;
}

QString laufwerkstyp_name(int typ) {
    static const char* namen[] = {"Missing", "Unknown", "Removable", "Fixed",
                                  "Remote",  "CDRom",   "RAMDisk"};
    return (typ >= 0 && typ <= 6) ? QString::fromLatin1(namen[typ]) : QStringLiteral("Unknown");
}

bool ist_laufwerksbuchstabe(const QString& laufwerk) {
    return (laufwerk.size() == 1 && laufwerk[0].isLetter()) ||
           (laufwerk.size() >= 2 && laufwerk[0].isLetter() && laufwerk[1] == QLatin1Char(':'));
}

void laufwerk_daten(const QString& laufwerk) {
    // A drive letter names the root "X:\"; anything longer is taken as a mount root.
    // An empty argument asks for the root ":\" and finds nothing, as a missing letter does.
    const bool buchstabe = laufwerk.isEmpty() || ist_laufwerksbuchstabe(laufwerk);
    // Only the letter of a letter form is kept, so "E:\Sounds" asks for "E:\".
    QString wurzel = buchstabe ? laufwerk.left(1) + QStringLiteral(":\\") : laufwerk;
    formular::Laufwerksangaben a;
    if (auto* d = formular::dienste().laufwerke) a = d->angaben(wurzel);
    laufwerk_typ = laufwerkstyp_name(a.typ);
    laufwerk_name = a.name;
    laufwerk_groesse = a.groesse;
}

}  // namespace projekt
