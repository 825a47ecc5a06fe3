/*
 * Answers the account calls from a simulated service instead of a real server. A call is entered
 * first, which journals it and yields a Switch whose scripted result, when present and not 0,
 * means failure. Asynchronous calls then submit a job that works on the shared SimState and
 * reports back by posted message, SDKSignal signal or client callback. Getters read the same state
 * at once through withState, so what they return depends on which jobs have already run. The two
 * log-in marks they rely on are loggedIn, an optional account record, and anonymous.
 */
#include "ZelAccountHelper.h"

#include "CGlobal.h"
#include "SDKSignal.h"
#include "Singleton.h"
#include "ZelMeetingMsg.h"
#include "sim/Calls.h"
#include "sim/Flows.h"

#include "Common/SettingsFile.h"

#include <QSettings>

using namespace ZelSimInternal;

namespace {
CZelAccountHelper* s_account = nullptr;

// Overwrites the one saved account name in the settings file. Logging out passes an empty string,
// so the key stays in the file with an empty value.
void persistSavedAccount(const std::string& account)
{
    SettingsFile::change(sdkSettingsFile(),
                         [&](QSettings& s) { s.setValue(QStringLiteral("session/account"), QString::fromStdString(account)); });
}
} // namespace

CZelAccountHelper* CZelAccountHelper::GetInstance() { return singleton(s_account); }

// Type 10 logs out and every other value starts the automatic log-in. A scripted failure returns
// before both, so the saved account stays and no answer follows.
void CZelAccountHelper::ProcessLogin(int type)
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::ProcessLogin"), {type});
    if (sw.result.value_or(0) != 0)
        return;
    if (type == 10) {
        // The saved account is cleared during the call itself, before the log-out job is
        // submitted, so it is already empty when flowLogout runs.
        persistSavedAccount({});
        service().submit(sw, [](SimState& s) { flowLogout(s); });
        return;
    }
    service().submit(sw, [](SimState& s) { flowAutoLogin(s); });
}

// The outcome reaches the caller only through done, which may be empty. On failure the anonymous
// marks keep their earlier values.
void CZelAccountHelper::LoginAnonymous(std::function<void(bool)> done)
{
    // The session's cloud is the one the settings object names at the call.
    const int cloud = CGlobal::Instance().m_iAnonymousCloudType == 2 ? 2 : 1;
    // The journal gets the normalised cloud: a setting of 0 or 3 is entered as 1, and 2 stays 2.
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::LoginAnonymous"), {cloud});
    const bool ok = sw.result.value_or(0) == 0;
    service().submit(sw, [ok, cloud, done = std::move(done)](SimState& s) {
        // loggedIn is left alone, so an account and an anonymous session can be marked at the same
        // time. GetSessionCloudType tells them apart by its argument.
        if (ok) {
            s.anonymous = true;
            s.anonymousCloud = cloud;
        }
        // Queued after the state is set, so a client asking IsLoginWithoutUser from inside done
        // already sees the new session.
        if (done)
            service().callClient([done, ok] { done(ok); });
    });
}

void CZelAccountHelper::SetLoginWithDatasNotFreshToken(bool on)
{
    enter(QStringLiteral("CZelAccountHelper::SetLoginWithDatasNotFreshToken"), {on});
}

// The data is not parsed: any text that is not empty logs in the first simulated account. Empty
// data, a scripted failure or an empty account list gives the fail message instead.
void CZelAccountHelper::LoginWithDatas(const std::string& loginDatas)
{
    // The data is a credential: only its presence goes into the journal.
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::LoginWithDatas"), {!loginDatas.empty()});
    // Settled before the job is made, so the job carries a bool and not the credential.
    const bool ok = sw.result.value_or(0) == 0 && !loginDatas.empty();
    service().submit(sw, [ok](SimState& s) {
        if (!ok || s.accounts.empty()) {
            service().post(WM_ZELCHAT_LOGINWITHDATA_FAIL, 0, 0);
            return;
        }
        // Set before the messages are posted, so a receiver that calls GetNickName or
        // GetCustomerId gets the new account. The check above keeps front() off an empty list.
        s.loggedIn = s.accounts.front();
        service().post(WM_ACCOUNT_GETUSERINFO_SUCCESS, 0, 0);
        service().post(WM_SIGNAL_GETUSERINFO_SUCCESS, 0, 0);
    });
}

