#pragma once
// One participant of the meeting as the client keeps it: the remote
// attendees, the local user, another user's screen share ("sharescreen_"
// followed by the sharer's user id) and, in meetings of the chat
// application, an invited contact who has not joined ("unjoined_" followed by
// the open id). The hub owns the records of its tile map and the local record.
//
// Setters that change what a tile shows tell the screen module through the
// video facade; those of the local record also drive the local media and
// raise the hub's signals. All of it runs on the user-interface thread; the
// media render thread reads only the fields kept atomic below.

#include "ZelMeetingTypes.h"
#include "ZelRTCTypes.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>

// The media library's remote subscription: bit 0 audio, bit 1 video.
inline int RemoteStreamType(bool bAudio, bool bVideo) { return (bVideo ? 2 : 0) | (bAudio ? 1 : 0); }

class CVideoCtrl {
public:
    CVideoCtrl();
    virtual ~CVideoCtrl();
    CVideoCtrl(const CVideoCtrl&) = delete;
    CVideoCtrl& operator=(const CVideoCtrl&) = delete;

    // ---- Accessors ----
    const std::string& GetUserID() const { return m_strUserID; }
    bool IsOpenCamera() const { return m_bIsCameraOn; }
    bool IsOpenMic() const { return m_bIsMicOn; }
    bool IsHasCamera() const { return m_bHasCamera; }
    bool IsHasMic() const { return m_bHasMic; }
    bool IsCanOpenCamera() const { return m_bIsCameraOn && m_bHasCamera; }
    // Role 0 (cleared) counts as well: every role below an ordinary attendee.
    bool IsAdminOrHost() const { return GetRole() < 3; }
    int GetRole() const { return m_stCustomerInfo.role; }
    int GetIdentity() const { return m_stCustomerInfo.identity; }
    // False while the attendee's record forbids screenshots.
    bool GetScreenShotAbility() const { return m_stCustomerInfo.screenshot_ability != 0; }
    // The customer id, device id and device type the signalling calls take.
    CCustomerInfo* GetCustomerInfo() { return &m_stCustomerInfo; }
    const CCustomerInfo* GetCustomerInfo() const { return &m_stCustomerInfo; }
    FullCustomerInfo* GetFullCustomerInfo() { return &m_stCustomerInfo; }
    // Empty when no nick name is set.
    QString GetNickName() const;
    QString GetShorName() const { return m_qstrShortName; }
    // Upper-case spelling of the nick name, for the attendee search.
    QString GetPinYin() const;
    // The same without a log line: the search reads it for every tile.
    const QString& PinYinForSearch() const { return m_qstrPinYin; }
    QImage* GetHeadImgSmallPtr() { return &m_imgHeadSmall; }
    const QImage& GetHeadImgBig() const { return m_imgHeadBig; }
    int GetNetLevel() const { return m_iNetLevel; }
    bool IsNetWeak() const { return m_bNetWeak; }
    void SetHasVideoFrame2(bool bHas) { m_bHasVideoFrame2 = bHas; }
    bool HasVideoFrame2() const { return m_bHasVideoFrame2; }

    // ---- Setters ----
    // Those of the fields the hub's worker sorts and searches on (user id,
    // attendee record, nick name, role, identity) take the hub's lock; the
    // record is not to be written through GetFullCustomerInfo while the tile
    // is in the hub's map. No setter holds that lock while it calls the
    // facade or the media helper (their locks come first).

    // Set before the record is put into the hub's map; never while it is there.
    void SetUserId(const std::string& strUserID);
    // Copies the library's attendee record whole; no tile update.
    void SetFullCustomerInfo(const FullCustomerInfo& info);
    // A changed name goes to the tile (and, for the local record, to the
    // share watermark and the media connection); the spelling and the short
    // name are made anew in any case.
    void SetNickName(const QString& name);   // cut to the longest name the service allows
    // A changed role other than 0 goes to the tile; the local record's also
    // to the hub (sigLocalRoleChange).
    void SetRole(int iRole);
    void SetSelf(bool bSelf);
    // Subscribes or stops the remote media and adds or removes the tile (once
    // the room has applied its join record); the local record publishes.
    void SetIdentity(int iIdentity);
    void SetOpenMic(bool bOpen);
    void SetOpenCamera(bool bOpen);
    void SetHasMic(bool bHas);
    void SetHasCamera(bool bHas);
    // True when the level or the flag changed; the local record then tells
    // the hub (sigUpdateLocalNetLevel).
    bool SetNetWeak(int iLevel, bool bWeak);
    // Null images leave the stored ones untouched.
    void SetHeadImgBig(QImage& img);
    void SetHeadImgSmall(QImage& img);
    // The preview renderer of the local record; not owned. Stored at once on
    // the caller's thread; while the camera is closed the library's camera
    // test is opened for it (or closed for null) right after, in call order.
    void SetVideoCallback(IZelCloudRTCVideoRenderCallback* pCallback);
    IZelCloudRTCVideoRenderCallback* GetVideoCallback() const { return m_pVideoCallback; }
    // One decoded frame for this record (media render thread only, under the
    // frame lock, see CRTCRenderCallback): to the preview renderer, then to
    // the tile when the record shows video. Bad frames are dropped and logged.
    void OnRenderVideoFrame(TagZelCloudRTCVideoStreamType type, ZelCloudRTCVideoFrame* pFrame);

    // The local record's meeting state back to the start at meeting end;
    // the self flag, the attendee record, the open id, the status and the
    // heads stay.
    void ResetForSelf();

    // ---- Read and written directly by the room and the hub ----
    bool m_bIsSelf = false;      // the hub's local record
    bool m_bHandUp = false;
    bool m_bAllLook = false;     // the whole meeting watches this attendee
    bool m_bLockLook = false;    // the local user fixed the view on this attendee
    int m_iVolume = 0;           // last speaking volume reported
    bool m_bVideoSubscribed = false;   // remote video hooked and unmuted
    bool m_bAudioSubscribed = false;   // remote audio unmuted once
    std::atomic<int> m_iFrameCount{0}; // frames handed to the record since its user id was set
    int m_iFaceColor = 0;
    std::atomic<int64_t> m_llJoinTime{0};   // sorts the attendee list; -1 for invited contacts
    int m_iStatus = 1;
    std::string m_strOpenID;
    // Annotation rights: the sharer chose this attendee to annotate its
    // whiteboard (chosen-members mode). Main thread.
    bool m_bAnnotationChecked = false;

private:
    // Read by the media render thread, hence atomic.
    std::atomic<bool> m_bHasCamera{true};
    std::atomic<bool> m_bHasMic{true};
    std::atomic<bool> m_bHasVideoFrame2{false};
    std::atomic<IZelCloudRTCVideoRenderCallback*> m_pVideoCallback{nullptr};
    std::atomic<uint64_t> m_iDroppedFrames{0};   // logged: the first and every thousandth
    QString m_qstrPinYin;
    QString m_qstrShortName;
    std::atomic<bool> m_bIsCameraOn{false};
    std::atomic<bool> m_bIsMicOn{false};
    FullCustomerInfo m_stCustomerInfo;
    std::string m_strUserID;
    bool m_bNetWeak = false;
    int m_iNetLevel = 6;         // 6: nothing reported yet
    QImage m_imgHeadSmall;
    QImage m_imgHeadBig;
};
