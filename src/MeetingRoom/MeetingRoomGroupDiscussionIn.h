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

signals:
    void sigRecreateGroup();
    void sigGroupDiscussTip();

private:
    int m_iRejoinOffers = 0;
    int m_iGroupChanges = 0;
    void groupChange(const char* what, const QString& qstrJson);
};
