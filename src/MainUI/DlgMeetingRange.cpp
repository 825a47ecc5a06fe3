#include "MainUI/DlgMeetingRange.h"

#include "Common/GenerateResources.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalDataSignals.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

DlgMeetingRange::DlgMeetingRange(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("DlgMeetingRange"));
    setAttribute(Qt::WA_StyledBackground);
    resize(272, 92);
    m_pLabel = new QLabel(QStringLiteral("入会范围"), this);
    m_pLabel->setObjectName(QStringLiteral("lblJoinRange"));
    m_pLabel->setGeometry(12, 12, 100, 20);
    m_pRange = new QComboBox(this);
    m_pRange->setObjectName(QStringLiteral("cbJoinMeetingRange"));
    m_pRange->setGeometry(12, 36, 248, 32);
    m_pRange->addItem(QStringLiteral("所有人"));
    m_pRange->addItem(QStringLiteral("组织内成员"));
    m_pHide = new QPushButton(QStringLiteral("收起"), this);
    m_pHide->setObjectName(QStringLiteral("pushButtonHide"));
    m_pHide->setGeometry(200, 8, 60, 24);
    GenerateResources(this, QStringLiteral(":/qss/dlgmeetingrange.qss"));

    connect(m_pRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { emit sigSaveMeetingRange(); });
    connect(m_pHide, &QPushButton::clicked, this, &DlgMeetingRange::on_pushButtonHide_clicked);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSaveMeetingRange, this, &DlgMeetingRange::SetSelectRange);
}

int DlgMeetingRange::GetSelectRangeIdx() const
{
    return m_pRange->currentIndex();
}

void DlgMeetingRange::SetSelectRange(int iIndex)
{
    if (iIndex >= 0 && iIndex < m_pRange->count())
        m_pRange->setCurrentIndex(iIndex);
}

void DlgMeetingRange::on_pushButtonHide_clicked()
{
    emit QGlobalDataSignals::Instance().sigMainUiShowMeetingRange(false);
}

void DlgMeetingRange::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const bool bOrganisation = m_iCompanyId != 0;
    m_pLabel->setVisible(bOrganisation);
    m_pRange->setVisible(bOrganisation);
}
