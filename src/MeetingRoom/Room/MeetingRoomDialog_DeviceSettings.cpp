// The room's side of the audio and video settings windows: dragging them
// by their body.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"

#include <QMouseEvent>

void MeetingRoomDialog::forwardDeviceSettingsDrag(QObject* watched, QEvent* event)
{
    if (!watched || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
        return;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (m_pAudioSettingDlg && watched == m_pAudioSettingDlg)
        m_pAudioSettingDlg->testMove(mouse);
    else if (m_pVideoSettingWnd && watched == m_pVideoSettingWnd)
        m_pVideoSettingWnd->testMove(mouse);
}
