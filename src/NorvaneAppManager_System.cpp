// System figures for the quality monitor and report, the process list of
// chat-application starts, and the library's feedback settings.
#include "NorvaneAppManager.h"

#include "Platform/SysInfo.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QMetaEnum>
#include <QProcess>
#include <QTimer>

#include <limits>
#include <memory>

namespace {

constexpr int kProcessListLines = 30;

// The helper's figures are 64-bit; the hub keeps ints.
int toFigure(qint64 value)
{
    return int(qBound<qint64>(0, value, std::numeric_limits<int>::max()));
}

} // namespace

void NorvaneAppManager::GetCPUAndMemInfo()
{
    PlatformOperateMac* platform = PlatformOperateMac::Get();
    stQosStatistic& qos = QGlobalData::Instance().m_stQosStatistic;

    platform->getAllCPUUsage();
    qos.iCpuSelfUsage = int(platform->getLocalCpuUsage());
    qos.iCpuTotalUsage = 100 - PlatformOperateMac::s_iCPUIdleUsage;
    // Written to the log by the system information; the figure is not kept.
    SysInfo::Instance().memoryUsed();
    qos.iMemSelf = toFigure(platform->getSelfProcessMemory());
    qos.iMemSysUsed = toFigure(platform->getSysMemoryUsage());
    // The machine's memory does not change: the first sample, at construction,
    // keeps it. A figure that cannot be read leaves the hub's value.
    if (!m_bPhysicalMemoryStored) {
        const qint64 physical = platform->getPhysicalMemory();
        if (physical > 0) {
            qos.iMemTotal = toFigure(physical * 1024);
            m_bPhysicalMemoryStored = true;
        } else {
            qWarning("[APP]GetCPUAndMemInfo physical memory unknown, kept");
        }
    }
}

void NorvaneAppManager::LogProcessList()
{
    if (!m_pTopProcess) {
        m_pTopProcess = new QProcess(this);
        // The list arrives in pieces; it is logged whole, cut to the busiest processes.
        auto output = std::make_shared<QByteArray>();
        connect(m_pTopProcess, &QProcess::readyRead, this, [this, output] { output->append(m_pTopProcess->readAll()); });
        connect(m_pTopProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [output](int exitCode, QProcess::ExitStatus exitStatus) {
                    const QList<QByteArray> lines = output->split('\n').mid(0, kProcessListLines + 1);
                    output->clear();
                    qInfo().noquote() << QString();
                    qInfo().noquote() << QString::fromLocal8Bit(lines.join('\n'));
                    qInfo().noquote() << QString();
                    qInfo().noquote() << "[APP]cmd top finish. exitCode:" << exitCode << ",exitStatus:"
                                      << QMetaEnum::fromType<QProcess::ExitStatus>().valueToKey(exitStatus);
                });
        connect(m_pTopProcess, &QProcess::errorOccurred, this, [](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                qWarning("[APP]cmd top could not start");
        });
    }
    if (m_pTopProcess->state() != QProcess::NotRunning) {
        qInfo("[APP]cmd top still running, skipped");
        return;
    }
    qInfo("cmd top begin");
    // Process id, command, processor, time, memory, parent and state, busiest first.
    m_pTopProcess->start(QStringLiteral("ps"),
                         {QStringLiteral("-eo"), QStringLiteral("pid,comm,pcpu,time,pmem,ppid,state"),
                          QStringLiteral("--sort=-pcpu")},
                         QIODevice::ReadWrite);
}

void NorvaneAppManager::onSetFeedBackConfig(QString qstrKey, QString qstrValue)
{
    DataManager::GetInstance()->SetConfig(qstrKey, qstrValue);
}

void NorvaneAppManager::onGetFeedBackConfig()
{
    const std::wstring value = DataManager::GetInstance()->GetConfig(QStringLiteral("feedback_issues"));
    CZelSignalHelper::GetInstance()->SetFeedConfig(QString::fromStdWString(value).toUtf8().toStdString());
}
