#pragma once
// Records the breakout messages fill: groups, members, help requests and
// the discussion setting as the library last sent it.

#include <QString>

// The pseudo-group of members not assigned to any group.
inline const QString& unassignedGroupId()
{
    static const QString id = QStringLiteral("default");
    return id;
}

struct DiscussionGroupInfo {
    QString qstrGroupId;     // gr_id
    QString qstrGroupName;   // gr_n
};

struct DiscussionGroupMemberInfo {
    QString qstrUserId;   // uuid
    QString qstrName;     // u_n, decrypted
    int iStatus = 0;      // u_s: 0 not in its group yet, 2 the member's client lacks breakout groups
};

struct DiscussionGroupHelpInfo {
    QString qstrGroupId;       // the group asking for help
    QString qstrApplyId;       // the request's id
    QString qstrApplyUserId;   // who asks
    QString qstrUserId;        // the local user who received it
};

// The setting payload as far as received; a key absent from a later payload
// leaves its field as it was.
struct DiscussGroupSetting {
    int iAllowChoose = 0;
    int iAutoJoinDiscuss = 0;
    int iFreeReturn = 0;
    int iTimedEndDiscuss = 0;
    int iTimedEndRemind = 0;
    int iCountdown = 0;
    int iDiscussStatus = 0;
    int iMaxGroups = 0;
    int iCreateGroups = 0;
    int iAllocateType = 0;
    int iDiscussStartTime = 0;
    int iCountStartTime = 0;
    int iCurTime = 0;
    QString qstrAllocateGroup;
};

// The group the local user entered (or the main meeting's join data): the
// group id, its global discussion id and room name from the join data, and
// the group's name from the tree.
struct JoinedDiscussGroupInfo {
    QString qstrGroupId;
    QString qstrGlobalDiscussId;
    QString qstrRoomName;
    QString qstrGroupName;
};
