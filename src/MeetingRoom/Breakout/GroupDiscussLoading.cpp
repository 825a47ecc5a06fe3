#include "MeetingRoom/Breakout/GroupDiscussLoading.h"

#include <QLabel>
#include <QVBoxLayout>

GroupDiscussLoading::GroupDiscussLoading(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(240, 80);
    m_pLabel = new QLabel(this);
    m_pLabel->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
}

void GroupDiscussLoading::SetLoadingText(const QString& qstrText) { m_pLabel->setText(qstrText); }

QString GroupDiscussLoading::loadingText() const { return m_pLabel->text(); }
