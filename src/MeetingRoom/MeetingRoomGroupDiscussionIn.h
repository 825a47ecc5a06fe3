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

signals:
    void sigRecreateGroup();
    void sigGroupDiscussTip();

private:
    int m_iRejoinOffers = 0;
};
