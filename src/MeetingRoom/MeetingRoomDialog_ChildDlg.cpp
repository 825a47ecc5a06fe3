// The room's child windows: built when the room is completed, wired to the
// room, deleted at its teardown.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Dialog/DlgLumoMsgBox.h"
#include "HubFont.h"
#include "MeetingRoom/AttendeeVideoLayout.h"
#include "MeetingRoom/GroupDiscussLoading.h"
#include "MeetingRoom/MeetingRoomCheckInDialog.h"
#include "MeetingRoom/MeetingRoomDialogForm.h"
#include "MeetingRoom/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/MeetingRoomScreenTag.h"
#include "MeetingRoom/MeetingRoomScreenTimeTag.h"
#include "MeetingRoom/ShareDesktopScreenFrame.h"
#include "MeetingRoom/VideoSettingPopWindow.h"
#include "MeetingRoom/WidgetFullScreenButton.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

namespace {
// Position of the tags inside the video area; both values go through RealSize before use.
constexpr int kTagX = 20;
constexpr int kTagY = 12;
constexpr int kTagGap = 8;

// The one check-in dialog, made when first needed, brought to the front.
void showCheckInDialog()
{
    if (!MeetingRoomCheckInDialog::s_pInst)
        new MeetingRoomCheckInDialog(nullptr);
    MeetingRoomCheckInDialog* dlg = MeetingRoomCheckInDialog::s_pInst;
    dlg->hide();
    dlg->showNormal();
    dlg->raise();
}
} // namespace

// Builds the windows under two ownership rules. Those created with a null parent belong to nobody
// in Qt's object tree and must be deleted in DeInitChildDlg; those created on the video area are
// deleted with it. The form must exist before this runs, because ui->widgetAttendeeVideoLayout is
// used as a parent.
void MeetingRoomDialog::InitChildDlg()
{
    m_pShareDesktopFrame = new ShareDesktopScreenFrame(nullptr);

    m_pGroupDiscussionIn = new MeetingRoomGroupDiscussionIn(nullptr);
    m_pGroupDiscussionIn->hide();
    m_pGroupLoading = new GroupDiscussLoading(nullptr);
    m_pGroupLoading->hide();

    m_pWidgetFullScreenButton = new WidgetFullScreenButton(ui->widgetAttendeeVideoLayout);
    m_pWidgetFullScreenButton->showNormal();
    m_pWidgetFullScreenButton->raise();
    connect(m_pWidgetFullScreenButton, &WidgetFullScreenButton::sigFullScreen, this,
            &MeetingRoomDialog::onFullScreenButton);

    m_pScreenTimeTag = new MeetingRoomScreenTimeTag(ui->widgetAttendeeVideoLayout);
    m_pScreenTimeTag->move(RealSize(kTagX), RealSize(kTagY));
    // Timing may have begun before the room was built, so the start is signalled again now that
    // the time tag exists.
    if (QGlobalData::Instance().m_bTimingRunning)
        emit QGlobalData::Instance().sigMeetingTimeStart();

    QGlobalData& hub = QGlobalData::Instance();
    m_pScreenTag = new MeetingRoomScreenTag(ui->widgetAttendeeVideoLayout);
    m_pScreenTag->move(RealSize(kTagX), RealSize(kTagY));
    qInfo() << "[APP]MeetingRoomDialog QGlobalData::Instance().m_bStartCheckIn:"
            << (hub.m_bStartCheckIn ? "true" : "false");
    if (!hub.m_bStartCheckIn) {
        m_pScreenTag->showNormal();
        m_pScreenTag->raise();
    }
    // A new tag width can shift the layout, so the tag is placed again. Passing this as context
    // ends the connection when the room is destroyed.
    connect(&hub, &QGlobalData::sigSignInTagWidthChange, this, [this] {
        if (QGlobalData::Instance().IsSelfShare())
            ShowScreenTagForLocalShare();
        else
            ShowScreenTag();
    });
    // Someone who has not signed in is asked to do so first. After that, a click opens the
    // check-in dialog only for roles below 3 or for the user who started the sign-in.
    connect(m_pScreenTag, &MeetingRoomScreenTag::sigClickSignInTag, this, [this] {
        QGlobalData& data = QGlobalData::Instance();
        if (!data.m_bSignedIn) {
            DlgLumoMsgBox::ShowDlgNonblockTip(
                QStringLiteral("签到提醒"), QStringLiteral("会议主持人发起签到流程，请点击下方按钮完成签到"),
                [](int iType, void*) {
                    qInfo() << "[APP]MeetingRoomDialog::InitSlotMap ShowLumoMsgBox, iType:" << iType;
                    // Only answer 1 submits the check-in. The callback captures nothing and reads
                    // the sign code and name when the answer comes, so it does not depend on the
                    // room still existing.
                    if (iType != 1)
                        return;
                    CZelSignalHelper::GetInstance()->UpdateCheckIn(
                        QGlobalData::Instance().m_strASignCode, QGlobalFunc::GetJoinMeetingName().toStdString());
                },
                true, QStringLiteral("签到"), QStringLiteral("取消"));
            return;
        }
        if (m_iLocalRole < 3 || data.IsLocalStartSignIn())
            showCheckInDialog();
    });
    connect(&hub, &QGlobalData::sigLocalShareStatusChange, this, &MeetingRoomDialog::ShowScreenTagForLocalShare);

    // Emits the button's own signal, so Escape takes the same route through onFullScreenButton as
    // the button does. Outside full screen the key is ignored here.
    connect(&hub, &QGlobalData::sigPressKeyEsc, this, [this] {
        if (m_bFullScreen && m_pWidgetFullScreenButton)
            emit m_pWidgetFullScreenButton->sigFullScreen(true);
    });

    // At most one pop-up is wanted, so an existing instance is kept. It has no parent and is
    // deleted through s_pInst in DeInitChildDlg.
    if (!VideoSettingPopWindow::s_pInst)
        new VideoSettingPopWindow(nullptr);
}

