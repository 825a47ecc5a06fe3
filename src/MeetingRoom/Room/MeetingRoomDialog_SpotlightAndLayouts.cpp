// Views in the room: the spotlight everybody looks at, the layout picker's
// changes, the toolbar's layout button and the repaint after a second
// screen switched to extend mode.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/Toast.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>

namespace {
constexpr int kToastMs = 3000;
constexpr int kRepaintMs = 1000;
// The highest count that still repaints. Counting starts at 0, so one chain gives five repaints.
constexpr int kRepaints = 4;

// Shared by every repaint chain of the process.
int s_iRepaintCount = 0;
} // namespace

// Live subtitles show if they are switched on and the screen mode is not 4 to 9: mode 3 shows
// them, modes 4 and 9 hide them. An unknown mode such as 0 or 10 is logged and does not hide them.
void MeetingRoomDialog::applySubtitleRule()
{
    const int iMode = ZELScreen_GetCurMode(CGlobal::Instance().m_hScreenModule);
    if (iMode < 1 || iMode > 9)
        qWarning() << "[APP]subtitle rule: the screen module named an unknown mode" << iMode;
    ShowSubtitle(CGlobal::Instance().m_bShowLiveSubtitle && (iMode < 4 || iMode > 9), false);
}

// Sets or clears the spotlight on one tile. Setting it also releases the tile's locked look and
// the local focus of the others; clearing leaves m_bLockLook alone, so callers who want it gone
// reset it themselves.
void MeetingRoomDialog::SetAllLookVideoCtrl(CVideoCtrl* pVideoCtrl, bool bFocus)
{
    if (!pVideoCtrl)
        return;
    const bool bOld = pVideoCtrl->m_bAllLook;
    if (bFocus) {
        pVideoCtrl->m_bAllLook = true;
        pVideoCtrl->m_bLockLook = false;
        QGlobalData::Instance().ResetAllLocalFocus();
    } else {
        pVideoCtrl->m_bAllLook = false;
    }
    // The video side is told of real changes only. A caller that has already cleared m_bAllLook by
    // hand gets no notice from here and must send it, as OnCloseAllLookBroadcast does.
    if (bOld != bFocus)
        QtVideoHelper::OnAllLookByUserID(pVideoCtrl->GetUserID(), bFocus);
}

// first is whoever set the spotlight, second the user it falls on. The old spotlight is cleared on
// the local tile and on each known one before the new one is set, so two tiles are not lit at
// once.
void MeetingRoomDialog::OnSetAllLookBroadcast(const CCustomerInfo& first, CCustomerInfo second)
{
    QGlobalData& hub = QGlobalData::Instance();
    ExtendScreenManager::GetInstance()->SetLookAtVideoSource(nullptr);
    CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
    if (local) {
        local->m_bLockLook = false;
        SetAllLookVideoCtrl(local, false);
    }
    // A copy taken once: the hub hands out its map by value.
    const std::map<std::string, CVideoCtrl*> tiles = hub.GetUserVideoMap();
    for (const auto& entry : tiles) {
        if (!entry.second)
            continue;
        SetAllLookVideoCtrl(entry.second, false);
        entry.second->m_bLockLook = false;
    }
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const std::string strApplier = account->GetMeetingUserId(first);
    const auto itApplier = tiles.find(strApplier);
    const CVideoCtrl* applier = itApplier != tiles.end() ? itApplier->second : nullptr;
    QString qstrText;
    // Needs the local tile as well; without it the target is looked up in the map like any other
    // user.
    if (CZelSignalHelper::GetInstance()->IsTargetCustomer(second) && local) {
        // If the sender has no tile the role is unknown, so a general text is shown at once.
        // qstrText stays empty and no second toast follows.
        if (!applier) {
            Toast::showTipMeetingRoom(tr("会议管理员将您的的视频广播给所有参与方"), this, nullptr, QString(), kToastMs,
                                      true);
        } else {
            qstrText = applier->GetRole() == 1 ? tr(" 主持人将您的的视频广播给所有参与方 ")
                                               : tr(" 管理员将您的的视频广播给所有参与方 ");
        }
        SetAllLookVideoCtrl(local, true);
    } else {
        const std::string strTarget = account->GetMeetingUserId(second);
        const auto itTarget = tiles.find(strTarget);
        CVideoCtrl* target = itTarget != tiles.end() ? itTarget->second : nullptr;
        // For an unknown target the old spotlight has already gone and no new one is set.
        if (!target) {
            qWarning() << "[APP]OnSetAllLookBroadcast for a user the room does not know:" << strTarget.c_str();
        } else {
            // The toast needs both names, but the spotlight does not: with an unknown sender it is
            // still set, silently.
            if (applier)
                qstrText = tr(" %1 %2 设置 %3 为焦点视频")
                               .arg(applier->GetRole() == 1 ? tr("主持人") : tr("管理员"), applier->GetNickName(),
                                    target->GetNickName());
            SetAllLookVideoCtrl(target, true);
        }
    }
    if (!qstrText.isEmpty())
        Toast::showTipMeetingRoom(qstrText, this, nullptr, QString(), kToastMs, true);
    applySubtitleRule();
}

