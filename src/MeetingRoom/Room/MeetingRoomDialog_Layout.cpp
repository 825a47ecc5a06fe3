// The room's layout: which style the attendee and chat panels take (hidden,
// docked at the right edge, popped out), the subtitle side panel in the same
// strip, the re-layout after a size change, the two screen tags beside the
// full-screen button and the stay-on-top rule of pop-ups while sharing.
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WidgetNoApply.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Video/AttendeeVideoLayout.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTag.h"
#include "MeetingRoom/Shell/MeetingRoomScreenTimeTag.h"
#include "MeetingRoom/Attendees/MeetingroomRaiseHandWgt.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ShareManager.h"
#include "ZELScreenMod2.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

namespace {
// The room grows and shrinks by this width, passed through RealSize, for the subtitle panel. The
// strip itself is laid out with kDockedWidth, so a change to one usually needs the other looked at
// too.
constexpr int kStripWidth = 319;
constexpr int kDockedWidth = 320;
constexpr int kTabHeight = 40;
// Also used while docked, when the pop-up title bar itself has no height: the attendee page starts
// this far down the container, and the lists are measured from there.
constexpr int kPopupTitleHeight = 50;
// The popped-out panel's corners, as round as it paints them.
constexpr int kPopupRadius = 8;
constexpr int kSelectBarHeight = 50;
constexpr int kTagY = 12;
constexpr int kTagGap = 10;
constexpr int kReResizeMs = 100;
constexpr QSize kHostPopup(520, 500);
constexpr QSize kAttendeePopup(400, 460);
constexpr QSize kChatPopup(520, 580);

const char* yesNo(bool b) { return b ? "true" : "false"; }

bool sharing() { return ShareManager::GetInstance()->GetShareStatus() != 0; }

// Full desktop or whiteboard shared by us: pop-ups must stay above it.
bool needStayOnTop()
{
    ShareManager* share = ShareManager::GetInstance();
    return share->IsShareSameToDesktop() || share->IsShareWhiteboard();
}

// Without a local video control the role reads as 0. That passes the tests for < 3 and <= 2 below,
// so the select bar is shown and the pop-up takes kHostPopup.
int localRole()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local ? local->GetRole() : 0;
}

// The label is fitted to its text first, because its width decides the position: a 60 px title in
// a 520 px parent lands at x = 230. Call it again after the text or the parent's width changes.
void centreTitle(QLabel* title)
{
    title->adjustSize();
    QWidget* parent = title->parentWidget();
    title->move(parent ? (parent->width() - title->width()) / 2 : 0, GenerateResources::GetTitleMargin());
}
} // namespace

int MeetingRoomDialog::CurLayoutMode() { return LayoutModeOrDefault(ZELScreen_GetCurMode(CGlobal::Instance().m_hScreenModule)); }

// An unknown mode is not clamped to the nearest end: a value above kLayoutModeLast also becomes
// kLayoutModeFirst. Callers can therefore compare the result with ranges without checking it
// first.
int MeetingRoomDialog::LayoutModeOrDefault(int mode)
{
    if (mode < kLayoutModeFirst || mode > kLayoutModeLast) {
        // An unknown mode must not take the room's panels down with it: the
        // equal grid is what the module shows by default.
        qWarning() << "[APP]layout mode out of range:" << mode << ", taken as" << kLayoutModeFirst;
        return kLayoutModeFirst;
    }
    return mode;
}

// True tells the caller to return at once. It also covers a null ui, so a method that has passed
// this check uses ui without testing it again; code that runs later, such as a timer's callback,
// has to test ui itself.
bool MeetingRoomDialog::ignoredInTeardown(const char* what) const
{
    if (!m_bTearingDown && !m_leaving->isExiting() && ui)
        return false;
    qWarning() << "[APP]" << what << "ignored, the room is closing";
    return true;
}

// The panel is a child of the strip, so this turns false as soon as the strip is hidden, even if
// the panel was not hidden itself. Read it before hiding the strip.
bool MeetingRoomDialog::isSubtitlePanelVisible() const
{
    return m_pCaptionRightWgt && m_pCaptionRightWgt->isVisible();
}

