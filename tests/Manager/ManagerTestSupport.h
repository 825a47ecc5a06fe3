#pragma once
// Ending the application manager of a test; its windows go with it.

#include "../Controller/ControllerTestSupport.h"

#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"

namespace ManagerTest {

inline void destroyManager(NorvaneAppManager*& manager)
{
    ZelSim::settle();
    ControllerTest::closeRoom();
    QGlobalDataProcess::Instance().m_pAppManager = nullptr;
    delete manager;
    manager = nullptr;
    ControllerTest::waitForDetachedWriters();
}

} // namespace ManagerTest
