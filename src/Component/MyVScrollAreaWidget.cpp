/*
 * Scrolls a tall content frame inside a shorter container. The event filter catches wheel events
 * and passes them to onWheelMove, which moves the handle and emits its position as a fraction; the
 * constructor connects that signal to scroll, which shifts the content up by the same share of its
 * hidden height. setVirtualAreaHeight decides whether the handle column shows and puts handle and
 * content back at the top. A resize only places the frames again, so content and handle keep the
 * sizes the last such call gave them.
 */
#include "Component/MyVScrollAreaWidget.h"

#include "Common/GenerateResources.h"
#include "Component/KitResources.h"

#include <QDebug>
#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kColumnWidth = 8;
constexpr int kHandleMin = 1;
constexpr int kHandleMax = 2000;

} // namespace

MyVScrollAreaWidget::MyVScrollAreaWidget(QWidget* parent) : QWidget(parent)
{
    initKitResources();
    setObjectName(QStringLiteral("MyVScrollAreaWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    resize(400, 300);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setMinimumSize(100, 100);
    m_pFrame->setFrameShape(QFrame::NoFrame);

    m_pFrameContainer = new QFrame(m_pFrame);
    m_pFrameContainer->setObjectName(QStringLiteral("frameContainer"));
    m_pFrameVScrollBarContainer = new QFrame(m_pFrame);
    m_pFrameVScrollBarContainer->setObjectName(QStringLiteral("frameVScrollBarContainer"));
    m_pFrameVScrollBarContainer->setFixedWidth(kColumnWidth);

    m_pFrameVirtualArea = new QFrame(m_pFrameContainer);
    m_pFrameVirtualArea->setObjectName(QStringLiteral("frameVirtualArea"));
    m_pPushButton = new QPushButton(QStringLiteral("PushButton"), m_pFrameVirtualArea);
    m_pPushButton->setObjectName(QStringLiteral("pushButton"));
    m_pPushButton2 = new QPushButton(QStringLiteral("PushButton"), m_pFrameVirtualArea);
    m_pPushButton2->setObjectName(QStringLiteral("pushButton_2"));

    m_pHandle = new QPushButton(m_pFrameVScrollBarContainer);
    m_pHandle->setObjectName(QStringLiteral("pushButtonVScrollBar"));
    m_pHandle->setFixedWidth(kColumnWidth);
    // The same limits as the clamp in handleHeightFor, so setGeometry applies the computed height
    // unchanged.
    m_pHandle->setMinimumHeight(kHandleMin);
    m_pHandle->setMaximumHeight(kHandleMax);

    setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/Component/myvscrollarea.qss")));

    // Wheel events that widgets in the content ignore rise through their parents to the container,
    // where the filter sees them. A content widget that accepts the wheel keeps it for itself.
    m_pHandle->installEventFilter(this);
    m_pFrameVScrollBarContainer->installEventFilter(this);
    m_pFrameContainer->installEventFilter(this);

    placeFrames();
    m_pFrameVirtualArea->setGeometry(m_pFrameContainer->rect());
    setVirtualAreaHeight(400);

    connect(this, &MyVScrollAreaWidget::vscrollChange, this, &MyVScrollAreaWidget::scroll);
    connect(m_pPushButton, &QPushButton::clicked, this, &MyVScrollAreaWidget::on_pushButton_clicked);
    connect(m_pPushButton2, &QPushButton::clicked, this, &MyVScrollAreaWidget::on_pushButton_2_clicked);
    m_pPushButton->hide();
    m_pPushButton2->hide();
}

QWidget* MyVScrollAreaWidget::getContentFrame() const
{
    return m_pFrameVirtualArea;
}

QWidget* MyVScrollAreaWidget::handleColumn() const
{
    return m_pFrameVScrollBarContainer;
}

QWidget* MyVScrollAreaWidget::container() const
{
    return m_pFrameContainer;
}

void MyVScrollAreaWidget::placeFrames()
{
    // The container gives up the handle column's width only while it shows.
    m_pFrame->setGeometry(rect());
    // isHidden() tells whether the column itself was hidden. isVisible() would also be false while
    // the whole area is not yet shown, and the container would then get the full width.
    const bool bColumn = !m_pFrameVScrollBarContainer->isHidden();
    const int iContainerWidth = std::max(0, width() - (bColumn ? kColumnWidth : 0));
    m_pFrameContainer->setGeometry(0, 0, iContainerWidth, height());
    m_pFrameVScrollBarContainer->setGeometry(width() - kColumnWidth, 0, kColumnWidth, height());
}

int MyVScrollAreaWidget::handleHeightFor(int iColumnHeight, int iContainerHeight, int iContentHeight)
{
    if (iContentHeight <= iContainerHeight || iContentHeight <= 0)
        return 0;
    // The product is taken in 64 bits because it can overflow an int. Column and container of 300
    // with content of 1000 give 90; content of 100000 gives 0, which the clamp raises to 1 so that
    // a handle remains.
    const qint64 h = qint64(iColumnHeight) * iContainerHeight / iContentHeight;
    return int(std::clamp<qint64>(h, kHandleMin, kHandleMax));
}

void MyVScrollAreaWidget::setVirtualAreaHeight(int iHeight)
{
    // A hidden widget gets its resize event only when shown: measure now.
    placeFrames();
    // Taken before the column is shown or hidden, which is fine because the column changes only
    // the container's width.
    const int iContainerHeight = m_pFrameContainer->height();
    // Equal heights leave nothing to scroll; the handle would have no range.
    if (iHeight <= iContainerHeight) {
        // The column's state has to change before placeFrames, which reads it to choose the
        // container's width.
        m_pFrameVScrollBarContainer->hide();
        placeFrames();
        m_pFrameVirtualArea->setGeometry(0, 0, m_pFrame->width(), m_pFrame->height());
        return;
    }
    m_pFrameVScrollBarContainer->show();
    placeFrames();
    // Position 0 here and for the handle below keeps the two in step after any earlier scrolling.
    // No vscrollChange is emitted for this jump to the top.
    m_pFrameVirtualArea->setGeometry(0, 0, m_pFrameContainer->width(), iHeight);
    const int iColumnHeight = m_pFrameVScrollBarContainer->height();
    m_pHandle->setGeometry(0, 0, kColumnWidth, handleHeightFor(iColumnHeight, iContainerHeight, iHeight));
}

void MyVScrollAreaWidget::scroll(double percent)
{
    qInfo() << "[APP]MyVScrollAreaWidget::scroll:" << percent;
    if (!(percent >= 0.0))   // also NaN
        percent = 0.0;
    percent = std::min(percent, 1.0);
    // Content of 1000 in a frame of 300 hides 700, so a fraction of 0.5 moves it to y -350. When
    // nothing is hidden the content stays where it is.
    const int iHidden = m_pFrameVirtualArea->height() - m_pFrame->height();
    if (iHidden > 0)
        m_pFrameVirtualArea->move(m_pFrameVirtualArea->x(), -int(iHidden * percent));
}

void MyVScrollAreaWidget::onWheelMove(QWidget* pWidget, int iRangeHeight, int iDelta)
{
    if (!pWidget)
        return;
    const int iRange = iRangeHeight - pWidget->height();
    if (iRange <= 0) {
        // The handle fills its column: nothing to move, the top is shown.
        pWidget->move(pWidget->x(), 0);
        emit vscrollChange(0.0);
        return;
    }
    // The negative divisor makes a wheel turn away from the user move the handle up. With a column
    // of 300 and a handle of 90 the range is 210: a delta of -120 at the top moves the handle to 8
    // and emits 8 / 210, about 0.038, by which scroll moves 700 hidden pixels up by 26.
    const int y = std::clamp(pWidget->y() + iDelta / -15, 0, iRange);
    pWidget->move(pWidget->x(), y);
    emit vscrollChange(double(y) / iRange);
}

bool MyVScrollAreaWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel
        && (watched == m_pHandle || watched == m_pFrameVScrollBarContainer || watched == m_pFrameContainer)) {
        if (!m_pFrameVScrollBarContainer->isHidden()) {
            const auto* pWheel = static_cast<QWheelEvent*>(event);
            onWheelMove(m_pHandle, m_pFrameVScrollBarContainer->height(), pWheel->angleDelta().y());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MyVScrollAreaWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFrames();
    qInfo() << "[APP]MyVScrollAreaWidget::resizeEvent, size:" << event->size()
            << ", frame:" << m_pFrame->size() << ", container:" << m_pFrameContainer->size();
}

// At the initial height of 300 this gives a handle of 90, while the 200 of the other slot hides
// the column.
void MyVScrollAreaWidget::on_pushButton_clicked()
{
    setVirtualAreaHeight(1000);
}

void MyVScrollAreaWidget::on_pushButton_2_clicked()
{
    setVirtualAreaHeight(200);
}
