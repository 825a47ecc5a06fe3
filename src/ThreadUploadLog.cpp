/*
 * Runs the script zipLog.sh on a thread of its own to produce a zip, and can then report the zip's
 * size through a signal. The requester constructs the object, sets the archive name and starts the
 * thread; run then checks the name, runs the script and, if the constructor's flag asked for it,
 * measures the result. No lock guards the members, so they must be set before the thread starts.
 * Separately, a static helper launches the program's own executable again as a detached process.
 */
#include "ThreadUploadLog.h"

#include "QGlobalDataSignals.h"

#include "CGlobal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {
constexpr int kZipScriptWaitMs = 30000;
}

std::atomic<int> ThreadUploadLog::s_instances{0};

ThreadUploadLog::ThreadUploadLog(bool bUploadForCrash, QObject* parent)
    : QThread(parent), m_bReportSize(bUploadForCrash)
{
    ++s_instances;
    // Read here, on the requesting thread: the library's settings are not
    // for the zip thread.
    m_qstrUserData = CGlobal::Instance().GetUserDataPath();
    const QString& userData = m_qstrUserData;
    m_qstrLogDir = userData + QStringLiteral("/log");
    m_qstrUploadDir = userData + QStringLiteral("/uploadfile");
    QDir dir(m_qstrUploadDir);
    // mkdir makes one level only, so the user data folder must exist already. A failure is only
    // logged and construction goes on.
    if (!dir.exists() && !dir.mkdir(m_qstrUploadDir))
        qWarning().noquote() << "[APP]ThreadUploadLog cannot create:" << m_qstrUploadDir;
}

ThreadUploadLog::~ThreadUploadLog()
{
    // run uses the members, and a QThread must not be destroyed while it runs, so deletion blocks
    // until the script step is over.
    wait();
    --s_instances;
}

int ThreadUploadLog::instanceCount() { return s_instances.load(); }

void ThreadUploadLog::setLogFileName(const QByteArray& utf8) { m_zipFileName = utf8; }

void ThreadUploadLog::run() { upLoadFileStart(); }

bool ThreadUploadLog::isPlainFileName(const QString& qstrName)
{
    // ".." is refused anywhere in the name, so "a..b.zip" fails as well as "../b.zip", while
    // "log_1.zip" passes. A zero character would cut the path short in system calls.
    return !qstrName.isEmpty() && !qstrName.contains(QLatin1Char('/')) && !qstrName.contains(QLatin1Char('\\')) &&
           !qstrName.contains(QLatin1String("..")) && !qstrName.contains(QChar(0));
}

bool ThreadUploadLog::upLoadFileStart()
{
    // The name comes from the report service and becomes a path under the
    // upload folder: anything but a plain file name could lead elsewhere.
    const QString qstrName = QString::fromUtf8(m_zipFileName);
    if (!isPlainFileName(qstrName)) {
        qWarning().noquote() << "[APP]ThreadUploadLog archive name refused, nothing zipped:" << qstrName;
        return false;
    }
    const QString& userData = m_qstrUserData;
    const QString zipPath = userData + QStringLiteral("/uploadfile/") + QString::fromUtf8(m_zipFileName);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/zipLog.sh");
    // Passed as a list with no shell in between, so spaces in a path need no quoting.
    const QStringList args{zipPath, userData};
    qInfo().noquote() << "[APP]program:" << program << ",qstrListArg:" << args;

    {
        // Destroyed at the end of the step: a script still running then is stopped.
        QProcess process;
        process.start(program, args, QIODevice::ReadWrite);
        // False covers a script that could not be started as well as one still running at the
        // limit; errorString tells them apart.
        if (!process.waitForFinished(kZipScriptWaitMs)) {
            qWarning().noquote() << "[APP]zipLog.sh not finished:" << process.errorString();
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            // A full disk ends up here; the partial zip is still reported.
            qWarning().noquote() << "[APP]zipLog.sh exitCode:" << process.exitCode()
                                 << ",stderr:" << QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        }
    }

    if (m_bReportSize)
        UpLoadFile(zipPath.toUtf8().toStdString());
    return false;
}

bool ThreadUploadLog::UpLoadFile(std::string strZipPathUtf8)
{
    const QFileInfo info(QString::fromUtf8(strZipPathUtf8.c_str(), int(strZipPathUtf8.size())));
    // Whole kilobytes, rounded down: 2560 bytes give 2, 1023 bytes give 0, and a missing file
    // gives 0 as well.
    const int iSizeKB = info.isFile() ? int(info.size() / 1024) : 0;
    qInfo() << "[APP]UpLoadFile(KB):" << iSizeKB;
    emit QGlobalDataSignals::Instance().sigReportCrashEvent(iSizeKB);
    return true;
}

void ThreadUploadLog::startUploadLogProcess(const QString& qstrArg)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList args{QStringLiteral("UploadFile"), qstrArg};
    qint64 pid = 0;
    const bool bStarted = QProcess::startDetached(program, args, QString(), &pid);
    qInfo().noquote() << "[APP]startUploadLogProcess program:" << program << ",started:" << bStarted << ",pid:" << pid;
}
