#pragma once
// The breakout panel: the status and time in its title, the group and
// member tree, and the host's buttons. It also holds the client's breakout
// state for every participant (role, setting, joined group) and reads the
// breakout messages the room hands it.

#include "MeetingRoom/Breakout/BreakoutRecords.h"
#include "ZelMeetingState.h"

#include <QDialog>
#include <QPoint>

#include <string>

class GroupDiscussionPersonInfo;
class QLabel;
class QPushButton;
class QWidget;
class WidgetMacTitle;

class MeetingRoomGroupDiscussionIn : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussionIn(QWidget* parent = nullptr);

    // ---- intake of the library's breakout messages ----
    // The role, status and group limit (the room hands it on when "max_grs"
    // was sent); "VIEWER" empties the tree first.
    void SetCustomerGroupRight(const CUSTOMER_GROUP_RIGHT& right);
    void SetDiscussGroupSetting(const std::string& strJson);
    void SyncDiscussGroupMember(const std::string& strJson);
    void OnSyncAskHelpList(const std::string& strJson);
    void OnStartDiscuss(const std::string& strJson);
    void AddDiscussGroup(const QString& qstrJson);
    void DeleteDiscussGroup(const QString& qstrJson);
    void ModifyDiscussGroupName(const QString& qstrJson);
    void OnDeleteDiscussGroupMember(const QString& qstrJson);
    void OnSetMemberGroupStatus(const QString& qstrJson);
    void OnEndDiscuss(const QString& qstrJson);
    void OnStartTimerCutdown(const QString& qstrJson);

    // ---- the room's questions ----
    QString GetRightAuth() const { return m_stGroupRight.qstrAuth; }
    int GetDiscussionGroupStatus() const { return m_stGroupRight.iDiscussStatus; }
    // Whether the room offers its breakout entry to the local user.
    bool IsShowGroupDiscussBtn() const;
    bool IsFreeReturn() const { return m_stSetting.iFreeReturn == 1; }
    int GetMemberStatusByUserId(const QString& qstrUserId) const;
    // The room's breakout entry while the discussion runs: true when the
    // panel is to be shown.
    bool DoClickMoreGroupDiscuss();
    const DiscussGroupSetting& setting() const { return m_stSetting; }
    GroupDiscussionPersonInfo* tree() const { return m_pPersonInfo; }

    // ---- help requests ----
    // Reads "gr_id" and "apply_id" of a help request and the group's name
    // (from the tree, else "gr_name", else the id); false (logged) when it
    // does not parse or names no group.
    bool GetGroupInfoByJsParam(const std::string& strJson, QString& qstrGroupId, QString& qstrGroupName,
                               QString& qstrApplyId) const;
    void AddGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId, const QString& qstrApplyUserId,
                        const QString& qstrLocalUserId);
    void RemoveGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId, const QString& qstrApplyUserId,
                           const QString& qstrLocalUserId);
    bool IsHaveHelpInGroup(const QString& qstrGroupId) const;
    void ReplyGroupHelp(const QString& qstrGroupId, bool bAccept);

    // ---- joining (the running groups) ----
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
    bool IsJoinedGroup(const QString& qstrGroupId) const
    {
        return !qstrGroupId.isEmpty() && qstrGroupId == m_qstrJoinedGroup;
    }
    void SetJoinedGroup(const QString& qstrGroupId) { m_qstrJoinedGroup = qstrGroupId; }
    QString joinedGroup() const { return m_qstrJoinedGroup; }
    // Rejoin: a fresh join record put the user into the group (or back into
    // the main meeting, bJoined false) (MeetingRoomDialog_Rejoin.cpp).
    void UpdateGroupDiscussJoinStatus(bool bJoined, const QString& qstrGroup);
    // A right the room learnt outside a rights message (rejoin, tests).
    void SetRightAuth(const QString& qstrRight) { m_stGroupRight.qstrAuth = qstrRight; }
    void SetDiscussionGroupStatus(int iStatus) { m_stGroupRight.iDiscussStatus = iStatus; }

    // ---- the form, for the room and tests ----
    QLabel* titleLabel() const { return m_pLblTitle; }
    QPushButton* button(const QString& qstrObjectName) const;

signals:
    void sigRecreateGroup();
    void sigGroupDiscussTip();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_pbClose_clicked();
    void on_pbAdd_clicked();
    void on_pbReCreate_clicked();
    void on_pbStart_clicked();
    void OnUpdateGroupCount(int iCount);

private:
    void buildForm();
    void DiscussionStatusUpdate(int iStatus);
    void setHostButtons(bool bCreated, bool bRunning);
    void confirmEndDiscussion();
    QString localUserId() const;

    QWidget* m_pFrame = nullptr;
    QLabel* m_pLblTitle = nullptr;
    QPushButton* m_pPbClose = nullptr;
    QPushButton* m_pPbReCreate = nullptr;
    QPushButton* m_pPbAdd = nullptr;
    QPushButton* m_pPbStart = nullptr;
    QPushButton* m_pBtnSendAllMsg = nullptr;
    QPushButton* m_pBtnEndDiscuss = nullptr;
    QWidget* m_pCountDownWidget = nullptr;
    QLabel* m_pLblRemind = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;

    bool m_bPressed = false;
    GroupDiscussionPersonInfo* m_pPersonInfo = nullptr;
    QPoint m_ptPress;
    DiscussGroupSetting m_stSetting;
    CUSTOMER_GROUP_RIGHT m_stGroupRight{QString(), 0, 5};
    JoinedGroup m_joined;
    QString m_qstrJoinedGroup;
    int m_iRejoinOffers = 0;
};