// orderMode 2 opens or closes one panel, picked by requestWindows: 1 attendees, 2 chat and 3
// subtitles open, while 4, 5 and 6 close them in that order. orderMode 1 adapts the panels that
// are already out to a change of the room, picked by switchMode. isPopup counts only for orderMode
// 2 while nothing is shared.
void MeetingRoomDialog::orderFloatWindow(int orderMode, int switchMode, int requestWindows, bool isPopup)
{
    qInfo() << "[APP]orderFloatWindow orderMode:" << orderMode << ",switchMode:" << switchMode
            << ",requestWindows:" << requestWindows << ",isPopup:" << yesNo(isPopup);
    if (ignoredInTeardown("orderFloatWindow"))
        return;
    if (orderMode != 1 && orderMode != 2) {
        qWarning() << "[APP]orderFloatWindow unknown orderMode:" << orderMode;
        return;
    }
    const bool bShare = sharing();
    if (orderMode == 2) {
        bool bPopup = true;   // while a share runs no panel docks
        if (bShare) {
            qInfo() << "[APP]orderFloatWindow != ShareManager::ShareStatus::NoShare";
        } else {
            qInfo() << "[APP]orderFloatWindow m_emAttendeeStyle:" << m_emAttendeeStyle
                    << ",isMaximized():" << yesNo(isMaximized()) << ",isPopup:" << yesNo(isPopup);
            // Any one of these makes the panel pop out. The subtitle panel already fills the strip
            // a docked panel would need, and a full-screen or maximised room is not widened for
            // one.
            bPopup = isSubtitlePanelVisible() || m_bFullScreen || isMaximized() || isPopup;
        }
        const int iOpen = bPopup ? ResizeableWindowStyle_Float : ResizeableWindowStyle_Full;
        switch (requestWindows) {
        case 1:
            // Attendees and chat are two pages of one container, so opening one sets the other to
            // hidden. Both styles must be set before showAttendeeChat, which reads them to decide
            // what to show.
            m_emAttendeeStyle = iOpen;
            m_iChatWidgetStyle = ResizeableWindowStyle_Hide;
            showAttendeeChat(size());
            break;
        case 2:
            m_iChatWidgetStyle = iOpen;
            m_emAttendeeStyle = ResizeableWindowStyle_Hide;
            showAttendeeChat(size());
            break;
        case 3:
            ShowSubtitle(true, false);
            break;
        case 4:
            // Closing one panel leaves the other's style alone, so a chat that is out stays out
            // when the attendee panel closes.
            m_emAttendeeStyle = ResizeableWindowStyle_Hide;
            showAttendeeChat(size());
            break;
        case 5:
            m_iChatWidgetStyle = ResizeableWindowStyle_Hide;
            showAttendeeChat(size());
            break;
        case 6:
            ShowSubtitle(false, false);
            break;
        default:
            qWarning() << "[APP]orderFloatWindow unknown requestWindows:" << requestWindows;
            break;
        }
        // A panel docked before a share and opened popped out during it: the
        // width the room took for it goes back, or an empty band stays.
        const bool bDocked =
            m_emAttendeeStyle == ResizeableWindowStyle_Full || m_iChatWidgetStyle == ResizeableWindowStyle_Full;
        // For example, chat is docked, a share starts and the attendee list is asked for: the
        // attendee style becomes Float and chat becomes Hide, so nothing is docked while
        // m_bExtendWidgetForAttendeeOrChat is still set. Only then is the extra width given back;
        // without the flag the room would shrink by width it never gained.
        if ((requestWindows == 1 || requestWindows == 2) && !bDocked && m_bExtendWidgetForAttendeeOrChat) {
            TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
            checkPanelButtons();
        }
        if (requestWindows == 1 || requestWindows == 2)
            panelOutTakesTheKeys();
        return;
    }
    // Changes of the room's mode leave the panels as they are during a share, since nothing may
    // dock then.
    if (bShare)
        return;
    switch (switchMode) {
    case 1:
        // Full screen shows no docked panel; a popped-out chat stays out.
        m_emAttendeeStyle = ResizeableWindowStyle_Hide;
        if (m_iChatWidgetStyle == ResizeableWindowStyle_Full)
            m_iChatWidgetStyle = ResizeableWindowStyle_Hide;
        showAttendeeChat(size());
        checkPanelButtons();
        break;
    case 2: {
        // Popped-out panels go back into the strip, and hidden ones stay hidden. The room is
        // resized before showAttendeeChat because docking measures the strip from its holder's
        // right edge; bChanged keeps the room from being widened when no panel was out.
        bool bChanged = false;
        if (m_iChatWidgetStyle == ResizeableWindowStyle_Float) {
            m_iChatWidgetStyle = ResizeableWindowStyle_Full;
            bChanged = true;
        }
        if (m_emAttendeeStyle == ResizeableWindowStyle_Float) {
            m_emAttendeeStyle = ResizeableWindowStyle_Full;
            bChanged = true;
        }
        if (bChanged)
            TestResizeRoomForShowAttendeeAndChat(true, nullptr, false, true);
        showAttendeeChat(size());
        // The widening unchecked the toolbar's buttons: they show what docked.
        checkPanelButtons();
        break;
    }
    case 3:
        // Unlike ShowSubtitle, this case and the next leave the room's geometry and minimum width
        // alone. They also do not create the panel: case 4 does nothing until ShowSubtitle has
        // built it once.
        if (isSubtitlePanelVisible()) {
            m_pCaptionRightWgt->hide();
            ui->frameAttendeeAndChat->hide();
        }
        break;
    case 4:
        if (m_pCaptionRightWgt) {
            m_pCaptionRightWgt->show();
            ui->frameAttendeeAndChat->show();
            ui->WidgetAttendeeAndChat->hide();
        }
        break;
    default:
        qWarning() << "[APP]orderFloatWindow unknown switchMode:" << switchMode;
        break;
    }
}

