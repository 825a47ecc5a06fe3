#pragma once
// Settings object of the meeting library: application and meeting settings
// (persisted across runs), paths, start type and invitation state.

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <string>

class CGlobal : public QObject {
    Q_OBJECT
public:
    // bReload: read the persisted settings again first.
    static CGlobal& Instance(bool bReload = false);

    // ---- start and edition ----
    static int m_startType;           // 0 own start, 1 chat "start", 2 chat "join"
    static QString s_qstrHWMode;      // machine model
    bool m_bIsZelChatMeeting = false; // chat-embedded edition
    bool m_bAutoStartup = false;      // persisted: start at user log-in

    // ---- invitation ----
    bool m_bIsInvite = false;
    std::string m_strRoomID;
    QString m_qstrRoomPwd;
    QString m_qstrLaunchType;
    bool m_bThirdLaunch = false;
    QString m_qstrThirdUserName;
    QString m_qstrThirdPlatformID;
    QString m_qstrThirdUserID;
    QString m_qstrCompanyCode;

    // ---- chat application's start data ----
    std::string m_strChatRoomID;
    std::string m_strChatRoomPwd;
    int m_iChatMeetingScope = 0;
    bool m_bShowToastInChat = false;
    bool m_bFeedBackEnable = false;
    int m_iJoinUserType = 0;
    void* m_hScreenModule = nullptr;  // handle of the screen module, once initialised

    void SetDeviceType(int type);
    int GetDeviceType() const;
    bool IsZelChatMeeting() const { return m_bIsZelChatMeeting; }

    // ---- paths and versions ----
    QString GetUserDataPath() const;      // no trailing slash
    QString GetStoreDirectory() const;
    QString GetAppName() const;
    QString GetSystemName(bool refresh);
    QString GetZelMeetingVerCode() const;
    std::string GetZelMeetingVerName() const;
    qint64 GetTickCount() const;

    // ---- persisted settings ----
    void SetAutoStartup(bool on);
    void SetSignalSysCfgLastVersion(int version);
    int GetSignalSysCfgLastVersion() const;

    // The program's own INI files under the user-data directory.
    void SaveSetting(const QString& file, const QString& key, const QString& value);
    void GetSettingStr(QString& value, const QString& file, const QString& key, const QString& def) const;

    // ---- chat application ----
    std::string getZelChatStartParam() const;
    void parseZelchatStartData(const std::string& utf8);
    void parseZelchatJoinData(const std::string& utf8);
    std::string getLoginDatas() const;
    void saveLoginDatas(const std::string& data);

    void LoadInfo();

signals:
    void sigSecurityCannotOpenCamera();
    void sigSecurityCannotScreenCapture();
    void sigSecurityCannotOpenMic();
    void sigRequestCameraAccess();
    void sigRequestMicphoneAccess();
    void notifySetFeedBackConfig(QString key, QString value);
    void notifyGetFeedBackConfig();
    void sigUpdateSysAudioConfig();

protected:
    // Persisted values of the library, in its own INI file.
    QVariant loadValue(const QString& key, const QVariant& def = {}) const;
    void saveValue(const QString& key, const QVariant& value);

private:
    CGlobal();
    friend struct ZelSingletonAccess;
    void load();
    QString settingsFile() const;
    int m_iDeviceType = 0;
    std::string m_strLoginDatas;
    std::string m_strChatStartParam;
};
