#include "ThreadCallSignalSDK.h"

#include "Common/PinYinTable.h"

#include "QGlobalData.h"
#include "QMyGlobalApplication.h"
#include "ThreadUploadLog.h"

#include "CGlobal.h"
#include "PlatformOperateMac.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTimer>


#include <functional>
#include <memory>
#include <utility>

namespace {
// A killed script is gone at once; the bound only guards against a stuck reap.
constexpr int kKillWaitMs = 5000;
} // namespace

// One run of the collection script. Reports its end once: the script
// finished, could not start, or ran past its time and was stopped.
class LogScriptRun : public QObject {
public:
    explicit LogScriptRun(std::function<void()> onEnded) : m_onEnded(std::move(onEnded))
    {
        connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &LogScriptRun::end);
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            qWarning().noquote() << "[APP]getMacLog.sh not started:" << m_process.errorString();
            end();
        });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            qWarning("[APP]getMacLog.sh not finished in time, stopped");
            stop();
            end();
        });
    }
    // Destroying a run stops a script still running.
    ~LogScriptRun() override { stop(); }

    void start(const QString& program, const QStringList& args, int timeoutMs)
    {
        m_deadline.start(timeoutMs);
        m_process.start(program, args, QIODevice::ReadWrite);
    }

private:
    void stop()
    {
        m_deadline.stop();
        m_process.disconnect(this);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kKillWaitMs);
        }
    }
    void end()
    {
        m_deadline.stop();
        if (auto onEnded = std::exchange(m_onEnded, nullptr))
            onEnded();
    }

    QProcess m_process;
    QTimer m_deadline;
    std::function<void()> m_onEnded;
};

namespace {

constexpr int kUploadTickMs = 1000;
constexpr int kUploadAttempts = 5;

QString scriptPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// What the permission scripts are told to reset: the identifier under which
// the system knows the application (its desktop entry on Linux).
QString ownAppIdentifier()
{
    const QString desktop = QGuiApplication::desktopFileName();
    return desktop.isEmpty() ? QCoreApplication::applicationName() : desktop;
}

// One zip thread per request; it frees itself once the zip step is over.
void startZipThread(const QString& qstrZipFile, bool bUploadForCrash)
{
    auto* zipThread = new ThreadUploadLog(bUploadForCrash, nullptr);
    QObject::connect(zipThread, &QThread::finished, zipThread, &QObject::deleteLater);
    zipThread->setLogFileName(qstrZipFile.toUtf8());
    zipThread->start();
}

} // namespace

ThreadCallSignalSDK::ThreadCallSignalSDK()
{
    moveToThread(this);

    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigSDKThreadReqGetContactList, this, &ThreadCallSignalSDK::onGetContackList);
    connect(&hub, &QGlobalData::sigThreadUploadLog, this, &ThreadCallSignalSDK::slotUploadLog);
    connect(&hub, &QGlobalData::sigResetSystemAuth, this, &ThreadCallSignalSDK::slogResetSystemAuth);
    connect(&hub, &QGlobalData::sigInitPinYinMap, this, &ThreadCallSignalSDK::slotInitPinYinMap);
    connect(&hub, &QGlobalData::sigCheckUploadLogFile, this, &ThreadCallSignalSDK::slotCheckUploadLogFile);
    connect(&hub, &QGlobalData::sigUnSleepMac, this, &ThreadCallSignalSDK::slotUnSleepMac);
    connect(&hub, &QGlobalData::sigUpdateVectorSort, this, &ThreadCallSignalSDK::slotUserVectorSort);
    connect(&hub, &QGlobalData::sigSearchAttendeeListByText, this, &ThreadCallSignalSDK::slotSearchAttendeeListByText);
    connect(&hub, &QGlobalData::sigSearchAttendeeMicOnListByText, this,
            &ThreadCallSignalSDK::slotSearchAttendeeMicOnListByText);
    HandleSubtitleSlotMap();
    // Emitted on the worker thread as it ends, while its objects can still go there.
    connect(this, &QThread::finished, this, &ThreadCallSignalSDK::dropRunningWork, Qt::DirectConnection);

    // Read before the program entry records the start type: the library's
    // initial value decides.
    if (CGlobal::m_startType == 0 && s_bPeriodicUploadCheck) {
        // The library's settings are built here, on the main thread: built
        // by a first tick on the worker, they could be built while the
        // program ends and the objects they need are already gone.
        CGlobal::Instance();
        // Lives on the main thread; its ticks are queued to the worker.
        m_pTimerUploadFile = new QTimer;
        connect(m_pTimerUploadFile, &QTimer::timeout, this, &ThreadCallSignalSDK::slotTimerUploadFile);
        m_pTimerUploadFile->start(kUploadTickMs);
    }
}

