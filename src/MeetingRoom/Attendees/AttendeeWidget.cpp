/*
 * Builds one page of the attendee panel: a painted list above a strip of buttons for muting,
 * asking to speak, taking back the host role and a further menu. UpdateChildWgtPos is the centre:
 * page choice, role, identity and speech signals, resizing and showing all lead to it, and it
 * reads the current state afresh to pick and place the buttons. The list reports its microphone-on
 * count, which hides or shows the whole strip. Presses leave as signals, some after a shared
 * confirmation dialog, or open the host retrieval or the menu.
 */
#include "MeetingRoom/Attendees/AttendeeWidget.h"

#include "Common/GenerateResources.h"
#include "MeetingRoom/Attendees/AllMuteConfirmWidget.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/MoreMenuAttendee.h"
#include "MeetingRoom/Attendees/RetrieveHost.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "QGlobalData.h"

#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr int kPanelStripHeight = 66;
constexpr int kPanelStripCollapsed = 8;
constexpr int kPanelButtonHeight = 34;
constexpr int kPanelButtonGap = 12;
constexpr int kPanelButtonBottom = 20;

// The button joins no layout, so UpdateChildWgtPos has to size and place it. Without a focus
// policy, a click leaves the keyboard focus where it was.
QPushButton* panelStripButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Width of a button whose text decides it, within the bounds.
int panelButtonWidth(QPushButton* button, int iMin, int iMax)
{
    return qBound(iMin, button->sizeHint().width(), iMax);
}

} // namespace

AttendeeWidget::AttendeeWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AttendeeWidget"));
    MeetingRoomResources::init();
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 418);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_pFrameAttendee = new QFrame(this);
    m_pFrameAttendee->setObjectName(QStringLiteral("frameAttendee"));
    page->addWidget(m_pFrameAttendee);
    auto* column = new QVBoxLayout(m_pFrameAttendee);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pList = new AttendeeMyWidget(m_pFrameAttendee);
    m_pList->setObjectName(QStringLiteral("widgetAttendees"));
    column->addWidget(m_pList, 1);
    m_pBtnFrame = new QFrame(m_pFrameAttendee);
    m_pBtnFrame->setObjectName(QStringLiteral("frameMuteButtons"));
    m_pBtnFrame->setAutoFillBackground(true);
    m_pBtnFrame->setFixedHeight(kPanelStripHeight);
    column->addWidget(m_pBtnFrame);

    m_pBtnApplySpeech = panelStripButton(m_pBtnFrame, "pushButtonApplySpeech", tr("申请发言"));
    m_pBtnRetrieveHost = panelStripButton(m_pBtnFrame, "pushButtonRetrieveHost", tr("收回主持人"));
    m_pBtnCancelMuteAll = panelStripButton(m_pBtnFrame, "pushButtonCancelMuteAll", tr("解除全体静音"));
    m_pBtnMuteAll = panelStripButton(m_pBtnFrame, "pushButtonMuteAll", tr("全体静音"));
    m_pBtnMore = panelStripButton(m_pBtnFrame, "pushButtonMore", tr("更多"));
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/attendeewidget.qss"));

    // The menu has no parent widget, so the smart pointer alone owns it and it opens as a window
    // of its own, not clipped to the panel.
    m_pMoreMenu = std::make_unique<MoreMenuAttendee>(nullptr);
    m_pMoreMenu->hide();
    m_pBtnRetrieveHost->hide();

    connect(m_pBtnMuteAll, &QPushButton::clicked, this, &AttendeeWidget::on_pushButtonMuteAll_clicked);
    connect(m_pBtnCancelMuteAll, &QPushButton::clicked, this, &AttendeeWidget::on_pushButtonCancelMuteAll_clicked);
    connect(m_pBtnApplySpeech, &QPushButton::clicked, this, &AttendeeWidget::on_pushButtonApplySpeech_clicked);
    connect(m_pBtnRetrieveHost, &QPushButton::clicked, this, &AttendeeWidget::on_pushButtonRetrieveHost_clicked);
    connect(m_pBtnMore, &QPushButton::clicked, this, &AttendeeWidget::on_pushButtonMore_clicked);
    QGlobalData& hub = QGlobalData::Instance();
    // The hub outlives no state kept here: its signals carry nothing into the slots, which only
    // trigger a fresh reading of role and identity.
    connect(&hub, &QGlobalData::sigUpdateLocalIdentity, this, &AttendeeWidget::slotUpdateLocalIdentity);
    connect(&hub, &QGlobalData::sigApplySpeechVisible, this, &AttendeeWidget::slotApplySpeechVisible);
    connect(m_pList, &AttendeeMyWidget::sigUpdateMicOnNum, this, &AttendeeWidget::slotUpdateMicOnNum);
    UpdateChildWgtPos();
}

