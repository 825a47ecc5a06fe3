#pragma once
// The hub's process-wide part: the end of the program and the objects of the
// application level it holds for everyone. The hub (QGlobalData) derives from
// this class; a file that needs nothing else of the hub includes this header
// and reaches the hub as QGlobalDataProcess::Instance().

class IPCThread;
class NorvaneAppManager;

class QGlobalDataProcess {
public:
    // The hub, as QGlobalData::Instance() makes it.
    static QGlobalDataProcess& Instance();

    // Ends the process: log line, tray icon removal, log handler removal,
    // then a kill of the own process with signal 9 from a detached thread.
    // No window is closed and nothing is said to the meeting library.
    static void AppHandleExit();
    // AppHandleExit after the delay (ms; a negative delay counts as 0), run
    // by the event loop of the hub's thread.
    void Delay2ExitApp(int iDelayMS);
    // The application manager's upgrade check after the delay (ms; a
    // negative delay counts as 0); nothing when there is no manager by then.
    void Delay2CheckUpdate(int iDelayMS);
    // The meeting scope of the main window's start panel; 0 without an
    // application manager or main window.
    int GetCurStartMeetingScope();

    NorvaneAppManager* m_pAppManager = nullptr;
    IPCThread* m_pIPCThread = nullptr;
    bool m_bExitAPP = false;

protected:
    QGlobalDataProcess() = default;
    ~QGlobalDataProcess() = default;
    QGlobalDataProcess(const QGlobalDataProcess&) = delete;
    QGlobalDataProcess& operator=(const QGlobalDataProcess&) = delete;
};
