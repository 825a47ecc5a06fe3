// Construction, completion and teardown of the meeting-room window.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/GenerateResources.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/ReturnKey.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTimeTag.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Shell/MyBlueToolTip.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Session/MeetingSession.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"
#include "ZelSignalHelper.h"
#include "ZelSignalListener.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

// Has external linkage, so other sources can reach it; the room's destructor sets it back to null.
QWidget* g_pDlgEndMeeting = nullptr;

namespace {

constexpr int kSidePanelWidth = 319;
// Height left free at the top of a side panel frame; the list starts below it.
constexpr int kSidePanelTop = 46;
constexpr int kDotSize = 14;
// Used for both the right and the top distance of the button from the video area's corner.
constexpr int kFullScreenButtonGap = 12;

// Prepares one of the side panel's frames and puts the list into it.
void placeList(ResizeableWindowWidget* frame, QWidget* list)
{
    // Reparenting comes first because the position is relative to the new parent. From here the
    // frame owns the list and deletes it with its other children.
    list->setParent(frame);
    list->move(0, kSidePanelTop);
    list->resize(kSidePanelWidth, frame->height());
    frame->setCenterWidget(list);
}

} // namespace

// The three lists are made before the form exists, so they start without a parent and placeList
// hands them to their frames. The rest of the order matters as well: form, session, child widgets,
// and then the connections that need them.
MeetingRoomDialog::MeetingRoomDialog(QWidget* parent)
    : QDialog(parent),
      m_pAttendeeWidget(new AttendeeWidget(nullptr)),
      m_pMuteAttendeeWidget(new AttendeeWidget(nullptr)),
      m_pApplyListWidget(new ApplyListWidget(nullptr))
{
    // Kept ahead of the rest, as the style sheet and the icons below are read from ":/" resource
    // paths.
    MeetingRoomResources::init();
    ui = new Ui::MeetingRoomDialog;
    ui->setupUi(this);
    // Flags before the style sheets: flags changed after them restyle the whole room.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint);
    ui->widgetAttendee->setWindowFlags(Qt::FramelessWindowHint);
    ui->chatWidget->setWindowFlags(Qt::FramelessWindowHint);
    ui->widgetMicOn->setWindowFlags(Qt::FramelessWindowHint);
    ui->widgetApply->setWindowFlags(Qt::FramelessWindowHint);
    ui->widgetMeetingRoom->setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/meetingroomdlg.qss")));

    DlgWhiteBoard::InitWBSem();
    QGlobalData& hub = QGlobalData::Instance();
    connect(&hub, &QGlobalData::sigWBWaitSemFailed, this, &MeetingRoomDialog::onWBWaitSemFailed);
    connect(&hub, &QGlobalData::sigWBShowForJoinMeeting, this, &MeetingRoomDialog::onWBShowForJoinMeeting);
    // Queued, so the retry runs from the event loop after the emitting code has returned, not in
    // the middle of it.
    connect(&hub, &QGlobalData::sigWBInitFailedRetry, this, &MeetingRoomDialog::onWBInitFailedRetry,
            Qt::QueuedConnection);

    if (!QGlobalFunc::m_bIsNewSkin)
        ui->frameAttendeeAndChat->setStyleSheet(
            QStringLiteral("#frameAttendeeAndChat{border-bottom-right-radius:4px;border:none;}"));

    qInfo() << "[APP]MeetingRoomDialog::MeetingRoomDialog";
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));

    // The hub is a singleton that outlives the room, so a share flag left from an earlier meeting
    // has to be cleared.
    hub.SetMySelfShare(false);

    // The toolbar and the small window receive a raw pointer to the session's media object, so the
    // session must be made before them and must not be replaced while they use it.
    m_pSession = std::make_unique<MeetingSession>();
    LocalMedia* media = m_pSession->localMedia();
    ui->toolbarWidget->setLocalMedia(media);
    // Made without a Qt parent, so it is not deleted with the room's children; the destructor does
    // that by hand.
    m_pMinDialog = new MeetingRoomMinDialog(nullptr);
    m_pMinDialog->setParent(this);
    m_pMinDialog->setLocalMedia(media);
    m_pMinDialog->hide();
    connect(m_pMinDialog, &MeetingRoomMinDialog::sigMicrophoneClicked, this, &MeetingRoomDialog::setMicroPhoneStatus);
    connect(m_pMinDialog, &MeetingRoomMinDialog::sigCameraClicked, this, &MeetingRoomDialog::setCameraStatus);

    m_emAttendeeStyle = 0;
    ui->widgetAttendee->setTitle(tr("参会者"));
    ui->widgetAttendee->setResizeableWindowStyle(ResizeableWindowStyle_Hide);
    ui->widgetAttendee->setTopStyle();
    placeList(ui->widgetAttendee, m_pAttendeeWidget);

    // Each start gives one refresh. Starting the timer again while it runs puts the refresh off
    // instead of adding a second one.
    m_timerFreshAttendee.setSingleShot(true);
    connect(&m_timerFreshAttendee, &QTimer::timeout, this, &MeetingRoomDialog::slot_FreshAttendeeTimer);

    m_iChatWidgetStyle = 0;
    m_pChatWidget = new ChatWidget(ui->chatWidget);
    // It fills its page whatever size the page takes, docked or popped out.
    auto* chatPage = new QVBoxLayout(ui->chatWidget);
    chatPage->setContentsMargins(0, 0, 0, 0);
    chatPage->addWidget(m_pChatWidget);
    connect(m_pChatWidget, &ChatWidget::sigShowChat, ui->toolbarWidget, &ToolBarWidget::checkChat);

    ui->widgetMicOn->setTopStyle();
    ui->widgetMicOn->setTitle(tr("未静音"));
    placeList(ui->widgetMicOn, m_pMuteAttendeeWidget);
    // The same page serves two purposes: with m_startType other than 0 it lists the invited
    // contacts who have not joined, otherwise the attendees whose microphone is open. Init and the
    // counter connection further down set the page button's text by the same test.
    if (CGlobal::m_startType != 0)
        m_pMuteAttendeeWidget->setZelChatUnJoinList();
    else
        m_pMuteAttendeeWidget->setAttendeeOpenMicList();

    ui->widgetApply->setTopStyle();
    placeList(ui->widgetApply, m_pApplyListWidget);

    ui->frameAttendeeAndChat->hide();

    m_pBlueToolTip = new MyBlueToolTip(this);
    // Leaves two of its own heights above the toolbar: for a toolbar at y 600 and a tip 32 high,
    // the tip goes to y 536.
    m_pBlueToolTip->move(100, ui->toolbarWidget->y() - 2 * m_pBlueToolTip->height());
    m_pBlueToolTip->raise();
    m_pBlueToolTip->hide();

    // The casts give the braced list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(ui->toolbarWidget), ui->chatWidget,
                       static_cast<QWidget*>(ui->widgetAttendee), static_cast<QWidget*>(ui->windowTitleWidget),
                       static_cast<QWidget*>(ui->widgetAttendeeVideoLayout),
                       static_cast<QWidget*>(ui->WidgetAttendeeAndChat),
                       static_cast<QWidget*>(ui->MeetingRoomDialogFrame)})
        w->installEventFilter(this);
    // Without tracking, a widget gets move events only while a button is pressed. The room's own
    // setting does not extend to its children, so each one is switched on here.
    for (QWidget* w : {static_cast<QWidget*>(ui->toolbarWidget), ui->chatWidget,
                       static_cast<QWidget*>(ui->windowTitleWidget),
                       static_cast<QWidget*>(ui->widgetAttendeeVideoLayout)})
        w->setMouseTracking(true);

    // From here on the window states place the toolbar themselves.
    ui->toolbarWidget->setFullBottomStyle();
    // Taken out of the layout before it gets its new parent; a layout that still held it would go
    // on placing it and undo positions set by hand.
    ui->verticalLayout->removeWidget(ui->toolbarWidget);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->toolbarWidget->setParent(this);
    ui->toolbarWidget->setAttribute(Qt::WA_WState_WindowOpacitySet);
    ui->toolbarWidget->setWindowOpacity(0.5);

    ui->labelDot->hide();
    ui->labelDot->setPixmap(QPixmap(QStringLiteral(":Image/mnuBottom/reddot.svg")));
    ui->labelDot->setScaledContents(true);
    // As a child of the button the dot moves and hides with it. Its coordinates are relative to
    // the button from here on, so the geometry has to be set afterwards.
    ui->labelDot->setParent(ui->pushButtonApply);
    // Puts the dot in the top right corner: on a button 80 wide it starts at x 66 and ends at the
    // edge.
    ui->labelDot->setGeometry(ui->pushButtonApply->width() - kDotSize, 0, kDotSize, kDotSize);

    m_pBtnHandUp = new QPushButton(this);
    m_pBtnHandUp->setFixedSize(RealSize(46), RealSize(39));
    m_pBtnHandUp->setFocusPolicy(Qt::NoFocus);
    const QString handUp = QGlobalFunc::m_bIsNewSkin ? QStringLiteral(":/Image/skin2/handup.svg")
                                                     : QStringLiteral(":/Image/fenzu 3_3x.png");
    // The picture is scaled to twice the button's size while the icon size stays the button's: a
    // button of 46 x 39 gets 92 x 78 pixels, which keeps it sharp on high-density screens.
    const QPixmap handPix = QPixmap(handUp).scaled(m_pBtnHandUp->width() * 2, m_pBtnHandUp->height() * 2,
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pBtnHandUp->setStyleSheet(QStringLiteral("background: transparent;"));
    m_pBtnHandUp->setIcon(QIcon(handPix));
    m_pBtnHandUp->setIconSize(m_pBtnHandUp->size());
    m_pBtnHandUp->hide();
    m_timerHandUp.setSingleShot(true);

    ui->pushButtonCloseAttendeeAndChat->move(484, 20);
    ui->pushButtonCloseAttendeeAndChat->setFlat(true);
    ui->lineSelAttendee->setFrameShape(QFrame::Panel);
    ui->lineSelAttendee->setLineWidth(0);
    ui->lineSelAttendee->resize(20, 2);

    // Both stacks start on page 0, matching the attendee page button that is checked below.
    ui->stackedWidgetAllAttendee->setCurrentIndex(0);
    ui->stackedWidgetAttendeeAndChat->setCurrentIndex(0);
    setPushButtonApplyText();

    connect(m_pChatWidget, &ChatWidget::sendMessage_clicked, this, &MeetingRoomDialog::chatSendMessageClicked);
    connect(m_pChatWidget, &ChatWidget::sigSaveChat, this, &MeetingRoomDialog::chatSaveMessageLogClicked);

    m_pRecordFloatBar = new RecordFloatBar(this);
    connect(m_pRecordFloatBar, &RecordFloatBar::pauseRequested, this, &MeetingRoomDialog::onRecordPauseRequested);
    connect(m_pRecordFloatBar, &RecordFloatBar::recordEnded, this, &MeetingRoomDialog::onRecordEnded);
    connect(m_pRecordFloatBar, &RecordFloatBar::FinishRecordSignal, this, &MeetingRoomDialog::FinishRecordInMeeting);
    m_pRecordFloatBar->hide();
    m_pRaiseHandWgt = new MeetingroomRaiseHandWgt(this);
    connect(m_pRaiseHandWgt, &MeetingroomRaiseHandWgt::raiseHandWgtClicked, this,
            &MeetingRoomDialog::on_raiseHandWidget_clicked);
    m_pRaiseHandWgt->hide();

    // On the application object the filter sees the events of the other widgets too, so
    // eventFilter runs very often and should decide quickly. The destructor removes it before it
    // takes anything apart.
    qApp->installEventFilter(this);
    // The geometry is read at once, while the screen object still exists; a null screen gives an
    // empty rectangle. With the room as context, the connection ends when the room does.
    connect(qApp, &QGuiApplication::screenRemoved, this,
            [this](QScreen* screen) { onScreenGone(screen ? screen->geometry() : QRect()); });
    CGlobal::Instance().m_bShowLiveSubtitle = false;

    auto* searchAction = new QAction(QIcon(QStringLiteral(":/Image/sousuo_2x.png")), QString(), ui->searchLineEdit);
    ui->searchLineEdit->addAction(searchAction, QLineEdit::LeadingPosition);
    ui->searchLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->searchLineEdit->installEventFilter(this);
    ui->searchLineEdit->setPlaceholderText(QStringLiteral("搜索"));
    ui->searchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Return filters again, also while the meeting holds the key presses back.
    ReturnKey::watch(ui->searchLineEdit, [this](Qt::KeyboardModifiers) { on_searchLineEdit_returnPressed(); });
    connect(ui->searchLineEdit, &QLineEdit::textChanged, this, &MeetingRoomDialog::on_searchLineEdit_textChanged);
    connect(ui->pushButtonCancelSearch, &QPushButton::clicked, this,
            &MeetingRoomDialog::on_pushButtonCancelSearch_clicked);
    ui->showTitlewidget->hide();

    ui->pushButtonAttendee->setCheckable(true);
    ui->pushButtonChat->setCheckable(true);
    // The index is the tab: 0 for the attendees, 1 for the chat.
    connect(ui->pushButtonAttendee, &QPushButton::clicked, this, [this] { slotAttendeeAndChatTabBtnClick(0); });
    connect(ui->pushButtonChat, &QPushButton::clicked, this, [this] { slotAttendeeAndChatTabBtnClick(1); });

    m_pAttendeePageGroup = new QButtonGroup(this);
    m_pAttendeePageGroup->setExclusive(true);
    // The ids follow the order of the list: 0 for all attendees, 1 for the not-muted page and 2
    // for the applications. They reach slotAttendeeListPageBtnClick as its argument, so a changed
    // order changes which page a button opens.
    int id = 0;
    for (QPushButton* btn : {ui->pushButtonAllAttendee, ui->pushButtonNotMute, ui->pushButtonApply}) {
        btn->setCheckable(true);
        m_pAttendeePageGroup->addButton(btn, id++);
    }
    // Setting the check in code does not emit idClicked, so the page slot does not run here.
    ui->pushButtonAllAttendee->setChecked(true);
    connect(m_pAttendeePageGroup, &QButtonGroup::idClicked, this,
            &MeetingRoomDialog::slotAttendeeListPageBtnClick);

    m_pRaiseHandTimer = new QTimer(this);
    connect(m_pRaiseHandTimer, &QTimer::timeout, this, &MeetingRoomDialog::raiseHandTimerEvent);
    connect(&m_timerWaterMarker, &QTimer::timeout, this, &MeetingRoomDialog::onChangeWaterMarker);
    connect(this, &MeetingRoomDialog::sigStartChangeWaterMarker, this, &MeetingRoomDialog::startChangeWaterMarker);

    m_pAttendeeWidget->setAllowMute(CGlobal::Instance().IsLocalMeetingAllowCancelMute(), 0);

    if (!m_pPopMenuMicList)
        m_pPopMenuMicList = new PopMenuMicList(this);
    if (!m_pPopMenuSpeakList)
        m_pPopMenuSpeakList = new PopMenuSpeakList(this);
    if (!m_pPopMenuCameraList)
        m_pPopMenuCameraList = new PopMenuCameraList(this);
    m_pPopMenuMicList->hide();
    m_pPopMenuSpeakList->hide();
    m_pPopMenuCameraList->hide();
    for (QWidget* popup : {static_cast<QWidget*>(m_pPopMenuMicList), static_cast<QWidget*>(m_pPopMenuSpeakList),
                           static_cast<QWidget*>(m_pPopMenuCameraList)})
        ui->toolbarWidget->holdShownWhile(popup);

    // Has to come before the two connections below, as it creates the buttons they use.
    buildSideMenu();
    connect(m_pBtnSideMenuPopup, &QPushButton::clicked, this, &MeetingRoomDialog::onPushButtonPopupClicked);
    connect(m_pBtnSideMenuClose, &QPushButton::clicked, this, &MeetingRoomDialog::onPushButtonCloseAttendeeClicked);
    connect(ui->pushButtonDrop, &QPushButton::clicked, this, &MeetingRoomDialog::on_pushButtonDrop_clicked);

    m_pMacTitle = new WidgetMacTitle(ui->WidgetAttendeeAndChat);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &MeetingRoomDialog::onClickMacBtn);
    ui->pushButtonCloseAttendeeAndChat->hide();
    connect(ui->pushButtonCloseAttendeeAndChat, &QPushButton::clicked, this,
            &MeetingRoomDialog::on_pushButtonCloseAttendeeAndChat_clicked);

    // primaryScreen() returns null when no screen is attached.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        qInfo() << "[APP] rcMain:" << primary->geometry();
    qInfo() << "[APP] rcRoom:" << rect();

    TestResizeMeetingRoom();
    InitSDKSlotMap();
    InitToolbarSlotMap();
    adjustNativeWindow();

    // Belongs to the last steps of the constructor, when the layout widget is already in the
    // finished form.
    ui->widgetAttendeeVideoLayout->InitGL();
    connect(ui->widgetAttendeeVideoLayout, &AttendeeVideoLayout::layoutMicClick, this,
            &MeetingRoomDialog::slotLayoutMicClick);
    connect(ui->widgetAttendeeVideoLayout, &AttendeeVideoLayout::layoutMoreClick, this,
            &MeetingRoomDialog::slotLayoutMoreClick);

    connect(&hub, &QGlobalData::sigExtendWndClicked, this, &MeetingRoomDialog::slotExtendWndClicked);
    connect(&hub, &QGlobalData::sigZelChatUnJoinListUpdate, this, &MeetingRoomDialog::HandleZelChatUnJoinPeson);
    // In a chat application's meeting the page button counts the invited contacts not yet in.
    connect(&hub, &QGlobalData::sigZelChatUnJoinListUpdate, this, [this] {
        // Tested each time the list changes, not once when connecting. Three contacts still
        // missing give the text "未入会(3人)".
        if (CGlobal::m_startType != 0)
            ui->pushButtonNotMute->setText(tr("未入会(%1人)").arg(QGlobalData::Instance().GetZelChatUnjoinNum()));
    });

    m_pDiscussTimer = new QTimer(this);
    connect(m_pDiscussTimer, &QTimer::timeout, this, &MeetingRoomDialog::slotTimeoutDiscussMeeting);
}

