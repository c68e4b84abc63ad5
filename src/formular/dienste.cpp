#include "formular/dienste.h"

namespace formular {

Dienste& dienste() {
    static Dienste d;
    return d;
}

}  // namespace formular
