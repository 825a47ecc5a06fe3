#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"

#include "CGlobal.h"
#include "ZelSignalHelper.h"
#include <QDebug>

MeetingMoreSettingsBasicSettingDlg::MeetingMoreSettingsBasicSettingDlg(int iRole, QWidget* parent) : QDialog(parent), m_iRole(iRole)
{
    setObjectName(QStringLiteral("MeetingMoreSettingsBasicSettingDlg"));
    setWindowTitle(tr("会议设置"));
}

void MeetingMoreSettingsBasicSettingDlg::refreshJoinMeetRange()
{
    ++m_iJoinRangeRefreshes;
    qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::refreshJoinMeetRange";
}

void MeetingMoreSettingsBasicSettingDlg::refreshShareMode()
{
    ++m_iShareModeRefreshes;
    qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::refreshShareMode";
}

void MeetingMoreSettingsBasicSettingDlg::setConfigInfo()
{
    CGlobal& settings = CGlobal::Instance();
    settings.LoadLocalGeneralVoiceActivate();
    settings.LoadLocalDoubleScreenMode();
    ++m_iConfigLoads;
}

void MeetingMoreSettingsBasicSettingDlg::refreshRemoveAudioMute()
{
    m_bRemoveAudioMute = CZelSignalHelper::GetInstance()->GetAllowSelfUnmute() == 1;
}

void MeetingMoreSettingsBasicSettingDlg::refreshQuietMode()
{
    const int iIndex = CZelSignalHelper::GetInstance()->GetQuietModeIndex();
    m_iQuietModeItem = iIndex == 2 ? 1 : iIndex == 1 ? 0 : 2;
}

void MeetingMoreSettingsBasicSettingDlg::refreshMeetTips()
{
    ++m_iMeetTipsRefreshes;
    qInfo() << "[APP]MeetingMoreSettingsBasicSettingDlg::refreshMeetTips";
}

void MeetingMoreSettingsBasicSettingDlg::refreshPassWord()
{
    const std::string strPwd = CZelSignalHelper::GetInstance()->GetMeetingPwd();
    m_qstrPassword = QString::fromUtf8(strPwd.data(), int(strPwd.size()));
    m_bPasswordChecked = !m_qstrPassword.isEmpty();
}
