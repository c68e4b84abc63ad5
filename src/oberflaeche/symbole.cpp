/*
 * Draws the toolbar pictures with QPainter instead of loading image files. zeichner maps a picture
 * name to a drawing function on a 16 x 16 grid. malen scales that grid onto a square transparent
 * pixmap and can wash the result into a grey, half-transparent version. werkzeug_symbol puts both
 * versions at four sizes into one QIcon, and an unknown name gives a null icon.
 */
#include "oberflaeche/symbole.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace oberflaeche {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the pixmap.
using Zeichner = std::function<void(QPainter&)>;

// The shared palette of the pictures: ink for outlines, white paper, and blue, yellow, green and
// red fills.
const QColor tinte(40, 40, 40);
const QColor papier(255, 255, 255);
const QColor blau(40, 90, 170);
const QColor gelb(236, 190, 70);
const QColor gruen(60, 140, 60);
const QColor rot(190, 40, 40);

// Miter joins keep the corners of outlines sharp instead of rounded or bevelled.
QPen stift(const QColor& c, double breite = 1.0) {
    QPen p(c, breite);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void blatt(QPainter& p) {
    // Coordinates ending in .5 put a 1-wide pen on pixel centres, so at 16 pixels each outline
    // covers exactly one row or column of pixels; the polyline adds the folded corner.
    QPolygonF f{{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}};
    p.setPen(stift(tinte));
    p.setBrush(papier);
    p.drawPolygon(f);
    p.drawPolyline(QPolygonF{{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}});
}

void ordner(QPainter& p) {
    p.setPen(stift(tinte));
    p.setBrush(gelb.darker(115));
    // The back of the folder in a darker yellow, then the open front flap drawn over it.
    p.drawPolygon(QPolygonF{{1.5, 3.5}, {6.5, 3.5}, {7.5, 5.0}, {14.5, 5.0}, {14.5, 13.5}, {1.5, 13.5}});
    p.setBrush(gelb);
    p.drawPolygon(QPolygonF{{1.5, 13.5}, {3.5, 7.5}, {15.5, 7.5}, {14.5, 13.5}});
}

void diskette(QPainter& p) {
    p.setPen(stift(tinte));
    p.setBrush(blau);
    p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    p.setBrush(papier);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
    // The dark slot on the disk's shutter.
    p.fillRect(QRectF(9, 2.5, 1.5, 3), tinte);
}

void stift_darueber(QPainter& p) {
    p.setPen(stift(tinte));
    p.setBrush(gelb);
    // The pencil's tip points to the bottom left; speichern_unter draws it over a shrunken disk.
    p.drawPolygon(QPolygonF{{9.0, 15.0}, {9.5, 12.0}, {15.0, 6.5}, {17.5, 9.0}, {12.0, 14.5}});
}

void drucker(QPainter& p) {
    p.setPen(stift(tinte));
    p.setBrush(papier);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(papier);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    // The green status light on the printer's side.
    p.fillRect(QRectF(12, 8, 1.5, 1.5), gruen);
}

void sd_karte(QPainter& p) {
    p.setPen(stift(tinte));
    p.setBrush(blau.darker(130));
    p.drawPolygon(QPolygonF{{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}});
    // Four contacts, each 1 wide, at x = 5, 7, 9 and 11.
    for (int i = 0; i < 4; ++i) p.fillRect(QRectF(5 + i * 2, 2.5, 1, 3), gelb);
    p.setPen(stift(papier));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 4, QFont::Bold));
    p.drawText(QRectF(3.5, 7, 10, 7), Qt::AlignCenter, QStringLiteral("SD"));
}

void datenkabel(QPainter& p) {
    p.setPen(stift(tinte, 1.5));
    p.setBrush(Qt::NoBrush);
    // A curved cable runs from the bottom-left corner into the plug's body.
    QPainterPath kabel(QPointF(1, 14));
    kabel.cubicTo(QPointF(4, 14), QPointF(3, 8), QPointF(7, 8));
    p.drawPath(kabel);
    p.setPen(stift(tinte));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(6.5, 5.5, 5, 5));
    p.setBrush(QColor(210, 210, 210));
    p.drawRect(QRectF(11.5, 6.5, 3, 3));
    p.fillRect(QRectF(14.5, 7, 1.5, 0.8), tinte);
    p.fillRect(QRectF(14.5, 8.4, 1.5, 0.8), tinte);
}