// Turns m_emAttendeeStyle and m_iChatWidgetStyle into what is on screen, so callers set the styles
// first and then call this. The size passed in serves only the check against the screen's edge
// near the end.
void MeetingRoomDialog::showAttendeeChat(QSize sz)
{
    if (ignoredInTeardown("showAttendeeChat"))
        return;
    m_pMacTitle->hide();
    const int iRole = localRole();
    int nSelectHeight = 0;
    // Roles below 3 get the select bar with all its tabs. A role of 3 or above gets the bar
    // without the apply button, and only when m_startType is not 0. The height kept here matters
    // to the pop-up alone; the docked layout asks the bar itself.
    if (iRole < 3 || CGlobal::m_startType != 0) {
        ui->pushButtonApply->show();
        ui->attendeeSelectWidget->show();
        nSelectHeight = kSelectBarHeight;
        if (iRole >= 3)
            ui->pushButtonApply->hide();
    } else {
        ui->attendeeSelectWidget->hide();
        ui->labelDot->hide();
        // With the bar gone the user can't switch tabs, so the apply list is emptied and the pages
        // go back to the first one. Otherwise a page could stay in view with no tab to leave it.
        m_pApplyListWidget->clearApplyList();
        setPushButtonApplyText();
        ui->stackedWidgetAllAttendee->setCurrentIndex(0);
    }
    qInfo() << "[APP]showAttendeeChat, m_emAttendeeStyle:" << m_emAttendeeStyle
            << ",m_iChatWidgetStyle:" << m_iChatWidgetStyle << ",nSelectHeight:" << nSelectHeight;

    // Cleared first, so a docked or hidden panel does not keep the mode of an earlier pop-up. The
    // Float branch sets it again before it lays anything out.
    m_pAttendeeWidget->setPopupMode(false);
    m_pMuteAttendeeWidget->setPopupMode(false);
    if (m_emAttendeeStyle == ResizeableWindowStyle_Full) {
        showAttendeeStyleDockRightFull(0);
    } else if (m_emAttendeeStyle == ResizeableWindowStyle_Float) {
        m_pAttendeeWidget->setPopupMode(true);
        m_pMuteAttendeeWidget->setPopupMode(true);
        showAttendeeStylePopup(nSelectHeight);
    }
    // Page 0 holds the attendees and page 1 the chat, and the show methods select their own page.
    // The container is hidden only if the page in front belongs to a hidden panel: with attendees
    // hidden and chat popped out, the index is 1 by the time the attendee check runs, so the chat
    // stays visible.
    QStackedWidget* pages = ui->stackedWidgetAttendeeAndChat;
    if (m_iChatWidgetStyle == ResizeableWindowStyle_Float)
        showChatStylePopup(0);
    else if (m_iChatWidgetStyle == ResizeableWindowStyle_Full)
        showChatStyleDockRightFull(0);
    else if (pages->currentIndex() == 1)
        ui->WidgetAttendeeAndChat->hide();
    if (m_emAttendeeStyle == ResizeableWindowStyle_Hide && pages->currentIndex() == 0)
        ui->WidgetAttendeeAndChat->hide();

    const bool bDocked =
        m_emAttendeeStyle == ResizeableWindowStyle_Full || m_iChatWidgetStyle == ResizeableWindowStyle_Full;
    // The subtitle panel lives in the same strip, so the strip may go only when neither a docked
    // panel nor the subtitles need it.
    if (!bDocked && !isSubtitlePanelVisible())
        ui->frameAttendeeAndChat->hide();

    // Widened for a docked panel, the room must not reach past its screen.
    const QRect rcScreen = QGlobalData::GetCurDesktopRect(this);
    // The room is pushed back so that its right edge meets the screen's: on a screen from 0 to
    // 1920, a room 1500 wide at x = 600 would end at 2100 and moves to 420. A room at x = 0 or
    // further left is not moved.
    if (x() > 0 && !rcScreen.contains(QRect(pos(), sz)))
        move(rcScreen.x() + rcScreen.width() - sz.width(), y());

    m_timerFreshAttendee.start(kFreshAttendeeMs);
}

