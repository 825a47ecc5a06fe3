/*
 * Lays out a side panel and keeps its parts in place as it is resized, and paints the background
 * behind such panels. buildForm makes the widget tree once; afterwards resizeEvent places the
 * content frame and the hosted widgets, which no layout handles. The drop button opens and closes
 * the pop-up. The pop-up's buttons and the title's close button hide it and then only emit a
 * signal, leaving the closing or floating to whoever is connected.
 */
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"

#include "Common/GenerateResources.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"

#include <QDebug>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ResizeableWindowWidget::ResizeableWindowWidget(QWidget* parent) : QWidget(parent)
{
    MeetingRoomResources::init();
    buildForm();
    setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/resizeablewindowwidget.qss")));
    setAttribute(Qt::WA_TranslucentBackground);
    // The room shows its own panel titles: the row stays out of sight.
    m_pWidgetTitle->hide();
    // resizeEvent reads this height as the offset of everything below the row, so 0 lets the
    // content start at the top; hiding alone would keep the 46 from buildForm.
    m_pWidgetTitle->setFixedHeight(0);
    m_pFramePopup->move(width() - m_pFramePopup->width() - 1, m_pWidgetTitle->height() + 1);
    m_pFramePopup->setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/meetingroom/resizeable_popup.qss")));
    m_pFramePopup->hide();
    GenerateResources::ClearNamedQss(m_pBtnDrop);
}

// The object names fit the on_<name>_clicked pattern of the slots, which are connected by hand at
// the end. QMetaObject::connectSlotsByName must not be called as well, or each click would run its
// slot twice.
void ResizeableWindowWidget::buildForm()
{
    setObjectName(QStringLiteral("ResizeableWindowWidget"));
    resize(400, 305);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setAutoFillBackground(true);
    m_pFrame->setFrameShape(QFrame::NoFrame);
    m_pFrame->setLineWidth(0);
    grid->addWidget(m_pFrame, 0, 0);
    auto* column = new QVBoxLayout(m_pFrame);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_pWidgetTitle = new QWidget(m_pFrame);
    m_pWidgetTitle->setObjectName(QStringLiteral("widgetTitle"));
    m_pWidgetTitle->setFixedHeight(46);
    m_pLabelTitle = new QLabel(QStringLiteral("窗口标题"), m_pWidgetTitle);
    m_pLabelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_pLabelTitle->setGeometry(0, 11, 171, 22);
    m_pBtnTitleClose = new QPushButton(m_pWidgetTitle);
    m_pBtnTitleClose->setObjectName(QStringLiteral("pushButtonTitleClose"));
    m_pBtnTitleClose->setGeometry(360, 20, 20, 20);
    m_pBtnDrop = new QPushButton(m_pWidgetTitle);
    m_pBtnDrop->setObjectName(QStringLiteral("pushButtonDrop"));
    m_pBtnDrop->setGeometry(287, 13, 22, 22);
    m_pBtnDrop->setIcon(QIcon(QStringLiteral(":/Image/video/youcexiala_2x.png")));
    m_pBtnDrop->setIconSize(QSize(12, 12));
    column->addWidget(m_pWidgetTitle);

    m_pFrameContent = new QFrame(m_pFrame);
    m_pFrameContent->setObjectName(QStringLiteral("frameContent"));
    m_pFrameContent->setLineWidth(0);
    // Placed by resizeEvent, one pixel in from the frame's edges.
    column->addStretch(1);

    m_pFrameAttendee = new QFrame(m_pFrameContent);
    m_pFrameAttendee->setObjectName(QStringLiteral("frameAttendee"));
    m_pFrameAttendee->setGeometry(0, 0, 391, 281);
    auto* attendeeGrid = new QGridLayout(m_pFrameAttendee);
    attendeeGrid->setObjectName(QStringLiteral("gridLayout_3"));
    attendeeGrid->setSpacing(0);
    attendeeGrid->setContentsMargins(0, 0, 0, 0);
    auto* attendeeColumn = new QVBoxLayout();
    attendeeColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    m_pWidgetNameCircleList = new QWidget(m_pFrameAttendee);
    m_pWidgetNameCircleList->setObjectName(QStringLiteral("widgetNameCircleList"));
    attendeeColumn->addWidget(m_pWidgetNameCircleList, 1);
    attendeeGrid->addLayout(attendeeColumn, 0, 0);

    m_pFramePopup = new QFrame(m_pFrameContent);
    m_pFramePopup->setObjectName(QStringLiteral("framePopup"));
    m_pFramePopup->setGeometry(150, 90, 80, 79);
    m_pFramePopup->setAutoFillBackground(true);
    m_pBtnClose = new QPushButton(QStringLiteral("关闭"), m_pFramePopup);
    m_pBtnClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pBtnClose->setGeometry(0, 8, 80, 32);
    m_pBtnClose->setMinimumHeight(32);
    m_pBtnFloat = new QPushButton(QStringLiteral("弹出"), m_pFramePopup);
    m_pBtnFloat->setObjectName(QStringLiteral("pushButtonFloat"));
    m_pBtnFloat->setGeometry(0, 40, 80, 32);
    m_pBtnFloat->setMinimumHeight(32);
    m_pFramePopup->raise();

    connect(m_pBtnClose, &QPushButton::clicked, this, &ResizeableWindowWidget::on_pushButtonClose_clicked);
    connect(m_pBtnTitleClose, &QPushButton::clicked, this, &ResizeableWindowWidget::on_pushButtonTitleClose_clicked);
    connect(m_pBtnFloat, &QPushButton::clicked, this, &ResizeableWindowWidget::on_pushButtonFloat_clicked);
    connect(m_pBtnDrop, &QPushButton::clicked, this, &ResizeableWindowWidget::on_pushButtonDrop_clicked);
}

