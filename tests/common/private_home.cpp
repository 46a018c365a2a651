// ctest runs test programs side by side; each keeps its per-user folder to itself, so one
// test's settings (language, trust answers, speed, backups) never change another's run.
#include "common/PrivateHome.h"

namespace {
const bool kPrivateHome = (UsePrivateHome(), true);
}
