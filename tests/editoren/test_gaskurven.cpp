// The throttle curves: the point fields' key filter and normalisation, the tab of the
// shown curve, the drawing as a display list, and a point 0 through save and load.

#include "editoren/motoren.h"
#include "hilfen/gestartet.h"
#include "projekt/dateibefehle.h"
#include "projekt/ini_datei.h"
#include "projekt/projekt_laden.h"

namespace {

namespace em = editoren::motoren;
using formular::Zeichenbefehl;

// Each pair is a typed text and the point it becomes, a whole number from 0 to 100: leading zeros
// go ("007" gives 7), anything above 100 is held at 100 (250, "0000250" and a 20-digit number all
// give 100), trailing non-digits are cut ("12abc" gives 12), and text with no leading digit, an
// empty one and "-5" all give 0.
TEST(Gaskurvenpunkt, Normalform) {
    const std::pair<const char*, const char*> faelle[] = {
        {"", "0"},      {"0", "0"},     {"007", "7"},   {"250", "100"}, {"100", "100"},
        {"101", "100"}, {"000", "0"},   {"0000250", "100"}, {"99999999999999999999", "100"},
        {"12abc", "12"}, {"abc", "0"},  {" 42", "42"},  {"-5", "0"},
    };
    for (const auto& [text, normal] : faelle) EXPECT_EQ(em::gaskurvenpunkt(text), normal) << text;
}

// Starts the window, gives texts 147 and 148 for the picture's two labels, shows the first curve's
// tab and clears the changed flag last, so each test's checks of the flag see only its own edits.
class Gaskurven : public testhilfen::GestartetesFenster {
protected:
    void SetUp() override {
        GestartetesFenster::SetUp();
        h.sprachtexte[147] = "Vorwaerts";
        h.sprachtexte[148] = "Rueckwaerts";
        h.xts_gaskurve.set_aktiver_tab(0);
        // Tab 0 is set first so the switch draws the first curve; DiagonaleUndPunktsymmetrie reads
        // the picture's commands without drawing anything itself.
        em::gaskurve_umschalten(h);
        h.zustand.projekt_geaendert = false;
    }
    formular::Textfeld& v(int i) { return h.konfig.txt_gas_v[i]; }
    formular::Textfeld& r(int i) { return h.konfig.txt_gas_r[i]; }
    // Typing as the view passes it: key down, the filter, the edit, key up.
    void tippen(formular::Textfeld& f, const QString& neu, int zeichen) {
        f.benutzer_taste_runter(zeichen, 0);
        // benutzer_zeichen returns 0 for a key the filter rejects; the edit is then skipped, as a
        // swallowed key would leave the text unchanged.
        if (f.benutzer_zeichen(zeichen) != 0) f.benutzer_text(neu);
        f.benutzer_taste_hoch(zeichen, 0);
    }
    // The curve is the blue lines: 20 segments, 0..9 from the centre up to the right and 10..19
    // their mirror through the centre.
    std::vector<Zeichenbefehl> kurve() {
        std::vector<Zeichenbefehl> k;
        for (const auto& b : h.konfig.pic_gas->befehle())
            if (b.typ == Zeichenbefehl::Typ::Linie && b.farbe == formular::rgb(0, 0, 255)) k.push_back(b);
        return k;
    }
};

TEST_F(Gaskurven, TastenfilterUndLoslassen) {
    // Letters and the minus sign are rejected by returning 0; digits and backspace come back
    // unchanged.
    EXPECT_EQ(v(2).benutzer_zeichen('a'), 0);
    EXPECT_EQ(v(2).benutzer_zeichen('-'), 0);
    EXPECT_EQ(v(2).benutzer_zeichen('7'), '7');
    EXPECT_EQ(v(2).benutzer_zeichen(formular::taste::zurueck), formular::taste::zurueck);
    EXPECT_FALSE(h.zustand.projekt_geaendert);

    // "300" is held to 100 once the key goes up, so segment 2 then ends as high as segment 9, the
    // curve's top.
    tippen(v(2), "300", '0');
    EXPECT_EQ(v(2).text(), "100");
    EXPECT_TRUE(h.zustand.projekt_geaendert);
    EXPECT_EQ(kurve()[2].y2, kurve()[9].y2) << "drawn after the key release";
    tippen(v(2), "", formular::taste::zurueck);
    EXPECT_EQ(v(2).text(), "0");
    // While a key is down the text stays as typed.
    v(2).benutzer_taste_runter('0', 0);
    v(2).benutzer_text("007");
    EXPECT_EQ(v(2).text(), "007");
    v(2).benutzer_taste_hoch('0', 0);
    EXPECT_EQ(v(2).text(), "7");
    // Pasted text (no key) is made a point at once.
    r(4).benutzer_text("0250");
    EXPECT_EQ(r(4).text(), "100");
    r(4).benutzer_text("x");
    EXPECT_EQ(r(4).text(), "0");
    // A text set from code (a file's value) stays for the image to limit.
    r(6).set_text("250");
    EXPECT_EQ(r(6).text(), "250");
}

// The plot keeps a margin of 100 on every side: rechts and unten are its rounded inner edges and
// (mx, my) its rounded centre; the assert needs that centre to lie exactly midway, or the mirror
// checks below could not be exact.
TEST_F(Gaskurven, DiagonaleUndPunktsymmetrie) {
    const auto& b = *h.konfig.pic_gas;
    const double rechts = std::nearbyint(b.skala_breite() - 100), unten = std::nearbyint(b.skala_hoehe() - 100);
    const double mx = std::nearbyint(100 + (rechts - 100) / 2), my = std::nearbyint(100 + (unten - 100) / 2);
    ASSERT_EQ(rechts - mx, mx - 100) << "a picture whose centre is whole";
    const auto k = kurve();
    ASSERT_EQ(k.size(), 20u);
    EXPECT_EQ(std::make_pair(k[0].x1, k[0].y1), std::make_pair(mx, my));
    EXPECT_DOUBLE_EQ(k[9].x2, rechts);
    EXPECT_DOUBLE_EQ(k[9].y2, 100);
    for (int i = 0; i < 10; ++i) {
        // The slope is the same on every segment.
        EXPECT_NEAR((k[size_t(i)].y2 - k[size_t(i)].y1) / (k[size_t(i)].x2 - k[size_t(i)].x1),
                    (100 - my) / (rechts - mx), 1e-9) << i;
        EXPECT_DOUBLE_EQ(k[size_t(10 + i)].x2, 2 * mx - k[size_t(i)].x2) << i;
        EXPECT_DOUBLE_EQ(k[size_t(10 + i)].y2, 2 * my - k[size_t(i)].y2) << i;
    }
    // Axes, nine ticks each side, and the two labels at size 8.
    int achsen = 0, striche = 0;
    QStringList texte;
    for (const auto& c : b.befehle()) {
        if (c.typ == Zeichenbefehl::Typ::Linie && c.breite == 2) ++achsen;
        // Ticks are width-1 lines that are not blue: nine on each side of the centre make 18.
        if (c.typ == Zeichenbefehl::Typ::Linie && c.farbe != formular::rgb(0, 0, 255) && c.breite == 1) ++striche;
        if (c.typ == Zeichenbefehl::Typ::Text) {
            texte << c.text;
            EXPECT_EQ(c.schrift.groesse, 8);
            EXPECT_EQ(c.winkel, 0);
        }
    }
    EXPECT_EQ(achsen, 2);
    EXPECT_EQ(striche, 18);
    EXPECT_EQ(texte, (QStringList{"Rueckwaerts", "Vorwaerts"}));
}

TEST_F(Gaskurven, ZweiteKurveImTab) {
    v(12).set_text("55");
    v(2).set_text("33");
    h.xts_gaskurve.benutzer_waehlt(1);
    EXPECT_TRUE(v(12).visible());
    EXPECT_TRUE(r(19).visible());
    EXPECT_FALSE(v(2).visible());
    EXPECT_FALSE(r(0).visible());
    const auto& b = *h.konfig.pic_gas;
    // dy is the height of one percent, half the plot's height over 100; forward point 12 belongs
    // to the second tab, so after choosing tab 1 segment 2 ends 55 * dy above the centre, and
    // after going back it ends at point 2's 33.
    const double my = std::nearbyint(100 + (std::nearbyint(b.skala_hoehe() - 100) - 100) / 2);
    const double dy = (std::nearbyint(b.skala_hoehe() - 100) - 100) / 200;
    EXPECT_DOUBLE_EQ(kurve()[2].y2, my - 55 * dy);
    EXPECT_EQ(v(2).text(), "33");
    h.xts_gaskurve.benutzer_waehlt(0);
    EXPECT_DOUBLE_EQ(kurve()[2].y2, my - 33 * dy);
}

// A forward point typed as 0 is saved under CV773 as 1 and loads back as "1"; v(13) and r(5),
// changed after saving, take the file's values again, while v(12), untouched, still reads 30 after
// loading.
TEST_F(Gaskurven, NullpunktKommtAlsEinsZurueck) {
    QTemporaryDir ordner;
    // Program folder and project file both lie in the temporary folder, which QTemporaryDir
    // removes when the test ends.
    formular::dienste().programmordner = ordner.path() + "/";
    const QString pfad = ordner.path() + "/kurve.qtx-4-m";
    h.zustand.projektdatei = pfad;
    tippen(v(13), "0", '0');
    r(5).set_text("45");
    ASSERT_TRUE(projekt::projekt_speichern_befehl(h));
    EXPECT_EQ(projekt::IniDatei::lesen(pfad).wert("CV", "CV773"), "1");
    v(13).set_text("70");
    r(5).set_text("50");
    ASSERT_TRUE(projekt::projekt_laden(h, pfad));
    EXPECT_EQ(v(13).text(), "1");
    EXPECT_EQ(v(12).text(), "30") << "the curve was not reset";
    EXPECT_EQ(r(5).text(), "45");
}

}  // namespace
