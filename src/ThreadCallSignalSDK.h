#pragma once
// The SDK worker: runs the slow work of the client (address book download,
// log collection and upload, permission resets, sleep prevention, the pinyin
// table, attendee sorting and searches) away from the user-interface thread.
//
// The object has moved itself into its own thread, so its slots run there,
// one after another, in the order the hub's requests arrive. Requests are hub
// signals; answers are hub signals or hub state. The hub makes one worker on
// its first Instance() call and keeps it for the whole run.

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>

class QTimer;
class LogScriptRun;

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

    // How long the collection script may run before it is stopped, and the
    // pause between two attempts to send a zip. Tests shorten them.
    static constexpr int kLogScriptTimeoutMs = 30000;
    static constexpr int kUploadRetryIntervalMs = 3000;
    static void SetLogScriptTimeout(int ms) { s_iLogScriptTimeoutMs = ms; }
    static void SetUploadRetryInterval(int ms) { s_iUploadRetryIntervalMs = ms; }
    // The timer of the next send attempt (worker thread); null until a send failed.
    QTimer* uploadRetryTimer() const { return m_pUploadRetryTimer; }
    // Log requests waiting for or in collection (read on the worker thread).
    int pendingLogRequests() const { return m_logRequests.size(); }

public slots:
    void onGetContackList();
    // Collects the logs with "getMacLog.sh", then has a zip thread pack them
    // under the given name. The script runs without blocking the worker, one
    // request at a time, in the order they came.
    void slotUploadLog(QString qstrZipFile, bool bUploadForCrash);
    void slogResetSystemAuth(bool bScreenCapAuth);
    void slotInitPinYinMap();
    void slotTimerUploadFile();
    // Sends at most one zip of the upload folder per call; failed attempts
    // are retried later, and no other zip starts meanwhile.
    void slotCheckUploadLogFile();
    void slotUnSleepMac(bool bUnSleep);
    void slotUserVectorSort();
    void slotSearchAttendeeListByText(QString qstrText);
    void slotSearchAttendeeMicOnListByText(QString qstrText);

    // Subtitles: the hub's subtitle requests (the subtitle dialog's switch
    // and languages, the room's end of recognition) reach these handlers;
    // HandleSubtitleSlotMap connects them, once, from the constructor.
    void HandleSubtitleSlotMap();
    void slotSubtitleOpenSubtitle(bool bOpen);
    void slotSubtitleChangeLanguage(int iLocalLanguage, int iSubtitleLanguage);
    void slotSubtitleStartRecognition(bool bStart);
    void switchSubtitles(bool bOpen);

private:
    struct LogRequest {
        QString qstrZipFile;
        bool bUploadForCrash;
        QString qstrLogDir;
    };

    void startNextCollection();
    void onCollectionEnded();
    void tryUpload();
    void finishUpload();
    // Worker thread, as it ends: stops a running script and the retry timer.
    void dropRunningWork();

    static bool s_bPeriodicUploadCheck;
    static std::atomic<int> s_iLogScriptTimeoutMs;
    static std::atomic<int> s_iUploadRetryIntervalMs;
    QTimer* m_pTimerUploadFile = nullptr;

    // Worker thread only. The first request is the one being collected.
    QList<LogRequest> m_logRequests;
    LogScriptRun* m_pLogScript = nullptr;

    QTimer* m_pUploadRetryTimer = nullptr;
    QString m_qstrUploadingZip;   // empty while no zip is being sent
    int m_iUploadAttempts = 0;
};
