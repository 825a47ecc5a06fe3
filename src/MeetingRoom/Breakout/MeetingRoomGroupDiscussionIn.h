#pragma once
// Breakout management while groups run. The room hands it the library's
// group answers; joining and leaving groups come with the breakout area.

#include "ZelMeetingState.h"

#include <QMultiMap>
#include <QWidget>

#include <string>

class MeetingRoomGroupDiscussionIn : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussionIn(QWidget* parent = nullptr);
    // Offers to join the group again after a failed request.
    void RejoinGroupDiscuss();
    void OnGetGroupMeetingInfo(const QString& qstrJson);
    void OnGetMasterPlaceInfo(const QString& qstrJson);
    int rejoinOffers() const { return m_iRejoinOffers; }
    // Changes of the running groups, each a JSON text of the library; the
    // panel's lists come with the breakout area.
    void AddDiscussGroup(const QString& qstrJson);
    void DeleteDiscussGroup(const QString& qstrJson);
    void ModifyDiscussGroupName(const QString& qstrJson);
    void OnDeleteDiscussGroupMember(const QString& qstrJson);
    void OnSetMemberGroupStatus(const QString& qstrJson);
    void OnEndDiscuss(const QString& qstrJson);
    void OnStartTimerCutdown(const QString& qstrJson);
    // How many group changes reached the panel.
    int groupChanges() const { return m_iGroupChanges; }
    // The group the local user joined: id, the two texts kept when the join
    // succeeded, the group's name; all empty while none was joined.
    struct JoinedGroup {
        QString qstrGroupId;
        QString qstrJoinText1;
        QString qstrJoinText2;
        QString qstrGroupName;
    };
    JoinedGroup GetJoinedDiscussGroupInfo() const { return m_joined; }
    void SetJoinedDiscussGroupInfo(const JoinedGroup& joined) { m_joined = joined; }
    // The own right in the current group ("HOST", "VIEWER", ...), empty outside one.
    QString GetRightAuth() const { return m_qstrRightAuth; }
    void SetRightAuth(const QString& qstrRight) { m_qstrRightAuth = qstrRight; }
    bool IsShowGroupDiscussBtn() const { return m_bShowGroupBtn; }
    void SetShowGroupDiscussBtn(bool bShow) { m_bShowGroupBtn = bShow; }
    int GetDiscussionGroupStatus() const { return m_iGroupStatus; }
    void SetDiscussionGroupStatus(int iStatus) { m_iGroupStatus = iStatus; }
    // The host's answer to a group's help request; the reply goes out with
    // the breakout area.
    void ReplyGroupHelp(const QString& qstrGroupId, bool bAccept);
    bool IsJoinedGroup(const QString& qstrGroupId) const { return !qstrGroupId.isEmpty() && qstrGroupId == m_qstrJoinedGroup; }
    void SetJoinedGroup(const QString& qstrGroupId) { m_qstrJoinedGroup = qstrGroupId; }
    QString joinedGroup() const { return m_qstrJoinedGroup; }
    // Leave: members may go back to the main meeting at any time (the
    // breakout settings' choice).
    bool IsFreeReturn() const { return m_bFreeReturn; }
    void SetFreeReturn(bool bFree) { m_bFreeReturn = bFree; }

    // Roles: help requests of groups. Reads "gr_id", "apply_id" and the
    // group's name ("gr_name", else the id) from a help record's JSON text;
    // false (logged) when it does not parse or names no group.
    bool GetGroupInfoByJsParam(const std::string& strJson, QString& qstrGroupId, QString& qstrGroupName,
                               QString& qstrApplyId) const;
    void AddGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId, const QString& qstrText,
                        const QString& qstrLocalUserId);
    void RemoveGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId, const QString& qstrText,
                           const QString& qstrLocalUserId);
    bool IsHaveHelpInGroup(const QString& qstrGroupId) const;
    // A member's breakout status (2 while inside a running group), 0 unknown.
    int GetMemberStatusByUserId(const QString& qstrUserId) const { return m_mapMemberStatus.value(qstrUserId, 0); }
    void SetMemberStatus(const QString& qstrUserId, int iStatus) { m_mapMemberStatus.insert(qstrUserId, iStatus); }
    // Rejoin: a fresh join record put the user into the group (or back into
    // the main meeting, bJoined false) (MeetingRoomDialog_Rejoin.cpp).
    void UpdateGroupDiscussJoinStatus(bool bJoined, const QString& qstrGroup);

    // Meeting state: the local user's breakout rights (the role text is the
    // own right; "VIEWER" forgets the member data) and the breakout data of
    // the meeting, each a JSON object text of the library; a text that is no
    // JSON object is logged and changes nothing. A start also marks the
    // discussion as running for the settings object.
    void SetCustomerGroupRight(const CUSTOMER_GROUP_RIGHT& right);
    void SetDiscussGroupSetting(const std::string& strJson);
    void SyncDiscussGroupMember(const std::string& strJson);
    void OnSyncAskHelpList(const std::string& strJson);
    void OnStartDiscuss(const std::string& strJson);
    QString discussSetting() const { return m_qstrSetting; }
    QString discussMembers() const { return m_qstrMembers; }
    QString askHelpList() const { return m_qstrHelpList; }
    QString discussStart() const { return m_qstrStart; }

signals:
    void sigRecreateGroup();
    void sigGroupDiscussTip();

private:
    int m_iRejoinOffers = 0;
    int m_iGroupChanges = 0;
    void groupChange(const char* what, const QString& qstrJson);
    JoinedGroup m_joined;
    QString m_qstrRightAuth;
    QString m_qstrJoinedGroup;
    bool m_bShowGroupBtn = false;
    int m_iGroupStatus = 0;
    bool m_bFreeReturn = false;
    QMultiMap<QString, QString> m_mapHelp;   // Roles: group id to pending help application ids
    QMap<QString, int> m_mapMemberStatus;
    // Meeting state: the last breakout data received.
    bool storeJson(const char* pszWhat, const std::string& strJson, QString& qstrStore);
    QString m_qstrSetting;
    QString m_qstrMembers;
    QString m_qstrHelpList;
    QString m_qstrStart;
};
