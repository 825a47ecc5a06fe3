#include "MainUI/MainUIMeetingExperience.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUIMeetingExperience::MainUIMeetingExperience(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUIMeetingExperience"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("本次会议体验如何？"), this));
    auto* row = new QHBoxLayout;
    m_pBtnGood = new QPushButton(QStringLiteral("好"), this);
    m_pBtnGood->setObjectName(QStringLiteral("pushButtonGood"));
    m_pBtnBad = new QPushButton(QStringLiteral("差"), this);
    m_pBtnBad->setObjectName(QStringLiteral("pushButtonBad"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    row->addWidget(m_pBtnGood);
    row->addWidget(m_pBtnBad);
    row->addWidget(close);
    layout->addLayout(row);

    connect(m_pBtnGood, &QPushButton::clicked, this, [this] { emit feedbackBtnClicked(0); });
    connect(m_pBtnBad, &QPushButton::clicked, this, [this] { emit feedbackBtnClicked(1); });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}
