// The gear diagram: its scale, what it draws from the gear fields, the handles the mouse
// finds and drags within their limits, and the live marker of the diagnosis.

#include "editoren/fahrsound.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/gestartet.h"

#include <gtest/gtest.h>

using editoren::fahrsound::draw_fg;
using formular::Mausereignis;
using formular::rgb;
using formular::Zeichenbefehl;

namespace {

class Gangdiagramm : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        for (int n = 0; n <= 750; ++n) h.sprachtexte[size_t(n)] = "<" + QString::number(n) + ">";
        bild().set_groesse(3250, 3650);
        feld(44, 127);
        feld(10, 3);
        feld(11, 2);
        k.cmb_fg_vw->benutzer_waehlt(4);  // five gears each way
        k.cmb_fg_rw->benutzer_waehlt(4);
    }
    formular::Bild& bild() const { return *h.konfig.pic_fg; }
    void feld(int cv, int v) { k.txt_cv[cv].set_text(QString::number(v)); }
    int wert(int cv) const { return k.txt_cv[cv].text().toInt(); }
    double X(double v) const { return 500 + v * h.fg_diagramm.kx; }
    double Y(double p) const { return (300 - p) * h.fg_diagramm.ky + h.fg_diagramm.y0; }
    void bewegen(double x, double y) { bild().benutzer_maus_bewegt({0, 0, x, y}); }
    std::pair<double, double> griff(int cv) const {
        for (const auto& g : h.fg_diagramm.griffe)
            if (g.cv == cv) return {(g.links + g.rechts) / 2, (g.oben + g.unten) / 2};
        ADD_FAILURE() << "no handle of CV" << cv;
        return {0, 0};
    }
    void greifen(int cv) {
        const auto [x, y] = griff(cv);
        bewegen(x, y);
        bild().benutzer_maus_runter({1, 0, x, y});
    }
    void loslassen() { bild().benutzer_maus_hoch({1, 0, 0, 0}); }
    std::vector<Zeichenbefehl> linien(formular::Farbe f) const {
        std::vector<Zeichenbefehl> l;
        for (const auto& z : bild().befehle())
            if (z.typ == Zeichenbefehl::Typ::Linie && z.farbe == f) l.push_back(z);
        return l;
    }
    int texte(const QString& t) const {
        int n = 0;
        for (const auto& z : bild().befehle()) n += z.typ == Zeichenbefehl::Typ::Text && z.text == t;
        return n;
    }

    hauptfenster::KonfigElemente& k = h.konfig;
};

TEST_F(Gangdiagramm, MassstabUndMausabbildung) {
    EXPECT_EQ(h.fg_diagramm.kx, 10);
    // 0 % lies 500 twips above the picture's foot; above 310 % one row of 8-point names
    // (11 pixels, a line of 198 twips at 96 dpi) and a gap of 10.
    EXPECT_DOUBLE_EQ(Y(0), 3650 - 500);
    EXPECT_DOUBLE_EQ(Y(310), 198 + 10);
    const auto tick = linien(rgb(0, 0, 0));
    const bool mitte = std::any_of(tick.begin(), tick.end(), [this](const Zeichenbefehl& z) {
        return z.x1 == 1770 && z.x2 == 1770 && z.y1 == Y(90) && z.y2 == Y(110);
    });
    EXPECT_TRUE(mitte) << "the tick at 127 from 90 to 110 %";
    const bool achse = std::any_of(tick.begin(), tick.end(), [this](const Zeichenbefehl& z) {
        return z.y1 == Y(100) && z.y2 == Y(100) && z.x1 == 470 && z.x2 == 3080;
    });
    EXPECT_TRUE(achse) << "100 % from -3 to 258";
    const double ky = h.fg_diagramm.ky;
    const struct {
        double x, y, wert, prozent;
    } faelle[] = {{1770, Y(100), 127, 100},
                  {1775, Y(100) + 0.4 * ky, 128, 100},
                  {1765, Y(100) - 0.6 * ky, 126, 101},
                  {500, Y(300), 0, 300}};
    for (const auto& f : faelle) {
        const auto w = editoren::fahrsound::fg_wert_an(h, f.x, f.y);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->first, f.wert) << f.x;
        EXPECT_EQ(w->second, f.prozent) << f.y;
    }
}

