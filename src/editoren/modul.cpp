#include "editoren/modul.h"

namespace editoren::modul {

void verbinden(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::modul
