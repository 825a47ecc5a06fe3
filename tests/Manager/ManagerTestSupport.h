#pragma once
// Ending the application manager of a test: it owns its windows without
// parents for the whole run, so a test deletes them with it.

#include "../Controller/ControllerTestSupport.h"

#include "MainUI/MainUIExperienceInfo.h"
#include "MainUI/MainUIMeetingExperience.h"
#include "MainUI/MainUiDlg.h"
#include "Login/AppDlgBase.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"

namespace ManagerTest {

inline void destroyManager(NorvaneAppManager*& manager)
{
    ZelSim::settle();
    ControllerTest::closeRoom();
    QGlobalData::Instance().m_pAppManager = nullptr;
    delete manager->m_pMainUiDlg;
    delete manager->m_pAppDlgBase;
    delete manager->m_pMeetingExperience;
    delete manager->m_pExperienceInfo;
    delete manager;
    manager = nullptr;
    ControllerTest::waitForDetachedWriters();
}

} // namespace ManagerTest
