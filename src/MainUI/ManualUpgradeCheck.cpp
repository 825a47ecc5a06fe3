/*
 * Starts a version query on the user's request, unless the device type is one of two that skip it.
 */
#include "MainUI/ManualUpgradeCheck.h"

#include "NorvaneAppManager.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace ManualUpgradeCheck {

bool start(const char* logLine)
{
    qInfo("%s", logLine);
    const int deviceType = CGlobal::Instance().GetDeviceType();
    if (deviceType == 30 || deviceType == 50) {
        qInfo("ZELCHAT version don't check upgrade.");
        return false;
    }
    const std::string versionCode = CGlobal::Instance().GetZelMeetingVerCode().toUtf8().toStdString();
    CZelAccountHelper* helper = CZelAccountHelper::GetInstance();
    // The flags are set before the request goes out, so they are already in place when an answer
    // is handled.
    helper->SetShowNoUpdateFlag(false);
    NorvaneAppManager::s_bClickCheckUpdate = true;
    helper->SetCheckUpdateByManual(true);
    helper->CheckUpdateVersionV2(NorvaneAppManager::s_szApplicationId, versionCode);
    return true;
}

} // namespace ManualUpgradeCheck