// A picture too small for a scale maps no mouse position: no hover, no drag.
TEST_F(Gangdiagramm, ZuKleinesBildNimmtKeineMaus) {
    const struct {
        int breite, hoehe;
        bool abgebildet;
    } faelle[] = {{827, 3650, false}, {828, 3650, true}, {3250, 708, false}, {3250, 709, true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.breite << " x " << f.hoehe);
        bild().set_groesse(f.breite, f.hoehe);
        draw_fg(h);
        const auto [x, y] = griff(24);
        bewegen(x, y);
        bild().benutzer_maus_runter({1, 0, x, y});
        EXPECT_EQ(editoren::fahrsound::fg_wert_an(h, x, y).has_value(), f.abgebildet);
        EXPECT_EQ(h.drag_aktiv, f.abgebildet);
        EXPECT_EQ(h.hover_cv != 0, f.abgebildet);
        loslassen();
    }
}

TEST_F(Gangdiagramm, ZiehenBleibtInDenGrenzen) {
    struct Fall {
        int cv;
        std::vector<std::pair<int, int>> nachbarn;  // fields set first
        int unten, oben;  // the values taken
    };
    // N = 127, D = 3, H = 2.
    const Fall faelle[] = {
        {16, {{17, 169}}, 134, 165},             // N + D + H + 1 < x < CV017 - H - 1
        {19, {{18, 200}}, 204, 251},             // CV018 + H + 1 < x < 254 - H
        {20, {{21, 80}}, 84, 120},               // CV021 + H + 1 < x < N - D - H - 1
        {23, {{22, 40}}, 4, 36},                 // H + 1 < x < CV022 - H - 1
        {17, {{16, 140}, {18, 190}}, 144, 186},  // CV016 + H + 1 < x < CV018 - H - 1
        {18, {{17, 160}, {19, 230}}, 164, 226},  // CV017 + H + 1 < x < CV019 - H - 1
        {21, {{22, 50}, {20, 110}}, 54, 106},    // CV022 + H + 1 < x < CV020 - H - 1
        {22, {{23, 20}, {21, 90}}, 24, 86},      // CV023 + H + 1 < x < CV021 - H - 1
        {24, {}, 60, 300},                       // speeds: 60..300 %
        {43, {}, 60, 300},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "CV" << f.cv);
        for (auto [cv, v] : f.nachbarn) feld(cv, v);
        draw_fg(h);
        greifen(f.cv);
        ASSERT_TRUE(h.drag_aktiv);
        EXPECT_TRUE(bild().kreuzzeiger());
        const bool schwelle = f.cv <= 23;
        const int mitte = (f.unten + f.oben) / 2;
        for (int v : {f.unten - 1, f.unten, f.oben, f.oben + 1}) {
            for (int ziel : {mitte, v}) {
                if (schwelle)
                    bewegen(X(ziel), 0);
                else
                    bewegen(0, Y(ziel));
            }
            EXPECT_EQ(wert(f.cv), v >= f.unten && v <= f.oben ? v : mitte) << "moved to " << v;
            EXPECT_EQ(h.hover_cv, f.cv) << "the dragged handle stays the hovered one";
        }
        EXPECT_TRUE(h.zustand.projekt_geaendert);
        loslassen();
        EXPECT_FALSE(h.drag_aktiv);
        EXPECT_EQ(h.drag_cv, 0);
        EXPECT_FALSE(bild().kreuzzeiger());
        EXPECT_TRUE(h.lab_fg.caption().isEmpty());
    }
}

