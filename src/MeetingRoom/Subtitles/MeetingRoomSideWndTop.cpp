/*
 * Keeps a row of equally wide tabs and passes choices on through the hub. Selection takes one
 * path: a press on an unselected tab, a new tab and the removal of the current one all emit
 * sigClickTabButton, and onClickTabButton() alone then moves m_pCurButton and the selected state.
 * A menu choice leaves as sigClickTabMenuItem with the tab type and item id, and the bar does not
 * act on it directly. Tabs are taken away by RemoveBtnType(), which also picks the next selection
 * or announces that the bar is empty.
 */
#include "MeetingRoom/Subtitles/MeetingRoomSideWndTop.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/WindowKind.h"
#include "Controller/MeetingController.h"
#include "HubFont.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

// ---- tab menu -------------------------------------------------------------------

MeetingRoomSideWndTabMenu::MeetingRoomSideWndTabMenu(QWidget* parent, MeetingRoomSideWndTopTabButton* button)
    : QWidget(parent), m_pButton(button)
{
    setObjectName(QStringLiteral("MeetingRoomSideWndTabMenu"));
    WindowKind::setUp(this, WindowKind::Kind::Popup, QString());
    // Without tracking, Qt sends move events only while a button is held, and the hover colour
    // would not follow the pointer.
    setMouseTracking(true);
}

void MeetingRoomSideWndTabMenu::AddMenuItem(const QString& text, int iId)
{
    Item item;
    item.text = text;
    item.iId = iId;
    m_items.append(item);
    // 12 pixels above and below the items: two items make 88, three make 120. The position is
    // provisional, since ShowMenu() moves the menu.
    setGeometry(0, 0, 116, 24 + kItemHeight * m_items.size());
}

void MeetingRoomSideWndTabMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor body(QStringLiteral("#4B4F58"));
    QGlobalFunc::PaintShadow(this, painter, 8, 4, false, body);
    painter.setFont(MakeDefaultFont(14));
    int y = 12;
    for (Item& item : m_items) {
        // The second item lands at y = 44. Before the first paint the rectangles are empty, so
        // moves and presses hit no item.
        item.rect = QRect(8, y, width() - 16, kItemHeight);
        painter.fillRect(item.rect, item.bHover ? QColor(QStringLiteral("#19FFFFFF")) : body);
        painter.setPen(QColor(QStringLiteral("#FFFFFF")));
        painter.drawText(item.rect, Qt::AlignCenter | Qt::TextWordWrap, item.text);
        y += kItemHeight;
    }
}

void MeetingRoomSideWndTabMenu::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    for (Item& item : m_items) {
        const bool bHover = item.rect.contains(event->pos());
        // Only an item whose hover state flips is repainted.
        if (bHover != item.bHover) {
            item.bHover = bHover;
            update(item.rect);
        }
    }
}

void MeetingRoomSideWndTabMenu::mousePressEvent(QMouseEvent* event)
{
    // Hidden before the command goes out, so the menu is already closed while handlers run. A
    // press on the margin just closes it.
    hide();
    for (const Item& item : m_items) {
        if (item.rect.contains(event->pos())) {
            // The command may remove this menu's tab: the tab bar deletes
            // the button (and this menu) only after this press is handled.
            emit QGlobalData::Instance().sigClickTabMenuItem(m_pButton->ButtonTabType(), item.iId);
            return;
        }
    }
}

// ---- tab button -----------------------------------------------------------------

QImage MeetingRoomSideWndTopTabButton::s_imgMenuBtnNormal;
// Both icons are shared by the tab buttons and loaded together by the first one made. If the
// normal icon stays null, the next button tries again.
QImage MeetingRoomSideWndTopTabButton::s_imgMenuBtnHover;

