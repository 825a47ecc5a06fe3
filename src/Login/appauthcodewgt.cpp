/*
 * Runs the log-in by phone number and SMS code: it asks the account helper for a code, counts down
 * on the code button once the library reports it sent, and passes number and code on for log-in.
 * Two one-second lock timers keep each button from firing twice, and the countdown then takes over
 * the code button. The page never switches or closes windows itself but emits signals for it, and
 * goBack reports through the global sigAppUIMsg. resetDefault puts the whole form back, while
 * showEvent only drops the typed code.
 */
#include "Login/appauthcodewgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/LogMask.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Common/utility.h"
#include "Component/KeyReceiver.h"
#include "Component/WidgetMacTitle.h"
#include "Login/AppBottomBtn.h"
#include "Login/LoginResources.h"
#include "Login/WidgetTexItem.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
constexpr int kPageWidth = 340;
constexpr int kPageHeight = 520;
constexpr int kLoginLockMs = 1000;
constexpr int kCodeLockMs = 1000;
constexpr int kBottomBarTypeSms = 4;

const char kTipIcon[] = ":/Image/video/tishi_2x.png";
const char kLineStyle[] = "border: 1px solid #E0E0E0;border-radius: 4px;";


QString agreementNotice()
{
    return QStringLiteral("请先阅读并同意《服务协议》和《隐私政策》");
}

// The service knows mainland numbers in ASCII digits only, while the number
// rule takes any decimal digits (full-width ones from an input method, say):
// a number that passes the rule is sent as the ASCII digits it stands for.
// Anything else goes out as typed.
QString dialableNumber(const QString& qstrPhone)
{
    if (!PhoneNumberCheck(qstrPhone))
        return qstrPhone;
    QString out;
    // Goes by code point, because a digit outside the basic plane takes two UTF-16 units. A number
    // starting with full-width "１３８" comes out starting with "138".
    for (const uint c : qstrPhone.toUcs4())
        out += QLatin1Char(char('0' + QChar::digitValue(c)));
    return out;
}

QFrame* makeLine(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* pLine = new QFrame(parent);
    pLine->setObjectName(QLatin1String(name));
    pLine->setFrameShape(QFrame::NoFrame);
    pLine->setGeometry(geometry);
    pLine->setStyleSheet(QLatin1String(kLineStyle));
    return pLine;
}

// Places the underline 7 px below its field.
void underline(QFrame* pLine, const QWidget* pField)
{
    // bottom() is the last row inside the field, so 1 is added: a field at y 144 with height 22
    // ends at 165 and its line goes to 173.
    pLine->move(pLine->x(), pField->geometry().bottom() + 1 + 7);
}
} // namespace

AppAuthCodeWgt::AppAuthCodeWgt(QWidget* parent)
    : QWidget(parent)
{
    initLoginPageResources();
    // The widgets and both lock timers must exist before anything below; resetDefault, for one,
    // stops the code lock.
    buildForm();

    m_pEditPhone->setContextMenuPolicy(Qt::NoContextMenu);
    m_pEditAuthCode->setContextMenuPolicy(Qt::NoContextMenu);
    m_pEditAuthCode->installEventFilter(this);

    m_pEditCountryCode->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pEditCountryCode->setMaxLength(4);
    m_pEditCountryCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{4}")), m_pEditCountryCode));

    // The style sheet goes on before placeHeader measures the labels, since its fonts decide their
    // sizes.
    GenerateResources(this, QStringLiteral(":/qss/appauthcodewgt_mac.qss"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppAuthCodeWgt::onClickMacBtn);

    for (QFrame* pLine : {m_pLineAfterCountryCode, m_pLineAfterPhone, m_pLineAfterAuthCode, m_pLineAfterRegist})
        pLine->setStyleSheet(QLatin1String(kLineStyle));

    // The pattern lets a half-typed number stand, so a text of fewer than 11 digits is still
    // possible when a button is clicked.
    m_pEditPhone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("1[0-9]{10}")), m_pEditPhone));
    m_pEditAuthCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{6}")), m_pEditAuthCode));

    // Made before resetDefault, which stops it, and before a click can start the code lock, whose
    // timeout reads it.
    m_pCountdown = new CodeCountdown(m_pBtnAuthCode);

    LibraryMessages::subscribe(this, &AppAuthCodeWgt::on_middleLayerPostMsg);

    m_pKeyReceiver = new KeyReceiver(this);
    installEventFilter(m_pKeyReceiver);
    // Enter on the page does the same as the log-in button, including its lock.
    connect(m_pKeyReceiver, &KeyReceiver::enterKey, this, &AppAuthCodeWgt::on_loginButton_clicked);

    resetDefault();

    m_pTexItem = new WidgetTexItem(this);
    m_pTexItem->setObjectName(QStringLiteral("widgetTexItem"));
    // right() is 59 for a 20 px box at x 40, so the text starts at 62, 2 px beside it.
    m_pTexItem->setGeometry(m_pCheckAgree->geometry().right() + 1 + 2,
                            m_pCheckAgree->y() + (m_pCheckAgree->height() - 20) / 2, 250, 20);
    QGlobalData::PrivacyTextSignalProcess(m_pTexItem, this);

    m_pBottomBtn = new AppBottomBtn(kBottomBarTypeSms, this);
    m_pBottomBtn->move(0, height() - m_pBottomBtn->height());
    m_pBottomBtn->show();
    m_pBottomBtn->raise();

    placeHeader();
    connect(m_pBtnBack, &QPushButton::clicked, this, &AppAuthCodeWgt::goBack);
    m_pLabelBack->installEventFilter(this);

    underline(m_pLineAfterPhone, m_pEditPhone);
    underline(m_pLineAfterAuthCode, m_pEditAuthCode);

    // Last, so that the title buttons lie above the widgets created after them.
    m_pMacTitle->raise();
}

