/*
 * Builds the 340 by 520 start page and turns its clicks into messages for others to act on. The
 * constructor runs buildForm, then lays a title strip over the form in place of the form's own
 * minimise and close buttons. Two layout methods hide or show the main buttons and move logo and
 * name to match. A log-in request goes out through the shared signal hub, while join and minimise
 * use the page's own signal. The close button, the title strip and closeEvent all end in
 * on_closeButton_clicked, so exit or hide is decided in one place.
 */
#include "Login/appstartupdlg.h"

#include "AppInterfaceSetup.h"
#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/WindowIds.h"
#include "Component/PictureFile.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginHostResources.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Both layouts are centred on the 340-pixel width: 140 + 60 + 140 for the logo, 10 + 320 + 10 for
// the name. The start-up pair sits 60 pixels lower (103 to 163, 175 to 235), so the gap between
// logo and name stays the same.
const QPoint kLogoAnonymous(140, 103);
const QPoint kTextAnonymous(10, 175);
const QPoint kLogoStartUp(140, 163);
const QPoint kTextStartUp(10, 235);
} // namespace

AppStartupDlg::AppStartupDlg(QWidget* parent) : QDialog(parent)
{
    initLoginHostResources();
    setObjectName(QStringLiteral("AppStartupDlg"));
    buildForm();
    setAttribute(Qt::WA_TranslucentBackground);
    // Frameless only: the page lies inside the log-in window, no window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    // buildForm must have run by now, as it creates both buttons. They stay connected though
    // hidden; the title strip offers the same two actions.
    m_pMinimizeButton->hide();
    m_pCloseButton->hide();
    GenerateResources(this, QStringLiteral(":/qss/appstartupdlg_mac.qss"));

    m_pTitle = new WidgetMacTitle(this);
    m_pTitle->move(0, 0);
    m_pTitle->show();
    m_pTitle->enableMax(false);
    m_pTitle->raise();
    connect(m_pTitle, &WidgetMacTitle::myClickMacButton, this, &AppStartupDlg::onClickMacBtn);

    const QString appName = CGlobal::Instance().GetAppName();
    setWindowTitle(appName);
    setWindowIcon(programIcon());
    m_pTextLabel->setText(appName);
}

void AppStartupDlg::buildForm()
{
    setFixedSize(340, 520);
    // Created before its siblings, so the labels and buttons made after it stack above it.
    auto* central = new QFrame(this);
    central->setObjectName(QStringLiteral("centralFrame"));
    central->setGeometry(0, 0, 340, 520);

    m_pLogoLabel = new QLabel(this);
    m_pLogoLabel->setObjectName(QStringLiteral("norvaneLogoLabel"));
    m_pLogoLabel->setAlignment(Qt::AlignCenter);
    m_pLogoLabel->setGeometry(QRect(kLogoAnonymous, QSize(60, 60)));
    // Drawn over the whole label, as a border image would be.
    m_pLogoLabel->setScaledContents(true);
    m_pLogoLabel->setPixmap(PictureFile::read(QStringLiteral(":/Image/login/logo_3x.png")));

    m_pTextLabel = new QLabel(this);
    m_pTextLabel->setObjectName(QStringLiteral("norvaneTextLabel"));
    m_pTextLabel->setAlignment(Qt::AlignCenter);
    m_pTextLabel->setGeometry(QRect(kTextAnonymous, QSize(320, 28)));

    m_pJoinMeetingButton = new QPushButton(QStringLiteral("加入会议"), this);
    m_pJoinMeetingButton->setObjectName(QStringLiteral("joinMeetingButton"));
    m_pJoinMeetingButton->setGeometry(40, 278, 260, 44);
    m_pJoinMeetingButton->setCursor(Qt::PointingHandCursor);

    m_pLoginButton = new QPushButton(QStringLiteral("登录/注册"), this);
    m_pLoginButton->setObjectName(QStringLiteral("loginButton"));
    m_pLoginButton->setGeometry(40, 342, 258, 42);
    m_pLoginButton->setCursor(Qt::PointingHandCursor);

    m_pCloseButton = new QPushButton(this);
    m_pCloseButton->setObjectName(QStringLiteral("closeButton"));
    m_pCloseButton->setGeometry(312, 12, 16, 16);
    m_pMinimizeButton = new QPushButton(this);
    m_pMinimizeButton->setObjectName(QStringLiteral("minimizeButton"));
    m_pMinimizeButton->setGeometry(288, 12, 16, 16);

    setTabOrder(m_pJoinMeetingButton, m_pLoginButton);

    connect(m_pJoinMeetingButton, &QPushButton::clicked, this, &AppStartupDlg::on_joinMeetingButton_clicked);
    connect(m_pLoginButton, &QPushButton::clicked, this, &AppStartupDlg::on_loginButton_clicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &AppStartupDlg::on_closeButton_clicked);
    connect(m_pMinimizeButton, &QPushButton::clicked, this,
            [this] { emit appStartupDlgManageSignal(APP_MSG_MINIMIZE, 0); });
}

void AppStartupDlg::showAsStartUp()
{
    m_pJoinMeetingButton->hide();
    m_pLoginButton->hide();
    m_pLogoLabel->move(kLogoStartUp);
    m_pTextLabel->move(kTextStartUp);
}

void AppStartupDlg::showAsAnonymousLogin()
{
    m_pJoinMeetingButton->show();
    m_pLoginButton->show();
    m_pLogoLabel->move(kLogoAnonymous);
    m_pTextLabel->move(kTextAnonymous);
}

void AppStartupDlg::on_loginButton_clicked()
{
    emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_LOGIN_SMS, nullptr);
}

void AppStartupDlg::on_joinMeetingButton_clicked()
{
    qInfo("[APP]AppStartupDlg::on_joinMeetingButton_clicked");
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    // A log-in is started only when all three checks are negative, so a click while one is running
    // starts no second. The empty callback drops the result: the join message below is sent
    // whether or not the anonymous log-in succeeds.
    if (!account->IsUserLogon() && !account->IsLoginWithoutUser() && !account->IsAnonyousLogining()) {
        qInfo("[APP]on_joinMeetingButton_clicked anonymous login");
        account->LoginAnonymous([](bool) {});
    }
    emit appStartupDlgManageSignal(APP_MSG_JOIN_MEETING, 0);
}

void AppStartupDlg::on_closeButton_clicked()
{
    qInfo("[APP]AppStartupDlg::on_closeButton_clicked");
    CGlobal& settings = CGlobal::Instance();
    // True ends the handler with neither exit nor hide. Otherwise m_bCloseExitApp chooses between
    // leaving the program and asking for a hide through the hub.
    if (settings.JudgeFirstCloseApp())
        return;
    if (settings.m_bCloseExitApp)
        QGlobalDataProcess::AppHandleExit();
    else
        emit QGlobalDataSignals::Instance().sigHideAppDlgBase();
}

void AppStartupDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Codes other than 0 and 1 do nothing.
    if (iBtnType == 1)
        emit appStartupDlgManageSignal(APP_MSG_MINIMIZE, 0);
    else if (iBtnType == 0)
        on_closeButton_clicked();
}

void AppStartupDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    on_closeButton_clicked();
    // An ignored event keeps Qt from closing the page itself; the outcome is left to the handler
    // called above.
    event->ignore();
}

void AppStartupDlg::hideEvent(QHideEvent* event)
{
    // The next showing offers both buttons unless 2031 comes again.
    showAsAnonymousLogin();
    QDialog::hideEvent(event);
}
