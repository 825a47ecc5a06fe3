#pragma once
// Breakout management while groups run. The room hands it the library's
// group answers; joining and leaving groups come with the breakout area.

#include <QWidget>

class MeetingRoomGroupDiscussionIn : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussionIn(QWidget* parent = nullptr);
    // Offers to join the group again after a failed request.
    void RejoinGroupDiscuss();
    void OnGetGroupMeetingInfo(const QString& qstrJson);
    void OnGetMasterPlaceInfo(const QString& qstrJson);
    int rejoinOffers() const { return m_iRejoinOffers; }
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

signals:
    void sigRecreateGroup();
    void sigGroupDiscussTip();

private:
    int m_iRejoinOffers = 0;
    JoinedGroup m_joined;
};
