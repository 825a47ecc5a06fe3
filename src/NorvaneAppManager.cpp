#include "NorvaneAppManager.h"

#include "ZelMeetingDLL.h"

bool NorvaneAppManager::s_bHandleUpgrade = false;
bool NorvaneAppManager::s_bClickCheckUpdate = false;
bool NorvaneAppManager::s_bInstallNextTime = false;
QString NorvaneAppManager::s_qstrInviteMeetingID;
QString NorvaneAppManager::s_qstrInviteMeetingPwd;

NorvaneAppManager::NorvaneAppManager(QObject* parent) : QObject(parent) {}

void NorvaneAppManager::norvaneInitialize()
{
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    CZelAccountHelper::GetInstance()->m_pMsgListener = listener;
    CZelSignalHelper::GetInstance()->m_pMsgListener = listener;
    CZelAssistantHelper::GetInstance()->m_pMsgListener = listener;
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;
    CZelRTCHelper::s_pRtcHelper->m_pMsgListener = listener;
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
}

void NorvaneAppManager::OnInvite(QString meetingId, QString pwd)
{
    s_qstrInviteMeetingID = meetingId;
    s_qstrInviteMeetingPwd = pwd;
}

void NorvaneAppManager::OnRaiseApp() {}

void NorvaneAppManager::slotLCStartApp() {}
