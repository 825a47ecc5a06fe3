#include "MeetingRoom/Video/AttendeeVideoLayout.h"

#include "CGlobal.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalDataSignals.h"
#include "ZELScreenMod2.h"
#include "ZelSignalHelper.h"

#include <QCursor>
#include <QDebug>
#include <QMutexLocker>
#include <QResizeEvent>

namespace {
QDlgScreen* tileView(void* h)
{
    auto* handle = static_cast<ZELScreenHandle*>(h);
    return handle && handle->pDlgMain ? handle->pDlgMain->GetDlgScreenPtr() : nullptr;
}
} // namespace

AttendeeVideoLayout::AttendeeVideoLayout(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AttendeeVideoLayout"));
    setAttribute(Qt::WA_TranslucentBackground);
}

AttendeeVideoLayout::~AttendeeVideoLayout()
{
    // Before this object is half gone: the box's end clears the pointer here.
    delete m_pSubtitleArea;
    if (!m_hScreen)
        return;
    {
        // The render thread reads the handle under the facade's mutex.
        QMutexLocker lock(&QtVideoHelper::s_mutexPlay);
        if (CGlobal::Instance().m_hScreenModule == m_hScreen)
            CGlobal::Instance().m_hScreenModule = nullptr;
        // The module's play handles end with its view.
        QtVideoHelper::s_mapPlay.clear();
    }
    ZELScreen_Release(m_hScreen);
    m_hScreen = nullptr;
}

void AttendeeVideoLayout::InitGL()
{
    if (m_hScreen)
        return;
    const QByteArray path = CGlobal::Instance().GetUserDataPath().toUtf8();
    m_hScreen = ZELScreen_Init(this, path.constData(), &QtVideoHelper::ZELScreenMsg_Callback);
    if (!m_hScreen) {
        qWarning() << "[APP]InitGL: the screen module opened no view";
        return;
    }
    {
        QMutexLocker lock(&QtVideoHelper::s_mutexPlay);
        CGlobal::Instance().m_hScreenModule = m_hScreen;
    }
    // The module's picture-in-picture floats over the desktop, out of the
    // task bar. It comes and goes by itself and has nothing to type into: it
    // never takes the focus from the window the user works in.
    WindowKind::setUp(ZELScreen_GetPicInPicWidgetPtr(m_hScreen), WindowKind::Kind::Panel, tr("画中画"),
                      Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Shown only while the room is minimised.
    WindowKind::setStandAlone(ZELScreen_GetPicInPicWidgetPtr(m_hScreen), true);
    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    if (QDlgScreen* view = tileView(m_hScreen)) {
        connect(view, &QDlgScreen::dlgScreenMicClick, this,
                [this](void* record) { emit layoutMicClick(static_cast<CVideoCtrl*>(record)); });
        connect(view, &QDlgScreen::dlgScreenMoreClick, this, [this](void* record, int ixPos) {
            emit layoutMoreClick(static_cast<CVideoCtrl*>(record), ixPos);
        });
        connect(view, &QDlgScreen::dlgScreenSwitFocus, this,
                [&hub](void* record) { emit hub.sigDlgScreenSwitchFocus(record); });
        connect(view, &QDlgScreen::sigShareWgtGeometry, this,
                [&hub](QRect& rect) { emit hub.sigRemoteShareWgtGeometry(rect); });
        connect(&hub, &QGlobalDataSignals::sigMeetingRoomHadMove, view, &QDlgScreen::sigMeetingRoomHadMove);
    }
    qInfo() << "[APP]InitGL rect:" << rect();
    ZELScreen_MoveWindow(m_hScreen, QRect(0, 0, width(), height()), 1);
    if (CZelSignalHelper::GetInstance()->IsMeetingTranslationRight() && !m_pSubtitleArea) {
        m_pSubtitleArea = new DlgV2SubtitleArea(this, false);
        connect(m_pSubtitleArea, &QObject::destroyed, this, [this] { m_pSubtitleArea = nullptr; });
        m_pSubtitleArea->setGeometry(0, 50, width(), std::max(0, height() - 50));
    }
}

bool AttendeeVideoLayout::IsV2SubtitleVisible() const { return m_pSubtitleArea && m_pSubtitleArea->isVisible(); }

void AttendeeVideoLayout::SimulateMoveOnV2Subtitle()
{
    if (IsV2SubtitleVisible())
        m_pSubtitleArea->TestMouseMove(m_pSubtitleArea->mapFromGlobal(QCursor::pos()));
}

bool AttendeeVideoLayout::SimulatePressV2Subtitle()
{
    if (!IsV2SubtitleVisible())
        return false;
    return m_pSubtitleArea->TestMousePress(m_pSubtitleArea->mapFromGlobal(QCursor::pos()));
}

void AttendeeVideoLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // One pixel in from the left and right edges.
    if (m_hScreen)
        ZELScreen_MoveWindow(m_hScreen, QRect(1, 0, width() - 2, height()), 1);
    emit sigVideoLayoutResize();
    if (m_pSubtitleArea)
        m_pSubtitleArea->setGeometry(0, 50, width(), std::max(0, height() - 50));
}
