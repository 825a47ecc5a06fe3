/*
 * Keeps the screen module's drawing, the two copies of its handle and the window's visibility in
 * step. InitGL publishes the handle in the settings object, for main-thread calls, and in the
 * sources, for the render thread; the destructor and a repeated InitGL withdraw both copies before
 * releasing it. Size and person details go to the module through the first copy, video frames
 * through the second.
 */
#include "MeetingRoom/Share/ExtendScreenDlg.h"

#include "CGlobal.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Subtitles/DlgV2Subtitle.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/ExtendScreenSources.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "ShareManager.h"
#include "ZELScreenMod2.h"

#include <QDebug>
#include <QMouseEvent>
#include <QResizeEvent>

namespace {
// The local user's whiteboard share keeps the menu bar and Dock hidden.
constexpr int kOwnWhiteboardShare = 3;
} // namespace

CExtendScreenDlg::CExtendScreenDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("extendScreenDlg"));
    // Made before the controller may exist: nothing to give back yet.
    QWidget::hide();
    // A child of this window, so Qt deletes it with the window; resizeEvent uses the pointer
    // without a test.
    m_pSubtitleArea = new DlgV2SubtitleArea(this, false);
    m_pSubtitleArea->SetInExtendScreen(true);
}

CExtendScreenDlg::~CExtendScreenDlg()
{
    // Kept locally because the shared copy is cleared before the release, which still needs the
    // value.
    void* x = handle();
    // The render thread finishes a frame it plays before the handle goes.
    ExtendScreenSources::Instance().SetHandle(nullptr);
    // Once this destructor has run, hiding by the base classes no longer reaches this class's
    // hideEvent, so the flag is cleared here.
    ExtendScreenSources::Instance().SetShown(false);
    CGlobal::Instance().m_hScreenExtModule = nullptr;
    if (x)
        ZELScreenExt_Release(x);
}

void* CExtendScreenDlg::handle() { return CGlobal::Instance().m_hScreenExtModule; }

void CExtendScreenDlg::InitGL()
{
    // A second call starts afresh: the former drawing is released first.
    if (void* old = handle()) {
        ExtendScreenSources::Instance().SetHandle(nullptr);
        CGlobal::Instance().m_hScreenExtModule = nullptr;
        ZELScreenExt_Release(old);
    }
    void* x = ZELScreenExt_Init(this);
    if (!x)
        qWarning() << "[APP]CExtendScreenDlg::InitGL: the screen module gave no handle";
    CGlobal::Instance().m_hScreenExtModule = x;
    ExtendScreenSources::Instance().SetHandle(x);
    // Resizes that came before there was a handle were not passed on, so the module gets the
    // present size now.
    if (x)
        ZELScreenExt_Move(x, QRect(0, 0, width(), height()), 1);
}

// QWidget::hide is not virtual: a call through a QWidget pointer hides the window but leaves the
// menu bar and Dock as they are.
void CExtendScreenDlg::hide()
{
    QWidget::hide();
    if (MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog()) {
        if (room->isFullScreen())
            return;
    }
    if (QGlobalData::Instance().IsSelfShare() || ShareManager::GetInstance()->GetShareStatus() == kOwnWhiteboardShare)
        return;
    PlatformOperateMac::Get()->HideMacMenuAndDock(false);
}

void CExtendScreenDlg::showNormal()
{
    QWidget::showNormal();
    PlatformOperateMac::Get()->HideMacMenuAndDock(true);
}

void CExtendScreenDlg::SetPersonInfo(CVideoCtrl* pVideoCtrl, const char* userId, bool bSelf, int iRole,
                                     const char* nickNameUtf8, int iFaceColor)
{
    void* x = handle();
    if (!x)
        return;
    // Must come before any read of the record, since the pointer may outlive it.
    if (QGlobalData::Instance().IsVideoCtrlHadDelete(pVideoCtrl, false))
        return;
    ZELScreenExt_SetPersonInfo(x, pVideoCtrl, userId, bSelf, iRole, nickNameUtf8, iFaceColor);
    if (!pVideoCtrl)
        return;
    if (pVideoCtrl->m_bLockLook)
        ZELScreenExt_SetLockLook(x, true);
    if (pVideoCtrl->m_bAllLook)
        ZELScreenExt_SetAllLook(x, true);
    ZELScreenExt_SetMute(x, !pVideoCtrl->IsOpenMic());
    ZELScreenExt_Preview(x, pVideoCtrl->IsOpenCamera());
}

void CExtendScreenDlg::OnRenderVideoFrame(std::string strUserID, TagZelCloudRTCVideoStreamType type,
                                          ZelCloudRTCVideoFrame* pFrame)
{
    Q_UNUSED(strUserID);
    Q_UNUSED(type);
    // The render thread's copy of the handle: the settings object is the
    // main thread's.
    if (void* x = ExtendScreenSources::Instance().Handle())
        ZELScreenExt_PlayFrame(x, pFrame);
}

void CExtendScreenDlg::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    // QWidget's default double-click handler calls mousePressEvent with the double-click event;
    // that call stops here.
    if (event->type() != QEvent::MouseButtonPress)
        return;
    if (MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog())
        room->update();
}

void CExtendScreenDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (void* x = handle())
        ZELScreenExt_Move(x, QRect(0, 0, width(), height()), 1);
    m_pSubtitleArea->setGeometry(rect());
}

void CExtendScreenDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reported from the event rather than from showNormal, so showing the window through a plain
    // QWidget pointer counts too.
    ExtendScreenSources::Instance().SetShown(true);
}

void CExtendScreenDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    ExtendScreenSources::Instance().SetShown(false);
}
