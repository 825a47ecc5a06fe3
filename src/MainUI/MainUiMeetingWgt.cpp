#include "MainUI/MainUiMeetingWgt.h"

#include "MainUI/MainUIMeetingStartWgt.h"

#include <QDebug>
#include <QVBoxLayout>

MainUiMeetingWgt::MainUiMeetingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMeetingWgt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pStartWgt = new MainUIMeetingStartWgt(this);
    layout->addWidget(m_pStartWgt);
}

void MainUiMeetingWgt::mySlotWhichItemSelect(uint item)
{
    if (item > 5) {
        qWarning() << "[APP]MainUiMeetingWgt::mySlotWhichItemSelect unknown item" << item;
        return;
    }
    m_uCurrentItem = item;
}