// The order of steps matters: the strip is placed, then the title row is sized, then
// dockPanelContainer fits the container below that row, and only then are the lists measured from
// the container. Moving a step up would make it work with the sizes of the previous layout.
void MeetingRoomDialog::showAttendeeStyleDockRightFull(int)
{
    const QString dlgBk = GenerateResources::GetDlgBkColor();
    const QString popBk = GenerateResources::GetPopDlgBkColor();
    if (QGlobalFunc::m_bIsNewSkin) {
        const QString widgetBk = GenerateResources::GetWidgetBkColor();
        ui->searchLineEdit->setStyleSheet(QStringLiteral("background:%1;color:%2;border: 0px solid %3;")
                                              .arg(widgetBk, GenerateResources::GetFontColor(), widgetBk));
        ui->WidgetAttendeeAndChat->setBackColor(QColor(dlgBk));
        ui->searchWidget->setStyleSheet(QStringLiteral("background:") + dlgBk + QStringLiteral(";"));
        m_pAttendeeWidget->setBackColor(QColor(dlgBk));
        m_pMuteAttendeeWidget->setBackColor(QColor(dlgBk));
    } else {
        ui->searchLineEdit->setStyleSheet(QStringLiteral("background:#2A2E36"));
        ui->WidgetAttendeeAndChat->setBackColor(QColor(popBk));
        ui->searchWidget->setStyleSheet(QStringLiteral("background:") + popBk);
        m_pAttendeeWidget->setBackColor(QColor(popBk));
        m_pMuteAttendeeWidget->setBackColor(QColor(popBk));
    }
    centreTitle(ui->labelTitle);

    QFrame* strip = ui->frameAttendeeAndChat;
    // The sheet's text does not change; setting it again makes Qt polish the strip's style anew.
    strip->setStyleSheet(strip->styleSheet());
    if (QWidget* holder = strip->parentWidget()) {
        const int top = ui->windowTitleWidget->height();
        // The strip hangs at the right edge below the window title. In a 1320 x 760 holder with a
        // 40 px title it becomes x = 1000, y = 40, 320 wide and 720 high.
        strip->setGeometry(holder->width() - kDockedWidth, top, kDockedWidth, holder->height() - top);
    }
    ui->titleWidget->setGeometry(0, 0, strip->width(), kTabHeight);
    ui->showTitlewidget->setFixedHeight(0);
    dockPanelContainer();

    for (ResizeableWindowWidget* list : {ui->widgetAttendee, ui->widgetMicOn, ui->widgetApply})
        list->setResizeableWindowStyle(ResizeableWindowStyle_Full);
    m_pApplyListWidget->setResizeableWindowStyle(ResizeableWindowStyle_Full);

    // The row is as wide as the page's margins leave of the strip: "取消"
    // ends inside it, 8 px from its edge.
    const QMargins page = ui->page->layout() ? ui->page->layout()->contentsMargins() : QMargins();
    // With no page margins the row is 320 wide and cancelX is 320 - 8 - 40 = 272. The search box
    // then runs from 11 to 271, which leaves a 1 px gap before the button.
    const int rowWidth = strip->width() - page.left() - page.right();
    const int cancelX = rowWidth - 8 - 40;
    ui->searchLineEdit->setGeometry(11, 6, cancelX - 1 - 11, 34);
    ui->pushButtonCancelSearch->setGeometry(cancelX, ui->searchLineEdit->y(), 40, 34);
    m_pAttendeeWidget->setAttendeeMyWidgetXPos(8);
    m_pMuteAttendeeWidget->setAttendeeMyWidgetXPos(8);

    QWidget* container = ui->WidgetAttendeeAndChat;
    ui->allAttendeeWidget->setGeometry(0, kPopupTitleHeight, container->width(),
                                       container->height() - kPopupTitleHeight);
    int listTop = kPopupTitleHeight;
    // isVisibleTo asks whether the widget would show once the container does. The container may
    // still be hidden at this point, and isVisible would then report false for both bars and let
    // the lists slide up over them.
    if (ui->attendeeSelectWidget->isVisibleTo(container))
        listTop += ui->attendeeSelectWidget->height();
    if (ui->searchWidget->isVisibleTo(container))
        listTop += ui->searchWidget->height();
    for (QWidget* list : {static_cast<QWidget*>(ui->widgetAttendee), static_cast<QWidget*>(ui->widgetMicOn),
                          static_cast<QWidget*>(ui->widgetApply), static_cast<QWidget*>(ui->widgetNoApply)})
        list->setGeometry(0, listTop, container->width(), qMax(0, container->height() - listTop));

    QFont font = ui->pushButtonAllAttendee->font();
    font.setPixelSize(12);
    // The last tab's text is right-aligned: the tab ends inside the row, as
    // "取消" does, or the row's edge cuts the text's end.
    const int applyX = qMin(224, cancelX + 40 - ui->pushButtonApply->width());
    const QList<QPoint> places{{11, 10}, {118, 10}, {applyX, 10}};
    const QList<QPushButton*> buttons{ui->pushButtonAllAttendee, ui->pushButtonNotMute, ui->pushButtonApply};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->move(places.at(i));
        buttons.at(i)->setFont(font);
    }
    if (QWidget* dotParent = ui->labelDot->parentWidget())
        ui->labelDot->move(dotParent->width() - ui->labelDot->width(), 0);

    m_pAttendeeWidget->show();
    m_pMuteAttendeeWidget->show();
    strip->show();
    container->showNormal();
    WindowKind::raise(container);
    if (MoreMenuWidget* menu = m_moreMenu.built())
        menu->clearFloatStyle();
    ui->stackedWidgetAttendeeAndChat->setCurrentIndex(0);
}

