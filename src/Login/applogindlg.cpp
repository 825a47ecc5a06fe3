/*
 * Runs the account log-in: AppLoginDlg is a frame showing either AppLoginWgt, the account and
 * password form, or the QR code page, and it passes on their requests. The form loads saved
 * accounts into m_history, and an edit lying over a combo box picks from them, with m_bTyping
 * telling which of the two changed first. on_loginButton_clicked checks the input, locks the page
 * and calls LoginV2; the outcome comes back as a signal, a message or a call to
 * handleLoginSuccess. m_bLoading marks the locked page, and m_bAsked a request whose lockout
 * answer belongs to it.
 */
#include "Login/applogindlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/WindowIds.h"
#include "Common/utility.h"
#include "Component/KeyReceiver.h"
#include "Component/LoadingWgt.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Login/AppBottomBtn.h"
#include "Login/LoginPageParts.h"
#include "Login/SavedAccountHistory.h"
#include "Login/WidgetTexItem.h"
#include "Login/appqrcodewgt.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>


namespace {
// Shortest gap between two log-in attempts, counted also after an attempt that ended in a notice.
constexpr int kLoginLockMs = 1000;
constexpr int kNoticeOffsetY = -40;

// Accepts any run of non-blank characters, the empty one included. A paste such as "ab 1" is
// refused whole instead of losing its space. The parent owns the validator.
QRegularExpressionValidator* noSpaceValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\s]*")), parent);
}
} // namespace

// Builds the form first, because the parts after it take their position from its widgets and the
// connections need them. The fields are filled at the end by resetDefault.
AppLoginWgt::AppLoginWgt(QWidget* parent) : QWidget(parent)
{
    LoginPageParts::initResources();
    // The sheet before the parts: the saved accounts' list is polished as it
    // is built, and a sheet set later leaves it with the look it had then
    // (the style's frame in the palette's window colour).
    GenerateResources(this, QStringLiteral(":/qss/apploginwgt_mac.qss"));
    buildForm();

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->show();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppLoginWgt::onClickMacBtn);

    m_pLoading = new LoadingWgt(this);
    m_pLoading->hide();

    m_pTexItem = new WidgetTexItem(this);
    // Sits 2 pixels right of the agreement box and centred on its height: x is 40 + 20 + 2 = 62, y
    // is 360 + (20 - 20) / 2 = 360.
    m_pTexItem->setGeometry(m_pCheckAgree->x() + m_pCheckAgree->width() + 2,
                            m_pCheckAgree->y() + (m_pCheckAgree->height() - 20) / 2, 250, 20);
    QGlobalData::PrivacyTextSignalProcess(m_pTexItem, this);

    m_pBottom = new AppBottomBtn(0, this);
    // buildForm has already fixed the height at 520, so this rests the bar on the lower edge of
    // the page.
    m_pBottom->move(0, height() - m_pBottom->height());
    m_pBottom->show();

    m_pPasswordGuard = new PasswordCharGuard(m_pPasswordEdit, "slotNameFilter");

    connect(m_pAccountEdit, &QLineEdit::textChanged, this, &AppLoginWgt::on_accountText_changed);
    connect(m_pAccountCombo, &QComboBox::currentTextChanged, this, &AppLoginWgt::on_historyAccount_selected);
    connect(m_pBtnShowPassword, &QPushButton::clicked, this, &AppLoginWgt::on_showPassword_clicked);
    LibraryMessages::subscribe(this, &AppLoginWgt::on_middleLayerPostMsg);
    m_pKeyReceiver = new KeyReceiver(this);
    installEventFilter(m_pKeyReceiver);
    connect(m_pKeyReceiver, &KeyReceiver::enterKey, this, &AppLoginWgt::on_loginButton_clicked);
    connect(&QGlobalData::Instance(), &QGlobalData::sigLoginSuccess, this, &AppLoginWgt::slotLoginSuccess);
    connect(SDKSignal::Get(), &SDKSignal::sigLoginErrorToAuth, this, &AppLoginWgt::onTooManyAttempts);
    connect(m_pBtnLogin, &QPushButton::clicked, this, &AppLoginWgt::on_loginButton_clicked);
    connect(m_pBtnForget, &QPushButton::clicked, this, &AppLoginWgt::on_forgetPasswordButton_clicked);
    connect(m_pBtnQr, &QPushButton::clicked, this, &AppLoginWgt::on_switchLoginButton_mac_clicked);
    connect(m_pBtnBack, &QPushButton::clicked, this, &AppLoginWgt::on_backButton_clicked);
    // Both widgets report to eventFilter: the password field for mouse releases, and the label for
    // presses, since a QLabel has no clicked signal.
    m_pPasswordEdit->installEventFilter(this);
    m_pLabelBack->installEventFilter(this);

    LoginPageParts::placeTitleRow(this, m_pTitle, m_pBtnBack, m_pLabelBack);
    m_pMacTitle->raise();
    resetDefault();
}

