#pragma once
// The screen module: draws and arranges the video tiles in a host widget.
//
// h is the handle ZELScreen_Init returns, p a play handle ZELScreen_AddPerson
// returns, x an extended-screen handle. Every function may be called on any
// thread: handles are handed out at once and the widget work follows on the
// GUI thread. The message callback and the tile view's signals come on the
// GUI thread, never from inside a call of the module (the callback is queued).
// Calls with a null h reach no view: they are journalled only (AddPerson still
// hands out a play handle). Texts are UTF-8 and NUL-terminated unless noted.

#include <QRect>
#include <functional>
#include <QWidget>

#include "ZelRTCTypes.h"

class QDlgScreen;

// id, kind (meaning per id), record: the address given to ZELScreen_AddPerson
// for the tile concerned, or 0. The result is not used.
typedef bool (*ZELScreenMsgCallback)(unsigned int id, unsigned long kind, unsigned long record);

// Ids of the message callback.
enum ZELScreenMsgId : unsigned int {
    ZELSCREEN_MSG_QUALITY_HIGH = 2,      // the tile is shown large: remote stream quality 0 wanted
    ZELSCREEN_MSG_QUALITY_LOW = 3,       // shown small: quality 1
    ZELSCREEN_MSG_QUALITY_LOWEST = 4,    // shown very small: quality 2
    ZELSCREEN_MSG_MODE = 8,              // the module changed the layout: kind 5, 6 (speaker modes), 7 (full screen, mode 9)
    ZELSCREEN_MSG_REFUSED_SHARE = 10,    // layout change refused while a share is shown
    ZELSCREEN_MSG_REFUSED_LOCKED = 12,   // refused while the view is locked on a tile
    ZELSCREEN_MSG_REFUSED_ALLLOOK = 13,  // refused while everybody looks at a tile
    ZELSCREEN_MSG_TILE_HIDDEN = 17,      // the tile left the visible page
    ZELSCREEN_MSG_TILE_SHOWN = 18,       // the tile is visible again
    ZELSCREEN_MSG_INVITE_AGAIN = 24,     // "再次邀请" on an absent contact's tile
    ZELSCREEN_MSG_SHARE_MOVED = 25,      // the shown share moved or was resized (kind 1: shown, 0: gone)
    ZELSCREEN_MSG_SCREENSHOT_BLOCKED = 26, // a screenshot of the view was blocked
};