// Turns the shared container into a window of its own and lays the attendee page out by fixed
// sizes. nSelectHeight is the height of the select bar, or 0 when it is hidden, and is taken off
// the lists. The container must be a window before it is resized, centred and raised, since those
// steps act on the screen rather than on the strip.
void MeetingRoomDialog::showAttendeeStylePopup(int nSelectHeight)
{
    const QString popBk = GenerateResources::GetPopDlgBkColor();
    ui->WidgetAttendeeAndChat->setBackColor(QColor(popBk));
    m_pAttendeeWidget->setBackColor(QColor(popBk));
    m_pMuteAttendeeWidget->setBackColor(QColor(popBk));
    if (QGlobalFunc::m_bIsNewSkin) {
        const QString widgetBk = GenerateResources::GetWidgetBkColor();
        ui->searchLineEdit->setStyleSheet(QStringLiteral("background:%1;color:%2;border: 0px solid %3;")
                                              .arg(widgetBk, GenerateResources::GetFontColor(), widgetBk));
        ui->searchWidget->setStyleSheet(QStringLiteral("background:") + popBk + QStringLiteral(";"));
    }

    for (ResizeableWindowWidget* list : {ui->widgetAttendee, ui->widgetMicOn, ui->widgetApply})
        list->setResizeableWindowStyle(ResizeableWindowStyle_Float);
    m_pApplyListWidget->setResizeableWindowStyle(ResizeableWindowStyle_Float);
    MeetingRoomDialog_WidgetAttendeeAndChat* container = ui->WidgetAttendeeAndChat;
    WindowKind::setUp(container, WindowKind::Kind::Panel, tr("参会者"), {}, kPopupRadius);
    // Kept on top from its first showing while the user shares: a hint
    // added once shown makes a second window.
    TestRaiseTop(container);
    ui->showTitlewidget->setFixedHeight(kPopupTitleHeight);

    const bool bHost = localRole() <= 2;
    const QSize popup = bHost ? kHostPopup : kAttendeePopup;
    container->resize(popup);
    // In the 520 px pop-up this gives x = 484, the same place the chat pop-up uses as a plain
    // number; the two share this button and have equal widths.
    ui->pushButtonCloseAttendeeAndChat->move(popup.width() - 36, 20);
    if (bHost) {
        ui->attendeeSelectWidget->resize(popup.width(), kSelectBarHeight);
        ui->labelTitle->setText(tr("参会者"));
    } else {
        ui->toolbarWidget->showPersonNum();
        ui->labelTitle->setText(tr("参会者(%1人)").arg(QGlobalData::Instance().GetAttendeeNum()));
    }
    QLineEdit* search = ui->searchLineEdit;
    // At 520 px the box runs from 20 to 452 and the cancel button from 456 to 496; at 400 px they
    // end at 332 and 376. Both sizes leave 24 px at the right, so the 88 has to change along with
    // the gap or the button's width.
    search->setGeometry(20, search->y(), popup.width() - 88, search->height());
    ui->pushButtonCancelSearch->setGeometry(search->x() + search->width() + 4, search->y(), 40, 34);

    container->setVisible(true);
    m_pAttendeeWidget->setAttendeeMyWidgetXPos(0);
    m_pMuteAttendeeWidget->setAttendeeMyWidgetXPos(0);
    ui->allAttendeeWidget->resize(popup.width(), popup.height() - kTabHeight);
    // For a host this is 500 - 40 = 460 for the page, less 50 for the select bar and 50 for the
    // row above the lists, which leaves 360. For others without the bar it is 460 - 40 - 50 = 370.
    const int listHeight = qMax(0, ui->allAttendeeWidget->height() - nSelectHeight - kPopupTitleHeight);
    for (QWidget* list : {static_cast<QWidget*>(ui->widgetAttendee), static_cast<QWidget*>(ui->widgetMicOn),
                          static_cast<QWidget*>(ui->widgetApply), static_cast<QWidget*>(ui->widgetNoApply)})
        list->resize(popup.width(), listHeight);

    QGlobalData::SetWidgetInScreenCenter(container, 0, 0);
    // The inner lists copy the size widgetAttendee has just been given, so this must stay after
    // the loop that resizes the holders.
    const QSize listSize = ui->widgetAttendee->size();
    m_pAttendeeWidget->resize(listSize);
    m_pMuteAttendeeWidget->resize(listSize);
    m_pApplyListWidget->resize(listSize);
    if (MoreMenuWidget* menu = m_moreMenu.built())
        menu->setFloatStyle();

    // The third place lies beyond the 400 px pop-up. That does no harm, because the roles that get
    // this size have the apply button hidden, either by itself or with its bar.
    const QList<QPoint> places{{20, 10}, {220, 10}, {414, 10}};
    const QList<QPushButton*> buttons{ui->pushButtonAllAttendee, ui->pushButtonNotMute, ui->pushButtonApply};
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->move(places.at(i));
    if (QWidget* dotParent = ui->labelDot->parentWidget())
        ui->labelDot->move(dotParent->width() - ui->labelDot->width(), 0);
    ui->stackedWidgetAttendeeAndChat->setCurrentIndex(0);
    ui->showTitlewidget->show();
    container->showNormal();
    WindowKind::raise(container);
    m_pAttendeeWidget->setFocus();
    m_pMacTitle->show();
    m_pAttendeeWidget->show();
    m_pMuteAttendeeWidget->show();
    centreTitle(ui->labelTitle);

    RaiseAttendeeAndChatToTop(container);
    if (m_pChatWidget)
        m_pChatWidget->ComboboxRaiseToTop(container);
    qInfo() << "[APP]showAttendeeStylePopup, m_pAttendeeWidget->height:" << m_pAttendeeWidget->height()
            << ",m_pMuteAttendeeWidget->height:" << m_pMuteAttendeeWidget->height();
    QGlobalFunc::MakeWidgetToCenter(container);
    // The window manager may have changed the size while showing it.
    QTimer::singleShot(kReResizeMs, this, [this] {
        // The style is checked again because the panel may have been docked or hidden within the
        // delay, and resizing it then would break its fit in the strip. The role is read anew too,
        // as it may have changed in the meantime. Passing this as the context drops the call if
        // the dialog is destroyed first.
        if (m_emAttendeeStyle == ResizeableWindowStyle_Float && ui)
            ui->WidgetAttendeeAndChat->resize(localRole() <= 2 ? kHostPopup : kAttendeePopup);
    });
}

// Puts the chat page into the strip. It takes the strip's geometry as it stands, so the strip's
// size has to be right before this runs. The pop-up's title bar is flattened and hidden, as the
// room's own title row stands above the docked panel.
void MeetingRoomDialog::showChatStyleDockRightFull(int)
{
    MeetingRoomDialog_WidgetAttendeeAndChat* container = ui->WidgetAttendeeAndChat;
    dockPanelContainer();
    container->setBackColor(QColor(GenerateResources::GetPopDlgBkColor()));
    ui->stackedWidgetAttendeeAndChat->setCurrentIndex(1);
    ui->showTitlewidget->setFixedHeight(0);
    ui->showTitlewidget->hide();
    ui->frameAttendeeAndChat->show();
    container->show();
    if (m_pChatWidget)
        m_pChatWidget->toPopup(false);
}