AttendeeWidget::~AttendeeWidget() = default;

// isHidden tells whether the strip itself was hidden, not whether it is on screen, so the height
// is also right while the panel is not shown yet. On the un-joined page the result is 0 through
// the fixed height.
int AttendeeWidget::GetBtnFrameHeight() const
{
    return m_pBtnFrame->isHidden() ? 0 : m_pBtnFrame->height();
}

void AttendeeWidget::setAttendeeOpenMicList()
{
    m_eKind = OpenMic;
    m_pList->setAttendeeOpenMicList();
    UpdateChildWgtPos();
}

void AttendeeWidget::setZelChatUnJoinList()
{
    m_eKind = ZelChatUnJoin;
    m_pList->setZelChatUnJoinList();
    UpdateChildWgtPos();
}

void AttendeeWidget::setAllowMute(bool bAllow, int)
{
    m_bAllowMute = bAllow;
}

void AttendeeWidget::setPopupMode(bool bPopup)
{
    m_bPopupMode = bPopup;
    m_pList->setPopupIndent(bPopup);
}

void AttendeeWidget::setAttendeeMyWidgetXPos(int ixPos)
{
    qInfo() << "[APP]setAttendeeMyWidgetXPos, ixPos:" << ixPos;
    m_pList->setItemXPos(ixPos);
}

int AttendeeWidget::attendeeMyWidgetXPos() const
{
    return m_pList->itemXPos();
}

void AttendeeWidget::setBackColor(const QColor& color)
{
    m_pList->setBackColor(color);
}

// Takes no role as argument; the layout reads it from the local record, which must therefore be
// updated before this call.
void AttendeeWidget::updateMyRole()
{
    UpdateChildWgtPos();
}

void AttendeeWidget::slotUpdateLocalIdentity()
{
    UpdateChildWgtPos();
}

void AttendeeWidget::slotApplySpeechVisible()
{
    UpdateChildWgtPos();
}

// The count is remembered as a flag because UpdateChildWgtPos applies it again after every layout.
// That method only ever hides the strip, so bringing it back when the first microphone opens
// happens here.
void AttendeeWidget::slotUpdateMicOnNum(int iNum)
{
    m_bMicOnPageEmpty = iNum < 1;
    if (m_bMicOnPageEmpty)
        m_pBtnFrame->hide();
    else if (m_pBtnFrame->isHidden())
        m_pBtnFrame->show();
}

// The buttons are centred by hand from width(), so a new width needs a new layout.
void AttendeeWidget::resizeEvent(QResizeEvent* event)
{
    qInfo() << "[APP]AttendeeWidget::resizeEvent";
    QWidget::resizeEvent(event);
    UpdateChildWgtPos();
}

void AttendeeWidget::showEvent(QShowEvent* event)
{
    qInfo() << "[APP]AttendeeWidget::showEvent";
    QWidget::showEvent(event);
    UpdateChildWgtPos();
}

