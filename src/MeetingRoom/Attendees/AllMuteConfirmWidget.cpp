/*
 * Asks a yes-or-no question about muting and reports the answer by signal. CustomizeDialog stores
 * the message type, fills in the texts and shows the dialog; whichever way the user answers, end
 * sends the answer with that stored type and hides the dialog. Hiding keeps the object alive, so
 * the tick survives to the next question. The final positions of the labels and buttons are worked
 * out in showEvent.
 */
#include "MeetingRoom/Attendees/AllMuteConfirmWidget.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "QGlobalFunc.h"

#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

AllMuteConfirmWidget* AllMuteConfirmWidget::s_pInst = nullptr;

// The pointer is filled on first use and cleared by the destructor, so a call after the dialog was
// destroyed builds a new one, with the tick read afresh.
AllMuteConfirmWidget* AllMuteConfirmWidget::instance()
{
    if (!s_pInst)
        s_pInst = new AllMuteConfirmWidget(nullptr);
    return s_pInst;
}

AllMuteConfirmWidget::AllMuteConfirmWidget(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AllMuteConfirmWidget"));
    MeetingRoomResources::init();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("全体静音"), Qt::WindowStaysOnTopHint, 4);
    resize(400, 210);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setGeometry(0, 0, 400, 210);
    m_pLabelTitle = new QLabel(tr("提示"), m_pFrame);
    m_pLabelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_pLabelTitle->move(16, 16);
    m_pLabelMsg = new QLabel(tr("所有参会者将被静音，请确认是否要执行此操作？"), m_pFrame);
    m_pLabelMsg->setObjectName(QStringLiteral("labelMsg"));
    m_pLabelMsg->setGeometry(46, 79, 331, 20);
    m_pLabelMsg->setAlignment(Qt::AlignCenter);
    m_pBtnCheckbox = new QToolButton(m_pFrame);
    m_pBtnCheckbox->setObjectName(QStringLiteral("toolButtonCheckbox"));
    m_pBtnCheckbox->setGeometry(102, 120, 16, 16);
    m_pBtnCheckbox->setIconSize(QSize(16, 16));
    m_pLabelCheckbox = new QLabel(tr("允许参会者自主解除静音"), m_pFrame);
    m_pLabelCheckbox->setObjectName(QStringLiteral("labelCheckbox"));
    m_pLabelCheckbox->setGeometry(122, 118, 181, 20);
    m_pBtnCancel = new QToolButton(m_pFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    m_pBtnCancel->setText(tr("取消"));
    m_pBtnCancel->setGeometry(190, 160, 80, 34);
    m_pBtnOk = new QToolButton(m_pFrame);
    m_pBtnOk->setObjectName(QStringLiteral("toolButtonAllMute"));
    m_pBtnOk->setText(tr("全体静音"));
    m_pBtnOk->setGeometry(290, 160, 80, 34);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/allmuteconfirmwidget.qss"));

    // The tick is seeded once, here; any nonzero value means ticked. Later only a click on the
    // checkbox changes it.
    m_bAllowSelfUnmute = CZelSignalHelper::GetInstance()->GetAllowSelfUnmute() != 0;
    showCheckboxIcon();
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->enableMin(false);
    m_pMacTitle->enableMax(false);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    // The strip is a sibling of m_pFrame, which covers the whole dialog, so it has to lie above
    // the frame to be seen and clicked.
    m_pMacTitle->raise();
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0) {
            qInfo() << "[APP]AllMuteConfirmWidget::on_pushButtonClose_clicked";
            end(EndClose);
        }
    });
    connect(m_pBtnOk, &QToolButton::clicked, this, [this] {
        qInfo() << "all mute";
        end(EndOk);
    });
    connect(m_pBtnCancel, &QToolButton::clicked, this, [this] {
        qInfo() << "[APP]AllMuteConfirmWidget::on_toolButtonCancel_clicked";
        end(EndCancel);
    });
    connect(m_pBtnCheckbox, &QToolButton::clicked, this, &AllMuteConfirmWidget::on_toolButtonCheckbox_clicked);
}

