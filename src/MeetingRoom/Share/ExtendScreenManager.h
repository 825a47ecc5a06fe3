#pragma once
// Knows the screens of the machine during a meeting: the rectangles of the
// primary and the second screen, the display mode of two displays and the
// user's choice to use both. Lives for the whole process.
//
// Only what the meeting core needs exists so far; the extended-screen window,
// the placement of the windows and the frame path come with the extended
// screen itself.

#include <QObject>
#include <QPointer>
#include <QRect>

class CVideoCtrl;
class MeetingRoomDialog;

class ExtendScreenManager : public QObject {
    Q_OBJECT
public:
    // 0 one display, 1 clone, 2 extend, 255 not yet known.
    enum DisplayMode { DisplayNone = 0, DisplayClone = 1, DisplayExtend = 2, DisplayUnknown = 255 };

    // Created on the first call; never destroyed before the process ends.
    static ExtendScreenManager* GetInstance();

    // True when a second screen is attached (never in a chat-application meeting).
    bool IsHasDulScreen();
    // The user's dual-screen choice; always false in a chat-application meeting.
    bool GetUserDualMode() const;
    void SetUserDualMode(bool bOn);
    // 1 mirror, 2 extend.
    int GetDisplayMode() const { return m_iDisplayMode; }
    void SetDisplayMode(int iMode) { m_iDisplayMode = iMode; }
    // Switches the displays to clone (1) or extend (2); always true.
    bool SetSecondaryDisplayMode(DisplayMode iMode);
    // Re-reads the four screen rectangles and the primary screen's scale.
    void GetScreenQRects();
    // The primary screen's device-pixel scale; 1.0 until measured.
    static double GetPrimaryScreenDpi() { return m_dPrimaryScreenDpi; }
    static double m_dPrimaryScreenDpi;
    QRect GetSecondRect() const { return m_rcSecond; }
    // Where the meeting-room window belongs: the kept screen rectangle while
    // the room is minimised in extend mode, else the hub's available area of
    // the room's screen.
    QRect GetDlgRoomSouldInScreen();
    void SetMainWndShouldInPrimaryScreen(bool bPrimary) { m_bMainWndInPrimary = bPrimary; }
    // The screen area being shared: the primary screen, or the second one
    // while the share was switched to it.
    QRect GetInShareScreenRectForAnnonate() const;
    // Size of the main screen in pixels; both stay as they are without a screen.
    void GetMainScrSize(int& iWidth, int& iHeight) const;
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
    // Whether the extended screen shows this attendee's stream.
    bool IsCurrentStream(const CVideoCtrl* pVideoCtrl) const { return pVideoCtrl && pVideoCtrl == m_pVoiceSource; }

signals:
    // A screen was attached or removed, or the primary screen changed.
    void sgScreenChanged();
public:

    QRect m_rcPrimary;
    QRect m_rcSecond;
    QRect m_rcPrimaryFull;
    QRect m_rcSecondFull;
    int m_iDisplayMode = DisplayUnknown;
    bool m_bUserSetDualMode = false;
    // What the second screen may show; not owned (the hub owns the records).
    CVideoCtrl* m_pVoiceSource = nullptr;
    CVideoCtrl* m_pShareSource = nullptr;
    CVideoCtrl* m_pHostSource = nullptr;
    CVideoCtrl* m_pLookAtSource = nullptr;
    CVideoCtrl* m_pAllLookSource = nullptr;
    CVideoCtrl* m_pLocalSource = nullptr;
    bool m_bMainWndInPrimary = true;
    // The extended-screen window, not owned; null while none is shown.
    QWidget* GetExtendScreenWnd() const { return m_pExtendWnd; }
    void SetExtendScreenWnd(QWidget* pWnd) { m_pExtendWnd = pWnd; }
    // The room and the visible extended-screen window have their centres on
    // the same screen.
    bool IsMeetingRoomAndExtendInSameScreen(QWidget* pRoom) const;

private:
    QPointer<QWidget> m_pExtendWnd;
    ExtendScreenManager();
    Q_DISABLE_COPY(ExtendScreenManager)
};