// Platform id and user id must both be given, while the company code may be empty and goes to the
// journal only. The ids do not select an account: the first simulated one is logged in.
void CZelAccountHelper::LoginWithThirdBind(const std::string& platformId, const std::string& userId,
                                           const std::string& companyCode)
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::LoginWithThirdBind"),
                            {qs(platformId), qs(userId), qs(companyCode)});
    const bool ok = sw.result.value_or(0) == 0 && !platformId.empty() && !userId.empty();
    service().submit(sw, [ok](SimState& s) {
        if (!ok || s.accounts.empty()) {
            service().post(WM_LOGIN_THIRD_FAIL, 0, 0);
            return;
        }
        s.loggedIn = s.accounts.front();
        service().post(WM_LOGIN_THIRD_SUCCESS, 0, 0);
    });
}

bool CZelAccountHelper::IsUserLogon() const
{
    return service().withState([](SimState& s) { return s.loggedIn.has_value(); });
}

bool CZelAccountHelper::IsLoginWithoutUser() const
{
    return service().withState([](SimState& s) { return s.anonymous; });
}

// With which at 0 the anonymous session is asked about, with any other value the logged-in
// account. The answer is 0 for no such session, 2 for the private cloud and 1 otherwise: an
// account with isPrivate false gives 1 for which = 1, and 0 for which = 0 unless an anonymous
// session exists too.
int CZelAccountHelper::GetSessionCloudType(int which) const
{
    return service().withState([which](SimState& s) {
        if (which == 0)
            return s.anonymous ? (s.anonymousCloud == 2 ? 2 : 1) : 0;
        if (!s.loggedIn)
            return 0;
        return s.loggedIn->isPrivate ? 2 : 1;
    });
}

void CZelAccountHelper::FreshToken()
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::FreshToken"));
    const bool ok = sw.result.value_or(0) == 0;
    // The log-in is looked at when the job runs and not at the call, so a log-out in between turns
    // the answer into a failure.
    service().submit(sw, [ok](SimState& s) {
        service().post(ok && s.loggedIn ? WM_FRESH_TOKEN_SUCCESS : WM_ACCOUNT_REFRESHTOKEN_FAILD, 0, 0);
    });
}

// Success comes as a posted message but failure as a signal, so a caller has to listen to both. A
// scripted failure and a missing log-in look the same to it.
void CZelAccountHelper::GetUserInfoV2()
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::GetUserInfoV2"));
    if (sw.result.value_or(0) != 0) {
        service().submit(sw, [](SimState&) { emitSignal(SDKSignal::Get(), &SDKSignal::sigACCGetUserInfoFailed); });
        return;
    }
    service().submit(sw, [](SimState& s) {
        if (s.loggedIn)
            service().post(WM_ACCOUNT_GETUSERINFO_SUCCESS, 0, 0);
        else
            emitSignal(SDKSignal::Get(), &SDKSignal::sigACCGetUserInfoFailed);
    });
}

std::string CZelAccountHelper::GetNickName() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->nickname : std::string(); });
}

// Without a log-in the id is empty and atoll turns that into 0. Text that does not start with a
// number gives 0 as well, while "1234" gives 1234.
int64_t CZelAccountHelper::GetLoginUserIntCustomerID() const
{
    return std::atoll(GetCustomerId().c_str());
}

std::string CZelAccountHelper::GetLoginUserCustomerID() const { return GetCustomerId(); }

std::string CZelAccountHelper::GetCustomerId() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? s.loggedIn->customerId : std::string(); });
}

// Derived from the user id and not stored: user id "u7" gives "sub-u7". Empty without a log-in,
// with no bare prefix.
std::string CZelAccountHelper::GetSubscriberId() const
{
    return service().withState([](SimState& s) { return s.loggedIn ? "sub-" + s.loggedIn->userId : std::string(); });
}

// The logged-in account wins over an anonymous session. All anonymous sessions share the one fixed
// id, and with neither the result is empty.
std::string CZelAccountHelper::GetMeetingUserId() const
{
    return service().withState([](SimState& s) {
        if (s.loggedIn)
            return s.loggedIn->userId;
        return s.anonymous ? std::string("anonymous") : std::string();
    });
}

// The stand-in's meeting user id of a connection is its device id; a record
// without one falls back to the decimal customer id.
std::string CZelAccountHelper::GetMeetingUserId(const CCustomerInfo& info) const
{
    return info.device_id.empty() ? std::to_string(info.customer_id) : info.device_id;
}

std::string CZelAccountHelper::DeviceId() const { return "linux-desktop"; }

// The journal learns only whether a callback was given. Null replaces the earlier pointer like any
// other value.
void CZelAccountHelper::setCallback(ZelAssistantCallback* callback)
{
    enter(QStringLiteral("CZelAccountHelper::setCallback"), {callback != nullptr});
    m_pCallback = callback;
}

