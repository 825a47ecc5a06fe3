#include "MeetingRoom/Attendees/ApplyListWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ApplyListWidget::ApplyListWidget(QWidget* parent) : QWidget(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addStretch();
}

QString ApplyListWidget::KindText(int iKind)
{
    switch (iKind) {
    case 0: return tr("申请录制");
    case 1: return tr("申请共享");
    case 2: return tr("申请发言");
    case 3: return tr("申请打开摄像头");
    default: return {};
    }
}

void ApplyListWidget::addApply(const tagApplyInfo& info)
{
    updateApplyList(info);
    m_vecApply.push_back(info);
    rebuildRows();
}

void ApplyListWidget::updateApplyList(const tagApplyInfo& info)
{
    m_vecApply.erase(std::remove_if(m_vecApply.begin(), m_vecApply.end(),
                                    [&info](const tagApplyInfo& a) {
                                        return a.strUserID == info.strUserID && a.iKind == info.iKind;
                                    }),
                     m_vecApply.end());
    rebuildRows();
}

void ApplyListWidget::clearApplyList()
{
    m_lstApply.clear();
    m_vecApply.clear();
    rebuildRows();
}

QStringList ApplyListWidget::names() const
{
    QStringList out = m_lstApply;
    for (const tagApplyInfo& a : m_vecApply)
        out << QString::fromStdString(a.strNickName);
    return out;
}

int ApplyListWidget::searchApplyByText(const QString& qstrText) const
{
    const QStringList all = names();
    return qstrText.isEmpty() ? all.size() : all.filter(qstrText, Qt::CaseInsensitive).size();
}

void ApplyListWidget::rebuildRows()
{
    // A row may be the sender of the click being handled: it goes later.
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("applyRow"), Qt::FindDirectChildrenOnly)) {
        row->hide();
        row->setObjectName(QString());
        row->deleteLater();
    }
    int iIndex = 0;
    for (const tagApplyInfo& a : m_vecApply) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("applyRow"));
        auto* line = new QHBoxLayout(row);
        auto* name = new QLabel(QString::fromStdString(a.strNickName), row);
        name->setObjectName(QStringLiteral("labelName"));
        auto* kind = new QLabel(KindText(a.iKind), row);
        kind->setObjectName(QStringLiteral("labelKind"));
        auto* agree = new QPushButton(tr("同意"), row);
        agree->setObjectName(QStringLiteral("pushButtonAgree"));
        auto* refuse = new QPushButton(tr("拒绝"), row);
        refuse->setObjectName(QStringLiteral("pushButtonRefuse"));
        line->addWidget(name);
        line->addWidget(kind);
        line->addStretch();
        line->addWidget(agree);
        line->addWidget(refuse);
        // The row goes with its answer; the answer arrives as a broadcast.
        connect(agree, &QPushButton::clicked, this, [this, a] {
            const std::string strUser = a.strUserID;
            updateApplyList(a);
            emit sigAgreeBtnClick(strUser);
        });
        connect(refuse, &QPushButton::clicked, this, [this, a] {
            const std::string strUser = a.strUserID;
            updateApplyList(a);
            emit sigRefuseBtnClick(strUser);
        });
        m_pLayout->insertWidget(iIndex++, row);
    }
}
