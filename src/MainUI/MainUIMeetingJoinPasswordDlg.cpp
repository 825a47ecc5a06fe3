/*
 * Asks for a meeting password in a modal dialog and ends with 1 on confirm or 0 on cancel and
 * close. The caller reads the input with GetPwd() after a result of 1. The allowed length comes
 * from the signalling configuration once, at construction. Cancel and close share decline(), which
 * in the chat-embedded edition also schedules the end of the application.
 */
#include "MainUI/MainUIMeetingJoinPasswordDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "MainUI/MainUiResources.h"
#include "HubFont.h"
#include "QGlobalDataProcess.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

namespace {
constexpr char kTipIcon[] = ":/Image/video/tishi_2x.png";
}

MainUIMeetingJoinPasswordDlg::MainUIMeetingJoinPasswordDlg(QWidget* parent) : QDialog(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUIMeetingJoinPasswordDlg"));
    // The window is its card: a margin beside it would show the window's ground.
    setFixedSize(400, 220);
    setModal(true);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setGeometry(0, 0, 400, 220);
    m_pFrame->setFixedSize(400, 220);

    auto* title = new QLabel(QStringLiteral("入会密码"), m_pFrame);
    title->setObjectName(QStringLiteral("lblPassword"));
    title->setGeometry(20, 20, 64, 22);
    auto* prompt = new QLabel(QStringLiteral("请输入会议密码"), m_pFrame);
    prompt->setObjectName(QStringLiteral("lblInputPsw"));
    prompt->setGeometry(20, 58, 98, 20);

    m_pEditPwd = new QLineEdit(m_pFrame);
    m_pEditPwd->setObjectName(QStringLiteral("lePassword"));
    m_pEditPwd->setGeometry(20, 84, 360, 34);
    m_pEditPwd->setEchoMode(QLineEdit::Password);
    m_pEditPwd->setPlaceholderText(QStringLiteral("请输入4~6位数字密码"));

    m_pBtnCancel = new QPushButton(QStringLiteral("取消"), m_pFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("pbCancel"));
    // Neither button takes the focus, so the keyboard stays with the password field while the
    // mouse is used.
    m_pBtnCancel->setFocusPolicy(Qt::NoFocus);
    m_pBtnCancel->setAutoDefault(true);
    m_pBtnCancel->setFixedSize(80, 34);
    m_pBtnConfirm = new QPushButton(QStringLiteral("确定"), m_pFrame);
    m_pBtnConfirm->setObjectName(QStringLiteral("pbConfirm"));
    m_pBtnConfirm->setFocusPolicy(Qt::NoFocus);
    // Being the default button, it is the one the Enter key presses in the dialog.
    m_pBtnConfirm->setDefault(true);
    m_pBtnConfirm->setFixedSize(80, 34);
    m_pBtnClose = new QPushButton(m_pFrame);
    m_pBtnClose->setObjectName(QStringLiteral("closeButton"));
    m_pBtnClose->setFlat(true);
    m_pBtnClose->setGeometry(360, 20, 20, 20);
    m_pBtnClose->setIcon(QIcon(QStringLiteral(":/Image/login/guanbi copy 2_2x.svg")));

    // The kind first: window flags changed after the style sheet restyle the whole dialog.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 4);
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetingjoinpassworddlg.qss"));

    setWindowTitle(QStringLiteral("入会密码"));

    // Keeps anything but digits from being typed. Fewer than six digits count as an unfinished
    // entry, which the validator still lets stand; the confirm slot does not ask it and only tests
    // for an empty field.
    m_pEditPwd->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{6}")), m_pEditPwd));
    // Turns off the native macOS focus ring, which would be drawn around the styled field.
    m_pEditPwd->setAttribute(Qt::WA_MacShowFocusRect, false);
    const QString rule = CGlobal::Instance().GetSignalSysCfgPwdLimit();
    // Only the exact value "2" allows six digits; any other value, an empty one included, gives
    // four.
    m_pEditPwd->setMaxLength(rule == QLatin1String("2") ? 6 : 4);
    m_pEditPwd->setPlaceholderText(QStringLiteral("请输入密码"));

    // Centres the two buttons as a pair. If RealSize returns its argument, x is (400 - 80 - 80 -
    // 12) / 2 = 114 and y is 220 - 34 - 20 = 166; confirm then starts at 206 and ends at 286,
    // again 114 from the edge.
    const int x = (m_pFrame->width() - m_pBtnCancel->width() - m_pBtnConfirm->width() - QGlobalFunc::RealSize(12)) / 2;
    const int y = m_pFrame->height() - m_pBtnCancel->height() - QGlobalFunc::RealSize(20);
    m_pBtnCancel->move(x, y);
    m_pBtnConfirm->move(x + m_pBtnCancel->width() + 12, y);

    connect(m_pBtnConfirm, &QPushButton::clicked, this, &MainUIMeetingJoinPasswordDlg::on_pbConfirm_clicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &MainUIMeetingJoinPasswordDlg::on_pbCancel_clicked);
    connect(m_pBtnClose, &QPushButton::clicked, this, &MainUIMeetingJoinPasswordDlg::on_closeButton_clicked);
}

MainUIMeetingJoinPasswordDlg::~MainUIMeetingJoinPasswordDlg() = default;

// Returns the field as it stands, untrimmed; the text survives done(), which only hides the
// dialog.
QString MainUIMeetingJoinPasswordDlg::GetPwd() const { return m_pEditPwd->text(); }

void MainUIMeetingJoinPasswordDlg::on_pbConfirm_clicked()
{
    // An empty password keeps the dialog open with a toast, so a result of 1 means that there is
    // some input.
    if (m_pEditPwd->text().trimmed().isEmpty()) {
        Toast::showTip(QStringLiteral("请输入会议密码"), nullptr, QLatin1String(kTipIcon), 3000);
        return;
    }
    done(1);
}

void MainUIMeetingJoinPasswordDlg::on_pbCancel_clicked() { decline(); }

void MainUIMeetingJoinPasswordDlg::on_closeButton_clicked() { decline(); }

void MainUIMeetingJoinPasswordDlg::decline()
{
    // The dialog ends first, so a caller waiting in exec() gets its 0 before the delayed exit
    // takes effect.
    done(0);
    // The chat-embedded edition has nothing to return to.
    if (CGlobal::Instance().IsZelChatMeeting())
        QGlobalDataProcess::Instance().Delay2ExitApp(1200);
}