// Places the widgets at fixed coordinates on a 340 by 520 page. There is no layout, so a widget
// that is resized does not push its neighbours; resetDefault and showEvent make the few later
// adjustments.
void AppLoginWgt::buildForm()
{
    setObjectName(QStringLiteral("AppLoginWgt"));
    setFixedSize(340, 520);
    setAttribute(Qt::WA_TranslucentBackground);

    m_pTitle = new QLabel(QStringLiteral("账号登录"), this);
    m_pTitle->setObjectName(QStringLiteral("loginLabel"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setGeometry(92, 40, 151, 33);

    m_pBtnBack = new QPushButton(this);
    m_pBtnBack->setObjectName(QStringLiteral("pushButtonBack"));
    m_pBtnBack->setGeometry(40, 90, 10, 16);
    m_pBtnBack->setFocusPolicy(Qt::NoFocus);
    m_pBtnBack->setCursor(Qt::PointingHandCursor);
    m_pLabelBack = new QLabel(QStringLiteral("返回"), this);
    m_pLabelBack->setObjectName(QStringLiteral("labelBack"));
    m_pLabelBack->setGeometry(70, 90, 28, 20);
    m_pLabelBack->setCursor(Qt::PointingHandCursor);

    m_pAccountCombo = new QComboBox(this);
    m_pAccountCombo->setObjectName(QStringLiteral("accountComboBox"));
    m_pAccountCombo->setEditable(true);
    m_pAccountCombo->setCompleter(nullptr);
    m_pAccountCombo->setFrame(false);
    m_pAccountCombo->setGeometry(40, 145, 257, 22);
    m_pAccountCombo->setMaxVisibleItems(5);
    auto* view = new QListView(m_pAccountCombo);
    m_pAccountCombo->setView(view);
    // After setView this is the combo's popup; before it, window() would return the window around
    // the form.
    if (QWidget* popup = view->window()) {
        WindowKind::setUp(popup, WindowKind::Kind::Popup, QString());
    }

    // Lies at the same place as the combo, over its text part, and is the field the user types in.
    // The combo supplies the list of saved accounts, and the two slots on_accountText_changed and
    // on_historyAccount_selected keep both texts equal.
    m_pAccountEdit = new QLineEdit(this);
    m_pAccountEdit->setObjectName(QStringLiteral("accountEdit"));
    m_pAccountEdit->setGeometry(40, 145, m_iAccountEditWidth, 22);
    m_pAccountEdit->setPlaceholderText(QStringLiteral("请输入账号"));
    m_pAccountEdit->setMaxLength(40);
    m_pAccountEdit->setValidator(noSpaceValidator(m_pAccountEdit));
    m_pAccountEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pAccountEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("accountCancelButton"));
    cancel->setGeometry(257, 144, 14, 14);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->hide();

    m_pLineAfterAccount = new QFrame(this);
    m_pLineAfterAccount->setObjectName(QStringLiteral("lineAfterAccount"));
    m_pLineAfterAccount->setGeometry(40, 171, 260, 1);

    m_pPasswordEdit = new QLineEdit(this);
    m_pPasswordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_pPasswordEdit->setGeometry(40, 196, 260, 22);
    m_pPasswordEdit->setPlaceholderText(QStringLiteral("请输入密码"));
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    // The same limit as AppFetchPasswordDlg::kMaxPasswordLength, so the longest password that page
    // allows still fits; the two have to change together.
    m_pPasswordEdit->setMaxLength(15);
    m_pPasswordEdit->setValidator(noSpaceValidator(m_pPasswordEdit));
    m_pPasswordEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPasswordEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_pBtnShowPassword = new QPushButton(this);
    m_pBtnShowPassword->setObjectName(QStringLiteral("passwordShowButton"));
    m_pBtnShowPassword->setGeometry(276, 195, 24, 24);
    m_pBtnShowPassword->setCheckable(true);
    m_pBtnShowPassword->setChecked(false);
    m_pBtnShowPassword->setFocusPolicy(Qt::NoFocus);

    m_pLineAfterPassword = new QFrame(this);
    m_pLineAfterPassword->setObjectName(QStringLiteral("lineAfterPassword"));
    m_pLineAfterPassword->setGeometry(40, 222, 260, 1);

    m_pKeepLogin = new QCheckBox(QStringLiteral("记住密码"), this);
    m_pKeepLogin->setObjectName(QStringLiteral("keepLoginCheck"));
    m_pKeepLogin->setGeometry(40, 235, 111, 20);

    m_pBtnForget = new QPushButton(QStringLiteral("忘记密码？"), this);
    m_pBtnForget->setObjectName(QStringLiteral("forgetPasswordButton"));
    m_pBtnForget->setGeometry(229, 235, 70, 20);
    m_pBtnForget->setFlat(true);

    m_pBtnLogin = new QPushButton(QStringLiteral("登录"), this);
    m_pBtnLogin->setObjectName(QStringLiteral("loginButton"));
    m_pBtnLogin->setGeometry(40, 306, 260, 44);
    m_pBtnLogin->setCursor(Qt::PointingHandCursor);

    m_pCheckAgree = new QCheckBox(this);
    m_pCheckAgree->setObjectName(QStringLiteral("checkBoxAgree"));
    m_pCheckAgree->setGeometry(40, 360, 20, 20);
    m_pCheckAgree->setChecked(false);

    m_pBtnQr = new QPushButton(this);
    m_pBtnQr->setObjectName(QStringLiteral("switchLoginButton_mac"));
    m_pBtnQr->setGeometry(277, 0, 64, 64);
    m_pBtnQr->setFocusPolicy(Qt::NoFocus);
    m_pBtnQr->setCursor(Qt::PointingHandCursor);

    setTabOrder(m_pAccountEdit, m_pPasswordEdit);
    setTabOrder(m_pPasswordEdit, m_pKeepLogin);
    setTabOrder(m_pKeepLogin, m_pBtnForget);
    setTabOrder(m_pBtnForget, m_pBtnLogin);

    m_pLoginLock = new QTimer(this);
    m_pLoginLock->setObjectName(QStringLiteral("loginLockTimer"));
    m_pLoginLock->setSingleShot(true);
    m_pLoginLock->setInterval(kLoginLockMs);
    // If the request is still running when the lock ends, the button stays disabled through its
    // disabled page and comes back when displayLoading(false) enables the page.
    connect(m_pLoginLock, &QTimer::timeout, this, [this] { m_pBtnLogin->setEnabled(true); });
}

// Reloads the saved accounts and starts again from the last one used. The agreement box and the
// loading state are left as they are.
void AppLoginWgt::resetDefault()
{
    m_bAsked = false;
    m_pKeepLogin->setChecked(false);
    m_history.clear();
    {
        // Blocked so that emptying the combo does not run the account lookup halfway through the
        // reload.
        const QSignalBlocker block(m_pAccountCombo);
        m_pAccountCombo->clear();
    }

    QMap<qint64, QPair<QString, QString>> accounts;
    QString why;
    // An error is reported through the text in why and logged; the method then goes on with
    // whatever history came back, and an empty one simply hides the combo.
    m_history = SavedAccountHistory::fromStoreJson(GetLocalAccountList(accounts), QDateTime::currentSecsSinceEpoch(), &why);
    qInfo().noquote() << "[APP]erroe" << (why.isEmpty() ? 0 : 1) << why;

    if (m_history.isEmpty()) {
        // Without saved accounts there is nothing to pick, so the edit takes the combo's full 257
        // pixels.
        m_pAccountEdit->resize(m_pAccountCombo->width(), m_pAccountEdit->height());
        m_pAccountCombo->hide();
    } else {
        const QSignalBlocker block(m_pAccountCombo);
        for (const auto& entry : qAsConst(m_history))
            m_pAccountCombo->addItem(entry.first);
        m_pAccountEdit->resize(m_iAccountEditWidth, m_pAccountEdit->height());
        m_pAccountCombo->show();
    }

    const QString qstrLast = GetLastAccount();
    if (!qstrLast.isEmpty()) {
        // Filling an empty combo selects its first row. With rows A and B and A as last account,
        // this call changes nothing and sends no signal, so the direct call below does the
        // filling.
        m_pAccountCombo->setCurrentText(qstrLast);
        // The combo's text may already have been the last account.
        on_historyAccount_selected(qstrLast);
    } else {
        // The combo is blanked first, so that clearing the edit finds both texts equal and
        // on_accountText_changed goes straight to the lookup. The password is cleared separately,
        // as an edit that was already empty sends no signal.
        const QSignalBlocker block(m_pAccountCombo);
        m_pAccountCombo->setCurrentText(QString());
        m_pAccountEdit->clear();
        m_pPasswordEdit->clear();
    }
    m_pAccountEdit->raise();
}

// Brings the form in line with the chosen account. When the combo changed first, its text is
// copied to the edit; when the user is typing, the edit is left alone and serves as the source.
// The password then comes from the exact match in m_history.
void AppLoginWgt::on_historyAccount_selected(const QString&)
{
    if (!m_bTyping) {
        // Blocked because the edit's signal would lead back through on_accountText_changed to this
        // slot.
        const QSignalBlocker block(m_pAccountEdit);
        m_pAccountEdit->setText(m_pAccountCombo->currentText());
    }
    m_bTyping = false;
    const QString qstrAccount = m_pAccountEdit->text();
    for (const auto& entry : qAsConst(m_history)) {
        if (entry.first == qstrAccount) {
            m_pPasswordEdit->setText(entry.second);
            // An account saved without a password appears with an empty field and the box off.
            m_pKeepLogin->setChecked(!entry.second.isEmpty());
            return;
        }
    }
    // An account not in the history clears the password. With "ab" saved, typing one more letter
    // to make "abc" therefore removes the password that "ab" had filled in.
    m_pPasswordEdit->clear();
    m_pKeepLogin->setChecked(false);
}

// Passes typed text on to the combo, whose change signal runs the lookup. Typing "a" over an empty
// combo sets the flag, changes the combo to "a" and arrives in on_historyAccount_selected, which
// then skips the copy back.
void AppLoginWgt::on_accountText_changed(const QString& qstrText)
{
    m_bTyping = true;
    // Equal texts would give no signal from the combo, so the lookup is called directly.
    if (m_pAccountCombo->currentText() == qstrText)
        on_historyAccount_selected(qstrText);
    else
        m_pAccountCombo->setCurrentText(qstrText);
    // Cleared here as well, for the case where the combo's signals are blocked and the lookup did
    // not run; a flag left on would make the next pick from the list ignored.
    m_bTyping = false;
}

// Goes through textChanged like typing, so a saved password for this account is filled in too.
void AppLoginWgt::setAccountNumber(const QString& qstrAccount)
{
    m_pAccountEdit->setText(qstrAccount);
}

QString AppLoginWgt::getPhoneNumber() const
{
    return m_pAccountEdit->text();
}

// Disables the whole page under the spinner. No timer ends this: handleLoginSuccess,
// onTooManyAttempts and the WM_LOGIN_FAIL message each lift it.
void AppLoginWgt::displayLoading(bool bShow)
{
    m_bLoading = bShow;
    if (bShow) {
        LoginPageParts::showSpinnerOn(m_pLoading, m_pBtnLogin, 30);
        setEnabled(false);
    } else {
        m_pLoading->hide();
        setEnabled(true);
    }
}

// Saves the account that logged in and makes it the last one. With the remember box off an empty
// password is stored, which on_historyAccount_selected later shows as the box being off.
void AppLoginWgt::handleLoginSuccess()
{
    m_bAsked = false;
    displayLoading(false);
    const QString qstrAccount = m_pAccountEdit->text();
    const QString qstrPassword = m_pKeepLogin->isChecked() ? m_pPasswordEdit->text() : QString();
    AddLocalAccount(qstrAccount, qstrPassword);
    UpdateLastAccount(qstrAccount, qstrPassword);
}

void AppLoginWgt::on_loginButton_clicked()
{
    // Enter reaches here without the button: the lock and the running
    // request hold for it too, so nothing is asked twice.
    if (m_pLoginLock->isActive() || m_bLoading)
        return;
    m_pBtnLogin->setEnabled(false);
    // Started before the checks, so repeated presses on a wrong entry bring at most one notice a
    // second.
    m_pLoginLock->start();

    const QString qstrAccount = m_pAccountEdit->text();
    const QString qstrPassword = m_pPasswordEdit->text();
    QString qstrNotice;
    // The first failing check decides the notice: an empty account is reported even if the
    // password is missing and the agreement is not ticked.
    if (qstrAccount.isEmpty())
        qstrNotice = QStringLiteral("请输入账号");
    else if (!LoginPageParts::isAccountText(qstrAccount))
        qstrNotice = QStringLiteral("账号输入格式有误");
    else if (qstrPassword.isEmpty())
        qstrNotice = QStringLiteral("密码为空");
    else if (!m_pCheckAgree->isChecked())
        qstrNotice = LoginPageParts::agreementNotice();
    if (!qstrNotice.isEmpty()) {
        LoginPageParts::showNotice(this, qstrNotice, kNoticeOffsetY);
        return;
    }

    CGlobal& global = CGlobal::Instance();
    const int iPurpose = global.m_iLoginPurpose;
    // Lock and m_bAsked are set before LoginV2, so that an answer arriving during the call is
    // accepted and finds a lock to lift.
    displayLoading(true);
    m_bAsked = true;
    global.m_iSessionCloudType = 1;
    CZelAccountHelper::GetInstance()->LoginV2(qstrAccount.toStdString(), qstrPassword.toStdString(), iPurpose);
}

void AppLoginWgt::onTooManyAttempts()
{
    // Only the page that asked: an answer for another page or one that
    // arrives after the page was left or reset is not this page's.
    if (!m_bAsked)
        return;
    // Cleared before the box opens, so a second signal for the same request does not open another
    // one.
    m_bAsked = false;
    displayLoading(false);
    // The answer to the box may come after the page is gone; the guarded pointer is then null and
    // the callback returns.
    QPointer<AppLoginWgt> self(this);
    DlgLumoMsgBox::ShowLumoMsgBox(
        QString(), QStringLiteral("密码输入次数过多，请使用短信验证码方式登录"),
        [self](int iType, void*) {
            qInfo() << "[APP]WM_LOGIN_THIRD_FAIL ShowLumoMsgBox, iType:" << iType;
            if (iType != 1 || !self)
                return;
            // The local array owns the bytes that the signal points to. They last until the
            // callback returns, so a receiver has to copy the text while it is being called.
            const QByteArray account = self->m_pAccountEdit->text().toUtf8();
            emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_LOGIN_SMS, const_cast<char*>(account.constData()));
        },
        nullptr, false, QStringLiteral("好的"), QStringLiteral("取消"));
}