bool ThreadCallSignalSDK::s_bPeriodicUploadCheck = true;
std::atomic<int> ThreadCallSignalSDK::s_iLogScriptTimeoutMs{ThreadCallSignalSDK::kLogScriptTimeoutMs};
std::atomic<int> ThreadCallSignalSDK::s_iUploadRetryIntervalMs{ThreadCallSignalSDK::kUploadRetryIntervalMs};

ThreadCallSignalSDK::~ThreadCallSignalSDK()
{
    if (m_pTimerUploadFile) {
        if (m_pTimerUploadFile->thread() == QThread::currentThread())
            delete m_pTimerUploadFile;
        else
            m_pTimerUploadFile->deleteLater();
        m_pTimerUploadFile = nullptr;
    }
    quit();
    wait();
}

void ThreadCallSignalSDK::onGetContackList()
{
    qInfo() << "onGetContackList, theadid:" << QThread::currentThreadId();
    CZelSignalHelper* helper = CZelSignalHelper::GetInstance();
    if (helper->m_iContactsState == 0)
        return;

    auto info = std::make_unique<MeetingContactsInfo>();
    const int iRet = helper->NewMeetingApi_GetContactsInfo(info.get());
    if (iRet != 0)
        return;
    if (info->count <= 0) {
        // Filled by the library, so released by it too.
        MeetingApi_ReleaseContactsInfo(info.get());
        return;
    }
    // The hub owns the record from here on.
    emit QGlobalData::Instance().sigSDKThreadRespGetContactList(info.release());
}

void ThreadCallSignalSDK::slotUploadLog(QString qstrZipFile, bool bUploadForCrash)
{
    m_logRequests.append({qstrZipFile, bUploadForCrash, CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log")});
    startNextCollection();
}

void ThreadCallSignalSDK::startNextCollection()
{
    // One script at a time: two would write the same snapshot files.
    if (m_pLogScript || m_logRequests.isEmpty())
        return;
    const QString program = scriptPath(QStringLiteral("getMacLog.sh"));
    const QStringList args{m_logRequests.first().qstrLogDir};
    qInfo().noquote() << "[APP]program:" << program << ",qstrListArg:" << args;

    // The worker stays free for other requests while the script runs.
    m_pLogScript = new LogScriptRun([this] { onCollectionEnded(); });
    m_pLogScript->start(program, args, s_iLogScriptTimeoutMs);
}

void ThreadCallSignalSDK::onCollectionEnded()
{
    // Called from inside the run's own signal handling.
    m_pLogScript->deleteLater();
    m_pLogScript = nullptr;
    const LogRequest request = m_logRequests.takeFirst();
    startZipThread(request.qstrZipFile, request.bUploadForCrash);
    QMetaObject::invokeMethod(this, &ThreadCallSignalSDK::startNextCollection, Qt::QueuedConnection);
}

void ThreadCallSignalSDK::dropRunningWork()
{
    if (!m_logRequests.isEmpty())
        qWarning() << "[APP]log collection dropped at exit, requests:" << m_logRequests.size();
    m_logRequests.clear();
    delete m_pLogScript;
    m_pLogScript = nullptr;
    delete m_pUploadRetryTimer;
    m_pUploadRetryTimer = nullptr;
    m_qstrUploadingZip.clear();
}

void ThreadCallSignalSDK::slogResetSystemAuth(bool bScreenCapAuth)
{
    const QString program = scriptPath(bScreenCapAuth ? QStringLiteral("resetScreenAuth.sh")
                                                      : QStringLiteral("resetSysConf.sh"));
    const QStringList args{ownAppIdentifier()};
    qInfo().noquote() << "[APP]slogResetSystemAuth program:" << program << ",qstrListArg:" << args;
    if (!QProcess::startDetached(program, args))
        qWarning().noquote() << "[APP]slogResetSystemAuth not started:" << program;
}

void ThreadCallSignalSDK::slotInitPinYinMap()
{
    // Built here, off the user-interface thread; readers that come early wait for it.
    const PinYinTable& table = PinYinTable::shared();
    qInfo() << "[APP]inti pinyin map size:" << table.size();
}

void ThreadCallSignalSDK::slotTimerUploadFile()
{
    if (CGlobal::m_startType == 0) {
        emit QGlobalData::Instance().sigCheckUploadLogFile();
        return;
    }
    qInfo("slotTimerUploadFile stop m_pTimerUploadFile");
    // The timer belongs to the main thread and may only be stopped there.
    if (QTimer* timer = m_pTimerUploadFile)
        QMetaObject::invokeMethod(timer, [timer] { timer->stop(); });
}

void ThreadCallSignalSDK::slotCheckUploadLogFile()
{
    // A zip between two attempts is still being sent.
    if (!m_qstrUploadingZip.isEmpty())
        return;
    const QDir dir(CGlobal::Instance().GetUserDataPath() + QStringLiteral("/uploadfile"));
    // Only files, and only their names count: a folder, or a user-data path
    // that itself holds ".zip", is never taken for a zip.
    QString zipFile;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().contains(QLatin1String(".zip"))) {
            zipFile = entry.absoluteFilePath();
            break;
        }
    }
    if (zipFile.isEmpty()) {
        QMyGlobalApplication::DelCrashFile();
        return;
    }

    m_qstrUploadingZip = zipFile;
    m_iUploadAttempts = 0;
    tryUpload();
}

