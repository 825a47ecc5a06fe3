#include "MainUI/MainUiMeetingWgt.h"

#include "MainUI/MainUIMeetingStartWgt.h"

#include <QVBoxLayout>

MainUiMeetingWgt::MainUiMeetingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMeetingWgt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pStartWgt = new MainUIMeetingStartWgt(this);
    layout->addWidget(m_pStartWgt);
}
