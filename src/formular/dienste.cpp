#include "formular/dienste.h"

namespace formular {

Dienste& dienste() {
    static Dienste d;
    return d;
}

void mauszeiger(Mauszeiger z) {
    if (auto* d = dienste().dialog) d->mauszeiger(z);
}

}  // namespace formular
