/*
 * Collects an SMS code and a new password typed twice, checks them locally and sends the change to
 * the library. Requests and answers are separate: the code button and the OK button only send, and
 * on_middleLayerPostMsg starts the countdown or closes the dialog when the library reports
 * success. The phone number is held unmasked for the request and masked for display; it is read
 * again from the account at each show and whenever fresh user info arrives.
 */
#include "MainUI/MainUiProfileModifyPasswordDlg.h"

#include "Common/LibraryMessages.h"
#include "Login/LoginPageParts.h"
#include "MainUI/ProfileText.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
QLabel* makePasswordLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

MainUiProfileModifyPasswordDlg::MainUiProfileModifyPasswordDlg(QWidget* parent)
    : ProfileDialogBase(parent, "MainUiProfileModifyPasswordDlg", "passwordCentralFrame", QSize(400, 320),
                        QStringLiteral(":/qss/mainuiprofilemodifypassworddlg.qss"))
{
    setWindowTitle(QStringLiteral("修改密码"));
    m_pTitle = makePasswordLabel(frame(), "mainLabel", QStringLiteral("修改密码"), QRect(21, 28, 358, 24));
    m_pPhoneLabel = makePasswordLabel(frame(), "phoneNumberLabel", QString(), QRect(21, 62, 358, 20));
    m_pCodeEdit = makeEdit("authcodeEdit", QStringLiteral("请输入验证码"), QRect(21, 92, 228, 32));
    // Digits only, at most six. A shorter code is merely incomplete to the validator, so it can be
    // typed digit by digit.
    m_pCodeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), m_pCodeEdit));
    m_pCodeButton = makeButton("authCodeButton", CodeCountdown::idleText(), QRect(261, 92, 118, 32));
    m_pNewEdit = makeEdit("newPasswordEdit", QStringLiteral("请输入新密码"), QRect(21, 136, 358, 32));
    m_pRepeatEdit = makeEdit("reenterPasswordEdit", QStringLiteral("再次输入新密码"), QRect(21, 180, 358, 32));
    for (QLineEdit* edit : {m_pNewEdit, m_pRepeatEdit}) {
        edit->setEchoMode(QLineEdit::Password);
        // Takes printable ASCII without the blank. Fewer than 15 characters count as incomplete,
        // not wrong, so "abc123" can be typed while a 16th character is refused; the lower limit
        // is left to on_acceptButton_clicked.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]{15}")), edit));
    }
    auto* rule = makePasswordLabel(frame(), "pleaseinputcode",
                                   QStringLiteral("请设置6-15位密码，至少包含字母、数字和字符三个类型中的任意两种组合"),
                                   QRect(21, 218, 358, 34));
    rule->setWordWrap(true);
    m_pCancelButton = makeButton("cancelButton", QStringLiteral("取消"), QRect(207, 266, 78, 32));
    m_pAcceptButton = makeButton("acceptButton", QStringLiteral("确定"), QRect(297, 265, 80, 34));
    auto* close = makeButton("closeButton", QString(), QRect(370, 10, 20, 20));
    close->hide();
    raiseTitle();

    // The countdown (60 s from the library's confirmation) belongs to the
    // button, so it ends with the dialog.
    m_pCountdown = new CodeCountdown(m_pCodeButton);
    connect(m_pCodeButton, &QPushButton::clicked, this, &MainUiProfileModifyPasswordDlg::on_authCodeButton_clicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &MainUiProfileModifyPasswordDlg::on_cancelButton_clicked);
    connect(m_pAcceptButton, &QPushButton::clicked, this, &MainUiProfileModifyPasswordDlg::on_acceptButton_clicked);
    connect(close, &QPushButton::clicked, this, &MainUiProfileModifyPasswordDlg::on_closeButton_clicked);
    LibraryMessages::subscribe(this, &MainUiProfileModifyPasswordDlg::on_middleLayerPostMsg);
    // Keeps m_qstrPhone in step with the account while the dialog is open: the code is requested
    // for the account's current number, but the change is sent with m_qstrPhone.
    connect(SDKSignal::Get(), &SDKSignal::sigSignalAccGetUserInfoSuccess, this, [this] {
        qInfo("sigSignalAccGetUserInfoSuccess");
        SetPhoneNumber(QString::fromStdString(CZelAccountHelper::GetInstance()->GetPhone()));
    });
}

bool MainUiProfileModifyPasswordDlg::CheckPasswordValid(const QString& qstrPassword)
{
    // An empty password is refused before anything is logged.
    if (qstrPassword.isEmpty())
        return false;
    // Which kinds occur, never the characters: the log must not hold the password.
    qInfo().noquote() << "[APP]CheckPasswordValid kinds:"
                      << ProfileText::classNames(ProfileText::passwordClasses(qstrPassword));
    return ProfileText::isPasswordMixed(qstrPassword);
}

