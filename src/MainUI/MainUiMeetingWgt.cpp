/*
 * Builds the meeting page, a left column of six item buttons beside a stack of panels, and
 * switches between them. A selected item reaches mySlotWhichItemSelect, which prepares the
 * matching panel and makes it current; m_uSelectIndex remembers the item so that its button can be
 * deselected later. Four panels are made in the constructor, the schedule form and the control
 * assistant on first use. Join and start events of the panels all run through slotJoinEvent and
 * leave as MainUiMeetingSignal. Minimising and closing are likewise only passed on as signals for
 * the owner to act on.
 */
#include "MainUI/MainUiMeetingWgt.h"

#include "MainUI/MainUiResources.h"
#include "Common/GenerateResources.h"
#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUIScreenShareWgt.h"
#include "MainUI/MainUiControlAssistant.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/SelectButton.h"
#include "QGlobalData.h"
#include "ZelAccountHelper.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Vertical place of each item's button in the left column, by id; the
// control assistant (5) stands above screen sharing (4).
constexpr int kItemY[6] = {40, 91, 142, 193, 294, 244};
// Used for the title strip and again in resizeEvent, which subtracts it from the page's height.
constexpr int kTitleHeight = 28;
} // namespace

MainUiMeetingWgt::MainUiMeetingWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUiMeetingWgt"));
    resize(860, 602);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pFrameLeft = new QFrame(this);
    m_pFrameLeft->setObjectName(QStringLiteral("frame_left"));
    m_pFrameLeft->setMinimumSize(184, 600);
    m_pFrameLeft->setFixedWidth(184);
    m_pFrameLeft->setFrameShape(QFrame::NoFrame);
    auto* strip = new QWidget(m_pFrameLeft);
    strip->setObjectName(QStringLiteral("widget_3"));
    strip->setGeometry(1, 1, 182, 40);
    strip->setFixedHeight(40);
    m_pBarCode = new QLabel(m_pFrameLeft);
    m_pBarCode->setObjectName(QStringLiteral("barCode"));
    m_pBarCode->setGeometry(60, 471, 64, 64);
    auto* scan = new QFrame(m_pFrameLeft);
    scan->setObjectName(QStringLiteral("frameScanText"));
    scan->setGeometry(0, 540, 184, 60);
    auto* scanLayout = new QVBoxLayout(scan);
    m_pScanText1 = new QLabel(QStringLiteral("<p align='center'>扫描下载手机客户端</p>"), scan);
    m_pScanText1->setObjectName(QStringLiteral("scanText1"));
    m_pScanText2 = new QLabel(QStringLiteral("<p align='center'>随时随地参加会议</p>"), scan);
    m_pScanText2->setObjectName(QStringLiteral("scanText2"));
    for (QLabel* l : {m_pScanText1, m_pScanText2}) {
        QFont f = l->font();
        f.setPointSize(9);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        scanLayout->addWidget(l);
    }
    layout->addWidget(m_pFrameLeft);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("widgetMainUiTitle"));
    title->setFixedSize(672, kTitleHeight);
    m_pMinButton = new QPushButton(title);
    m_pMinButton->setObjectName(QStringLiteral("minButton"));
    m_pMinButton->setGeometry(616, 12, 16, 16);
    m_pCloseButton = new QPushButton(title);
    m_pCloseButton->setObjectName(QStringLiteral("closeButton"));
    m_pCloseButton->setGeometry(644, 12, 16, 16);
    right->addWidget(title);
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stackedWidget"));
    // These two blank pages take the stack's indexes 0 and 1, so an item's id is not the index of
    // its page. Pages are therefore chosen with setCurrentWidget, not by number.
    m_pStack->addWidget(new QWidget);   // page
    m_pStack->addWidget(new QWidget);   // page_2
    right->addWidget(m_pStack);
    layout->addLayout(right);

    // 1: the flags before the style sheet, which they would make Qt apply
    // anew. On a parent (the main window's stack) the page stays a child.
    if (!parent)
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetingwgt.qss"));
    m_uSelectIndex = 0;
    setContentsMargins(0, 0, 0, 0);

    // 2, 3
    for (uint id = 0; id < 6; ++id) {
        // The id is at once the place in m_buttons and kItemY and the case in
        // mySlotWhichItemSelect, so a new item needs all of them extended.
        m_buttons[id] = new SelectButton(m_pFrameLeft, id);
        m_buttons[id]->move(0, kItemY[id]);
        connect(m_buttons[id], &SelectButton::mySigSelected, this, &MainUiMeetingWgt::mySlotWhichItemSelect);
    }

    // 4
    // Made on the stack, which then does not style them a second time. The
    // panels hear the meeting's end and the library while hidden; the
    // schedule form and the control assistant wait for their first use.
    m_pManagerFrm = new MainUiMyMeetingManagerFrm(m_pStack);
    m_pJoinWgt = new MainUIMeetingJoinWgt(m_pStack);
    m_pStartWgt = new MainUIMeetingStartWgt(m_pStack);
    m_pScreenShare = new MainUIScreenShareWgt(m_pStack);
    m_pStack->addWidget(m_pManagerFrm);
    m_pStack->addWidget(m_pJoinWgt);
    m_pStack->addWidget(m_pStartWgt);
    m_pStack->addWidget(m_pScreenShare);

    // 5
    connect(m_pJoinWgt, &MainUIMeetingJoinWgt::showGrayWindow, this, &MainUiMeetingWgt::showGrayWindow);
    // Signal connected to signal: the page does not dim anything itself, it hands the request to
    // whoever holds it.
    connect(m_pJoinWgt, &MainUIMeetingJoinWgt::hideGrayWindow, this, &MainUiMeetingWgt::hideGrayWindow);
    connect(m_pManagerFrm, &MainUiMyMeetingManagerFrm::showGrayWindow, this, &MainUiMeetingWgt::showGrayWindow);
    connect(m_pManagerFrm, &MainUiMyMeetingManagerFrm::hideGrayWindow, this, &MainUiMeetingWgt::hideGrayWindow);
    // 6
    connect(m_pJoinWgt, &MainUIMeetingJoinWgt::MainuiMeetingJoinSignal, this,
            [this](int msg, unsigned long param) { slotJoinEvent(msg, uint(param)); });
    connect(m_pStartWgt, &MainUIMeetingStartWgt::MainuiMeetingStartSignal, this,
            [this](int msg, unsigned long param) { slotJoinEvent(msg, uint(param)); });
    // uintptr_t can be 64 bits wide while slotJoinEvent takes a uint, so only values that fit into
    // 32 bits arrive whole.
    connect(m_pManagerFrm, &MainUiMyMeetingManagerFrm::JoinedMeeting, this,
            [this](int msg, uintptr_t param) { slotJoinEvent(msg, uint(param)); });
    connect(m_pScreenShare, &MainUIScreenShareWgt::sigScreenShareJoin, this,
            [this](int msg, uintptr_t param) { slotJoinEvent(msg, uint(param)); });
    connect(m_pMinButton, &QPushButton::clicked, this, &MainUiMeetingWgt::on_minButton_clicked);
    connect(m_pCloseButton, &QPushButton::clicked, this, &MainUiMeetingWgt::on_closeButton_clicked);

    // 8
    m_buttons[0]->OnPushButtonClicked();
    m_pStack->setCurrentWidget(m_pManagerFrm);

    // 9
    m_pBarCode->hide();
    m_pScanText1->hide();
    m_pScanText2->hide();
    // A sheet without a selector also reaches the children, so the item buttons in the column lose
    // their border too, unless their own sheet sets one.
    m_pFrameLeft->setStyleSheet(QStringLiteral("border:0px;"));
    scan->setStyleSheet(QStringLiteral("border:0px;"));
    // The strip around the two buttons has a fixed size and keeps its 28 px when they are hidden,
    // so the height worked out in resizeEvent still fits.
    m_pCloseButton->hide();
    m_pMinButton->hide();
}

