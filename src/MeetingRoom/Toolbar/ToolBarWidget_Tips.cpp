// The toolbar's three bubbles: the invite tip over the invite button, the
// group-discussion tip over the more button when breakout groups start, and
// the help tip over the help button for a member of a breakout group.
#include "MeetingRoom/Toolbar/ToolBarWidget.h"

#include "Component/MessageTip.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "Common/AppWindows.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QTimer>

namespace {
constexpr int kTipGap = 16;
constexpr int kInviteWidthLight = 156;
constexpr int kInviteWidthDark = 200;
constexpr int kLightSkinShift = 20;
constexpr int kGroupTipShift = 7;

// Null when there is no meeting room window or it is of another type, so callers must check the
// result.
MeetingRoomDialog* tipsRoom() { return qobject_cast<MeetingRoomDialog*>(AppWindows::meetingRoom()); }
} // namespace

// Needs m_pBtnInvite to exist and should run once: a second connection would run the toggling slot
// twice for one press of the arrow.
void ToolBarWidget::initTips()
{
    connect(m_pBtnInvite, &ToolbarButton::sigBtnArrowClicked, this, &ToolBarWidget::slotToolBtnInviteCliked);
}

QWidget* ToolBarWidget::tipOwner()
{
    // The bubbles live in the toolbar's parent (the room); a toolbar on its own keeps them.
    return parentWidget() ? parentWidget() : this;
}

// QWidget::mapTo needs an ancestor of the button as its target. The toolbar's parent and the
// toolbar itself both qualify for a button inside the toolbar.
QPoint ToolBarWidget::tipAnchor(QWidget* pButton)
{
    // The button's top-left corner in the bubbles' parent.
    return pButton->mapTo(tipOwner(), QPoint(0, 0));
}

void ToolBarWidget::showInvateTip(bool bShow)
{
    const bool bLight = QGlobalFunc::m_bIsNewSkin;
    const int iWidth = bLight ? kInviteWidthLight : kInviteWidthDark;
    const QString text = bLight ? tr("复制入会信息") : tr("邀请更多人加入会议");
    // The dark skin ignores the argument and allows a new tip only while m_bInviteTipShown is
    // false, which creating one sets to true. The light skin obeys the caller.
    if (!bLight)
        bShow = !m_bInviteTipShown;
    if (!m_pInviteTip && bShow) {
        auto* tip = new MessageTip(text, tipOwner(), MessageTips_Invite);
        if (!bLight && !m_bInviteTipShown)
            tip->startTimer2Close();
        connect(tip, &MessageTip::sigCloseMessageTip, this, &ToolBarWidget::slotCloseMessageTip);
        connect(tip, &MessageTip::sigClickMessageTip, this, &ToolBarWidget::slotClickMessageTip);
        connect(tip, &MessageTip::sigShowMsgTip, this, &ToolBarWidget::slotShowToolbar);
        m_pInviteTip = tip;
        m_bInviteTipShown = true;
    }
    // No tip exists and none was wanted. An existing tip goes on to be placed and shown again,
    // even when bShow is false.
    if (!m_pInviteTip)
        return;
    const QPoint anchor = tipAnchor(m_pBtnInvite);
    qInfo() << "ptInvate:" << anchor;
    // Centres the tip over the button, then the light skin moves it right. A button 74 wide at x
    // 300 gives 300 - (156 - 74) / 2 + 20 = 279; with its top at 600 and a tip 40 high, y is 600 -
    // 40 - 16 = 544.
    int x = anchor.x() - (iWidth - m_pBtnInvite->width()) / 2;
    if (bLight)
        x += kLightSkinShift;
    const int h = m_pInviteTip->height();
    m_pInviteTip->setGeometry(x, anchor.y() - h - kTipGap, iWidth, h);
    m_pInviteTip->showNormal();
    m_pInviteTip->raise();
}

// Whether a tip exists decides between opening and closing; the arrow state sent with the signal
// is not used.
void ToolBarWidget::slotToolBtnInviteCliked(bool)
{
    if (!m_pInviteTip) {
        showInvateTip(true);
        return;
    }
    closeInviteTip();
}

void ToolBarWidget::slotCloseMessageTip() { closeInviteTip(); }

void ToolBarWidget::slotClickMessageTip() { emit sigInviteClicked(false); }

