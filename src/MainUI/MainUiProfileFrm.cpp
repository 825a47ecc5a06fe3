/*
 * Builds a fixed-size card of account actions, fills it from the account helper whenever it is
 * shown, and turns clicks into modal dialogs, a log-out or the deletion flow. Clicks only start
 * the work: outcomes come back later as library messages or SDKSignal signals, whose handlers
 * refresh the card or carry the flow on. The dialogs run through runModal, which brackets a nested
 * event loop with the gray-window signals. The card can be destroyed inside that loop, so code
 * after runModal touches the card's members only once it knows the card still exists.
 */
#include "MainUI/MainUiProfileFrm.h"

#include "Common/LibraryMessages.h"
#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LogMask.h"
#include "Common/ModalRunner.h"
#include "Component/WindowKind.h"
#include "Dialog/mainui_confirm.h"
#include "MainUI/MainUiProfileModifyNicknameDlg.h"
#include "MainUI/MainUiProfileModifyPasswordDlg.h"
#include "MainUI/MainUiProfileUnRegister.h"
#include "MainUI/MainUiProfileUnRegisterConfirm.h"
#include "MainUI/ProfileResources.h"
#include "MainUI/mainuiprofilemodifyphonedlg.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"
#include "ZelSignalListener.h"

#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
// The rows inside the card are placed by hand against these sizes: a row spans x 14 to 169,
// leaving 10 pixels on the right, and the last one ends at 193 + 36 = 229, leaving 6 below.
// Changing a height here means moving the rows in buildForm too.
constexpr int kCardWidth = 180;
constexpr int kCardHeight = 235;
constexpr int kRowLeft = 14;
constexpr int kRowWidth = 156;
// Compared with the account's nickname in UpdateUserInfo: this text standing in the nickname field
// counts as having no name.
const QString kNotLoggedIn = QStringLiteral("未登录");

QPushButton* makeCardButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click must not take the focus from the card: losing it hides the card.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* makeCardLine(QWidget* parent, const char* name, int y)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(kRowLeft, y, kRowWidth, 1);
    return line;
}
} // namespace

MainUiProfileFrm::MainUiProfileFrm(QWidget* parent) : QWidget(parent)
{
    ProfileResources::init();
    setObjectName(QStringLiteral("MainUiProfileFrm"));
    setWindowTitle(QStringLiteral("个人资料"));
    // Must precede the connects below, because the button pointers are null until the form is
    // built.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Menu, QString(), {}, 4);
    // Without a focus policy the card could not take the focus on a click, and the FocusOut that
    // eventFilter reports depends on having had it.
    setFocusPolicy(Qt::StrongFocus);
    GenerateResources(this, QStringLiteral(":/qss/mainuiprofilefrm.qss"));
    // The card filters its own events, so eventFilter sees them before the ordinary handlers do. A
    // press on the bare frame arrives as well, since the frame leaves it unhandled and Qt passes
    // it up to the card.
    installEventFilter(this);

    connect(m_pNicknameButton, &QPushButton::clicked, this, &MainUiProfileFrm::on_nicknameButton_clicked);
    connect(m_pModifyPhoneButton, &QPushButton::clicked, this, &MainUiProfileFrm::on_modifyPhoneNumberButton_clicked);
    connect(m_pModifyPasswordButton, &QPushButton::clicked, this, &MainUiProfileFrm::on_modifyPasswordButton_clicked);
    connect(m_pLogoutButton, &QPushButton::clicked, this, &MainUiProfileFrm::on_logoutButton_clicked);
    // Only asks whether deletion is allowed; the dialogs start in onAccountAllocDelete when
    // sigAccountAllocDelete arrives.
    connect(m_pUnregisterButton, &QPushButton::clicked, this,
            [] { CZelAccountHelper::GetInstance()->CheckAllowDeleteAccount(); });
    LibraryMessages::subscribe(this, &MainUiProfileFrm::on_middleLayerPostMsg);
    connect(SDKSignal::Get(), &SDKSignal::sigAccountAllocDelete, this, &MainUiProfileFrm::onAccountAllocDelete);
    hide();
}

