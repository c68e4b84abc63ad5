#pragma once
// Text at any angle in a picture: the column titles of the sound page and the light
// switch, and every label of the gear and channel diagrams.

#include "formular/elemente.h"

#include <optional>

namespace editoren {

// What label_zeichnen puts into the display list for a text.
struct Grafikschrift {
    formular::Schrift schrift;  // name cut to 31 characters; size in points
    int pixelhoehe = 0;         // character height at the surface's vertical resolution
};

// The font of a text drawn on ziel: the target's font where an argument is omitted, except
// the size, which is 12 points then; a true flag is any value but 0. The character height
// is the size at dpi_senkrecht pixels per inch, rounded half away from zero.
Grafikschrift grafikschrift(const formular::Schrift& ziel, int dpi_senkrecht,
                            std::optional<double> groesse = std::nullopt,
                            std::optional<int> fett = std::nullopt,
                            std::optional<int> kursiv = std::nullopt,
                            std::optional<int> unterstrichen = std::nullopt,
                            const std::optional<QString>& schriftname = std::nullopt);

// Writes text into ziel with its top left corner (before the turn) at x, y in the
// picture's scale units, turned counter-clockwise by winkel degrees, in the picture's
// fore colour. The screen's vertical resolution sets the character height.
void label_zeichnen(formular::Bild& ziel, double x, double y, const QString& text, int winkel,
                    std::optional<double> groesse = std::nullopt,
                    std::optional<int> fett = std::nullopt,
                    std::optional<int> kursiv = std::nullopt,
                    std::optional<int> unterstrichen = std::nullopt,
                    const std::optional<QString>& schriftname = std::nullopt);

}  // namespace editoren