void MainUiProfileModifyPasswordDlg::SetPhoneNumber(const QString& qstrPhone)
{
    // The full number is stored before masking, since it is what the change request sends; the
    // label must never be read back for it.
    m_qstrPhone = qstrPhone;
    const QString shown = QStringLiteral("修改密码需要先验证手机号： ") +
                          ProfileText::maskPhone(qstrPhone, ProfileText::kPasswordPhoneWhole);
    // Elided after masking, to the label's fixed width, so a long number is cut at the right and
    // does not run out of the dialog.
    m_pPhoneLabel->setText(m_pPhoneLabel->fontMetrics().elidedText(shown, Qt::ElideRight, m_pPhoneLabel->width()));
}

void MainUiProfileModifyPasswordDlg::setDlgTitle(const QString& qstrTitle) { m_pTitle->setText(qstrTitle); }

// Changes the label only and leaves m_qstrPhone alone. The next SetPhoneNumber, which showEvent
// also calls, overwrites the text.
void MainUiProfileModifyPasswordDlg::setPhoneNumberText(const QString& qstrText) { m_pPhoneLabel->setText(qstrText); }

void MainUiProfileModifyPasswordDlg::showEvent(QShowEvent* event)
{
    // Replaces whatever number the opener set, so the number in use is the account's at the moment
    // of showing.
    SetPhoneNumber(QString::fromStdString(CZelAccountHelper::GetInstance()->GetPhone()));
    ProfileDialogBase::showEvent(event);
}

void MainUiProfileModifyPasswordDlg::on_closeButton_clicked() { close(); }

void MainUiProfileModifyPasswordDlg::on_cancelButton_clicked() { reject(); }

void MainUiProfileModifyPasswordDlg::on_authCodeButton_clicked()
{
    qInfo("[APP]MainUiProfileModifyPasswordDlg::on_authCodeButton_clicked");
    // The flag affects only this log line; the request goes out either way, so a code that never
    // arrived can be asked for again.
    if (m_bCodeAsked)
        qInfo("[APP]MainUiProfileModifyPasswordDlg the last code was not confirmed sent: asking again");
    m_bCodeAsked = true;
    // The button stays usable until the library confirms the code was sent.
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    account->GetAuthCodeV2(account->GetPhone(), false, true);
}

void MainUiProfileModifyPasswordDlg::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    if (msg != WM_SEND_VERIFY_CODE_SUCCESS && msg != WM_MODIFY_PASSWORD_SUCCESS)
        return;
    // The messages do not say which dialog asked, and other dialogs request codes as well. A
    // hidden one must neither start its countdown nor accept on their account.
    if (!isVisible()) {
        qInfo() << "[APP]MainUiProfileModifyPasswordDlg message" << msg << "while hidden: ignored";
        return;
    }
    if (msg == WM_SEND_VERIFY_CODE_SUCCESS) {
        // Cleared on confirmation, so a later request after the countdown is not logged as a
        // repeat.
        m_bCodeAsked = false;
        m_pCountdown->start();
    } else
        accept();
}

void MainUiProfileModifyPasswordDlg::on_acceptButton_clicked()
{
    const QString qstrPassword = m_pNewEdit->text();
    const QString qstrRepeat = m_pRepeatEdit->text();
    const QString qstrCode = m_pCodeEdit->text();
    QString qstrRefusal;
    // The first failing test decides the tip. "abc12" typed twice stops at the length test with 5
    // characters; 6 to 15 pass. The mix of characters comes last, so CheckPasswordValid logs only
    // for passwords of the right length with a code entered.
    if (qstrPassword.isEmpty())
        qstrRefusal = QStringLiteral("密码不能为空");
    else if (qstrPassword != qstrRepeat)
        qstrRefusal = QStringLiteral("两次输入的密码不一致");
    else if (qstrPassword.size() >= 16)
        qstrRefusal = QStringLiteral("密码长度过长，请设置6-15位字符长度的密码");
    else if (qstrPassword.size() <= 5)
        qstrRefusal = QStringLiteral("密码长度过短，请设置6-15位字符长度的密码");
    else if (qstrCode.isEmpty())
        qstrRefusal = QStringLiteral("验证码不能为空");
    else if (!CheckPasswordValid(qstrPassword))
        qstrRefusal = QStringLiteral("您设置的密码不符合要求，请修改");
    if (!qstrRefusal.isEmpty()) {
        showTip(qstrRefusal);
        return;
    }
    // The dialog stays open after sending; only WM_MODIFY_PASSWORD_SUCCESS closes it, so the user
    // can correct the input and send again.
    CZelAccountHelper::GetInstance()->ModifyPasswordAuthLoginV2(m_qstrPhone.toStdString(), qstrCode.toStdString(),
                                                                qstrPassword.toStdString());
}
