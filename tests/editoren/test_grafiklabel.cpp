// Text at an angle: the font a drawn text takes from its arguments and its picture.

#include "editoren/grafiklabel.h"
#include "formular/dienste.h"
#include "formular/formular.h"

#include <gtest/gtest.h>

#include <optional>

using editoren::grafikschrift;

namespace {

// The target, Arial bold and underlined, gives name and flags wherever an argument is omitted; an
// omitted size is 12 points. Pixel height is points * dpi / 72 rounded: 8 at 96 dpi is 10.67, so
// 11; 9 gives 12; 8 at 120 dpi is 13.33, so 13; 12 gives 16. For the flags -1 and 1 both read as
// on and 0 as off, and a 40-character family name is cut to 31.
TEST(Grafiklabel, SchriftAusArgumentenUndZiel) {
    formular::Schrift ziel;
    ziel.name = QStringLiteral("Arial");
    ziel.fett = true;
    ziel.unterstrichen = true;
    const QString lang(40, QLatin1Char('x'));
    struct Fall {
        const char* was;
        int dpi;
        std::optional<double> groesse;
        std::optional<int> fett, kursiv, unterstrichen;
        std::optional<QString> name;
        double punkte;
        int pixel;
        bool ist_fett, ist_kursiv, ist_unterstrichen;
        int namenslaenge;
    };
    const Fall faelle[] = {
        {"size omitted: 12 points, the target's flags", 96, {}, {}, {}, {}, {}, 12, 16, true, false, true, 5},
        {"8 points at 96 dpi", 96, 8, {}, {}, {}, {}, 8, 11, true, false, true, 5},
        {"9 points at 96 dpi", 96, 9, {}, {}, {}, {}, 9, 12, true, false, true, 5},
        {"8 points at 120 dpi", 120, 8, {}, {}, {}, {}, 8, 13, true, false, true, 5},
        {"bold -1, italic 1, underline 0", 96, 8, -1, 1, 0, {}, 8, 11, true, true, false, 5},
        {"bold 0", 96, 8, 0, {}, {}, {}, 8, 11, false, false, true, 5},
        {"a 40-character family", 96, 8, {}, {}, {}, lang, 8, 11, true, false, true, 31},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const auto g = grafikschrift(ziel, f.dpi, f.groesse, f.fett, f.kursiv, f.unterstrichen, f.name);
        EXPECT_EQ(g.schrift.groesse, f.punkte);
        EXPECT_EQ(g.pixelhoehe, f.pixel);
        EXPECT_EQ(g.schrift.fett, f.ist_fett);
        EXPECT_EQ(g.schrift.kursiv, f.ist_kursiv);
        EXPECT_EQ(g.schrift.unterstrichen, f.ist_unterstrichen);
        EXPECT_EQ(g.schrift.name.size(), f.namenslaenge);
    }
}

// The command carries position, angle, the picture's fore colour and the pixel height.
TEST(Grafiklabel, ZeichnetInDasBild) {
    // The expected pixel height of 11 holds only on a 96-dpi screen, so the test stops on any
    // other.
    ASSERT_EQ(formular::dienste().bildschirm_dpi_senkrecht, 96);
    formular::Formular f("frm");
    auto& bild = f.anlegen<formular::Bild>("pic");
    bild.set_vordergrund(formular::rgb(0, 255, 0));
    // Position 69, 92, angle 90 and size 8 points; the colour comes from the picture's fore colour
    // set just above, not from an argument.
    editoren::label_zeichnen(bild, 69, 92, QStringLiteral("Ausgang 1"), 90, 8);
    ASSERT_EQ(bild.befehle().size(), 1u);
    const auto& z = bild.befehle()[0];
    EXPECT_EQ(z.typ, formular::Zeichenbefehl::Typ::Text);
    EXPECT_EQ(z.x1, 69);
    EXPECT_EQ(z.y1, 92);
    EXPECT_EQ(z.winkel, 90);
    EXPECT_EQ(z.farbe, formular::rgb(0, 255, 0));
    EXPECT_EQ(z.pixelhoehe, 11) << "8 points on the 96-dpi screen";
    EXPECT_EQ(z.text, "Ausgang 1");
}

}  // namespace
