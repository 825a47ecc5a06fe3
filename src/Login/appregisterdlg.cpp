/*
 * Runs the registration form: a phone number, a verification code sent to it, and the consent box.
 * getVerificationCode checks the input and requests the code, and the library's success message
 * then starts the countdown on the code button. registerUser sends phone and code through the
 * helper's phone log-in call, together with the log-in purpose held in CGlobal. Two one-second
 * single-shot timers keep quick repeated clicks from sending a request twice. The page does not
 * close or minimize itself but passes such wishes on by signal.
 */
#include "Login/appregisterdlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/WindowIds.h"
#include "Component/WidgetMacTitle.h"
#include "Login/AppBottomBtn.h"
#include "Login/LoginPageParts.h"
#include "Login/WidgetTexItem.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QCheckBox>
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
constexpr int kLockMs = 1000;

} // namespace

// The order matters here. buildForm creates the widgets and the fixed size that the later lines
// use, and the flags carry no window type, so a page with a parent is an ordinary child instead of
// a window of its own.
AppRegisterDlg::AppRegisterDlg(QWidget* parent) : LoginFormPage(parent)
{
    LoginPageParts::initResources();
    buildForm();
    m_pEditPhone->setContextMenuPolicy(Qt::NoContextMenu);
    m_pEditCode->setContextMenuPolicy(Qt::NoContextMenu);
    // The kind first: dialog flags changed after the style sheet restyle the whole dialog.
    setWindowFlags(Qt::FramelessWindowHint);
    GenerateResources(this, QStringLiteral(":/qss/appregisterdlg_mac.qss"));
    m_pEditPhone->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pEditCode->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppRegisterDlg::onClickMacBtn);

    setAttribute(Qt::WA_TranslucentBackground);

    m_pBottom = new AppBottomBtn(2, this);
    // buildForm has already fixed the height at 520, so the bar ends exactly at the lower edge.
    m_pBottom->move(0, height() - m_pBottom->height());
    m_pBottom->show();
    placeTitleRow();

    // The validators limit typing to eleven digits starting with 1 and to six digits. Unfinished
    // input such as "138" is still accepted in the field, so text() can return it;
    // getVerificationCode therefore checks the number again.
    m_pEditPhone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("1[0-9]{10}")), m_pEditPhone));
    m_pEditCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), m_pEditCode));
    m_pCheckAgree->setChecked(true);
    // Must exist before the code button is connected, because getVerificationCode, resetDefault
    // and the code lock's timeout use it without a null check.
    m_pCountdown = new CodeCountdown(m_pBtnCode);
    LibraryMessages::subscribe(this, &AppRegisterDlg::on_middleLayerPostMsg);

    m_pTexItem = new WidgetTexItem(this);
    // Places the text 2 pixels right of the box and centred on its height: with the box at (40,
    // 328) and 20 by 20 in size, the text starts at (62, 328).
    m_pTexItem->setGeometry(m_pCheckAgree->x() + m_pCheckAgree->width() + 2,
                            m_pCheckAgree->y() + (m_pCheckAgree->height() - 20) / 2, 250, 20);
    QGlobalData::PrivacyTextSignalProcess(m_pTexItem, this);

    connect(m_pBtnCode, &QPushButton::clicked, this, &AppRegisterDlg::getVerificationCode);
    connect(m_pBtnRegister, &QPushButton::clicked, this, &AppRegisterDlg::registerUser);

    m_pBtnSetup = new QPushButton(this);
    m_pBtnSetup->setObjectName(QStringLiteral("SetupButton"));
    m_pBtnSetup->setFixedSize(16, 16);
    m_pBtnSetup->setFocusPolicy(Qt::NoFocus);
    m_pBtnSetup->setCursor(Qt::PointingHandCursor);
    m_pBtnSetup->move(256, 12);
    connect(m_pBtnSetup, &QPushButton::clicked, this, &AppRegisterDlg::showSetupMenu);
    // Widgets created later stack above earlier siblings, so the title bar is raised once the last
    // of them exists.
    m_pMacTitle->raise();
}

