/*
 * Collects a phone number and an SMS code, and leaves the sending and the change itself to
 * CZelAccountHelper. The code button asks for a code, and the countdown starts only when
 * WM_SEND_VERIFY_CODE_SUCCESS arrives. The accept button submits both values, and
 * WM_MODIFY_PHONE_SUCCESS later closes the dialog with accept(). Both messages come in through the
 * LibraryMessages subscription made at the end of the constructor.
 */
#include "MainUI/mainuiprofilemodifyphonedlg.h"

#include "Common/LibraryMessages.h"
#include "Login/LoginPageParts.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

mainuiprofilemodifyphonedlg::mainuiprofilemodifyphonedlg(QWidget* parent)
    : ProfileDialogBase(parent, "mainuiprofilemodifyphonedlg", "phoneCentralFrame", QSize(400, 210),
                        QStringLiteral(":/qss/mainuiprofilemodifyphonedlg.qss")),
      m_bBind(!CZelAccountHelper::GetInstance()->IsMobilePhoneChecked())
{
    // m_bBind is already set by the initializer list, so the label and the window title can follow
    // the mode.
    m_pTitle = new QLabel(m_bBind ? QStringLiteral("绑定手机号") : QStringLiteral("修改手机号"), frame());
    m_pTitle->setObjectName(QStringLiteral("mainLabel"));
    setWindowTitle(m_pTitle->text());
    m_pTitle->setGeometry(21, 28, 358, 24);
    m_pPhoneEdit = makeEdit("phoneEdit", QStringLiteral("请输入新的手机号"), QRect(21, 66, 358, 32));
    m_pPhoneEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), m_pPhoneEdit));
    m_pCodeEdit = makeEdit("authcodeEdit", QStringLiteral("请输入验证码"), QRect(21, 110, 228, 32));
    // Blocks non-digits and a seventh digit; a partial code counts as intermediate input, so it
    // can be typed digit by digit.
    m_pCodeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), m_pCodeEdit));
    m_pCodeButton = makeButton("authCodeButton", CodeCountdown::idleText(), QRect(261, 110, 118, 32));
    m_pCancelButton = makeButton("cancelButton", QStringLiteral("取消"), QRect(207, 158, 78, 32));
    m_pAcceptButton = makeButton("acceptButton", QStringLiteral("确定"), QRect(297, 157, 80, 34));
    auto* close = makeButton("closeButton", QString(), QRect(370, 10, 20, 20));
    close->hide();
    raiseTitle();

    // The countdown (60 s from the library's confirmation) belongs to the
    // button, so it ends with the dialog.
    m_pCountdown = new CodeCountdown(m_pCodeButton);
    connect(m_pCodeButton, &QPushButton::clicked, this, &mainuiprofilemodifyphonedlg::on_authCodeButton_clicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &mainuiprofilemodifyphonedlg::on_cancelButton_clicked);
    connect(m_pAcceptButton, &QPushButton::clicked, this, &mainuiprofilemodifyphonedlg::on_acceptButton_clicked);
    connect(close, &QPushButton::clicked, this, &mainuiprofilemodifyphonedlg::on_closeButton_clicked);
    // Subscribed last, when the countdown and the widgets the handler relies on exist.
    LibraryMessages::subscribe(this, &mainuiprofilemodifyphonedlg::on_middleLayerPostMsg);
}

// Changes the label only; the window title keeps the text chosen in the constructor.
void mainuiprofilemodifyphonedlg::setTitle(const QString& qstrTitle) { m_pTitle->setText(qstrTitle); }

void mainuiprofilemodifyphonedlg::setPhoneNumber(const QString& qstrPhone) { m_pPhoneEdit->setText(qstrPhone); }

void mainuiprofilemodifyphonedlg::on_closeButton_clicked() { close(); }

void mainuiprofilemodifyphonedlg::on_cancelButton_clicked() { reject(); }

void mainuiprofilemodifyphonedlg::on_authCodeButton_clicked()
{
    qInfo("[APP]mainuiprofilemodifyphonedlg::on_authCodeButton_clicked");
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const std::string phone = m_pPhoneEdit->text().toStdString();
    if (!account->IsPhoneNumber(phone)) {
        showTip(QStringLiteral("请输入正确的手机号"));
        return;
    }
    m_pCodeEdit->setFocus(Qt::OtherFocusReason);
    // An unconfirmed earlier request is only logged and does not block a new one, so the user can
    // retry when no confirmation came.
    if (m_bCodeAsked)
        qInfo("[APP]mainuiprofilemodifyphonedlg the last code was not confirmed sent: asking again");
    m_bCodeAsked = true;
    account->GetAuthCodeV2(phone, false, false);
}

void mainuiprofilemodifyphonedlg::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    // Other messages change nothing here: the dialog stays open with its input.
    if (msg != WM_SEND_VERIFY_CODE_SUCCESS && msg != WM_MODIFY_PHONE_SUCCESS)
        return;
    // The subscription also delivers while the dialog is hidden. Without this check, a success
    // message arriving then would start the countdown or set an accepted result.
    if (!isVisible()) {
        qInfo() << "[APP]mainuiprofilemodifyphonedlg message" << msg << "while hidden: ignored";
        return;
    }
    if (msg == WM_SEND_VERIFY_CODE_SUCCESS) {
        // Confirmed, so the next request is not logged as a repeat.
        m_bCodeAsked = false;
        m_pCountdown->start();
    } else
        accept();
}

void mainuiprofilemodifyphonedlg::on_acceptButton_clicked()
{
    const QString qstrPhone = m_pPhoneEdit->text();
    const QString qstrCode = m_pCodeEdit->text();
    // The checks stop at the first failure: with both fields empty, only the tip about the phone
    // number appears.
    if (qstrPhone.isEmpty()) {
        showTip(QStringLiteral("电话为空"));
        return;
    }
    if (qstrCode.isEmpty()) {
        showTip(QStringLiteral("验证码为空"));
        return;
    }
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    if (!account->IsPhoneNumber(qstrPhone.toStdString())) {
        showTip(QStringLiteral("手机号码输入格式有误"));
        return;
    }
    // Does not close the dialog; that waits for WM_MODIFY_PHONE_SUCCESS. m_bBind passes on the
    // mode fixed at construction.
    account->ModifyPhoneAuthV2(qstrPhone.toStdString(), qstrCode.toStdString(), m_bBind);
}
