/*
 * Lets a user set a new password with a phone number and an SMS code. The code button requests the
 * code and the submit button sends the reset, both through CZelAccountHelper; the results come
 * back later as library messages in on_middleLayerPostMsg. Two single-shot timers block repeated
 * requests, and the countdown takes over the code button once a code has been sent. Page changes,
 * closing and minimising leave through appFetchPasswordDlgManageSignal, so the page never switches
 * itself.
 */
#include "Login/appfetchpassworddlg.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Component/KeyReceiver.h"
#include "Component/WidgetMacTitle.h"
#include "Login/LoginPageParts.h"
#include "PlatformOperateMac.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// Shared by the submit lock and the code lock, in milliseconds.
constexpr int kLockMs = 1000;
const char kTipIcon[] = ":/Image/video/tishi_2x.png";


// Gives the form's input fields their common set-up, without a context menu or the macOS focus
// ring. The parent owns the returned field.
QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& placeholder, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setGeometry(geometry);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    return edit;
}

QFrame* makeLine(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setGeometry(geometry);
    line->setStyleSheet(QStringLiteral("border: 1px solid #E0E0E0;border-radius: 4px;"));
    return line;
}

// Used for the notices of the submit check; the code button reports through
// LoginPageParts::showNotice instead.
void showTip(const QString& text)
{
    Toast::showTip(text, nullptr, QLatin1String(kTipIcon), 3000);
}
} // namespace

AppFetchPasswordDlg::AppFetchPasswordDlg(QWidget* parent) : LoginFormPage(parent)
{
    LoginPageParts::initResources();
    buildForm();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    GenerateResources(this, QStringLiteral(":/qss/appfetchpassworddlg_mac.qss"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppFetchPasswordDlg::onClickMacBtn);

    m_pEditPassword->installEventFilter(this);
    m_pEditPassword2->installEventFilter(this);

    // A 1 followed by ten digits, eleven in all. A leading 2 is refused, but an unfinished "138"
    // may stand in the field, so the slots must still check the number before using it.
    m_pPhoneEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("1[0-9]{10}")), m_pPhoneEdit));
    m_pEditCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), m_pEditCode));
    // Both fields get the same limits, so that a password accepted by the first can always be
    // repeated in the second. A paste beyond the maximum length is cut off.
    for (QLineEdit* edit : {m_pEditPassword, m_pEditPassword2}) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\s]*")), edit));
        edit->setMaxLength(kMaxPasswordLength);
    }

    // Needs the code button, so it follows buildForm. The code lock's handler made there reads
    // m_pCountdown, but it runs only after a click has started that timer, when the pointer is
    // already set.
    m_pCountdown = new CodeCountdown(m_pBtnCode);
    LibraryMessages::subscribe(this, &AppFetchPasswordDlg::on_middleLayerPostMsg);

    m_pKeyReceiver = new KeyReceiver(this);
    installEventFilter(m_pKeyReceiver);
    connect(m_pKeyReceiver, &KeyReceiver::enterKey, this, &AppFetchPasswordDlg::on_submitButton_clicked);

    placeTitleRow();
    connect(m_pBtnCode, &QPushButton::clicked, this, &AppFetchPasswordDlg::on_authCodeButton_clicked);
    connect(m_pBtnSubmit, &QPushButton::clicked, this, &AppFetchPasswordDlg::on_submitButton_clicked);
    m_pMacTitle->raise();
}

