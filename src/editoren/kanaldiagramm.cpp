// The channel-threshold diagram pic_prop: the travel of the channel shown, its zones
// A, B, N, C, D from top to bottom and the four thresholds the user drags.

#include "editoren/grafiklabel.h"
#include "editoren/kanaele.h"
#include "hauptfenster/hauptfenster.h"
#include "projekt/regional.h"

#include <cmath>

namespace editoren::kanaele {

using formular::Farbe;
using formular::rgb;
using hauptfenster::Hauptfenster;

namespace {

// The CV's value is the number that fuehrende_zahl reads from the start of its text field.
double feld(const Hauptfenster& h, int cv) { return projekt::fuehrende_zahl(h.konfig.txt_cv[cv].text()); }
double ganz(double v) { return std::nearbyint(v) + 0.0; }  // halves to even, never -0

// The first xts_prop tab (index 0) shows channel 3.
int gezeigter_kanal(const Hauptfenster& h) { return h.xts_prop.aktiver_tab() + 3; }

// The height of threshold j (0..3: t1, t2 upwards, t3, t4 downwards) in twips.
double hoehe_von(const Diagramm& d, int j, double v) {
    // A threshold value v maps to twips below the frame's top edge. With ky 10 and y0 300, neutral
    // sits at 1300 and t1 = 30 lies at 300 + 10·70 = 1000. t3 = 30 lies at 300 + 10·130 = 1600.
    return ganz(d.y0 + d.ky * (j < 2 ? 100 - v : 100 + v));
}

void zeichnen(Hauptfenster& h) {
    auto& bild = *h.konfig.pic_prop;
    auto& d = h.prop_diagramm;
    const auto cv = schwellen_cvs(gezeigter_kanal(h));
    const double W = std::nearbyint(bild.breite()), H = std::nearbyint(bild.hoehe());
    // The right margin of 400 twips leaves room for the handles drawn at x1 + 100 to x1 + 190.
    const double x0 = 300, x1 = W - 400, y0 = 300, y1 = H - 300;
    d.x0 = x0;
    d.kx = 0;
    d.y0 = y0;
    // The 200 units from +100 to −100 span the height between the margins. A picture 2600 twips
    // high gives ky = 10.
    d.ky = (H - 600) / 200;
    // The handles are rebuilt on every draw, so the mouse tests always use the positions drawn
    // last.
    d.griffe.clear();
    bild.set_vordergrund(rgb(0, 0, 0));

    double y[4];
    for (int j = 0; j < 4; ++j) y[j] = hoehe_von(d, j, feld(h, cv[size_t(j)]));

    bild.kasten(x0, y0, x1, y1, rgb(0, 0, 0), false);
    const Farbe gruen = rgb(150, 255, 150), rot = rgb(255, 150, 150), gelb = rgb(255, 255, 150);
    auto zone = [&](double oben, double unten, Farbe f) { bild.kasten(x0 + 15, oben, x1 - 15, unten, f, true); };
    // The zones are inset 15 twips so that the black frame stays visible. From top to bottom they
    // are A (red), B (yellow), N (green between t2 and t3), C (yellow) and D (red).
    zone(y[1], y[2], gruen);
    zone(y0 + 15, y[0], rot);
    zone(y[0], y[1], gelb);
    zone(y[2], y[3], gelb);
    zone(y[3], y1 - 15, rot);

    const Farbe griffe[4] = {rgb(8, 0, 255), rgb(16, 0, 255), rgb(24, 0, 255), rgb(24, 8, 255)};
    for (int j = 0; j < 4; ++j) {
        bild.linie(x0 - 50, y[j], x1 + 100, y[j], rgb(0, 0, 255));
        bild.kasten(x1 + 100, y[j] - 50, x1 + 190, y[j] + 50, griffe[j], true);
        // The mouse handlers look up the stored rectangle and its CV through griff_unter.
        d.griffe.push_back({x1 + 100, y[j] - 50, x1 + 190, y[j] + 50, cv[size_t(j)]});
    }

    auto buchstabe = [&](double mitte, const char* b) {
        // The letter is drawn at the left margin, raised by 100 twips so that it sits about on the
        // zone's middle, in 8-point bold.
        label_zeichnen(bild, 100, mitte - 100, QString::fromLatin1(b), 0, 8, 1);
    };
    buchstabe((y0 + y[0]) / 2, "A");
    buchstabe((y[0] + y[1]) / 2, "B");
    // N is centred on the picture's middle rather than between t2 and t3.
    buchstabe(H / 2, "N");
    buchstabe((y[2] + y[3]) / 2, "C");
    buchstabe((y[3] + y1) / 2, "D");
}

// While a threshold is dragged its value stands at the top, over the drawing.
void wert_zeigen(Hauptfenster& h) {
    auto& bild = *h.konfig.pic_prop;
    // The value is placed 120 twips left of the centre at the picture's top, so it stands roughly
    // centred.
    label_zeichnen(bild, std::nearbyint(bild.breite()) / 2 - 120, 10, h.konfig.txt_cv[h.drag_cv].text(), 0, 8, 1);
}

}  // namespace

std::array<int, 4> schwellen_cvs(int c) {
    // Channels 2..4 start at CV130, 5..10 at CV590 and 11..16 at CV878, with four CVs each. For
    // example, c = 6 gives CV594..597 and c = 12 gives CV882..885.
    const int erster = c <= 4 ? 130 + 4 * (c - 2) : c <= 10 ? 590 + 4 * (c - 5) : 878 + 4 * (c - 11);
    return {erster, erster + 1, erster + 2, erster + 3};
}

void draw_prop(Hauptfenster& h) {
    auto* bild = h.konfig.pic_prop;
    // Without a picture control there is nothing to draw.
    if (!bild) return;
    bild->neu_zeichnen([&h] { zeichnen(h); });
}

void prop_maus_bewegt(Hauptfenster& h, const formular::Mausereignis& m) {
    const auto& d = h.prop_diagramm;
    // ky is not positive when the picture is at most 600 twips high, so the mouse's y cannot be
    // turned into a value.
    if (!(d.ky > 0)) {  // too small to map the mouse
        h.hover_cv = 0;
        return;
    }
    const auto cv = schwellen_cvs(gezeigter_kanal(h));
    int j = -1;
    for (int i = 0; i < 4; ++i)
        if (h.drag_aktiv && h.drag_cv == cv[size_t(i)]) j = i;
    if (j >= 0) {
        // This inverts hoehe_von. With y0 300 and ky 10, a mouse at y 1000 gives oben = 30 and
        // unten = −30.
        const double oben = ganz(100 - (m.y - d.y0) / d.ky), unten = ganz((m.y - d.y0) / d.ky - 100);
        auto t = [&](int i) { return ganz(feld(h, cv[size_t(i)])); };
        double v = 0;
        bool drin = false;
        switch (j) {
            // Each threshold keeps its order with its neighbour and its bound. t1 and t4 may reach
            // 100, while t2 and t3 must stay above 4.
            case 0: v = oben; drin = t(1) < v && v <= 100; break;
            case 1: v = oben; drin = 4 < v && v < t(0); break;
            case 2: v = unten; drin = 4 < v && v < t(3); break;
            case 3: v = unten; drin = t(2) < v && v <= 100; break;
        }
        // A move outside the limits keeps the old value, but the picture is still redrawn with the
        // value shown.
        if (drin) h.konfig.txt_cv[h.drag_cv].set_text(QString::number(v, 'f', 0));
        h.konfig.pic_prop->neu_zeichnen([&h] {
            zeichnen(h);
            wert_zeigen(h);
        });
    }
    // The hover follows the mouse during a drag as well.
    h.hover_cv = h.prop_diagramm.griff_unter(m.x, m.y);
}

void prop_maus_runter(Hauptfenster& h, const formular::Mausereignis& m) {
    // Only the left button (bit 0) starts a drag, and a second press during a drag is ignored.
    if (!(m.knopf & 1) || h.drag_aktiv) return;
    h.hover_cv = h.prop_diagramm.ky > 0 ? h.prop_diagramm.griff_unter(m.x, m.y) : 0;
    h.drag_cv = h.hover_cv;
    // A press off every handle leaves drag_cv at 0 and starts no drag.
    if (!h.drag_cv) return;
    h.drag_aktiv = true;
    h.konfig.pic_prop->set_kreuzzeiger(true);
}

void prop_maus_hoch(Hauptfenster& h, const formular::Mausereignis& m) {
    if (!(m.knopf & 1)) return;
    h.drag_aktiv = false;
    h.konfig.pic_prop->set_kreuzzeiger(false);
    h.drag_cv = 0;
    // The redraw drops the value label that the drag showed at the top.
    draw_prop(h);
}

void diagramm_verbinden(Hauptfenster& h) {
    auto& k = h.konfig;
    k.cmd_draw_prop->bei_klick = [&h] { draw_prop(h); };
    k.pic_prop->bei_maus_bewegt = [&h](const formular::Mausereignis& m) { prop_maus_bewegt(h, m); };
    k.pic_prop->bei_maus_runter = [&h](const formular::Mausereignis& m) { prop_maus_runter(h, m); };
    k.pic_prop->bei_maus_hoch = [&h](const formular::Mausereignis& m) { prop_maus_hoch(h, m); };
}

}  // namespace editoren::kanaele
