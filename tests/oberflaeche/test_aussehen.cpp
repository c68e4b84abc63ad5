// How the views look: fields keep their white inside a coloured container, a frame's
// border runs through its caption above its contents, the form's own drawing shows, and
// text is drawn and measured in the same font.

#include "formular/formular.h"
#include "hilfen/fakes.h"
#include "oberflaeche/formular_ansicht.h"
#include "oberflaeche/qt_textmass.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace formular;
using oberflaeche::FormularFenster;

namespace {

struct Seite : Formular {
    Seite() : Formular("frm_seite") {
        set_geometrie({0, 0, 6000, 4500});
        auto& bild = anlegen<Bild>("pic_a", -1, nullptr, {300, 300, 5400, 3900});
        bild.set_hintergrund(rgb(200, 200, 200));
        rahmen = &anlegen<Rahmen>("fra_a", -1, &bild, {150, 150, 4500, 3000});
        rahmen->set_caption("Rahmen");
        feld = &anlegen<Textfeld>("txt_a", -1, rahmen, {150, 240, 1500, 285});
        bei_zeichnen = [this] { linie(0, 0, 399, 0, rgb(64, 64, 64)); };
    }
    Rahmen* rahmen;
    Textfeld* feld;
};

TEST(Aussehen, FelderWeissRahmenlinieDurchDieBeschriftungFensterzeichnung) {
    testhilfen::DiensteFuerTest dienste;
    oberflaeche::bildschirm_dpi() = 96;
    Seite s;
    FormularFenster f(s);
    f.flaeche()->resize(400, 300);
    const QImage bild = f.flaeche()->grab().toImage();

    // The field inside the grey picture and its frame is white.
    auto* feld = f.widget_von(s.feld);
    const QPoint innen = feld->mapTo(f.flaeche(), feld->rect().center() + QPoint(20, 0));
    EXPECT_EQ(bild.pixelColor(innen), QColor(Qt::white));

    // The border line lies within the caption's height, above the field.
    auto* rahmen = qobject_cast<QGroupBox*>(f.widget_von(s.rahmen));
    ASSERT_NE(rahmen, nullptr);
    const int caption_hoehe = rahmen->fontMetrics().height();
    const QPoint ecke = rahmen->mapTo(f.flaeche(), QPoint(0, 0));
    int linie = -1;
    for (int y = 0; y < rahmen->height() && linie < 0; ++y)
        if (bild.pixelColor(ecke + QPoint(2, y)) != QColor(200, 200, 200)) linie = y;
    EXPECT_GT(linie, 0);
    EXPECT_LT(linie, caption_hoehe);
    EXPECT_LT(linie, feld->y());

    // The form's own drawing: the line along the top edge.
    EXPECT_EQ(bild.pixelColor(10, 0), QColor(64, 64, 64));
    EXPECT_EQ(bild.pixelColor(10, 1), f.flaeche()->palette().color(QPalette::Window));
}

TEST(Aussehen, EineSchriftMitDenMassenDesLayouts) {
    // The layout's 8-pt sans font and its kin become fonts every platform has.
    const QFont sans = oberflaeche::qt_schrift(Schrift{});
    EXPECT_EQ(QFontInfo(sans).family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(sans.pointSizeF(), 8.25);
    Schrift mono;
    mono.name = "Courier New";
    mono.groesse = 9;
    EXPECT_EQ(QFontInfo(oberflaeche::qt_schrift(mono)).family(), "Liberation Mono");
    // The text-width service measures in that font: what it says is what is drawn.
    oberflaeche::bildschirm_dpi() = 96;
    const QString t = "Zufallssound 8:";
    const double px = QFontMetricsF(sans).horizontalAdvance(t);
    EXPECT_NEAR(oberflaeche::QtTextmass().breite(t, Schrift{}), px * 15, 1);
    // 11-pixel Arial metrics: the widths the layout was measured with.
    EXPECT_NEAR(px, 75, 3);
}

}  // namespace
