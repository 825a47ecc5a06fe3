#pragma once
// Accounts of the meeting library: log-in variants, tokens, user data and
// upgrade information. Results come as numbered messages.

#include "ZelMeetingTypes.h"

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

    // ---- user data ----
    std::string GetNickName() const;
    int64_t GetLoginUserIntCustomerID() const;
    std::string GetLoginUserCustomerID() const;
    std::string GetCustomerId() const;
    std::string GetSubscriberId() const;
    std::string GetMeetingUserId() const;
    std::string GetMeetingUserId(const CCustomerInfo& info) const;
    std::string DeviceId() const;

    void setCallback(ZelAssistantCallback* callback);
    ZelAssistantCallback* callback() const { return m_pCallback; }

    // ---- upgrade ----
    void SetShowNoUpdateFlag(bool show);
    void CheckUpdateVersionV2(const std::string& applicationId, const std::string& version);
    void GetUpdateInfomation(std::string& lastVersion, std::string& desc, int& updateFlag, bool& fromSetting);
    void GetUpdateDownloadInfo(unsigned& position, unsigned& fileSize, int& downloadError, bool& verifyError,
                               bool& downloadComplete);
    void ReportUpgradeEvents(const std::string& applicationId, const std::string& code, const std::string& value);
    void CancelDownloadUpgrade();

private:
    CZelAccountHelper() = default;
    friend struct ZelSingletonAccess;
    ZelAssistantCallback* m_pCallback = nullptr;
    bool m_bShowNoUpdate = false;
};