void AppRegisterDlg::buildForm()
{
    setObjectName(QStringLiteral("AppRegisterDlg"));
    setFixedSize(340, 520);
    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("backFrame"));
    back->setGeometry(0, 0, 340, 520);
    auto* frame = new QFrame(back);
    frame->setObjectName(QStringLiteral("loginFrame"));
    frame->setGeometry(0, 0, 340, 520);

    buildTitleRow(frame, QStringLiteral("注册"), "labelTitle", QSize(121, 33));

    auto* phoneRow = new QFrame(frame);
    phoneRow->setObjectName(QStringLiteral("framePhone"));
    phoneRow->setGeometry(40, 136, 260, 39);
    auto* code86 = new QLabel(QStringLiteral("+ 86"), phoneRow);
    code86->setObjectName(QStringLiteral("labelPhoneCode"));
    code86->setGeometry(0, 10, 44, 22);
    m_pEditPhone = new QLineEdit(phoneRow);
    m_pEditPhone->setObjectName(QStringLiteral("lineEditPhone"));
    m_pEditPhone->setPlaceholderText(QStringLiteral("请输入手机号"));
    m_pEditPhone->setGeometry(54, 10, 180, 22);

    auto* codeRow = new QFrame(frame);
    codeRow->setObjectName(QStringLiteral("frameVerificationCode"));
    codeRow->setGeometry(40, 185, 260, 40);
    m_pEditCode = new QLineEdit(codeRow);
    m_pEditCode->setObjectName(QStringLiteral("lineEditVerificationCode"));
    m_pEditCode->setPlaceholderText(QStringLiteral("请输入验证码"));
    m_pEditCode->setGeometry(0, 11, 200, 22);
    m_pBtnCode = new QPushButton(CodeCountdown::idleText(), codeRow);
    m_pBtnCode->setObjectName(QStringLiteral("pushButtonVerificationCode"));
    m_pBtnCode->setGeometry(171, 2, 88, 28);
    m_pBtnCode->setFocusPolicy(Qt::ClickFocus);
    m_pBtnCode->setCursor(Qt::PointingHandCursor);

    m_pBtnRegister = new QPushButton(QStringLiteral("注册"), frame);
    m_pBtnRegister->setObjectName(QStringLiteral("pushButtonRegister"));
    m_pBtnRegister->setGeometry(40, 274, 260, 44);
    m_pBtnRegister->setCursor(Qt::PointingHandCursor);

    m_pCheckAgree = new QCheckBox(frame);
    m_pCheckAgree->setObjectName(QStringLiteral("checkBoxAgree"));
    m_pCheckAgree->setGeometry(40, 274 + 44 + 10, 20, 20);

    // Tab goes from the phone to the code, the consent box and the register button. The code
    // button ends the chain, but its ClickFocus policy means that Tab does not stop on it.
    setTabOrder(m_pEditPhone, m_pEditCode);
    setTabOrder(m_pEditCode, m_pCheckAgree);
    setTabOrder(m_pCheckAgree, m_pBtnRegister);
    setTabOrder(m_pBtnRegister, m_pBtnCode);

    // The register button becomes usable again after one second whatever the answer to the request
    // was, since this timeout does not look at any result.
    m_pRegisterLock = new QTimer(this);
    m_pRegisterLock->setObjectName(QStringLiteral("registerLockTimer"));
    m_pRegisterLock->setSingleShot(true);
    m_pRegisterLock->setInterval(kLockMs);
    connect(m_pRegisterLock, &QTimer::timeout, this, [this] { m_pBtnRegister->setEnabled(true); });
    m_pCodeLock = new QTimer(this);
    m_pCodeLock->setObjectName(QStringLiteral("codeLockTimer"));
    m_pCodeLock->setSingleShot(true);
    m_pCodeLock->setInterval(kLockMs);
    // Usable again unless the answer has started the countdown meanwhile.
    connect(m_pCodeLock, &QTimer::timeout, this, [this] {
        if (!m_pCountdown->isActive())
            m_pBtnCode->setEnabled(true);
    });
}

// Empties the form and ends the countdown and the code lock. The consent box ends up unchecked,
// unlike after construction, so the user has to tick it before either request goes out. The
// register lock is left running, because its timeout is what enables the register button again.
void AppRegisterDlg::resetDefault()
{
    m_pEditPhone->clear();
    m_pEditPhone->setFocus(Qt::OtherFocusReason);
    m_pEditCode->clear();
    m_pCountdown->stop();
    m_pCodeLock->stop();
    m_pCheckAgree->setChecked(false);
}

