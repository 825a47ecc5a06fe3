// Settings window: the rights of the personal meeting room (link, capacity,
// validity, single duration) read from the logged-in account, the feedback
// issues of the system configuration and the problem reports.
#include "SimMeetingRoomRights.h"

#include "../Singleton.h"
#include "CGlobal.h"
#include "GlobalSubtitleData.h"
#include "Calls.h"
#include "ScenarioSections.h"
#include "SimCore.h"
#include "ZelLogReportHelper.h"
#include "ZelSignalHelper.h"
#include "ZelSim.h"

#include <QDateTime>

using namespace ZelSimInternal;

bool CGlobalSubtitleData::bSelfTranslateRight = false;

namespace ZelSimInternal {

// Missing fields fall back to a capacity of 300 and a single duration of -1, while rightExpired
// keeps the value the account already has.
void scenario::parseAccountRights(const Json::Value& v, const std::string& where, SimAccount& account)
{
    account.roomUrl = str(v, "roomUrl", where);
    account.capacity = integer(v, "capacity", where, 300);
    account.singleDuration = integer(v, "singleDuration", where, -1);
    if (v.isMember("rightExpired")) {
        // Checked by hand so that a wrong type is reported with its place in the scenario: a
        // number in quotes is refused here instead of reaching asDouble().
        if (!v["rightExpired"].isNumeric())
            throw scenario::Error{QStringLiteral("field \"rightExpired\" in %1 must be a number")
                                      .arg(QString::fromStdString(where))};
        account.rightExpired = v["rightExpired"].asDouble();
    }
}

// Empty text sends no signal at all. Otherwise the configuration goes out first and the notice
// second, so a receiver of the notice has already been offered the text.
void postFeedbackIssues(const std::string& json)
{
    if (json.empty())
        return;
    CGlobal* target = &CGlobal::Instance();
    const QString text = QString::fromUtf8(json.data(), int(json.size()));
    // The text is captured by value, so the emission does not depend on the caller's json staying
    // alive.
    emitCounted(target, [target, text] {
        emit target->notifySetFeedBackConfig(QStringLiteral("feedback_issues"), text);
        emit target->notifyGetFeedBackConfig();
    });
}

} // namespace ZelSimInternal

// Empty when logged out; otherwise the account's own roomUrl, and only without one an address
// built from the personal room number. Every return has to be a std::string, since the lambda's
// return type is deduced from all of them.
std::string CZelSignalHelper::GetFixedMeetingUrl() const
{
    return service().withState([](SimState& s) {
        if (!s.loggedIn)
            return std::string();
        if (!s.loggedIn->roomUrl.empty())
            return s.loggedIn->roomUrl;
        return "https://meeting.invalid/r/" + s.personalRoomNumber();
    });
}

double CZelSignalHelper::GetRightExpired() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->rightExpired : 0.0; });
}

// Logged out gives -1, the same value parseAccountRights() uses for an account without the field.
int CZelSignalHelper::GetSingleDuration() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->singleDuration : -1; });
}

// Takes seconds since the epoch in UTC and writes the machine's local time on a 24-hour clock. At
// UTC+8, 0 becomes 1970年01月01日 08时00分.
void CZelSignalHelper::UtcTimeToLocalTime(unsigned long utcSeconds, QString& out) const
{
    journalOnly(QStringLiteral("CZelSignalHelper::UtcTimeToLocalTime"), {qulonglong(utcSeconds)});
    out = QDateTime::fromSecsSinceEpoch(qint64(utcSeconds), Qt::UTC)
              .toLocalTime()
              .toString(QStringLiteral("yyyy年MM月dd日 hh时mm分"));
}

bool CZelLogReportHelper::ReportBad(const std::string& issues, const std::string& content, std::string& zipName,
                                    bool bCrash)
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelLogReportHelper::ReportBad"), {qs(issues), qs(content), bCrash});
    // Cleared before the failure check, so a failed call never leaves an earlier name with the
    // caller.
    zipName.clear();
    if (failed(sw))
        return false;
    zipName = service().withState([](SimState& s) { return s.sysConfig.reportArchive; });
    // A configured name is used as it stands, without adding ".zip". The generated one carries 14
    // digits of local time down to the second, so two reports within one second get the same name.
    if (zipName.empty())
        zipName = "feedback_" +
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + ".zip";
    return true;
}

void CGlobal::SaveLocalMeetingMinutes()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalMeetingMinutes"), {IsEnableMeetingMinutes()});
}

namespace ZelSim {

// Refused with false when nobody is logged in. The session holds its own copy of the account, so
// the value goes into that copy, which GetRightExpired() reads, and into the account list, where a
// later lookup finds it.
bool setRightExpired(double utcSeconds)
{
    return service().withState([utcSeconds](SimState& s) {
        if (!s.loggedIn)
            return false;
        s.loggedIn->rightExpired = utcSeconds;
        if (SimAccount* a = s.findAccount(s.loggedIn->account))
            a->rightExpired = utcSeconds;
        return true;
    });
}

// Stored and announced in one piece of service work. An empty json still replaces the stored
// issues, but postFeedbackIssues() then emits nothing.
void setFeedbackIssues(const std::string& json)
{
    service().run([json](SimState& s) {
        s.sysConfig.feedbackIssues = json;
        postFeedbackIssues(json);
    });
}

// An empty name brings back the generated one in ReportBad().
void setReportArchiveName(const std::string& name)
{
    service().withState([&name](SimState& s) { s.sysConfig.reportArchive = name; });
}

} // namespace ZelSim
