// The gear diagram pic_fg: throttle (0 full reverse .. 255 full forward) across, the sound
// speed in percent up; the thresholds and speeds of the gears are dragged by their handles.

#include "editoren/fahrsound.h"
#include "editoren/grafiklabel.h"
#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace editoren::fahrsound {

using formular::Farbe;
using formular::rgb;
using hauptfenster::Hauptfenster;

namespace {

constexpr Farbe schwarz = rgb(0, 0, 0);
constexpr double griff_halb = 50;  // a handle is a square of 100 twips

// A field's value as the diagram reads it: its leading number, 0 when it holds none.
double feld(const Hauptfenster& h, int cv) { return projekt::fuehrende_zahl(h.konfig.txt_cv[cv].text()); }
double ganz(double v) { return std::nearbyint(v) + 0.0; }  // halves to even, never -0

// The hysteresis is a byte on the controller.
double hysterese(const Hauptfenster& h) { return std::clamp(ganz(feld(h, 11)), 0.0, 255.0); }

int vorwaerts_gaenge(const Hauptfenster& h) { return std::clamp(h.konfig.cmb_fg_vw->list_index() + 1, 1, 5); }
int rueckwaerts_gaenge(const Hauptfenster& h) { return std::clamp(h.konfig.cmb_fg_rw->list_index() + 1, 1, 5); }

class Zeichner {
public:
    explicit Zeichner(Hauptfenster& h)
        : h_(h), bild_(*h.konfig.pic_fg), d_(h.fg_diagramm),
          schrift_(grafikschrift(bild_.schrift(), formular::dienste().bildschirm_dpi_senkrecht, 8)) {}

    double x(double v) const { return d_.x0 + v * d_.kx; }
    double y(double p) const { return (300 - p) * d_.ky + d_.y0; }

    void text(double v, double p, const QString& t, double verschiebung = 0) {
        label_zeichnen(bild_, x(v) + verschiebung, y(p), t, 0, 8);
    }

    // A text's width in the picture's twips as the screen's font draws it (the pixel height
    // label_zeichnen gives it); without a measure, twelve throttle steps.
    double breite(const QString& t) const {
        const formular::Textmass* mass = formular::dienste().textmass;
        if (!mass) return 12 * d_.kx;
        formular::Schrift s = schrift_.schrift;
        s.groesse = schrift_.pixelhoehe * 72.0 / formular::dienste().bildschirm_dpi_senkrecht;
        return mass->breite(t, s);
    }
    // One line of those texts, with the room a font takes above and below its letters.
    double zeile() const {
        return double(std::lround(schrift_.pixelhoehe * 1.2 * 1440.0 / formular::dienste().bildschirm_dpi_senkrecht));
    }

