#include "MainUI/MainUIMeetingStartWgt.h"

#include "Controller/MeetingController.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MainUIMeetingStartWgt::MainUIMeetingStartWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUIMeetingStartWgt"));
    auto* layout = new QVBoxLayout(this);
    m_pLabelName = new QLabel(this);
    m_pLabelName->setObjectName(QStringLiteral("labelUserName"));
    m_pLabelName->setAlignment(Qt::AlignCenter);
    m_pBtnQuick = new QPushButton(QStringLiteral("快速会议"), this);
    m_pBtnQuick->setObjectName(QStringLiteral("pushButtonQuickMeeting"));
    m_pEditNumber = new QLineEdit(this);
    m_pEditNumber->setObjectName(QStringLiteral("lineEditMeetingNumber"));
    m_pEditNumber->setPlaceholderText(QStringLiteral("会议号"));
    m_pBtnJoin = new QPushButton(QStringLiteral("加入会议"), this);
    m_pBtnJoin->setObjectName(QStringLiteral("pushButtonJoinMeeting"));

    auto* joinRow = new QHBoxLayout;
    joinRow->addWidget(m_pEditNumber);
    joinRow->addWidget(m_pBtnJoin);
    layout->addStretch();
    layout->addWidget(m_pLabelName);
    layout->addWidget(m_pBtnQuick);
    layout->addLayout(joinRow);
    layout->addStretch();

    connect(m_pBtnQuick, &QPushButton::clicked, this, &MainUIMeetingStartWgt::onQuickMeeting);
    connect(m_pBtnJoin, &QPushButton::clicked, this, &MainUIMeetingStartWgt::onJoinMeeting);
}

QString MainUIMeetingStartWgt::JoinName()
{
    const QString name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    return name.isEmpty() ? QStringLiteral("电脑用户") : name;
}

QString MainUIMeetingStartWgt::userNameText() const
{
    return m_pLabelName->text();
}

void MainUIMeetingStartWgt::UpdateUserInfo()
{
    m_pLabelName->setText(JoinName());
}

void MainUIMeetingStartWgt::onQuickMeeting()
{
    qInfo("[APP]MainUIMeetingStartWgt quick meeting");
    MeetingController::Instance()->StartMeeting(JoinName(), QString(), GetMeetingScope(), window(), false, false);
}

void MainUIMeetingStartWgt::onJoinMeeting()
{
    const QString number = m_pEditNumber->text().trimmed();
    qInfo() << "[APP]MainUIMeetingStartWgt join meeting, number:" << number;
    MeetingController::Instance()->JoinMeeting(JoinName(), number, false, false, window());
}