// Builds the small pop-up with two buttons that pops the side panel out or closes it. It only
// creates and styles the widgets and leaves them hidden; the constructor connects the buttons
// afterwards.
void MeetingRoomDialog::buildSideMenu()
{
    m_pSideMenu = new QWidget(this);
    WindowKind::setUp(m_pSideMenu, WindowKind::Kind::Menu, tr("参会者窗口"), Qt::WindowStaysOnTopHint, 4);
    m_pSideMenu->resize(100, 80);
    // Eight-digit colours start with the alpha value in Qt: 00 makes the window itself invisible,
    // so only the rounded frame inside it shows.
    m_pSideMenu->setStyleSheet(QStringLiteral("background-color:#00FFFFFF"));
    m_pSideMenuFrame = new QFrame(m_pSideMenu);
    m_pSideMenuFrame->setObjectName(QStringLiteral("WidgetDropFrame"));
    m_pSideMenuFrame->setGeometry(0, 0, 100, 80);
    m_pSideMenuFrame->setStyleSheet(QStringLiteral("#WidgetDropFrame{background-color:")
                                    + GenerateResources::GetPopDlgBkColor()
                                    + QStringLiteral("; border-radius: 4px; border: 0px solid ")
                                    + GenerateResources::GetDlgBkColor() + QStringLiteral(";}"));
    m_pBtnSideMenuPopup = new QPushButton(tr("弹出"));
    m_pBtnSideMenuClose = new QPushButton(tr("关闭"));
    m_pBtnSideMenuPopup->setParent(m_pSideMenuFrame);
    m_pBtnSideMenuClose->setParent(m_pSideMenuFrame);
    // Each button is 32 high, so they cover y 8 to 40 and 40 to 72 of the 80 pixels, with 8 left
    // above and below. A third button needs a taller menu and frame.
    m_pBtnSideMenuPopup->move(1, 8);
    m_pBtnSideMenuClose->move(1, 40);
    m_pBtnSideMenuPopup->setFixedSize(100, 32);
    m_pBtnSideMenuClose->setFixedSize(100, 32);
    const QString hover = QGlobalFunc::m_bIsNewSkin ? GenerateResources::GetWidgetBkColor() : QStringLiteral("#19FFFFFF");
    // The five texts are put in by one arg() call, which does not search an inserted text for
    // further markers. Markers 4 and 5 both get the hover colour, so a pressed button looks like a
    // hovered one.
    const QString style =
        QStringLiteral("QPushButton{border-radius:0px;border:none;background-color:%1;color:%2;  %3}"
                       "     QPushButton:hover{border-radius:0px;border:none;background-color:%4;}"
                       "     QPushButton:pressed{border-radius:0px;border:none;background-color:%5;}")
            .arg(GenerateResources::GetPopDlgBkColor(), GenerateResources::GetFontColor(false),
                 QStringLiteral("font-family: 'PingFangSC-Regular';font-size:14px;"), hover, hover);
    m_pBtnSideMenuPopup->setStyleSheet(style);
    m_pBtnSideMenuClose->setStyleSheet(m_pBtnSideMenuPopup->styleSheet());
    m_pSideMenu->hide();
}