void ThreadCallSignalSDK::tryUpload()
{
    const QString zipFile = m_qstrUploadingZip;
    ++m_iUploadAttempts;
    const int iRet = MeetingApi_UploadLogFile(zipFile.toUtf8().constData(), nullptr);
    if (iRet == 0) {
        QFile::remove(zipFile);
        qInfo().noquote() << "[APP]日志上传成功2, zipFile:" << zipFile << ",MeetingApi_UploadLogFile iRet:" << iRet;
        finishUpload();
        return;
    }
    qWarning().noquote() << "[APP]日志上传失败2, zipFile:" << zipFile << ",MeetingApi_UploadLogFile iRet:" << iRet;
    if (m_iUploadAttempts < kUploadAttempts) {
        // A pause gives a failing service time to recover, and keeps the
        // worker free for other requests meanwhile.
        if (!m_pUploadRetryTimer) {
            m_pUploadRetryTimer = new QTimer(this);
            m_pUploadRetryTimer->setSingleShot(true);
            connect(m_pUploadRetryTimer, &QTimer::timeout, this, &ThreadCallSignalSDK::tryUpload);
        }
        m_pUploadRetryTimer->start(s_iUploadRetryIntervalMs);
        return;
    }
    // Given up: never tried again.
    QFile::remove(zipFile);
    qInfo().noquote() << "[APP]删除日志压缩包 qstrFile:" << zipFile << ",iCount:" << 0;
    finishUpload();
}

void ThreadCallSignalSDK::finishUpload()
{
    m_qstrUploadingZip.clear();
    m_iUploadAttempts = 0;
}

// Its own frame, neither inlined nor left by a tail jump: the crash report
// recognises crashes in this call by this function's name.
__attribute__((noinline)) void ThreadCallSignalSDK::slotUnSleepMac(bool bUnSleep)
{
    PlatformOperateMac::Get()->PreventOSXSleep(bUnSleep);
    asm volatile(""); // keeps the call above from being a tail jump
}

void ThreadCallSignalSDK::slotUserVectorSort()
{
    QGlobalData::Instance().UpdateUserVectorSort();
}

void ThreadCallSignalSDK::slotSearchAttendeeListByText(QString qstrText)
{
    QGlobalData::Instance().SearchAttendeeListByText(qstrText);
}

void ThreadCallSignalSDK::slotSearchAttendeeMicOnListByText(QString qstrText)
{
    QGlobalData::Instance().SearchAttendeeMicOnListByText(qstrText);
}
