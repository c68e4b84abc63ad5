// The channel-threshold diagram: the fields of the channel shown, the zones and handles
// it draws, and the thresholds dragged within their limits.

#include "editoren/kanaele.h"
#include "hauptfenster/hauptfenster.h"
#include "hilfen/gestartet.h"

#include <gtest/gtest.h>

using editoren::kanaele::draw_prop;
using formular::rgb;
using formular::Zeichenbefehl;

namespace {

// The fixture draws the diagram on a picture 2400 wide and 4600 high, with the four thresholds of
// the first channel at 80, 50, 50 and 80. Every test starts from those handles and heights.
class Kanaldiagramm : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        bild().set_groesse(2400, 4600);  // ky 20
        // The fields are written before draw_prop so that the drawing and its handle list come
        // from known values. With Y below, t1 = 80 sits at 300 + 20 × 20 = 700 and t4 = 80 (lower)
        // at 300 + 20 × 180 = 3900.
        for (auto [cv, v] : {std::pair{134, 80}, {135, 50}, {136, 50}, {137, 80}}) feld(cv, v);
        draw_prop(h);
    }
    formular::Bild& bild() { return *h.konfig.pic_prop; }
    void feld(int cv, int v) { h.konfig.txt_cv[cv].set_text(QString::number(v)); }
    int wert(int cv) const { return h.konfig.txt_cv[cv].text().toInt(); }
    // The height of an upper (oben) or lower threshold value.
    static double Y(double v, bool oben) { return 300 + 20 * (oben ? 100 - v : 100 + v); }
    // Finds the first handle drawn for this CV and aims at the centre of its box. The pointer
    // moves there before the left button (1) goes down, as a user's pointer would. If no handle
    // carries the CV, the test records a failure and presses nothing.
    void greifen(int cv) {
        for (const auto& g : h.prop_diagramm.griffe)
            if (g.cv == cv) {
                const double x = (g.links + g.rechts) / 2, y = (g.oben + g.unten) / 2;
                bild().benutzer_maus_bewegt({0, 0, x, y});
                bild().benutzer_maus_runter({1, 0, x, y});
                return;
            }
        ADD_FAILURE() << "no handle of CV" << cv;
    }
    // Handles in the order draw_prop put them in, so the comparisons below also check that order.
    std::vector<int> griff_cvs() const {
        std::vector<int> v;
        for (const auto& g : h.prop_diagramm.griffe) v.push_back(g.cv);
        return v;
    }
};

// The first tab is shown after SetUp, so its handles are CVs 134 to 137. Each tab chosen redraws
// with its own four CVs. schwellen_cvs steps by 4 CVs per channel: channel 16 is 5 above 11, and
// 898 − 878 = 20.
TEST_F(Kanaldiagramm, FelderDesGezeigtenKanals) {
    EXPECT_EQ(griff_cvs(), (std::vector<int>{134, 135, 136, 137}));
    const struct {
        int tab;
        std::vector<int> cvs;
    } faelle[] = {{1, {138, 139, 140, 141}}, {2, {590, 591, 592, 593}}, {5, {602, 603, 604, 605}}};
    for (const auto& f : faelle) {
        h.xts_prop.benutzer_waehlt(f.tab);
        EXPECT_EQ(griff_cvs(), f.cvs) << "Prop #" << f.tab + 3;
    }
    EXPECT_EQ(editoren::kanaele::schwellen_cvs(11), (std::array<int, 4>{878, 879, 880, 881}));
    EXPECT_EQ(editoren::kanaele::schwellen_cvs(16), (std::array<int, 4>{898, 899, 900, 901}));
}