MeetingRoomSideWndTopTabButton::MeetingRoomSideWndTopTabButton(const QString& text, int iTabType, QWidget* parent)
    : QWidget(parent), m_qstrText(text), m_iTabType(iTabType)
{
    setMouseTracking(true);
    if (s_imgMenuBtnNormal.isNull()) {
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnmenuAttendeeNormal), s_iImgW,
                                 s_iImgH, s_imgMenuBtnNormal, false, 1.0);
        QGlobalFunc::GetSvgImage(ImagePath() + QLatin1String(SkinImages::kBtnmenuAttendeeOn), s_iImgW, s_iImgH,
                                 s_imgMenuBtnHover, false, 1.0);
    }
}

void MeetingRoomSideWndTopTabButton::setState(int iState)
{
    // Mouse moves can ask for the same state repeatedly; this saves the repaint.
    if (m_iState == iState)
        return;
    m_iState = iState;
    update();
}

void MeetingRoomSideWndTopTabButton::ShowMenu()
{
    if (!m_pMenu) {
        // The button is both parent and target, so the menu is deleted along with it.
        m_pMenu = new MeetingRoomSideWndTabMenu(this, this);
        m_pMenu->AddMenuItem(tr("弹出"), 0);
        // Ids are fixed and not positions: a type 1 tab offers 0 and 2, and closing stays 2 for
        // both kinds.
        if (m_iTabType != 1)
            m_pMenu->AddMenuItem(tr("设置"), 1);
        m_pMenu->AddMenuItem(tr("关闭"), 2);
    }
    m_pMenu->show();
    const QPoint pt = QCursor::pos();
    // The menu's top right corner goes to the pointer: at (500, 80) a menu 116 wide starts at x =
    // 384.
    m_pMenu->move(pt.x() - m_pMenu->width(), pt.y());
}

void MeetingRoomSideWndTopTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), QColor(m_iState == 0 ? GenerateResources::GetTabBkColor()
                                                  : GenerateResources::GetPopDlgBkColor()));
    // Computed at each paint because the tab width changes with the number of tabs. A tab of 150 x
    // 40 gives (122, 12).
    m_rcMenu = QRect(w - 28, (h - s_iImgH) / 2, s_iImgW, s_iImgH);
    if (m_iState == 2)
        painter.drawImage(m_rcMenu, s_imgMenuBtnHover);
    else if (m_iState == 1)
        painter.drawImage(m_rcMenu, s_imgMenuBtnNormal);
    painter.setPen(QColor(GenerateResources::GetFontColor(false)));
    painter.setFont(MakeDefaultFont(14));
    // The text ends where the icon begins: 16 + (150 - 44) = 122 for a tab 150 wide.
    painter.drawText(QRect(16, 0, w - 44, h), Qt::AlignLeft | Qt::AlignVCenter, m_qstrText);
}

void MeetingRoomSideWndTopTabButton::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // The pointer only switches between states 1 and 2; an unselected tab stays at 0 wherever it
    // is.
    const bool bOnIcon = !m_rcMenu.isNull() && m_rcMenu.contains(event->pos());
    if (m_iState == 1 && bOnIcon)
        setState(2);
    else if (m_iState == 2 && !bOnIcon)
        setState(1);
}

void MeetingRoomSideWndTopTabButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_iState == 0) {
        // The button does not select itself but waits for the bar to call setState(). Returning
        // here keeps the selecting press from also opening the menu.
        emit QGlobalData::Instance().sigClickTabButton(this);
        return;
    }
    if (!m_rcMenu.isNull() && m_rcMenu.contains(event->pos()))
        ShowMenu();
}

// ---- tab bar --------------------------------------------------------------------

MeetingRoomSideWndTop::MeetingRoomSideWndTop(QWidget* parent) : QWidget(parent)
{
    QGlobalData& hub = QGlobalData::Instance();
    // The buttonOfType() test keeps repeated clicks from adding a second subtitle tab.
    connect(&hub, &QGlobalDataSignals::sigClickSubtitleItemBtn, this, [this](int iBtnType) {
        if (iBtnType == 2 && !buttonOfType(0))
            addTab(tr("字幕"), 0);
    });
    connect(&hub, &QGlobalDataSignals::sigClickAISummary, this, &MeetingRoomSideWndTop::onClickAISummary);
    // Only closing is handled here; the tab is opened by the signal above.
    connect(&hub, &QGlobalDataSignals::sigOpenV2Subtitle, this, [this](bool bOpen, bool) {
        if (!bOpen)
            RemoveBtnType(0);
    });
    connect(&hub, &QGlobalDataSignals::sigClickTabButton, this, &MeetingRoomSideWndTop::onClickTabButton);
}

