#include "MainUI/MainUIExperienceInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MainUIExperienceInfo::MainUIExperienceInfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUIExperienceInfo"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("问题反馈"), this));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}
