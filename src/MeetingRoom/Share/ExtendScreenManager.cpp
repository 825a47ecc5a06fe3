/*
 * Tracks the displays and their mode, stores the two screens' rectangles, and owns the
 * second-screen window together with its link to the video sources. A change of the display mode
 * or of the user's dual setting is followed by a push of the dual layout to the sources. Added and
 * removed screens lead to a new mode query, a new check of the dual setting and then a signal to
 * listeners. Video records go into slots kept by the sources, which report back through
 * OnSourceChanged for the person's details and OnCurrentFrame for the picture. Details are sent on
 * this object's thread, frames on the thread that delivers them.
 */
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include <QWidget>

#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"

#include "CGlobal.h"
#include "PlatformOperateMac.h"
#include "ShareManager.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <exception>

namespace {

constexpr int kInitGLDelayMs = 200;
constexpr int kAfterModeChangeMs = 1000;

// The first screen of the list that is not the primary one; none in a
// chat-application meeting.
QScreen* secondScreen()
{
    if (CGlobal::Instance().IsZelChatMeeting())
        return nullptr;
    // Further screens are ignored: with A, B and C listed and B primary, the answer is A.
    QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            return screen;
    }
    return nullptr;
}

// The screen under the point; the primary one for a point on none.
QScreen* screenAtOrPrimary(const QPoint& pt)
{
    QScreen* screen = QGuiApplication::screenAt(pt);
    return screen ? screen : QGuiApplication::primaryScreen();
}

ExtendScreenSources& sources() { return ExtendScreenSources::Instance(); }

void logDpi(const char* which, const QScreen* screen)
{
    qInfo().noquote() << QLatin1String(which)
                             + QStringLiteral("physicalDotsPerInch(%1, %2)  logicalDotsPerInch(%3, %4)")
                                   .arg(screen->physicalDotsPerInchX())
                                   .arg(screen->physicalDotsPerInchY())
                                   .arg(screen->logicalDotsPerInchX())
                                   .arg(screen->logicalDotsPerInchY());
}

} // namespace

double ExtendScreenManager::m_dPrimaryScreenDpi = 1.0;

ExtendScreenManager* ExtendScreenManager::GetInstance()
{
    // The first call must come from the main thread: the constructor makes a widget, and
    // OnSourceChanged compares against the thread the object was made on.
    static ExtendScreenManager* s_pInstance = new ExtendScreenManager;
    return s_pInstance;
}

ExtendScreenManager::ExtendScreenManager()
{
    qInfo() << "[APP]ExtendScreenManager begin";
    GetScreenQRects();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &ExtendScreenManager::slotScreenAdded);
        connect(app, &QGuiApplication::screenRemoved, this, &ExtendScreenManager::slotScreenRemoved);
        // Joined signal to signal: a new primary screen is announced to listeners without going
        // through screensChanged.
        connect(app, &QGuiApplication::primaryScreenChanged, this, &ExtendScreenManager::sgScreenChanged);
    }
    m_pExtendDlg = new CExtendScreenDlg(nullptr);
    m_pExtendDlg->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Registered only after the window exists, because the callbacks use m_pExtendDlg without a
    // test.
    sources().SetTarget(this);
    // With this object as context, Qt drops the call if the manager is destroyed before the delay
    // ends.
    QTimer::singleShot(kInitGLDelayMs, this, [this] {
        // A join with two screens may have shown the window meanwhile: it stays.
        const bool bShown = m_pExtendDlg->isVisible();
        m_pExtendDlg->InitGL();
        if (!bShown)
            m_pExtendDlg->hide();
        GetScreenQRects();
    });
    qInfo() << "[APP]ExtendScreenManager end";
}

ExtendScreenManager::~ExtendScreenManager()
{
    // Withdrawn before the window is deleted, so the sources no longer hold a target whose window
    // is gone.
    sources().SetTarget(nullptr);
    delete m_pExtendDlg;
}

