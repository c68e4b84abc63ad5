/*
 * Measures text with the same QFont that the views draw with and turns the pixel advance into
 * twips, rounded to the nearest whole number.
 */
#include "oberflaeche/qt_textmass.h"

#include "formular/steuerelement.h"
#include "oberflaeche/schrift.h"
#include "oberflaeche/twips.h"

#include <QFontMetricsF>

#include <cmath>

namespace oberflaeche {

int QtTextmass::breite(const QString& text, const formular::Schrift& schrift) const {
    return int(std::lround(px_zu_twips(QFontMetricsF(qt_schrift(schrift)).horizontalAdvance(text))));
}

}  // namespace oberflaeche
