#include "MeetingRoom/Attendees/AttendeeWidget.h"

#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/ShareTileId.h"
#include "QGlobalData.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

AttendeeWidget::AttendeeWidget(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pRows = new QWidget(this);
    m_pRowLayout = new QVBoxLayout(m_pRows);
    m_pRowLayout->setContentsMargins(0, 0, 0, 0);
    m_pRowLayout->setSpacing(0);
    m_pRowLayout->addStretch();
    column->addWidget(m_pRows, 1);

    m_pBtnFrame = new QFrame(this);
    m_pBtnFrame->setObjectName(QStringLiteral("frameBtn"));
    // The check box has a row of its own: beside the two buttons the panel
    // has no room for its text.
    auto* strip = new QVBoxLayout(m_pBtnFrame);
    auto* buttons = new QHBoxLayout;
    m_pAllowUnmute = new QCheckBox(tr("允许参会者自我解除静音"), m_pBtnFrame);
    m_pAllowUnmute->setObjectName(QStringLiteral("checkBoxAllowUnmute"));
    m_pAllowUnmute->setChecked(true);
    m_pBtnMuteAll = new QPushButton(tr("全体静音"), m_pBtnFrame);
    m_pBtnMuteAll->setObjectName(QStringLiteral("pushButtonMuteAll"));
    m_pBtnCancelMuteAll = new QPushButton(tr("解除全体静音"), m_pBtnFrame);
    m_pBtnCancelMuteAll->setObjectName(QStringLiteral("pushButtonCancelMuteAll"));
    m_pBtnApplySpeech = new QPushButton(tr("申请发言"), m_pBtnFrame);
    m_pBtnApplySpeech->setObjectName(QStringLiteral("pushButtonApplySpeech"));
    strip->addWidget(m_pAllowUnmute);
    buttons->addWidget(m_pBtnMuteAll);
    buttons->addWidget(m_pBtnCancelMuteAll);
    buttons->addWidget(m_pBtnApplySpeech);
    strip->addLayout(buttons);
    column->addWidget(m_pBtnFrame);
    connect(m_pBtnMuteAll, &QPushButton::clicked, this, [this] { emit sigMuteAll(m_pAllowUnmute->isChecked()); });
    connect(m_pBtnCancelMuteAll, &QPushButton::clicked, this, &AttendeeWidget::sigCancelMuteAll);
    connect(m_pBtnApplySpeech, &QPushButton::clicked, this, &AttendeeWidget::sigApplySpeech);
    updateMyRole();
}

int AttendeeWidget::GetBtnFrameHeight() const
{
    return m_pBtnFrame->height();
}

void AttendeeWidget::setAllowMute(bool bAllow, int iFlag)
{
    m_bAllowMute = bAllow;
    m_iAllowMuteFlag = iFlag;
    m_pAllowUnmute->setChecked(bAllow);
    updateMyRole();
}

void AttendeeWidget::setAttendeeMyWidgetXPos(int ixPos)
{
    qInfo() << "[APP]setAttendeeMyWidgetXPos, ixPos:" << ixPos;
    m_iRowXPos = ixPos;
}

void AttendeeWidget::updateMyRole()
{
    const CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    const int iRole = local ? local->GetRole() : 3;
    const bool bManager = iRole == 1 || iRole == 2;
    m_pAllowUnmute->setVisible(bManager);
    m_pBtnMuteAll->setVisible(bManager);
    m_pBtnCancelMuteAll->setVisible(bManager);
    // Attendees apply only while they may not unmute themselves.
    m_pBtnApplySpeech->setVisible(!bManager && !m_bAllowMute);
}

void AttendeeWidget::refreshRows()
{
    for (AttendeeMyWidget* row : rows()) {
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    QGlobalData& hub = QGlobalData::Instance();
    QList<CVideoCtrl*> records;
    if (CVideoCtrl* local = hub.GetLocalVideoCtrlPtr())
        records << local;
    for (const auto& entry : hub.GetUserVideoMap())
        if (entry.second && !ShareTileId::is(entry.first) && entry.first.rfind("unjoined_", 0) != 0)
            records << entry.second;
    int iIndex = 0;
    for (CVideoCtrl* record : records) {
        if (m_eKind == OpenMic && !record->IsOpenMic())
            continue;
        auto* row = new AttendeeMyWidget(record, m_pRows);
        row->move(m_iRowXPos, row->y());
        m_pRowLayout->insertWidget(iIndex++, row);
    }
    updateMyRole();
}

QList<AttendeeMyWidget*> AttendeeWidget::rows() const
{
    return m_pRows->findChildren<AttendeeMyWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

AttendeeMyWidget* AttendeeWidget::rowOf(const std::string& strUserID) const
{
    for (AttendeeMyWidget* row : rows())
        if (row->userID() == strUserID)
            return row;
    return nullptr;
}
