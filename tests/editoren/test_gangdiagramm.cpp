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
    double Y(double p) const { return (300 - p) * h.fg_diagramm.ky + 150; }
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
    EXPECT_EQ(h.fg_diagramm.ky, 10);
    const auto tick = linien(rgb(0, 0, 0));
    const bool mitte = std::any_of(tick.begin(), tick.end(), [](const Zeichenbefehl& z) {
        return z.x1 == 1770 && z.x2 == 1770 && z.y1 == 2250 && z.y2 == 2050;
    });
    EXPECT_TRUE(mitte) << "the tick at 127 from 90 to 110 %";
    const bool achse = std::any_of(tick.begin(), tick.end(), [](const Zeichenbefehl& z) {
        return z.y1 == 2150 && z.y2 == 2150 && z.x1 == 470 && z.x2 == 3080;
    });
    EXPECT_TRUE(achse) << "100 % from -3 to 258";
    const struct {
        double x, y, wert, prozent;
    } faelle[] = {{1770, 2150, 127, 100}, {1775, 2155, 128, 100}, {1765, 2145, 126, 100}, {500, 150, 0, 300}};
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
    } faelle[] = {{827, 3650, false}, {828, 3650, true}, {3250, 650, false}, {3250, 651, true}};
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
