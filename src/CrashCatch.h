#pragma once
// Crash catching and the crash report of the previous run.

#include <QByteArray>
#include <QObject>
#include <QString>

// Installs the crash catcher; called once by the program entry.
void globalStartCatchCrash();
// A crash text from the catcher: kept as a copy in the log folder and, when it
// is a real crash report, reported to the service.
void globalCrashCatchResult(QString qstrLogPath, QString qstrCrashInfo);
void globalWriteMyCrashFile(QString qstrCrashInfo);
// The delay between a real crash text and its report (2000 ms); tests shorten it.
void globalSetCrashReportDelay(int iDelayMs);

// Prepares and sends the crash report; lives in the thread that creates it.
class MyObjectReportDump : public QObject {
    Q_OBJECT
public:
    MyObjectReportDump();

    static MyObjectReportDump* s_pInst;

public slots:
    void slotTimerReportDump();
    void slotReportCrashEvent(int iLogSizeKB);

private:
    QByteArray m_crashLogUrl;
};