// Showing the gears tab again draws the diagram from the fields as they stand.
TEST_F(Gangdiagramm, TabDerGaengeZeichnetNeu) {
    feld(44, 100);
    bild().neu_zeichnen([] {});
    h.xts_fahrsound.benutzer_waehlt(1);
    EXPECT_FALSE(k.fra_config[14].visible());
    h.xts_fahrsound.benutzer_waehlt(0);
    EXPECT_TRUE(k.fra_config[14].visible());
    const auto gruen = linien(rgb(0, 255, 0));
    ASSERT_EQ(gruen.size(), 1u);
    EXPECT_EQ(gruen[0].x1, X(100));
}

TEST_F(Gangdiagramm, HoverTexte) {
    const struct {
        int cv;
        QString text;
    } faelle[] = {
        {16, "<152> FG1 <-> FG2 <147>: 19%"},  // 152 of 255
        {23, "<152> FG4 <-> FG5 <148>: -80%"},  // 25
        {25, "FG 1 <147> - <154>" + QString::number(wert(25)) + "%"},
        {42, "FG 5 <148> - <153>" + QString::number(wert(42)) + "%"},
    };
    for (const auto& f : faelle) {
        const auto [x, y] = griff(f.cv);
        bewegen(x, y);
        EXPECT_EQ(h.hover_cv, f.cv);
        EXPECT_EQ(h.lab_fg.caption(), f.text);
    }
    // Lines without handles: the neutral line and the red borders, above every handle.
    for (double v : {127.0, 255.0, 0.0}) {
        bewegen(X(v), Y(307));
        EXPECT_EQ(h.hover_cv, 0);
        EXPECT_TRUE(h.lab_fg.caption().isEmpty());
        bild().benutzer_maus_runter({1, 0, X(v), Y(307)});
        EXPECT_FALSE(h.drag_aktiv);
    }
}

// Where handles lie on each other the one drawn last is found: speed over threshold
// handles, forward over reverse, a gear's start over the previous gear's end.
TEST_F(Gangdiagramm, UeberdeckteGriffeDerZuletztGezeichneteGewinnt) {
    feld(25, 150);
    feld(26, 150);
    feld(24, 100);
    feld(34, 100);
    draw_fg(h);
    const struct {
        double x, y;
        int cv;
    } faelle[] = {{X(wert(16)), Y(150), 26}, {X(127), Y(100), 24}};
    for (const auto& f : faelle) {
        bewegen(f.x, f.y);
        EXPECT_EQ(h.hover_cv, f.cv);
    }
}

TEST_F(Gangdiagramm, GangnamenUndLetzteRueckwaertslinie) {
    feld(44, 10);
    k.cmb_fg_vw->benutzer_waehlt(0);
    k.cmb_fg_rw->benutzer_waehlt(0);
    EXPECT_EQ(texte("FG1"), 1) << "reverse FG1 would stand left of 0";
    feld(44, 127);
    draw_fg(h);
    EXPECT_EQ(texte("FG1"), 2);

    k.cmb_fg_rw->benutzer_waehlt(3);
    const auto l = linien(rgb(0, 24, 247));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].x1, X(wert(22)));
    EXPECT_EQ(l[0].y1, Y(wert(40)));
    EXPECT_EQ(l[0].x2, X(0));
    EXPECT_EQ(l[0].y2, Y(wert(41)));
    EXPECT_TRUE(linien(rgb(0, 32, 247)).empty());
    const auto [x, y] = griff(40);
    bewegen(x, y);
    EXPECT_TRUE(h.lab_fg.caption().startsWith("FG 4 <148> - <153>"));
}