// Chooses the buttons for the local attendee, sizes them, then centres them as one row. It can run
// at any time and any number of times, since it sets the visibility of each button on every path.
void AttendeeWidget::UpdateChildWgtPos()
{
    // The un-joined page has no strip: its height goes to 0 and the list takes the room.
    if (m_eKind == ZelChatUnJoin) {
        m_pBtnFrame->setFixedHeight(0);
        for (QPushButton* button :
             {m_pBtnApplySpeech, m_pBtnRetrieveHost, m_pBtnCancelMuteAll, m_pBtnMuteAll, m_pBtnMore})
            button->hide();
        return;
    }
    m_pBtnFrame->setFixedHeight(kPanelStripHeight);

    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // Without a local record, identity 0 and role 3 lead to the branch of an ordinary attendee
    // with a closed microphone.
    const int iIdentity = local ? local->GetIdentity() : 0;
    const int iRole = local ? local->GetRole() : 3;
    const bool bMicOpen = local && local->IsOpenMic();
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const int64_t i64Login = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    // A login id of 0 is ruled out first; otherwise it would match a creator id that is also 0.
    const bool bCreator = i64Login != 0 && signal->GetCreaterInfo().customer_id == i64Login;
    const bool bSelfUnmute = signal->GetAllowSelfUnmute() != 0;

    std::vector<QPushButton*> row;
    // The role alone is not enough: with identity 0 even a host or administrator gets the ordinary
    // attendee's buttons.
    if (iIdentity != 0 && (iRole == 1 || iRole == 2)) {
        m_pBtnApplySpeech->hide();
        m_pBtnRetrieveHost->hide();
        m_pBtnMuteAll->setText(tr("全体静音"));
        row = {m_pBtnCancelMuteAll, m_pBtnMuteAll, m_pBtnMore};
    } else {
        m_pBtnMuteAll->hide();
        m_pBtnCancelMuteAll->hide();
        m_pBtnMore->hide();
        // Asking to speak is offered only while attendees may not unmute themselves and the own
        // microphone is closed.
        const bool bApply = !bSelfUnmute && !bMicOpen;
        // The creator can take the host role back only outside a group discussion. Reaching this
        // branch normally means somebody else holds that role.
        const bool bRetrieve = bCreator && !signal->IsInGroupDiscussion();
        if (bRetrieve)
            row.push_back(m_pBtnRetrieveHost);
        else
            m_pBtnRetrieveHost->hide();
        if (bApply)
            row.push_back(m_pBtnApplySpeech);
        else
            m_pBtnApplySpeech->hide();
    }

    // The sizes must be set before the row is summed up below, because the sum and the positions
    // use each button's width().
    m_pBtnCancelMuteAll->setFixedSize(100, kPanelButtonHeight);
    m_pBtnMuteAll->setFixedSize(94, kPanelButtonHeight);
    m_pBtnApplySpeech->setFixedSize(panelButtonWidth(m_pBtnApplySpeech, 100, 1000), kPanelButtonHeight);
    m_pBtnRetrieveHost->setFixedSize(panelButtonWidth(m_pBtnRetrieveHost, 100, 1000), kPanelButtonHeight);
    m_pBtnMore->setFixedSize(panelButtonWidth(m_pBtnMore, 0, 1000), kPanelButtonHeight);

    // A strip without buttons keeps a thin edge.
    const int iStrip = row.empty() ? kPanelStripCollapsed : kPanelStripHeight;
    m_pBtnFrame->setFixedHeight(iStrip);
    // Starting one gap below zero leaves n buttons with n - 1 gaps. For widths 100, 94 and, say,
    // 60 the row is 278 wide; in a panel of 400 it starts at x = 61.
    int iRowWidth = -kPanelButtonGap;
    for (QPushButton* button : row)
        iRowWidth += button->width() + kPanelButtonGap;
    int x = (width() - iRowWidth) / 2;
    // In the full strip this is 66 - 34 - 20 = 12 from the top. For the collapsed strip it is
    // negative, but then there is no button to place.
    const int y = iStrip - kPanelButtonHeight - kPanelButtonBottom;
    for (QPushButton* button : row) {
        button->move(x, y);
        button->show();
        x += button->width() + kPanelButtonGap;
    }
    // Comes last so that an empty microphone-on page stays without a strip whatever buttons were
    // chosen above.
    if (m_eKind == OpenMic && m_bMicOnPageEmpty)
        m_pBtnFrame->hide();
}