void MeetingRoomDialog::adjustNativeWindow()
{
    // The frameless room must still go to the task bar when minimised; X11
    // window managers allow that for frameless windows already, so there is
    // nothing to change in the native window here.
}

// Second stage after the constructor: builds the child windows, shows the room and takes over the
// join record. A null record is allowed and skips only the join. Later calls return before they
// touch anything.
void MeetingRoomDialog::Init(void* pJoinRecord, bool bDualMode)
{
    auto* record = static_cast<stMsgContent*>(pJoinRecord);
    if (m_bInited) {
        qWarning() << "[APP]MeetingRoomDialog::Init called twice, record ignored";
        return;
    }
    // Set before the work starts, so a call that comes in while this one still runs is turned away
    // as well.
    m_bInited = true;
    qInfo() << "[APP]MeetingRoomDialog::Init, bDualMode:" << bDualMode;

    ui->horizontalLayout->addStretch();
    QGlobalData& hub = QGlobalData::Instance();
    // Comes before NotifyLocalIsHasCameraAndMic, which passes the device state on to the local
    // video control.
    hub.InitLocalVideoCtrl();
    DlgShareTipBar::GetInstance(nullptr)->ResetData();
    // Gives the button a count from the start; the list update signal replaces it later.
    if (CGlobal::m_startType != 0)
        ui->pushButtonNotMute->setText(QStringLiteral("未入会(0人)"));

    InitChildDlg();
    InitMeetingRoomSlotMap();
    InitSubtitleSlotMap();
    InitRolesSlotMap();

    showNormal();
    // Hiding, showing and raising puts the title above its siblings again after the room itself
    // has been shown.
    ui->windowTitleWidget->hide();
    ui->windowTitleWidget->showNormal();
    ui->windowTitleWidget->raise();

    // Uses the current size of the room, so it stands after showNormal().
    m_rcNormal = computeNormalRect();

    CGlobal& settings = CGlobal::Instance();
    // The last argument is 1 when clarity goes first and 0 otherwise.
    RtcHelper::instance()->SetVideoOption(3, nullptr, settings.IsVideoClarityFirst() ? 1 : 0);

    // The result of new is dropped on purpose: the constructor has to enter the object in s_pInst,
    // because the next lines use it without a test. An existing window is taken over and only
    // reset.
    if (!VideoSettingPopWindow::s_pInst)
        new VideoSettingPopWindow(nullptr);
    m_pVideoSettingWnd = VideoSettingPopWindow::s_pInst;
    VideoSettingPopWindow::s_pInst->ResetForEndMeeting();

    // Tiles of the join record reach the screen module together, afterwards.
    hub.m_bAddTileToScreen = false;
    if (record)
        JoinMeeting(record);
    // Restored outside the condition, so the flag is true again with or without a join record. An
    // early return added between the two assignments would leave it switched off.
    hub.m_bAddTileToScreen = true;

    NotifyLocalIsHasCameraAndMic();

    const int shareStatus = ShareManager::GetInstance()->GetShareStatus();
    ExtendScreenManager::GetInstance()->SetUserDualMode(bDualMode);
    if (shareStatus == 3) {
        SetToolBarFloat(true);
        ui->toolbarWidget->hide();
    }

    QWidget* videoArea = ui->widgetAttendeeVideoLayout;
    // Top right corner of the video area: with an area 1000 wide and a button 32 wide, x is 1000 -
    // 32 - 12 = 956 and y is 12. The connection below reacts when the area changes its size.
    m_pWidgetFullScreenButton->move(videoArea->width() - m_pWidgetFullScreenButton->width() - kFullScreenButtonGap,
                                    kFullScreenButtonGap);
    connect(ui->widgetAttendeeVideoLayout, &AttendeeVideoLayout::sigVideoLayoutResize, this,
            &MeetingRoomDialog::ShowFullScreenButton);
    connect(&hub, &QGlobalData::sigSwitchPrimaryAndSecondScreen, this,
            &MeetingRoomDialog::onSwitchPrimaryAndSecondScreen);

    QGlobalFunc::InitCfgDevMic(false);
    QGlobalFunc::InitCfgDevSpeaker(settings.IsZelChatMeeting());

    // The pause state can be set before this room exists, so it is read once here instead of
    // waiting for a change.
    if (CZelSignalHelper::GetInstance()->m_iSharePauseState == 1)
        QtVideoHelper::SetSharePause(true);
}

