// Audio device lists, device changes and permission prompts. Not built yet:
// each entry only logs, so the callers already reach it.
#include "NorvaneAppManager.h"

#include <QDebug>

void NorvaneAppManager::RefreshMicDevicesInfo()
{
    qDebug("[APP]RefreshMicDevicesInfo (device lists not built yet)");
}

void NorvaneAppManager::RefreshSpeakerDevicesInfo()
{
    qDebug("[APP]RefreshSpeakerDevicesInfo (device lists not built yet)");
}

void NorvaneAppManager::RefreshCameraDevicesInfo()
{
    qDebug("[APP]RefreshCameraDevicesInfo (device lists not built yet)");
}

void NorvaneAppManager::OnDeviceChange(uintptr_t, uintptr_t)
{
    // The device-change record is not read until the device work exists.
    qInfo("[APP]OnDeviceChange (device changes not built yet)");
}

void NorvaneAppManager::InitDefCamera()
{
    qDebug("[APP]InitDefCamera (device lists not built yet)");
}

void NorvaneAppManager::onEndDlgMsg(int iEndType, int iMsgTag)
{
    qDebug() << "[APP]onEndDlgMsg (permission prompts not built yet), iEndType:" << iEndType << ",iMsgTag:" << iMsgTag;
}
