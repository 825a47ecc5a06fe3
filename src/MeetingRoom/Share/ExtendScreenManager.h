#pragma once
// Knows the screens of the machine during a meeting: the rectangles of the
// primary and the second screen, the display mode of two displays and the
// user's choice to use both. With dual mode on and the displays extended the
// meeting uses both screens: the room stays on one, the extended-screen
// window fills the other and plays the attendee of highest priority.
// Lives for the whole process.

#include "MeetingRoom/Video/ExtendScreenSources.h"

#include <QObject>
#include <QRect>

#include <string>

class MeetingRoomDialog;

class CExtendScreenDlg;
class CVideoCtrl;
class QScreen;

class ExtendScreenManager : public QObject, private ExtendScreenSources::Target {
    Q_OBJECT
public:
    // 0 one display, 1 clone, 2 extend, 255 not yet known.
    enum DisplayMode { DisplayNone = 0, DisplayClone = 1, DisplayExtend = 2, DisplayUnknown = 255 };

    // Created on the first call; never destroyed before the process ends.
    static ExtendScreenManager* GetInstance();
    ~ExtendScreenManager() override;

    // ---- screens and modes ----
    // True when a second screen is attached or the displays mirror each
    // other (never in a chat-application meeting); asks the platform.
    bool IsHasDulScreen();
    // The user's dual-screen choice; always false in a chat-application meeting.
    bool GetUserDualMode() const;
    void SetUserDualMode(bool bOn);
    // The stored display mode; asks the platform while it is not known yet.
    int GetDisplayMode();
    void SetDisplayMode(int iMode);
    // Asks the platform for the display mode; true when it changed.
    bool QueryDisplayMode();
    // Switches two displays to clone (1) or extend (2). Always true.
    bool SetSecondaryDisplayMode(int iMode);
    // Both windows share the two screens: dual mode on, displays extended
    // (an unknown display mode is asked for first).
    bool IsDualLayout() { return GetUserDualMode() && GetDisplayMode() == DisplayExtend; }
    // Re-reads the four screen rectangles and the primary screen's scale.
    void GetScreenQRects();
    // The primary screen's device-pixel scale; 1.0 until measured. Measured,
    // not fixed: the room and the main window move to the second screen when
    // it changes, as when a primary of another scale is plugged in.
    static double GetPrimaryScreenDpi() { return m_dPrimaryScreenDpi; }
    static double m_dPrimaryScreenDpi;
    QRect GetSecondRect() const { return m_rcSecond; }
    // Where the meeting-room window belongs: the kept screen rectangle while
    // the room is minimised in extend mode, else the hub's available area of
    // the room's screen.
    QRect GetDlgRoomSouldInScreen();
    void SetMainWndShouldInPrimaryScreen(bool bPrimary) { m_bMainWndInPrimary = bPrimary; }
    // The screen being shared: the second one for a display share of index
    // 1, else the primary (available and full geometry).
    QRect GetInShareScreenRect() const;
    QRect GetInShareScreenRectForAnnonate() const;
    // Size of the main (second) screen in the screens' own unit, the one of
    // their geometry; both stay as they are without a screen.
    void GetMainScrSize(int& iWidth, int& iHeight) const;
    void GetSecondScrSize(int& iWidth, int& iHeight) const;
    // Share types 1, 4, 5 and 7 show a whole display.
    static bool IsShareSameToDesktop(int iShareType);
    // Where a floating bar may be dragged: the union of the available areas
    // of all screens, edges inclusive; its left edge is at most 0, its right
    // and bottom edges at least 0.
    static QRect GetAvailableUnion();