// Either sign is enough: a second screen listed by Qt, or a mode other than DisplayNone even when
// Qt lists one screen. In a chat-application meeting both fail and the answer is false. The call
// is more than a read, as the query may store a new mode and schedule the delayed room update.
bool ExtendScreenManager::IsHasDulScreen()
{
    QueryDisplayMode();
    qDebug() << "[APP]IsHasDulScreen m_iDsplayMode:" << m_iDisplayMode;
    return secondScreen() != nullptr || m_iDisplayMode != DisplayNone;
}

bool ExtendScreenManager::GetUserDualMode() const
{
    // The chat-application case only masks the setting; the stored flag keeps its value for later.
    return m_bUserSetDualMode && !CGlobal::Instance().IsZelChatMeeting();
}

void ExtendScreenManager::syncDualLayout() { sources().SetDualLayout(IsDualLayout()); }

// The setting is stored and passed to the sources even without a room, so it is in place before a
// meeting opens. The steps after the room test run only with an active room, and on each call,
// even when the value is unchanged.
void ExtendScreenManager::SetUserDualMode(bool bOn)
{
    qInfo() << "bUserSetDualMode=" << (bOn ? "true" : "false");
    m_bUserSetDualMode = bOn;
    syncDualLayout();
    if (!MeetingController::Instance()->GetActiveMeetingDialog()) {
        qDebug() << "GetActiveMeetingDialog is null";
        return;
    }
    InitShowStatus(false);
    emit QGlobalData::Instance().sigSwitchDualMode(m_bUserSetDualMode);
    QtVideoHelper::PrimaryScreenChanged(IsDualLayout());
}

// Asks the system only while the mode is unknown; otherwise the stored value is returned, which
// may be older than the latest change of displays.
int ExtendScreenManager::GetDisplayMode()
{
    if (m_iDisplayMode == DisplayUnknown)
        QueryDisplayMode();
    return m_iDisplayMode;
}

// Records a mode already known to the caller: it neither switches the system nor schedules the
// delayed room update.
void ExtendScreenManager::SetDisplayMode(int iMode)
{
    m_iDisplayMode = iMode;
    syncDualLayout();
}

// Returns whether the stored mode changed, not whether the query worked. The chat-application
// branch returns false even when it has just replaced another mode with DisplayNone.
bool ExtendScreenManager::QueryDisplayMode()
{
    if (CGlobal::Instance().IsZelChatMeeting()) {
        m_iDisplayMode = DisplayNone;
        syncDualLayout();
        return false;
    }
    const int iOld = m_iDisplayMode;
    qDebug() << "[APP]before call GetScreenCurMode, m_iDisplayMode:" << iOld;
    int iMode = PlatformOperateMac::Get()->GetScreenCurMode();
    if (iMode < DisplayNone || iMode > DisplayExtend) {
        // An answer outside the known modes cannot say there is a second display.
        qWarning() << "[APP]GetScreenCurMode gave an unknown mode:" << iMode << ", taken as one display";
        iMode = DisplayNone;
    }
    m_iDisplayMode = iMode;
    syncDualLayout();
    qDebug() << "[APP]after call GetScreenCurMode, m_iDisplayMode:" << m_iDisplayMode;
    // An unchanged mode ends here, so repeated queries, such as those from IsHasDulScreen, do not
    // pile up delayed updates.
    if (m_iDisplayMode == iOld)
        return false;
    qInfo() << "[APP]m_iDisplayMode != iTmpDspMod";
    QTimer::singleShot(kAfterModeChangeMs, this, [this] {
        QtVideoHelper::PrimaryScreenChanged(IsDualLayout());
        // The room is looked up when the timer fires, because the meeting may have ended or
        // changed during the wait.
        if (MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog())
            room->extscreen_AfterCloneToExtendTargetUpdate();
    });
    return true;
}