void MainUiProfileFrm::buildForm()
{
    setFixedSize(kCardWidth, kCardHeight);
    m_pCentralFrame = new QFrame(this);
    m_pCentralFrame->setObjectName(QStringLiteral("centralFrame"));
    m_pCentralFrame->setGeometry(0, 0, kCardWidth, kCardHeight);

    m_pNicknameButton =
        makeCardButton(m_pCentralFrame, "nicknameButton", QStringLiteral("修改名字"), QRect(kRowLeft, 14, kRowWidth, 24));
    // Holds the company, not the nickname: UpdateUserInfo writes the nickname on the button above
    // and the company here.
    m_pNicknameLabel = new QLabel(m_pCentralFrame);
    m_pNicknameLabel->setObjectName(QStringLiteral("nicknameLabel"));
    m_pNicknameLabel->setGeometry(kRowLeft, 40, kRowWidth, 18);
    // The text comes from account data, so markup in it must appear as typed and not be rendered.
    m_pNicknameLabel->setTextFormat(Qt::PlainText);
    m_pNicknameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pLineAfterName = makeCardLine(m_pCentralFrame, "lineAfterName", 66);
    m_pModifyPhoneButton = makeCardButton(m_pCentralFrame, "modifyPhoneNumberButton", QStringLiteral("修改手机号"),
                                          QRect(kRowLeft, 74, kRowWidth, 36));
    m_pModifyPasswordButton = makeCardButton(m_pCentralFrame, "modifyPasswordButton", QStringLiteral("修改密码"),
                                             QRect(kRowLeft, 110, kRowWidth, 36));
    m_pUnregisterButton = makeCardButton(m_pCentralFrame, "unregisterButton", QStringLiteral("注销账号"),
                                         QRect(kRowLeft, 146, kRowWidth, 36));
    m_pLineAfterPassword = makeCardLine(m_pCentralFrame, "lineAfterPassword", 188);
    m_pLogoutButton = makeCardButton(m_pCentralFrame, "logoutButton", QStringLiteral("退出登录"),
                                     QRect(kRowLeft, 193, kRowWidth, 36));
}

QString MainUiProfileFrm::elidedFor(const QWidget* target, const QString& text) const
{
    // Measures with the target's width and font at the moment of the call, so the result does not
    // follow a later resize or font change; the text has to be set again then.
    return GetDisplayShortStr(text, target->width(), target->font());
}

void MainUiProfileFrm::UpdateUserInfo()
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const QString qstrCompany = QString::fromStdString(CZelSignalHelper::GetInstance()->GetCompany());
    const QString qstrNickName = QString::fromStdString(account->GetNickName());
    const bool bLogon = account->IsUserLogon();
    // The company is shown only together with a real nickname; otherwise both fields are emptied,
    // which also removes the previous user's data after a log-out.
    if (!qstrNickName.isEmpty() && qstrNickName != kNotLoggedIn) {
        m_pNicknameButton->setText(elidedFor(m_pNicknameButton, qstrNickName));
        m_pNicknameLabel->setText(elidedFor(m_pNicknameLabel, qstrCompany.trimmed()));
    } else {
        m_pNicknameButton->setText(QString());
        m_pNicknameLabel->setText(QString());
    }
    // An empty phone number means "bind" only for a logged-on user. Logged out, the number is
    // empty too, but the entry keeps its "modify" wording.
    const bool bNoPhone = bLogon && account->GetPhone().empty();
    m_pModifyPhoneButton->setText(bNoPhone ? QStringLiteral("绑定手机号") : QStringLiteral("修改手机号"));
}

void MainUiProfileFrm::showEvent(QShowEvent* event)
{
    // Refreshes before the card appears, so changes made while it was hidden need no update of
    // their own.
    UpdateUserInfo();
    QWidget::showEvent(event);
}

