#pragma once
// For targets that start the hub: its worker thread is stopped when the
// process ends, before the static objects it reads (the pinyin text) go.

#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"

#include <cstdlib>

namespace FuzzHub {

inline void stopWorkerAtExit()
{
    std::atexit([] {
        QGlobalData* hub = QGlobalData::s_pInstance;
        QThread* worker = hub ? hub->m_pThreadCallSignalSDK : nullptr;
        if (worker) {
            worker->quit();
            worker->wait(10000);
        }
    });
}

} // namespace FuzzHub