void AppFetchPasswordDlg::buildForm()
{
    setObjectName(QStringLiteral("AppFetchPasswordDlg"));
    setWindowTitle(QStringLiteral("找回密码"));
    setFixedSize(340, 520);
    // Parent of the form's widgets. It sits at 0, 0 and fills the dialog, so positions inside it
    // equal positions on the page.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("centralFrame"));
    frame->setGeometry(0, 0, 340, 520);

    buildTitleRow(frame, QStringLiteral("找回密码"), "mainTitleLabel", QSize(151, 33));

    auto* plus = new QLabel(QStringLiteral("+"), frame);
    plus->setObjectName(QStringLiteral("labelAddTag"));
    plus->setGeometry(40, 151, 10, 22);
    m_pEditCountryCode = makeEdit(frame, "lineEditCountryCode", QString(), QRect(50, 151, 30, 22));
    m_pEditCountryCode->setText(QStringLiteral("86"));
    // The country code is shown but cannot be edited; showEvent writes 86 again each time the page
    // appears.
    m_pEditCountryCode->setEnabled(false);
    m_pEditCountryCode->setMaxLength(4);
    m_pEditCountryCode->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{4}")), m_pEditCountryCode));
    makeLine(frame, "lineAfterCountryCode", QRect(81, 151, 1, 24));
    m_pPhoneEdit = makeEdit(frame, "phoneNumberEdit", QStringLiteral("请输入手机号"), QRect(88, 151, 180, 22));
    makeLine(frame, "lineAfterPhone", QRect(40, 177, 260, 1));
    m_pEditCode = makeEdit(frame, "authCodeEdit", QStringLiteral("请输入验证码"), QRect(40, 202, 170, 22));
    m_pBtnCode = new QPushButton(CodeCountdown::idleText(), frame);
    m_pBtnCode->setObjectName(QStringLiteral("authCodeButton"));
    m_pBtnCode->setGeometry(211, 194, 88, 28);
    m_pBtnCode->setFocusPolicy(Qt::NoFocus);
    m_pBtnCode->setCursor(Qt::PointingHandCursor);
    makeLine(frame, "lineAfterAuthCode", QRect(40, 228, 260, 1));
    m_pEditPassword = makeEdit(frame, "newPasswordEdit", QStringLiteral("请输入新密码"), QRect(40, 253, 260, 22));
    m_pEditPassword->setEchoMode(QLineEdit::Password);
    makeLine(frame, "lineAfterPassword", QRect(40, 279, 260, 1));
    m_pEditPassword2 = makeEdit(frame, "newPasswordEdit_2", QStringLiteral("再次输入密码"), QRect(40, 304, 260, 22));
    m_pEditPassword2->setEchoMode(QLineEdit::Password);
    makeLine(frame, "lineAfterPassword_2", QRect(40, 330, 260, 1));

    auto* hint = new QLabel(QStringLiteral("请设置6-15位密码，至少包含字母、数字和字符三个类型中的任意两种组合"), frame);
    hint->setObjectName(QStringLiteral("pleaseinputcode"));
    hint->setWordWrap(true);
    hint->setGeometry(40, 343, 260, 40);

    m_pBtnSubmit = new QPushButton(QStringLiteral("提交"), frame);
    m_pBtnSubmit->setObjectName(QStringLiteral("submitButton"));
    m_pBtnSubmit->setGeometry(40, 410, 260, 44);
    m_pBtnSubmit->setCursor(Qt::PointingHandCursor);

    m_pSubmitLock = new QTimer(this);
    m_pSubmitLock->setObjectName(QStringLiteral("submitLockTimer"));
    m_pSubmitLock->setSingleShot(true);
    m_pSubmitLock->setInterval(kLockMs);
    // The button comes back after 1000 ms whether or not an answer has arrived, so a failed reset
    // can be tried again.
    connect(m_pSubmitLock, &QTimer::timeout, this, [this] { m_pBtnSubmit->setEnabled(true); });
    m_pCodeLock = new QTimer(this);
    m_pCodeLock->setObjectName(QStringLiteral("codeLockTimer"));
    m_pCodeLock->setSingleShot(true);
    m_pCodeLock->setInterval(kLockMs);
    // After 1000 ms there are two cases. If the success message has come, the countdown is running
    // and the button is left to it. If not, the button is enabled so the user can ask again.
    connect(m_pCodeLock, &QTimer::timeout, this, [this] {
        if (!m_pCountdown->isActive())
            m_pBtnCode->setEnabled(true);
    });
}

// Accepts a password of permitted length that mixes at least two of three kinds: digits, letters
// and everything else. "abc123" has letters and digits and passes; "abcdef" has one kind and
// fails. The length is counted in UTF-16 units, so an emoji outside the basic plane counts as two.
bool AppFetchPasswordDlg::CheckPasswordValid(const QString& qstrPassword)
{
    // The hint promises 6-15 characters; the fields only stop the 16th.
    if (qstrPassword.size() < kMinPasswordLength || qstrPassword.size() > kMaxPasswordLength)
        return false;
    bool bDigit = false, bLetter = false, bOther = false;
    for (const QChar c : qstrPassword) {
        const ushort u = c.unicode();
        // Characters above 127 are sorted by their Unicode category: a full-width digit counts as
        // a digit and a Chinese character as a letter. What fits neither test, such as
        // punctuation, falls into the third kind.
        if ((u >= '0' && u <= '9') || (u > 127 && c.category() == QChar::Number_DecimalDigit))
            bDigit = true;
        else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u > 127 && c.isLetter()))
            bLetter = true;
        else
            bOther = true;
    }
    return int(bDigit) + int(bLetter) + int(bOther) >= 2;
}

// Empties the fields and stops the countdown and the code lock. The submit lock is left running,
// as its timeout is what enables the submit button again.
void AppFetchPasswordDlg::resetDefault()
{
    m_pPhoneEdit->clear();
    m_pPhoneEdit->setFocus(Qt::OtherFocusReason);
    m_pEditCode->clear();
    m_pCountdown->stop();
    m_pCodeLock->stop();
    m_pEditPassword->clear();
    m_pEditPassword2->clear();
}

void AppFetchPasswordDlg::setPhoneNumber(const QString& qstrPhone)
{
    // The validator holds back typing, not text set from code, so a number passed in here is
    // checked only when a button is used.
    m_pPhoneEdit->setText(qstrPhone);
}

