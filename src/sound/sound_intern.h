#pragma once
// What the card and sound routines of this folder share in their .cpp files: the
// message-box names and the line break of the boxes' texts.

#include "formular/dienste.h"
#include "hauptfenster/hauptfenster.h"

#include <QString>

namespace sound {

using formular::Antwort;
using formular::Knoepfe;
using formular::meldung;
using formular::Symbol;
using hauptfenster::Hauptfenster;

inline const QString nl = QStringLiteral("\r\n");

}  // namespace sound
