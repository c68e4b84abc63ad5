#pragma once
// The program's fonts. The layout was drawn for an 8-pt Windows UI font; every text is
// shown in a font with the same metrics on every platform (Liberation Sans for the sans
// fonts, Liberation Mono and Serif for the others), so captions fit the twips the layout
// gives them. Views, the painter of display lists and the text-width service all go
// through qt_schrift, so what is measured is what is drawn.

#include "formular/steuerelement.h"

#include <QFont>

class QApplication;

namespace oberflaeche {

QFont qt_schrift(const formular::Schrift& s);
// Makes the layout's default font the application font (menus, tabs, message boxes),
// and the style one whose check boxes, option buttons and push buttons take the room
// the layout gives them: a 13-pixel box with its caption 4 pixels beside it, and push
// buttons with a narrow margin.
void programmschrift_setzen(QApplication& app);
// What a window's title bar, menu bar and borders add to its client height, in pixels,
// as far as it is known before the window is shown.
int fensterrahmen_hoehe_px();

}  // namespace oberflaeche
