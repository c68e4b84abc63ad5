/*
 * Paints a picture control's display list with QPainter, with each coordinate turned from the
 * picture's scale units into twips and then pixels, and turns Qt mouse events back into scale
 * units for the model. BildWidget keeps a copy of the last list it painted, so neu_malen can skip
 * a repaint when nothing changed. BildAnsicht creates the widget, keeps the cursor in step with
 * the model and passes drawing changes on. On removal the widget forgets the model before the base
 * view reacts, so any later event is ignored.
 */
#include "oberflaeche/bild_ansicht.h"

#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace oberflaeche {

using namespace formular;

// Only red, green and blue are taken, so every colour is opaque.
static QColor farbe(Farbe f) {
    return QColor(int(farbe_rot(f)), int(farbe_gruen(f)), int(farbe_blau(f)));
}

void anzeigeliste_malen(QPainter& p, const Bild& bild) {
    auto x = [&](double v) { return twips_zu_px(bild.x_zu_twips(v)); };
    auto y = [&](double v) { return twips_zu_px(bild.y_zu_twips(v)); };
    // Commands paint in list order, so a later command covers an earlier one.
    for (const Zeichenbefehl& z : bild.befehle()) {
        switch (z.typ) {
            case Zeichenbefehl::Typ::Linie:
                p.setPen(QPen(farbe(z.farbe), z.breite));
                p.drawLine(x(z.x1), y(z.y1), x(z.x2), y(z.y2));
                break;
            case Zeichenbefehl::Typ::Kasten:
                p.setPen(QPen(farbe(z.farbe), z.breite));
                p.setBrush(Qt::NoBrush);
                // normalized() lets corners come in any order: (50,40) and (10,10) give the same
                // rectangle as (10,10) and (50,40).
                p.drawRect(QRect(QPoint(x(z.x1), y(z.y1)), QPoint(x(z.x2), y(z.y2))).normalized());
                break;
            case Zeichenbefehl::Typ::GefuellterKasten:
                p.fillRect(QRect(QPoint(x(z.x1), y(z.y1)), QPoint(x(z.x2), y(z.y2))).normalized(),
                           farbe(z.farbe));
                break;
            case Zeichenbefehl::Typ::Kreis:
                p.setPen(QPen(farbe(z.farbe), z.breite));
                p.drawEllipse(QRect(QPoint(x(z.x1), y(z.y1)), QPoint(x(z.x2), y(z.y2))).normalized());
                break;
            case Zeichenbefehl::Typ::Text: {
                QFont f = qt_schrift(z.schrift);
                // The character height the drawing asked for, in pixels of this surface.
                if (z.pixelhoehe > 0) f.setPixelSize(z.pixelhoehe);
                p.setFont(f);
                p.setPen(farbe(z.farbe));
                p.save();
                // The text turns about its anchor, and its baseline sits one ascent below it, so
                // (x1,y1) is the text's top left.
                p.translate(x(z.x1), y(z.y1));
                p.rotate(-z.winkel);  // counter-clockwise, as the drawing code means it
                p.drawText(QPoint(0, QFontMetrics(f).ascent()), z.text);
                p.restore();
                break;
            }
        }
    }
}

void BildWidget::neu_malen() {
    // gemalt_gueltig_ stays false until the first paint, so the first request always repaints.
    if (bild_ && gemalt_gueltig_ && bild_->befehle() == gemalt_) return;
    gemalt_gueltig_ = false;
    update();
}

void BildWidget::paintEvent(QPaintEvent*) {
    if (!bild_) return;
    // The list is copied before painting, so neu_malen compares against exactly what was drawn.
    gemalt_ = bild_->befehle();
    gemalt_gueltig_ = true;
    QPainter p(this);
    if (bild_->rahmen_linie()) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // The image file is loaded again on each paint and lies under the display list.
    if (!bild_->bilddatei().isEmpty()) p.drawPixmap(0, 0, QPixmap(bild_->bilddatei()));
    anzeigeliste_malen(p, *bild_);
}

Mausereignis BildWidget::ereignis(QMouseEvent* e) const {
    Mausereignis m;
    // buttons() holds the buttons still down; button() names the one this press or release
    // changed, so a release still reports its button (bit 1 left, bit 2 right).
    m.knopf = e->buttons() & Qt::LeftButton ? 1 : 0;
    if (e->buttons() & Qt::RightButton) m.knopf |= 2;
    if (e->button() == Qt::LeftButton) m.knopf |= 1;
    if (e->button() == Qt::RightButton) m.knopf |= 2;
    if (e->modifiers() & Qt::ShiftModifier) m.shift |= umschalt::shift;
    if (e->modifiers() & Qt::ControlModifier) m.shift |= umschalt::strg;
    // Back from pixels to the picture's scale units.
    double tx = px_zu_twips(e->position().x()), ty = px_zu_twips(e->position().y());
    // Example: breite 3000 twips, skala_links 0, skala_breite 100; a pointer at 1500 twips gives
    // 50. A zero size gives 0 instead of dividing by it.
    m.x = bild_->breite() ? bild_->skala_links() + tx * bild_->skala_breite() / bild_->breite() : 0;
    m.y = bild_->hoehe() ? bild_->skala_oben() + ty * bild_->skala_hoehe() / bild_->hoehe() : 0;
    return m;
}

void BildWidget::mousePressEvent(QMouseEvent* e) {
    if (bild_) bild_->benutzer_maus_runter(ereignis(e));
}

void BildWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!bild_) return;
    bild_->benutzer_maus_hoch(ereignis(e));
    // bild_ is checked again because the mouse-up handler may remove the model; a click counts
    // only when the release is inside the widget.
    if (bild_ && rect().contains(e->position().toPoint())) bild_->benutzer_klick();
}

void BildWidget::mouseMoveEvent(QMouseEvent* e) {
    if (bild_) bild_->benutzer_maus_bewegt(ereignis(e));
}

BildAnsicht::BildAnsicht(Bild& b, QWidget* eltern) : Ansicht(b, new BildWidget(b, eltern)) {
    // Tracking sends move events even with no button held.
    widget_->setMouseTracking(true);
    widget_->setAccessibleName(b.voller_name());
    zeiger_setzen(b);
}

void BildAnsicht::zeiger_setzen(const Bild& b) {
    if (b.kreuzzeiger())
        widget_->setCursor(Qt::CrossCursor);
    else
        widget_->unsetCursor();
}

void BildAnsicht::modell_geaendert(Steuerelement& e, Aenderung was) {
    // The pointer is cleared first, so no paint or mouse event reaches a removed model.
    if (was == Aenderung::Entfernt) static_cast<BildWidget*>(widget_)->modell_weg();
    Ansicht::modell_geaendert(e, was);
    if (!widget_) return;
    if (was == Aenderung::Zeichnung) static_cast<BildWidget*>(widget_)->neu_malen();
    if (was == Aenderung::Eigenschaft) zeiger_setzen(static_cast<Bild&>(e));
}

}  // namespace oberflaeche
