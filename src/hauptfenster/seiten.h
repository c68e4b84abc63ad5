#pragma once
// What the sound pages call a slot, for messages that name one.

#include <QString>

namespace hauptfenster {

class Hauptfenster;

// The label of the slot's row on its sound page without the colon ("Extra sound 12");
// for a slot no page shows, its number and description ("009 Motor").
QString soundzeilen_name(const Hauptfenster& h, int slot);

}  // namespace hauptfenster
