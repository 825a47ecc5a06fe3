/*
 * Keeps the four on/off states of the local user's media and announces each real change. Apart
 * from that it answers whether a device may be opened: the two request methods gather facts from
 * the media helper, the signalling helper and the local record, and the static access methods
 * decide from those facts alone. The answer changes none of the four states; they change through
 * the setters.
 */
#include "MeetingRoom/Session/LocalMedia.h"

#include "Common/RtcHelper.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

LocalMedia::LocalMedia(QObject* parent) : QObject(parent) {}

void LocalMedia::setMicrophone(bool bOn)
{
    // Setting the same value again emits nothing, which also stops a loop when a listener writes
    // the value back.
    if (m_bMicrophone == bOn)
        return;
    // Stored before the signal, so a directly connected slot that reads microphone() already gets
    // the new value.
    m_bMicrophone = bOn;
    emit microphoneChanged(bOn);
}

void LocalMedia::setCamera(bool bOn)
{
    if (m_bCamera == bOn)
        return;
    m_bCamera = bOn;
    emit cameraChanged(bOn);
}

void LocalMedia::setSpeaker(bool bOn)
{
    if (m_bSpeaker == bOn)
        return;
    m_bSpeaker = bOn;
    emit speakerChanged(bOn);
}

void LocalMedia::setSharing(bool bOn)
{
    if (m_bSharing == bOn)
        return;
    m_bSharing = bOn;
    emit sharingChanged(bOn);
}

LocalMedia::Access LocalMedia::microphoneAccess(const MicFacts& facts)
{
    // The device is checked before any right: a host without a microphone gets NoDevice, not
    // Granted.
    if (!facts.bDevice)
        return Access::NoDevice;
    if (facts.bHostOrAdmin || facts.bSelfUnmute || facts.bChatFreeGrant)
        return Access::Granted;
    return Access::MustApply;
}

LocalMedia::Access LocalMedia::cameraAccess(const CameraFacts& facts)
{
    if (!facts.bDevice)
        return Access::NoDevice;
    // Role 3 with bSelfCamera false falls through to MustApply; role 2 is granted whatever the
    // meeting's setting.
    if (facts.iRole == 1 || facts.iRole == 2 || facts.bSelfCamera)
        return Access::Granted;
    return Access::MustApply;
}

LocalMedia::Access LocalMedia::requestMicrophone()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    MicFacts facts;
    facts.bDevice = RtcHelper::instance()->HasMic();
    facts.bHostOrAdmin = signal->IsHostOrAdmin();
    facts.bSelfUnmute = signal->CanOpenLocalMic();
    if (CGlobal::Instance().IsZelChatMeeting() && !m_bChatGrantUsed) {
        // Used up by the asking, before the outcome is known, so a second request depends on role
        // and meeting setting alone.
        m_bChatGrantUsed = true;
        facts.bChatFreeGrant = true;
    }
    const Access access = microphoneAccess(facts);
    qDebug() << "[APP]LocalMedia::requestMicrophone access:" << int(access) << ",bHostOrAdmin:" << facts.bHostOrAdmin
             << ",bSelfUnmute:" << facts.bSelfUnmute << ",bChatFreeGrant:" << facts.bChatFreeGrant;
    return access;
}

LocalMedia::Access LocalMedia::requestCamera() const
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    CameraFacts facts;
    facts.bDevice = RtcHelper::instance()->HasCamera();
    // Without a local record role 3 stands in, which carries no right of its own, so the meeting's
    // setting decides.
    facts.iRole = local ? local->GetRole() : 3;
    facts.bSelfCamera = CZelSignalHelper::GetInstance()->IsAllowOpenLocalCamera();
    return cameraAccess(facts);
}

bool LocalMedia::platformAllowsMicrophone() { return PlatformOperateMac::Get()->CanOpenMic(); }

bool LocalMedia::platformAllowsCamera() { return PlatformOperateMac::Get()->CanOpenCamera(); }
