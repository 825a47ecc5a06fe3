#pragma once
// Accounts of the meeting library: log-in variants, tokens, user data and
// upgrade information. Results come as numbered messages.

#include "ZelMeetingTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class IZelMsgListener;
class ZelAssistantCallback;

class CZelAccountHelper {
public:
    static CZelAccountHelper* GetInstance();

    IZelMsgListener* m_pMsgListener = nullptr;
    bool m_bNeedRefreshJoinName = false;
    bool m_bReLoginInMeeting = false;

    // ---- log-in ----
    // 0 automatic log-in with the saved account, 10 log out.
    void ProcessLogin(int type);
    void LoginAnonymous(std::function<void(bool)> done);   // done runs on a library thread
    void SetLoginWithDatasNotFreshToken(bool on);
    void LoginWithDatas(const std::string& loginDatas);
    void LoginWithThirdBind(const std::string& platformId, const std::string& userId,
                            const std::string& companyCode);
    bool IsUserLogon() const;
    bool IsLoginWithoutUser() const;
    int GetSessionCloudType(int which) const;   // which 0 anonymous, 1 user; 0 none, 1 public, 2 private
    void FreshToken();
    void GetUserInfoV2();
    // An anonymous log-in has been asked for and has not ended yet.
    bool IsAnonyousLogining() const;
    // Arms the periodic token refresh after a log-in.
    void SetRefreshTokenEvents();

    // ---- SMS codes ----
    // Sends a code to the phone (UTF-8). bBeforeLogin: asked by a page used
    // before a log-in; bResetPwd: the code is for a password reset. Answered by
    // 2195 once sent, or a toast when the service refuses.
    void GetAuthCodeV2(const std::string& phone, bool bBeforeLogin, bool bResetPwd);
    // Logs in with phone and code; purpose 1: the log-in is for joining a
    // meeting. Answered by 2024 (2025 with purpose 1), or 2032 and a toast.
    void LoginWithPhoneV2(const std::string& phone, const std::string& code, int purpose);

    // ---- account and password ----
    // Logs in with account (or its phone) and password, both UTF-8. While the
    // settings object's session cloud type is 2 it is a private-cloud log-in
    // and kind is the entry kind (0, 1, 2); otherwise kind is the purpose
    // (1: the log-in is for joining a meeting). Answered by 2024 (2025 with
    // purpose 1), or a toast and 2032; the fifth wrong password in a row
    // emits SDKSignal::sigLoginErrorToAuth instead.
    void LoginV2(const std::string& account, const std::string& password, int kind);
    // The library's own check of a mainland mobile number (UTF-8).
    bool IsPhoneNumber(const std::string& phone) const;
    // Sets a new password for the account of the phone with the code last
    // sent to it (GetAuthCodeV2 with bResetPwd). Answered by 2038, or a toast.
    void ForgetPwd(const std::string& phone, const std::string& code, const std::string& newPassword);

    // ---- QR sign-in ----
    std::string GetQRSinginQRURLV2();               // the sign-in address to encode
    // Answered by 2192: wParam a new std::string* with the short address (the
    // receiver deletes it), or 0 when no short address could be had.
    void QueryShortUrlV2(const std::string& url);
    void StartPollQrCodeV2();                        // a scan logs in (2024)
    void StopPoolQrCodeV2();

    // ---- user data ----
    std::string GetNickName() const;
    // The logged-in account's mail address and phone number (UTF-8), empty
    // when none or nobody is logged in.
    std::string GetUserMail() const;
    std::string GetUserPhone() const;
    int64_t GetLoginUserIntCustomerID() const;
    std::string GetLoginUserCustomerID() const;
    std::string GetCustomerId() const;
    std::string GetSubscriberId() const;
    std::string GetMeetingUserId() const;
    std::string GetMeetingUserId(const CCustomerInfo& info) const;
    std::string DeviceId() const;
    // A logging aid of the library: the decoded JSON of a received message
    // with the caller's tag. The text is left as it is.
    void DumpJson(std::string& json, const std::string& tag, bool bFlag);
    // The application token of the signed-in account (Base64), empty when none.
    std::string GetAppToken() const;
    // The signed-in account belongs to a private (enterprise) deployment.
    bool IsPrivateLoginUser() const;

    // ---- profile: account edits and deregistration ----
    // The logged-in account's phone number and mail address (UTF-8), empty
    // when none or nobody is logged in.
    std::string GetPhone() const;
    std::string GetMail() const;
    // The account's phone number has been verified (bound).
    bool IsMobilePhoneChecked() const;
    // A new nickname (UTF-8). Answered by 2059, wParam 1 when accepted, 0 when refused.
    void SetUserInfoV2(const std::string& nickname);
    // A new password for the account of the phone, with the code last sent
    // to it. Answered by 2043 once changed, or a toast.
    void ModifyPasswordAuthLoginV2(const std::string& phone, const std::string& code, const std::string& newPassword);
    // Changes (bBind false) or binds (true) the account's phone number with
    // the code last sent to the new number. Answered by 2040, or a toast.
    void ModifyPhoneAuthV2(const std::string& phone, const std::string& code, bool bBind);
    // Asks whether the account may be deleted: SDKSignal::sigAccountAllocDelete
    // with the confirmation code when it may, nothing when it may not.
    void CheckAllowDeleteAccount();
    // Checks the SMS code sent to the account's phone before a deletion:
    // SDKSignal::sigVerifyDeleteAccountAuthCode(ok).
    void VerifyMobileAuthcode(const std::string& phone, const std::string& code);
    // Deletes the account with the confirmation code of CheckAllowDeleteAccount;
    // the account is logged out (2027).
    void DeleteAccount(const std::string& confirmCode);

    void setCallback(ZelAssistantCallback* callback);
    ZelAssistantCallback* callback() const { return m_pCallback; }

    // ---- upgrade ----
    void SetShowNoUpdateFlag(bool show);
    void CheckUpdateVersionV2(const std::string& applicationId, const std::string& version);
    void GetUpdateInfomation(std::string& lastVersion, std::string& desc, int& updateFlag, bool& fromSetting);
    void GetUpdateDownloadInfo(unsigned& position, unsigned& fileSize, int& downloadError, bool& verifyError,
                               bool& downloadComplete);
    // Downloads the offered package to path (local 8-bit encoding); progress
    // and the end are polled with GetUpdateDownloadInfo.
    void DownloadUpgradeFileV2(const std::string& applicationId, const std::string& path);
    std::string GetUpdateFileName() const;   // "" when the service names none
    void SetUpdateDownloadInfo(unsigned position, unsigned fileSize);
    void ReportUpgradeEvents(const std::string& applicationId, const std::string& code, const std::string& value);
    void CancelDownloadUpgrade();
    // The check that follows was asked for by the user (About page), not by the timer.
    void SetCheckUpdateByManual(bool manual);
    // SHA-256 of the offered package as the service published it with the
    // offer: 64 lower-case hex digits, "" when it published none.
    std::string GetUpdateFileSha256() const;
    // Bytes fetched by earlier transfers of a resumed download; the current
    // transfer's bytes are GetUpdateDownloadInfo's position. The client resets
    // it once the package is complete.
    std::atomic<unsigned> m_nDownloadPart{0};

private:
    CZelAccountHelper() = default;
    friend struct ZelSingletonAccess;
    ZelAssistantCallback* m_pCallback = nullptr;
    bool m_bShowNoUpdate = false;
};