MeetingRoomSideWndTopTabButton* MeetingRoomSideWndTop::buttonOfType(int iType) const
{
    for (MeetingRoomSideWndTopTabButton* button : m_lstButtons)
        if (button->ButtonTabType() == iType)
            return button;
    return nullptr;
}

// -1 stands for no selected tab, as types start at 0.
int MeetingRoomSideWndTop::GetCurTabType() const { return m_pCurButton ? m_pCurButton->ButtonTabType() : -1; }

void MeetingRoomSideWndTop::addTab(const QString& text, int iType)
{
    auto* button = new MeetingRoomSideWndTopTabButton(text, iType, this);
    // The button must be in the list before the signal goes out, because onClickTabButton()
    // ignores buttons it does not find there. ReposTabBtn() also shows it, which a child added to
    // a visible parent needs.
    m_lstButtons.append(button);
    ReposTabBtn();
    emit QGlobalData::Instance().sigClickTabButton(button);
}

void MeetingRoomSideWndTop::onClickAISummary(bool bOpen)
{
    const MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    // In these room states both opening and closing are ignored. With no active room the request
    // goes through.
    if (room && (room->IsFullScreen() || room->isMaximized() || room->IsDlgAISummaryShow()))
        return;
    if (!bOpen) {
        RemoveBtnType(1);
        return;
    }
    if (!buttonOfType(1))
        addTab(tr("AI总结"), 1);
}

void MeetingRoomSideWndTop::onClickTabButton(QWidget* pButton)
{
    auto* button = qobject_cast<MeetingRoomSideWndTopTabButton*>(pButton);
    // The hub signal carries a plain QWidget, so a foreign widget or a button already removed is
    // dropped here.
    if (!button || !m_lstButtons.contains(button))
        return;
    if (m_pCurButton && m_pCurButton != button)
        m_pCurButton->setState(0);
    m_pCurButton = button;
    button->setState(1);
}

void MeetingRoomSideWndTop::RemoveBtnType(int iType)
{
    MeetingRoomSideWndTopTabButton* button = buttonOfType(iType);
    if (!button) {
        // Asking to remove a missing tab from an empty bar still announces that all tabs are
        // closed.
        if (m_lstButtons.isEmpty())
            emit QGlobalData::Instance().sigSideWndCloseAllTab();
        else
            ReposTabBtn();
        return;
    }
    const bool bWasCurrent = m_pCurButton == button;
    // Cleared before the button goes, or the next selection would call setState() on a deleted
    // object.
    if (bWasCurrent)
        m_pCurButton = nullptr;
    m_lstButtons.removeOne(button);
    // Its own menu's press may still be running: the button and its menu go
    // once that has returned.
    button->hide();
    button->deleteLater();
    if (m_lstButtons.isEmpty()) {
        emit QGlobalData::Instance().sigSideWndCloseAllTab();
        return;
    }
    ReposTabBtn();
    // Removing a tab in the background leaves the selection alone; removing the current one
    // selects the leftmost tab left.
    if (bWasCurrent)
        emit QGlobalData::Instance().sigClickTabButton(m_lstButtons.first());
}

void MeetingRoomSideWndTop::ReposTabBtn()
{
    const int n = m_lstButtons.size();
    // Also guards the division below.
    if (n == 0)
        return;
    // Whole pixels only: two tabs in a width of 301 get 150 each, and the last column stays free.
    const int iTab = width() / n;
    for (int i = 0; i < n; ++i) {
        m_lstButtons[i]->setGeometry(i * iTab, 0, iTab, height());
        m_lstButtons[i]->show();
    }
}

void MeetingRoomSideWndTop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // An event that reports no change of size needs no new layout.
    if (event->size() != event->oldSize())
        ReposTabBtn();
}
