#include "QGlobalData.h"

#include "Common/AppWindows.h"
#include "Common/PinYinTable.h"
#include "Common/GenerateResources.h"
#include "Common/ProcessExit.h"
#include "QGlobalFunc.h"
#include "Common/Toast.h"

#include <QDebug>
#include <QThread>
#include <QTimer>

#include <system_error>
#include <thread>

QGlobalData* QGlobalData::s_pInstance = nullptr;
QString& QGlobalData::s_qstrPinYin = pinYinTableText();
QVector<Toast*> g_vecToast;

QGlobalDataSignals& QGlobalDataSignals::Instance()
{
    return QGlobalData::Instance();
}

QGlobalDataProcess& QGlobalDataProcess::Instance()
{
    return QGlobalData::Instance();
}

QGlobalData& QGlobalData::Instance()
{
    if (!s_pInstance) {
        // Stored before the worker starts: the worker asks for the hub itself.
        s_pInstance = new QGlobalData;
        s_pInstance->StartWorker();
    }
    return *s_pInstance;
}

void QGlobalData::InitInstance()
{
    StartWorker();
}

void QGlobalData::StartWorker()
{
    // A second worker would answer every request twice.
    if (m_bWorkerStarted)
        return;
    m_bWorkerStarted = true;
    m_pThreadCallSignalSDK = AppWindows::startWorker();
    globalInitPinYinString();
    // The table is wanted by the first search, never by the first window: it
    // is built from the second turn of the event loop. The program reaches
    // the loop with its first window shown, and the first turn handles that
    // show; a search before then builds the table itself.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { emit sigInitPinYinMap(); }); });
}

QGlobalData::QGlobalData()
{
    connect(this, &QGlobalData::sigToastAdd, this, &QGlobalData::onToastAdd);
    connect(this, &QGlobalData::sigToastRemove, this, &QGlobalData::onToastRemove);
    InitMeetingScope();
    InitLocalVideoCtrl();
    qDebug() << "[APP]QGlobalData threadid:" << QThread::currentThreadId();
}

namespace {
// The silhouette drawn as a round head on its background colour.
void drawDefaultHead(QImage& image, int side, const char* background)
{
    initCommonResources();
    QGlobalFunc::GetSvgImage(QStringLiteral(":/Image/skin2/VideoSvg/NoHead.svg"), side, side, image, false, 1.0);
    QGlobalFunc::GetHeadImage(side, side, image, QColor(QLatin1String(background)));
}
} // namespace

QImage& QGlobalData::defaultHeadBig()
{
    if (m_imgDefaultHeadBig.isNull())
        drawDefaultHead(m_imgDefaultHeadBig, 80, "#E6E6E6");
    return m_imgDefaultHeadBig;
}

QImage& QGlobalData::defaultHeadSmall()
{
    if (m_imgDefaultHeadSmall.isNull())
        drawDefaultHead(m_imgDefaultHeadSmall, 32, "#FFFFFF");
    return m_imgDefaultHeadSmall;
}

QGlobalData::~QGlobalData()
{
    AppWindows::deleteIpcChannel(m_pIPCThread);
}

void QGlobalDataProcess::AppHandleExit()
{
    qDebug() << "[APP]AppHandleExit";
    emit QGlobalData::Instance().sigDeleteTrayIcon();
    AppWindows::uninstallLogHandler();
    QThread::msleep(100);

    const auto kill = [] { ProcessExit::killSelf(9); };
    try {
        std::thread(kill).detach();
    } catch (const std::system_error&) {
        // Without a thread the process must still end.
        kill();
    }
    QThread::msleep(200);
}

// The part is always the hub itself, whose thread runs the timers.
static QGlobalData* hubOf(QGlobalDataProcess* pPart)
{
    return static_cast<QGlobalData*>(pPart);
}

void QGlobalDataProcess::Delay2ExitApp(int iDelayMS)
{
    QTimer::singleShot(qMax(0, iDelayMS), hubOf(this), &QGlobalDataProcess::AppHandleExit);
}

void QGlobalDataProcess::Delay2CheckUpdate(int iDelayMS)
{
    // The manager is looked up when the time is up: it may be gone by then.
    QTimer::singleShot(qMax(0, iDelayMS), hubOf(this), [] { AppWindows::checkUpdate(); });
}

int QGlobalDataProcess::GetCurStartMeetingScope()
{
    return AppWindows::startMeetingScope();
}

void QGlobalData::slotTimeoutProcessMeetingExist()
{
    qDebug() << "[APP]slotTimeoutProcessMeetingExist";
    AppHandleExit();
}