// Deletes the parentless windows and resets every pointer. Deleting null does nothing, so a second
// call is harmless, and handlers that test a pointer, such as ShowScreenTag or the breakout
// forwarding, then skip their work.
void MeetingRoomDialog::DeInitChildDlg()
{
    delete m_pGroupDiscussionIn;
    m_pGroupDiscussionIn = nullptr;
    delete m_pGroupLoading;
    m_pGroupLoading = nullptr;
    delete MeetingRoomCheckInDialog::s_pInst;
    MeetingRoomCheckInDialog::s_pInst = nullptr;
    delete VideoSettingPopWindow::s_pInst;
    VideoSettingPopWindow::s_pInst = nullptr;
    delete m_pShareDesktopFrame;
    m_pShareDesktopFrame = nullptr;
    // The tags are children of the video area and go with the form.
    m_pScreenTimeTag = nullptr;
    m_pScreenTag = nullptr;
    m_pWidgetFullScreenButton = nullptr;
}

// Only moves the tag and does not change its visibility. Does nothing once DeInitChildDlg has
// reset the pointer.
void MeetingRoomDialog::ShowScreenTag()
{
    if (!m_pScreenTag)
        return;
    // The check-in tag follows the meeting-time tag when that one shows.
    int x = RealSize(kTagX);
    // With the time tag at x 20 and 100 wide, the check-in tag goes to 20 + 100 + 8 = 128. If the
    // time tag is hidden, it takes that tag's own starting place.
    if (m_pScreenTimeTag && m_pScreenTimeTag->isVisible())
        x = m_pScreenTimeTag->x() + m_pScreenTimeTag->width() + kTagGap;
    m_pScreenTag->move(x, RealSize(kTagY));
}

// Local sharing uses the same placement, so both branches of the width-change handler currently
// end in the same position.
void MeetingRoomDialog::ShowScreenTagForLocalShare() { ShowScreenTag(); }
