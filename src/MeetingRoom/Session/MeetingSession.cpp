/*
 * Brings the local record, the global flags and the local media state into agreement once a device
 * was switched. In the adopt methods the media setter comes last, so its signal goes out when the
 * other places already hold the new state.
 */
#include "MeetingRoom/Session/MeetingSession.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

MeetingSession::MeetingSession()
{
    QGlobalData& hub = QGlobalData::Instance();
    // Read once here, because the signal connected next only tells of later changes.
    m_media.setSharing(hub.IsSelfShare());
    // With m_media as the context object the connection ends when m_media is destroyed, so the
    // lambda cannot run on a session that is gone.
    QObject::connect(&hub, &QGlobalData::sigLocalShareStatusChange, &m_media,
                     [this] { m_media.setSharing(QGlobalData::Instance().IsSelfShare()); });
}

void MeetingSession::adoptLocalMicrophone(CVideoCtrl* pLocal)
{
    if (!pLocal)
        return;
    const bool bOn = pLocal->IsOpenMic() && LocalMedia::platformAllowsMicrophone();
    qInfo() << "[APP]local microphone shown open:" << bOn;
    // The microphone record is only ever closed here, never opened.
    if (pLocal->IsOpenMic() && !bOn)
        pLocal->SetOpenMic(false);
    CGlobal::Instance().SetLocalMicClosed(!bOn);
    m_media.setMicrophone(bOn);
}

void MeetingSession::adoptLocalCamera(CVideoCtrl* pLocal)
{
    if (!pLocal)
        return;
    // An open camera whose device is gone shows as closed.
    const bool bOn = pLocal->IsCanOpenCamera() && LocalMedia::platformAllowsCamera();
    qInfo() << "[APP]local camera shown open:" << bOn;
    pLocal->SetOpenCamera(bOn);
    m_media.setCamera(bOn);
}

void MeetingSession::adoptSpeaker(bool bOn)
{
    qInfo() << "[APP]local speaker open:" << bOn;
    QGlobalData::Instance().m_bSpeakerOpen = bOn;
    m_media.setSpeaker(bOn);
}
