#include "editoren/fahrsound.h"

#include "hauptfenster/hauptfenster.h"

namespace editoren::fahrsound {

void verbinden(hauptfenster::Hauptfenster&) {}

// Until the page's editor is built these keep the program consistent and draw nothing.
void draw_fg(hauptfenster::Hauptfenster&) {}

}  // namespace editoren::fahrsound
