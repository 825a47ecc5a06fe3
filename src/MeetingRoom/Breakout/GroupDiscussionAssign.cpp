/*
 * Implements a painted check list and the small dialog around it. The dialog remembers the target
 * group and hands the members to the list, which turns them into rows, filters them by index and
 * paints them itself. Painting also records each visible row's rectangle and the scroll thumb, and
 * the mouse handlers test against that last painted geometry. A mouse release signals the dialog,
 * which enables OK while at least one row is ticked. OK then issues one request per ticked row and
 * hides the dialog.
 */
#include "MeetingRoom/Breakout/GroupDiscussionAssign.h"

#include "Common/GenerateResources.h"
#include "Component/PaintedScroll.h"
#include "Component/WindowKind.h"
#include "HubFont.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "QGlobalData.h"
#include "ZelSignalHelper.h"

#include <QAction>
#include <QDebug>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// Painting and the offset check both count in this height. A 16 pixel check box sits 8 below the
// row's top, which centres it.
constexpr int kAssignRowHeight = 32;

QFont assignFont(int iPixels)
{
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(iPixels);
    return font;
}

} // namespace

// ---- the check list ----

AssignMyWidget::AssignMyWidget(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("AssignMyWidget")); }

// Builds every row afresh, so ticks from the previous list are not carried over; the dialog
// therefore refreshes its OK button after this call.
void AssignMyWidget::UpdateDefaultGroupPerson(const QVector<DiscussionGroupMemberInfo>& members)
{
    m_vecAllPerson.clear();
    // These are indices into the rows just cleared. mousePressEvent uses them without a range
    // check, so they must go together with the rows.
    m_vecShowPerson.clear();
    for (const DiscussionGroupMemberInfo& m : members) {
        if (m.iStatus == 2)
            continue;
        DiscussionPersonData row;
        row.qstrName = m.qstrName;
        row.qstrUserId = m.qstrUserId;
        row.iStatus = m.iStatus;
        m_vecAllPerson.push_back(row);
    }
    // The results named the replaced rows: search the new ones.
    if (m_bSearch)
        SearchDefaultListByText(m_qstrSearch);
    else
        checkOffset();
}

// Both sides are upper-cased, so "an" finds "Dan" through "DAN". Empty text ends the search and
// brings back the full list. Ticks live in the rows and not in the results, so filtering does not
// change them.
void AssignMyWidget::SearchDefaultListByText(const QString& qstrText)
{
    m_qstrSearch = qstrText.toUpper();
    m_vecSearch.clear();
    m_bSearch = !m_qstrSearch.isEmpty();
    if (m_bSearch) {
        for (int i = 0; i < int(m_vecAllPerson.size()); ++i)
            if (m_vecAllPerson[size_t(i)].qstrName.toUpper().contains(m_qstrSearch))
                m_vecSearch.push_back(i);
    }
    checkOffset();
}

// Gives indices into m_vecAllPerson in painting order: the matches during a search, otherwise
// simply 0, 1, 2 and so on.
std::vector<int> AssignMyWidget::shownRows() const
{
    if (m_bSearch)
        return m_vecSearch;
    std::vector<int> all(m_vecAllPerson.size());
    for (int i = 0; i < int(all.size()); ++i)
        all[size_t(i)] = i;
    return all;
}

void AssignMyWidget::checkOffset()
{
    // The place the user scrolled to stays while the rows still reach it,
    // also across the list's openings.
    if (m_iCurStartPosY > int(shownRows().size()) * kAssignRowHeight)
        m_iCurStartPosY = 0;
    update();
}

void AssignMyWidget::clampOffset()
{
    m_iCurStartPosY = PaintedScroll::clamp(m_iCurStartPosY, m_iTotalHeight, height());
}

std::vector<DiscussionPersonData> AssignMyWidget::GetCheckedPerson() const
{
    std::vector<DiscussionPersonData> out;
    for (const DiscussionPersonData& row : m_vecAllPerson)
        if (row.bChecked)
            out.push_back(row);
    return out;
}

std::vector<DiscussionPersonData> AssignMyWidget::paintedRows() const
{
    std::vector<DiscussionPersonData> out;
    for (int i : m_vecShowPerson)
        if (i >= 0 && i < int(m_vecAllPerson.size()))
            out.push_back(m_vecAllPerson[size_t(i)]);
    return out;
}

