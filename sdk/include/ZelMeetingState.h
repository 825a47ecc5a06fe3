#pragma once
// Records of the meeting-wide state messages: a chat line (2190) and the
// local user's breakout rights.

#include <QString>

// One chat line (2190): the library allocates it with new and the receiver
// that handles the message deletes it.
struct MeetingChatRecord {
    QString qstrMessage;
    QString qstrSender;     // user id (2190) or display name (breakout-wide chat)
    QString qstrReceiver;   // user id, or the "all" kind
    int iKind = 0;
};

// The local user's rights in the breakout groups.
struct CUSTOMER_GROUP_RIGHT {
    QString qstrAuth;          // "HOST", "ADMIN" or "VIEWER"
    int iDiscussStatus = 0;    // 2 while the breakout discussion runs
    int iMaxGroups = 0;        // the most groups the meeting may have
};
