#include "MainUI/MainUiProfileFrm.h"

#include "ZelMeetingDLL.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUiProfileFrm::MainUiProfileFrm(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("MainUiProfileFrm"));
    // A pop-up of the main window: a tool window, not in the task bar.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MainUiProfileFrm{background:#FFFFFF;border:1px solid #E0E0E0;border-radius:8px;}"
                                 "#labelNickName{font-size:16px;color:#2B2F37;}"
                                 "#pushButtonLogout{font-size:14px;color:#5A5F6A;border:1px solid #E0E0E0;"
                                 "border-radius:4px;min-height:32px;}"));
    resize(240, 120);
    auto* layout = new QVBoxLayout(this);
    m_pLabelNickName = new QLabel(this);
    m_pLabelNickName->setObjectName(QStringLiteral("labelNickName"));
    m_pLabelNickName->setTextFormat(Qt::PlainText);
    layout->addWidget(m_pLabelNickName);
    m_pBtnLogout = new QPushButton(QStringLiteral("退出登录"), this);
    m_pBtnLogout->setObjectName(QStringLiteral("pushButtonLogout"));
    layout->addWidget(m_pBtnLogout);
    connect(m_pBtnLogout, &QPushButton::clicked, this, &MainUiProfileFrm::onLogout);
    hide();
}

void MainUiProfileFrm::UpdateUserInfo()
{
    const QString name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    m_pLabelNickName->setText(
        m_pLabelNickName->fontMetrics().elidedText(name, Qt::ElideRight, qMax(1, width() - 24)));
}

QString MainUiProfileFrm::nickNameText() const
{
    return m_pLabelNickName->text();
}

void MainUiProfileFrm::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        emit sigFocusOutHide();
}

void MainUiProfileFrm::onLogout()
{
    hide();
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
    emit profileFrmSignalLogout();
}
