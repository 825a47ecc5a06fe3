/*
 * Shows one attendee as a row with name, role, raised hand and three buttons. refresh copies the
 * record's state into the widgets. A button press changes neither the record nor the row: it looks
 * the record up through liveRecord and emits a request signal on QGlobalData.
 */
#include "MeetingRoom/AttendeeMyWidget.h"

#include "MeetingRoom/CVideoCtrl.h"
#include "QGlobalData.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// The record must not be null, as its user id is read here. The id is copied so that later lookups
// need not touch the record.
AttendeeMyWidget::AttendeeMyWidget(CVideoCtrl* pVideoCtrl, QWidget* parent)
    : QWidget(parent), m_pVideoCtrl(pVideoCtrl), m_strUserID(pVideoCtrl->GetUserID())
{
    setObjectName(QStringLiteral("AttendeeMyWidget"));
    setFixedHeight(40);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(8, 0, 8, 0);
    m_pName = new QLabel(this);
    m_pName->setObjectName(QStringLiteral("labelName"));
    m_pRole = new QLabel(this);
    m_pRole->setObjectName(QStringLiteral("labelRole"));
    m_pHand = new QLabel(QStringLiteral("✋"), this);
    m_pHand->setObjectName(QStringLiteral("labelHand"));
    m_pBtnMic = new QPushButton(this);
    m_pBtnMic->setObjectName(QStringLiteral("pushButtonMic"));
    m_pBtnCamera = new QPushButton(this);
    m_pBtnCamera->setObjectName(QStringLiteral("pushButtonCamera"));
    m_pBtnMore = new QPushButton(tr("更多"), this);
    m_pBtnMore->setObjectName(QStringLiteral("pushButtonMore"));
    line->addWidget(m_pName);
    line->addWidget(m_pRole);
    line->addWidget(m_pHand);
    line->addStretch();
    line->addWidget(m_pBtnMic);
    line->addWidget(m_pBtnCamera);
    line->addWidget(m_pBtnMore);
    // A record may be gone before the list is rebuilt: each press looks it up.
    connect(m_pBtnMic, &QPushButton::clicked, this, [this] {
        // The second argument is the wanted state, the opposite of the current one: an open
        // microphone sends false.
        if (CVideoCtrl* live = liveRecord())
            emit QGlobalData::Instance().sigClickAttendeeMic(live, !live->IsOpenMic());
    });
    connect(m_pBtnCamera, &QPushButton::clicked, this, [this] {
        if (CVideoCtrl* live = liveRecord())
            emit QGlobalData::Instance().sigClickAttendeeCamera(live, !live->IsOpenCamera());
    });
    connect(m_pBtnMore, &QPushButton::clicked, this, [this] {
        if (CVideoCtrl* live = liveRecord())
            emit QGlobalData::Instance().sigClickAttendeeMore(live);
    });
    refresh();
}

// Reads the stored pointer without the lookup the buttons use, so call it only while the record
// exists.
void AttendeeMyWidget::refresh()
{
    m_pName->setText(m_pVideoCtrl->GetNickName());
    const int iRole = m_pVideoCtrl->GetRole();
    // Roles other than 1 and 2 show no text.
    m_pRole->setText(iRole == 1 ? tr("主持人") : iRole == 2 ? tr("管理员") : QString());
    m_pHand->setVisible(m_pVideoCtrl->m_bHandUp);
    m_pBtnMic->setText(m_pVideoCtrl->IsOpenMic() ? tr("静音") : tr("解除静音"));
    m_pBtnCamera->setText(m_pVideoCtrl->IsOpenCamera() ? tr("关闭视频") : tr("开启视频"));
}

void AttendeeMyWidget::testPressAttendeeButton(const QPoint& pt)
{
    // The point is in this row's coordinates, like the buttons' geometry. At most one button is
    // clicked.
    for (QPushButton* button : {m_pBtnMic, m_pBtnCamera, m_pBtnMore})
        if (button->geometry().contains(pt)) {
            button->click();
            return;
        }
}

QString AttendeeMyWidget::nameText() const { return m_pName->text(); }
QString AttendeeMyWidget::roleText() const { return m_pRole->text(); }
// isHidden() tells the label's own state; isVisible() would also be false while the row itself is
// not on screen.
bool AttendeeMyWidget::handShown() const { return !m_pHand->isHidden(); }

CVideoCtrl* AttendeeMyWidget::liveRecord() const
{
    CVideoCtrl* live = QGlobalData::Instance().GetVideoCtrPtrByUserID(m_strUserID);
    // Compares addresses without dereferencing the stored pointer, which may be dangling. A failed
    // lookup gives null, and an attendee who is back with a record at another address fails the
    // test too.
    if (live != m_pVideoCtrl) {
        qInfo() << "[APP]AttendeeMyWidget: the attendee left, userID:" << QString::fromStdString(m_strUserID);
        return nullptr;
    }
    return live;
}
