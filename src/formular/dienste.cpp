/*
 * Keeps the single program-wide Dienste and routes message boxes and pointer changes through its
 * dialog service, doing nothing without one.
 */
#include "formular/dienste.h"

namespace formular {

Dienste& dienste() {
    static Dienste d;
    return d;
}

Antwort meldung(const QString& text, const QString& titel, Symbol symbol, Knoepfe knoepfe,
                Antwort ohne_dialog) {
    if (auto* d = dienste().dialog) return d->meldung(text, titel, symbol, knoepfe);
    // No dialog service: the caller's fallback answer stands.
    return ohne_dialog;
}

void mauszeiger(Mauszeiger z) {
    if (auto* d = dienste().dialog) d->mauszeiger(z);
}

}  // namespace formular
