#include "editoren/zufallsounds.h"

namespace editoren::zufallsounds {

void verbinden(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::zufallsounds
