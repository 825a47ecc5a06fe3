// The room's entries from the toolbar's more menu and the layout picker: the
// subtitle and meeting settings, the local recording and the custom-layout
// editor.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr int kTagApplyRecord = 12;
constexpr int kToastMs = 3000;
} // namespace

void MeetingRoomDialog::onMoreSubtitleSettings()
{
    if (!CZelAccountHelper::GetInstance()->IsUserLogon()) {
        Toast::showTipMeetingRoom(tr("此功能需登录后才能开启"), this, nullptr, QString(), kToastMs, true);
        return;
    }
    if (!m_pSubtitleSettingDlg)
        return;
    TestRaiseTop(m_pSubtitleSettingDlg);
    m_pSubtitleSettingDlg->showNormal();
    m_pSubtitleSettingDlg->raise();
    QGlobalFunc::MakeWidgetToCenter(m_pSubtitleSettingDlg);
}

void MeetingRoomDialog::onMoreBasicMeetingSetting()
{
    if (!m_pBasicSettingDlg)
        return;
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    m_pBasicSettingDlg->setRole(local ? local->GetRole() : 0);
    TestRaiseTop(m_pBasicSettingDlg);
    m_pBasicSettingDlg->showNormal();
    m_pBasicSettingDlg->setConfigInfo();
    m_pBasicSettingDlg->raise();
    QGlobalFunc::MakeWidgetToCenter(m_pBasicSettingDlg);
}

void MeetingRoomDialog::onMoreRecordInMeeting()
{
    RtcHelper::instance()->WriteLog("User Click CMoreDlg::OnBnClickedButtonRecord");
    if (m_bRecording)
        return;
    if (!m_roles->mayRecord(CZelSignalHelper::GetInstance()->IsHostOrAdmin())) {
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
        box->CustomizeDialog(tr("您没有录制权限，是否申请录制权限？"), tr("申请"), tr("取消"), kTagApplyRecord,
                             QStringLiteral("提示"));
        return;
    }
    toggleLocalRecording();
}

void MeetingRoomDialog::onDlgLayoutSelectionOpenLayout(int iLayout)
{
    qInfo() << "[APP]onDlgLayoutSelectionOpenLayout" << iLayout;
    if (!m_pDlgLayoutAddAttendee)
        return;
    m_pDlgLayoutAddAttendee->show();
    m_pDlgLayoutAddAttendee->updateContact();
    m_pDlgLayoutAddAttendee->showLayoutType(iLayout);
}
