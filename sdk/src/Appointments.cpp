// Planned meetings of the web interface and the paged lists of the signalling library.
#include "Singleton.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"
#include "sim/Calls.h"
#include "sim/FlowsAppointments.h"

using namespace ZelSimInternal;

int MeetingApi_GetAttendList(long long start, AttendListInfo* out, void*)
{
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_GetAttendList"), {start});
    if (!out)
        return -1;
    out->list.clear();
    if (failed(sw))
        return *sw.result;
    return service().withState([&](SimState& s) { return fillAppointmentPage(s, start, out); });
}

int MeetingApi_GetAppointInfoByUnicodeV2(std::string appointmentCode, AppointmentInfoV2* out, void*)
{
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2"), {qs(appointmentCode)});
    if (!out)
        return -1;
    if (failed(sw))
        return *sw.result;
    return service().withState([&](SimState& s) { return fillAppointmentDetail(s, appointmentCode, out); });
}

void CZelSignalHelper::GetAppointment(int64_t start)
{
    submitCall(QStringLiteral("CZelSignalHelper::GetAppointment"), {qlonglong(start)},
               [start](SimState& s) { flowAppointmentPage(s, start); });
}

void CZelSignalHelper::GetHistoryInfoApi(const std::string& cursor, int reserved)
{
    submitCall(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi"), {qs(cursor), reserved},
               [cursor](SimState& s) { flowHistoryPage(s, cursor); });
}