// Kept in this object and not in SimState; GetUpdateInfomation hands it back as fromSetting.
void CZelAccountHelper::SetShowNoUpdateFlag(bool show)
{
    enter(QStringLiteral("CZelAccountHelper::SetShowNoUpdateFlag"), {show});
    m_bShowNoUpdate = show;
}

// The given version is not compared with anything here. The success message only says that the
// upgrade data can be read, which the receiver does with GetUpdateInfomation.
void CZelAccountHelper::CheckUpdateVersionV2(const std::string& applicationId, const std::string& version)
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::CheckUpdateVersionV2"), {qs(applicationId), qs(version)});
    const bool ok = sw.result.value_or(0) == 0;
    service().submit(sw, [ok](SimState&) {
        if (ok)
            service().post(WM_GETUPGRADEINFO_SUCCESS, 0, 0);
        else
            emitSignal(SDKSignal::Get(), &SDKSignal::sigCheckUpdateError);
    });
}

void CZelAccountHelper::GetUpdateInfomation(std::string& lastVersion, std::string& desc, int& updateFlag,
                                            bool& fromSetting)
{
    // All three values are taken in one visit to the state, so they belong to the same upgrade
    // record.
    service().withState([&](SimState& s) {
        lastVersion = s.upgrade.version;
        desc = s.upgrade.desc;
        updateFlag = s.upgrade.flag;
    });
    fromSetting = m_bShowNoUpdate;
}

// A snapshot for polling: the five values are copied together, so a position is never paired with
// the file size of another run.
void CZelAccountHelper::GetUpdateDownloadInfo(unsigned& position, unsigned& fileSize, int& downloadError,
                                              bool& verifyError, bool& downloadComplete)
{
    service().withState([&](SimState& s) {
        position = s.upgrade.position;
        fileSize = s.upgrade.fileSize;
        downloadError = s.upgrade.error;
        verifyError = s.upgrade.verifyError;
        downloadComplete = s.upgrade.complete;
    });
}

// Resets the progress, then submits the download. A scripted result is stored as the error for
// GetUpdateDownloadInfo to show, and no download job follows.
void CZelAccountHelper::DownloadUpgradeFileV2(const std::string& applicationId, const std::string& path)
{
    const QString file = QString::fromLocal8Bit(path.c_str());
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::DownloadUpgradeFileV2"), {qs(applicationId), file});
    const int scripted = sw.result.value_or(0);
    // The reset happens during the call, so a poll right after it shows 0 of 0 and not the figures
    // of the previous download. The run number changes on every start and cancel, which lets work
    // begun under an older number be told apart.
    const unsigned part = service().withState([scripted](SimState& s) {
        SimUpgrade& u = s.upgrade;
        ++u.run;
        u.position = u.fileSize = 0;
        u.verifyError = u.complete = false;
        u.error = scripted;
        return u.part;
    });
    m_nDownloadPart = part;
    if (scripted != 0)
        return;
    service().submit(sw, [file](SimState& s) { flowDownloadPackage(s, file); });
}

std::string CZelAccountHelper::GetUpdateFileName() const
{
    return service().withState([](SimState& s) { return s.upgrade.fileName; });
}

// Only position and size are overwritten; the error, verify and complete marks stay as they were.
void CZelAccountHelper::SetUpdateDownloadInfo(unsigned position, unsigned fileSize)
{
    enter(QStringLiteral("CZelAccountHelper::SetUpdateDownloadInfo"), {position, fileSize});
    service().withState([=](SimState& s) {
        s.upgrade.position = position;
        s.upgrade.fileSize = fileSize;
    });
}

void CZelAccountHelper::ReportUpgradeEvents(const std::string& applicationId, const std::string& code,
                                            const std::string& value)
{
    enter(QStringLiteral("CZelAccountHelper::ReportUpgradeEvents"), {qs(applicationId), qs(code), qs(value)});
}

// Puts the progress back to its start values and posts nothing, so the caller gets no message from
// this call. Raising the run number marks a download still under way as outdated.
void CZelAccountHelper::CancelDownloadUpgrade()
{
    enter(QStringLiteral("CZelAccountHelper::CancelDownloadUpgrade"));
    service().withState([](SimState& s) {
        SimUpgrade& u = s.upgrade;
        ++u.run;
        u.position = u.fileSize = 0;
        u.error = 0;
        u.verifyError = u.complete = false;
    });
}

void CZelAccountHelper::SetCheckUpdateByManual(bool manual)
{
    journalOnly(QStringLiteral("CZelAccountHelper::SetCheckUpdateByManual"), {manual});
}

std::string CZelAccountHelper::GetUpdateFileSha256() const
{
    return service().withState([](SimState& s) { return publishedPackageSha256(s.upgrade); });
}
