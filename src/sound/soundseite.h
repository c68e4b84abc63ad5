#pragma once
// The drawn parts of the sound pages: column titles and the labels that name sounds.

namespace hauptfenster {
class Hauptfenster;
}

namespace sound {

// Draws the column titles above the sound rows of the page shown.
void spaltentitel_zeichnen(hauptfenster::Hauptfenster& h);
// Rewrites the labels that name the sounds of a project (random sounds and the like).
void beschriftungen_aktualisieren(hauptfenster::Hauptfenster& h);

}  // namespace sound
