#pragma once
// The application manager: owns the top-level windows it makes and acts on
// the meeting library's account, token, upgrade and device messages.

#include "Common/WindowIds.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MainUiDlg;
class AppDlgBase;
class MainUIMeetingExperience;
class MainUIExperienceInfo;
class QDlgMessageBox;
class QProcess;
class QTimer;
class QWidget;

// The folder used by the meeting room's recording bar.
extern QString g_RecordFileFolder;

class NorvaneAppManager : public QObject {
    Q_OBJECT
public:
    explicit NorvaneAppManager(QObject* parent = nullptr);
    ~NorvaneAppManager() override;

    // Creates the windows and starts the log-in.
    void norvaneInitialize();
    // The program's start: the same steps, but for a normal start the main
    // window, unseen before a log-in, is built on the event loop's next turn,
    // after the log-in window has been shown (or earlier if it is needed).
    void norvaneStart();
    // The main window, built hidden and wired if it is not there yet.
    MainUiDlg* ensureMainWindow();
    // The post-meeting experience prompt and its feedback form, built
    // hidden on their first use (null in the members until then).
    MainUIMeetingExperience* meetingExperience();
    MainUIExperienceInfo* experienceInfo();

    // The windows, owned by the manager when it made them (see the owners below).
    MainUiDlg* m_pMainUiDlg = nullptr;
    AppDlgBase* m_pAppDlgBase = nullptr;
    MainUIMeetingExperience* m_pMeetingExperience = nullptr;
    MainUIExperienceInfo* m_pExperienceInfo = nullptr;
    // The top-level window shown last: the log-in host or the main window.
    QWidget* m_pCurWidget = nullptr;
    bool m_bInMeeting = false;
    QTimer* m_pMonitorTimer = nullptr;
    QProcess* m_pTopProcess = nullptr;
    QTimer* m_pUpgradeCheckTimer = nullptr;
    // The 1000 ms poll of a pending invitation; null until the first one.
    QTimer* m_pInviteTimer = nullptr;

    static bool s_bHandleUpgrade;
    static bool s_bClickCheckUpdate;
    static bool s_bInstallNextTime;
    static QString s_qstrInviteMeetingID;
    static QString s_qstrInviteMeetingPwd;

    // Upgrade check and installation.
    void CheckUpdate();
    void onSysUpdateEvent(int msg, uintptr_t wParam, uintptr_t lParam);
    void TestInstallUpdate(QString qstrPath, QWidget* pParent, bool bForce);
    void popDlgDownloadFinished();
    // Audio and camera devices.
    void RefreshMicDevicesInfo();
    void RefreshSpeakerDevicesInfo();
    void RefreshCameraDevicesInfo();
    void OnDeviceChange(uintptr_t wParam, uintptr_t lParam);
    void InitDefCamera();
    // System figures.
    void GetCPUAndMemInfo();

    // The application's identifier for the upgrade service.
    static constexpr char s_szApplicationId[] = "com.norvane.qzelmeeting.linuxdesk";

signals:
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void OnInvite(QString meetingId, QString pwd);
    void on_dialogManage(int message, uint param);
    void on_dialogManage(int message);
    void feedbackBtnSlot(int iButton);
    void OnRaiseApp();
    void slotTimerInviteJoinMeeting();
    void slotLCStartApp();
    void on_middleLayerToastSignal(QString textMessage, int timeout, int imageId);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void slotEndMeeting(int endCode, QString endMessage);
    void OnMeetingStarted();
    void onSetFeedBackConfig(QString qstrKey, QString qstrValue);
    void onGetFeedBackConfig();
    void onEndDlgMsg(int iEndType, int iMsgTag);
    // Denied permissions and access requests reported by the library.
    void onSecurityCannotOpenCamera();
    void onSecurityCannotScreenCapture();
    void onSecurityCannotOpenMic();
    void onRequestCameraAccess();
    void onRequestMicphoneAccess();

    // The box of a denied permission (screen recording 27, camera 28,
    // microphone 29) once one was shown; the manager's, gone with it.
    QDlgMessageBox* permissionBox(int iMsgTag) const;

private:
    void initializeWindows(bool bMainWindowLater);
    void InitGlobal();
    void InitSlotMap();
    void InitSDKSlotMap();
    void StartMonitor();
    void LoadInstallNextTime();
    void CenterOnFirstScreen(QWidget* pWindow) const;

    // Routing helpers.
    void OnAccountUserInfo();
    void OnSignalUserInfo();
    void OnTokenRefreshFailed();
    void OnWrongPassword();
    void OnMeetingNotStarted();
    void OnAccGetUserInfoFailed();
    // A modal notice over the current window, dimmed meanwhile.
    void ShowModalNotice(const QString& qstrText);
    // The non-blocking "already in a meeting" box.
    void ShowInMeetingNotice();

    // Meeting end.
    void OnShowMainWidget(int iExitCode, QString qstrMsg);
    void OnControllerEndMeeting(int endCode, QString endText);
    // "退出" during a meeting: the room leaves it (it hears the same request),
    // then the program ends.
    void OnTrayQuitDuringMeeting();
    bool m_bQuitAfterMeeting = false;
    void ReportMeetingLogs();
    void ShowEndNotice(int endCode, const QString& endMessage);
    void CheckDownloadWatch();

    // Upgrade.
    QWidget* UpgradeDialogParent() const;
    void OfferUpgrade(const std::string& strVersion, int iUpdateFlag, QWidget* pParent);
    void ReleaseUpgradeDialogs();
    bool m_bUpgradeDlgOpen = false;    // an offer is on screen
    bool m_bFinishedDlgOpen = false;   // the install question of a background download is on screen

    // Permission boxes and the process list of chat-application starts.
    void ShowPermissionBox(int iMsgTag);
    void CloseAccessBox(int iMsgTag);
    // The kind's box, made (hidden, parentless) when there is none yet.
    QDlgMessageBox* ensurePermissionBox(int iMsgTag);
    // One box per kind of permission, shown one question at a time.
    std::array<QPointer<QDlgMessageBox>, 3> m_permissionBoxes;
    void LogProcessList();
    bool m_bPhysicalMemoryStored = false;

    // Owners of the windows norvaneInitialize makes; they go with the manager.
    void ReleaseWindows();
    std::unique_ptr<MainUiDlg> m_mainUiDlgOwner;
    std::unique_ptr<AppDlgBase> m_appDlgBaseOwner;
    std::unique_ptr<MainUIMeetingExperience> m_meetingExperienceOwner;
    std::unique_ptr<MainUIExperienceInfo> m_experienceInfoOwner;
};
