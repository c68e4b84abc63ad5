#pragma once
// A picture box: paints its display list and passes mouse events to the model.

#include "oberflaeche/formular_ansicht.h"

#include <QWidget>

class QPainter;

namespace oberflaeche {

// Paints the display list of a picture into a painter sized like the picture.
void anzeigeliste_malen(QPainter& p, const formular::Bild& bild);

class BildWidget : public QWidget {
public:
    BildWidget(formular::Bild& b, QWidget* eltern) : QWidget(eltern), bild_(&b) {}
    void modell_weg() { bild_ = nullptr; }
    // Repaints unless the display list is the one last painted: a redraw of the same
    // picture from a paint handler must not start another paint.
    void neu_malen();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    formular::Mausereignis ereignis(QMouseEvent* e) const;
    formular::Bild* bild_;
    std::vector<formular::Zeichenbefehl> gemalt_;
    bool gemalt_gueltig_ = false;
};

class BildAnsicht : public Ansicht {
public:
    BildAnsicht(formular::Bild& b, QWidget* eltern);
    void modell_geaendert(formular::Steuerelement& e, formular::Aenderung was) override;

private:
    void zeiger_setzen(const formular::Bild& b);
};

}  // namespace oberflaeche