bool MainUiProfileFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::FocusOut) {
            // Only announces the loss of focus; hiding is left to whoever is connected to the
            // signal.
            emit sigFocusOutHide();
        } else if (event->type() == QEvent::MouseButtonPress) {
            // The log-out row reaches across the card: a press in the margin
            // beside the button logs out too.
            const QPoint pos = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos());
            // The button is a child of the central frame, so its corner has to be mapped into the
            // card's coordinates before it is compared with pos.
            const QPoint corner = m_pLogoutButton->mapTo(this, QPoint(0, 0));
            // With the layout of buildForm this is x 14 to 193 and y 193 to 226. Beside the
            // button, which ends at x 169, it covers the strip up to the card's right edge: a
            // press at (175, 200) logs out, one at (5, 200) does not.
            const QRect row(corner.x(), corner.y(), width(), m_pLogoutButton->height() - 2);
            if (row.contains(pos)) {
                on_logoutButton_clicked();
                // Consumes the press. One on the button itself is accepted there and comes through
                // clicked instead, so a single press does not log out twice.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainUiProfileFrm::on_logoutButton_clicked()
{
    qInfo("[APP]User Click CAccountSettingDlg::OnBnClickedButtonLogout");
    CGlobal::Instance(false).saveLoginDatas(std::string());
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
    // Hides at once without waiting for the outcome; clearing the texts and telling the rest of
    // the program happen when WM_LOGOUT_SUCCESS arrives.
    hide();
}

void MainUiProfileFrm::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    switch (msg) {
    case WM_LOGOUT_SUCCESS:
        qInfo("[APP]MainUiProfileFrm::on_middleLayerPostMsg,WM_LOGOUT_SUCCESS");
        // Runs for a log-out started anywhere, not just from this card. The card is refreshed
        // before the signal goes out, so receivers that look at it find the new state.
        UpdateUserInfo();
        emit profileFrmSignalLogout();
        QGlobalData::Instance().ResetGetContactListTag();
        close();
        break;
    case WM_MODIFY_NICKNAME_SUCCESS:
        // Only wParam 1 counts as a changed name; with another value the button keeps its text and
        // sigModifyNameSuccess is not sent.
        if (wParam != 1) {
            qInfo() << "[APP]MainUiProfileFrm nickname change not accepted, wParam:" << wParam;
            break;
        }
        // The message carries no name, so the new one is read back from the account helper.
        m_pNicknameButton->setText(
            elidedFor(m_pNicknameButton, QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName())));
        emit QGlobalDataSignals::Instance().sigModifyNameSuccess();
        break;
    default:
        break;
    }
}

// ---- editors ---------------------------------------------------------------

bool MainUiProfileFrm::runModal(QDialog* dialog, int* pResult)
{
    // exec spins a nested event loop in which the card may be deleted; the guarded pointer turns
    // null then, while "this" would dangle.
    QPointer<MainUiProfileFrm> self(this);
    emit profileFrmSignalGrayWindow();
    const int iResult = ModalRunner::exec(dialog);
    // Written before the check on self, so the caller gets the dialog's result even when false is
    // returned.
    if (pResult)
        *pResult = iResult;
    if (!self)
        return false;
    emit profileFrmSignalDisableGrayWindow();
    return true;
}

void MainUiProfileFrm::on_nicknameButton_clicked()
{
    // Hidden first so that the card does not stay open beside the modal editor.
    hide();
    // Created without a parent: the dialog outlives a card destroyed during exec, and so it has to
    // be deleted by hand below.
    auto* dlg = new MainUiProfileModifyNicknameDlg(nullptr);
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    dlg->SetNickname(QString::fromStdString(account->GetNickName()));
    int iResult = QDialog::Rejected;
    // The return value can be ignored because everything after it works on locals and the account
    // helper, not on the card's members.
    runModal(dlg, &iResult);
    if (iResult == QDialog::Accepted) {
        const QString qstrNickname = dlg->GetNickname();
        // An unchanged name sends no request: with "Li" stored, typing "Li " gives "Li" after
        // trimming and nothing happens. For a real change the card is updated by
        // WM_MODIFY_NICKNAME_SUCCESS, not here.
        if (qstrNickname != QString::fromStdString(account->GetNickName()))
            account->SetUserInfoV2(qstrNickname.toStdString());
    }
    delete dlg;
}

