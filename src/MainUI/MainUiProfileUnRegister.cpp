/*
 * Asks for an SMS code to prove that the user owns the account's phone number before deletion goes
 * on. Its result is the exit code: Verified once the library has confirmed the code, Cancelled
 * from the cancel and close buttons, and the opener continues only on Verified. Requesting and
 * checking a code are both asynchronous, with the sending confirmed through onMessage and the
 * check answered through onVerified.
 */
#include "MainUI/MainUiProfileUnRegister.h"

#include "Common/LibraryMessages.h"
#include "Common/LogMask.h"
#include "Common/Toast.h"
#include "Login/LoginPageParts.h"
#include "MainUI/ProfileResources.h"
#include "MainUI/ProfileText.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLabel* makeUnRegisterLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

MainUiProfileUnRegister::MainUiProfileUnRegister(QWidget* parent)
    : ProfileDialogBase(parent, "MainUiProfileUnRegister", "frameUnRegister", QSize(400, 240),
                        QStringLiteral(":/qss/mainuiprofileunregister.qss"))
{
    setWindowTitle(QStringLiteral("身份验证"));
    auto* tip = makeUnRegisterLabel(frame(), "labelVerifyTip", QStringLiteral("身份验证"), QRect(80, 24, 240, 31));
    tip->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    makeUnRegisterLabel(frame(), "label", QStringLiteral("为了您的账号安全，请验证身份后再进行下一步操作"),
                        QRect(30, 62, 340, 20));
    m_pPhoneLabel = makeUnRegisterLabel(frame(), "labelPhone", QString(), QRect(30, 88, 340, 20));
    m_pCodeEdit = makeEdit("lineEditVerifyCode", QStringLiteral("请输入验证码"), QRect(30, 120, 230, 34));
    m_pCodeButton = makeButton("pushButtonGetVerifyCode", CodeCountdown::idleText(), QRect(270, 120, 120, 34));
    // The position (0, 0) is provisional for both buttons; placeButtonPair lays them out below.
    m_pCancelButton = makeButton("pushButtonCancel", QStringLiteral("取消"), QRect(0, 0, 80, 34));
    m_pVerifyButton = makeButton("pushButtonVerify", QStringLiteral("验证"), QRect(0, 0, 80, 34));
    m_pCloseButton = makeButton("closeButton", QString(), QRect(370, 10, 20, 20));
    placeButtonPair(m_pCancelButton, m_pVerifyButton);
    // Called once by hand because textChanged does not fire for the initial empty text, which
    // would leave the edit unstyled until the first key.
    styleCodeEdit(QString());
    raiseTitle();
    // Comes last because it connects the widgets created above and attaches the countdown to the
    // code button.
    initSlotMap();
}

void MainUiProfileUnRegister::initSlotMap()
{
    // The countdown (60 s from the library's confirmation) belongs to the
    // button, so it ends with the dialog.
    m_pCountdown = new CodeCountdown(m_pCodeButton);
    connect(m_pCodeButton, &QPushButton::clicked, this, &MainUiProfileUnRegister::onGetVerifyCode);
    connect(m_pVerifyButton, &QPushButton::clicked, this, &MainUiProfileUnRegister::onVerify);
    connect(m_pCancelButton, &QPushButton::clicked, this, [this] { done(Cancelled); });
    connect(m_pCloseButton, &QPushButton::clicked, this, [this] { done(Cancelled); });
    connect(m_pCodeEdit, &QLineEdit::textChanged, this, &MainUiProfileUnRegister::styleCodeEdit);
    // Subscribed for the dialog's whole life, as the answer arrives some time after onVerify has
    // returned.
    connect(SDKSignal::Get(), &SDKSignal::sigVerifyDeleteAccountAuthCode, this, &MainUiProfileUnRegister::onVerified);
    LibraryMessages::subscribe(this, &MainUiProfileUnRegister::onMessage);
}

void MainUiProfileUnRegister::showEvent(QShowEvent* event)
{
    // Read at each show and not in the constructor, so the label matches the account at that
    // moment. Only the masked form is displayed.
    const QString qstrPhone = QString::fromStdString(CZelAccountHelper::GetInstance()->GetPhone());
    const QString shown =
        QStringLiteral("当前手机号：%1").arg(ProfileText::maskPhone(qstrPhone, ProfileText::kCardPhoneWhole));
    m_pPhoneLabel->setText(m_pPhoneLabel->fontMetrics().elidedText(shown, Qt::ElideRight, m_pPhoneLabel->width()));
    ProfileDialogBase::showEvent(event);
}

void MainUiProfileUnRegister::onGetVerifyCode()
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    // One copy serves both the log entry, where it is masked, and the request, so both concern the
    // same number.
    const std::string phone = account->GetPhone();
    qInfo().noquote() << "[APP]pushButtonGetVerifyCode click qstrPhone:" << LogMask::secret(phone);
    if (m_bCodeAsked)
        qInfo("[APP]MainUiProfileUnRegister the last code was not confirmed sent: asking again");
    // Used only to log a repeated request; it does not hold back a second one. onMessage clears it
    // when the sending is confirmed.
    m_bCodeAsked = true;
    account->GetAuthCodeV2(phone, false, false);
}

void MainUiProfileUnRegister::onVerify()
{
    const QString qstrCode = m_pCodeEdit->text();
    // Only an empty code is stopped here; whether the code is right is for the library to decide.
    if (qstrCode.isEmpty()) {
        Toast::showTipNew(nullptr, QStringLiteral("请输入验证码"), Toast::POS_CENTER, 0, 0,
                          QLatin1String(ProfileResources::kTipIcon), ProfileResources::kTipMs);
        return;
    }
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    account->VerifyMobileAuthcode(account->GetPhone(), qstrCode.toStdString());
}

void MainUiProfileUnRegister::onVerified(bool bOk)
{
    // A refusal keeps the dialog open with the typed code in place, so the user can correct it or
    // request another.
    if (!bOk) {
        qInfo("[APP]MainUiProfileUnRegister verification code refused");
        return;
    }
    // Ends the modal run in the opener, which goes on to the final confirmation.
    done(Verified);
}

void MainUiProfileUnRegister::onMessage(int msg, uintptr_t, uintptr_t)
{
    if (msg != WM_SEND_VERIFY_CODE_SUCCESS)
        return;
    // The message goes to every subscriber whoever asked for the code, so a hidden dialog must not
    // start its countdown for another one's request.
    if (!isVisible()) {
        qInfo("[APP]MainUiProfileUnRegister code sent while hidden: ignored");
        return;
    }
    m_bCodeAsked = false;
    // Starts on the confirmation, not on the click, so a request that fails does not lock the
    // button for the countdown.
    m_pCountdown->start();
}

void MainUiProfileUnRegister::styleCodeEdit(const QString& text)
{
    // The whole sheet is set again on each change because only the text colour depends on the
    // content: an empty edit gets #BCBDBF, and from the first character on it is #54565A.
    m_pCodeEdit->setStyleSheet(
        QStringLiteral("QLineEdit{background:#FFFFFF;border:1px solid #E0E0E0;border-radius:4px;font-size:14px;"
                       "padding-left:8px;padding-right:8px;color:%1;}"
                       "QLineEdit:focus{border:1px solid #5998FF;}")
            .arg(text.isEmpty() ? QStringLiteral("#BCBDBF") : QStringLiteral("#54565A")));
}