void ResizeableWindowWidget::setTitle(const QString& qstrTitle) { m_pLabelTitle->setText(qstrTitle); }

void ResizeableWindowWidget::setTopStyle() { GenerateResources::SetNamedQss(m_pFrame, QStringLiteral("top")); }

void ResizeableWindowWidget::setBottomStyle() { GenerateResources::SetNamedQss(m_pFrame, QStringLiteral("full")); }

void ResizeableWindowWidget::setFloatStyle() { GenerateResources::ClearNamedQss(m_pFrame); }

// Records the style, which the drop button's slot checks, and rearranges the title row for the top
// style only. The label is centred in its row: a 400-wide row and the 171-wide label give x = (400
// - 171) / 2 = 114.
void ResizeableWindowWidget::setResizeableWindowStyle(ResizeableWindowStyle eStyle)
{
    m_eWindowStyle = eStyle;
    if (eStyle != ResizeableWindowStyle_Top)
        return;
    m_pBtnDrop->setIcon(QIcon(QStringLiteral(":/Image/login/xiala_2x.svg")));
    // Used by resizeEvent, which leaves this many pixels free to the right of the centre widget.
    m_iCenterRightMargin = 11;
    QWidget* parent = m_pLabelTitle->parentWidget();
    m_pLabelTitle->move((parent->width() - m_pLabelTitle->width()) / 2, 12);
    m_pBtnDrop->show();
    m_pBtnTitleClose->hide();
    setTopStyle();
}

// setParent makes the name list the widget's owner, so it is deleted with the panel unless moved
// elsewhere first. Null only forgets the pointer: the earlier widget keeps its parent. Before a
// hosted widget is deleted elsewhere, pass null here, since resizeEvent uses the plain pointer.
void ResizeableWindowWidget::setCenterWidget(QWidget* pWidget)
{
    m_pCenterWidget = pWidget;
    if (!pWidget)
        return;
    pWidget->setParent(m_pWidgetNameCircleList);
    pWidget->move(0, 0);
    pWidget->resize(m_pWidgetNameCircleList->size());
    // setParent hides a widget, so it has to be shown again.
    pWidget->show();
}

// Same ownership as in setCenterWidget, but the parent is the outer frame, so the chat lies over
// the content frame and not inside it. The position set here holds until the next resizeEvent,
// which uses m_iChatTopMargin instead.
void ResizeableWindowWidget::setCenterWidgetChat(QWidget* pWidget)
{
    m_pCenterWidgetChat = pWidget;
    if (!pWidget)
        return;
    pWidget->setParent(m_pFrame);
    pWidget->move(m_pFrameContent->pos());
    pWidget->resize(m_pFrameContent->size());
    pWidget->show();
}

void ResizeableWindowWidget::showPopup()
{
    m_pFramePopup->show();
    m_pFramePopup->raise();
    GenerateResources::SetNamedQss(m_pBtnDrop, QStringLiteral("active"));
}

void ResizeableWindowWidget::hidePopup()
{
    m_pFramePopup->hide();
    GenerateResources::ClearNamedQss(m_pBtnDrop);
}

