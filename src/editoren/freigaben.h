#pragma once
// The enabled states that the settings' click rules give their dependent controls, set
// again from the values as they stand. A load and New set values without the clicks
// that would have run those rules (a box already holding the value raises none, and a
// dependent box may be set after the box it depends on), so both run this at their end.

namespace hauptfenster {
class Hauptfenster;
}

namespace editoren {

// Runs every rule that enables or disables a control by another setting: a control
// disabled by its rule is left as the rule leaves it (mostly clear). Marks nothing the
// caller keeps: a load and New clear the changed mark afterwards.
void freigaben_anwenden(hauptfenster::Hauptfenster& h);

}  // namespace editoren
