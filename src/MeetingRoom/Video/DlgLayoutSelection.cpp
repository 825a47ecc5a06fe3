/*
 * Hosts the grid of layout tiles in a fixed-size dialog whose parts are placed by hand. Confirming
 * asks the grid to apply its selection, and the dialog hides only if the grid accepts. Cancelling
 * or closing just hides, so the dialog and its grid live on for the next show. hideEvent reports
 * the hiding on the global signals object. Presses and moves, from the dialog's own handlers or
 * from a caller outside, go through testMove, which drags the window by the distance from one
 * shared last position.
 */
#include "MeetingRoom/Video/DlgLayoutSelection.h"

#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Video/DlgLayoutSelectionItemList.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

// Global pointer position at the last handled press or drag step. A move shifts the window by its
// distance from this point, so it relies on an earlier press having set it.
QPoint DlgLayoutSelection::s_ptLast;

DlgLayoutSelection::DlgLayoutSelection(QWidget* parent) : PlacedAsShown(parent)
{
    setObjectName(QStringLiteral("DlgLayoutSelection"));
    setWindowTitle(tr("窗口布局"));
    // The frame, the grid and the buttons below use absolute coordinates for this size, so a new
    // size means changing those numbers too.
    resize(720, 474);
    // Its corners as round as its style sheet paints its frame.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 6);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame_all"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(0, 0, 720, 474);
    m_pTitle = new QLabel(tr("窗口布局"), this);
    m_pTitle->setObjectName(QStringLiteral("label_title"));
    m_pTitle->setGeometry(20, 20, 171, 22);
    m_pTitle->setAlignment(Qt::AlignCenter);
    // Replaces the position given above: with a width of 720 the label lands at x = (720 - 171) /
    // 2 = 274 and y = 16.
    m_pTitle->move((width() - m_pTitle->width()) / 2, 16);
    m_pList = new DlgLayoutSelectionItemList(this);
    m_pList->setObjectName(QStringLiteral("widgetSelection"));
    m_pList->setGeometry(20, 62, 680, 258);
    m_pList->setStyleSheet(QString());
    m_pCancel = new QPushButton(tr("取消"), this);
    m_pCancel->setObjectName(QStringLiteral("pushButton_cancel"));
    m_pCancel->setGeometry(528, 420, 80, 34);
    m_pApply = new QPushButton(tr("确定"), this);
    m_pApply->setObjectName(QStringLiteral("pushButton_apply"));
    m_pApply->setGeometry(620, 420, 80, 34);
    m_pClose = new QPushButton(this);
    m_pClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pClose->setFlat(true);
    m_pClose->setGeometry(680, 20, 20, 20);
    m_pClose->hide();
    m_pCustomOrder = new QLabel(tr("自定义窗口显示顺序"), this);
    m_pCustomOrder->setObjectName(QStringLiteral("label_custom_order"));
    m_pCustomOrder->setGeometry(193, 344, 211, 20);
    m_pCustomOrder->hide();
    m_pSwitch = new QPushButton(this);
    m_pSwitch->setObjectName(QStringLiteral("pushButton_switch"));
    m_pSwitch->setGeometry(479, 342, 48, 24);
    m_pSwitch->hide();
    // Created after its siblings, so it is stacked above them where they overlap.
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->show();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/dlglayoutselection.qss"));
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        // Button type 0 is the only one acted on; other types are ignored.
        if (iBtnType == 0)
            hide();
    });
    // The slots are named in Qt's auto-connect pattern but are connected by hand. Calling
    // QMetaObject::connectSlotsByName as well would connect them a second time, and the switch
    // would then flip twice per click.
    connect(m_pCancel, &QPushButton::clicked, this, &DlgLayoutSelection::on_pushButton_cancel_clicked);
    connect(m_pApply, &QPushButton::clicked, this, &DlgLayoutSelection::on_pushButton_apply_clicked);
    connect(m_pClose, &QPushButton::clicked, this, &DlgLayoutSelection::on_pushButtonClose_clicked);
    connect(m_pSwitch, &QPushButton::clicked, this, &DlgLayoutSelection::on_pushButton_switch_clicked);
    hide();
}

void DlgLayoutSelection::on_pushButtonClose_clicked() { hide(); }

void DlgLayoutSelection::on_pushButton_cancel_clicked() { hide(); }

void DlgLayoutSelection::on_pushButton_apply_clicked()
{
    // A refusal returns false and leaves the dialog open, so the user can pick another layout.
    if (m_pList->onClickApply())
        hide();
}

void DlgLayoutSelection::on_pushButton_switch_clicked()
{
    // The custom display order is not offered: the switch stays hidden and
    // only remembers its own state.
    m_bCustomOrder = !m_bCustomOrder;
    m_pSwitch->setStyleSheet(m_bCustomOrder ? QStringLiteral("background-image: url(:/Image/switch_on2x.png);")
                                            : QStringLiteral("background-image: url(:/Image/switch_off2x.png);"));
}

void DlgLayoutSelection::testMove(QMouseEvent* event)
{
    // The event may have been delivered to another widget, so its local position can't be used;
    // the global one is mapped into the dialog instead.
    const QPoint ptInDialog = mapFromGlobal(event->globalPos());
    if (m_pList->geometry().contains(ptInDialog)) {
        // Over the grid there is no drag. Ignoring the event leaves it to be handled elsewhere.
        event->ignore();
        return;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        s_ptLast = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        // With the last position at (100, 100) and the pointer now at (108, 97), the window moves
        // by (8, -3). The position is then stored again, so the next step adds only its own
        // distance. The test above wants the left button alone: holding a second one stops the
        // drag.
        move(pos() + event->globalPos() - s_ptLast);
        s_ptLast = event->globalPos();
    }
}

void DlgLayoutSelection::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
}

void DlgLayoutSelection::mousePressEvent(QMouseEvent* event) { testMove(event); }

void DlgLayoutSelection::mouseMoveEvent(QMouseEvent* event) { testMove(event); }
