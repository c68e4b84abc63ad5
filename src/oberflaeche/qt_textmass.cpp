#include "oberflaeche/qt_textmass.h"

#include "formular/steuerelement.h"
#include "oberflaeche/twips.h"

#include <QFont>
#include <QFontMetricsF>

namespace oberflaeche {

int QtTextmass::breite(const QString& text, const formular::Schrift& schrift) const {
    QFont f(schrift.name);
    f.setPointSizeF(schrift.groesse);
    f.setBold(schrift.fett);
    f.setItalic(schrift.kursiv);
    return int(px_zu_twips(QFontMetricsF(f).horizontalAdvance(text)));
}

}  // namespace oberflaeche