// A failed log-in just unlocks the page. m_bAsked stays set, so a sigLoginErrorToAuth that follows
// the failure message still opens its box.
void AppLoginWgt::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    if (msg == WM_LOGIN_FAIL)
        displayLoading(false);
}

// The purpose applies to one log-in: on_loginButton_clicked reads it for the request, and it
// returns to 0 here or when the user goes back.
void AppLoginWgt::slotLoginSuccess()
{
    CGlobal::Instance().m_iLoginPurpose = 0;
}

// Codes as on the title strip: 1 minimises, 0 closes, others are ignored. AppLoginDlg does not use
// the number sent with the close signal.
void AppLoginWgt::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 1)
        emit loginWgtSignalMinimize();
    else if (iBtnType == 0)
        emit loginWgtSignalClose(2);
}

void AppLoginWgt::on_backButton_clicked()
{
    // Kept in a local because the signal carries a bare pointer into it, valid until this slot
    // returns.
    const QByteArray account = m_pAccountEdit->text().toLatin1();
    emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_ACCOUNT_BACK_TO_STARTUP, const_cast<char*>(account.constData()));
    CGlobal::Instance().m_iLoginPurpose = 0;
}

void AppLoginWgt::on_switchLoginButton_mac_clicked()
{
    emit loginWgtSignalSwitchToQrCode();
}