    // Window placement over one or two screens
    // Lays the room and the extended-screen window out for the running share,
    // or for none; true when a share layout was applied.
    bool ShareSwitchPrimaryAndExtendScreen(int iShareType, int iSelIdx, bool bIsManualSwitch);
    // Lays out the no-share state once the local user's share ended.
    void UnShareSwitchPrimaryAndExtendScreen();
    // The layout for the share state's type and index.
    void InitShowStatus(bool bIsManualSwitch);
    // The no-share layout; bIsManualSwitch swaps the two screens. False when
    // a manual swap is refused (a share runs that pins the windows).
    bool UserSwitchPrimaryAndExtendScreen(bool bIsManualSwitch, bool bDoSwitch);
    void MeShareOneScreenShow(MeetingRoomDialog* pRoom);
    void MeShareTwoScreenShow(MeetingRoomDialog* pRoom, int iShareType, int iSelIdx);
    void OtherShareOneScreenShow(MeetingRoomDialog* pRoom);
    void OtherShareTwoScreenShow(MeetingRoomDialog* pRoom);
    void NoShareOneScreenShow(MeetingRoomDialog* pRoom);
    void NoShareTwoScreenShow(MeetingRoomDialog* pRoom, bool bDefaultStat);
    // Centres the room on rc, keeping it full screen when it was.
    void MoveMainWnd2Center(MeetingRoomDialog* pRoom, const QRect& rc);
    // Centres any window on rc, shows and raises it.
    static void Move2Center(QWidget* pWidget, const QRect& rc);

    // ---- the second screen's video source ----
    void SetShareVideoSource(CVideoCtrl* pVideoCtrl);
    void SetAllLookVideoSource(CVideoCtrl* pVideoCtrl);
    void SetLookAtVideoSource(CVideoCtrl* pVideoCtrl);
    // Nothing when the record is the active speaker already.
    void SetVoiceVideoSource(CVideoCtrl* pVideoCtrl);
    void SetHostVideoSource(CVideoCtrl* pVideoCtrl);
    void SetLocalVideoSource(CVideoCtrl* pVideoCtrl);
    // Clears every slot but the local one that holds the record; no frame
    // of it is played once this returns.
    void DeleteVideoSource(CVideoCtrl* pVideoCtrl);
    // A new meeting or group: every slot but the local one is cleared.
    void ClearVideoSourcesButLocal();
    // The stream shown: share, all-look, look-at, speaker, host, local.
    CVideoCtrl* GetCurrentStream() const;
    // Whether the extended screen shows this attendee's stream (any thread).
    bool IsCurrentStream(const CVideoCtrl* pVideoCtrl) const;
    // Hands the current stream's person to the extended-screen window.
    void UpdateZELScreenExtendPersonInfo();
    // One frame of pVideoCtrl for the second screen (render thread): played
    // when the window is visible and pVideoCtrl is the current stream.
    bool MyRenderVideoFrame(CVideoCtrl* pVideoCtrl, const std::string& strUserID, TagZelCloudRTCVideoStreamType type,
                            ZelCloudRTCVideoFrame* pFrame);

    // ---- the extended-screen window ----
    // The same window seen as a widget (to place or parent others over it).
    QWidget* GetExtendScreenWnd() const;
    bool IsExtendScreenVisable() const;
    // The room and the visible extended-screen window have their centres on
    // the same screen.
    bool IsMeetingRoomAndExtendInSameScreen(QWidget* pRoom) const;

signals:
    // A screen was attached or removed, or the primary screen changed.
    void sgScreenChanged();

public slots:
    void slotScreenAdded(QScreen* pScreen);
    void slotScreenRemoved(QScreen* pScreen);

public:
    // The extended-screen window; owned.
    CExtendScreenDlg* m_pExtendDlg = nullptr;
    QRect m_rcPrimary;
    QRect m_rcSecond;
    QRect m_rcPrimaryFull;
    QRect m_rcSecondFull;
    double m_dPrimaryScale = 1.0;
    double m_dSecondScale = 1.0;
    int m_iDisplayMode = DisplayUnknown;
    bool m_bUserSetDualMode = false;
    bool m_bMainWndInPrimary = true;

private:
    ExtendScreenManager();
    Q_DISABLE_COPY(ExtendScreenManager)
    void screensChanged(const char* what);
    // The frame path learns whether the dual layout holds.
    void syncDualLayout();
    void OnSourceChanged() override;
    void OnCurrentFrame(const std::string& strUserID, TagZelCloudRTCVideoStreamType type,
                        ZelCloudRTCVideoFrame* pFrame) override;
};