// The result is true on each path, including an ignored value and an unchanged mode, so it does
// not tell a caller that the displays were switched.
bool ExtendScreenManager::SetSecondaryDisplayMode(int iMode)
{
    if (iMode < DisplayNone || iMode > DisplayExtend) {
        qWarning() << "[APP]SetSecondaryDisplayMode: no display mode" << iMode << ", ignored";
        return true;
    }
    // Refreshes the stored mode first, so the comparison below is with the system's present state
    // and not with an old value.
    QueryDisplayMode();
    if (iMode == m_iDisplayMode) {
        qInfo() << "mode not change, ignore. mode:" << iMode;
        return true;
    }
    PlatformOperateMac::Get()->SetScreenMode(iMode == DisplayExtend);
    // Stored at once, so a later query that finds the same mode sees no change and does not
    // schedule a second update.
    m_iDisplayMode = iMode;
    syncDualLayout();
    qInfo() << "set to mode: " << iMode;
    QTimer::singleShot(kAfterModeChangeMs, this, [] {
        if (MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog())
            room->extscreen_AfterCloneToExtendTargetUpdate();
    });
    return true;
}

void ExtendScreenManager::GetScreenQRects()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the former rectangles and ratio are kept.
    if (!primary)
        return;
    m_rcPrimary = primary->availableGeometry();
    m_rcPrimaryFull = primary->geometry();
    m_dPrimaryScreenDpi = primary->devicePixelRatio();
    QScreen* second = secondScreen();
    if (second) {
        m_rcSecond = second->availableGeometry();
        m_rcSecondFull = second->geometry();
    } else {
        // With one screen the second rectangles copy the primary's, so callers placing something
        // on the second screen still get a usable area. setTopLeft moves only that corner and the
        // rectangle grows: an available area at (0, 25) of 1440 x 875 becomes (0, 0) of 1440 x
        // 900.
        m_rcPrimary.setTopLeft(QPoint(0, 0));
        m_rcSecond = m_rcPrimary;
        m_rcSecondFull = m_rcPrimaryFull;
    }
    qInfo() << "pPrimaryScreen:" << primary->name() << ", m_rcPrimary:" << m_rcPrimary;
    qInfo() << "p2ndScreen:" << (second ? second->name() : QStringLiteral("null")) << ", m_rcSecond" << m_rcSecond;
    logDpi("PrimaryScreen: ", primary);
    if (second)
        logDpi("2ndScreen: ", second);
}

QRect ExtendScreenManager::GetDlgRoomSouldInScreen()
{
    MeetingRoomDialog* pRoom = MeetingController::Instance()->GetActiveMeetingDialog();
    // Only a minimised room on extended displays uses the remembered side and the stored
    // rectangles. In other cases, a null room included, QGlobalData works out the area.
    if (pRoom && pRoom->isMinimized() && m_iDisplayMode == DisplayExtend)
        return m_bMainWndInPrimary ? m_rcPrimary : m_rcSecond;
    return QGlobalData::Instance().GetCurAvailableRect(pRoom);
}

QWidget* ExtendScreenManager::GetExtendScreenWnd() const { return m_pExtendDlg; }

bool ExtendScreenManager::IsExtendScreenVisable() const { return m_pExtendDlg && m_pExtendDlg->isVisible(); }

bool ExtendScreenManager::IsMeetingRoomAndExtendInSameScreen(QWidget* pRoom) const
{
    if (!pRoom || !IsExtendScreenVisable())
        return false;
    // A window lying across two screens counts for the one under its centre. A centre on no screen
    // counts as the primary one, so two windows that are both off screen compare as the same.
    return screenAtOrPrimary(pRoom->frameGeometry().center())
           == screenAtOrPrimary(m_pExtendDlg->frameGeometry().center());
}

bool ExtendScreenManager::IsShareSameToDesktop(int iShareType)
{
    return iShareType == 1 || iShareType == 4 || iShareType == 5 || iShareType == 7;
}

namespace {
// A whole-display share of the second screen.
bool sharesSecondScreen()
{
    // Type 0 is not a whole-display share, so if the call leaves these values alone the answer is
    // false and the callers use the primary screen.
    int iType = 0;
    int iIndex = 0;
    ShareManager::GetInstance()->GetShareTypeAndIndex(iType, iIndex);
    return ExtendScreenManager::IsShareSameToDesktop(iType) && iIndex == 1;
}
} // namespace