void MeetingRoomDialog::dockPanelContainer()
{
    MeetingRoomDialog_WidgetAttendeeAndChat* container = ui->WidgetAttendeeAndChat;
    if (container->isWindow()) {
        // Flags without a window type make the container a child of the strip's side again. Qt
        // hides a widget whose flags change this way, so whoever calls this must show the
        // container afterwards; both docking methods do.
        container->setWindowFlags(Qt::FramelessWindowHint);
        // The least size its layout gave the popped-out window would keep
        // it wider than the strip.
        container->setMinimumSize(0, 0);
    }
    placeDockedPanel();
}

// Fills the strip below its title row: with a 320 x 720 strip and a 40 px row the container gets y
// = 40 and a height of 680. A popped-out container is left alone, because these are the strip's
// coordinates and would throw the window to the screen's corner.
void MeetingRoomDialog::placeDockedPanel()
{
    QWidget* container = ui->WidgetAttendeeAndChat;
    if (container->isWindow())
        return;
    const QFrame* strip = ui->frameAttendeeAndChat;
    const int top = ui->titleWidget->height();
    container->setGeometry(0, top, strip->width(), strip->height() - top);
}

// Works on the same container as the attendee pop-up, so it has to undo what that one leaves
// behind: the select bar is hidden, and the title and size are set again. The size is set after
// showing and once more after a delay, provided the chat is still popped out.
void MeetingRoomDialog::showChatStylePopup(int)
{
    MeetingRoomDialog_WidgetAttendeeAndChat* container = ui->WidgetAttendeeAndChat;
    ui->attendeeSelectWidget->hide();
    WindowKind::setUp(container, WindowKind::Kind::Panel, tr("聊天"), {}, kPopupRadius);
    TestRaiseTop(container);
    container->setBackColor(QColor(GenerateResources::GetPopDlgBkColor()));
    ui->labelTitle->setText(tr("聊天"));
    ui->showTitlewidget->setFixedHeight(kPopupTitleHeight);
    ui->pushButtonCloseAttendeeAndChat->move(484, 18);
    if (m_pChatWidget)
        m_pChatWidget->UpdateCustomersList();
    ui->stackedWidgetAttendeeAndChat->setCurrentIndex(1);
    ui->showTitlewidget->show();
    container->showNormal();
    WindowKind::raise(container);
    container->resize(kChatPopup);
    if (m_pChatWidget)
        m_pChatWidget->toPopup(true);
    m_pMacTitle->show();
    centreTitle(ui->labelTitle);
    RaiseAttendeeAndChatToTop(container);
    if (m_pChatWidget)
        m_pChatWidget->ComboboxRaiseToTop(container);
    QGlobalFunc::MakeWidgetToCenter(container);
    QTimer::singleShot(kReResizeMs, this, [this] {
        if (m_iChatWidgetStyle == ResizeableWindowStyle_Float && ui)
            ui->WidgetAttendeeAndChat->resize(kChatPopup);
    });
}

// Brings a pop-up's flags in line with the current share. While the desktop or a whiteboard is
// shared it is kept on top and raised; otherwise a hint left from an earlier share is taken off,
// so the pop-up no longer covers other programs.
void MeetingRoomDialog::RaiseAttendeeAndChatToTop(QWidget* w)
{
    if (!w)
        return;
    if (needStayOnTop()) {
        // New flags make a new window, hidden: shown again. One shown with
        // the hint already stays as it is, not mapped anew.
        TestRaiseTop(w);
        if (!w->isVisible())
            w->showNormal();
        WindowKind::raise(w);
        return;
    }
    // New flags re-create the window and hide it: only when they change, and
    // a shown pop-up stays shown.
    const Qt::WindowFlags flags = w->windowFlags();
    // Qt's window types share bits, so the type is compared as a whole under the mask; testing the
    // Tool flag alone would not tell the types apart reliably.
    const bool bSame = (flags & Qt::WindowType_Mask) == Qt::Tool && flags.testFlag(Qt::FramelessWindowHint)
        && !flags.testFlag(Qt::WindowStaysOnTopHint);
    if (bSame)
        return;
    const bool bVisible = w->isVisible();
    WindowKind::setOnTop(w, false);
    if (bVisible)
        w->show();
}

// Only adds the hint and does nothing unless a share needs it. Taking it off again is up to
// RaiseAttendeeAndChatToTop.
void MeetingRoomDialog::TestRaiseTop(QWidget* w)
{
    if (!w || !needStayOnTop())
        return;
    const bool bOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // The call is skipped only if the hint is already set and the desktop is what is shared. For a
    // whiteboard it is made each time, even on a window that already has the hint.
    if (!(bOnTop && ShareManager::GetInstance()->IsShareSameToDesktop()))
        WindowKind::setOnTop(w, true);
}

