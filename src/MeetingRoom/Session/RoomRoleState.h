#pragma once
// The local user's standing in the room beside the attendee records: the
// role the join gave, the breakout rights the last rights message left, and
// the host's grant to record locally. Decides the role and the right word
// the room acts with.

#include "ZelMeetingState.h"

#include <QString>

#include <string>

class RoomRoleState {
public:
    static constexpr int kHost = 1;
    static constexpr int kAdmin = 2;
    static constexpr int kDiscussRunning = 2;

    // The role of the join (or rejoin) record.
    void setJoinRole(int iRole) { m_iJoinRole = iRole; }
    int joinRole() const { return m_iJoinRole; }
    // The role the room acts with: the local record's once it has one, else
    // the join's.
    int localRole(int iRecordRole) const { return iRecordRole != 0 ? iRecordRole : m_iJoinRole; }
    // "HOST", "ADMIN" or "VIEWER": the breakout rights' word once one came,
    // else the join role's.
    QString rightAuth() const;

    // Takes what a breakout rights message (JSON object) names; a field of
    // the wrong kind, or a text that is no object, is logged and changes
    // nothing.
    struct GroupRightsChange {
        bool bParsed = false;      // the text was JSON
        bool bMaxGroups = false;   // it named the largest number of groups
    };
    GroupRightsChange applyGroupRights(const std::string& json);
    CUSTOMER_GROUP_RIGHT groupRight() const { return {m_qstrGroupAuth, m_iDiscussStatus, m_iMaxGroups}; }
    int maxGroups() const { return m_iMaxGroups; }
    bool isDiscussRunning() const { return m_iDiscussStatus == kDiscussRunning; }
    // Groups are made anew: no discussion runs.
    void resetDiscussStatus() { m_iDiscussStatus = 0; }

    // The host's answer to the local user's application to record.
    void setRecordPermitted(bool bPermitted) { m_bRecordPermit = bPermitted; }
    bool isRecordPermitted() const { return m_bRecordPermit; }
    // Recording needs the host's or an administrator's role, or the grant.
    bool mayRecord(bool bHostOrAdmin) const { return bHostOrAdmin || m_bRecordPermit; }

private:
    int m_iJoinRole = 0;
    QString m_qstrGroupAuth;
    int m_iDiscussStatus = 0;
    int m_iMaxGroups = 5;
    bool m_bRecordPermit = false;
};
