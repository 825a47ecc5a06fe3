#pragma once
// What a test of the application level needs: the kit-level support, plus
// the application's windows named (installAppWindows) and the hub's worker
// ended and its log work awaited.

#include "KitTestSupport.h"

#include "QMyGlobalApplication.h"

namespace TestSupport {

// The kit-level preparation, then the application level: no periodic log
// upload check, the application's windows named.
void prepareProcess(const char* testName);

// Ends what the process started that must not outlive the application
// object (the hub's worker thread), then resets the stand-in.
void finishProcess();

} // namespace TestSupport

#define ZEL_TEST_MAIN(TestObject) \
    ZEL_TEST_MAIN_BETWEEN(TestObject, TestSupport::prepareProcess, TestSupport::finishProcess)

// The same under the program's own application object, whose filter sees
// every event: for tests that type, click and scroll as the user does.
#define ZEL_PROGRAM_TEST_MAIN(TestObject) \
    ZEL_TEST_MAIN_APP(QMyGlobalApplication, TestObject, TestSupport::prepareProcess, TestSupport::finishProcess)