QString AppFetchPasswordDlg::phoneNumber() const
{
    return m_pPhoneEdit->text();
}

void AppFetchPasswordDlg::on_authCodeButton_clicked()
{
    qInfo("[APP]AppFetchPasswordDlg::on_authCodeButton_clicked");
    // The lock covers the first second after a click and the countdown the time after a code was
    // sent; either one drops the click.
    if (m_pCodeLock->isActive() || m_pCountdown->isActive())
        return;
    const QString qstrPhone = m_pPhoneEdit->text();
    if (qstrPhone.isEmpty()) {
        LoginPageParts::showNotice(this, QStringLiteral("请输入手机号"), -40);
        return;
    }
    if (!PhoneNumberCheck(qstrPhone)) {
        LoginPageParts::showNotice(this, QStringLiteral("手机号码错误"), -40);
        return;
    }
    m_pBtnCode->setEnabled(false);
    // Started before the request, so a second click is dropped even while the answer is pending.
    // The countdown waits for the success message.
    m_pCodeLock->start();
    CZelAccountHelper::GetInstance()->GetAuthCodeV2(qstrPhone.toStdString(), true, true);
    m_pEditCode->setFocus(Qt::OtherFocusReason);
}

void AppFetchPasswordDlg::on_submitButton_clicked()
{
    // Return and a double click reach here alike: one request per lock.
    if (m_pSubmitLock->isActive())
        return;
    const QString qstrPassword = m_pEditPassword->text();
    const QString qstrPassword2 = m_pEditPassword2->text();
    const QString qstrPhone = m_pPhoneEdit->text();
    const QString qstrCode = m_pEditCode->text();
    // The first failing check decides the notice. Differing passwords and an empty code give the
    // mismatch text alone, and an empty second field counts as a mismatch too. A failure returns
    // before the lock starts, so the user can correct the input and submit again at once.
    QString qstrNotice;
    if (qstrPhone.isEmpty())
        qstrNotice = QStringLiteral("手机号不能为空");
    else if (qstrPassword.isEmpty())
        qstrNotice = QStringLiteral("密码不能为空");
    else if (qstrPassword != qstrPassword2)
        qstrNotice = QStringLiteral("两次输入的密码不一致");
    else if (qstrCode.isEmpty())
        qstrNotice = QStringLiteral("验证码不能为空");
    else if (!CheckPasswordValid(qstrPassword))
        qstrNotice = QStringLiteral("您设置的密码不符合要求，请修改");
    else if (!CZelAccountHelper::GetInstance()->IsPhoneNumber(qstrPhone.toStdString()))
        qstrNotice = QStringLiteral("请输入正确的手机号");
    if (!qstrNotice.isEmpty()) {
        showTip(qstrNotice);
        return;
    }
    m_pBtnSubmit->setEnabled(false);
    m_pSubmitLock->start();
    CZelAccountHelper::GetInstance()->ForgetPwd(qstrPhone.toStdString(), qstrCode.toStdString(),
                                                qstrPassword.toStdString());
}

void AppFetchPasswordDlg::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    // A hidden page ignores library messages, so a code sent for another page does not start the
    // countdown here. An answer that arrives after this page was hidden is dropped as well.
    if (!isVisible())
        return;
    if (msg == WM_SEND_VERIFY_CODE_SUCCESS) {
        // From here the running countdown also tells the code lock's handler to leave the button
        // alone.
        m_pCountdown->start();
    } else if (msg == WM_RESET_PASSWORD_SUCCESS) {
        emit appFetchPasswordDlgManageSignal(APP_MSG_HOST_SHOW_STARTUP, 0);
    }
}

// Returns to the account log-in; the fields are not cleared here, as that is the job of
// resetDefault.
void AppFetchPasswordDlg::goBack()
{
    emit appFetchPasswordDlgManageSignal(APP_MSG_LOGIN_ACCOUNT, 0);
}

// Type 0 closes and 1 minimises; any other value sends nothing.
void AppFetchPasswordDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appFetchPasswordDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    else if (iBtnType == 1)
        emit appFetchPasswordDlgManageSignal(APP_MSG_MINIMIZE, 0);
}

void AppFetchPasswordDlg::showEvent(QShowEvent* event)
{
    m_pEditCountryCode->setText(QStringLiteral("86"));
    QDialog::showEvent(event);
}

// The release is not consumed: after the input source switch it goes on to the base class like any
// other event.
bool AppFetchPasswordDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_pEditPassword || watched == m_pEditPassword2) && event->type() == QEvent::MouseButtonRelease)
        PlatformOperateMac::SwitchInputToEN();
    return LoginFormPage::eventFilter(watched, event);
}


// Turns a close request into a message to the host and refuses the event itself, so the dialog
// stays open until the host acts.
void AppFetchPasswordDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    emit appFetchPasswordDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    event->ignore();
}
