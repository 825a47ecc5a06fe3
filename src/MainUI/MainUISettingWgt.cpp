#include "MainUI/MainUISettingWgt.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Component/NavBar_SettingWgt.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "GlobalSubtitleData.h"
#include "MainUI/MainUISettingAbout2Wgt.h"
#include "MainUI/MainUISettingAboutFrm.h"
#include "MainUI/MainUISettingFeedbackWgt.h"
#include "MainUI/MainUISettingGeneralFrm.h"
#include "MainUI/MainUISettingStorageWgt.h"
#include "MainUI/MainUISettingVideoWgt.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "MainUI/MainUi_Setting_MeetingRoomWgt.h"
#include "MeetingRoom/Subtitles/MainUiSubtitle.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Left column and header of the window; the pages sit right of and below them.
constexpr int kSettingNavWidth = 184;
constexpr int kSettingHeaderHeight = 28;
constexpr int kSettingNavTop = 40;
constexpr int kSettingNavRow = 51;
constexpr int kRepaintDelayMs = 10;

// Repaints a page shortly after it became current.
void repaintSettingPageSoon(QWidget* page)
{
    QTimer::singleShot(kRepaintDelayMs, page, [page] { page->update(); });
}
} // namespace

MainUISettingWgt::MainUISettingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingWgt"));
    setWindowTitle(QStringLiteral("Form"));
    resize(860, 602);
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingwgt.qss"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    row->addLayout(left);
    row->addLayout(right);
    auto* leftFrame = new QFrame(this);
    leftFrame->setObjectName(QStringLiteral("leftFrame"));
    leftFrame->setFixedSize(kSettingNavWidth, 600);
    leftFrame->setFrameShape(QFrame::StyledPanel);
    leftFrame->setFrameShadow(QFrame::Raised);
    left->addWidget(leftFrame);
    auto* strip = new QWidget(leftFrame);
    strip->setObjectName(QStringLiteral("widget_3"));
    strip->setGeometry(0, 0, kSettingNavWidth, kSettingNavTop);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("settingHeaderWidget"));
    header->setFixedSize(672, kSettingHeaderHeight);
    right->addWidget(header);
    m_pMin = new QPushButton(header);
    m_pMin->setObjectName(QStringLiteral("pushButtonMin"));
    m_pMin->setGeometry(616, 12, 16, 16);
    m_pClose = new QPushButton(header);
    m_pClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pClose->setGeometry(644, 12, 16, 16);
    m_pPages = new QStackedWidget(this);
    m_pPages->setObjectName(QStringLiteral("subNavContentStackedWidget"));
    right->addWidget(m_pPages, 1, Qt::AlignTop);

    for (unsigned int id = 0; id < m_navItems.size(); ++id)
        m_navItems[id] = new NavBar_SettingWgt(leftFrame, id);
    reposBtn();
    for (NavBar_SettingWgt* item : m_navItems)
        connect(item, &NavBar_SettingWgt::mySigSelected, this, &MainUISettingWgt::mySlotWhichItemSelect);

    m_pGeneral = new MainUISettingGeneralFrm(this);
    m_pAudio = new MainUi_Setting_AudioWgt(this);
    m_pStorage = new MainUISettingStorageWgt(this);
    m_pMeetingRoom = new MainUi_Setting_MeetingRoomWgt(this, 1);
    m_pVideo = new MainUISettingVideoWgt(this);
    m_pAboutPlain = new MainUISettingAboutFrm(this);
    m_pAboutNew = new MainUISettingAbout2Wgt(this);
    m_pFeedback = new MainUISettingFeedbackWgt(this);
    m_pSubtitle = new MainUiSubtitle(kSettingHeaderHeight, this);
    m_pAboutInUse = m_pAboutPlain;
    for (QWidget* page : std::initializer_list<QWidget*>{m_pGeneral, m_pMeetingRoom, m_pStorage, m_pSubtitle, m_pVideo,
                                                         m_pAudio, m_pAboutPlain, m_pAboutNew, m_pFeedback})
        m_pPages->addWidget(page);
    m_navItems[NavGeneral]->OnPushButtonClicked();
    m_pPages->setCurrentWidget(m_pGeneral);

    connect(m_pMeetingRoom, &MainUi_Setting_MeetingRoomWgt::showGrayWindow, this, &MainUISettingWgt::showGrayWindow);
    connect(m_pMeetingRoom, &MainUi_Setting_MeetingRoomWgt::hideGrayWindow, this, &MainUISettingWgt::hideGrayWindow);
    LibraryMessages::subscribe(this, &MainUISettingWgt::onSysUpdateEvent);
    leftFrame->setStyleSheet(QStringLiteral("border:0px;"));
    m_pMin->hide();
    m_pClose->hide();
    connect(m_pMin, &QPushButton::clicked, this, &MainUISettingWgt::on_pushButtonMin_clicked);
    connect(m_pClose, &QPushButton::clicked, this, &MainUISettingWgt::on_pushButtonClose_clicked);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSignalUpdateUserInfo, this,
            &MainUISettingWgt::reposBtn);
}

MainUISettingWgt::~MainUISettingWgt() = default;

