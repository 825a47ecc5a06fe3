/*
 * Holds the settings pages in a stack beside a column of navigation items and builds each page
 * only when it is first needed. A chosen item reports to mySlotWhichItemSelect, which stores its
 * id in m_uCurrentId and, while the window is visible, gets the page from pageOf and makes it
 * current. While the window is hidden the id is only remembered, and setVisible builds the page
 * before the next show. A null page pointer means that the page is not built yet, so code that
 * merely wants to reach an existing page tests for it. Update news from the library decides which
 * of two About pages is used, and the account state decides whether the Subtitles item appears.
 */
#include "MainUI/MainUISettingWgt.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Component/NavBar_SettingWgt.h"
#include "Dialog/mainui_NonForcedUpgradeDlg.h"
#include "GlobalSubtitleData.h"
#include "MainUI/AudioProcessingOptions.h"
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
// The pages come one at a time; the stack keeps from the start the size the
// largest of them (the Audio page) asks for, as when all were there.
constexpr QSize kSettingPagesMinimum(672, 600);

// Repaints a page shortly after it became current.
void repaintSettingPageSoon(QWidget* page)
{
    // The page is the timer's context object, so the call is dropped if the page is destroyed
    // before the delay ends.
    QTimer::singleShot(kRepaintDelayMs, page, [page] { page->update(); });
}
} // namespace

MainUISettingWgt::MainUISettingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingWgt"));
    setWindowTitle(QStringLiteral("Form"));
    resize(860, 602);
    // The flags before the style sheet, which they would make Qt apply anew.
    // On a parent (the main window's stack) the window stays a child.
    if (!parent)
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingwgt.qss"));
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
    // As tall as the window that holds the settings, grey from top to bottom.
    leftFrame->setFixedWidth(kSettingNavWidth);
    leftFrame->setMinimumHeight(kSettingPagesMinimum.height());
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
    m_pPages->setMinimumSize(kSettingPagesMinimum);
    right->addWidget(m_pPages, 1, Qt::AlignTop);

    // An item's place in the array is also the id it is given, so the id it reports can be used
    // directly as an index.
    for (unsigned int id = 0; id < m_navItems.size(); ++id)
        m_navItems[id] = new NavBar_SettingWgt(leftFrame, id);
    reposBtn();
    for (NavBar_SettingWgt* item : m_navItems)
        connect(item, &NavBar_SettingWgt::mySigSelected, this, &MainUISettingWgt::mySlotWhichItemSelect);

    // The pages are built on their first show. What some of them hand the
    // library before they are ever shown is handed from here, now.
    m_pAudioOptions = new AudioProcessingOptions(this);
    // Needs the engine and CGlobal but no page, so the saved mirror holds even if the Video page
    // is never opened.
    MainUISettingVideoWgt::applySavedMirror();
    MainUiSubtitle::settleShowScreen();
    // Comes after the loop that connects the items, so that the choice can reach
    // mySlotWhichItemSelect. The window is still hidden, so no page is built for it here.
    m_navItems[NavGeneral]->OnPushButtonClicked();

    LibraryMessages::subscribe(this, &MainUISettingWgt::onSysUpdateEvent);
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // The new-version page shows the last offer, also one made before it was built.
    connect(&hub, &QGlobalDataSignals::sigUpdateInfo, this, [this](const QString& version, const QString& notes) {
        m_offer = {version, notes};
    });
    // A check started from either About page ends here, whichever was built.
    connect(&hub, &QGlobalDataSignals::sigNoUpdate, this, &MainUISettingAboutFrm::slotNoUpdate);
    leftFrame->setStyleSheet(QStringLiteral("border:0px;"));
    m_pMin->hide();
    m_pClose->hide();
    connect(m_pMin, &QPushButton::clicked, this, &MainUISettingWgt::on_pushButtonMin_clicked);
    connect(m_pClose, &QPushButton::clicked, this, &MainUISettingWgt::on_pushButtonClose_clicked);
    // New user information can change the login state that reposBtn tests for the Subtitles item,
    // so the column is laid out again.
    connect(&hub, &QGlobalDataSignals::sigSignalUpdateUserInfo, this, &MainUISettingWgt::reposBtn);
}

MainUISettingWgt::~MainUISettingWgt() = default;

// Records a new page in its member pointer and puts it in the stack, which then owns it. The slot
// is a reference to that member: once it is filled, the page's getter returns it and does not
// build a second one. The page comes back with its own type, so a getter can return the result
// directly.
template <class Page>
Page* MainUISettingWgt::added(Page*& slot, Page* page)
{
    slot = page;
    m_pPages->addWidget(page);
    // Added while the settings are up: the stack takes the page's height
    // now, not on a later turn of the event loop.
    if (isVisible()) {
        m_pPages->updateGeometry();
        layout()->activate();
    }
    return page;
}

