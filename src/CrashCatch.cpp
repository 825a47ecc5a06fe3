#include "CrashCatch.h"

void globalStartCatchCrash() {}