AllMuteConfirmWidget::~AllMuteConfirmWidget()
{
    // The constructor is public, so a separately made dialog may die while the shared one lives;
    // that must not clear the shared pointer.
    if (s_pInst == this)
        s_pInst = nullptr;
}

// The type is stored before the dialog shows, because end sends it back with the answer. Texts and
// checkbox are also set first, so showEvent lays out the final content.
void AllMuteConfirmWidget::CustomizeDialog(int iMsgType, const QString& qstrMsg, bool bShowCheckbox,
                                           const QString& qstrOk, const QString& qstrCancel)
{
    m_iMsgType = iMsgType;
    m_pBtnCancel->setText(qstrCancel);
    m_pBtnOk->setText(qstrOk);
    m_pLabelMsg->setText(qstrMsg);
    m_pBtnCheckbox->setVisible(bShowCheckbox);
    m_pLabelCheckbox->setVisible(bShowCheckbox);
    showNormal();
    raise();
}

void AllMuteConfirmWidget::end(int iEndType)
{
    // The signal goes out before hiding, so a directly connected slot runs while the dialog is
    // still up.
    emit sigEndMsg(iEndType, m_iMsgType);
    hide();
}

void AllMuteConfirmWidget::on_toolButtonCheckbox_clicked()
{
    m_bAllowSelfUnmute = !m_bAllowSelfUnmute;
    showCheckboxIcon();
}

void AllMuteConfirmWidget::showCheckboxIcon()
{
    m_pBtnCheckbox->setIcon(QIcon(ImagePath() + (m_bAllowSelfUnmute ? QLatin1String(SkinImages::kChkboxSelected)
                                                                     : QLatin1String(SkinImages::kChkboxUnselected))));
    m_pBtnCheckbox->setProperty("checkedState", m_bAllowSelfUnmute);
}

void AllMuteConfirmWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With the constructor's sizes, the 331 wide message moves to x = (400 - 331) / 2 = 34, and
    // the buttons get y = 210 - 20 - 34 = 156.
    const int iFrameW = m_pFrame->width();
    m_pLabelTitle->adjustSize();
    m_pLabelTitle->move((iFrameW - m_pLabelTitle->width()) / 2, m_pLabelTitle->y());
    m_pLabelMsg->move((iFrameW - m_pLabelMsg->width()) / 2, m_pLabelMsg->y());
    const int iY = m_pFrame->height() - 20 - m_pBtnOk->height();
    // isVisibleTo asks whether the button itself was hidden, whatever the state of the dialog.
    // With both buttons the row is 80 + 12 + 80 = 172 wide, so cancel starts at 114 and OK at 206;
    // OK alone starts at 160.
    if (m_pBtnCancel->isVisibleTo(this)) {
        const int iRow = m_pBtnCancel->width() + 12 + m_pBtnOk->width();
        m_pBtnCancel->move((iFrameW - iRow) / 2, iY);
        m_pBtnOk->move(m_pBtnCancel->x() + m_pBtnCancel->width() + 12, iY);
    } else {
        m_pBtnOk->move((iFrameW - m_pBtnOk->width()) / 2, iY);
    }
}

void AllMuteConfirmWidget::mousePressEvent(QMouseEvent* event)
{
    m_bDragging = true;
    m_ptLast = event->globalPos();
}

void AllMuteConfirmWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragging = false;
}

void AllMuteConfirmWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Any mouse button sets the flag, but the window follows only while the left one is held.
    // Global positions are used because local ones shift as the window itself moves.
    if (!m_bDragging || !(event->buttons() & Qt::LeftButton))
        return;
    move(pos() + event->globalPos() - m_ptLast);
    m_ptLast = event->globalPos();
}