// Centres a window of the given size on a desktop. It works on its arguments alone, with no call
// to the screen system. A desktop of 1920 x 1080 at the origin and a size of 1200 x 800 give x 360
// and y 140.
QRect MeetingRoomDialog::NormalRectOn(const QRect& rcDesk, const QSize& size, const QList<QRect>& screens,
                                      const QRect& rcPrimary)
{
    // A desktop that lies on no screen (a monitor unplugged since) would put
    // the room out of sight: the primary screen then.
    bool visible = false;
    // A partial overlap is enough. A desktop that starts at x 1920 does not meet a screen covering
    // 0 to 1919, so if that is the only screen left, the primary one is chosen.
    for (const QRect& screen : screens)
        visible = visible || (!rcDesk.isEmpty() && screen.intersects(rcDesk));
    const QRect desk = visible ? rcDesk : rcPrimary;
    // The size is kept even when it exceeds the desktop: a width of 2000 on 1920 starts at x -40,
    // so both sides stick out equally.
    return QRect(desk.x() + (desk.width() - size.width()) / 2, desk.y() + (desk.height() - size.height()) / 2,
                 size.width(), size.height());
}

// Collects the live screens for NormalRectOn. The cast only satisfies a parameter that is not
// const, and without a primary screen an empty rectangle is passed as the fallback.
QRect MeetingRoomDialog::computeNormalRect() const
{
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    return NormalRectOn(QGlobalData::GetCurDesktopRect(const_cast<MeetingRoomDialog*>(this)), size(), screens,
                        primary ? primary->geometry() : QRect());
}

