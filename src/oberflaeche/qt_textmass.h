#pragma once
// Text widths measured with the screen's fonts, in twips.

#include "formular/dienste.h"

namespace oberflaeche {

class QtTextmass : public formular::Textmass {
public:
    int breite(const QString& text, const formular::Schrift& schrift) const override;
};

}  // namespace oberflaeche