void AppLoginWgt::on_forgetPasswordButton_clicked()
{
    emit loginWgtSignalForgetPassword();
}

// The button is checkable, so checked is its state after the click: on shows the password as plain
// text.
void AppLoginWgt::on_showPassword_clicked(bool checked)
{
    m_pPasswordEdit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void AppLoginWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pAccountEdit->setFocus();
    m_pLineAfterAccount->move(m_pLineAfterAccount->x(), m_pAccountEdit->y() + m_pAccountEdit->height() + 7);
    m_pLineAfterPassword->move(m_pLineAfterPassword->x(), m_pPasswordEdit->y() + m_pPasswordEdit->height() + 7);
}

void AppLoginWgt::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hide made by the program, such as the switch to the QR code page, ends this page's claim
    // to a lockout answer; minimising the window does not.
    if (!event->spontaneous())
        m_bAsked = false;
    // A password the user did not ask to remember leaves with the user: the
    // page met again later (another log-in, another user) must not hold it.
    // A minimised window is no leaving.
    if (!event->spontaneous() && !m_pKeepLogin->isChecked())
        m_pPasswordEdit->clear();
}

// Handles the two watched widgets and then returns the base result, so the events still reach
// them.
bool AppLoginWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPasswordEdit && event->type() == QEvent::MouseButtonRelease)
        PlatformOperateMac::SwitchInputToEN();
    else if (watched == m_pLabelBack && event->type() == QEvent::MouseButtonPress)
        on_backButton_clicked();
    return QWidget::eventFilter(watched, event);
}