// Every gear name stands in the one row above the lines, however close the thresholds:
// over its gear where there is room, otherwise moved sideways, never onto its neighbour,
// and in the gears' order.
TEST_F(Gangdiagramm, GangnamenInEinerZeile) {
    const struct {
        const char* name;
        int vorwaerts, rueckwaerts;  // gears
        int vw[4], rw[4];
    } faelle[] = {
        {"room for every name", 3, 2, {160, 200, 255, 255}, {60, 0, 0, 0}},
        {"forward close together", 5, 5, {140, 145, 150, 155}, {100, 70, 40, 20}},
        {"both close to the ends", 5, 5, {250, 251, 252, 253}, {5, 4, 3, 2}},
    };
    constexpr double breit = 300;  // "FG1": three characters of the test's text measure
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        k.cmb_fg_vw->benutzer_waehlt(f.vorwaerts - 1);
        k.cmb_fg_rw->benutzer_waehlt(f.rueckwaerts - 1);
        for (int i = 0; i < 4; ++i) {
            feld(16 + i, f.vw[i]);
            feld(20 + i, f.rw[i]);
        }
        draw_fg(h);
        std::vector<Zeichenbefehl> namen;
        for (const auto& z : bild().befehle())
            if (z.typ == Zeichenbefehl::Typ::Text && z.text.startsWith("FG")) namen.push_back(z);
        ASSERT_EQ(namen.size(), size_t(f.vorwaerts + f.rueckwaerts));
        std::sort(namen.begin(), namen.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; });
        for (size_t i = 0; i < namen.size(); ++i) {
            const int gang = int(i) < f.rueckwaerts ? f.rueckwaerts - int(i) : int(i) - f.rueckwaerts + 1;
            EXPECT_EQ(namen[i].text, "FG" + QString::number(gang)) << i;
            EXPECT_EQ(namen[i].y1, namen[0].y1) << namen[i].text.toStdString() << " at " << namen[i].x1;
            EXPECT_GE(namen[i].x1, 0);
            EXPECT_LE(namen[i].x1 + breit, bild().breite());
            if (i > 0) {
                EXPECT_GE(namen[i].x1, namen[i - 1].x1 + breit) << "on its neighbour";
            }
        }
        EXPECT_LE(namen[0].y1 + 198, Y(310)) << "above the lines";
        if (f.vorwaerts == 3) {
            EXPECT_DOUBLE_EQ(namen.back().x1, X((200 + 255) / 2.0) - breit / 2) << "over its gear";
            EXPECT_DOUBLE_EQ(namen.front().x1, X(30) - breit / 2);
        }
    }
}

TEST_F(Gangdiagramm, LivemarkeNurWaehrendDerDiagnose) {
    const struct {
        bool aktiv;
        const char* position;
        int marke;  // -1 none
    } faelle[] = {{false, "77", -1}, {true, "77", 77}, {true, "0", 0}, {true, "255", 255},
                  {true, "256", -1}, {true, "-1", -1}, {true, "", -1}, {true, "7x", -1}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.position);
        h.diagnose_aktiv = f.aktiv;
        editoren::fahrsound::live_position_setzen(h, QString::fromLatin1(f.position));
        draw_fg(h);
        const auto gelb = linien(rgb(255, 255, 0));
        ASSERT_EQ(gelb.size(), f.marke < 0 ? 0u : 1u);
        if (f.marke >= 0) {
            EXPECT_EQ(gelb[0].x1, X(f.marke));
        }
    }
    h.diagnose_aktiv = false;
}

// Fields mid-typing read as their leading number, or 0; the drawing goes on.
TEST_F(Gangdiagramm, FelderOhneZahlZeichnenTrotzdem) {
    k.txt_cv[44].set_text("");
    k.txt_cv[11].set_text("9999");
    k.txt_cv[24].set_text("abc");
    draw_fg(h);
    const auto gruen = linien(rgb(0, 255, 0));
    ASSERT_EQ(gruen.size(), 1u);
    EXPECT_EQ(gruen[0].x1, X(0));
    k.txt_cv[44].set_text("12a");
    draw_fg(h);
    EXPECT_EQ(linien(rgb(0, 255, 0))[0].x1, X(12));
    // The hysteresis is held to a byte: no forward threshold has room to move.
    const int vorher = wert(16);
    greifen(16);
    for (int v = 0; v <= 255; v += 5) bewegen(X(v), 0);
    EXPECT_EQ(wert(16), vorher);
}

