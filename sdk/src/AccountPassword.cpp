// Account-and-password log-in, the password reset and the other calls of the
// log-in pages: answered by the simulated service (sim/FlowsLogin.cpp).
#include "CGlobal.h"
#include "DataManager.h"
#include "PlatformOperateMac.h"
#include "Singleton.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "sim/Calls.h"
#include "sim/FlowsLogin.h"

#include "Common/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace ZelSimInternal;

// The cloud is read before the job is made, so changing the setting while the log-in is pending
// does not move this session. Any setting but 2 counts as not private.
void CZelAccountHelper::LoginV2(const std::string& account, const std::string& password, int kind)
{
    // The session's cloud is the one the settings object names at the call.
    const bool privateCloud = CGlobal::Instance().m_iSessionCloudType == 2;
    // The password is a credential: only its presence goes into the journal.
    submitCall(QStringLiteral("CZelAccountHelper::LoginV2"), {qs(account), !password.empty(), kind},
               [account, password, kind, privateCloud](SimState& s) {
                   flowPasswordLogin(s, account, password, kind, privateCloud);
               });
}

// A scripted failure gives false even for a valid number; otherwise the answer comes at once from
// the number's form, with no look at the accounts.
bool CZelAccountHelper::IsPhoneNumber(const std::string& phone) const
{
    const Switch sw = journalAndCheck(QStringLiteral("CZelAccountHelper::IsPhoneNumber"), {qs(phone)});
    if (failed(sw))
        return false;
    return isMainlandMobile(phone);
}

// Code and new password are journalled as given or not given, while the job receives their full
// text for the flow to check.
void CZelAccountHelper::ForgetPwd(const std::string& phone, const std::string& code, const std::string& newPassword)
{
    submitCall(QStringLiteral("CZelAccountHelper::ForgetPwd"), {qs(phone), !code.empty(), !newPassword.empty()},
               [phone, code, newPassword](SimState& s) { flowResetPassword(s, phone, code, newPassword); });
}

// ---- settings of the log-in pages -----------------------------------------------

void CGlobal::SetAppEnv(int index)
{
    // Journalled before the range check, so a refused index is on record too. Only 0 to 3 are
    // taken: 4 or -1 changes neither the member nor the stored value.
    journalOnly(QStringLiteral("CGlobal::SetAppEnv"), {index});
    if (index < 0 || index > 3)
        return;
    m_iEnvironment = index;
    saveValue(QStringLiteral("app/environment"), index);
}

// Read from the stored settings on every call, with false when nothing was saved. The key must
// stay the same as in SetKeepMute, or the choice would be lost.
bool CGlobal::IsKeepMute() const { return loadValue(QStringLiteral("join/keepMute"), false).toBool(); }

bool CGlobal::IsKeepCameraOff() const { return loadValue(QStringLiteral("join/keepCameraOff"), false).toBool(); }

void CGlobal::SetKeepMute(bool keepMute)
{
    journalOnly(QStringLiteral("CGlobal::SetKeepMute"), {keepMute});
    saveValue(QStringLiteral("join/keepMute"), keepMute);
}

void CGlobal::SetKeepCameraOff(bool keepOff)
{
    journalOnly(QStringLiteral("CGlobal::SetKeepCameraOff"), {keepOff});
    saveValue(QStringLiteral("join/keepCameraOff"), keepOff);
}

void PlatformOperateMac::SwitchInputToEN() { journalOnly(QStringLiteral("PlatformOperateMac::SwitchInputToEN")); }

void MeetingApi_DnsClear() { journalOnly(QStringLiteral("MeetingApi_DnsClear")); }

// ---- meeting history ------------------------------------------------------------

std::vector<std::string> DataManager::GetHistroyList() const
{
    // Without a log-in the customer id is empty, and the history is asked for with that empty id.
    return GetMeetingHistory(CZelAccountHelper::GetInstance()->GetCustomerId());
}

// The same read as GetHistroyList but for a given customer, who need not be the one logged in.
std::vector<std::string> DataManager::QueryMeetingHistoryByCustomerId(const std::string& customerId) const
{
    journalOnly(QStringLiteral("DataManager::QueryMeetingHistoryByCustomerId"), {qs(customerId)});
    return GetMeetingHistory(customerId);
}

void DataManager::ClearMeetingHistoryByCustomerID(const std::string& customerId)
{
    journalOnly(QStringLiteral("DataManager::ClearMeetingHistoryByCustomerID"), {qs(customerId)});
    // An empty id stands for the history kept without a log-in, under "history/none"; id "c42"
    // gives "history/c42". Without this case the key would be the bare "history/" group that all
    // customers share.
    const QString key = QStringLiteral("history/") + (customerId.empty() ? QStringLiteral("none") : qs(customerId));
    SettingsFile::change(file(), [&](QSettings& s) { s.remove(key); });
}
