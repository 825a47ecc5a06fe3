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


#include <memory>

namespace {

constexpr int kUploadTickMs = 1000;
constexpr int kLogScriptWaitMs = 30000;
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

    // Read before the program entry records the start type: the library's
    // initial value decides.
    if (CGlobal::m_startType == 0 && s_bPeriodicUploadCheck) {
        // Lives on the main thread; its ticks are queued to the worker.
        m_pTimerUploadFile = new QTimer;
        connect(m_pTimerUploadFile, &QTimer::timeout, this, &ThreadCallSignalSDK::slotTimerUploadFile);
        m_pTimerUploadFile->start(kUploadTickMs);
    }
}

bool ThreadCallSignalSDK::s_bPeriodicUploadCheck = true;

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
    const QString logDir = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log");
    const QString program = scriptPath(QStringLiteral("getMacLog.sh"));
    const QStringList args{logDir};
    qInfo().noquote() << "[APP]program:" << program << ",qstrListArg:" << args;

    {
        QProcess process;
        process.start(program, args, QIODevice::ReadWrite);
        if (!process.waitForFinished(kLogScriptWaitMs) && process.error() == QProcess::FailedToStart)
            qWarning().noquote() << "[APP]getMacLog.sh not started:" << process.errorString();
    }

    startZipThread(qstrZipFile, bUploadForCrash);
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

    const QByteArray path = zipFile.toUtf8();
    for (int attempt = 1; attempt <= kUploadAttempts; ++attempt) {
        const int iRet = MeetingApi_UploadLogFile(path.constData(), nullptr);
        if (iRet == 0) {
            QFile::remove(zipFile);
            qInfo().noquote() << "[APP]日志上传成功2, zipFile:" << zipFile << ",MeetingApi_UploadLogFile iRet:" << iRet;
            return;
        }
        qWarning().noquote() << "[APP]日志上传失败2, zipFile:" << zipFile << ",MeetingApi_UploadLogFile iRet:" << iRet;
    }
    // Given up: never tried again.
    QFile::remove(zipFile);
    qInfo().noquote() << "[APP]删除日志压缩包 qstrFile:" << zipFile << ",iCount:" << 0;
}

void ThreadCallSignalSDK::slotUnSleepMac(bool bUnSleep)
{
    PlatformOperateMac::Get()->PreventOSXSleep(bUnSleep);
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
