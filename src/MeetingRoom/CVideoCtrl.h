#pragma once
// One participant of the meeting as the client keeps it: the remote
// attendees, the local user, another user's screen share ("sharescreen_"
// followed by the sharer's user id) and, in meetings of the chat
// application, an invited contact who has not joined ("unjoined_" followed by
// the open id). The hub owns the records of its tile map and the local record.
//
// Only the fields and operations the hub relies on exist so far; the tile
// updates towards the screen module come with the video area itself.

#include "ZelMeetingTypes.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <string>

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
    // Role 0 (cleared) counts as well: every role below an ordinary attendee.
    bool IsAdminOrHost() const { return GetRole() < 3; }
    int GetRole() const { return m_stCustomerInfo.role; }
    int GetIdentity() const { return m_stCustomerInfo.identity; }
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

    // ---- Setters ----
    // Those of the fields the hub's worker sorts and searches on (user id,
    // attendee record, nick name, role, identity) take the hub's lock; the
    // record is not to be written through GetFullCustomerInfo while the tile
    // is in the hub's map.

    // Set before the record is put into the hub's map; never while it is there.
    void SetUserId(const std::string& strUserID);
    // Copies the library's attendee record whole.
    void SetFullCustomerInfo(const FullCustomerInfo& info);
    // Also makes the spelling and the short name of the trimmed name anew.
    void SetNickName(const QString& qstrName);
    void SetRole(int iRole);
    void SetIdentity(int iIdentity);
    void SetOpenMic(bool bOpen);
    void SetOpenCamera(bool bOpen);
    void SetHasMic(bool bHas) { m_bHasMic = bHas; }
    void SetHasCamera(bool bHas) { m_bHasCamera = bHas; }
    // True when the level or the flag changed; the local record then tells
    // the hub (sigUpdateLocalNetLevel).
    bool SetNetWeak(int iLevel, bool bWeak);
    // Null images leave the stored ones untouched.
    void SetHeadImgBig(QImage& img);
    void SetHeadImgSmall(QImage& img);
    // The local record's meeting state back to the start at meeting end;
    // the self flag, the attendee record, the open id and the heads stay.
    void ResetForSelf();

    // ---- Read and written directly by the room and the hub ----
    bool m_bIsSelf = false;      // the hub's local record
    bool m_bHandUp = false;
    bool m_bAllLook = false;     // the whole meeting watches this attendee
    bool m_bLockLook = false;    // the local user fixed the view on this attendee
    int m_iFaceColor = 0;
    std::atomic<int64_t> m_llJoinTime{0};   // sorts the attendee list; -1 for invited contacts
    int m_iStatus = 1;
    std::string m_strOpenID;

private:
    // Read by the media render thread, hence atomic.
    std::atomic<bool> m_bHasCamera{true};
    std::atomic<bool> m_bHasMic{true};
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