TEST_F(Kanaldiagramm, ZonenLinienUndBuchstaben) {
    // Zones from the threshold heights: t1 80 at 700, t2 50 at 1300, t3 at 3300, t4 at 3900.
    std::vector<std::pair<double, double>> zonen;
    std::vector<QString> buchstaben;
    // Zone fills are the filled boxes starting at x 315 that are not drawn in rgb(8, 0, 255).
    // Every text drawn must be a bold letter at x 100.
    for (const auto& z : bild().befehle()) {
        if (z.typ == Zeichenbefehl::Typ::GefuellterKasten && z.farbe != rgb(8, 0, 255) &&
            z.x1 == 315)
            zonen.emplace_back(z.y1, z.y2);
        if (z.typ == Zeichenbefehl::Typ::Text) {
            buchstaben.push_back(z.text);
            EXPECT_TRUE(z.schrift.fett);
            EXPECT_EQ(z.x1, 100);
        }
    }
    // The neutral zone between t2 and t3 comes first, then the zones from top to bottom. The outer
    // zones run from 315 down to t1 and from t4 to 4600 − 315 = 4285.
    EXPECT_EQ(zonen, (std::vector<std::pair<double, double>>{
                         {1300, 3300}, {315, 700}, {700, 1300}, {3300, 3900}, {3900, 4285}}));
    EXPECT_EQ(buchstaben, (std::vector<QString>{"A", "B", "N", "C", "D"}));
}

// Each step moves the pointer to the height of a target value at x 50 and expects the clamped
// value. For t2, 80 gives 79 because t1 stays at 80, and 4 gives 5. For t1, 101 gives 100, and 50
// gives 51 because t2 is 50.
TEST_F(Kanaldiagramm, ZiehenBleibtInDenGrenzen) {
    const struct {
        int cv;
        bool oben;
        std::vector<std::pair<int, int>> schritte;  // moved to, value then
    } faelle[] = {
        {135, true, {{60, 60}, {79, 79}, {80, 79}, {5, 5}, {4, 5}}},    // t2: above 4, below t1
        {134, true, {{100, 100}, {101, 100}, {51, 51}, {50, 51}}},      // t1: above t2, up to 100
        {136, false, {{79, 79}, {80, 79}, {5, 5}, {4, 5}}},             // t3
        {137, false, {{100, 100}, {101, 100}, {51, 51}, {50, 51}}},     // t4
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "CV" << f.cv);
        greifen(f.cv);
        ASSERT_TRUE(h.drag_aktiv);
        EXPECT_TRUE(bild().kreuzzeiger());
        for (auto [ziel, v] : f.schritte) {
            bild().benutzer_maus_bewegt({0, 0, 50, Y(ziel, f.oben)});
            EXPECT_EQ(wert(f.cv), v) << "moved to " << ziel;
            // The value dragged stands at the top, over the drawing.
            const Zeichenbefehl& oben = bild().befehle().back();
            EXPECT_EQ(oben.text, QString::number(v));
            EXPECT_EQ(oben.x1, 1200 - 120);
            EXPECT_EQ(oben.y1, 10);
        }
        // Releasing any button ends the drag, clears drag_cv and the cross pointer, and redraws
        // with D as the last command.
        bild().benutzer_maus_hoch({1, 0, 0, 0});
        EXPECT_FALSE(h.drag_aktiv);
        EXPECT_EQ(h.drag_cv, 0);
        EXPECT_FALSE(bild().kreuzzeiger());
        EXPECT_EQ(bild().befehle().back().text, "D") << "the release redraws without the value";
        // The next case starts from the standard thresholds again, since the drag wrote the field.
        for (auto [cv, v] : {std::pair{134, 80}, {135, 50}, {136, 50}, {137, 80}}) feld(cv, v);
        draw_prop(h);
    }
}

// A press far from every handle starts nothing. On a picture only 600 high, even a press one unit
// inside the first handle's box gives no hover and no drag.
TEST_F(Kanaldiagramm, OhneGriffOderZuKleinKeinZiehen) {
    bild().benutzer_maus_bewegt({0, 0, 1000, 1000});
    bild().benutzer_maus_runter({1, 0, 1000, 1000});
    EXPECT_FALSE(h.drag_aktiv) << "a click beside the handles";
    bild().set_groesse(2400, 600);
    draw_prop(h);
    const auto& g = h.prop_diagramm.griffe.front();
    bild().benutzer_maus_bewegt({0, 0, g.links + 1, g.oben + 1});
    bild().benutzer_maus_runter({1, 0, g.links + 1, g.oben + 1});
    EXPECT_EQ(h.hover_cv, 0);
    EXPECT_FALSE(h.drag_aktiv);
}

}  // namespace
