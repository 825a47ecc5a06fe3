// The "report" values of the version file, read by reporters outside the
// program, and a few accessors that have nothing to do here any more.
#include "MeetingController.h"

#include "CGlobal.h"
#include "Controller/ReportIniWriter.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>

namespace {
QString orMinusOne(const std::string& value)
{
    return value.empty() ? QStringLiteral("-1") : QString::fromStdString(value);
}
} // namespace

void MeetingController::WriteReportlogInfo()
{
    CGlobal& settings = CGlobal::Instance();
    ReportIniWriter::write({
        {QStringLiteral("report/deviceid"), QString::fromStdString(CZelAccountHelper::GetInstance()->DeviceId())},
        {QStringLiteral("report/devicetype"), QString::number(settings.GetDeviceType())},
        {QStringLiteral("report/devicemsg"), settings.GetSystemName(false)},
        {QStringLiteral("report/version"), QString::fromStdString(settings.GetZelMeetingVerName())},
        {QStringLiteral("report/versioncode"), settings.GetZelMeetingVerCode()},
    });
    WriteLoginInfo2Ini();
    WriteMeetingid2Ini();
    WriteUserInfo2Ini();
}

void MeetingController::WriteLoginInfo2Ini()
{
    const CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    ReportIniWriter::write({
        {QStringLiteral("report/customerid"), orMinusOne(account->GetCustomerId())},
        {QStringLiteral("report/subscriberid"), orMinusOne(account->GetSubscriberId())},
        {QStringLiteral("report/meetinguserid"), QString::fromStdString(account->GetMeetingUserId())},
    });
}

void MeetingController::WriteMeetingid2Ini()
{
    // Read here rather than on the writer thread: the settings object is
    // changed by the main thread while a join goes on.
    ReportIniWriter::writeDetached({
        {QStringLiteral("report/meetingid"), QString::fromStdString(CGlobal::Instance().m_strCurRoomID)},
    });
}

void MeetingController::WriteUserInfo2Ini()
{
    const CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    ReportIniWriter::writeDetached({
        {QStringLiteral("report/roomid"), QString::fromStdString(signal->GetUserRoomID())},
        {QStringLiteral("report/compid"), QString::number(signal->GetCompanyID())},
    });
}

bool MeetingController::UpFileAppExists() { return true; }

void MeetingController::KillUpLoadLogFileApp() {}

void MeetingController::StartUpLoadLogFileApp() {}

void MeetingController::StartUpDxdiagApp() {}

void MeetingController::slTimer() { ++m_iTimerCount; }
