#include "MeetingRoom/Share/ExtendScreenManager.h"
#include <QWidget>

#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "QGlobalData.h"

#include "CGlobal.h"
#include "PlatformOperateMac.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The first screen of the list that is not the primary one; none in a
// chat-application meeting.
QScreen* secondScreen()
{
    if (CGlobal::Instance().IsZelChatMeeting())
        return nullptr;
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            return screen;
    }
    return nullptr;
}

} // namespace

double ExtendScreenManager::m_dPrimaryScreenDpi = 1.0;

ExtendScreenManager* ExtendScreenManager::GetInstance()
{
    static ExtendScreenManager* s_pInstance = new ExtendScreenManager;
    return s_pInstance;
}

ExtendScreenManager::ExtendScreenManager()
{
    GetScreenQRects();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &ExtendScreenManager::sgScreenChanged);
        connect(app, &QGuiApplication::screenRemoved, this, &ExtendScreenManager::sgScreenChanged);
        connect(app, &QGuiApplication::primaryScreenChanged, this, &ExtendScreenManager::sgScreenChanged);
    }
}

bool ExtendScreenManager::IsHasDulScreen()
{
    const bool bHas = secondScreen() != nullptr;
    if (CGlobal::Instance().IsZelChatMeeting())
        m_iDisplayMode = DisplayNone;
    qDebug() << "[APP]IsHasDulScreen m_iDsplayMode:" << m_iDisplayMode;
    return bHas;
}

bool ExtendScreenManager::GetUserDualMode() const
{
    return m_bUserSetDualMode && !CGlobal::Instance().IsZelChatMeeting();
}

void ExtendScreenManager::SetUserDualMode(bool bOn)
{
    qDebug() << "bUserSetDualMode=" << bOn;
    m_bUserSetDualMode = bOn;
    if (!MeetingController::Instance()->GetActiveMeetingDialog()) {
        qDebug() << "GetActiveMeetingDialog is null";
        return;
    }
    emit QGlobalData::Instance().sigSwitchDualMode(m_bUserSetDualMode);
}

bool ExtendScreenManager::SetSecondaryDisplayMode(DisplayMode iMode)
{
    m_iDisplayMode = PlatformOperateMac::Get()->GetScreenCurMode();
    if (iMode == m_iDisplayMode) {
        qInfo() << "mode not change, ignore. mode:" << iMode;
        return true;
    }
    PlatformOperateMac::Get()->SetScreenMode(iMode == DisplayExtend);
    m_iDisplayMode = iMode;
    qInfo() << "set to mode: " << iMode;
    return true;
}

void ExtendScreenManager::GetScreenQRects()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    m_rcPrimary = primary->availableGeometry();
    m_rcPrimaryFull = primary->geometry();
    m_dPrimaryScreenDpi = primary->devicePixelRatio();
    if (QScreen* second = secondScreen()) {
        m_rcSecond = second->availableGeometry();
        m_rcSecondFull = second->geometry();
    } else {
        m_rcPrimary.setTopLeft(QPoint(0, 0));
        m_rcSecond = m_rcPrimary;
        m_rcSecondFull = m_rcPrimaryFull;
    }
    qDebug() << "pPrimaryScreen:" << primary->name() << ", m_rcPrimary:" << m_rcPrimary;
}

QRect ExtendScreenManager::GetDlgRoomSouldInScreen()
{
    MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
    if (pRoom && pRoom->isMinimized() && m_iDisplayMode == DisplayExtend)
        return m_bMainWndInPrimary ? m_rcPrimary : m_rcSecond;
    return QGlobalData::Instance().GetCurAvailableRect(pRoom);
}

bool ExtendScreenManager::IsMeetingRoomAndExtendInSameScreen(QWidget* pRoom) const
{
    if (!pRoom || !m_pExtendWnd || !m_pExtendWnd->isVisible())
        return false;
    QScreen* roomScreen = QGuiApplication::screenAt(pRoom->frameGeometry().center());
    QScreen* extendScreen = QGuiApplication::screenAt(m_pExtendWnd->frameGeometry().center());
    return roomScreen && roomScreen == extendScreen;
}

QRect ExtendScreenManager::GetInShareScreenRectForAnnonate() const
{
    if (!m_rcPrimaryFull.isEmpty())
        return m_rcPrimaryFull;
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

void ExtendScreenManager::GetMainScrSize(int& iWidth, int& iHeight) const
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QSize size = primary->size() * primary->devicePixelRatio();
    iWidth = size.width();
    iHeight = size.height();
}
