/*
 * Works out a label's font and pixel height from optional overrides and the target picture's font,
 * then writes the text into the picture with that font. label_zeichnen takes the screen's vertical
 * resolution from the form services and passes it to grafikschrift.
 */
#include "editoren/grafiklabel.h"

#include "formular/dienste.h"

#include <cmath>

namespace editoren {

Grafikschrift grafikschrift(const formular::Schrift& ziel, int dpi_senkrecht,
                            std::optional<double> groesse, std::optional<int> fett,
                            std::optional<int> kursiv, std::optional<int> unterstrichen,
                            const std::optional<QString>& schriftname) {
    Grafikschrift g;
    // A given name replaces the target's; either one is cut to its first 31 characters.
    g.schrift.name = schriftname.value_or(ziel.name).left(31);
    // Unlike the other fields, the size does not fall back to the target's: it is 12 points when
    // omitted.
    g.schrift.groesse = groesse.value_or(12);
    // Any value other than 0 turns the style on; for example, passing 1 for fett makes the text
    // bold whatever the target's font says.
    g.schrift.fett = fett ? *fett != 0 : ziel.fett;
    g.schrift.kursiv = kursiv ? *kursiv != 0 : ziel.kursiv;
    g.schrift.unterstrichen = unterstrichen ? *unterstrichen != 0 : ziel.unterstrichen;
    // Points to pixels with the rounding of a multiply-then-divide: 8 pt at 96 dpi is 11.
    g.pixelhoehe = int(std::lround(std::abs(g.schrift.groesse) * dpi_senkrecht / 72.0));
    return g;
}

void label_zeichnen(formular::Bild& ziel, double x, double y, const QString& text, int winkel,
                    std::optional<double> groesse, std::optional<int> fett,
                    std::optional<int> kursiv, std::optional<int> unterstrichen,
                    const std::optional<QString>& schriftname) {
    const Grafikschrift g = grafikschrift(ziel.schrift(), formular::dienste().bildschirm_dpi_senkrecht,
                                          groesse, fett, kursiv, unterstrichen, schriftname);
    // A picture with no fore colour set draws its labels in black.
    const formular::Farbe farbe =
        ziel.vordergrund() == formular::keine_farbe ? formular::rgb(0, 0, 0) : ziel.vordergrund();
    ziel.text(x, y, text, g.schrift, farbe, winkel, g.pixelhoehe);
}

}  // namespace editoren
