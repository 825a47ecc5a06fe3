#include "TestSupport.h"

#include "AppWindowsSetup.h"
#include "Controller/ReportIniWriter.h"
#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"
#include "ThreadUploadLog.h"

namespace TestSupport {

namespace {
// Log collection runs on past the request that started it (the worker's
// script, then a zip thread); it must be over before its folder goes.
void waitForLogWork()
{
    QGlobalData* hub = QGlobalData::s_pInstance;
    ThreadCallSignalSDK* worker = hub ? hub->m_pThreadCallSignalSDK : nullptr;
    if (worker && worker->isRunning()) {
        const bool idle = QTest::qWaitFor(
            [worker] {
                bool done = false;
                QMetaObject::invokeMethod(
                    worker,
                    [worker, &done] {
                        const QTimer* retry = worker->uploadRetryTimer();
                        done = worker->pendingLogRequests() == 0 && !(retry && retry->isActive());
                    },
                    Qt::BlockingQueuedConnection);
                return done;
            },
            60000);
        if (!idle)
            qWarning("test support: log collection still running");
    }
    if (!QTest::qWaitFor([] { return ThreadUploadLog::instanceCount() == 0; }, 60000))
        qWarning("test support: zip threads still running");
    // Detached writers of the version file use the library's settings object,
    // which the stand-in's reset replaces.
    if (!ReportIniWriter::waitIdle(60000))
        qWarning("test support: version-file writers still running");
}
} // namespace

void prepareProcess(const char* testName)
{
    prepareKitProcess(testName);
    ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
    installAppWindows();
    setUserDataReleaseHook(&waitForLogWork);
}

void finishProcess()
{
    waitForLogWork();
    if (QGlobalData* hub = QGlobalData::s_pInstance) {
        if (QThread* worker = hub->m_pThreadCallSignalSDK) {
            worker->quit();
            worker->wait(10000);
        }
    }
    finishKitProcess();
}

} // namespace TestSupport
