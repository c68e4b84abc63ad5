/*
 * Turns the current configuration into a flat list of print items, each with a line number, a
 * column in millimetres, a text and a style, and passes them to the print service. Druckliste
 * keeps the current line and appends items; each section is a blank line, a heading and its rows.
 * The content follows a fixed order: header, free proportional channels, Nautic modules, TRUPO,
 * used multi-functions, the sixteen outputs and the project note.
 */
#include "hauptfenster/funktionsbelegung.h"

#include "editoren/kanaele.h"
#include "hauptfenster/hauptfenster.h"
#include "sound/soundseite.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <exception>
#include <functional>

namespace hauptfenster {

namespace {

using formular::Druckposten;
using Stil = formular::Druckposten::Stil;

class Druckliste {
public:
    // An item whose text cannot be had (a control missing) is left out; the rest goes on.
    void text(double x, const std::function<QString()>& quelle, Stil stil = Stil::Normal) {
        // quelle runs right here, before text returns, so the lambdas below may capture loop
        // variables by reference. A failing quelle drops only its own item; zeilenende still
        // advances the line.
        try {
            posten.push_back({zeile, x, quelle(), stil});
        } catch (const std::exception&) {
        }
    }
    void zeilenende() { ++zeile; }
    // A blank line, the heading, and the line after it.
    void abschnitt(const QString& ueberschrift) {
        zeile += 1;
        text(druckspalte::text, [&] { return ueberschrift; }, Stil::Ueberschrift);
        zeilenende();
    }
    int zeile = 0;
    std::vector<Druckposten> posten;
};

// A missing box counts as off, because kaesten[i] is read only when hat(i) holds.
bool an(const formular::Steuerfeld<formular::Kontrollkasten>& kaesten, int i) {
    return kaesten.hat(i) && kaesten[i].ist_an();
}

}  // namespace

std::vector<Druckposten> funktionsbelegung_posten(const Hauptfenster& h, const QDate& datum) {
    const auto& k = h.konfig;
    // The picker numbers form one range: Nautic 1 uses 6..29, Nautic 2 30..53, TRUPO 54..83,
    // channels 3..16 use 96..263 and the multi-functions 264..275.
    auto funktion = [&k](int picker) { return [&k, picker] { return k.uctr_funktion[picker].funktion(); }; };
    auto T = [&h](int nr) { return h.text(nr); };
    Druckliste d;

    d.text(druckspalte::text, [&] { return h.tonarix_version; }, Stil::Fett);
    d.text(druckspalte::datum, [&] { return QLocale::system().toString(datum, QLocale::ShortFormat); }, Stil::Fett);
    d.zeilenende();
    d.zeilenende();
    d.text(druckspalte::text,
           [&] { return T(444) + " " + QDir::toNativeSeparators(h.zustand.projektdatei); }, Stil::Fett);
    d.zeilenende();

    // The channels the channel page offers: Prop #3..#8, with a bus receiver up to #16. A
    // channel another consumer holds (Nautic, TRUPO, a control pad, the Bluetooth
    // controller, a channel list) is left out: its pickers do nothing then.
    const bool nautic1 = an(k.chk_cv005, 4), trupo = an(k.chk_cv005, 1), nautic2 = an(k.chk_cv008, 3);
    const bool bus = an(k.chk_cv476, 0) || an(k.chk_cv476, 1) || an(k.chk_cv476, 2);
    const char* const buchstaben[] = {" A ", " B ", " C ", " D "};
    for (int c = 3; c <= (bus ? 16 : 8); ++c) {
        if (!editoren::kanaele::prop_kanal_frei(h, c)) continue;
        d.abschnitt(T(95) + QString::number(c));
        // Twelve pickers per channel, in three groups of four lettered A to D. For example, p = 6
        // is group 1, letter C, with caption T(344) C T(346), and picker 12*c + 66, which is 102
        // for channel 3.
        for (int p = 0; p < 12; ++p) {
            const int gruppe = p / 4;
            d.text(druckspalte::text, [&] {
                return T(343 + gruppe) + buchstaben[p % 4] + T(gruppe == 0 ? 352 : 346) + ":";
            });
            d.text(druckspalte::funktion, funktion(12 * c + 60 + p));
            d.zeilenende();
        }
    }

    for (int modul : {1, 2}) {
        if (!(modul == 1 ? nautic1 : nautic2)) continue;
        const auto& labels = modul == 1 ? h.Label4 : h.Label6;
        const auto& memory = modul == 1 ? k.chk_nautic_memory : k.chk_nautic2_memory;
        d.abschnitt(T(225) + " " + T(38) + " " + QString::number(modul) + " (" + T(214) +
                    (modul == 1 ? "#5)" : "#6)"));
        // Row j maps to picker 6 + j for module 1 and 30 + j for module 2. The memory column gets
        // text only where that row's memory box is on.
        for (int j = 0; j < 24; ++j) {
            // Only the rows the chosen module type has.
            if (!labels.hat(j) || !labels[j].visible()) continue;
            d.text(druckspalte::text, [&] { return labels[j].caption(); });
            if (an(memory, j)) d.text(druckspalte::memory, [&] { return T(346); });
            d.text(druckspalte::funktion, funktion((modul == 1 ? 6 : 30) + j));
            d.zeilenende();
        }
    }

    if (trupo) {
        d.abschnitt(T(359) + " (" + T(214) + "#5)");
        for (int r = 0; r < 30; ++r) {
            // Row 15 starts a second block of fifteen, after an empty line.
            if (r == 15) d.zeilenende();
            d.text(druckspalte::text, [&] { return k.lab_trupo[r].caption(); });
            d.text(druckspalte::funktion, funktion(54 + r));
            d.zeilenende();
        }
    }

    for (int m = 1; m <= 4; ++m) {
        const int erster = 264 + 3 * (m - 1);
        bool belegt = false;
        // A multi-function gets a section only if one of its three pickers exists and holds a
        // function number other than 0.
        for (int f = 0; f < 3; ++f)
            belegt = belegt || (k.uctr_funktion.hat(erster + f) && k.uctr_funktion[erster + f].funktion_nr() != 0);
        if (!belegt) continue;
        d.abschnitt(T(606) + " " + QString::number(m));
        for (int f = 1; f <= 3; ++f) {
            d.text(druckspalte::text, [&] { return T(607) + " " + QString::number(f) + ":"; });
            d.text(druckspalte::funktion, funktion(erster + f - 1));
            d.zeilenende();
        }
    }

    d.abschnitt(T(223));
    for (int j = 0; j < 16; ++j) {
        d.text(druckspalte::text, [&] { return k.lab_ausgang[j].caption(); });
        d.text(druckspalte::funktion, [&] { return k.cmb_ausgang[j].text(); });
        d.zeilenende();
    }

    const QString notiz = h.txt_projektnotiz.text();
    if (!notiz.isEmpty()) {
        d.abschnitt(T(21));
        // CRLF is tried before a lone CR or LF, so a Windows line break yields one line rather
        // than an extra empty one. Empty note lines still take up a line.
        static const QRegularExpression zeilenumbruch(QStringLiteral("\r\n|\r|\n"));
        for (const QString& zeile : notiz.split(zeilenumbruch)) {
            d.text(druckspalte::text, [&] { return zeile; });
            d.zeilenende();
        }
    }
    return std::move(d.posten);
}

void funktionsbelegung_drucken(Hauptfenster& h) {
    sound::beschriftungen_aktualisieren(h);
    auto* drucker = formular::dienste().drucker;
    if (!drucker) return;
    drucker->drucken(h.tonarix_version, funktionsbelegung_posten(h, QDate::currentDate()));
}

}  // namespace hauptfenster