// Lays out and paints the visible rows, then the scroll thumb. The recorded rows and the thumb are
// reset first, so an early return leaves nothing clickable behind.
void AssignMyWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_vecShowPerson.clear();
    m_rcScrollBar = QRect();
    const std::vector<int> shown = shownRows();
    m_bPaintedNoResult = m_bSearch && shown.empty();
    if (m_bPaintedNoResult) {
        painter.setFont(assignFont(RealSize(14)));
        painter.setPen(QColor(QStringLiteral("#AFB1B3")));
        painter.drawText(QRect(RealSize(26), RealSize(102), RealSize(84), RealSize(20)), Qt::AlignCenter,
                         tr("没有搜索结果"));
        m_iTotalHeight = 0;
        return;
    }
    painter.setFont(MakeDefaultFont(14));
    const QFont nameFont = assignFont(14);
    const QPixmap on(QStringLiteral(":/Image/btn_checkbox on.svg"));
    const QPixmap off(QStringLiteral(":/Image/btn_checkbox off.svg"));
    for (int n = 0; n < int(shown.size()); ++n) {
        const int iTop = kAssignRowHeight * n - m_iCurStartPosY;
        // Rows wholly above the view are skipped. With an offset of 70, row 1 spans -38 to -6 and
        // is left out, while row 2 starts at -6 and is the first one painted.
        if (iTop + kAssignRowHeight <= 0)
            continue;
        DiscussionPersonData& row = m_vecAllPerson[size_t(shown[size_t(n)])];
        row.rcCheck = QRect(0, iTop, width(), kAssignRowHeight);
        m_vecShowPerson.push_back(shown[size_t(n)]);
        painter.drawPixmap(QRect(0, iTop + 8, 16, 16), row.bChecked ? on : off);
        painter.setFont(nameFont);
        painter.setPen(QColor(QStringLiteral("#E6E9ED")));
        painter.drawText(QRect(22, iTop + 8, 110, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         QGlobalData::getDisplayTextByWidth(nameFont, row.qstrName, 110));
        // The row that crosses the lower edge is still painted, then the loop stops. At height 223
        // and offset 0 that is row 6, spanning 192 to 224.
        if (iTop + kAssignRowHeight > height())
            break;
    }
    m_iTotalHeight = kAssignRowHeight * int(shown.size());
    if (m_iTotalHeight <= 0)
        return;
    // The thumb takes the share of the height that the view takes of the content. Ten rows make
    // 320 pixels, so at height 223 it is 223 * 223 / 320 = 155 long.
    m_iScrollBarLen = int(double(height()) * height() / m_iTotalHeight);
    // Content shorter than the view would give a thumb longer than the view; none is drawn and its
    // rectangle stays empty.
    if (m_iScrollBarLen > height())
        return;
    const int iTop = int(double(height()) * m_iCurStartPosY / m_iTotalHeight);
    m_rcScrollBar = QRect(width() - 6, iTop, 6, m_iScrollBarLen);
    QPainterPath path;
    path.addRoundedRect(m_rcScrollBar, 4, 4);
    painter.fillPath(path, QColor(GenerateResources::GetBtnCancelColor()));
}

void AssignMyWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    // The thumb is tested first because the rows span the full width and lie beneath it; otherwise
    // grabbing it would tick a row.
    if (m_rcScrollBar.contains(pt)) {
        m_bScrollBarPress = true;
    } else {
        for (int i : m_vecShowPerson) {
            DiscussionPersonData& row = m_vecAllPerson[size_t(i)];
            if (row.rcCheck.contains(pt)) {
                row.bChecked = !row.bChecked;
                // Returning here leaves both press flags unset, so a press that ticks a row does
                // not also start a drag.
                update();
                return;
            }
        }
    }
    m_ptLastPos = pt;
    m_bMousePress = true;
}

void AssignMyWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint pt = event->pos();
    // A press on the thumb sets both flags, so this case has to come before the content drag. In a
    // content drag the rows follow the pointer: moving from y 100 to y 90 raises the offset by 10.
    if (m_bScrollBarPress && m_iTotalHeight > 0)
        m_iCurStartPosY = PaintedScroll::thumbOffset(pt.y(), m_iScrollBarLen, m_iTotalHeight, height());
    else if (m_bMousePress)
        m_iCurStartPosY += m_ptLastPos.y() - pt.y();
    else
        return;
    m_ptLastPos = pt;
    clampOffset();
    update();
}

void AssignMyWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_bScrollBarPress = false;
    m_bMousePress = false;
    // Sent after drags as well as ticks; the dialog merely recounts the ticked rows, so an extra
    // signal does no harm.
    emit SelectMember();
}

