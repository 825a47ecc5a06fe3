/*
 * Keeps pending applications as row widgets in a scroll area and passes on the user's answers by
 * request id. Each row is held twice, in m_lstItems and in m_pRowLayout, and removeItem takes it
 * out of both before the row is freed. A click on a row reaches one of the two slots, which drop
 * the row and then emit the matching signal. Rows settled elsewhere leave through updateApplyList
 * without a signal.
 */
#include "MeetingRoom/Attendees/ApplyListWidget.h"

#include "QGlobalData.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

ApplyListWidget::ApplyListWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ApplyListWidget"));
    setWindowTitle(QStringLiteral("applyListWidget"));
    resize(400, 300);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    m_pFrame->setStyleSheet(QStringLiteral("border: none; border-radius:8px;background:transparent;"));
    grid->addWidget(m_pFrame, 0, 0);

    auto* frameLayout = new QVBoxLayout(m_pFrame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new QScrollArea(m_pFrame);
    m_pScrollArea->setObjectName(QStringLiteral("widgetApplyCircle"));
    m_pScrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pScrollArea->setFrameShadow(QFrame::Sunken);
    m_pScrollArea->setWidgetResizable(true);
    // Created without a parent: setWidget below hands it to the scroll area, which then owns it.
    // addApply reaches it again through the row layout's parentWidget.
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_pRowLayout = new QVBoxLayout(contents);
    m_pRowLayout->setSpacing(5);
    m_pRowLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer takes up the spare height, so a few rows stay packed at the top instead
    // of spreading out.
    m_pSpacer = new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_pRowLayout->addItem(m_pSpacer);
    m_pScrollArea->setWidget(contents);
    frameLayout->addWidget(m_pScrollArea);
}

// The new row joins m_lstItems at the end, so the search for older rows can't match it. After A,
// then B, the list is A, B and the screen shows B, A; a repeated A gives B, A in the list and A, B
// on screen.
void ApplyListWidget::addApply(const tagApplyInfo& info)
{
    auto* pItem = new DlgAttendeeApplyItem(m_pRowLayout->parentWidget());
    connect(pItem, &DlgAttendeeApplyItem::sigAgreeBtnClick, this, &ApplyListWidget::slotAgreeBtnClicked);
    connect(pItem, &DlgAttendeeApplyItem::sigRefuseBtnClick, this, &ApplyListWidget::slotRefuseBntClicked);
    // The newer application of a user and kind replaces the older.
    for (DlgAttendeeApplyItem* pOld : QList<DlgAttendeeApplyItem*>(m_lstItems)) {
        const tagApplyInfo old = pOld->getApplyInfo();
        if (old.strUserID == info.strUserID && old.iApplyType == info.iApplyType) {
            removeItem(pOld);
            delete pOld;
        }
    }
    pItem->setApplyInfo(info);
    pItem->setColor(QGlobalData::Instance().GetFaceColorByCustomerID(info.iCustomerID));
    pItem->update();
    // Newest on top, the spacer last.
    m_pRowLayout->removeItem(m_pSpacer);
    m_pRowLayout->insertWidget(0, pItem);
    m_pRowLayout->addItem(m_pSpacer);
    m_lstItems.append(pItem);
}

// Unlinks the row but does not free it: the caller picks delete, or deleteLater when the row may
// still be on the call stack. Hiding is needed because the row stays a child of the contents
// widget and would otherwise remain drawn.
void ApplyListWidget::removeItem(DlgAttendeeApplyItem* pItem)
{
    m_lstItems.removeOne(pItem);
    m_pRowLayout->removeWidget(pItem);
    pItem->hide();
}

void ApplyListWidget::updateApplyList(const tagApplyInfo& info)
{
    // Walks a copy of the list, since removeItem changes m_lstItems during the loop.
    for (DlgAttendeeApplyItem* pItem : QList<DlgAttendeeApplyItem*>(m_lstItems)) {
        const tagApplyInfo cur = pItem->getApplyInfo();
        if (cur.strUserID == info.strUserID && cur.iApplyType == info.iApplyType) {
            removeItem(pItem);
            delete pItem;
        }
    }
}

void ApplyListWidget::clearApplyList()
{
    for (DlgAttendeeApplyItem* pItem : QList<DlgAttendeeApplyItem*>(m_lstItems)) {
        removeItem(pItem);
        // A row may be clicked right now (its own press): it goes afterwards.
        pItem->deleteLater();
    }
}

// The text is not kept, so rows added later are not tested against it. Hidden rows stay in
// m_lstItems and still count in getApplyCount.
int ApplyListWidget::searchApplyByText(const QString& qstrText)
{
    int iShown = 0;
    for (DlgAttendeeApplyItem* pItem : qAsConst(m_lstItems)) {
        const bool bShow = QString::fromStdString(pItem->getApplyInfo().strNickName).contains(qstrText, Qt::CaseSensitive);
        pItem->setVisible(bShow);
        iShown += bShow ? 1 : 0;
    }
    return iShown;
}

void ApplyListWidget::setResizeableWindowStyle(ResizeableWindowStyle eStyle)
{
    m_eStyle = eStyle;
    refreshUI();
}

void ApplyListWidget::refreshUI()
{
    for (DlgAttendeeApplyItem* pItem : qAsConst(m_lstItems))
        pItem->update();
}

void ApplyListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pFrame->resize(size());
    refreshUI();
}

bool ApplyListWidget::takeByRequest(const std::string& strReqID)
{
    for (DlgAttendeeApplyItem* pItem : qAsConst(m_lstItems)) {
        if (pItem->getRequestId() == strReqID) {
            // removeItem changes the list being walked, so the loop has to end with the return
            // below.
            removeItem(pItem);
            // The row is inside its own click handling.
            pItem->deleteLater();
            return true;
        }
    }
    qWarning() << "[APP]ApplyListWidget: no row holds the request id" << QString::fromStdString(strReqID)
               << ", answered all the same";
    return false;
}

// The row is out of the list before the signal goes out: with three rows, a receiver that asks
// getApplyCount gets 2. The id is passed by value, so it does not depend on the row. The signal is
// sent even if no row matched.
void ApplyListWidget::slotAgreeBtnClicked(std::string strReqID)
{
    takeByRequest(strReqID);
    emit sigAgreeBtnClick(strReqID);
}

void ApplyListWidget::slotRefuseBntClicked(std::string strReqID)
{
    takeByRequest(strReqID);
    emit sigRefuseBtnClick(strReqID);
}
