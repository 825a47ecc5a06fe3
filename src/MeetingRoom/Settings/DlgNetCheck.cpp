#include "MeetingRoom/Settings/DlgNetCheck.h"

#include "Component/WidgetMacTitle.h"
#include "QGlobalDataSignals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

DlgNetCheck::DlgNetCheck(bool bRoomStyle, QWidget* parent) : QDialog(parent), m_bRoomStyle(bRoomStyle)
{
    setObjectName(QStringLiteral("DlgNetCheck"));
    setWindowTitle(QStringLiteral("网络检测"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(420, 300);
    setStyleSheet(QStringLiteral("#DlgNetCheck{background-color:%1;}").arg(bRoomStyle ? QStringLiteral("#2A2E36")
                                                                                        : QStringLiteral("#FFFFFF")));
    auto* title = new QLabel(QStringLiteral("网络检测"), this);
    title->setObjectName(QStringLiteral("labelTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 20, width(), 28);
    title->setStyleSheet(QStringLiteral("color:%1;font-size:16px;").arg(bRoomStyle ? QStringLiteral("#E6E9ED")
                                                                                    : QStringLiteral("#262626")));
    WidgetMacTitle* strip = WidgetMacTitle::createCloseOnly(this);
    connect(strip, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            onCloseClicked();
    });
}

void DlgNetCheck::onCloseClicked()
{
    hide();
    // The host deletes this dialog later and keeps a fresh one in its place.
    emit QGlobalDataSignals::Instance().sigHideNetCheck(this);
}

void DlgNetCheck::closeEvent(QCloseEvent* event)
{
    event->ignore();
    onCloseClicked();
}
