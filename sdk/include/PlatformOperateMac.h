#pragma once
// Platform figures and permissions. On Linux the figures come from /proc.

#include <QObject>
#include <QString>

#include <functional>

class QRect;
class QWidget;

// Takes the window of w out of screen capture (bExclude true) or lets it in
// again; the second flag is passed on unread. Returns the native id of the
// window, 0 when it has none yet.
unsigned long long GetCGWndIDByQWidgetPtr(QWidget* w, bool bExclude, bool bFlag);

class PlatformOperateMac : public QObject {
    Q_OBJECT
public:
    static PlatformOperateMac* s_pInst;
    static PlatformOperateMac* Get();   // s_pInst, created when null
    explicit PlatformOperateMac(QObject* parent = nullptr);
    ~PlatformOperateMac() override;

    static int s_iCPUIdleUsage;
    // Switches the keyboard input to an English layout (password fields).
    static void SwitchInputToEN();

    // True when another running instance of the client (same executable name,
    // same user) exists besides the process pid.
    bool IsZelMeetingRuning(qint64 pid);

    // Reads the processor's figures into s_iCPUFreqMHZ and s_iCPUCoreCount
    // (0 when unknown).
    void getCPUInfo();
    static int s_iCPUFreqMHZ;           // clock of the first processor, MHz
    static int s_iCPUCoreCount;         // processors the system lists
    void getAllCPUUsage();              // refreshes s_iCPUIdleUsage
    double getLocalCpuUsage();          // percent of this process
    // Memory figures; an unreadable source gives 0.
    qint64 getPhysicalMemory();         // GB, rounded
    qint64 getSysMemoryUsage();         // MB in use by the whole system
    qint64 getSelfProcessMemory();      // MB
    int getCpuCoreCount();
    int getCpuFrequencyMHz();

    // Opens the desktop's privacy settings at the page of kind: 0 screen
    // recording, 1 camera, 2 microphone. False when no settings program exists.
    bool openMacSecuritySetting(int kind);
    void GetCameraAccess(std::function<void(bool)> decision);
    void GetMicAccess(std::function<void(bool)> decision);
    // Whether the system has granted the camera / the microphone (no question asked).
    bool CanOpenCamera() const;
    bool CanOpenMic() const;
    // Holds off idle sleep (true) or lets the machine sleep again (false);
    // the hold belongs to the calling thread and ends when that thread ends.
    void PreventOSXSleep(bool keepAwake);
    void OpenLocalDir(const QString& path);
    // Hides the menu bar and the Dock (true) or brings them back.
    void HideMacMenuAndDock(bool hide);
    // Display mode of the attached displays: 0 one display, 1 the second
    // mirrors the first (clone), 2 the second extends the desktop.
    int GetScreenCurMode();
    // Switches two displays to extend (true) or clone (false); nothing
    // changes with a single display.
    void SetScreenMode(bool bExtend);
    // The current rectangle of a native window; rc is left as it is for a
    // window the system does not know.
    void GetMacWindowRect(unsigned long long window, QRect& rc);
    bool IsAudioVirtualDevice(const QString& name);
    // More menu features: opens the address in the default browser; false
    // when no browser took it.
    bool OpenURL(const QString& url);
    // Opens the application store at the client's page (journalled; a
    // desktop without a store opens nothing).
    void OpenAppStore();
    // Device pickers: keeps w's window above all others.
    static void ShowMostTop(QWidget* w);
    // Whiteboard tools: the height the Dock takes at the bottom of the
    // primary screen (0 when it takes none).
    static int GetDockHeight();

private:
    quint64 m_prevTotal = 0;
    quint64 m_prevIdle = 0;
};
