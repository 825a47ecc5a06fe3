#include "Login/AppDlgBase.h"

#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kMsgAppClose = 65537;
constexpr int kMsgMinimize = 65549;
constexpr int kMsgLoginDone = 65550;
constexpr int kFirstWindowId = 65537;
constexpr int kLastWindowId = 65560;
} // namespace

AppDlgBase::AppDlgBase(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AppDlgBase"));
    setFixedSize(340, 520);
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("appDlgBaseFrame"));
    frame->setStyleSheet(QStringLiteral("#appDlgBaseFrame{background-color:#FFFFFF;border-radius:8px;}"));
    auto* layout = new QVBoxLayout(frame);
    auto* name = new QLabel(CGlobal::Instance().GetAppName(), frame);
    name->setObjectName(QStringLiteral("labelAppName"));
    name->setAlignment(Qt::AlignCenter);
    m_pLabelStatus = new QLabel(QStringLiteral("正在登录…"), frame);
    m_pLabelStatus->setObjectName(QStringLiteral("labelLoginStatus"));
    m_pLabelStatus->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(name);
    layout->addWidget(m_pLabelStatus);
    layout->addStretch();
    setCentralWidget(frame);

    connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
            &AppDlgBase::on_middleLayerPostMsg);
    connect(&QGlobalData::Instance(), &QGlobalData::sigAppUIMsg, this, &AppDlgBase::slotAppUIMsg);
}

QString AppDlgBase::statusText() const
{
    return m_pLabelStatus->text();
}

void AppDlgBase::resetDefault()
{
    if (CGlobal::m_startType != 0) {
        hide();
        QGlobalData::Instance().Delay2ExitApp(0);
        return;
    }
    showStartPage();
}

void AppDlgBase::showStartPage()
{
    m_pLabelStatus->setText(QStringLiteral("请登录"));
}

void AppDlgBase::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    switch (msg) {
    case WM_LOGIN_SUCCESS:
        // Only a log-in made from this window hands over to the main window.
        if (!isVisible())
            return;
        m_pLabelStatus->setText(QStringLiteral("登录成功"));
        emit appStartupTo(kMsgLoginDone, 0);
        break;
    case WM_LOGIN_THIRD_SUCCESS:
        // A partner-platform log-in; a join launch goes on to its meeting.
        m_pLabelStatus->setText(QStringLiteral("登录成功"));
        emit appStartupTo(kMsgLoginDone, 0);
        if (CGlobal::Instance().m_qstrLaunchType == QLatin1String("2")) {
            if (NorvaneAppManager* manager = QGlobalData::Instance().m_pAppManager)
                manager->OnInvite(NorvaneAppManager::s_qstrInviteMeetingID, NorvaneAppManager::s_qstrInviteMeetingPwd);
        }
        break;
    case WM_SHOW_STARTUP_PAGE:
        showStartPage();
        break;
    default:
        break;
    }
}

void AppDlgBase::on_dialogManage(int message, uint param)
{
    Q_UNUSED(param);
    if (message == kMsgMinimize) {
        showMinimized();
        return;
    }
    if (message == kMsgAppClose)
        emit appStartupClose(kMsgAppClose, 0);
    else if (message == kMsgLoginDone)
        emit appStartupTo(kMsgLoginDone, 0);
}

void AppDlgBase::slotAppUIMsg(int iMsg, void* pParam)
{
    Q_UNUSED(pParam);
    if (iMsg < kFirstWindowId || iMsg > kLastWindowId) {
        qWarning() << "[APP]AppDlgBase::slotAppUIMsg unknown window id" << iMsg << "dropped";
        return;
    }
    if (iMsg == kMsgMinimize) {
        showMinimized();
        return;
    }
    if (iMsg == kMsgAppClose) {
        qInfo("[APP]APP_MSG_APP_CLOSE == iMsgVal");
        QGlobalData::AppHandleExit();
    }
}
