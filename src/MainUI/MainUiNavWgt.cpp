#include "MainUI/MainUiNavWgt.h"

#include "MainUI/MainUiNavWgtButton.h"
#include "MainUI/MainUiResources.h"
#include "ZelAccountHelper.h"

#include <QPushButton>

MainUiNavWgt::MainUiNavWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUiNavWgt"));
    setFixedSize(64, 600);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MainUiNavWgt{background:#3F4454;border-top-left-radius:8px;"
                                 "border-bottom-left-radius:8px;}"
                                 "#profileButton{background:#5998FF;color:#FFFFFF;border-radius:18px;"
                                 "font-size:14px;}"
                                 "#profileButton:checked{border:2px solid #FFFFFF;}"));

    m_pProfileBtn = new QPushButton(this);
    m_pProfileBtn->setObjectName(QStringLiteral("profileButton"));
    m_pProfileBtn->setCheckable(true);
    m_pProfileBtn->setGeometry(14, 40, 36, 36);
    m_pProfileBtn->setFocusPolicy(Qt::NoFocus);

    m_pMeetingBtn = new MainUiNavWgtButton(this);
    m_pMeetingBtn->setObjectName(QStringLiteral("meetingButton2"));
    m_pMeetingBtn->setGeometry(0, 100, 64, 64);
    m_pMeetingBtn->SetButtonParam(QStringLiteral(":/Image/MainSettings/MainUiMeetingOn2.svg"),
                                  QStringLiteral(":/Image/MainSettings/MainUiMeetingNormal2.svg"),
                                  QStringLiteral("会议"));
    m_pSettingBtn = new MainUiNavWgtButton(this);
    m_pSettingBtn->setObjectName(QStringLiteral("settingButton"));
    m_pSettingBtn->setGeometry(0, 164, 64, 64);
    m_pSettingBtn->SetButtonParam(QStringLiteral(":/Image/MainSettings/MainUiSettingsOn2.svg"),
                                  QStringLiteral(":/Image/MainSettings/MainUiSettingsNormal2.svg"),
                                  QStringLiteral("设置"));

    connect(m_pProfileBtn, &QPushButton::clicked, this, [this] { emit sigNavButtonClicked(0); });
    connect(m_pMeetingBtn, &QPushButton::clicked, this, &MainUiNavWgt::on_meetingButton2_clicked);
    connect(m_pSettingBtn, &QPushButton::clicked, this, &MainUiNavWgt::on_settingButton_clicked);
    updateUserHead();
}

void MainUiNavWgt::setSelectMeeting()
{
    m_pMeetingBtn->SetButtonPress(true);
    m_pSettingBtn->SetButtonPress(false);
}

bool MainUiNavWgt::isProfileChecked() const { return m_pProfileBtn->isChecked(); }

void MainUiNavWgt::setProfileChecked(bool bChecked)
{
    const QSignalBlocker blocker(m_pProfileBtn);
    m_pProfileBtn->setChecked(bChecked);
}

void MainUiNavWgt::updateUserHead()
{
    const QString name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    m_pProfileBtn->setText(name.isEmpty() ? QStringLiteral("我") : name.left(1));
}

void MainUiNavWgt::on_meetingButton2_clicked(bool)
{
    setSelectMeeting();
    emit sigNavButtonClicked(1);
}

void MainUiNavWgt::on_settingButton_clicked(bool)
{
    m_pMeetingBtn->SetButtonPress(false);
    m_pSettingBtn->SetButtonPress(true);
    emit sigNavButtonClicked(2);
}