// Showing widens a normal-sized room by iPanel around its centre, and hiding takes the same amount
// back, so the two calculations must stay mirror images. With iPanel 319, a room at x = 400 and
// 1000 wide goes to 241 and 1319, then returns to 400 and 1000. The second parameter is not used.
void MeetingRoomDialog::ShowSubtitle(bool bShow, bool)
{
    if (ignoredInTeardown("ShowSubtitle"))
        return;
    QFrame* strip = ui->frameAttendeeAndChat;
    const int iPanel = RealSize(kStripWidth);
    if (bShow) {
        if (!m_pCaptionRightWgt)
            m_pCaptionRightWgt = new Caption_Right_Wgt(strip);
        const int mode = CurLayoutMode();
        if (mode >= 4 && mode <= 8) {
            m_pCaptionRightWgt->hide();
            strip->hide();
            return;
        }
        if (!isMaximized() && !m_bFullScreen) {
            // The width taken for an attendee or chat panel is given back before the subtitle
            // panel's is added; otherwise the room would grow by both.
            if (ui->WidgetAttendeeAndChat->isVisible()) {
                m_emAttendeeStyle = ResizeableWindowStyle_Hide;
                m_iChatWidgetStyle = ResizeableWindowStyle_Hide;
                TestResizeRoomForShowAttendeeAndChat(false, nullptr, false, true);
                ui->WidgetAttendeeAndChat->hide();
            }
            // reLayout comes through here again on later size changes. Without this check the room
            // would grow by another panel each time.
            if (!m_pCaptionRightWgt->isVisible()) {
                QRect rc(x() - iPanel / 2, y(), width() + iPanel, height());
                const QRect avail = QGlobalData::GetCurAvailableRect(this);
                if (rc.width() > avail.width()) {
                    // setX moves the left edge and keeps the right one, which changes the width,
                    // so setWidth has to follow it. On a 1280 px desktop a room of 1100 would need
                    // 1419 and is cut to the full 1280 from the left edge.
                    rc.setX(avail.x());
                    rc.setWidth(avail.width());
                }
                setMinimumWidth(m_iMinWidth + iPanel);
                setGeometry(rc);
            }
        }
        strip->show();
        ui->WidgetAttendeeAndChat->hide();
        m_pCaptionRightWgt->setGeometry(1, 1, strip->width() - 2, strip->height());
        m_pCaptionRightWgt->show();
        return;
    }
    // A second call to hide must not narrow the room again, so the width is taken back only if the
    // panel was really showing.
    if (!isSubtitlePanelVisible())
        return;
    strip->hide();
    m_pCaptionRightWgt->hide();
    if (!isMaximized() && !m_bFullScreen) {
        // The minimum is lowered first; Qt would otherwise hold the room at the old minimum and it
        // would not shrink by the full panel width.
        setMinimumWidth(m_iMinWidth);
        setGeometry(x() + iPanel / 2, y(), width() - iPanel, height());
    }
}

void MeetingRoomDialog::TestShowSubtitleDlg()
{
    const int mode = CurLayoutMode();
    // Passing false does more than leave the panel unshown: if it is visible when the room enters
    // one of these modes, it is hidden and the room's extra width is taken back.
    ShowSubtitle(CGlobal::Instance().m_bShowLiveSubtitle && !(mode >= 4 && mode <= 9), false);
}

// Refits the title, strip, toolbar and raised-hand hint to the room's current size; newSz only
// goes to the log. In full screen the video frame covers the whole room and docked panels give
// way, with the strip kept for subtitles alone.
void MeetingRoomDialog::reLayout(QSize newSz)
{
    qInfo() << "[APP]MeetingRoomDialog::reLayout newSz:" << newSz << ",m_bFullScreen:" << yesNo(m_bFullScreen)
            << ",isMaximized:" << yesNo(isMaximized());
    if (ignoredInTeardown("reLayout"))
        return;
    WindowTitleWidget* title = ui->windowTitleWidget;
    ToolBarWidget* toolbar = ui->toolbarWidget;
    if (m_bFullScreen) {
        if (title->width() != width())
            title->setGeometry(0, 0, width(), WindowTitleWidget::kBarHeight);
        ui->MeetingRoomDialogFrame->setGeometry(rect());
        ui->widgetAttendeeVideoLayout->resize(ui->MeetingRoomDialogFrame->size());
        if (isSubtitlePanelVisible()) {
            ui->frameAttendeeAndChat->move(0, 0);
            ui->frameAttendeeAndChat->show();
            ui->WidgetAttendeeAndChat->hide();
        } else {
            ui->frameAttendeeAndChat->hide();
        }
        if (ExtendScreenManager::GetInstance()->GetUserDualMode()) {
            SetToolBarFloat(false);
        } else {
            // Centred 20 px above the bottom edge: in a 1920 x 1080 room, a toolbar of 800 x 60
            // goes to x = 560, y = 1000. It starts out hidden so that it does not cover the video.
            toolbar->move((width() - toolbar->width()) / 2, height() - toolbar->height() - 20);
            toolbar->setFloatStyle();
            toolbar->hide();
        }
    } else {
        if (!isMaximized() && title->width() != width())
            title->resize(width(), WindowTitleWidget::kBarHeight);
        TestShowSubtitleDlg();
        if (isMaximized() || !sharing())
            SetToolBarFloat(false);
    }
    // Comes last because it is measured from the toolbar, which may just have moved. The hint sits
    // 7 px above it.
    if (m_pRaiseHandWgt && m_pRaiseHandWgt->isVisible())
        m_pRaiseHandWgt->move(toolbar->x() + toolbar->attendeeOffset().x() + 7,
                              toolbar->y() - m_pRaiseHandWgt->height() - 7);
}