void AssignMyWidget::wheelEvent(QWheelEvent* event)
{
    // Accepted even when no step results, so the wheel does not scroll a parent widget instead.
    event->accept();
    int iStep = 0;
    if (!PaintedScroll::wheelStep(event, iStep))
        return;
    m_iCurStartPosY += iStep;
    clampOffset();
    update();
}

// ---- the dialog ----

GroupDiscussionAssign::GroupDiscussionAssign(QWidget* parent) : QWidget(parent)
{
    BreakoutResources::init();
    setObjectName(QStringLiteral("GroupDiscussionAssign"));
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("分配成员"), {}, 8);
    setFixedSize(160, 328);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 160, 328);
    m_pLineEditSearch = new QLineEdit(frame);
    m_pLineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    m_pLineEditSearch->setGeometry(12, 12, 136, 32);
    m_pLineEditSearch->setPlaceholderText(tr("搜索"));
    m_pLineEditSearch->setContextMenuPolicy(Qt::NoContextMenu);
    m_pLineEditSearch->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pLineEditSearch->addAction(QIcon(QStringLiteral(":/Image/sousuo_2x.png")), QLineEdit::LeadingPosition);
    m_pLineEditSearch->setStyleSheet(QStringLiteral("background:%1;color:%2;border: 0px solid %3;")
                                         .arg(GenerateResources::GetWidgetBkColor(),
                                              GenerateResources::GetFontColor(false),
                                              GenerateResources::GetWidgetBkColor())
                                     + QStringLiteral("border: 0px solid white;") + QStringLiteral("border-radius: 4px;"));
    // Owned by the dialog and shown inside the search field only while it holds text; triggering
    // it clears the field, which in turn removes it through textChanged.
    m_pClearAction = new QAction(QIcon(QStringLiteral(":/Image/VideoSvg/btn_dele_search.svg")), QString(), this);
    m_pList = new AssignMyWidget(frame);
    m_pList->setGeometry(12, 52, 136, 223);
    m_pPbCancel = new QPushButton(tr("取消"), frame);
    m_pPbCancel->setObjectName(QStringLiteral("pbCancel"));
    m_pPbCancel->setGeometry(12, 284, 64, 32);
    m_pPbOK = new QPushButton(tr("确定"), frame);
    m_pPbOK->setObjectName(QStringLiteral("pbOK"));
    m_pPbOK->setGeometry(84, 284, 64, 32);
    m_pPbOK->setEnabled(false);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/GroupDiscussionAssign.qss"));
    connect(m_pList, &AssignMyWidget::SelectMember, this, &GroupDiscussionAssign::UpdateBtnState);
    connect(m_pLineEditSearch, &QLineEdit::textChanged, this, [this](const QString& qstrText) {
        m_pList->SearchDefaultListByText(qstrText);
        if (qstrText.isEmpty())
            m_pLineEditSearch->removeAction(m_pClearAction);
        else
            m_pLineEditSearch->addAction(m_pClearAction, QLineEdit::TrailingPosition);
    });
    connect(m_pClearAction, &QAction::triggered, m_pLineEditSearch, &QLineEdit::clear);
    // Binds on_pbOK_clicked and on_pbCancel_clicked by object name. It has to run after the
    // buttons exist and are named, and renaming either one would disconnect its slot.
    QMetaObject::connectSlotsByName(this);
}

void GroupDiscussionAssign::UpdateDefaultGroupPerson(const QString& qstrGroupId,
                                                     const QVector<DiscussionGroupMemberInfo>& members)
{
    m_qstrGroupId = qstrGroupId;
    m_pList->UpdateDefaultGroupPerson(members);
    UpdateBtnState();
}

void GroupDiscussionAssign::UpdateBtnState() { m_pPbOK->setEnabled(!m_pList->GetCheckedPerson().empty()); }

void GroupDiscussionAssign::on_pbOK_clicked()
{
    // Works on a copy of the ticked rows, including those a search currently hides. Each member is
    // sent with the status it was loaded with.
    for (const DiscussionPersonData& row : m_pList->GetCheckedPerson())
        CZelSignalHelper::GetInstance()->SetMemerGroupStatus(m_qstrGroupId.toStdString(), row.qstrUserId.toStdString(),
                                                             row.qstrName.toStdString(), row.iStatus);
    m_pPbOK->setEnabled(false);
    hide();
}

void GroupDiscussionAssign::on_pbCancel_clicked() { hide(); }

// ActivationChange arrives on gaining activation as well as on losing it, so isActiveWindow()
// tells the two apart.
bool GroupDiscussionAssign::event(QEvent* event)
{
    // Another window became active: the dialog goes without sending.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
    return QWidget::event(event);
}
