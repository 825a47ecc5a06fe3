/*
 * Runs the enterprise log-in form: it checks the account, the password and the agreement box
 * locally, then hands the log-in to CZelAccountHelper. The constructor calls buildForm first,
 * because the validators, filters and later widgets all work on what it creates. A click on the
 * log-in button and the enterKey signal end in the same slot, and m_bLoading, switched by
 * displayLoading, holds back a second request while one runs. Closing, minimising and going back
 * are only reported as messages on the QGlobalData hub, so the host decides what happens to the
 * window. The public entry flags, set from outside, steer the log-in kind and the target of the
 * way back.
 */
#include "Login/appenterprisedlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/WindowIds.h"
#include "Common/utility.h"
#include "Component/KeyReceiver.h"
#include "Component/LoadingWgt.h"
#include "Component/WidgetMacTitle.h"
#include "Login/AppBottomBtn.h"
#include "Login/LoginPageParts.h"
#include "Login/WidgetTexItem.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "ZelAccountHelper.h"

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
const QString kCompanyName = QStringLiteral("Norvane");

// Messages from this page carry no payload, hence the nullptr; the receiver has just the id to go
// by.
void emitUiMsg(int id)
{
    emit QGlobalData::Instance().sigAppUIMsg(id, nullptr);
}
} // namespace