AppAuthCodeWgt::~AppAuthCodeWgt() = default;

void AppAuthCodeWgt::buildForm()
{
    setObjectName(QStringLiteral("AppAuthCodeWgt"));
    setFixedSize(kPageWidth, kPageHeight);
    setAttribute(Qt::WA_TranslucentBackground);

    m_pAuthCodeLabel = new QLabel(QStringLiteral("验证码登录"), this);
    m_pAuthCodeLabel->setObjectName(QStringLiteral("authCodeLabel"));
    m_pAuthCodeLabel->setAlignment(Qt::AlignCenter);

    m_pBtnBack = new QPushButton(this);
    m_pBtnBack->setObjectName(QStringLiteral("pushButtonBack"));
    m_pBtnBack->setFixedSize(20, 20);
    m_pBtnBack->setFocusPolicy(Qt::NoFocus);
    m_pBtnBack->setCursor(Qt::PointingHandCursor);

    m_pLabelBack = new QLabel(QStringLiteral("返回"), this);
    m_pLabelBack->setObjectName(QStringLiteral("labelBack"));
    m_pLabelBack->setCursor(Qt::PointingHandCursor);

    m_pLabelAddTag = new QLabel(QStringLiteral("+"), this);
    m_pLabelAddTag->setObjectName(QStringLiteral("labelAddTag"));
    m_pLabelAddTag->setGeometry(40, 144, 12, 22);

    m_pEditCountryCode = new QLineEdit(QStringLiteral("86"), this);
    m_pEditCountryCode->setObjectName(QStringLiteral("lineEditCountryCode"));
    m_pEditCountryCode->setGeometry(52, 144, 36, 22);
    // The country code is for display: neither the code request nor the log-in sends it.
    m_pEditCountryCode->setEnabled(false);

    m_pLineAfterCountryCode = makeLine(this, "lineAfterCountryCode", QRect(94, 143, 1, 24));

    m_pEditPhone = new QLineEdit(this);
    m_pEditPhone->setObjectName(QStringLiteral("phoneNumberEdit"));
    m_pEditPhone->setPlaceholderText(QStringLiteral("请输入手机号"));
    m_pEditPhone->setGeometry(110, 144, 180, 22);
    m_pEditPhone->setAttribute(Qt::WA_MacShowFocusRect, false);

    // The y of 0 is provisional; underline() moves the line once the form stands.
    m_pLineAfterPhone = makeLine(this, "lineAfterPhone", QRect(40, 0, 260, 1));

    m_pEditAuthCode = new QLineEdit(this);
    m_pEditAuthCode->setObjectName(QStringLiteral("authCodeEdit"));
    m_pEditAuthCode->setPlaceholderText(QStringLiteral("请输入验证码"));
    m_pEditAuthCode->setGeometry(40, 208, 170, 22);
    m_pEditAuthCode->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_pBtnAuthCode = new QPushButton(CodeCountdown::idleText(), this);
    m_pBtnAuthCode->setObjectName(QStringLiteral("authCodeButton"));
    m_pBtnAuthCode->setGeometry(212, 205, 88, 28);
    m_pBtnAuthCode->setFixedSize(88, 28);
    m_pBtnAuthCode->setFocusPolicy(Qt::NoFocus);
    m_pBtnAuthCode->setCursor(Qt::PointingHandCursor);

    m_pLineAfterAuthCode = makeLine(this, "lineAfterAuthCode", QRect(40, 0, 260, 1));

    m_pBtnLogin = new QPushButton(QStringLiteral("登录"), this);
    m_pBtnLogin->setObjectName(QStringLiteral("loginButton"));
    m_pBtnLogin->setGeometry(40, 274, 260, 44);
    m_pBtnLogin->setCursor(Qt::PointingHandCursor);

    m_pCheckAgree = new QCheckBox(this);
    m_pCheckAgree->setObjectName(QStringLiteral("checkBoxAgree"));
    m_pCheckAgree->setGeometry(40, 328, 20, 20);
    m_pCheckAgree->setChecked(false);

    m_pBtnSwitchLogin = new QPushButton(this);
    m_pBtnSwitchLogin->setObjectName(QStringLiteral("switchLoginButton_mac"));
    m_pBtnSwitchLogin->setGeometry(278, 0, 64, 64);
    m_pBtnSwitchLogin->setFocusPolicy(Qt::NoFocus);
    m_pBtnSwitchLogin->setCursor(Qt::PointingHandCursor);

    m_pLineAfterRegist = makeLine(this, "lineAfterRegist", QRect(170, 489, 1, 20));

    // Tab goes phone number, code, log-in; the back, code and switch buttons take no focus.
    setTabOrder(m_pEditPhone, m_pEditAuthCode);
    setTabOrder(m_pEditAuthCode, m_pBtnLogin);

    connect(m_pBtnLogin, &QPushButton::clicked, this, &AppAuthCodeWgt::on_loginButton_clicked);
    connect(m_pBtnAuthCode, &QPushButton::clicked, this, &AppAuthCodeWgt::on_authCodeButton_clicked);
    connect(m_pBtnSwitchLogin, &QPushButton::clicked, this, &AppAuthCodeWgt::on_switchLoginButton_mac_clicked);

    m_pLoginLock = new QTimer(this);
    m_pLoginLock->setObjectName(QStringLiteral("loginLockTimer"));
    m_pLoginLock->setSingleShot(true);
    m_pLoginLock->setInterval(kLoginLockMs);
    connect(m_pLoginLock, &QTimer::timeout, this, [this] { m_pBtnLogin->setEnabled(true); });
    m_pCodeLock = new QTimer(this);
    m_pCodeLock->setObjectName(QStringLiteral("codeLockTimer"));
    m_pCodeLock->setSingleShot(true);
    m_pCodeLock->setInterval(kCodeLockMs);
    // Usable again unless the answer has started the countdown meanwhile.
    connect(m_pCodeLock, &QTimer::timeout, this, [this] {
        if (!m_pCountdown->isActive())
            m_pBtnAuthCode->setEnabled(true);
    });
}