// The tip is created on the first call and then reused, since its close signal only hides it. That
// keeps its connections single however often groups start.
void ToolBarWidget::ShowGroupDiscussTip()
{
    ++m_iGroupTips;
    auto* tip = qobject_cast<MessageTip*>(m_pGroupDiscussTip.data());
    if (!tip) {
        tip = new MessageTip(tr("分组讨论已开始，请尽快加入"), tipOwner(), MessageTips_GroupDiscuss);
        connect(tip, &MessageTip::SigClickGroupDiscussTip, this, &ToolBarWidget::slotClickGGroupDiscussTip);
        connect(tip, &MessageTip::sigCloseGroupDiscussTip, tip, &QWidget::hide);
        connect(tip, &MessageTip::sigShowMsgTip, this, &ToolBarWidget::slotShowToolbar);
        m_pGroupDiscussTip = tip;
    }
    const QPoint anchor = tipAnchor(m_pBtnMore);
    qInfo() << "ptGroupDiscussTip:" << anchor;
    // A tip 200 wide over a button 60 wide at x 500 lands at 500 - 70 - 7 = 423.
    const int x = anchor.x() - (tip->width() - m_pBtnMore->width()) / 2 - kGroupTipShift;
    tip->setGeometry(x, anchor.y() - tip->height() - kTipGap, tip->width(), tip->height());
    // The tip may be destroyed before the timer fires, so the callback checks a guarded pointer.
    // The toolbar as context drops the callback if the toolbar goes first.
    const QPointer<QWidget> guard(tip);
    QTimer::singleShot(m_iTipHideMs, this, [guard] {
        if (guard)
            guard->hide();
    });
    tip->showNormal();
    tip->raise();
    slotShowToolbar();
}

void ToolBarWidget::slotClickGGroupDiscussTip()
{
    if (m_pGroupDiscussTip)
        m_pGroupDiscussTip->hide();
    emit sigGrouDiscussClicked();
}

void ToolBarWidget::ShowDiscussHelpTip()
{
    // Only a plain member of a breakout group asks for help.
    MeetingRoomDialog* room = tipsRoom();
    // Without a room window the role cannot be checked and the tip is shown.
    if (room && room->GetRightAuth() != QLatin1String("VIEWER"))
        return;
    auto* tip = qobject_cast<MessageTip*>(m_pHelpTip.data());
    if (!tip) {
        tip = new MessageTip(tr("可以邀请主持人加入讨论组帮助您"), tipOwner(), MessageTips_DiscussHelp);
        connect(tip, &MessageTip::sigCloseGroupDiscussTip, tip, &QWidget::hide);
        connect(tip, &MessageTip::sigClickDiscussHelpTip, this, [this] {
            if (m_pHelpTip)
                m_pHelpTip->hide();
            // A non-empty m_qstrClickHelp2 counts as a pending request: the click then sends false
            // and resets through checkHelp, otherwise it sends true. The state is read before the
            // signal, so a receiver that changes the string cannot alter the second decision.
            const bool bPending = !QGlobalData::Instance().m_qstrClickHelp2.isEmpty();
            emit QGlobalDataSignals::Instance().sigToolbarClickHelp(!bPending);
            if (bPending)
                checkHelp(false);
        });
        connect(tip, &MessageTip::sigShowMsgTip, this, &ToolBarWidget::slotShowToolbar);
        m_pHelpTip = tip;
    }
    const QPoint anchor = tipAnchor(m_pBtnHelp);
    qInfo() << "ptGroupDiscussTip:" << anchor;
    // Centred without a shift: a tip 200 wide over a button 60 wide at x 500 starts at 430.
    const int x = anchor.x() - (tip->width() - m_pBtnHelp->width()) / 2;
    tip->setGeometry(x, anchor.y() - tip->height() - kTipGap, tip->width(), tip->height());
    const QPointer<QWidget> guard(tip);
    QTimer::singleShot(m_iTipHideMs, this, [guard] {
        if (guard)
            guard->hide();
    });
    tip->showNormal();
    tip->raise();
}

// The invite tip goes through closeInviteTip, while the other two are only hidden and kept for
// their next showing. Tips not yet created are skipped.
void ToolBarWidget::HidePopupTip()
{
    if (m_pInviteTip)
        closeInviteTip();
    for (const QPointer<QWidget>& tip : {m_pGroupDiscussTip, m_pHelpTip})
        if (tip)
            tip->hide();
}
