// Upgrade check and installation. Not built yet: each entry only logs, so the
// callers already reach it. The check counts as handled, or a waiting
// invitation would never join.
#include "NorvaneAppManager.h"

#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
bool isChatEmbeddedEdition()
{
    const int type = CGlobal::Instance().GetDeviceType();
    return type == 30 || type == 50;
}
} // namespace

void NorvaneAppManager::CheckUpdate()
{
    if (isChatEmbeddedEdition()) {
        qInfo("ZELCHAT version don't check upgrade.");
        return;
    }
    qInfo("[APP]CheckUpdate (upgrade check not built yet)");
    s_bHandleUpgrade = true;
}

void NorvaneAppManager::onSysUpdateEvent(int msg, uintptr_t, uintptr_t)
{
    qInfo() << "[APP]onSysUpdateEvent (upgrade not built yet), msg:" << msg;
    s_bHandleUpgrade = true;
}

void NorvaneAppManager::TestInstallUpdate(QString qstrPath, QWidget*, bool bForce)
{
    qInfo() << "[APP]TestInstallUpdate (installation not built yet), path:" << qstrPath << ",bForce:" << bForce;
}

void NorvaneAppManager::popDlgDownloadFinished()
{
    qInfo("[APP]popDlgDownloadFinished (upgrade not built yet)");
}

void NorvaneAppManager::CheckDownloadWatch()
{
    // No background download exists until the upgrade work builds one.
}