void AppAuthCodeWgt::placeHeader()
{
    // Sizes follow the style sheet's fonts.
    m_pAuthCodeLabel->ensurePolished();
    m_pAuthCodeLabel->adjustSize();
    m_pAuthCodeLabel->move((width() - m_pAuthCodeLabel->width()) / 2, 72);
    // center() rounds down: a title 30 px high at y 72 has its middle at 86, which puts the 20 px
    // arrow at 76.
    const int iTitleCenterY = m_pAuthCodeLabel->geometry().center().y();

    m_pBtnBack->move(40, iTitleCenterY - m_pBtnBack->height() / 2);
    m_pLabelBack->ensurePolished();
    m_pLabelBack->adjustSize();
    // The arrow covers x 40 to 59, so the label starts at 64, leaving a 4 px gap.
    m_pLabelBack->move(m_pBtnBack->geometry().right() + 1 + 4, iTitleCenterY - m_pLabelBack->height() / 2);
}

// Clears both fields, ends a running countdown and fills in the last account. The agreement box
// keeps its state, and a running log-in lock is left to time out by itself.
void AppAuthCodeWgt::resetDefault()
{
    m_pEditPhone->clear();
    m_pEditPhone->setFocus(Qt::OtherFocusReason);
    m_pEditAuthCode->clear();

    // stop() also re-enables the button. The lock can therefore be ended without its timeout,
    // which would otherwise have done that.
    m_pCountdown->stop();
    m_pCodeLock->stop();

    // Shown as stored: the validator only constrains typing.
    const QString qstrLast = GetLastAccount();
    if (!qstrLast.isEmpty())
        m_pEditPhone->setText(qstrLast);
}

void AppAuthCodeWgt::setAccountNumber(const QString& qstrAccount)
{
    m_pEditPhone->setText(qstrAccount);
}

QString AppAuthCodeWgt::getPhoneNumber() const
{
    return m_pEditPhone->text();
}

void AppAuthCodeWgt::handleLoginSuccess()
{
}

void AppAuthCodeWgt::showNotice(const QString& qstrText)
{
    Toast::showTipNew(this, qstrText, Toast::POS_BOTTOM, 0, -40, QLatin1String(kTipIcon), 3000);
}

