/*
 * Lets the user type a nickname and closes with Accepted only if NicknameCheck takes it; otherwise
 * a tip is shown and the dialog stays open. The opener calls SetNickname before running it and
 * GetNickname afterwards, while the dialog still exists. Nothing is sent to the library from here.
 */
#include "MainUI/MainUiProfileModifyNicknameDlg.h"

#include "QGlobalFunc.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
// Agrees with the validator's pattern, one first character plus up to 29 more; the two have to
// change together.
constexpr int kNicknameMaxLength = 30;

QLabel* makeNicknameLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}
} // namespace

MainUiProfileModifyNicknameDlg::MainUiProfileModifyNicknameDlg(QWidget* parent)
    : ProfileDialogBase(parent, "MainUiProfileModifyNicknameDlg", "nicknameCentralFrame", QSize(400, 220),
                        QStringLiteral(":/qss/mainuiprofilemodifynicknamedlg.qss"))
{
    setWindowTitle(QStringLiteral("账号昵称"));
    makeNicknameLabel(frame(), "mainLabel", QStringLiteral("账号昵称"), QRect(29, 30, 342, 24));
    makeNicknameLabel(frame(), "nicknameLabel", QStringLiteral("请输入新的账号昵称"), QRect(29, 66, 342, 20));
    m_pEdit = makeEdit("nickNameEdit", QString(), QRect(29, 96, 342, 32));
    // A first character that is no blank, then up to 29 without / < > ".
    m_pEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\S[^/<>\"]{0,29}")), m_pEdit));
    m_pEdit->setMaxLength(kNicknameMaxLength);
    m_pCancelButton = makeButton("cancelButton", QStringLiteral("取消"), QRect(195, 161, 78, 32));
    m_pAcceptButton = makeButton("acceptButton", QStringLiteral("确定"), QRect(285, 160, 80, 34));
    auto* close = makeButton("closeButton", QString(), QRect(370, 10, 20, 20));
    close->hide();
    raiseTitle();

    connect(m_pAcceptButton, &QPushButton::clicked, this, &MainUiProfileModifyNicknameDlg::on_acceptButton_clicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &MainUiProfileModifyNicknameDlg::on_cancelButton_clicked);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The dialog filters its own events so that eventFilter gets Return before QDialog's key
    // handling does.
    installEventFilter(this);
}

void MainUiProfileModifyNicknameDlg::SetNickname(const QString& qstrNickname)
{
    // Trimmed because the validator takes no blank as first character, so a name with a leading
    // blank would start out as invalid input.
    m_pEdit->setText(qstrNickname.trimmed());
}

// The pattern allows blanks after the first character, so a trailing one can be typed; "Li " is
// returned as "Li".
QString MainUiProfileModifyNicknameDlg::GetNickname() const { return m_pEdit->text().trimmed(); }

void MainUiProfileModifyNicknameDlg::on_acceptButton_clicked()
{
    // The validator only limits what can be typed; an empty edit, for example, gets this far, so
    // the full check happens here.
    if (NicknameCheck(m_pEdit->text())) {
        accept();
        return;
    }
    qInfo() << "[APP]MainUiProfileModifyNicknameDlg nickname refused, length:" << m_pEdit->text().size();
    showTip(QStringLiteral("账号长度为1-10个汉字或3-30个英文字母，且不能包含<> / 和空格等特殊字符"));
}

void MainUiProfileModifyNicknameDlg::on_cancelButton_clicked() { reject(); }

bool MainUiProfileModifyNicknameDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Return, also passed up from the edit, confirms as the OK button does.
    if (watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Goes through the button, so keyboard and mouse share one path and a disabled button
            // would block both.
            m_pAcceptButton->click();
            // Stops the event here; otherwise QDialog would handle Return as well and could press
            // its default button.
            return true;
        }
    }
    return ProfileDialogBase::eventFilter(watched, event);
}