// Builds the page on the first call and returns the same one afterwards; the getters below follow
// this pattern.
MainUISettingGeneralFrm* MainUISettingWgt::generalPage()
{
    return m_pGeneral ? m_pGeneral : added(m_pGeneral, new MainUISettingGeneralFrm(m_pPages));
}

MainUi_Setting_MeetingRoomWgt* MainUISettingWgt::meetingRoomPage()
{
    if (m_pMeetingRoom)
        return m_pMeetingRoom;
    // The two signals are connected only when the page is built. Connecting on every call would
    // relay each signal several times.
    added(m_pMeetingRoom, new MainUi_Setting_MeetingRoomWgt(m_pPages, 1));
    connect(m_pMeetingRoom, &MainUi_Setting_MeetingRoomWgt::showGrayWindow, this, &MainUISettingWgt::showGrayWindow);
    connect(m_pMeetingRoom, &MainUi_Setting_MeetingRoomWgt::hideGrayWindow, this, &MainUISettingWgt::hideGrayWindow);
    return m_pMeetingRoom;
}

MainUi_Setting_AudioWgt* MainUISettingWgt::audioPage()
{
    // The page is given the options object that the window created at start-up, so both work with
    // the same one.
    return m_pAudio ? m_pAudio : added(m_pAudio, new MainUi_Setting_AudioWgt(m_pPages, m_pAudioOptions));
}

MainUISettingVideoWgt* MainUISettingWgt::videoPage()
{
    return m_pVideo ? m_pVideo : added(m_pVideo, new MainUISettingVideoWgt(m_pPages));
}

MainUiSubtitle* MainUISettingWgt::subtitlePage()
{
    return m_pSubtitle ? m_pSubtitle : added(m_pSubtitle, new MainUiSubtitle(kSettingHeaderHeight, m_pPages));
}

MainUISettingStorageWgt* MainUISettingWgt::storagePage()
{
    return m_pStorage ? m_pStorage : added(m_pStorage, new MainUISettingStorageWgt(m_pPages));
}

MainUISettingFeedbackWgt* MainUISettingWgt::feedbackPage()
{
    return m_pFeedback ? m_pFeedback : added(m_pFeedback, new MainUISettingFeedbackWgt(m_pPages));
}

QWidget* MainUISettingWgt::aboutPageInUse()
{
    // The flag may change after one About page was built. The other is then built beside it, and
    // the first stays in the stack for a later change back.
    if (!m_bNewVersion)
        return m_pAboutPlain ? m_pAboutPlain : added(m_pAboutPlain, new MainUISettingAboutFrm(m_pPages));
    if (m_pAboutNew)
        return m_pAboutNew;
    added(m_pAboutNew, new MainUISettingAbout2Wgt(m_pPages));
    // Replays the offer stored by the sigUpdateInfo handler, which may have come before this page
    // existed. Without an offer the page stays as built.
    if (m_offer)
        m_pAboutNew->slotUpdateInfo(m_offer->first, m_offer->second);
    return m_pAboutNew;
}

// Looks up a page without ever building one, so the result may be null. Its cases must match those
// of pageOf: an id missing from either switch falls through to the General page.
QWidget* MainUISettingWgt::builtPageOf(unsigned int id) const
{
    switch (id) {
    case NavMeetingRoom: return m_pMeetingRoom;
    case NavAudio: return m_pAudio;
    case NavVideo: return m_pVideo;
    case NavSubtitles: return m_pSubtitle;
    case NavStorage: return m_pStorage;
    // The two About pages are different classes, so both are cast to QWidget to give the
    // conditional one type.
    case NavAbout: return m_bNewVersion ? static_cast<QWidget*>(m_pAboutNew) : static_cast<QWidget*>(m_pAboutPlain);
    case NavFeedback: return m_pFeedback;
    default: return m_pGeneral;
    }
}

QWidget* MainUISettingWgt::pageOf(unsigned int id)
{
    switch (id) {
    case NavMeetingRoom: return meetingRoomPage();
    case NavAudio: return audioPage();
    case NavVideo: return videoPage();
    case NavSubtitles: return subtitlePage();
    case NavStorage: return storagePage();
    case NavAbout: return aboutPageInUse();
    case NavFeedback: return feedbackPage();
    default: return generalPage();
    }
}

NavBar_SettingWgt* MainUISettingWgt::navButton(int id) const
{
    // The test for a negative id comes before the cast, which would turn -1 into a huge index.
    return id >= 0 && id < int(m_navItems.size()) ? m_navItems[size_t(id)] : nullptr;
}

