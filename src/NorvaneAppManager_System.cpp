// System figures, process logging and feedback settings. Not built yet: each
// entry only logs, so the timers and signals already reach it.
#include "NorvaneAppManager.h"

#include <QDebug>

void NorvaneAppManager::GetCPUAndMemInfo()
{
    qDebug("[APP]GetCPUAndMemInfo (system figures not built yet)");
}

void NorvaneAppManager::onSetFeedBackConfig(QString qstrKey, QString qstrValue)
{
    qDebug() << "[APP]onSetFeedBackConfig (not built yet), key:" << qstrKey << ",value:" << qstrValue;
}

void NorvaneAppManager::onGetFeedBackConfig()
{
    qDebug("[APP]onGetFeedBackConfig (not built yet)");
}
