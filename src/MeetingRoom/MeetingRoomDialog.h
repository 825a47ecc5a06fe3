#pragma once
// The meeting-room window. The meeting controller creates it when the
// library reports the join, hands it the joined record and owns it until the
// room has left the meeting.
//
// For now the room shows the meeting's topic and number and its attendees,
// and leaves the meeting through the media library; its child windows,
// tiles and in-meeting reactions come with the room itself.

#include "ZelMeetingTypes.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;

// A chat line handed to the room; the room deletes it.
struct MeetingChatRecord {
    QString qstrMessage;
    QString qstrSender;
    QString qstrReceiver;
    int iKind = 0;
};

class MeetingRoomDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomDialog(QWidget* parent = nullptr);
    ~MeetingRoomDialog() override;

    // Takes over the joined record (a stMsgContent*) and fills the room.
    void Init(void* pJoinedRecord, bool bDualScreen);
    bool isInitComplete() const { return m_bInitComplete; }
    void SetInitComplete(bool bComplete) { m_bInitComplete = bComplete; }
    // The local user's right in the meeting: "HOST", "ADMIN" or "VIEWER".
    QString GetRightAuth() const;

    // Re-synchronises the room after a signalling reconnection; the caller
    // keeps the record.
    void ReJoinMeeting(stMsgContent* pRecord);
    void OnJoinedMeetingBroadcast(FullCustomerInfo info);
    // Takes over the chat record (a MeetingChatRecord*).
    void UpdateChatMessage(uintptr_t pRecord, bool bAllGroup, bool bSelf);
    void OnSetHost(const CCustomerInfo& first, CCustomerInfo second, bool bSet);
    void OnModifyOtherNickName(const CCustomerInfo& first, CCustomerInfo second, const std::string& name, bool flag);
    void OnModifyMeetingTheme(uintptr_t wParam, uintptr_t lParam);
    void OnSetCustomerGroupRiht(const std::string& json);
    void OnSyncDiscussGroupSetting(const std::string& json);
    void OnSyncDiscussGroupMember(const std::string& json);
    void OnSyncAskHelpList(const std::string& json);
    void OnStartDiscuss(const std::string& json);
    void OnOpenSpeechRecognition();
    void OnCloseSpeechRecognition();
    void share_ShowLumoWhiteBoard(const QString& qstrShareUserID, const QString& qstrShareUserName, bool bLocalShare,
                                  bool bAnnotation);
    void share_HideLumoWhiteBoard();

    // Leaves the meeting: hides the room, tells the hub at once and, once
    // the media room is left, asks to be closed.
    void on_ExitMeeting(int iEndCode);

    QString m_qstrEndMsg;          // why the meeting ended
    QString m_qstrChatQuitNotice;  // shown by the application manager when set

    // What the room shows (topic, number and attendee names).
    QString meetingTopic() const { return m_qstrTopic; }
    QString meetingNumber() const { return m_qstrNumber; }
    QStringList attendeeNames() const { return m_lstAttendees; }

public slots:
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

private:
    void onHubExitMeeting();
    void onHubRaiseMeetingRoom();
    void updateLabels();

    QLabel* m_pLabelTitle = nullptr;
    QLabel* m_pLabelAttendees = nullptr;
    QString m_qstrTopic;
    QString m_qstrNumber;
    QStringList m_lstAttendees;
    int m_iLocalRole = 0;
    bool m_bInitComplete = false;
    bool m_bInited = false;
    bool m_bExiting = false;
    int m_iEndCode = 0;
};
