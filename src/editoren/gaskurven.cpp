// The throttle-curve frame: the tab of curve 1 or 2, the 40 point fields and the diagram
// pic_gas. A point is the output in percent at the input (i + 1) x 10 %.

#include "editoren/geaendert.h"
#include "editoren/motoren.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"

#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace editoren::motoren {

using hauptfenster::Hauptfenster;

namespace {

constexpr formular::Farbe kurvenfarbe = formular::rgb(0, 0, 255);

// The first field of the shown curve in txt_gas_v and txt_gas_r.
int erstes_feld(const Hauptfenster& h) { return h.xts_gaskurve.aktiver_tab() == 1 ? 10 : 0; }

// What the drawing reads from a field: its number, a non-number as 0.
double punkt(const formular::Textfeld& f) {
    const double p = projekt::fuehrende_zahl(f.text());
    return std::isfinite(p) ? p : 0;
}

double ganz(double v) { return std::nearbyint(v); }  // halves to the even neighbour

void feld_verbinden(Hauptfenster& h, formular::Textfeld& f) {
    // Set from a key press until that key is released: then the text is normalised.
    // A change by the user without a key (pasted from the field's menu, dropped) is
    // normalised at once; a text set from code stays as it is.
    auto taste_unten = std::make_shared<bool>(false);
    f.bei_zeichen = [](int& z) {
        if (z != formular::taste::zurueck && (z < '0' || z > '9')) z = 0;
    };
    f.bei_taste_runter = [taste_unten](int&, int) { *taste_unten = true; };
    f.bei_taste_hoch = [&h, &f, taste_unten](int&, int) {
        *taste_unten = false;
        f.set_text(gaskurvenpunkt(f.text()));
        gaskurve_zeichnen(h);
    };
    f.bei_aenderung = [&h, &f, taste_unten] {
        als_geaendert_markieren(h);
        if (*taste_unten || !f.benutzer_eingabe() || h.zustand.laden_aktiv) return;
        const QString normal = gaskurvenpunkt(f.text());
        if (normal == f.text()) return;
        f.set_text(normal);
        gaskurve_zeichnen(h);
    };
}

}  // namespace

QString gaskurvenpunkt(const QString& text) {
    static const QRegularExpression ziffern(QStringLiteral(R"(^\s*(\d+))"));
    const auto m = ziffern.match(text);
    if (!m.hasMatch()) return QStringLiteral("0");
    QString z = m.captured(1);
    qsizetype i = 0;
    while (i + 1 < z.size() && z[i] == u'0') ++i;
    z = z.mid(i);
    // Four digits and more without leading zeros are above 100 anyway.
    if (z.size() > 3) return QStringLiteral("100");
    return QString::number(std::min(z.toInt(), 100));
}

void gaskurve_umschalten(Hauptfenster& h) {
    const bool zwei = h.xts_gaskurve.aktiver_tab() == 1;
    auto& k = h.konfig;
    for (int i = 0; i < 20; ++i) {
        k.txt_gas_v[i].set_visible((i >= 10) == zwei);
        k.txt_gas_r[i].set_visible((i >= 10) == zwei);
    }
    gaskurve_zeichnen(h);
}

void gaskurve_zeichnen(Hauptfenster& h) {
    auto& k = h.konfig;
    auto& b = *k.pic_gas;
    b.leeren();
    const double rechts = ganz(b.skala_breite() - 100), unten = ganz(b.skala_hoehe() - 100);
    const double mx = ganz(100 + (rechts - 100) / 2), my = ganz(100 + (unten - 100) / 2);
    const double dx = (rechts - 100) / 200, dy = (unten - 100) / 200;
    const formular::Farbe vorn = b.vordergrund() == formular::keine_farbe ? formular::rgb(0, 0, 0) : b.vordergrund();

    b.linie(mx, unten, mx, 100, vorn, 2);
    b.linie(100, my, rechts, my, vorn, 2);
    for (int s = 1; s <= 9; ++s)
        for (int seite : {1, -1}) {
            const double x = mx + seite * s * 10 * dx;
            b.linie(x, my - 50, x, my + 60, vorn, 1);
        }
    // Forward in the upper right quadrant, reverse mirrored into the lower left.
    const int erstes = erstes_feld(h);
    for (int seite : {1, -1}) {
        auto& felder = seite == 1 ? k.txt_gas_v : k.txt_gas_r;
        double x = mx, y = my;
        for (int i = 0; i < 10; ++i) {
            const double nx = mx + seite * 10 * (i + 1) * dx;
            const double ny = my - seite * punkt(felder[erstes + i]) * dy;
            b.linie(x, y, nx, ny, kurvenfarbe, 1);
            x = nx;
            y = ny;
        }
    }
    formular::Schrift s = b.schrift();
    s.groesse = 8;
    b.text(ganz(mx - 70 * dx), ganz(my + 5 * dy), h.text(148), s, vorn);
    b.text(ganz(mx + 40 * dx), ganz(my - 17 * dy), h.text(147), s, vorn);
}

void gaskurven_verbinden(Hauptfenster& h) {
    h.xts_gaskurve.bei_wechsel = [&h](int) { gaskurve_umschalten(h); };
    for (auto* felder : {&h.konfig.txt_gas_v, &h.konfig.txt_gas_r})
        for (auto& [i, f] : *felder) feld_verbinden(h, *f);
}

}  // namespace editoren::motoren
