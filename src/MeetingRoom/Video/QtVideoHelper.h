#pragma once
// The whole program's road to the screen module that draws the video tiles:
// user ids become the module's play handles here.
//
// Adding and removing tiles, the per-tile updates the attendee records make,
// focus, voice and share views, and the frame hand-over of the render thread.

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include "ZelRTCTypes.h"

#include <map>
#include <string>

class QImage;
class QWidget;
class CVideoCtrl;

class QtVideoHelper {
public:
    // Adds the user's tile to the screen module and records its play handle;
    // a user who already has a tile is skipped (false).
    static bool AddOnePerson(const std::string& strUserID, const std::string& strOpenID, const std::string& strName,
                             qint64 llJoinTime, int iFaceColor, void* pRecord, int iFlag);
    // Hands the head image to the user's tile; logged when there is none.
    static void SetPersonHeadImg(const std::string& strUserID, const QImage& img);
    // Per-tile updates; a user without a tile is logged and skipped, except
    // the mute, which is kept and applied when the tile is added.
    // The tile's self flag, role and name: false without a live record or a tile.
    static bool SetPersonInfo(const std::string& strUserID, bool bSelf, int iRole, const QString& qstrName);
    static void SetPersonMute(const std::string& strUserID, bool bMute);
    static void SetHasMic(const std::string& strUserID, bool bHas);
    static void SetHasVideoFrame(const std::string& strUserID, bool bHas);
    static void UpdateNetWeak(const std::string& strUserID, bool bWeak, int iLevel);
    // The extended screen's view of its current stream; it comes with the
    // extended screen itself.
    static void ExtSetOpenCamera(bool bOpen);
    static void ExtSetOpenMic(bool bOpen);
    // An invited contact's placeholder: name, call status and head image.
    static void SetUnjoinedPersonInfo(const std::string& strUserID, const QString& qstrName, int iStatus,
                                      const QImage& img);
    // The local user's share starts in the module.
    static void StartLocalShare(int iShareType, bool bExtend);
    static void ReposShareWgtForAnnonate();
    // Removes the user's tile from the screen module, if there is one, and
    // ends the local view lock on the user. True.
    static bool DelOnePerson(const std::string& strUserID);
    // Shows (true) or hides the screen module's subtitle display. True.
    static bool OpenSubtitle(bool bOpen);

    // Tiles: the frame path, meeting end, focus, voice and views.
    // Hands a frame to the user's tile (render thread); false when the user
    // has no tile. The facade's mutex is held until the module has it, so no
    // play handle is used after its tile was removed.
    static bool PlayFrame(const std::string& strUserID, ZelCloudRTCVideoFrame* pFrame);
    // Removes every tile from the module (the media room is left). True.
    static bool ExitMeeting();
    // Applies a mute kept for a user who had no tile; true when there was one.
    static bool TestReHandleMute(const std::string& strUserID);
    static bool HasTile(const std::string& strUserID);
    static void SetPersonVolume(const std::string& strUserID, int iVolume);
    static void SetPersonMoreInHide(const std::string& strUserID);
    // The local user's view lock / everybody looks at the user.
    static bool onFocusLocalByUserID(const std::string& strUserID, bool bLock);
    static bool OnAllLookByUserID(const std::string& strUserID, bool bOn);
    static bool SetShareFocusByShareUID(const std::string& strShareUserID);
    // Marks the speaker in the module; the local user speaking is also told
    // to the service, at most once per CGlobal::m_iSpeakingReportSeconds.
    static bool SetVoiceActivate(const std::string& strUserID);
    static bool CancelVoiceActivate();
    static bool SetCurSpeakList(const std::string& strNamesUtf8);
    // True for a share pseudo-user ("sharescreen_…").
    static bool IsShareVideo(const std::string& strUserID, CVideoCtrl* pRecord, bool bAdd);
    static bool IsUserShare();
    static void StopLocalShare();
    static void ShareWhiteboard(const std::string& strUserID, bool bShare, bool bSelf);
    static void SetShowPicInPic(bool bShow);
    static QWidget* GetPicInPicWidgetPtr();
    static void PrimaryScreenChanged(bool bChanged);
    // Pauses (true) or resumes the shown share in the screen module.
    static void SetSharePause(bool bPause);
    static bool IsSharePaused() { return s_bSharePaused; }
    // The screen module stops drawing while the room is minimised.
    static void SetMeetingRoomMinimized(bool bMin);
    static bool IsMeetingRoomMinimized() { return s_bRoomMinimized; }
    static inline bool s_bRoomMinimized = false;
    static bool s_bSharePaused;
    // When the service last heard that the local user speaks (seconds since the epoch).
    static inline qint64 s_llLastSpeakingReport = 0;

    // Leave: the module's messages, the share watermark and the speakers
    // (QtVideoHelper_Messages.cpp).
    // The module's message callback: tile visibility, wanted stream quality,
    // layout notices and refusals, invitations, share moves. Always true.
    static bool ZELScreenMsg_Callback(unsigned int uMsg, unsigned long ulKind, unsigned long ulRecord);
    // The watermark text naming the viewer shown as qstrName.
    static QString GetShareWatermark(const QString& qstrName);
    // Turns the share watermark on (text of the local record's name) or off (empty).
    static void SetShareWatermark(bool bOn);
    // The local user's new name, while another attendee shares.
    static void TestUpdateShareWatermark(const std::string& strUserID, const QString& qstrName);

    // User id to play handle; an entry exists exactly while the module has a
    // tile for the user. Guarded by s_mutexPlay.
    static std::map<std::string, void*> s_mapPlay;
    // Mutes set before the user's tile existed. Guarded by s_mutexPlay.
    static std::map<std::string, bool> s_mapNotHandleMute;
    // Recursive: adding a tile applies its info and pending mute while held.
    // Lock order: this one first, then the hub's m_mutexData.
    static QRecursiveMutex s_mutexPlay;
};
