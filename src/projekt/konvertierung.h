#pragma once
// Files of older program versions and of the earlier sound module: the version number a
// file carries, the renumbering of its outputs and functions, and the defaults an earlier
// module's file gets on import.

#include <QString>

namespace hauptfenster {
class Hauptfenster;
}

namespace projekt {

// The version number of a VERSION value: 100 x the digit after the first "V" (either case)
// plus the two digits after the following point. "... V1.00a" gives 100, "V0.80" 80; a
// piece without a number counts 0, and a value without a V reads its first, third and
// fourth characters instead.
int version_aus(const QString& version);

// Files of version 0.80 and older numbered outputs and functions differently. Both return
// n unchanged for newer files.
// Output number: only the low six bits are renumbered, higher bits are kept.
int convert_ausgang(int n, int version_plk);
int convert_funktion(int n, int version_plk);

// The settings a project of the earlier sound module gets after it was read (the loader
// calls it for a path ending in ".plk"). Runs the controls' handlers as the user's input
// would, and reset 3.
void plk_vorgaben_anwenden(hauptfenster::Hauptfenster& h);

}  // namespace projekt