    void zeichnen() {
        const double W = std::nearbyint(bild_.breite()), H = std::nearbyint(bild_.hoehe());
        // One row of gear names above the tops of the lines (310 %), and 500 twips below
        // 0 % for the direction names and arrows.
        const double kopf = zeile() + 10;
        d_.x0 = 500;
        d_.kx = std::nearbyint((W - 700) / 255);
        d_.ky = (H - 500 - kopf) / 310;
        d_.y0 = kopf + 10 * d_.ky;
        d_.griffe.clear();
        bild_.set_vordergrund(schwarz);

        const double N = feld(h_, 44);
        const int n = vorwaerts_gaenge(h_), m = rueckwaerts_gaenge(h_);
        auto vw = [&](int i) { return feld(h_, 15 + i); };  // forward threshold 1..4
        auto rw = [&](int i) { return feld(h_, 19 + i); };  // reverse threshold 1..4

        // Axes: 100 % across, ticks at 60, 200 and 300 %; the percentages end left of the
        // handles of a line that ends at full reverse.
        fg_linie_zeichnen(h_, -3, 100, 258, 100, schwarz);
        for (int p : {60, 200, 300}) fg_linie_zeichnen(h_, -3, p, 3, p, schwarz);
        for (int p : {60, 100, 200, 300}) {
            const QString t = QString::number(p) + QLatin1Char('%');
            label_zeichnen(bild_, std::max(0.0, d_.x0 - griff_halb - 15 - breite(t)), y(p + 10), t, 0, 8);
        }

        // Neutral.
        const Farbe gruen = rgb(0, 255, 0);
        fg_linie_zeichnen(h_, N, 310, N, 40, gruen);
        bild_.set_vordergrund(gruen);
        text(N - 1, 33, QStringLiteral("0"), -4);
        bild_.set_vordergrund(schwarz);

        // Forward thresholds and gear names, the red end at full forward.
        std::vector<std::pair<double, QString>> namen;  // middle of the gear, name
        auto name = [&namen](double links, double rechts, int g) {
            namen.emplace_back((links + rechts) / 2, QStringLiteral("FG") + QString::number(g));
        };
        for (int i = 1; i <= n - 1; ++i) fg_linie_zeichnen(h_, vw(i), 310, vw(i), 40, rgb(247, 8 * (i - 1), 0));
        if (n == 1) {
            name(N, 255, 1);
        } else {
            for (int g = 1; g <= n; ++g) name(g == 1 ? N : vw(g - 1), g == 5 ? 255 : vw(g), g);
        }
        fg_linie_zeichnen(h_, 255, 310, 255, 40, rgb(255, 0, 0));

        // Reverse, mirrored; one reverse gear close to full reverse has no room for its name.
        for (int i = 1; i <= m - 1; ++i) fg_linie_zeichnen(h_, rw(i), 310, rw(i), 40, rgb(239, 8 * (i - 1), 0));
        if (m == 1) {
            if (N / 2 - 6 > 0) name(N, 0, 1);
        } else {
            for (int g = 1; g <= m; ++g) name(g == 1 ? N : rw(g - 1), g == 5 ? 0 : rw(g), g);
        }
        fg_linie_zeichnen(h_, 0, 310, 0, 40, rgb(255, 0, 0));
        namen_setzen(std::move(namen), W);

        // Speed lines, reverse first: forward handles lie over reverse ones.
        for (int g = 1; g <= m; ++g) {
            const double von = g == 1 ? N : rw(g - 1), bis = g == m ? 0 : rw(g);
            const int cv = 34 + 2 * (g - 1);
            fg_linie_zeichnen(h_, von, feld(h_, cv), bis, feld(h_, cv + 1), rgb(0, 8 * (g - 1), 247));
        }
        for (int g = 1; g <= n; ++g) {
            const double von = g == 1 ? N : vw(g - 1), bis = g == n ? 255 : vw(g);
            const int cv = 24 + 2 * (g - 1);
            fg_linie_zeichnen(h_, von, feld(h_, cv), bis, feld(h_, cv + 1), rgb(0, 8 * (g - 1), 255));
        }

        // The controller's live position while the diagnosis runs.
        if (h_.diagnose_aktiv) {
            bool ok = false;
            const int live = h_.fg_live_position.trimmed().toInt(&ok);
            if (ok && live >= 0 && live <= 255) fg_linie_zeichnen(h_, live, 310, live, 40, rgb(255, 255, 0));
        }

        // Centre tick, direction names and arrows below the axis.
        fg_linie_zeichnen(h_, 127, 90, 127, 110, schwarz);
        text(40, 10, h_.text(148));
        text(185, 10, h_.text(147));
        fg_linie_zeichnen(h_, 110, -18, 0, -18, schwarz);
        fg_linie_zeichnen(h_, 5, -8, 0, -18, schwarz);
        fg_linie_zeichnen(h_, 5, -28, 0, -18, schwarz);
        fg_linie_zeichnen(h_, 143, -18, 255, -18, schwarz);
        fg_linie_zeichnen(h_, 250, -8, 255, -18, schwarz);
        fg_linie_zeichnen(h_, 250, -28, 255, -18, schwarz);
    }

private:
    // The gear names in one row, each centred over its gear and inside the picture; where
    // narrow gears side by side leave no room, a name moves sideways just far enough not to
    // touch its neighbour, so every name stays readable and in the gears' order. A row too
    // narrow for all of them spreads them evenly over the picture's width.
    void namen_setzen(std::vector<std::pair<double, QString>> namen, double W) {
        std::sort(namen.begin(), namen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<double> links, b;
        double summe = 0;
        for (const auto& [mitte, t] : namen) {
            b.push_back(breite(t));
            summe += b.back();
            links.push_back(std::clamp(x(mitte) - b.back() / 2, 0.0, std::max(0.0, W - b.back())));
        }
        const size_t n = namen.size();
        const double luft = n > 1 ? std::min(30.0, (W - summe) / double(n - 1)) : 0;
        for (size_t i = 1; i < n; ++i) links[i] = std::max(links[i], links[i - 1] + b[i - 1] + luft);
        // Pushed past the right edge: back to the left, as far as the row has room.
        for (size_t i = n; i-- > 0;) {
            const double grenze = i + 1 < n ? links[i + 1] - luft : W;
            links[i] = std::max(0.0, std::min(links[i], grenze - b[i]));
        }
        for (size_t i = 0; i < n; ++i) label_zeichnen(bild_, links[i], 0, namen[i].second, 0, 8);
    }

    Hauptfenster& h_;
    formular::Bild& bild_;
    Diagramm& d_;
    Grafikschrift schrift_;
};

// The accepted range of a dragged CV's new value, both ends excluded for the thresholds
// and included for the speeds; from the fields as they stand, in whole numbers.
struct Grenzen {
    double unten, oben;
    bool einschliesslich;
};

Grenzen grenzen(const Hauptfenster& h, int cv) {
    const double N = ganz(feld(h, 44)), D = ganz(feld(h, 10)), H = hysterese(h);
    auto f = [&](int c) { return ganz(feld(h, c)); };
    switch (cv) {
        case 16: return {N + D + H + 1, f(17) - H - 1, false};
        case 17: return {f(16) + H + 1, f(18) - H - 1, false};
        case 18: return {f(17) + H + 1, f(19) - H - 1, false};
        case 19: return {f(18) + H + 1, 254 - H, false};
        case 20: return {f(21) + H + 1, N - D - H - 1, false};
        case 21: return {f(22) + H + 1, f(20) - H - 1, false};
        case 22: return {f(23) + H + 1, f(21) - H - 1, false};
        case 23: return {H + 1, f(22) - H - 1, false};
        default: return {60, 300, true};
    }
}

QString griff_text(const Hauptfenster& h, int cv) {
    if (cv >= 16 && cv <= 23) {
        const bool vor = cv <= 19;
        const int i = vor ? cv - 15 : cv - 19;
        const double prozent = ganz(-100 + feld(h, cv) / 255 * 200);
        return h.text(152) + QStringLiteral(" FG%1 <-> FG%2 ").arg(i).arg(i + 1) + h.text(vor ? 147 : 148) +
               QStringLiteral(": ") + QString::number(prozent, 'f', 0) + QLatin1Char('%');
    }
    if (cv >= 24 && cv <= 43) {
        const bool vor = cv <= 33;
        const int k = cv - (vor ? 24 : 34);
        return QStringLiteral("FG %1 ").arg(k / 2 + 1) + h.text(vor ? 147 : 148) + QStringLiteral(" - ") +
               h.text(k % 2 == 0 ? 153 : 154) + h.konfig.txt_cv[cv].text() + QLatin1Char('%');
    }
    return QString();
}

}  // namespace

int griff_cv(Farbe farbe) {
    const int r = int(formular::farbe_rot(farbe)), g = int(formular::farbe_gruen(farbe)),
              b = int(formular::farbe_blau(farbe));
    if (g % 8 || g > 32) return 0;
    const int nr = g / 8;  // threshold i - 1 or gear g - 1
    if ((r == 247 || r == 239) && b == 8 && nr < 4) return (r == 247 ? 16 : 20) + nr;
    if ((r == 8 || r == 16) && (b == 255 || b == 247)) return (b == 255 ? 24 : 34) + 2 * nr + (r == 16);
    return 0;
}

void fg_linie_zeichnen(Hauptfenster& h, double x1, double y1, double x2, double y2, Farbe farbe) {
    auto& bild = *h.konfig.pic_fg;
    auto& d = h.fg_diagramm;
    auto px = [&](double v) { return d.x0 + v * d.kx; };
    auto py = [&](double p) { return (300 - p) * d.ky + d.y0; };
    bild.linie(px(x1), py(y1), px(x2), py(y2), farbe);
    // The line's colour names its handles: red the low byte, blue the high byte.
    const Farbe r = formular::farbe_rot(farbe), g = formular::farbe_gruen(farbe), b = formular::farbe_blau(farbe);
    auto griff = [&](double v, double p, Farbe c) {
        const double x = px(v), y = py(p);
        bild.kasten(x - griff_halb, y - griff_halb, x + griff_halb, y + griff_halb, c, true);
        d.griffe.push_back({x - griff_halb, y - griff_halb, x + griff_halb, y + griff_halb, griff_cv(c)});
    };
    if (b == 255 || b == 247) {
        griff(x1, y1, rgb(8, int(g), int(b)));
        griff(x2, y2, rgb(16, int(g), int(b)));
    } else if (r == 239 || r == 247) {
        griff(x2, y2, rgb(int(r), int(g), 8));
    }
}

void draw_fg(Hauptfenster& h) {
    auto* bild = h.konfig.pic_fg;
    if (!bild) return;
    bild->neu_zeichnen([&h] { Zeichner(h).zeichnen(); });
}

void live_position_setzen(Hauptfenster& h, const QString& position) { h.fg_live_position = position; }

std::optional<std::pair<double, double>> fg_wert_an(const Hauptfenster& h, double x, double y) {
    const auto& d = h.fg_diagramm;
    if (!(d.kx > 0) || !(d.ky > 0)) return std::nullopt;  // too small to map the mouse
    return std::pair{ganz((x - d.x0) / d.kx), ganz(300 - (y - d.y0) / d.ky)};
}

void fg_maus_bewegt(Hauptfenster& h, const formular::Mausereignis& m) {
    const auto wert = fg_wert_an(h, m.x, m.y);
    if (!wert) {
        h.hover_cv = 0;
        h.lab_fg.set_caption(QString());
        return;
    }
    if (h.drag_aktiv && h.drag_cv) {
        const bool schwelle = h.drag_cv <= 23;
        const double v = schwelle ? wert->first : wert->second;
        const Grenzen g = grenzen(h, h.drag_cv);
        const bool drin = g.einschliesslich ? v >= g.unten && v <= g.oben : v > g.unten && v < g.oben;
        if (drin) {
            h.konfig.txt_cv[h.drag_cv].set_text(QString::number(v, 'f', 0));
            draw_fg(h);
        }
    }
    h.hover_cv = h.drag_aktiv ? h.drag_cv : h.fg_diagramm.griff_unter(m.x, m.y);
    h.lab_fg.set_caption(griff_text(h, h.hover_cv));
}

void fg_maus_runter(Hauptfenster& h, const formular::Mausereignis& m) {
    if (!(m.knopf & 1) || h.drag_aktiv) return;
    h.hover_cv = fg_wert_an(h, m.x, m.y) ? h.fg_diagramm.griff_unter(m.x, m.y) : 0;
    h.drag_cv = h.hover_cv;
    if (!h.drag_cv) return;
    h.drag_aktiv = true;
    h.konfig.pic_fg->set_kreuzzeiger(true);
}

void fg_maus_hoch(Hauptfenster& h, const formular::Mausereignis& m) {
    if (!(m.knopf & 1)) return;
    h.drag_aktiv = false;
    h.konfig.pic_fg->set_kreuzzeiger(false);
    h.lab_fg.set_caption(QString());
    h.drag_cv = 0;
}

void diagramm_verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    k.cmd_draw_fg->bei_klick = [&h] { draw_fg(h); };
    k.pic_fg->bei_maus_bewegt = [&h](const formular::Mausereignis& m) { fg_maus_bewegt(h, m); };
    k.pic_fg->bei_maus_runter = [&h](const formular::Mausereignis& m) { fg_maus_runter(h, m); };
    k.pic_fg->bei_maus_hoch = [&h](const formular::Mausereignis& m) { fg_maus_hoch(h, m); };
}

}  // namespace editoren::fahrsound