// The module's main dialog, a child of the host widget.
class QDlgMain : public QWidget {
    Q_OBJECT
public:
    explicit QDlgMain(QWidget* host);
    QDlgScreen* GetDlgScreenPtr() const { return m_pScreen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QDlgScreen* m_pScreen = nullptr;
};

// The tile view. Its tiles are child widgets named "zelScreenTile" with the
// properties "userId" (QString), "playHandle" (quintptr), "big" (bool: shown
// large), "showsVideo" (bool: a frame is drawn, else the avatar) and
// "shortName" (QString: the avatar's text).
class QDlgScreen : public QWidget {
    Q_OBJECT
public:
    explicit QDlgScreen(QWidget* parent = nullptr);

signals:
    // Emitted by the module (records: the addresses given to ZELScreen_AddPerson).
    void dlgScreenMicClick(void* record);
    void dlgScreenMoreClick(void* record, int position);   // position: global x of the more button
    void dlgScreenSwitFocus(void* record);                   // the user made the tile the large one
    void sigShareWgtGeometry(QRect& rect);                   // the shown share's rectangle, global
    // Emitted by the program while the meeting room is dragged.
    void sigMeetingRoomHadMove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend struct ZelScreenViewAccess;
    std::function<void()> m_relayout;   // the module's layout, run on resizes
    bool m_newSkin = false;
};

// What h points to: the second pointer-sized word is the module's QDlgMain.
struct ZELScreenHandle {
    void* module;
    QDlgMain* pDlgMain;
};

// ---- the module ----------------------------------------------------------------

// Prepares the module with the user-data path (UTF-8, NUL-terminated).
void gInitScreenLibrary(const char* userDataPathUtf8);
// Opens a tile view over the host widget (GUI thread only); null on failure.
void* ZELScreen_Init(QWidget* host, const char* userDataPathUtf8, ZELScreenMsgCallback callback);
// Ends the view (its widgets go on the GUI thread); h is invalid afterwards.
void ZELScreen_Release(void* h);
// Places the view inside the host (host coordinates); flag is not used.
void ZELScreen_MoveWindow(void* h, const QRect& rect, int flag);
// Tells the module which skin is active; h is the module handle kept by CGlobal.
void ZELScreen_SetIsNewSkin(void* h, bool bNewSkin);

// ---- tiles ------------------------------------------------------------------------

// Adds a tile for the user (ids and name UTF-8, NUL-terminated); returns its
// play handle, null on failure (no user id, a second tile for the user).
// status: 1 an attendee or share; for an absent contact ("unjoined_") its
// invitation state (0 being called, other values not answered).
void* ZELScreen_AddPerson(void* h, const char* userIdUtf8, const char* openIdUtf8, const char* nameUtf8,
                          long long joinTime, int faceColor, void* record, int flag);
// Removes the tile of play handle p; no frame reaches it afterwards.
void ZELScreen_DelPerson(void* h, void* p);
// Hands the tile its latest frame (I420). Called on the render thread: it
// copies the picture and returns, never blocks on the GUI and never calls
// back. Frames of no, odd or huge size (above 3840 x 2160), without data or
// shorter than their size are dropped with a log line.
void ZELScreen_PlayFrame(void* h, void* p, ZelCloudRTCVideoFrame* frame);
void ZELScreen_SetPersonInfo(void* h, void* p, bool self, int role, const char* nameUtf8);
// Hands the tile of play handle p its head image (32-bit ARGB pixels, w x h, at most 1024 x 1024).
void ZELScreen_SetPersonHeadImg(void* h, void* p, const unsigned char* argb, int width, int height);
// An absent contact's tile: name in the local 8-bit encoding, invitation state, image as above.
void ZELScreen_SetUnjoinedPersonInfo(void* h, void* p, const char* nameLocal8, int status, const unsigned char* argb,
                                     int width, int height);
void ZELScreen_SetMute(void* h, void* p, bool mute);
void ZELScreen_SetHasMic(void* h, void* p, bool hasMic);
// Whether the tile shows video (else the avatar).
void ZELScreen_Preview(void* h, void* p, bool show);
// Speaking volume 0 to 100.
void ZELScreen_SetVolume(void* h, void* p, int volume);
// Hides the tile's more button.
void ZELScreen_MoreInHide(void* h, void* p);
// The local user locks the view on the tile / everybody looks at the tile.
void ZELScreen_LockLook(void* h, void* p, bool lock);
void ZELScreen_AllLook(void* h, void* p, bool on);

// ---- by user id ---------------------------------------------------------------------

// Network state: level 1 (poor) to 5 (good), 0 unknown, 6 none reported.
void ZELScreen_UpdateNetWeak(void* h, const char* userIdUtf8, bool weak, int level);
// The tile (a share) shown large; empty: none.
void ZELScreen_FocusByUserID(void* h, const char* userIdUtf8);
// The voice-activated speaker: marked and shown large in speaker layouts; empty: none.
void ZELScreen_SetVoiceActivateByUserID(void* h, const char* userIdUtf8);
// The names of the current speakers, shown over the tiles.
void ZELScreen_SetCurSpeakPerson(void* h, const char* textUtf8);
// The user shares (open) a whiteboard.
void ZELScreen_ShareWhiteBoard(void* h, const char* userIdUtf8, bool open, bool self);

// ---- view ---------------------------------------------------------------------------

// Layout modes: 1 equal split, 2 six tiles, 3 eight tiles, 4 picture in
// picture, 5 speaker left, 6 speaker top, 7 speaker bottom, 8 two speakers,
// 9 full screen (the module's own, by a double click on a tile).
int ZELScreen_GetCurMode(void* h);
// Sets modes 1 to 8; false when refused (the callback says why) or invalid.
bool ZELScreen_SetCurMode(void* h, int mode);
void ZELScreen_CancelVoiceActivate(void* h);
// A share is shown, or the local user shares.
bool ZELScreen_IsUserShare(void* h);
// The local user shares (type 1 screen, 2 window, 3 whiteboard).
void ZELScreen_StartLocalShare(void* h, int type, bool flag);
void ZELScreen_StopLocalShare(void* h);
// Text laid over shown shares (empty: none).
void ZELScreen_SetShareWatermark(void* h, const char* textUtf8, bool privateDeployment);
void ZELScreen_SetSharePaush(void* h, bool pause);
// A small window of its own showing the large tile.
void ZELScreen_ShowPicInPic(void* h, bool show);
QWidget* ZELScreen_GetPicInPicWidgetPtr(void* h);
void ZELScreen_SetMeetingRoomMinimized(void* h, bool minimized);
// Reports the shown share's rectangle again (sigShareWgtGeometry).
void ZELScreen_ReposShareWgtForAnnonate(void* h);
void ZELScreen_ChangePrimaryScreen(void* h, bool flag);
// Shows (true) or hides the subtitle display of the tile grid.
void ZELScreen_OpenSubtitle(void* h, bool bOpen);
// A recognised sentence of the local speaker, drawn in the subtitle display
// (a later call with the same id replaces its text); the avatar colour
// index is 0 to 3.
void ZELScreen_AddSentence(void* h, int sentenceId, int color, const char* nameUtf8, const char* textUtf8);
// The mute icon of the tile of play handle p (journalled only).
void ZELScreen_SetPersonMute(void* h, void* p, bool bMute);
// The initial tiles of a join are complete.
void ZELScreen_JoinMeetingFinish(void* h);

// ---- extended screen ---------------------------------------------------------------
// One person's video drawn over a whole window (the second screen's). x is
// the handle ZELScreenExt_Init returns; the functions may be called on any
// thread, as those above, and calls with a null or released x do nothing.

// Opens the extended screen over the window (GUI thread only); null on failure.
void* ZELScreenExt_Init(QWidget* window);
// Ends it (its widgets go on the GUI thread); x is invalid afterwards.
void ZELScreenExt_Release(void* x);
// Places the drawing area inside the window (window coordinates); flag is not used.
void ZELScreenExt_Move(void* x, const QRect& rect, int flag);
// The person shown: record (opaque), user id, local user, role, name (UTF-8),
// avatar colour 0 to 3.
void ZELScreenExt_SetPersonInfo(void* x, void* record, const char* userIdUtf8, bool self, int role, const char* nameUtf8,
                                int faceColor);
void ZELScreenExt_SetLockLook(void* x, bool lock);
void ZELScreenExt_SetAllLook(void* x, bool on);
void ZELScreenExt_SetMute(void* x, bool mute);
// Whether video is shown (else the avatar).
void ZELScreenExt_Preview(void* x, bool show);
// The person's latest frame (I420), render thread; checked and copied as by
// ZELScreen_PlayFrame. Dropped before the person is known.
void ZELScreenExt_PlayFrame(void* x, ZelCloudRTCVideoFrame* frame);
