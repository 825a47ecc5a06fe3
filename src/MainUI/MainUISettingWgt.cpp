#include "MainUI/MainUISettingWgt.h"

#include <QDebug>
#include <QLabel>

MainUISettingWgt::MainUISettingWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingWgt"));
    auto* heading = new QLabel(QStringLiteral("设置"), this);
    heading->setObjectName(QStringLiteral("labelSettingTitle"));
    heading->setGeometry(40, 13, 200, 22);
    heading->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;color:#2B2F37;"));
}

void MainUISettingWgt::resetStatus() {}

void MainUISettingWgt::myReverseNormalSlot() { qInfo("MainUI Setting Reverse Normal Slot"); }
