// The room's share of live subtitles and the AI summary: the summary dialog,
// where the summary goes when it opens, and the input the subtitle box and
// the dialog take through the room's event filter.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Subtitles/DlgAISummary.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QMouseEvent>

namespace {

} // namespace

void MeetingRoomDialog::InitSubtitleSlotMap()
{
    if (!m_pDlgAISummary) {
        m_pDlgAISummary = new DlgAISummary(this);
        m_pDlgAISummary->hide();
    }
    InitSideWindowSlotMap();
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalDataSignals::sigClickAISummary, this, &MeetingRoomDialog::onClickAISummaryPlacement);
    connect(&hub, &QGlobalDataSignals::sigShowDlgAISummary, this, &MeetingRoomDialog::onShowDlgAISummary);
    connect(&hub, &QGlobalDataSignals::sigLocalShare, this, &MeetingRoomDialog::onLocalShareClosesSummary);
}

bool MeetingRoomDialog::IsDlgAISummaryShow() const { return m_pDlgAISummary && m_pDlgAISummary->isVisible(); }

void MeetingRoomDialog::onClickAISummaryPlacement(bool bOpen)
{
    if (IsDlgAISummaryShow()) {
        m_pDlgAISummary->raise();
        return;
    }
    if (!bOpen)
        return;
    // A big room or the user's own share (the room out of sight) takes the
    // dialog; otherwise the summary becomes a tab of the side window.
    QGlobalData& hub = QGlobalData::Instance();
    const bool bSharing = hub.IsSelfShare() || ShareManager::GetInstance()->IsShareWhiteboard();
    if (isRoomBig() || (bSharing && !ExtendScreenManager::GetInstance()->IsDualLayout()))
        emit hub.sigShowDlgAISummary();
    else
        TestShowSideWin();
}

void MeetingRoomDialog::onShowDlgAISummary()
{
    if (!m_pDlgAISummary)
        return;
    // Opened by the user (its 弹出, a click on the summary): it takes the keys.
    showOnTop(m_pDlgAISummary, true);
}

void MeetingRoomDialog::onLocalShareClosesSummary(bool bShare)
{
    if (!bShare || ExtendScreenManager::GetInstance()->IsDualLayout())
        return;
    if (IsDlgAISummaryShow())
        m_pDlgAISummary->hide();
    if (CGlobalSubtitleData::bOpenAISummary) {
        QGlobalData& hub = QGlobalData::Instance();
        emit hub.sigClickTabMenuItem(1, 2);
        emit hub.sigCloseAISummary();
    }
}

bool MeetingRoomDialog::forwardSubtitleInput(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return false;
    if (m_pDlgAISummary && watched == m_pDlgAISummary)
        m_pDlgAISummary->testMove(static_cast<QMouseEvent*>(event));
    // Only input over this room's own window reaches the box.
    AttendeeVideoLayout* video = ui ? ui->widgetAttendeeVideoLayout : nullptr;
    if (!video || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this)
        return false;
    if (type == QEvent::MouseMove) {
        video->SimulateMoveOnV2Subtitle();
        return false;
    }
    return cursor().shape() == Qt::ArrowCursor && video->SimulatePressV2Subtitle();
}
