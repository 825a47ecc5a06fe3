/*
 * Shows a small fixed-size notice with a spinner above one line of text, driven by Qt's show and
 * hide events: showing starts the spinner and a single-shot timer, the timeout hides the widget,
 * and hiding by whatever route stops both again.
 */
#include "MeetingRoom/Breakout/GroupDiscussLoading.h"

#include "Common/GenerateResources.h"
#include "Component/LoadingAnimation.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

GroupDiscussLoading::GroupDiscussLoading(QWidget* parent) : QWidget(parent)
{
    BreakoutResources::init();
    setObjectName(QStringLiteral("GroupDiscussLoadingClass"));
    // Corners cut as round as its style sheet paints the frame.
    WindowKind::setUp(this, WindowKind::Kind::Notice, QStringLiteral("正在进入讨论组"), {}, 12);
    setFixedSize(200, 160);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 200, 160);
    m_pLabel = new QLabel(tr("正在加入讨论组"), frame);
    m_pLabel->setObjectName(QStringLiteral("labelText"));
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setGeometry(20, 96, 160, 22);
    m_pSpinner = new LoadingAnimation(frame);
    m_pSpinner->setGeometry(80, 40, 40, 40);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/groupdiscussionloading.qss"));
    m_pAutoHide = new QTimer(this);
    m_pAutoHide->setSingleShot(true);
    m_pAutoHide->setInterval(10000);
    connect(m_pAutoHide, &QTimer::timeout, this, &QWidget::hide);
}

void GroupDiscussLoading::SetLoadingText(const QString& qstrText) { m_pLabel->setText(qstrText); }

QString GroupDiscussLoading::loadingText() const { return m_pLabel->text(); }

// Zero and negative values become 1 ms, so the notice still stays up for one timer interval.
void GroupDiscussLoading::setAutoHideMs(int iMs) { m_pAutoHide->setInterval(qMax(1, iMs)); }

// Draws nothing here, because the child frame covers the full 200 by 160 area and carries the look
// from the style sheet.
void GroupDiscussLoading::paintEvent(QPaintEvent*) {}

void GroupDiscussLoading::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pSpinner->startTimer(true, 10);
    m_pAutoHide->start();
}

void GroupDiscussLoading::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_pSpinner->startTimer(false, 10);
    // When something else hides the notice first, the pending timeout is dropped with it.
    m_pAutoHide->stop();
}
