#include "MainUI/MainUIScreenShareWgt.h"

#include "Common/LibraryMessages.h"
#include "Common/WindowIds.h"

#include "CGlobal.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalListener.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

MainUIScreenShareWgt::MainUIScreenShareWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUIScreenShareWgt"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MainUIScreenShareWgt{background:#FFFFFF;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* title = new QLabel(QStringLiteral("屏幕共享"), this);
    title->setObjectName(QStringLiteral("labelShareTitle"));
    m_pCode = new QLineEdit(this);
    m_pCode->setObjectName(QStringLiteral("lineEditShareCode"));
    layout->addWidget(title);
    layout->addWidget(m_pCode);
    layout->addStretch();
    LibraryMessages::subscribe(this, &MainUIScreenShareWgt::onPostMsg);
}

void MainUIScreenShareWgt::InitContorl() { m_pCode->clear(); }

void MainUIScreenShareWgt::onPostMsg(int iMsg, uintptr_t wParam, uintptr_t)
{
    if (iMsg != WM_JOINED_MEETING || !isVisible())
        return;
    // Shared to a terminal: the local microphone stays as it is.
    CGlobal::Instance().SetCurKeepMute(true);
    emit sigScreenShareJoin(APP_MSG_SCREEN_SHARE_JOIN, static_cast<unsigned long>(wParam));
}