// Null until the first page has been built, which normally happens when the settings are first
// shown.
QWidget* MainUISettingWgt::currentPage() const { return m_pPages->currentWidget(); }

void MainUISettingWgt::reposBtn()
{
    // Lays the items out from top to bottom, 51 pixels apart: the first four stand at 40, 91, 142
    // and 193. Subtitles takes 244 if it is shown and pushes Storage to 295; if it is hidden,
    // Storage moves up to 244 and leaves no gap.
    int y = kSettingNavTop;
    for (int id : {NavGeneral, NavMeetingRoom, NavAudio, NavVideo}) {
        m_navItems[size_t(id)]->move(0, y);
        y += kSettingNavRow;
    }
    NavBar_SettingWgt* subtitles = m_navItems[NavSubtitles];
    const bool bSubtitles =
        CZelAccountHelper::GetInstance()->IsPrivateLoginUser() && CGlobalSubtitleData::bSelfTranslateRight;
    // Both conditions must hold: a private login and the right to translate.
    if (bSubtitles) {
        subtitles->move(0, y);
        subtitles->show();
        y += kSettingNavRow;
    } else {
        subtitles->hide();
        // If the item that disappears is the chosen one, General is chosen instead, so the column
        // does not lose its selection.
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
    // Done on every choice, also when Feedback itself is chosen again.
    if (m_pFeedback)
        m_pFeedback->resetFocus();
    // Choosing the same item again skips only this block; the rest still runs, so Feedback, for
    // instance, refreshes its text.
    if (index != m_uCurrentId) {
        // Guards the array against a stored id that names no item; then there is no earlier item
        // to deselect.
        if (m_uCurrentId < m_navItems.size())
            m_navItems[m_uCurrentId]->selectOther();
        m_uCurrentId = index;
    }
    // Asked anew each time a logged-on user chooses this item, even while the window is hidden.
    if (index == NavMeetingRoom && CZelAccountHelper::GetInstance()->IsUserLogon())
        CZelSignalHelper::GetInstance()->GetSignalUserInfoByCustomerID();
    // Chosen while the settings are away: a page not built yet comes with
    // their next show.
    if (!isVisible()) {
        // A built page is made current right away. For one not built yet, the stored id is enough,
        // because setVisible reads it.
        if (QWidget* built = builtPageOf(index))
            m_pPages->setCurrentWidget(built);
        return;
    }
    QWidget* page = pageOf(index);
    m_pPages->setCurrentWidget(page);
    // m_pFeedback cannot be null here, because pageOf has just returned or built it.
    if (index == NavFeedback)
        m_pFeedback->refreshFeedbackText();
    if (index == NavAbout || index == NavFeedback)
        repaintSettingPageSoon(page);
}

// Goes through the navigation item rather than the stack, so the highlight, the stored id and the
// page change together.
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
    // Saved before the signal, so the configuration is stored by the time a receiver acts on the
    // close. A page that was never built has nothing to save.
    if (m_pSubtitle)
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
    // Only the choice of page and the red dot change here. An About page already on screen stays
    // until pageOf runs again, on the next choice of the item or the next show.
    m_bNewVersion = bNewVersion;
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
    // Compared below with the version the user chose to skip. With flag 1 and a skipped version
    // equal to this one, the result is false: no red dot and the plain About page.
    const QString latest = QString::fromUtf8(version.data(), int(version.size()));
    // Shown the next time the About item is chosen, not now.
    setAboutInUse(flag != 0 && latest != mainui_NonForcedUpgradeDlg::GetSkipVersion());
}

// Qt's show() and hide() both go through this virtual function, so either way of showing the
// window gets its page. On a first show isVisible() is still false while pageOf runs, so added()
// leaves the layout to the show itself.
void MainUISettingWgt::setVisible(bool visible)
{
    // The chosen item's page is there before the settings are laid out.
    if (visible)
        m_pPages->setCurrentWidget(pageOf(m_uCurrentId));
    QWidget::setVisible(visible);
}

void MainUISettingWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The translation right may have changed while the settings were away, and it is read only
    // when reposBtn runs. The window already counts as visible here, so a fallback to General
    // switches the page at once.
    reposBtn();
}

// Leaving the settings (another main-window page, hidden or minimised)
// ends the camera preview; switching pages inside does not.
void MainUISettingWgt::hideEvent(QHideEvent* event)
{
    // A page never built has no preview to stop. When the settings return with Video chosen, that
    // page's own showEvent starts the preview again.
    if (m_pVideo)
        m_pVideo->StopPreview();
    QWidget::hideEvent(event);
}
