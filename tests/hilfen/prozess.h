#pragma once
// What the test process itself has used so far, for tests that bound a reader's cost.

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>

namespace testhilfen {

// Highest memory use of this process so far, in KB.
inline long hoechster_speicher_kb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

}  // namespace testhilfen
#endif