QRect ExtendScreenManager::GetInShareScreenRect() const { return sharesSecondScreen() ? m_rcSecond : m_rcPrimary; }

// Differs from GetInShareScreenRect in using the full geometry, which also takes in the strips
// kept by the menu bar and Dock.
QRect ExtendScreenManager::GetInShareScreenRectForAnnonate() const
{
    return sharesSecondScreen() ? m_rcSecondFull : m_rcPrimaryFull;
}

// Both displays in one unit, the screens' own geometry: a request for the
// primary display must not carry device pixels where the second's does not.
QRect ExtendScreenManager::GetAvailableUnion()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Left, right and bottom start at 0, so the result reaches the origin even if no screen does.
    // For available areas (0, 25) of 1440 x 875 and (1440, 0) of 1920 x 1080, the edges become 0,
    // 0, 3359 and 1079, a rectangle of 3360 x 1080. A screen to the left of the primary makes the
    // left edge negative.
    int left = 0;
    int top = primary ? primary->availableGeometry().top() : 0;
    int right = 0;
    int bottom = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect av = screen->availableGeometry();
        left = qMin(left, av.left());
        top = qMin(top, av.top());
        right = qMax(right, av.right());
        bottom = qMax(bottom, av.bottom());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ExtendScreenManager::GetMainScrSize(int& iWidth, int& iHeight) const
{
    QScreen* primary = QGuiApplication::primaryScreen();
    // Both arguments keep the caller's values here, so they must be initialised before the call.
    if (!primary)
        return;
    iWidth = primary->geometry().width();
    iHeight = primary->geometry().height();
    // A scale of 0.01 or less counts as not set and leaves the size alone. Otherwise the product
    // is cut to a whole number: a width of 1441 at 1.5 gives 2161.
    if (m_dPrimaryScale > 0.01) {
        iWidth = int(iWidth * m_dPrimaryScale);
        iHeight = int(iHeight * m_dPrimaryScale);
    }
}

void ExtendScreenManager::GetSecondScrSize(int& iWidth, int& iHeight) const
{
    // Read from the stored rectangle, not from the live screen as in GetMainScrSize. If
    // GetScreenQRects last found a single screen, this is the primary's size.
    iWidth = m_rcSecondFull.width();
    iHeight = m_rcSecondFull.height();
    if (m_dSecondScale > 0.01) {
        iWidth = int(iWidth * m_dSecondScale);
        iHeight = int(iHeight * m_dSecondScale);
    }
}

void ExtendScreenManager::screensChanged(const char* what)
{
    if (CGlobal::Instance().IsZelChatMeeting())
        return;
    qInfo() << "[APP]ExtendScreenManager" << what;
    QueryDisplayMode();
    // Dual mode stays on only while two displays remain; a new screen never
    // switches it on.
    SetUserDualMode(IsHasDulScreen() && m_bUserSetDualMode);
    // Sent last, so listeners that ask for the mode or the dual setting get the values already
    // updated above.
    emit sgScreenChanged();
}

void ExtendScreenManager::slotScreenAdded(QScreen* pScreen)
{
    Q_UNUSED(pScreen);
    screensChanged("slotScreenAdded");
}

void ExtendScreenManager::slotScreenRemoved(QScreen* pScreen)
{
    Q_UNUSED(pScreen);
    screensChanged("slotScreenRemoved");
}

// ---- the second screen's video source ----

