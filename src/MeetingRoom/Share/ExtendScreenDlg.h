#pragma once
// The frameless window that fills the second screen in the dual layout and
// shows one attendee's video there, drawn by the screen module's
// extended-screen functions. While it is shown the menu bar and Dock are
// hidden.
//
// One instance, made and owned by the extended-screen manager. Its module
// handle is kept in the settings object (CGlobal::m_hScreenExtModule) and,
// for the render thread, by the extended screen's sources; null until
// InitGL and after destruction, and every call into the module is skipped
// while it is null.

#include "ZelRTCTypes.h"

#include <QDialog>

#include <string>

class CVideoCtrl;
class DlgV2SubtitleArea;

class CExtendScreenDlg : public QDialog, public IZelCloudRTCVideoRenderCallback {
    Q_OBJECT
public:
    explicit CExtendScreenDlg(QWidget* parent = nullptr);
    ~CExtendScreenDlg() override;

    // Opens the module's drawing over this window and keeps its handle.
    void InitGL();
    // QWidget::hide, then the menu bar and Dock come back unless the room is
    // full screen or the local user shares.
    void hide();
    // QWidget::showNormal, then the menu bar and Dock are hidden.
    void showNormal();
    // The person shown, handed to the module; nothing without a handle or
    // for a record the hub deleted.
    void SetPersonInfo(CVideoCtrl* pVideoCtrl, const char* userId, bool bSelf, int iRole, const char* nickNameUtf8,
                       int iFaceColor);
    // One frame of the person shown (render thread, under the sources' lock).
    virtual void OnRenderVideoFrame(std::string strUserID, TagZelCloudRTCVideoStreamType type,
                                    ZelCloudRTCVideoFrame* pFrame);
    // The library's own entry: frames come only through the manager.
    void OnRenderVideoFrame(const char*, TagZelCloudRTCVideoStreamType, ZelCloudRTCVideoFrame*) override {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static void* handle();
    // The live subtitle box of the extended screen (a child).
    DlgV2SubtitleArea* m_pSubtitleArea = nullptr;
};
