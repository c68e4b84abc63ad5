/*
 * The page's wiring hook; verbinden connects no handlers.
 */
#include "editoren/trupo.h"

namespace editoren::trupo {

void verbinden(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::trupo
