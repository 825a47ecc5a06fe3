#pragma once
// A contact of the chat application who was called into the meeting and has
// not joined yet. Owned by the hub while it is in the un-joined list.

#include <QImage>
#include <QString>

class CVideoCtrl;

struct tagZelChatUnJoinPerson {
    CVideoCtrl* pVideoCtrl = nullptr;   // placeholder tile, set by the meeting room
    QString qstrName;
    QString qstrAvatarUrl;
    QString qstrOpenID;
    QString qstrCustomerID;
    QString qstrNamePinYin;
    QImage imgHeadSmall;                // 32 x 32
    QImage imgHeadBig;                  // 80 x 80
    int iStatus = 0;
};

// Call status of an invited contact.
enum ZelChatUnJoinStatus {
    ZELCHAT_STATUS_JOINED = 1,
    ZELCHAT_STATUS_CALLING = 10,
    ZELCHAT_STATUS_TIMEOUT = 11,
    ZELCHAT_STATUS_CANCELLED = 12,
    ZELCHAT_STATUS_REJECTED = 13,
    ZELCHAT_STATUS_TO_REMOVE = 14,
};