NavBar_SettingWgt* MainUISettingWgt::navButton(int id) const
{
    return id >= 0 && id < int(m_navItems.size()) ? m_navItems[size_t(id)] : nullptr;
}

QWidget* MainUISettingWgt::currentPage() const { return m_pPages->currentWidget(); }

void MainUISettingWgt::reposBtn()
{
    int y = kSettingNavTop;
    for (int id : {NavGeneral, NavMeetingRoom, NavAudio, NavVideo}) {
        m_navItems[size_t(id)]->move(0, y);
        y += kSettingNavRow;
    }
    NavBar_SettingWgt* subtitles = m_navItems[NavSubtitles];
    const bool bSubtitles =
        CZelAccountHelper::GetInstance()->IsPrivateLoginUser() && CGlobalSubtitleData::bSelfTranslateRight;
    if (bSubtitles) {
        subtitles->move(0, y);
        subtitles->show();
        y += kSettingNavRow;
    } else {
        subtitles->hide();
        if (m_uCurrentId == NavSubtitles)
            m_navItems[NavGeneral]->OnPushButtonClicked();
    }
    for (int id : {NavStorage, NavAbout, NavFeedback}) {
        m_navItems[size_t(id)]->move(0, y);
        y += kSettingNavRow;
    }
}

void MainUISettingWgt::mySlotWhichItemSelect(unsigned int index)
{
    m_pFeedback->resetFocus();
    if (index != m_uCurrentId) {
        if (m_uCurrentId < m_navItems.size())
            m_navItems[m_uCurrentId]->selectOther();
        m_uCurrentId = index;
    }
    switch (index) {
    case NavMeetingRoom:
        if (CZelAccountHelper::GetInstance()->IsUserLogon())
            CZelSignalHelper::GetInstance()->GetSignalUserInfoByCustomerID();
        m_pPages->setCurrentWidget(m_pMeetingRoom);
        break;
    case NavAudio:
        m_pPages->setCurrentWidget(m_pAudio);
        break;
    case NavVideo:
        m_pPages->setCurrentWidget(m_pVideo);
        break;
    case NavSubtitles:
        m_pPages->setCurrentWidget(m_pSubtitle);
        break;
    case NavStorage:
        m_pPages->setCurrentWidget(m_pStorage);
        break;
    case NavAbout:
        m_pPages->setCurrentWidget(m_pAboutInUse);
        repaintSettingPageSoon(m_pAboutInUse);
        break;
    case NavFeedback:
        m_pPages->setCurrentWidget(m_pFeedback);
        m_pFeedback->refreshFeedbackText();
        repaintSettingPageSoon(m_pFeedback);
        break;
    default:
        m_pPages->setCurrentWidget(m_pGeneral);
        break;
    }
}

void MainUISettingWgt::resetStatus() { m_navItems[NavGeneral]->OnPushButtonClicked(); }

void MainUISettingWgt::myReverseNormalSlot() { qInfo("MainUI Setting Reverse Normal Slot"); }

void MainUISettingWgt::on_pushButtonMin_clicked()
{
    qInfo("MainUISettingWgt minized button clicked;");
    emit mySig_Min();
}

void MainUISettingWgt::on_pushButtonClose_clicked()
{
    qInfo("MainUISettingWgt Close Button Clicked;");
    m_pSubtitle->SaveConfig();
    emit mySig_Close();
}

void MainUISettingWgt::myMinSlot()
{
    qInfo("MainUISettingWgt minized;");
    emit mySig_Min();
}

void MainUISettingWgt::myCloseSlot()
{
    qInfo("MainUISettingWgt Close;");
    emit mySig_Close();
}

void MainUISettingWgt::setAboutInUse(bool bNewVersion)
{
    m_bNewVersion = bNewVersion;
    m_pAboutInUse = bNewVersion ? static_cast<QWidget*>(m_pAboutNew) : static_cast<QWidget*>(m_pAboutPlain);
    m_navItems[NavAbout]->showRedDot(bNewVersion);
}

void MainUISettingWgt::myNewVersionNotifySlot(bool hasNewVersion) { setAboutInUse(hasNewVersion); }

void MainUISettingWgt::onSysUpdateEvent(int msg, uintptr_t, uintptr_t)
{
    if (msg != WM_GETUPGRADEINFO_SUCCESS)
        return;
    std::string version;
    std::string desc;
    int flag = -1;
    bool fromSetting = false;
    CZelAccountHelper::GetInstance()->GetUpdateInfomation(version, desc, flag, fromSetting);
    RtcHelper::instance()->WriteLog("latest Version:" + version + ",desc:" + desc +
                                    ",updateFlag:" + std::to_string(flag) +
                                    ",FromSettingFlag:" + std::to_string(fromSetting ? 1 : 0));
    const QString latest = QString::fromUtf8(version.data(), int(version.size()));
    // Shown the next time the About item is chosen, not now.
    setAboutInUse(flag != 0 && latest != mainui_NonForcedUpgradeDlg::GetSkipVersion());
}

void MainUISettingWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reposBtn();
}

// Leaving the settings (another main-window page, hidden or minimised)
// ends the camera preview; switching pages inside does not.
void MainUISettingWgt::hideEvent(QHideEvent* event)
{
    m_pVideo->StopPreview();
    QWidget::hideEvent(event);
}