void MainUiProfileFrm::on_modifyPhoneNumberButton_clicked()
{
    hide();
    auto* dlg = new mainuiprofilemodifyphonedlg(nullptr);
    runModal(dlg, nullptr);
    delete dlg;
}

void MainUiProfileFrm::on_modifyPasswordButton_clicked()
{
    hide();
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    // Changing the password needs a checked phone number. Without one the user is asked first, and
    // accepting leads to the phone editor instead; the password editor is not opened afterwards.
    if (account->IsMobilePhoneChecked()) {
        auto* dlg = new MainUiProfileModifyPasswordDlg(nullptr);
        dlg->SetPhoneNumber(QString::fromStdString(account->GetPhone()));
        runModal(dlg, nullptr);
        delete dlg;
        return;
    }
    auto* confirm = new mainui_confirm(nullptr);
    int iResult = QDialog::Rejected;
    const bool bAlive = runModal(confirm, &iResult);
    delete confirm;
    // bAlive is tested first because the next call is a member function and must not run on a
    // destroyed card.
    if (bAlive && iResult == QDialog::Accepted)
        on_modifyPhoneNumberButton_clicked();
}

// ---- deregistration --------------------------------------------------------

void MainUiProfileFrm::onAccountAllocDelete(const QString& qstrCode)
{
    // The dialogs below run inside this slot: a second hand-over meanwhile
    // would start a second flow inside the first.
    if (m_bDeregistering) {
        qInfo("[APP]MainUiProfileFrm sigAccountAllocDelete during a running deregistration: ignored");
        return;
    }
    // Kept in a member because runDeregistration hands it to the confirmation dialog only after
    // the verification dialog has closed.
    m_qstrAccountDelConfirmCode = qstrCode;
    qInfo().noquote() << "[APP]m_qstrAccountDelConfirmCode:" << LogMask::secret(qstrCode);
    const QString qstrPhone = QString::fromStdString(CZelAccountHelper::GetInstance()->GetPhone());
    hide();
    qInfo().noquote() << "[APP]qstrPhone:" << LogMask::secret(qstrPhone)
                      << ",m_qstrAccountDelConfirmCode:" << LogMask::secret(qstrCode);
    m_bDeregistering = true;
    // Same guard as in runModal: the flow may end with the card gone, and resetting the flag would
    // then write into freed memory.
    QPointer<MainUiProfileFrm> self(this);
    runDeregistration(qstrPhone);
    if (self)
        m_bDeregistering = false;
}

void MainUiProfileFrm::runDeregistration(const QString& qstrPhone)
{
    // Taken once, so both dialogs are centred on the same rectangle even if the main window moves
    // in between.
    const QRect host = hostGeometry();
    auto centre = [&host](QWidget* dialog) {
        // For a host at (100, 50) sized 1000 x 640 and a dialog of 400 x 240 this gives x = 100 +
        // 300 = 400 and y = 50 + 200 = 250. The dialog must already have its final size.
        dialog->move(host.x() + (host.width() - dialog->width()) / 2,
                     host.y() + (host.height() - dialog->height()) / 2);
    };
    // Without a phone number there is nowhere to send a code, so the flow goes straight to the
    // confirmation.
    if (!qstrPhone.isEmpty()) {
        auto* verify = new MainUiProfileUnRegister(nullptr);
        centre(verify);
        int iResult = 0;
        const bool bAlive = runModal(verify, &iResult);
        delete verify;
        // Anything but Verified ends the flow. A destroyed card must end it too, because the
        // confirmation code read below is a member.
        if (!bAlive || iResult != MainUiProfileUnRegister::Verified)
            return;
    }
    auto* confirm = new MainUiProfileUnRegisterConfirm(nullptr);
    confirm->SetConfirmCode(m_qstrAccountDelConfirmCode);
    centre(confirm);
    runModal(confirm, nullptr);
    delete confirm;
}

QRect MainUiProfileFrm::hostGeometry() const
{
    if (QWidget* parent = parentWidget())
        return parent->window()->frameGeometry();
    // Used when the card has no parent; the available area leaves out space reserved by the
    // system, such as a taskbar.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