AppEnterpriseDlg::AppEnterpriseDlg(QWidget* parent) : LoginFormPage(parent)
{
    LoginPageParts::initResources();
    buildForm();
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pLoading = new LoadingWgt(this);
    m_pLoading->hide();
    GenerateResources(this, QStringLiteral(":/qss/AppEnterpriseDlg_mac.qss"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &AppEnterpriseDlg::onClickMacBtn);
    // Lets eventFilter see mouse releases on the password field; without it the input source would
    // not be switched there.
    m_pPasswordEdit->installEventFilter(this);

    // The pattern matches any run without white space, the empty one included. Typed or pasted
    // text with a blank in it, such as "ab cd", is refused as a whole.
    const auto noSpace = QRegularExpression(QStringLiteral("[^\\s]*"));
    m_pAccountEdit->setValidator(new QRegularExpressionValidator(noSpace, m_pAccountEdit));
    m_pPasswordEdit->setValidator(new QRegularExpressionValidator(noSpace, m_pPasswordEdit));
    m_pAccountEdit->setMaxLength(60);
    m_pPasswordEdit->setMaxLength(40);
    m_pAccountEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPasswordEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pBtnShowPassword->setFocusPolicy(Qt::NoFocus);

    // Every character counts, wherever it sits: a pasted password is judged whole.
    m_pPasswordGuard = new PasswordCharGuard(m_pPasswordEdit, "AppEnterpriseDlg::slotNameFilter");
    connect(&QGlobalData::Instance(), &QGlobalData::sigLoginSuccess, this, &AppEnterpriseDlg::slotLoginSuccess);

    m_pKeyReceiver = new KeyReceiver(this);
    installEventFilter(m_pKeyReceiver);
    connect(m_pKeyReceiver, &KeyReceiver::enterKey, this, &AppEnterpriseDlg::on_loginButton_clicked);

    m_pTexItem = new WidgetTexItem(this);
    // Places the consent text 2 px right of the box and centres its 20 px height on it. With the
    // box at 40, 374 and 20 by 20 this gives x = 62 and y = 374. It reads the box's geometry, so
    // buildForm must have run.
    m_pTexItem->setGeometry(m_pCheckAgree->x() + m_pCheckAgree->width() + 2,
                            m_pCheckAgree->y() + (m_pCheckAgree->height() - 20) / 2, 250, 20);
    QGlobalData::PrivacyTextSignalProcess(m_pTexItem, this);

    m_pBottom = new AppBottomBtn(1, this);
    // Sits on the lower edge of the page, which works because buildForm has already fixed the
    // height at 520.
    m_pBottom->move(0, height() - m_pBottom->height());
    m_pBottom->show();
    placeTitleRow();
    // Widgets created later stack above earlier siblings, so the title bar is raised last to stay
    // on top and clickable.
    m_pMacTitle->raise();
}

void AppEnterpriseDlg::buildForm()
{
    setObjectName(QStringLiteral("AppEnterpriseDlg"));
    setFixedSize(340, 520);
    // Created before the other widgets and so lies beneath them: they are its siblings, not its
    // children, and would be covered if it came later.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("centralFrame"));
    frame->setGeometry(0, 0, 340, 520);

    buildTitleRow(this, QStringLiteral("企业账号登录"), "labelOALogin", QSize(321, 33));

    auto* labelEnterprise = new QLabel(QStringLiteral("所属企业"), this);
    labelEnterprise->setObjectName(QStringLiteral("labelEnterpaise"));
    labelEnterprise->setGeometry(20, 140, 121, 33);
    auto* labelCompany = new QLabel(kCompanyName, this);
    labelCompany->setObjectName(QStringLiteral("labelCompany"));
    labelCompany->setGeometry(200, 140, 121, 33);

    m_pAccountEdit = new QLineEdit(this);
    m_pAccountEdit->setObjectName(QStringLiteral("accountEdit"));
    m_pAccountEdit->setGeometry(40, 210, 261, 22);
    m_pAccountEdit->setPlaceholderText(QStringLiteral("请输入Norvane邮箱前缀"));
    m_pAccountEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("accountCancelButton"));
    cancel->setGeometry(257, 214, 14, 14);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &AppEnterpriseDlg::on_accountCancelButton_clicked);
    LoginPageParts::makeUnderline(this, "lineAfterAccount", m_pAccountEdit, m_pAccountEdit->x(), 260);

    m_pPasswordEdit = new QLineEdit(this);
    m_pPasswordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_pPasswordEdit->setGeometry(40, 261, 230, 22);
    m_pPasswordEdit->setPlaceholderText(QStringLiteral("请输入Norvane邮箱密码"));
    m_pPasswordEdit->setEchoMode(QLineEdit::Password);
    m_pPasswordEdit->setFocusPolicy(Qt::StrongFocus);
    m_pPasswordEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pBtnShowPassword = new QPushButton(this);
    m_pBtnShowPassword->setObjectName(QStringLiteral("passwordShowButton"));
    m_pBtnShowPassword->setGeometry(276, 259, 24, 24);
    // Being checkable makes clicked carry the new state, which the slot uses to choose between
    // plain and hidden text.
    m_pBtnShowPassword->setCheckable(true);
    connect(m_pBtnShowPassword, &QPushButton::clicked, this, &AppEnterpriseDlg::on_passwordShowButton_clicked);
    LoginPageParts::makeUnderline(this, "lineAfterPassword", m_pPasswordEdit, m_pPasswordEdit->x(), 260);

    m_pBtnLogin = new QPushButton(QStringLiteral("登录"), this);
    m_pBtnLogin->setObjectName(QStringLiteral("loginButton"));
    m_pBtnLogin->setGeometry(40, 320, 260, 44);
    m_pBtnLogin->setFocusPolicy(Qt::NoFocus);
    m_pBtnLogin->setCursor(Qt::PointingHandCursor);
    connect(m_pBtnLogin, &QPushButton::clicked, this, &AppEnterpriseDlg::on_loginButton_clicked);

    m_pCheckAgree = new QCheckBox(this);
    m_pCheckAgree->setObjectName(QStringLiteral("checkBoxAgree"));
    m_pCheckAgree->setGeometry(40, 374, 20, 20);
    m_pCheckAgree->setFocusPolicy(Qt::NoFocus);

    auto* minimize = new QPushButton(this);
    minimize->setObjectName(QStringLiteral("minimizeButton"));
    minimize->setGeometry(288, 12, 16, 16);
    minimize->setFocusPolicy(Qt::NoFocus);
    minimize->hide();
    connect(minimize, &QPushButton::clicked, this, &AppEnterpriseDlg::on_minimizeButton_clicked);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(312, 12, 16, 16);
    close->setFocusPolicy(Qt::NoFocus);
    close->hide();
    connect(close, &QPushButton::clicked, this, &AppEnterpriseDlg::on_closeButton_clicked);

    setTabOrder(m_pAccountEdit, m_pPasswordEdit);
}

// Locks or frees the page for the length of a request. Disabling the dialog disables its children
// too, so neither the fields nor the buttons react. Each call with true needs a later call with
// false, or the page stays locked.
void AppEnterpriseDlg::displayLoading(bool bShow)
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

void AppEnterpriseDlg::handleLoginSuccess()
{
    displayLoading(false);
    // The password of an enterprise account is never stored.
    globalAddPrivateAccount(m_pAccountEdit->text(), QString());
    globalUpdateLastPrivateAccount(m_pAccountEdit->text(), QString());
}

