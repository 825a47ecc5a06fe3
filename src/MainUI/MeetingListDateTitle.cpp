/*
 * Provides two small widgets for meeting lists: a date heading with two labels under a dividing
 * line, and a scroll area that keeps wheel movement to itself. The heading is placed by fixed
 * coordinates, so its setters change only text and label size, while HideLine() moves the labels.
 */
#include "MainUI/MeetingListDateTitle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

MeetingListDateTitle::MeetingListDateTitle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MeetingListDateTitle"));
    setWindowTitle(QStringLiteral("MeetingListDateTitle"));
    resize(629, 62);
    setMinimumHeight(62);
    setMaximumHeight(80);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pWidget = new QWidget(this);
    m_pWidget->setObjectName(QStringLiteral("widget"));
    m_pWidget->setMinimumHeight(48);
    layout->addWidget(m_pWidget);

    m_pLine = new QFrame(m_pWidget);
    m_pLine->setObjectName(QStringLiteral("line"));
    m_pLine->setGeometry(20, 14, 592, 1);
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    m_pLine->setStyleSheet(QStringLiteral("background: #F5F5F5;"));

    // Both captions are samples that stay until the setters replace them.
    m_pLabelFirst = new QLabel(QStringLiteral("今天"), m_pWidget);
    m_pLabelFirst->setObjectName(QStringLiteral("dateTimeLabel"));
    m_pLabelFirst->setTextFormat(Qt::PlainText);
    m_pLabelFirst->setGeometry(18, 34, 41, 16);
    m_pLabelFirst->setStyleSheet(QStringLiteral(
        "font-family:微软雅黑;font-size:14px;color:#838487;font-weight:500;line-height:14px;"));
    m_pLabelSecond = new QLabel(QStringLiteral("| 6月12日"), m_pWidget);
    m_pLabelSecond->setObjectName(QStringLiteral("lbDate"));
    m_pLabelSecond->setTextFormat(Qt::PlainText);
    m_pLabelSecond->setGeometry(58, 34, 81, 16);
    m_pLabelSecond->setStyleSheet(QStringLiteral(
        "font-family:微软雅黑;font-size:14px;color:#5A5F6A;font-weight:400;line-height:14px;"));
}

void MeetingListDateTitle::SetDateFirst(const QString& qstrText)
{
    // Without adjustSize() a text longer than the sample would be cut at the old width.
    m_pLabelFirst->setText(qstrText);
    m_pLabelFirst->adjustSize();
}

void MeetingListDateTitle::SetDateSecond(const QString& qstrText)
{
    m_pLabelSecond->setText(qstrText);
    m_pLabelSecond->adjustSize();
}

void MeetingListDateTitle::HideLine()
{
    // Removing the line frees 20 pixels: the height drops from 62 to 42 and both labels move from
    // y 34 to 14. The fixed height replaces the 62 to 80 range from the constructor.
    m_pLine->hide();
    setFixedHeight(42);
    m_pLabelFirst->move(18, 14);
    m_pLabelSecond->move(58, 14);
}

MeetingDetailPersonsScrollArea::MeetingDetailPersonsScrollArea(QWidget* parent) : QScrollArea(parent) {}

void MeetingDetailPersonsScrollArea::wheelEvent(QWheelEvent* event)
{
    const QScrollBar* bar = verticalScrollBar();
    const int value = bar->value();
    const int dy = event->angleDelta().y();
    // At either end the base class would leave the event unaccepted, and Qt would pass it to the
    // parent, scrolling whatever lies around this area. Accepting it stops that. With nothing to
    // scroll, minimum equals maximum and both directions are swallowed; a purely horizontal
    // movement has dy 0 and goes on to the base class.
    if ((value == bar->minimum() && dy > 0) || (value == bar->maximum() && dy < 0)) {
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}