// Stacks both pages at the same place and size, with the QR code page hidden at first. The pages
// emit their own signals, which are turned here into host messages, page switches or the exit.
AppLoginDlg::AppLoginDlg(QWidget* parent) : QDialog(parent)
{
    LoginPageParts::initResources();
    setObjectName(QStringLiteral("AppLoginDlg"));
    setFixedSize(340, 520);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("centralFrame"));
    frame->setGeometry(0, 0, 340, 520);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    GenerateResources(this, QStringLiteral(":/qss/applogindlg.qss"));

    m_pLoginWgt = new AppLoginWgt(this);
    m_pLoginWgt->setGeometry(0, 0, 340, 520);
    m_pQRCodeWgt = new AppQRCodeWgt(this);
    m_pQRCodeWgt->setGeometry(0, 0, 340, 520);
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
            [] { emit QGlobalData::Instance().sigAppUIMsg(APP_MSG_FETCH_PWD_FROM_ACCOUNT, nullptr); });
}

// Returns to the account form whichever page was showing, with its fields reloaded before it
// appears.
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

// Hands the result to the page on show. isVisible() is false for both once the dialog itself is
// hidden, so this has to be called before hiding it, or the account is not saved.
void AppLoginDlg::handleLoginSuccess()
{
    if (m_pLoginWgt->isVisible())
        m_pLoginWgt->handleLoginSuccess();
    else if (m_pQRCodeWgt->isVisible())
        m_pQRCodeWgt->handleLoginSuccess();
}

// Hiding the form runs its hideEvent, which clears a password that was not to be remembered.
void AppLoginDlg::switchToQrCode()
{
    m_pLoginWgt->hide();
    m_pQRCodeWgt->show();
}

// Shows the form with the fields it still has; the saved accounts are not reloaded.
void AppLoginDlg::switchToLogin()
{
    m_pQRCodeWgt->hide();
    m_pLoginWgt->show();
}

void AppLoginDlg::on_close()
{
    qInfo("[APP]AppLoginDlg::on_close");
    QGlobalData::AppHandleExit();
}

// Asks for the exit through on_close and refuses the close event, so the window does not disappear
// by itself first.
void AppLoginDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    on_close();
    event->ignore();
}

void AppLoginDlg::keyPressEvent(QKeyEvent* event)
{
    // A page never closes itself: Escape must not hide the frame.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
