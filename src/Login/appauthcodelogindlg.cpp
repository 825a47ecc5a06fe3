/*
 * Stacks the SMS page and the QR page in one frame and swaps them when either asks for it.
 * Minimise requests from both leave as appAuthCodeLoginDlgManageSignal, while their close requests
 * and the frame's own close event end in AppHandleExit. The frame holds no log-in state: account
 * number, reset and success are passed down to the pages.
 */
#include "Login/appauthcodelogindlg.h"

#include "Common/GenerateResources.h"
#include "Common/WindowIds.h"
#include "Login/LoginResources.h"
#include "Login/appauthcodewgt.h"
#include "Login/appqrcodewgt.h"
#include "QGlobalDataProcess.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QKeyEvent>

namespace {
constexpr int kPageWidth = 340;
constexpr int kPageHeight = 520;
} // namespace

AppAuthCodeLoginDlg::AppAuthCodeLoginDlg(QWidget* parent)
    : QDialog(parent)
{
    initLoginPageResources();
    setObjectName(QStringLiteral("AppAuthCodeLoginDlg"));
    resize(kPageWidth, kPageHeight);
    m_pCentralFrame = new QFrame(this);
    m_pCentralFrame->setObjectName(QStringLiteral("centralFrame"));
    m_pCentralFrame->setGeometry(0, 0, kPageWidth, kPageHeight);

    // Frameless only: inside the log-in window it lies as a child.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    GenerateResources(this, QStringLiteral(":/qss/appauthcodelogindlg.qss"));

    m_pAuthCodeWgt = new AppAuthCodeWgt(this);
    m_pAuthCodeWgt->setGeometry(0, 0, kPageWidth, kPageHeight);
    m_pAuthCodeWgt->show();

    m_pQRCodeWgt = new AppQRCodeWgt(this);
    m_pQRCodeWgt->setGeometry(0, 0, kPageWidth, kPageHeight);
    // Both pages cover the same area, so the second starts hidden.
    m_pQRCodeWgt->hide();

    connect(m_pAuthCodeWgt, &AppAuthCodeWgt::authCodeWgtSignalMinimize, this,
            [this] { emit appAuthCodeLoginDlgManageSignal(APP_MSG_MINIMIZE, 0); });
    connect(m_pAuthCodeWgt, &AppAuthCodeWgt::authCodeWgtSignalClose, this, [this](int) { on_close(); });
    connect(m_pAuthCodeWgt, &AppAuthCodeWgt::authCodeWgtSignalSwitchToQrCode, this, &AppAuthCodeLoginDlg::on_switchLogin);
    connect(m_pQRCodeWgt, &AppQRCodeWgt::qrCodeWgtSignalMinimize, this,
            [this] { emit appAuthCodeLoginDlgManageSignal(APP_MSG_MINIMIZE, 0); });
    connect(m_pQRCodeWgt, &AppQRCodeWgt::qrCodeWgtSignalClose, this, [this](int) { on_close(); });
    connect(m_pQRCodeWgt, &AppQRCodeWgt::qrCodeWgtSignalSwitchToLogin, this, &AppAuthCodeLoginDlg::on_switchLogin);
}

AppAuthCodeLoginDlg::~AppAuthCodeLoginDlg() = default;

void AppAuthCodeLoginDlg::resetDefault()
{
    // This replaces the phone number, so a setAccountNumber made before it is lost.
    m_pAuthCodeWgt->resetDefault();
    m_pAuthCodeWgt->show();
    m_pQRCodeWgt->hide();
}

void AppAuthCodeLoginDlg::setAccountNumber(const QString& qstrAccount)
{
    m_pAuthCodeWgt->setAccountNumber(qstrAccount);
}

void AppAuthCodeLoginDlg::handleLoginSuccess()
{
    // isVisible is false while a parent is hidden, so with the whole frame hidden neither page is
    // told.
    if (m_pAuthCodeWgt->isVisible())
        m_pAuthCodeWgt->handleLoginSuccess();
    else if (m_pQRCodeWgt->isVisible())
        m_pQRCodeWgt->handleLoginSuccess();
}

// Relies on sender(), so it works only when reached through a page's signal; a direct call finds
// no sender and swaps nothing.
void AppAuthCodeLoginDlg::on_switchLogin()
{
    // Hide first, so that at most one page is visible at any time.
    if (sender() == m_pAuthCodeWgt) {
        m_pAuthCodeWgt->hide();
        m_pQRCodeWgt->show();
    } else if (sender() == m_pQRCodeWgt) {
        m_pQRCodeWgt->hide();
        m_pAuthCodeWgt->show();
    }
}

void AppAuthCodeLoginDlg::on_close()
{
    qDebug() << "[APP]AppAuthCodeLoginDlg::on_close";
    QGlobalDataProcess::AppHandleExit();
}

void AppAuthCodeLoginDlg::closeEvent(QCloseEvent* event)
{
    qDebug() << "[APP]closeEvent ignore";
    on_close();
    // Ignoring the event keeps the frame open; whether the program ends is left to on_close.
    event->ignore();
}

void AppAuthCodeLoginDlg::keyPressEvent(QKeyEvent* event)
{
    // A page never closes itself: Escape must not reject (hide) the frame and
    // leave the log-in window empty.
    if (event->key() == Qt::Key_Escape) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
