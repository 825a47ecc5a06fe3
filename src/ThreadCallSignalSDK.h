#pragma once
// The SDK worker: runs the slow work of the client (address book download,
// log collection and upload, permission resets, sleep prevention, the pinyin
// table, attendee sorting and searches) away from the user-interface thread.
//
// The object has moved itself into its own thread, so its slots run there,
// one after another, in the order the hub's requests arrive. Requests are hub
// signals; answers are hub signals or hub state. The hub makes one worker on
// its first Instance() call and keeps it for the whole run.

#include <QString>
#include <QThread>

class QTimer;

class ThreadCallSignalSDK : public QThread {
    Q_OBJECT
public:
    // Main thread. Connects the hub's requests and, in a normal start, starts
    // the upload timer (main thread, one tick a second).
    ThreadCallSignalSDK();
    // Stops the upload timer and the thread; the worker is never destroyed in
    // a normal run.
    ~ThreadCallSignalSDK() override;

    // The upload timer, null when the start type was not a normal start.
    QTimer* uploadTimer() const { return m_pTimerUploadFile; }
    // Tests switch the periodic upload check off before the worker exists, so
    // no tick touches the library while a test resets it.
    static void SetPeriodicUploadCheck(bool enabled) { s_bPeriodicUploadCheck = enabled; }

public slots:
    void onGetContackList();
    // Collects the logs with "getMacLog.sh", then has a zip thread pack them
    // under the given name.
    void slotUploadLog(QString qstrZipFile, bool bUploadForCrash);
    void slogResetSystemAuth(bool bScreenCapAuth);
    void slotInitPinYinMap();
    void slotTimerUploadFile();
    // Sends at most one zip of the upload folder per call.
    void slotCheckUploadLogFile();
    void slotUnSleepMac(bool bUnSleep);
    void slotUserVectorSort();
    void slotSearchAttendeeListByText(QString qstrText);
    void slotSearchAttendeeMicOnListByText(QString qstrText);

private:
    static bool s_bPeriodicUploadCheck;
    QTimer* m_pTimerUploadFile = nullptr;
};
