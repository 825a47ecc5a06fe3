/*
 * Builds a bar 64 pixels wide and turns its clicks into signals for the window, which does the
 * actual switching, minimising and closing. The look of the two page buttons is set here, before
 * their signal goes out, or from outside through the setSelect methods. The avatar is drawn from
 * the account helper's current data at construction, after a rename and shortly after user
 * information arrives.
 */
#include "MainUI/MainUiNavWgt.h"

#include "Component/PushButtonProfile.h"
#include "Component/WidgetMacTitle.h"
#include "MainUI/MainUiNavWgtButton.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalData.h"

#include "SDKSignal.h"
#include "ZelAccountHelper.h"

#include <QDebug>
#include <QFrame>
#include <QPushButton>
#include <QTimer>

MainUiNavWgt::MainUiNavWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUiNavWgt"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(64, 600);
    setFixedWidth(64);
    setAttribute(Qt::WA_StyledBackground);
    // Qt reads eight hex digits as alpha first, so 00 makes this background fully transparent. The
    // visible colour and the rounded left corners come from navFrame.
    setStyleSheet(QStringLiteral("#MainUiNavWgt{\nbackground-color: #003F4454;\nborder:none;\n}"));

    // Created first because Qt stacks siblings in order of creation; the controls made later lie
    // above it.
    m_pNavFrame = new QFrame(this);
    m_pNavFrame->setObjectName(QStringLiteral("navFrame"));
    m_pNavFrame->setGeometry(0, 0, 64, 600);
    m_pNavFrame->setStyleSheet(QStringLiteral("#navFrame{background:#3F4454;border-top-left-radius:8px;"
                                              "border-bottom-left-radius:8px;}"));

    m_pProfileBtn = new PushButtonProfile(this);
    m_pProfileBtn->setObjectName(QStringLiteral("profileButton"));
    m_pProfileBtn->setCheckable(true);
    m_pProfileBtn->setGeometry(14, 42, 36, 36);
    m_pProfileBtn->setFocusPolicy(Qt::NoFocus);
    m_pProfileBtn->setStyleSheet(
        QStringLiteral("#profileButton {\n  border: none;\n  image: url(\":/Image/head-xiugai.png\");\n}"));
    m_pProfileBtn->setHeadIdx(-1);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 110, 64, 260);
    frame->setStyleSheet(QStringLiteral("#frame{border:none;}"));
    m_pMeetingBtn = new MainUiNavWgtButton(frame);
    m_pMeetingBtn->setObjectName(QStringLiteral("meetingButton2"));
    // Positions are relative to the inner frame at y 110, so this button starts at 111 in the bar
    // and the next at 199. The gap between them is 89 - (1 + 58) = 30 pixels.
    m_pMeetingBtn->setGeometry(0, 1, 64, 58);
    m_pMeetingBtn->setCheckable(true);
    m_pMeetingBtn->setFocusPolicy(Qt::NoFocus);
    m_pMeetingBtn->SetButtonParam(QStringLiteral(":/Image/MainSettings/MainUiMeetingOn2.svg"),
                                  QStringLiteral(":/Image/MainSettings/MainUiMeetingNormal2.svg"),
                                  QStringLiteral("会议"));
    m_pSettingBtn = new MainUiNavWgtButton(frame);
    m_pSettingBtn->setObjectName(QStringLiteral("settingButton2"));
    m_pSettingBtn->setGeometry(0, 89, 64, 58);
    m_pSettingBtn->setCheckable(true);
    m_pSettingBtn->setFocusPolicy(Qt::NoFocus);
    m_pSettingBtn->SetButtonParam(QStringLiteral(":/Image/MainSettings/MainUiSettingsOn2.svg"),
                                  QStringLiteral(":/Image/MainSettings/MainUiSettingsNormal2.svg"),
                                  QStringLiteral("设置"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->show();

    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MainUiNavWgt::onMacButton);
    connect(m_pProfileBtn, &QPushButton::clicked, this, &MainUiNavWgt::on_profileButton_clicked);
    connect(m_pMeetingBtn, &QPushButton::clicked, this, &MainUiNavWgt::on_meetingButton2_clicked);
    connect(m_pSettingBtn, &QPushButton::clicked, this, &MainUiNavWgt::on_settingButton2_clicked);
    connect(&QGlobalData::Instance(), &QGlobalData::sigModifyNameSuccess, this, &MainUiNavWgt::updateUserHead);
    // Passing this as context to both the connect and the timer cancels them if the bar is
    // destroyed, so the lambda and the delayed call cannot reach a dead object.
    connect(SDKSignal::Get(), &SDKSignal::sigSignalAccGetUserInfoSuccess, this, [this] {
        qInfo() << "MainUiNavWgt sigSignalAccGetUserInfoSuccess";
        QTimer::singleShot(10, this, &MainUiNavWgt::updateUserHead);
    });
    updateUserHead();
}

void MainUiNavWgt::onMacButton(int iBtnType, QPushButton*)
{
    if (iBtnType == 1)
        emit mySig_Min();
    else if (iBtnType == 0)
        emit mySig_Close();
}

// Sets the painted state and not Qt's checked state, which a click toggles on these checkable
// buttons without changing how they are drawn.
void MainUiNavWgt::setSelectMeeting()
{
    m_pMeetingBtn->SetButtonPress(true);
    m_pSettingBtn->SetButtonPress(false);
}

void MainUiNavWgt::setSelectSetting()
{
    m_pMeetingBtn->SetButtonPress(false);
    m_pSettingBtn->SetButtonPress(true);
}

bool MainUiNavWgt::isProfileChecked() const { return m_pProfileBtn->isChecked(); }

void MainUiNavWgt::setProfileChecked(bool bChecked)
{
    // setChecked would emit toggled; the blocker stops that and restores signals at the end of the
    // scope.
    const QSignalBlocker blocker(m_pProfileBtn);
    m_pProfileBtn->setChecked(bChecked);
}

void MainUiNavWgt::updateUserHead()
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    const int iFaceColor =
        QGlobalData::Instance().GetFaceColorByCustomerID(int(account->GetLoginUserIntCustomerID()), "A", 0);
    const QString nickName = QString::fromStdString(account->GetNickName());
    const QString firstName = QGlobalData::getShortName(nickName);
    // The literal means "not signed in", so that placeholder counts as no user, just like an empty
    // name. Both clear the initials and select picture -1.
    if (!nickName.isEmpty() && nickName != QStringLiteral("未登录")) {
        qInfo() << "[APP]updateUserHead qstrNickName:" << nickName << ",firstName:" << firstName
                << ",iFaceColor:" << iFaceColor;
        m_pProfileBtn->setText(firstName);
        m_pProfileBtn->setHeadIdx(iFaceColor);
    } else {
        m_pProfileBtn->setText(QString());
        m_pProfileBtn->setHeadIdx(-1);
    }
    m_pProfileBtn->update();
}

void MainUiNavWgt::on_profileButton_clicked(bool) { emit sigNavButtonClicked(0); }

void MainUiNavWgt::on_meetingButton2_clicked(bool)
{
    // The look changes before the signal, so a receiver that selects the other button has the last
    // word.
    setSelectMeeting();
    emit sigNavButtonClicked(1);
}

void MainUiNavWgt::on_settingButton2_clicked(bool)
{
    setSelectSetting();
    emit sigNavButtonClicked(2);
}

void MainUiNavWgt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The dark column runs the whole height the window gives the bar.
    m_pNavFrame->resize(width(), height());
}