void ResizeableWindowWidget::setMyShadow(bool bShadow)
{
    if (!bShadow) {
        setGraphicsEffect(nullptr);
        return;
    }
    setFixedSize(width() + 32, height() + 32);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 42));
    shadow->setBlurRadius(16);
    setGraphicsEffect(shadow);
}

// Hides the pop-up first and emits last, so a receiver finds it closed and nothing here runs after
// the receiver has dealt with the panel.
void ResizeableWindowWidget::on_pushButtonClose_clicked()
{
    hidePopup();
    emit pushClose();
}

void ResizeableWindowWidget::on_pushButtonTitleClose_clicked()
{
    hidePopup();
    emit pushClose();
}

void ResizeableWindowWidget::on_pushButtonFloat_clicked()
{
    hidePopup();
    emit floatAttendee();
}

// Works as a toggle, except in the floating style, where a press does nothing.
void ResizeableWindowWidget::on_pushButtonDrop_clicked()
{
    qInfo() << "[APP]ResizeableWindowWidget::on_pushButtonDrop_clicked, style:" << int(m_eWindowStyle);
    if (m_eWindowStyle == ResizeableWindowStyle_Float)
        return;
    if (m_pFramePopup->isVisible()) {
        hidePopup();
        return;
    }
    // The position below is in the panel's coordinates, so the new parent comes first. Changing
    // the parent also hides the pop-up, so showPopup comes last. A 400-wide panel puts the 80-wide
    // pop-up at x = 400 - 80 - 12 = 308.
    m_pFramePopup->setParent(this);
    m_pFramePopup->move(width() - m_pFramePopup->width() - 12, 36);
    m_pFramePopup->raise();
    m_pFramePopup->activateWindow();
    showPopup();
}

// Works from the outside in, as the inner sizes are read from the outer parts just set. At 400 x
// 305 with a title height of 0, the content frame lies at (1, 1) with 398 x 303 and the chat at
// (0, 10) with 399 x 295. The qMax calls keep sizes from going negative: at width 1 the content
// gets 0, not -1.
void ResizeableWindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame's layout is defined for positive widths only.
    if (width() <= 0)
        return;
    const int titleHeight = m_pWidgetTitle->height();
    m_pFramePopup->move(width() - m_pFramePopup->width() - 5, titleHeight + 1);
    m_pFrame->resize(size());
    m_pFrameContent->setGeometry(1, titleHeight + 1, qMax(0, m_pFrame->width() - 2),
                                 qMax(0, m_pFrame->height() - titleHeight - 2));
    m_pFrameAttendee->resize(m_pFrameContent->size());
    m_pWidgetNameCircleList->resize(m_pFrameAttendee->size());
    if (m_pCenterWidget)
        m_pCenterWidget->resize(qMax(0, m_pFrameContent->width() - m_iCenterRightMargin), m_pFrameContent->height());
    if (m_pCenterWidgetChat) {
        m_pCenterWidgetChat->setGeometry(0, m_iChatTopMargin, qMax(0, m_pFrame->width() - 1),
                                         qMax(0, m_pFrame->height() - m_iChatTopMargin));
    }
}

// Show and hide events also come when a parent is shown or hidden, so visibleSignal is not limited
// to calls on the panel itself.
void ResizeableWindowWidget::showEvent(QShowEvent* event)
{
    emit visibleSignal(true);
    QWidget::showEvent(event);
}

void ResizeableWindowWidget::hideEvent(QHideEvent* event)
{
    emit visibleSignal(false);
    QWidget::hideEvent(event);
}

// ---- MeetingRoomDialog_WidgetAttendeeAndChat -------------------------------

MeetingRoomDialog_WidgetAttendeeAndChat::MeetingRoomDialog_WidgetAttendeeAndChat(QWidget* parent) : QWidget(parent)
{
    // Lets what lies behind show through the corners that paintEvent leaves unpainted.
    setAttribute(Qt::WA_TranslucentBackground);
    m_backColor = QColor(GenerateResources::GetWidgetBkColor());
}

void MeetingRoomDialog_WidgetAttendeeAndChat::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

// Docked, two plain rectangles cover rounded corners: the left half squares both left ones and the
// 50-pixel strip the top right one, so only the bottom right stays round. The shapes overlap, so a
// colour with alpha would look denser there.
void MeetingRoomDialog_WidgetAttendeeAndChat::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backColor);
    painter.drawRoundedRect(rect(), 8, 8);
    if (isWindowStyle())
        return;
    painter.drawRect(0, 0, width() / 2, height());
    painter.drawRect(0, 0, width(), 50);
}
