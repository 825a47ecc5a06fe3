// The library's side of leaving a meeting and of the devices in use: ending
// the meeting for everybody, the audio devices really in use, the reminder
// setting and the network figures the signalling reports.
#include "CGlobal.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include "sim/Calls.h"
#include "sim/SimCore.h"

#include <QDebug>

using namespace ZelSimInternal;

void CZelSignalHelper::OverMeetingReq()
{
    journalOnly(QStringLiteral("CZelSignalHelper::OverMeetingReq"));
    service().withState([](SimState& s) {
        SimMember* self = s.meeting.local();
        if (!self || self->customer.role != 1) {
            qInfo() << "[SDK]OverMeetingReq without the host's role: nothing ends";
            return;
        }
        // The room is over: a later join finds it not started.
        if (SimRoom* room = s.currentRoom())
            room->started = false;
        s.meeting.clear();
    });
}

std::string CZelSignalHelper::GetCustomerIp() const { return "192.168.10.23"; }

void CZelSignalHelper::UpdateAppNetStats(const stNetStats* stats)
{
    journalOnly(QStringLiteral("CZelSignalHelper::UpdateAppNetStats"), {stats ? stats->rtt : -1});
}

void CGlobal::SetAudioRealInputID(const std::string& id)
{
    journalOnly(QStringLiteral("CGlobal::SetAudioRealInputID"), {QString::fromStdString(id)});
    saveValue(QStringLiteral("audio/realInputId"), QString::fromStdString(id));
}

std::string CGlobal::GetAudioRealInputID() const
{
    return loadValue(QStringLiteral("audio/realInputId")).toString().toStdString();
}

void CGlobal::SetAudioRealOutputID(const std::string& id)
{
    journalOnly(QStringLiteral("CGlobal::SetAudioRealOutputID"), {QString::fromStdString(id)});
    saveValue(QStringLiteral("audio/realOutputId"), QString::fromStdString(id));
}

std::string CGlobal::GetAudioRealOutputID() const
{
    return loadValue(QStringLiteral("audio/realOutputId")).toString().toStdString();
}

void CGlobal::ResetLocalVideoSelectCamera() { journalOnly(QStringLiteral("CGlobal::ResetLocalVideoSelectCamera")); }

std::string CZelAccountHelper::GetUserMail() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->mail : std::string(); });
}

std::string CZelAccountHelper::GetUserPhone() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->phone : std::string(); });
}
