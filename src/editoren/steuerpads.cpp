#include "editoren/steuerpads.h"

namespace editoren::steuerpads {

void verbinden(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::steuerpads
