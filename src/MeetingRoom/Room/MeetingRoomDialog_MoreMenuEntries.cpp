// The room's entries from the toolbar's more menu and the layout picker: the
// subtitle and meeting settings, the local recording, the custom-layout
// editor, and the menu's subtitle, AI summary and control assistant
// requests to the library.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/LogMask.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "Dialog/QDlgMessageBox.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelAssistantHelper.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace {
constexpr int kToastMs = 3000;
} // namespace

// A user who is not logged on gets only the toast: the check runs before the dialog is touched, so
// nothing opens.
void MeetingRoomDialog::onMoreSubtitleSettings()
{
    if (!CZelAccountHelper::GetInstance()->IsUserLogon()) {
        Toast::showTipMeetingRoom(tr("此功能需登录后才能开启"), this, nullptr, QString(), kToastMs, true);
        return;
    }
    if (!m_pSubtitleSettingDlg)
        return;
    // Centred last: showNormal() may bring back a minimised window, and the centring then works on
    // its restored geometry.
    TestRaiseTop(m_pSubtitleSettingDlg);
    m_pSubtitleSettingDlg->showNormal();
    m_pSubtitleSettingDlg->raise();
    QGlobalFunc::MakeWidgetToCenter(m_pSubtitleSettingDlg);
}

void MeetingRoomDialog::onMoreBasicMeetingSetting()
{
    MeetingMoreSettingsBasicSettingDlg* const settings = m_basicSettingDlg.get();
    if (!settings)
        return;
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // The role and then the configuration go in before the window opens. Without a local video
    // control the role falls back to 0.
    settings->setRole(local ? local->GetRole() : 0);
    TestRaiseTop(settings);
    settings->setConfigInfo();
    WindowKind::openForUser(settings);
    QGlobalFunc::MakeWidgetToCenter(settings);
}

void MeetingRoomDialog::onMoreRecordInMeeting()
{
    RtcHelper::instance()->WriteLog("User Click CMoreDlg::OnBnClickedButtonRecord");
    // This entry only starts a recording: with one running it returns here and never reaches the
    // toggle at the end.
    if (m_bRecording)
        return;
    // Without the right to record, the click ends in a question whether to apply for it. The
    // answer is not handled here; MsgDlgBox_ApplyRecord tells the box which question it carries.
    if (!m_roles->mayRecord(CZelSignalHelper::GetInstance()->IsHostOrAdmin())) {
        QDlgMessageBox* box = QDlgMessageBox::GetInstance(this, true);
        box->CustomizeDialog(tr("您没有录制权限，是否申请录制权限？"), tr("申请"), tr("取消"), MsgDlgBox_ApplyRecord,
                             QStringLiteral("提示"));
        return;
    }
    toggleLocalRecording();
}

void MeetingRoomDialog::onDlgLayoutSelectionOpenLayout(int iLayout)
{
    qInfo() << "[APP]onDlgLayoutSelectionOpenLayout" << iLayout;
    DlgLayoutAddAttendee* const addAttendee = m_layoutAddAttendee.get();
    if (!addAttendee)
        return;
    // The contacts are refreshed and the layout set on each opening, so a dialog used before
    // follows the layout picked now.
    addAttendee->show();
    addAttendee->updateContact();
    addAttendee->showLayoutType(iLayout);
}

void MeetingRoomDialog::onMoreSubtitles(bool bOpen)
{
    // The choice is stored before the call, which takes no argument of its own to carry it.
    CGlobalSubtitleData::bOpenV2Subtitle = bOpen;
    CZelSignalHelper::GetInstance()->UpdateSetTranslateStatus();
}

void MeetingRoomDialog::onSubtitlesClosed()
{
    // Both groups are left, whichever was in use. The ids stay as they are, and so does the
    // bOpenV2Subtitle flag.
    CZelAssistantHelper* assistant = CZelAssistantHelper::GetInstance();
    QGlobalFunc::AssistLeaveGroup(assistant->m_strZhGroupId);
    QGlobalFunc::AssistLeaveGroup(assistant->m_strEnGroupId);
}

void MeetingRoomDialog::onMoreAISummary() { CZelSignalHelper::GetInstance()->UpdateGetAISummary(); }

void MeetingRoomDialog::onMoreControlAssistant()
{
    // Library texts are Latin-1 up to their first NUL.
    const auto latin1 = [](const std::string& s) { return QString::fromLatin1(s.c_str()); };
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const QString address = CZelSignalHelper::GetInstance()->GetAssiatantUrl();
    // Kept in a variable because it is needed twice: in the address and as the text to mask. A
    // token "a+b" reads "a%2Bb" once percent-encoded, so masking the plain form alone would leave
    // that one readable in the log.
    const QString token = latin1(account->GetAppToken());
    const QString url = ToolBarMoreWidget::BuildControlAssistantUrl(
        address, token, latin1(account->GetLoginUserCustomerID()), latin1(account->GetSubscriberId()),
        latin1(CGlobal::Instance().m_strCurRoomID));
    // The token signs the user in: masked in the log, also in its encoded form.
    qInfo().noquote() << "[APP]on_toolButtonControlAssistant_clicked, qstrAssUrl:"
                      << LogMask::maskText(url, {token, QString::fromLatin1(QUrl::toPercentEncoding(token))});
    // On failure the warning leaves the address out, as it holds the token, and the user is told
    // by a toast.
    if (!PlatformOperateMac::Get()->OpenURL(url)) {
        qWarning() << "[APP]on_toolButtonControlAssistant_clicked, no browser opened the page";
        roomToast(tr("无法打开会控助手页面，请稍后重试"));
    }
}
