/*
 * Passes crash texts from CrashManager to globalCrashCatchResult, which saves a copy and, for
 * texts that qualify, arms a delayed call into MyObjectReportDump. That object obtains the log
 * URL, keeps it in m_crashLogUrl and asks for the upload by signal; when sigReportCrashEvent
 * brings the log size, it reports URL and size together. The URL therefore has to be stored before
 * the size arrives.
 */
#include "CrashCatch.h"

#include "Common/OwnFile.h"
#include "Platform/CrashManager.h"
#include "Platform/CrashSymbolizer.h"
#include "QGlobalDataSignals.h"

#include "CGlobal.h"
#include "ZelLogReportHelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <string>

namespace {
// Atomic, so the delay can be set on one thread and read on another.
std::atomic<int> s_iReportDelayMs{2000};

QString logFolder() { return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log"); }
} // namespace

// Null until the first text qualifies for a report; later ones reuse the object, so its signal is
// connected once.
MyObjectReportDump* MyObjectReportDump::s_pInst = nullptr;

void globalStartCatchCrash()
{
    qInfo("[APP]globalStartCatchCrash 1");
    const QString qstrLogName = QCoreApplication::applicationName() + QLatin1Char('_') +
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                                QStringLiteral(".crash");
    const QString qstrLogPath = logFolder();
    qInfo("[APP]globalStartCatchCrash 2");
    qInfo("[APP]globalStartCatchCrash 4");
    // The lambda captures nothing, so it stays valid however long the manager keeps it.
    CrashManager::shared().startCrashCatchWithLogPath(
        qstrLogPath, qstrLogName,
        [](const QString& logPath, const QString& crashInfo) { globalCrashCatchResult(logPath, crashInfo); });
    qInfo("[APP]globalStartCatchCrash 5");
}

void globalCrashCatchResult(QString qstrLogPath, QString qstrCrashInfo)
{
    qInfo().noquote() << "[APP]qstrLogPath:" << qstrLogPath;
    qInfo().noquote() << "[APP]qstrCrashInfo:" << qstrCrashInfo;
    if (qstrCrashInfo.isEmpty())
        return;

    // Comes before the filters below, so texts that are not reported leave a copy too.
    globalWriteMyCrashFile(qstrCrashInfo);

    // Crashes inside the sleep-prevention slot are known and never reported.
    // Names are compared demangled: a text may still hold linker names.
    if (CrashSymbolizer::demangleNames(qstrCrashInfo).contains(QLatin1String("ThreadCallSignalSDK::slotUnSleepMac"))) {
        qInfo("[APP]ThreadCallSignalSDK::slotUnSleepMac");
        return;
    }
    if (qstrCrashInfo.contains(QLatin1String("Crashed Thread:"))) {
        if (!MyObjectReportDump::s_pInst)
            MyObjectReportDump::s_pInst = new MyObjectReportDump();
        // With the report object as context, the slot runs in that object's thread, which needs a
        // running event loop, and is dropped if the object is destroyed first.
        QTimer::singleShot(s_iReportDelayMs.load(), MyObjectReportDump::s_pInst,
                           &MyObjectReportDump::slotTimerReportDump);
        return;
    }
    qInfo("[APP]not Crashed Thread");
}

// A negative delay becomes 0; timers already armed keep their old delay.
void globalSetCrashReportDelay(int iDelayMs) { s_iReportDelayMs = qMax(0, iDelayMs); }

void globalWriteMyCrashFile(QString qstrCrashInfo)
{
    // The "_1" keeps this copy apart from the file name given to the catcher, even within the same
    // second.
    const QString qstrName = QCoreApplication::applicationName() + QLatin1Char('_') +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                             QStringLiteral("_1.crash");
    const QString qstrCrashName = QStringLiteral("%1/%2").arg(logFolder(), qstrName);
    qInfo().noquote() << "[APP]globalWriteMyCrashFile qstrCrashName:" << qstrCrashName;

    QFile file;
    QString refused;
    if (!OwnFile::openForWriting(file, qstrCrashName, false, &refused)) { // among the logs, the user's alone
        qWarning().noquote() << "[APP]globalWriteMyCrashFile refused:" << refused;
        return;
    }
    const QByteArray data = qstrCrashInfo.toLocal8Bit();
    // QFile buffers its writes, so a full disk may show only at the flush. A failure is just
    // logged, and what was written remains.
    if (file.write(data) != data.size() || !file.flush())
        qWarning().noquote() << "[APP]globalWriteMyCrashFile incomplete:" << file.errorString();
    file.close();
}

MyObjectReportDump::MyObjectReportDump()
{
    // Connected on construction, so the object already listens when slotTimerReportDump asks for
    // the upload.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigReportCrashEvent, this,
            &MyObjectReportDump::slotReportCrashEvent);
}

void MyObjectReportDump::slotTimerReportDump()
{
    qInfo() << "[APP]" << QStringLiteral("上次Kestrove异常退出，需要上传crash日志.");
    std::string zipName;
    const std::string url = CZelLogReportHelper::GetInstance()->GetFeedbackLogURL(zipName, std::string());
    qInfo().noquote() << "[APP]crashlogUrl:" << QString::fromStdString(url);
    // Stored before the emit: a directly connected receiver could answer with the size while the
    // emit is still running.
    m_crashLogUrl = QByteArray::fromStdString(url);
    emit QGlobalDataSignals::Instance().sigThreadUploadLog(QString::fromUtf8(zipName.c_str()), true);
}

void MyObjectReportDump::slotReportCrashEvent(int iLogSizeKB)
{
    qInfo() << "[APP]slotReportCrashEvent iLogSizeKB:" << iLogSizeKB;
    CZelLogReportHelper::GetInstance()->ReportDumpApp(m_crashLogUrl.toStdString(), iLogSizeKB);
}