void MeetingRoomDialog::OnCloseAllLookBroadcast(CCustomerInfo second)
{
    QGlobalData& hub = QGlobalData::Instance();
    const std::map<std::string, CVideoCtrl*> tiles = hub.GetUserVideoMap();
    CVideoCtrl* record = nullptr;
    if (CZelSignalHelper::GetInstance()->IsTargetCustomer(second)) {
        record = hub.GetLocalVideoCtrlPtr();
    } else {
        const std::string strTarget = CZelAccountHelper::GetInstance()->GetMeetingUserId(second);
        const auto it = tiles.find(strTarget);
        // Returns before anything is cleared, so a message about an unknown user leaves the
        // present spotlight in place.
        if (it == tiles.end()) {
            qInfo() << "[APP]OnCloseAllLookBroadcast for a user the room does not know:" << strTarget.c_str();
            return;
        }
        record = it->second;
    }
    // The flags are cleared directly on all tiles, not just on the named one, and this sends no
    // notice to the video side.
    if (CVideoCtrl* local = hub.GetLocalVideoCtrlPtr())
        local->m_bAllLook = false;
    for (const auto& entry : tiles)
        if (entry.second)
            entry.second->m_bAllLook = false;
    if (record) {
        SetAllLookVideoCtrl(record, false);
        // Sent explicitly because the flag is already false by now: SetAllLookVideoCtrl sees no
        // change and stays silent.
        QtVideoHelper::OnAllLookByUserID(record->GetUserID(), false);
    }
    applySubtitleRule();
}

// The mode given here goes to the log; applySubtitleRule asks the screen module for the mode
// itself.
void MeetingRoomDialog::onSelectPlayScreenMode(int iMode)
{
    qInfo() << "[APP]onSelectPlayScreenMode" << iMode;
    applySubtitleRule();
}

// Other popups are closed first, the more menu together with its checked toolbar button, so that
// the button does not stay pressed for a hidden menu.
void MeetingRoomDialog::onLayoutSelectionClicked()
{
    qInfo() << "[APP]onLayoutSelectionClicked";
    if (m_pToolBarMore && m_pToolBarMore->isVisible()) {
        m_pToolBarMore->hide();
        ui->toolbarWidget->UncheckMore();
    }
    ui->widgetAttendee->hidePopup();
    DlgLayoutSelection* const layouts = m_layoutSelection.get();
    if (!layouts)
        return;
    ShareManager* share = ShareManager::GetInstance();
    const bool bOnTop = layouts->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // During a desktop or whiteboard share the picker has to stay above other windows. For a
    // desktop share the flag is set only if missing. This comes before show(), so the picker
    // appears with the flag in place.
    if ((share->IsShareSameToDesktop() && !bOnTop) || share->IsShareWhiteboard())
        WindowKind::setOnTop(layouts, true);
    layouts->show();
    layouts->raise();
}

// Starts the repaint chain only in dual mode; the first repaint comes a second later.
void MeetingRoomDialog::extscreen_AfterCloneToExtendTargetUpdate()
{
    if (ExtendScreenManager::GetInstance()->GetUserDualMode())
        QTimer::singleShot(kRepaintMs, this, &MeetingRoomDialog::slot_TimerUpdate);
}

void MeetingRoomDialog::slot_TimerUpdate()
{
    qInfo() << "[APP]slot_TimerUpdate";
    // The calls see n as 0 to 4 and repaint, each arming the next a second later. The sixth sees
    // 5, sets the counter back to 0 for the next chain and stops. Chains that overlap draw on the
    // same count.
    const int n = s_iRepaintCount++;
    if (n > kRepaints) {
        s_iRepaintCount = 0;
        return;
    }
    update();
    QTimer::singleShot(kRepaintMs, this, &MeetingRoomDialog::slot_TimerUpdate);
}
