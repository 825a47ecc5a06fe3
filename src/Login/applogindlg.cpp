#include "Login/applogindlg.h"

#include "CGlobal.h"

#include "Common/WindowIds.h"
#include "Component/WidgetMacTitle.h"
#include "Login/AppBottomBtn.h"
#include "Login/LoginPageFrame.h"
#include "Login/appqrcodewgt.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>


AppLoginWgt::AppLoginWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AppLoginWgt"));
    LoginPageFrame::setUpPage(this);
    WidgetMacTitle* strip = LoginPageFrame::addTitleStrip(this);
    connect(strip, &WidgetMacTitle::myClickMacButton, this, &AppLoginWgt::onClickMacBtn);
    LoginPageFrame::addTitle(this, QStringLiteral("账号登录"));
    QPushButton* back = LoginPageFrame::addBackLink(this);
    connect(back, &QPushButton::clicked, this, &AppLoginWgt::on_backButton_clicked);

    m_pAccountEdit = new QLineEdit(this);
    m_pAccountEdit->setObjectName(QStringLiteral("accountEdit"));
    m_pAccountEdit->setPlaceholderText(QStringLiteral("请输入账号"));
    m_pAccountEdit->setGeometry(40, 160, 260, 32);

    auto* forget = new QPushButton(QStringLiteral("忘记密码"), this);
    forget->setObjectName(QStringLiteral("forgetPasswordButton"));
    forget->setFocusPolicy(Qt::NoFocus);
    forget->setFlat(true);
    forget->setGeometry(220, 200, 80, 24);
    connect(forget, &QPushButton::clicked, this, &AppLoginWgt::on_forgetPasswordButton_clicked);

    auto* qr = new QPushButton(QStringLiteral("扫码登录"), this);
    qr->setObjectName(QStringLiteral("switchLoginButton_mac"));
    qr->setFocusPolicy(Qt::NoFocus);
    qr->setGeometry(40, 260, 260, 40);
    connect(qr, &QPushButton::clicked, this, &AppLoginWgt::on_switchLoginButton_mac_clicked);

    m_pBottom = new AppBottomBtn(0, this);
    m_pBottom->move(0, height() - m_pBottom->height());
}

void AppLoginWgt::resetDefault()
{
    m_pAccountEdit->clear();
    displayLoading(false);
}

void AppLoginWgt::setAccountNumber(const QString& qstrAccount)
{
    m_pAccountEdit->setText(qstrAccount);
}

QString AppLoginWgt::getPhoneNumber() const
{
    return m_pAccountEdit->text();
}

void AppLoginWgt::displayLoading(bool bShow)
{
    m_bLoading = bShow;
    setEnabled(!bShow);
}

void AppLoginWgt::handleLoginSuccess()
{
    displayLoading(false);
}

void AppLoginWgt::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 1)
        emit loginWgtSignalMinimize();
    else if (iBtnType == 0)
        emit loginWgtSignalClose(2);
}

void AppLoginWgt::on_backButton_clicked()
{
    CGlobal::Instance().m_iLoginPurpose = 0;
    emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_SMS_BACK_TO_STARTUP, nullptr);
}

void AppLoginWgt::on_switchLoginButton_mac_clicked()
{
    emit loginWgtSignalSwitchToQrCode();
}

void AppLoginWgt::on_forgetPasswordButton_clicked()
{
    emit loginWgtSignalForgetPassword();
}

AppLoginDlg::AppLoginDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AppLoginDlg"));
    setFixedSize(LoginPageFrame::kPageWidth, LoginPageFrame::kPageHeight);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    m_pLoginWgt = new AppLoginWgt(this);
    m_pLoginWgt->move(0, 0);
    m_pQRCodeWgt = new AppQRCodeWgt(this);
    m_pQRCodeWgt->move(0, 0);
    m_pQRCodeWgt->hide();

    connect(m_pLoginWgt, &AppLoginWgt::loginWgtSignalMinimize, this,
            [this] { emit appLoginDlgManageSignal(APP_MSG_MINIMIZE, 0); });
    connect(m_pQRCodeWgt, &AppQRCodeWgt::qrCodeWgtSignalMinimize, this,
            [this] { emit appLoginDlgManageSignal(APP_MSG_MINIMIZE, 0); });
    connect(m_pLoginWgt, &AppLoginWgt::loginWgtSignalClose, this, [this](int) { on_close(); });
    connect(m_pQRCodeWgt, &AppQRCodeWgt::qrCodeWgtSignalClose, this, [this](int) { on_close(); });
    connect(m_pLoginWgt, &AppLoginWgt::loginWgtSignalSwitchToQrCode, this, &AppLoginDlg::switchToQrCode);
    connect(m_pQRCodeWgt, &AppQRCodeWgt::qrCodeWgtSignalSwitchToLogin, this, &AppLoginDlg::switchToLogin);
    connect(m_pLoginWgt, &AppLoginWgt::loginWgtSignalForgetPassword, this,
            [] { emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_FETCH_PWD_FROM_ACCOUNT, nullptr); });
}

void AppLoginDlg::resetDefault()
{
    m_pLoginWgt->resetDefault();
    m_pLoginWgt->show();
    m_pQRCodeWgt->hide();
}

void AppLoginDlg::setAccountNumber(const QString& qstrAccount)
{
    m_pLoginWgt->setAccountNumber(qstrAccount);
}

void AppLoginDlg::handleLoginSuccess()
{
    if (m_pLoginWgt->isVisible())
        m_pLoginWgt->handleLoginSuccess();
    else if (m_pQRCodeWgt->isVisible())
        m_pQRCodeWgt->handleLoginSuccess();
}

void AppLoginDlg::switchToQrCode()
{
    m_pLoginWgt->hide();
    m_pQRCodeWgt->show();
}

void AppLoginDlg::switchToLogin()
{
    m_pQRCodeWgt->hide();
    m_pLoginWgt->show();
}

void AppLoginDlg::on_close()
{
    qInfo("[APP]AppLoginDlg::on_close");
    QGlobalDataProcess::AppHandleExit();
}

void AppLoginDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    on_close();
    event->ignore();
}