// The names of the gears and the percentages stand clear of each other and of every
// handle, inside the picture, also where five narrow gears lie side by side.
TEST_F(Gangdiagramm, BeschriftungenUeberdeckenNichts) {
    const struct {
        const char* was;
        int neutral, vorwaerts, rueckwaerts;  // list indices: gears - 1
    } faelle[] = {{"five gears each way", 127, 4, 4},
                  {"four forward, three reverse", 127, 3, 2},
                  {"five forward near full reverse", 30, 4, 0},
                  {"five reverse near full forward", 230, 0, 4}};
    // Speeds at the top and at 200 %: handles beside the names and the percentages.
    for (int cv = 24; cv <= 43; ++cv) feld(cv, cv % 2 ? 200 : 300);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        feld(44, f.neutral);
        k.cmb_fg_vw->benutzer_waehlt(f.vorwaerts);
        k.cmb_fg_rw->benutzer_waehlt(f.rueckwaerts);
        struct Kasten {
            QString was;
            double links, oben, rechts, unten;
        };
        std::vector<Kasten> texte, griffe;
        for (const auto& z : bild().befehle())
            if (z.typ == Zeichenbefehl::Typ::Text)
                texte.push_back({z.text, z.x1, z.y1, z.x1 + dienste.textmass.breite(z.text, z.schrift),
                                 z.y1 + z.pixelhoehe * 15.0});
        for (const auto& g : h.fg_diagramm.griffe)
            griffe.push_back({"CV" + QString::number(g.cv), g.links, g.oben, g.rechts, g.unten});
        EXPECT_EQ(texte.size(), 4u + 1 + (f.vorwaerts + 1) + (f.rueckwaerts + 1) + 2);
        auto schneiden = [](const Kasten& a, const Kasten& b) {
            return a.links < b.rechts && b.links < a.rechts && a.oben < b.unten && b.oben < a.unten;
        };
        for (std::size_t i = 0; i < texte.size(); ++i) {
            const Kasten& t = texte[i];
            EXPECT_TRUE(t.links >= 0 && t.oben >= 0 && t.rechts <= bild().breite() && t.unten <= bild().hoehe())
                << t.was.toStdString() << " outside the picture";
            for (std::size_t j = i + 1; j < texte.size(); ++j)
                EXPECT_FALSE(schneiden(t, texte[j])) << t.was.toStdString() << " on " << texte[j].was.toStdString();
            for (const Kasten& g : griffe)
                EXPECT_FALSE(schneiden(t, g)) << t.was.toStdString() << " on the handle of " << g.was.toStdString();
        }
    }
}

// A neutral point typed into its field moves the diagram's neutral line at once; the
// button beside the diagram, shown with it, redraws too.
TEST_F(Gangdiagramm, GetippterNullpunktUndKnopfZeichnenNeu) {
    h.xts_main.set_aktiver_tab(5);
    h.xts_konfig.set_aktiver_tab(2);
    ASSERT_TRUE(k.pic_fg->wirklich_sichtbar());
    EXPECT_TRUE(k.cmd_draw_fg->wirklich_sichtbar());
    k.txt_cv[44].benutzer_text("100");
    const auto gruen = linien(rgb(0, 255, 0));
    ASSERT_EQ(gruen.size(), 1u);
    EXPECT_EQ(gruen[0].x1, X(100));
    bild().leeren();
    k.cmd_draw_fg->klick();
    EXPECT_EQ(linien(rgb(0, 255, 0)).size(), 1u);
}

TEST(Griffe, FarbeNenntDenCv) {
    using editoren::fahrsound::griff_cv;
    const struct {
        formular::Farbe farbe;
        int cv;
    } faelle[] = {{rgb(247, 0, 8), 16},    {rgb(247, 24, 8), 19},  {rgb(239, 0, 8), 20},
                  {rgb(239, 24, 8), 23},   {rgb(8, 0, 255), 24},   {rgb(16, 32, 255), 33},
                  {rgb(8, 24, 247), 40},   {rgb(16, 32, 247), 43}, {rgb(247, 32, 8), 0},
                  {rgb(255, 255, 0), 0},   {rgb(0, 255, 0), 0},    {rgb(8, 4, 255), 0}};
    for (const auto& f : faelle) EXPECT_EQ(griff_cv(f.farbe), f.cv) << std::hex << f.farbe;
}

}  // namespace