// For pages made after the constructor. Adding to a stack that already has pages does not change
// the current one, so the caller still has to select the new page.
void MainUiMeetingWgt::addPage(QWidget* page)
{
    m_pStack->addWidget(page);
    // The page takes the stack's size now, not on a later turn of the loop.
    m_pStack->layout()->activate();
}

// Makes the form on the first call and returns the same one afterwards. The early return also
// keeps the success signal connected just once; a second connection would run
// onAppointMeetingSuccess twice for each scheduled meeting.
MainUiMeetingAppointMeeting* MainUiMeetingWgt::getAppointMeeting()
{
    if (m_pAppoint)
        return m_pAppoint;
    m_pAppoint = new MainUiMeetingAppointMeeting(m_pStack);
    addPage(m_pAppoint);
    connect(m_pAppoint, &MainUiMeetingAppointMeeting::sigAppointMeetingSuccess, this,
            &MainUiMeetingWgt::onAppointMeetingSuccess);
    return m_pAppoint;
}

MainUiControlAssistant* MainUiMeetingWgt::getControlAssistant()
{
    if (!m_pAssistant) {
        m_pAssistant = new MainUiControlAssistant(m_pStack);
        addPage(m_pAssistant);
    }
    return m_pAssistant;
}

// Deleted here, the panels go while this object and its members are still whole; left to the base
// class as children of the stack, they would go after the members. A deleted child leaves its
// parent, so Qt does not delete it again. The last two may still be null if never opened, which
// delete accepts.
MainUiMeetingWgt::~MainUiMeetingWgt()
{
    delete m_pManagerFrm;
    delete m_pJoinWgt;
    delete m_pStartWgt;
    delete m_pScreenShare;
    delete m_pAppoint;
    delete m_pAssistant;
}