// Only the first failed check gives a notice, in the order missing number, wrong number, missing
// consent, and nothing is sent then.
void AppRegisterDlg::getVerificationCode()
{
    if (m_pCodeLock->isActive() || m_pCountdown->isActive())
        return;
    const QString qstrPhone = m_pEditPhone->text();
    QString qstrNotice;
    if (qstrPhone.trimmed().isEmpty())
        qstrNotice = QStringLiteral("请输入手机号");
    else if (!PhoneNumberCheck(qstrPhone))
        qstrNotice = QStringLiteral("手机号码错误");
    else if (!m_pCheckAgree->isChecked())
        qstrNotice = LoginPageParts::agreementNotice();
    if (!qstrNotice.isEmpty()) {
        LoginPageParts::showNotice(this, qstrNotice, -40);
        return;
    }
    // The lock bridges the time until the answer. If success arrives after 400 ms, the countdown
    // is running when the lock ends at 1000 ms and the button is left to it; with no answer by
    // then, the button is enabled for another try.
    m_pBtnCode->setEnabled(false);
    m_pCodeLock->start();
    CZelAccountHelper::GetInstance()->GetAuthCodeV2(qstrPhone.toStdString(), true, false);
}

void AppRegisterDlg::registerUser()
{
    // Two quick clicks would register twice: one request per lock.
    if (m_pRegisterLock->isActive())
        return;
    const QString qstrPhone = m_pEditPhone->text();
    const QString qstrCode = m_pEditCode->text();
    QString qstrNotice;
    if (qstrPhone.isEmpty())
        qstrNotice = QStringLiteral("手机号不能为空");
    else if (qstrCode.isEmpty())
        qstrNotice = QStringLiteral("验证码为空");
    else if (!m_pCheckAgree->isChecked())
        qstrNotice = LoginPageParts::agreementNotice();
    if (!qstrNotice.isEmpty()) {
        LoginPageParts::showNotice(this, qstrNotice, -40);
        return;
    }
    m_pBtnRegister->setEnabled(false);
    m_pRegisterLock->start();
    CZelAccountHelper::GetInstance()->LoginWithPhoneV2(qstrPhone.toStdString(), qstrCode.toStdString(),
                                                       CGlobal::Instance().m_iLoginPurpose);
}

// A hidden page ignores the message, so a code requested elsewhere does not start the countdown
// here.
void AppRegisterDlg::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    if (msg != WM_SEND_VERIFY_CODE_SUCCESS || !isVisible())
        return;
    m_pCountdown->start();
}

// The signal goes out before the purpose is reset, so directly connected receivers still see the
// old value.
void AppRegisterDlg::goBack()
{
    emit QGlobalDataSignals::Instance().sigAppUIMsg(APP_MSG_REGISTER_BACK_TO_STARTUP, nullptr);
    CGlobal::Instance().m_iLoginPurpose = 0;
}

// Anchors the menu at the middle of the button's lower edge, (264, 28) in page coordinates for a
// 16 pixel button at (256, 12), and converts that to screen coordinates.
void AppRegisterDlg::showSetupMenu()
{
    const QPoint ptBottom(m_pBtnSetup->x() + m_pBtnSetup->width() / 2, m_pBtnSetup->y() + m_pBtnSetup->height());
    emit QGlobalDataSignals::Instance().sigShowSetupMenu(this, mapToGlobal(ptBottom));
}

void AppRegisterDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emit appRegisterDlgManageSignal(APP_MSG_APP_CLOSE, 0);
    else if (iBtnType == 1)
        emit appRegisterDlgManageSignal(APP_MSG_MINIMIZE, 0);
}

// Ignoring these keys keeps them from the base class and lets Qt offer them to the parent widget.
void AppRegisterDlg::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter has no action here, and a page never closes itself.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    LoginFormPage::keyPressEvent(event);
}

// The page stays open: the close is refused and sent on as the same signal as the title bar's
// close button, which leaves the decision to the receiver.
void AppRegisterDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
    emit appRegisterDlgManageSignal(APP_MSG_APP_CLOSE, 0);
}