void AppAuthCodeWgt::on_authCodeButton_clicked()
{
    // Guards the request itself, not just the button, which is off in both cases.
    if (m_pCodeLock->isActive() || m_pCountdown->isActive())
        return;
    qDebug() << "[APP]AppAuthCodeWgt::on_authCodeButton_clicked";
    update();

    // Consent comes first here, and a press refused by this or the next checks starts no lock, so
    // the user can try again at once.
    if (!m_pCheckAgree->isChecked()) {
        showNotice(agreementNotice());
        return;
    }
    if (m_pEditPhone->text().isEmpty()) {
        showNotice(QStringLiteral("请输入手机号"));
        return;
    }
    const QString qstrPhone = m_pEditPhone->text();
    qDebug() << "[APP]phoneNumber:" << LogMask::phone(qstrPhone) << ",bChinaPhone:" << "true";
    if (!PhoneNumberCheck(qstrPhone)) {
        showNotice(QStringLiteral("手机号码错误"));
        return;
    }
    // The answer (2195) locks the button for the countdown; until it comes a
    // short lock keeps a double click from asking twice, and a refused request
    // leaves the button usable again.
    m_pEditAuthCode->setFocus();
    // Two ways on: an answer within 1000 ms starts the countdown and the lock's timeout leaves the
    // button off; without one the timeout frees it, and a later answer still starts the countdown.
    m_pBtnAuthCode->setEnabled(false);
    m_pCodeLock->start();
    CZelAccountHelper::GetInstance()->GetAuthCodeV2(dialableNumber(qstrPhone).toStdString(), true, false);
}

void AppAuthCodeWgt::on_loginButton_clicked()
{
    // Return or Enter reach here without the button; the lock holds for them too,
    // so a double press cannot send a second request.
    if (m_pLoginLock->isActive())
        return;
    m_pBtnLogin->setEnabled(false);
    // Taken before the checks, so an attempt with an empty field also blocks the button for 1000
    // ms.
    m_pLoginLock->start();

    const QString qstrPhone = m_pEditPhone->text();
    const QString qstrCode = m_pEditAuthCode->text();
    qDebug() << "[APP]AppAuthCodeWgt::on_loginButton_clicked phone:" << LogMask::phone(qstrPhone)
             << ",code:" << LogMask::secret(qstrCode);

    // Unlike the code request, this does not run PhoneNumberCheck as a condition: a number that
    // fails the rule goes out as typed.
    if (qstrPhone.isEmpty()) {
        showNotice(QStringLiteral("请输入手机号"));
        return;
    }
    if (qstrCode.isEmpty()) {
        showNotice(QStringLiteral("验证码为空！"));
        return;
    }
    if (!m_pCheckAgree->isChecked()) {
        showNotice(agreementNotice());
        return;
    }

    CGlobal& global = CGlobal::Instance();
    global.m_iSessionCloudType = 1;
    CZelAccountHelper::GetInstance()->LoginWithPhoneV2(dialableNumber(qstrPhone).toStdString(), qstrCode.toStdString(),
                                                       global.m_iLoginPurpose);
}

void AppAuthCodeWgt::on_switchLoginButton_mac_clicked()
{
    // AppAuthCodeLoginDlg tells the pages apart by sender(), so this object has to emit the signal
    // itself.
    emit authCodeWgtSignalSwitchToQrCode();
}

void AppAuthCodeWgt::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 1)
        emit authCodeWgtSignalMinimize();
    else if (iBtnType == 0)
        emit authCodeWgtSignalClose(0);
}

void AppAuthCodeWgt::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    // A hidden page leaves the message alone, so its button does not count down for a code asked
    // for elsewhere. The same message during a countdown starts it again at 60.
    if (msg != WM_SEND_VERIFY_CODE_SUCCESS || !isVisible())
        return;
    m_pCountdown->start();
}

void AppAuthCodeWgt::showEvent(QShowEvent* event)
{
    // Showing the page again, as after a switch back from the QR page, drops the typed code but
    // keeps the number and a running countdown.
    m_pEditPhone->setFocus();
    m_pEditAuthCode->clear();
    m_pEditCountryCode->setText(QStringLiteral("86"));
    QWidget::showEvent(event);
}

void AppAuthCodeWgt::goBack()
{
    // The signal goes first, so directly connected receivers still read the old m_iLoginPurpose;
    // it is zero only afterwards.
    emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_SMS_BACK_TO_STARTUP, nullptr);
    CGlobal::Instance().m_iLoginPurpose = 0;
}

bool AppAuthCodeWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEditAuthCode && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The repaint follows the focus change, and the event still reaches the field because the
        // base filter returns false.
        update();
    } else if (watched == m_pLabelBack && event->type() == QEvent::MouseButtonPress) {
        goBack();
        // The press is used up here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