void ExtendScreenManager::SetShareVideoSource(CVideoCtrl* p) { sources().Set(ExtendScreenSources::Share, p); }
// The setters only hand a record to its slot. The sources decide which one is current, so ask
// GetCurrentStream instead of assuming that the record just set is shown.
void ExtendScreenManager::SetAllLookVideoSource(CVideoCtrl* p) { sources().Set(ExtendScreenSources::AllLook, p); }
void ExtendScreenManager::SetLookAtVideoSource(CVideoCtrl* p) { sources().Set(ExtendScreenSources::LookAt, p); }
void ExtendScreenManager::SetVoiceVideoSource(CVideoCtrl* p) { sources().Set(ExtendScreenSources::Voice, p, false); }
void ExtendScreenManager::SetHostVideoSource(CVideoCtrl* p) { sources().Set(ExtendScreenSources::Host, p); }
void ExtendScreenManager::SetLocalVideoSource(CVideoCtrl* p) { sources().Set(ExtendScreenSources::Local, p); }
void ExtendScreenManager::DeleteVideoSource(CVideoCtrl* p) { sources().Delete(p); }
void ExtendScreenManager::ClearVideoSourcesButLocal() { sources().ClearAllButLocal(); }
CVideoCtrl* ExtendScreenManager::GetCurrentStream() const { return sources().Current(); }
bool ExtendScreenManager::IsCurrentStream(const CVideoCtrl* p) const { return sources().IsCurrent(p); }

void ExtendScreenManager::UpdateZELScreenExtendPersonInfo()
{
    // This also runs as a queued call, and Qt does not support exceptions leaving a handler into
    // its event loop, so standard exceptions end here with a log line.
    try {
        CVideoCtrl* pVideoCtrl = GetCurrentStream();
        if (!pVideoCtrl)
            return;
        if (QGlobalData::Instance().IsVideoCtrlHadDelete(pVideoCtrl, false)) {
            qDebug() << "IsVideoCtrlHadDelete == true";
            return;
        }
        const QString qstrNick = pVideoCtrl->GetNickName();
        // Without a name nothing is sent, and the window keeps the details it was given before.
        if (qstrNick.isEmpty())
            return;
        QString qstrName = QString::fromUtf8(qstrNick.toUtf8());
        // The module takes the name as a C string, which ends at the first null character, so the
        // text is cut there beforehand. A name that starts with one becomes empty and is refused
        // below.
        const int iNul = qstrName.indexOf(QChar(0));
        if (iNul >= 0)
            qstrName.truncate(iNul);
        if (qstrName.isEmpty()) {
            qDebug() << "UpdateZELScreenExtendPersonInfo empty nickName";
            return;
        }
        qDebug() << "UpdateZELScreenExtendPersonInfo nickName len:" << qstrName.length() << ",qstrtmp:" << qstrName;
        // The local string keeps the pointer from c_str valid throughout the call.
        const std::string strUserID = pVideoCtrl->GetUserID();
        m_pExtendDlg->SetPersonInfo(pVideoCtrl, strUserID.c_str(), pVideoCtrl->m_bIsSelf, pVideoCtrl->GetRole(),
                                    qstrName.toUtf8().constData(), pVideoCtrl->m_iFaceColor);
    } catch (const std::exception&) {
        qWarning() << "UpdateZELScreenExtendPersonInfo error";
    }
}

bool ExtendScreenManager::MyRenderVideoFrame(CVideoCtrl* pVideoCtrl, const std::string& strUserID,
                                             TagZelCloudRTCVideoStreamType type, ZelCloudRTCVideoFrame* pFrame)
{
    // An accepted frame does not go to the window from here: the sources hand it back through
    // OnCurrentFrame.
    return sources().Deliver(pVideoCtrl, strUserID, type, pFrame);
}

void ExtendScreenManager::OnSourceChanged()
{
    // The facade may fill a slot from the worker that adds the first tiles.
    if (QThread::currentThread() != thread()) {
        // The current record is read when the queued call runs, not when the slot changed, so
        // after several quick changes the latest one is sent.
        QMetaObject::invokeMethod(this, &ExtendScreenManager::UpdateZELScreenExtendPersonInfo, Qt::QueuedConnection);
        return;
    }
    UpdateZELScreenExtendPersonInfo();
}

void ExtendScreenManager::OnCurrentFrame(const std::string& strUserID, TagZelCloudRTCVideoStreamType type,
                                         ZelCloudRTCVideoFrame* pFrame)
{
    // Stays on the delivering thread, so nothing on this path may touch widget state. The
    // std::string argument selects the overload that draws; the const char* one has an empty body.
    m_pExtendDlg->OnRenderVideoFrame(strUserID, type, pFrame);
}