// Places the tags from right to left, each 10 px from its neighbour. With the button at x = 1000,
// a 120 px time tag goes to 870 and a 90 px screen tag to 770. If the time tag is not in use, the
// screen tag closes the gap and goes to 900.
void MeetingRoomDialog::ShowScreenTag()
{
    if (!m_pScreenTag || !m_pScreenTimeTag || !m_pWidgetFullScreenButton)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    int y = kTagY;
    // In full screen the video frame begins at the top of the room, under the title bar, so the
    // tags move down by the bar's height while it shows.
    if (m_bFullScreen && ui->windowTitleWidget->isVisible())
        y += ui->windowTitleWidget->height();
    const int buttonX = m_pWidgetFullScreenButton->x();
    const bool bTimeShows = m_pScreenTimeTag->isTimeTagShow();
    m_pScreenTimeTag->move(buttonX - m_pScreenTimeTag->width() - kTagGap, y);
    const int rightOfTag = bTimeShows ? m_pScreenTimeTag->x() : buttonX;
    m_pScreenTag->move(rightOfTag - m_pScreenTag->width() - kTagGap, y);
    qInfo() << "[APP]MeetingRoomDialog::ShowScreenTag, QGlobalData::Instance().m_bStartCheckIn:"
            << yesNo(hub.m_bStartCheckIn);
    if (m_pScreenTimeTag->isVisible()) {
        m_pScreenTimeTag->show();
        WindowKind::raise(m_pScreenTimeTag);
    }
    if (!hub.m_bStartCheckIn || m_pScreenTag->isVisible()) {
        m_pScreenTag->show();
        WindowKind::raise(m_pScreenTag);
    }
}

// During our own share on a single screen the tags become separate windows on the primary screen;
// otherwise they return to the room and ShowScreenTag places them. The flags must be settled
// before any move, since a window's position counts from the screen and a child's from its parent.
void MeetingRoomDialog::ShowScreenTagForLocalShare()
{
    qInfo() << "[APP]ShowScreenTagForLocalShare";
    if (!m_pScreenTag || !m_pScreenTimeTag || !ui)
        return;
    QGlobalData& hub = QGlobalData::Instance();
    const bool bDual = ExtendScreenManager::GetInstance()->GetUserDualMode();
    bool bChangeStyle = false;
    const QList<QWidget*> tags{m_pScreenTimeTag, m_pScreenTag};
    if (hub.IsSelfShare() && !bDual) {
        qInfo() << "[APP]ShowScreenTagForLocalShare IsSelfShare==true, DoubleScreenMode:" << yesNo(bDual);
        for (QWidget* tag : tags) {
            // The window is set up only on the change from child to window, because new flags make
            // a new, hidden window. Repeated calls during one share then only move the tags.
            if (!tag->isWindow()) {
                WindowKind::setUp(tag, WindowKind::Kind::Notice, tag == m_pScreenTag ? tr("签到进行中") : tr("会议时长"),
                                  Qt::WindowStaysOnTopHint);
                bChangeStyle = true;
            }
            // Shown over the shared screen while the room is minimised.
            WindowKind::setStandAlone(tag, true);
        }
        QScreen* primary = QGuiApplication::primaryScreen();
        const QRect rc = primary ? primary->geometry() : QRect();
        // Added up by hand because QRect::right() gives one pixel less. On a 1920 px screen a 120
        // px time tag lands at 1790 and a 90 px screen tag at 1690. With no primary screen the
        // rectangle is empty and the positions count from 0.
        const int right = rc.x() + rc.width();
        m_pScreenTimeTag->move(right - m_pScreenTimeTag->width() - kTagGap, rc.y() + kTagY);
        const int rightOfTag = m_pScreenTimeTag->isTimeTagShow() ? m_pScreenTimeTag->x() : right;
        m_pScreenTag->move(rightOfTag - m_pScreenTag->width() - kTagGap, rc.y() + kTagY);
    } else {
        for (QWidget* tag : tags) {
            WindowKind::setStandAlone(tag, false);
            if (tag->isWindow()) {
                // No window type is among these flags, so the tag becomes a child of the room
                // again.
                tag->setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
                bChangeStyle = true;
            }
        }
        ShowScreenTag();
    }
    qInfo() << "[APP]ShowScreenTagForLocalShare, bTagPopup:" << yesNo(m_pScreenTag->isWindow())
            << ",bChangeStyle:" << yesNo(bChangeStyle);
    // Asks whether the time tag is in use rather than whether it is visible, since a change of
    // flags above has just hidden it.
    if (m_pScreenTimeTag->isTimeTagShow()) {
        m_pScreenTimeTag->show();
        WindowKind::raise(m_pScreenTimeTag);
    }
    if (!hub.m_bStartCheckIn || m_pScreenTag->isVisible()) {
        m_pScreenTag->show();
        WindowKind::raise(m_pScreenTag);
    }
}

// Centres the underline beneath the tab's text, not beneath the button. The text is taken as
// left-aligned on page 0, centred on page 1 and right-aligned on page 2. For page 1, a button at
// 118 and 80 wide with 48 px of text and a 20 px line gives 118 + 16 + 14 = 148. Call it again
// after a tab moves or its text or font changes; an unknown page puts the line at x = 0.
void MeetingRoomDialog::reposAttendeeTabLine(int page)
{
    QFrame* line = ui->lineSelAttendee;
    const QList<QPushButton*> buttons{ui->pushButtonAllAttendee, ui->pushButtonNotMute, ui->pushButtonApply};
    int x = 0;
    if (page >= 0 && page < buttons.size()) {
        const QPushButton* btn = buttons.at(page);
        const int textWidth = QFontMetrics(btn->font()).horizontalAdvance(btn->text());
        const int centre = (textWidth - line->width()) / 2;
        if (page == 0)
            x = btn->x() + centre;
        else if (page == 1)
            x = btn->x() + (btn->width() - textWidth) / 2 + centre;
        else
            x = btn->x() + btn->width() - textWidth + centre;
    }
    line->move(x, 40);
}
