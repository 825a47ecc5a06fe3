// The room toolbar's calls: a host's requests to other attendees (mute,
// invitation to speak, camera), the local user's camera request, the
// meeting's self-service rights, the device permissions and the meeting lock.
#include "CGlobal.h"
#include "PlatformOperateMac.h"
#include "SDKSignal.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"
#include "sim/Calls.h"
#include "sim/SimState.h"

#include <QDebug>

using namespace ZelSimInternal;

namespace {
// Takes the state lock for the length of the check and gives false without a local member. The
// requests below call it before submitting their job.
bool localIsHostOrAdmin()
{
    return service().withState([](SimState& s) {
        const SimMember* self = s.meeting.local();
        return self && self->isHostOrAdmin();
    });
}
} // namespace

bool CZelSignalHelper::IsAllowOpenLocalCamera() const
{
    // Outside a meeting there is no rule to apply, so the camera may be opened.
    return service().withState([](SimState& s) { return !s.meeting.active() || s.meeting.allowSelfCamera; });
}

int CZelSignalHelper::GetAnnotationMemberLimit() const
{
    return service().withState([](SimState& s) { return s.meeting.active() ? s.meeting.annotationLimit : 0; });
}

// Returns -1 without the right, a scripted number as given, and otherwise 0, even if the attendee
// turns out not to be in the meeting.
int CZelSignalHelper::InviteSpeak(const CCustomerInfo& who)
{
    const QString name = QStringLiteral("CZelSignalHelper::InviteSpeak");
    if (!localIsHostOrAdmin()) {
        journalOnly(name, customerArgs(who));
        return -1;
    }
    const Switch sw = journalAndCheck(name, customerArgs(who));
    if (failed(sw))
        return *sw.result;
    service().submit(sw, [who](SimState& s) {
        // The invitation is a mark on the member and no message is posted here. An attendee's
        // reply is simulated separately, through ZelSim::answerHostRequest.
        if (SimMember* m = s.meeting.find(who))
            m->invitedToSpeak = true;
    });
    return 0;
}

bool CZelSignalHelper::CloseCustomerCamera(const CCustomerInfo& who, bool close)
{
    const QString name = QStringLiteral("CZelSignalHelper::CloseCustomerCamera");
    QVariantList args = customerArgs(who);
    // The direction goes last in the journal, after the attendee's own arguments, on the refused
    // and the accepted path alike.
    args << close;
    if (!localIsHostOrAdmin()) {
        journalOnly(name, args);
        return false;
    }
    return submitCall(name, args, [who, close](SimState& s) {
        SimMember* m = s.meeting.find(who);
        if (!m)
            return;
        if (close)
            m->customer.camera_open = 0;
        else
            m->askedToOpenCamera = true;   // opening is the attendee's choice
    });
}

// Leaves a mark that stays until ZelSim::answerCameraApplication clears it; the camera stays as it
// is meanwhile.
void CZelSignalHelper::RequestpermissionOpenComera()
{
    submitCall(QStringLiteral("CZelSignalHelper::RequestpermissionOpenComera"), {}, [](SimState& s) {
        if (SimMember* self = s.meeting.local())
            self->cameraRequested = true;
    });
}

// Reads the same flag as PlatformOperateMac::CanOpenMic, so the two agree; the camera pair shares
// its flag in the same way.
bool CGlobal::CanOpenMic() const
{
    return service().withState([](SimState& s) { return s.micAuthorised; });
}

bool CGlobal::CanOpenCamera() const
{
    return service().withState([](SimState& s) { return s.cameraAuthorised; });
}

void CGlobal::SetLocalMicClosed(bool closed)
{
    journalOnly(QStringLiteral("CGlobal::SetLocalMicClosed"), {closed});
    // Kept in the CGlobal object, outside the simulated state: the local member's mic_open does
    // not follow it.
    m_bLocalMicClosed = closed;
}

bool PlatformOperateMac::CanOpenCamera() const
{
    return service().withState([](SimState& s) { return s.cameraAuthorised; });
}

bool PlatformOperateMac::CanOpenMic() const
{
    return service().withState([](SimState& s) { return s.micAuthorised; });
}

namespace ZelSim {

bool setMeetingLock(bool locked)
{
    const bool joined = service().withState([locked](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.locked = locked;
        return true;
    });
    // Emitted after withState has returned, so a slot that calls IsMeetingLock does not run inside
    // the locked section and reads the new value. Setting the same value again emits again.
    if (joined)
        emitSignal([locked](SDKSignal* sdk) { emit sdk->sigMeetingLock(locked); });
    return joined;
}

void setAccessAuthorised(int kind, bool authorised)
{
    // Kind 1 is the camera and every other value means the microphone. The conditional picks the
    // field itself, which is then assigned.
    service().withState([&](SimState& s) { (kind == 1 ? s.cameraAuthorised : s.micAuthorised) = authorised; });
}

// The limit is stored unclamped, so 0 and negative values are kept and logged as no limit.
// GetAnnotationMemberLimit also gives 0 outside a meeting.
bool setAnnotationMemberLimit(int limit)
{
    const bool joined = service().withState([limit](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.annotationLimit = limit;
        return true;
    });
    if (joined && limit <= 0)
        qInfo() << "[SDK]annotation member limit" << limit << ": no limit";
    // A second copy for the client, which has to stay equal to the one in the state. It is written
    // only after a successful store, so a call outside a meeting changes neither.
    if (joined)
        CZelSignalHelper::GetInstance()->m_iMaxCommentUsers = limit;   // the client reads it on the main thread
    return joined;
}

// Sets the rule that IsAllowOpenLocalCamera reads. A camera already open is not closed by
// withdrawing it.
bool setAllowSelfCamera(bool allowed)
{
    return service().withState([allowed](SimState& s) {
        if (!s.meeting.active())
            return false;
        s.meeting.allowSelfCamera = allowed;
        return true;
    });
}

} // namespace ZelSim