// ---- the strip's buttons ----------------------------------------------------------

void AttendeeWidget::askAllMute(int iMsgType, const QString& qstrMsg, bool bCheckbox, const QString& qstrOk,
                                const QString& qstrCancel)
{
    AllMuteConfirmWidget* dialog = AllMuteConfirmWidget::instance();
    // Both pages share the dialog: only the page that asked last hears the answer.
    disconnect(dialog, &AllMuteConfirmWidget::sigEndMsg, nullptr, nullptr);
    // The disconnect before this also drops the page's own earlier connection; without it, asking
    // twice would deliver one answer twice.
    connect(dialog, &AllMuteConfirmWidget::sigEndMsg, this, &AttendeeWidget::slotAllMuteWidgetEndMsg);
    dialog->CustomizeDialog(iMsgType, qstrMsg, bCheckbox, qstrOk, qstrCancel);
}

void AttendeeWidget::on_pushButtonMuteAll_clicked()
{
    qInfo() << "[APP]on_pushButtonMuteAll_clicked";
    askAllMute(AllMuteConfirmWidget::MsgMuteAll, tr("所有参会者将被静音，请确认是否要进行此操作?"), true,
               tr("全部静音"), tr("否"));
}

void AttendeeWidget::on_pushButtonCancelMuteAll_clicked()
{
    qInfo() << "[APP]on_pushButtonCancelMuteAll_clicked";
    askAllMute(AllMuteConfirmWidget::MsgCancelMuteAll, tr("是否解除全体静音？"), false, tr("是"), tr("否"));
}

// Any end other than OK changes nothing. The message type tells which question was answered, since
// both share this slot, and the choice about self-unmuting is read from the dialog at this moment.
void AttendeeWidget::slotAllMuteWidgetEndMsg(int iEndType, int iMsgType)
{
    if (iEndType != AllMuteConfirmWidget::EndOk)
        return;
    if (iMsgType == AllMuteConfirmWidget::MsgCancelMuteAll)
        emit sigCancelMuteAll();
    else if (iMsgType == AllMuteConfirmWidget::MsgMuteAll)
        emit sigMuteAll(AllMuteConfirmWidget::instance()->allowSelfUnmute());
}

void AttendeeWidget::on_pushButtonApplySpeech_clicked()
{
    emit sigApplySpeech();
}

void AttendeeWidget::on_pushButtonRetrieveHost_clicked()
{
    RetrieveHost::ask();
}

void AttendeeWidget::on_pushButtonMore_clicked()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    // The creator who is not host now gets the taller menu, 145 instead of 100; without a local
    // record it stays at 100.
    const bool bCreatorNotHost = CZelSignalHelper::GetInstance()->IsCreaterSameAccount() && local
                                 && local->GetRole() != 1;
    // The height has to be set before the rectangle is worked out, because the menu's bottom edge
    // is to end 10 px above the button.
    m_pMoreMenu->setFixedHeight(bCreatorNotHost ? 145 : 100);
    const QPoint ptButton = m_pBtnMore->mapToGlobal(QPoint(0, 0));
    QRect rcMenu(QPoint(ptButton.x() + (m_pBtnMore->width() - m_pMoreMenu->width()) / 2,
                        ptButton.y() - m_pMoreMenu->height() - 10),
                 m_pMoreMenu->size());
    // Centred over the button, but whole on the screen: the panel docks at
    // the room's right, which may be the screen's edge.
    if (const QScreen* screen = QGuiApplication::screenAt(m_pBtnMore->mapToGlobal(m_pBtnMore->rect().center()))) {
        const QRect rcAvail = screen->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919 a menu 120
        // wide can start at 1800 at most. Only the horizontal position is bounded; if no screen is
        // found, the centred position stays.
        rcMenu.moveLeft(qBound(rcAvail.left(), rcMenu.left(), rcAvail.right() + 1 - rcMenu.width()));
    }
    m_pMoreMenu->move(rcMenu.topLeft());
    m_pMoreMenu->showNormal();
    m_pMoreMenu->raise();
}
