// Past meetings, the assistant's address and the minutes download of the
// meeting library and its web interface.
#include "CGlobal.h"
#include "DataManager.h"
#include "Singleton.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"
#include "sim/Calls.h"
#include "sim/FlowsHistory.h"

#include <QSettings>

using namespace ZelSimInternal;

// A null cursor is read as an empty one. The call is journaled before the arguments are checked,
// so a null out still leaves an entry before it gets -1. The record is reset before the switch is
// consulted, so a forced failure returns an empty page and not the caller's old contents.
int MeetingApi_GetMeetingHistoryInfo(long long customerId, const char* cursor, int reserved, MeetingHistoryInfo* out,
                                     void*)
{
    const std::string from = cursor ? cursor : "";
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_GetMeetingHistoryInfo"),
                                      {customerId, qs(from), reserved});
    if (!out)
        return -1;
    *out = MeetingHistoryInfo{};
    if (failed(sw))
        return *sw.result;
    return service().withState([&](SimState& s) { return fillHistoryPage(s, from, out); });
}

void MeetingApi_ReleaseMeetingHistoryInfo(MeetingHistoryInfo* info)
{
    journalOnly(QStringLiteral("MeetingApi_ReleaseMeetingHistoryInfo"));
    releaseHistoryPage(info);
}

// ids is read up to the first 0 or the eighth entry, whichever comes first: {5, 7, 0, 9} deletes 5
// and 7. A null pointer or a leading 0 gives an empty list and so 400, decided before the login is
// looked at.
int MeetingApi_DeleteMeetingHistoryInfo(const int* ids, void*)
{
    QVariantList list;
    for (int i = 0; ids && i < 8 && ids[i] != 0; ++i)
        list << ids[i];
    const Switch sw = journalAndCheck(QStringLiteral("MeetingApi_DeleteMeetingHistoryInfo"), {list});
    if (failed(sw))
        return *sw.result;
    if (list.isEmpty())
        return 400;
    return service().withState([&](SimState& s) {
        if (!s.loggedIn)
            return 401;
        // Stops at the first nonzero code and returns it; entries deleted before that one are not
        // put back here.
        for (const QVariant& id : list) {
            if (const int rc = deletePastMeeting(s, id.toInt()))
                return rc;
        }
        return 0;
    });
}

QString CZelSignalHelper::GetAssiatantUrl() const
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelSignalHelper::GetAssiatantUrl"));
    if (failed(sw))
        return {};
    return service().withState([](SimState& s) { return qs(s.history.assistantUrl); });
}

// The task holds its own copies of both strings, so it does not depend on the caller's.
void CZelSignalHelper::DownloadMeetingNotes(const std::string& link, const std::string& path)
{
    submitCall(QStringLiteral("CZelSignalHelper::DownloadMeetingNotes"), {qs(link), qs(path)},
               [link, path](SimState&) { writeMinutesFile(link, path); });
}

void CZelSignalHelper::ReportAppMessage(int id, int code, int extra)
{
    journalOnly(QStringLiteral("CZelSignalHelper::ReportAppMessage"), {id, code, extra});
}

std::string CZelAccountHelper::GetAppToken() const
{
    return service().withState([](SimState& s) {
        if (!s.loggedIn)
            return std::string();
        // Base64 of bytes that give "+" and "/", as real tokens do.
        const QByteArray raw = QByteArray("\xfb\xef\xbe", 3) + QByteArray::fromStdString(s.loggedIn->userId) +
                               QByteArray("\xff\xfe", 2);
        // The first three bytes encode to "++++". With a user id whose length is a multiple of 3,
        // the last two encode to "//4=".
        return raw.toBase64().toStdString();
    });
}

bool CZelAccountHelper::IsPrivateLoginUser() const
{
    return service().withState([](SimState& s) { return s.loggedIn && s.loggedIn->isPrivate; });
}

QString CGlobal::GetSignalSysCfgPwdLimit() const
{
    return m_qstrPwdLimit;
}