void lautsprecher(QPainter& p) {
    p.setPen(stift(tinte));
    p.setBrush(QColor(90, 90, 90));
    p.drawPolygon(QPolygonF{{1.5, 5.5}, {4.5, 5.5}, {8.5, 2.0}, {8.5, 14.0}, {4.5, 10.5}, {1.5, 10.5}});
    p.setBrush(Qt::NoBrush);
    p.setPen(stift(gruen, 1.3));
    // Angles count in sixteenths of a degree: each arc starts at -60 degrees and spans 120, so
    // both open to the right as sound waves.
    p.drawArc(QRectF(6, 4.5, 5, 7), -60 * 16, 120 * 16);
    p.drawArc(QRectF(6, 2, 9, 12), -60 * 16, 120 * 16);
}

void handbuch(QPainter& p) {
    blatt(p);
    // A red band across the sheet that carries the "PDF" label.
    p.fillRect(QRectF(2, 9, 10, 4.5), rot);
    p.setPen(stift(papier));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 3, QFont::Bold));
    p.drawText(QRectF(2, 9, 10, 4.5), Qt::AlignCenter, QStringLiteral("PDF"));
    p.setPen(stift(QColor(150, 150, 150)));
    for (double y : {4.5, 6.5}) p.drawLine(QPointF(5, y), QPointF(10, y));
}

Zeichner zeichner(const QString& name) {
    // Each known name maps to a drawing function; an unknown name returns an empty std::function,
    // which werkzeug_symbol tests for.
    if (name == QLatin1String("neu")) return [](QPainter& p) {
        blatt(p);
        p.setPen(stift(gelb.darker(140), 1.2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    };
    if (name == QLatin1String("oeffnen")) return ordner;
    if (name == QLatin1String("speichern")) return diskette;
    if (name == QLatin1String("speichern_unter")) return [](QPainter& p) {
        // Between save and restore the disk is shrunk to 85 % towards the top-left corner, so the
        // pen drawn afterwards keeps full scale.
        p.save();
        p.scale(0.85, 0.85);
        diskette(p);
        p.restore();
        stift_darueber(p);
    };
    if (name == QLatin1String("drucken")) return drucker;
    if (name == QLatin1String("sd_karte")) return sd_karte;
    if (name == QLatin1String("datenkabel")) return datenkabel;
    if (name == QLatin1String("simulation")) return lautsprecher;
    if (name == QLatin1String("handbuch")) return handbuch;
    return {};
}

QPixmap malen(const Zeichner& z, int groesse, bool grau) {
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // At 24 pixels the factor is 1.5, so the grid's point 16 lands on the pixmap's right edge.
    p.scale(groesse / 16.0, groesse / 16.0);
    z(p);
    p.end();
    if (!grau) return bild;
    QImage b = bild.toImage();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QColor c = b.pixelColor(x, y);
            // Black becomes grey 130 and white becomes 215 (130 + 255 / 3), and alpha is halved;
            // fully transparent pixels stay transparent because 0 / 2 is 0.
            const int g = 130 + qGray(c.rgb()) / 3;
            b.setPixelColor(x, y, QColor(g, g, g, c.alpha() / 2));
        }
    return QPixmap::fromImage(b);
}

}  // namespace

QIcon werkzeug_symbol(const QString& name) {
    const Zeichner z = zeichner(name);
    if (!z) return {};
    QIcon icon;
    // QIcon picks the pixmap closest to the requested size, and Qt draws the Disabled mode for
    // disabled actions.
    for (int g : {16, 20, 24, 32}) {
        icon.addPixmap(malen(z, g, false), QIcon::Normal);
        icon.addPixmap(malen(z, g, true), QIcon::Disabled);
    }
    return icon;
}

}  // namespace oberflaeche