// Counts the devices and reports "has any" to both the signalling side and the local video
// control, so the two agree. Two cameras and no microphone give true and false. The result is 0 in
// every case and tells nothing about the devices.
int MeetingRoomDialog::NotifyLocalIsHasCameraAndMic()
{
    CZelRTCHelper* rtc = RtcHelper::instance();
    const int iCmaNum = rtc->GetCameraCount();
    IZelDeviceCollection* mics = rtc->GetMicDevicesList();
    // A null list counts as no microphone.
    const int iMicNum = mics ? mics->GetCount() : 0;
    qInfo() << "iCmaNum:" << iCmaNum << ", iMicNum:" << iMicNum;
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    signal->UpdateHasCamera(iCmaNum > 0);
    signal->UpdateHasMic(iMicNum > 0);
    // There may be no local control; the signalling side has been told by then.
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr()) {
        local->SetHasCamera(iCmaNum > 0);
        local->SetHasMic(iMicNum > 0);
    }
    return 0;
}

// The order runs from outside to inside: first stop events and signals from reaching the room,
// then drop pending work, then delete the windows without an owner, and the form last.
MeetingRoomDialog::~MeetingRoomDialog()
{
    // Set first, so code called during the steps below can tell that the room is going.
    m_bTearingDown = true;
    // The toolbar hides with the dialog's children: its signals must not reach a room that is going.
    ui->toolbarWidget->disconnect(this);
    qApp->removeEventFilter(this);
    // Qt keeps override cursors on an application-wide stack, so one left there would outlive the
    // room.
    if (m_bOverrideCursor)
        QGuiApplication::restoreOverrideCursor();
    // Pending work is dropped while the form and the child windows still exist, since the steps
    // after this take them away.
    m_tiles->forgetPending();
    m_leaving->cancelGroupSwitch();
    releaseJoinGroupMsg();
    releasePendingInviter("the room closed");
    DeInitChildDlg();
    // Deleted by hand and set to null at once, so later teardown code that tests the pointer does
    // not meet a dead object. The other deletions here follow the same pattern.
    delete m_pShareDesktopFrame;
    m_pShareDesktopFrame = nullptr;
    delete m_pToolBarMore;
    m_pToolBarMore = nullptr;
    // It may float elsewhere: back under the room, so it goes with it.
    if (ui->toolbarWidget->parent() != this)
        ui->toolbarWidget->setParent(this);
    delete m_pMinDialog;
    m_pMinDialog = nullptr;
    // The toolbar lines above still go through ui, so this has to follow them; nothing after it
    // may use the form.
    delete ui;
    ui = nullptr;
    g_pDlgEndMeeting = nullptr;
    m_timerWaterMarker.stop();
    // The lists were made without parent and then re-parented into the form:
    // the base dialog deletes them with its children.
}

// Reads through ui, so it may be called only until the destructor has deleted the form.
WindowTitleWidget* MeetingRoomDialog::GetMeetingRoomTitlePtr() const { return ui->windowTitleWidget; }

QString MeetingRoomDialog::GetRightAuth() const
{
    // The breakout rights message names it; until one came, the meeting role.
    return m_roles->rightAuth();
}

// ---- Wiring the later areas complete ---------------------------------------


// ---- Small slots of the room ----------------------------------------------

void MeetingRoomDialog::slotMinimizeClicked() { qInfo() << "[APP]slotMinimizeClicked, minimized:" << isMinimized(); }

// Passes false, the same value the side menu's close button delivers, since clicked() reports
// false for a button that is not checkable. Both ways of closing therefore end in the same call.
void MeetingRoomDialog::on_pushButtonCloseAttendeeAndChat_clicked() { onPushButtonCloseAttendeeClicked(false); }
