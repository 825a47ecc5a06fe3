#include "MainUI/MeetingCycleWgt.h"

#include "QGlobalDataSignals.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MeetingCycleWgt::MeetingCycleWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MeetingCycleWgt"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MeetingCycleWgt{background:#FFFFFF;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("pbBack"));
    auto* share = new QPushButton(QStringLiteral("分享"), this);
    share->setObjectName(QStringLiteral("pbShare"));
    m_pTheme = new QLabel(this);
    m_pTheme->setObjectName(QStringLiteral("labelTheme"));
    m_pCycle = new QLabel(this);
    m_pCycle->setObjectName(QStringLiteral("labelCycle"));
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(m_pTheme);
    layout->addWidget(m_pCycle);
    layout->addWidget(share, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(back, &QPushButton::clicked, this, &MeetingCycleWgt::on_pbBack_clicked);
    connect(share, &QPushButton::clicked, this, &MeetingCycleWgt::on_pbShare_clicked);
}

void MeetingCycleWgt::resetPage()
{
    m_qstrId.clear();
    m_pTheme->clear();
    m_pCycle->clear();
}

void MeetingCycleWgt::queryRelateInfo(const QString& qstrTheme, const QString& qstrCycle, int64_t, const QString& qstrId,
                                      int64_t, bool)
{
    m_qstrId = qstrId;
    m_pTheme->setText(qstrTheme);
    m_pCycle->setText(qstrCycle);
}

void MeetingCycleWgt::on_pbBack_clicked() { emit QGlobalDataSignals::Instance().sigBackFromMeetingCycle(); }
void MeetingCycleWgt::on_pbShare_clicked() { emit QGlobalDataSignals::Instance().sigShowShareScheduleMeetingDlg(); }