void AppEnterpriseDlg::on_loginButton_clicked()
{
    // Enter while a request runs asks for nothing more.
    if (m_bLoading)
        return;
    const QString qstrAccount = m_pAccountEdit->text();
    const QString qstrPassword = m_pPasswordEdit->text();
    // The checks run in order and the first failure supplies the one notice shown. With an empty
    // account and an unticked box, for example, the user is asked for the account only. An empty
    // notice afterwards means that everything passed.
    QString qstrNotice;
    if (qstrAccount.isEmpty())
        qstrNotice = QStringLiteral("请输入账号");
    else if (!LoginPageParts::isAccountText(qstrAccount))
        qstrNotice = QStringLiteral("账号输入格式有误");
    else if (qstrPassword.isEmpty())
        qstrNotice = QStringLiteral("密码为空");
    else if (!m_pCheckAgree->isChecked())
        qstrNotice = LoginPageParts::agreementNotice();
    if (!qstrNotice.isEmpty()) {
        LoginPageParts::showNotice(this, qstrNotice, -40);
        return;
    }
    // Set before the request goes out, so that another enterKey signal finds m_bLoading true and
    // returns.
    displayLoading(true);
    CGlobal::Instance().m_iSessionCloudType = 2;
    // The first entry flag wins: both set gives 1, only m_bSecondKindEntry gives 2, and neither
    // gives 0.
    const int iKind = m_bPriAccountEntry ? 1 : (m_bSecondKindEntry ? 2 : 0);
    CZelAccountHelper::GetInstance()->LoginV2(qstrAccount.toStdString(), qstrPassword.toStdString(), iKind);
}

void AppEnterpriseDlg::on_passwordShowButton_clicked(bool bCheck)
{
    // Only the display changes; the text in the field stays as typed.
    m_pPasswordEdit->setEchoMode(bCheck ? QLineEdit::Normal : QLineEdit::Password);
}

void AppEnterpriseDlg::on_accountCancelButton_clicked() {}

void AppEnterpriseDlg::on_closeButton_clicked()
{
    emitUiMsg(APP_MSG_APP_CLOSE);
}

void AppEnterpriseDlg::on_minimizeButton_clicked()
{
    emitUiMsg(APP_MSG_MINIMIZE);
}

// The base class's hook for going back; it shares the slot so that both routes use up
// m_bFromSmsPage in the same way.
void AppEnterpriseDlg::goBack()
{
    on_backButton_clicked();
}

void AppEnterpriseDlg::on_backButton_clicked()
{
    qInfo("[APP]AppEnterpriseDlg::on_backButton_clicked");
    if (m_bFromSmsPage) {
        // The flag counts for one return only. It is cleared before the message goes out, so a
        // handler that sets it again during the emit is not overwritten. The next return leads to
        // the startup page unless the flag has been set anew.
        m_bFromSmsPage = false;
        emitUiMsg(APP_MSG_ENTERPRISE_BACK_TO_SMS);
    } else {
        emitUiMsg(APP_MSG_ENTERPRISE_BACK_TO_STARTUP);
    }
}

// Button type 0 closes and 1 minimises; other values are ignored, and maximising is switched off
// in the constructor.
void AppEnterpriseDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        emitUiMsg(APP_MSG_APP_CLOSE);
    else if (iBtnType == 1)
        emitUiMsg(APP_MSG_MINIMIZE);
}

// Runs on the hub's sigLoginSuccess. Clearing both flags makes the next log-in kind 0 unless the
// page is opened with one of them set again.
void AppEnterpriseDlg::slotLoginSuccess()
{
    m_bPriAccountEntry = false;
    m_bSecondKindEntry = false;
}

// Every show starts with the last private account filled in and the password empty, so a password
// typed earlier does not survive hiding and reopening the page.
void AppEnterpriseDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_pAccountEdit->setFocus();
    m_pAccountEdit->setText(globalGetLastPrivateAccount());
    m_pPasswordEdit->clear();
}

// Only watches: the release is still passed to the base class, and its answer decides whether the
// field gets the event.
bool AppEnterpriseDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPasswordEdit && event->type() == QEvent::MouseButtonRelease)
        PlatformOperateMac::SwitchInputToEN();
    return LoginFormPage::eventFilter(watched, event);
}


// An ignored close event keeps the dialog open. Leaving goes through APP_MSG_APP_CLOSE instead,
// which the close slots send to the host.
void AppEnterpriseDlg::closeEvent(QCloseEvent* event)
{
    qInfo("[APP]closeEvent ignore");
    event->ignore();
}