void MainUiMeetingWgt::mySlotWhichItemSelect(uint index)
{
    qInfo() << "[APP]mySlotWhichItemSelect, index:" << index;
    // Has to come before m_uSelectIndex changes, because it asks whether the meeting lists are the
    // item being left.
    if (index != 0 && m_uSelectIndex == 0)
        m_pManagerFrm->ResetStatus(true);
    // Choosing the current item again leaves the buttons alone, but the switch below still runs
    // and prepares its panel afresh.
    if (index != m_uSelectIndex) {
        // An index of 6 or more is stored below like any other and ends in the default case. The
        // next selection would then read past m_buttons without this check.
        if (m_uSelectIndex < 6)
            m_buttons[m_uSelectIndex]->selectOther();
        m_uSelectIndex = index;
    }
    switch (index) {
    case 0:
        m_pManagerFrm->HideAllFrame(false);
        m_pStack->setCurrentWidget(m_pManagerFrm);
        m_pManagerFrm->IninFrame();
        m_pManagerFrm->updatePlanOrHistortyMeeting();
        // Item 0 is also selected from code, by ResetStatus, with no click on its button, so the
        // button's look is brought up to date here.
        m_buttons[0]->updateButtonStyle();
        break;
    case 1:
        m_pJoinWgt->InitControl();
        m_pStack->setCurrentWidget(m_pJoinWgt);
        break;
    case 2: m_pStack->setCurrentWidget(m_pStartWgt); break;
    case 3:
        // The call makes the form if needed and sets m_pAppoint, which is why the next line can
        // use the member directly.
        getAppointMeeting()->scrollToTop();
        m_pStack->setCurrentWidget(m_pAppoint);
        break;
    case 4:
        m_pScreenShare->InitContorl();
        m_pStack->setCurrentWidget(m_pScreenShare);
        break;
    case 5: m_pStack->setCurrentWidget(getControlAssistant()); break;
    // An unknown id shows the lists page as it stands, without the preparation of case 0.
    default: m_pStack->setCurrentWidget(m_pManagerFrm); break;
    }
}

// Returns to the lists without going through mySlotWhichItemSelect, so it does the button and
// index work itself, and HandleApointSuccess takes the place of the usual preparation of case 0.
// It counts on the schedule item being the selected one.
void MainUiMeetingWgt::onAppointMeetingSuccess()
{
    m_buttons[3]->selectOther();
    // Were this left at 3, the next change to another item would not be seen as leaving the lists,
    // and their ResetStatus(true) would be missed.
    m_uSelectIndex = 0;
    m_pManagerFrm->HideAllFrame(false);
    m_pStack->setCurrentWidget(m_pManagerFrm);
    m_pManagerFrm->HandleApointSuccess();
    m_buttons[0]->updateButtonStyle();
}

void MainUiMeetingWgt::ResetStatus()
{
    // The window is reset when nobody is signed in (any more): nothing of
    // the last account is kept or asked for.
    if (!CZelAccountHelper::GetInstance()->IsUserLogon())
        m_pManagerFrm->listsFrm()->ForgetAccount();
    // After the forgetting, not before: case 0 updates the planned or past list, which would
    // otherwise still work on the records and cursors of the account that left.
    mySlotWhichItemSelect(0);
    m_pManagerFrm->ResetStatus(false);
}

// Opens the schedule form whatever the argument; the switch is made directly, not by way of the
// item's button.
void MainUiMeetingWgt::editMetting(int) { mySlotWhichItemSelect(3); }

void MainUiMeetingWgt::InitMeetingManagerFrm() { m_pManagerFrm->IninFrame(); }

void MainUiMeetingWgt::slotJoinEvent(int msg, uint param) { emit MainUiMeetingSignal(msg, param); }

// Neither this nor the three slots below changes the window; they log and emit, and the owner
// decides what follows.
void MainUiMeetingWgt::myMinSlot()
{
    qInfo() << "MainUiMeetingWgt minized;";
    emit mySig_Min();
}

void MainUiMeetingWgt::on_minButton_clicked()
{
    qInfo() << "MainUIMeetingWgt minized button clicked;";
    emit mySig_Min();
}

void MainUiMeetingWgt::myCloseSlot()
{
    qInfo() << "MainUiMeetingWgt Close;";
    emit mySig_Close();
}

void MainUiMeetingWgt::on_closeButton_clicked()
{
    qInfo() << "MainUIMeetingWgt close button Clicked;";
    emit mySig_Close();
}

void MainUiMeetingWgt::resizeEvent(QResizeEvent* event)
{
    // Taken from the page's own height (less the title strip), so repeated
    // resizes never shrink it.
    const int iStackHeight = event->size().height() - kTitleHeight - 15;
    qInfo() << "[APP]MainUiMeetingWgt::resizeEvent, iStackHeight:" << iStackHeight;
    // At a height of 602 the stack gets 602 - 28 - 15 = 559. At 43 or less nothing would remain,
    // and the stack keeps the height it had.
    if (iStackHeight > 0)
        m_pStack->setFixedHeight(iStackHeight);
    QWidget::resizeEvent(event);
}

void MainUiMeetingWgt::showEvent(QShowEvent* event)
{
    QGlobalData& hub = QGlobalData::Instance();
    // The flag lives in the program-wide QGlobalData, so the contact list is asked for on the
    // first show and not again on later ones, unless something else clears the flag.
    if (!hub.m_bGetContactListTag) {
        emit hub.sigSDKThreadReqGetContactList();
        hub.m_bGetContactListTag = true;
    }
    QWidget::showEvent(event);
    // Puts the page above its sibling widgets each time it is shown.
    raise();
}
