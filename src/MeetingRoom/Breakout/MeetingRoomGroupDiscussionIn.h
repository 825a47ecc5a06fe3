#pragma once
// The breakout panel: the status and time in its title, the group and
// member tree, and the host's buttons. It also holds the client's breakout
// state for every participant (role, setting, joined group) and reads the
// breakout messages the room hands it.

#include "MeetingRoom/Breakout/BreakoutRecords.h"
#include "ZelMeetingState.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <string>

class BreakDiscussion;
class DlgDisGrpChat;
class GroupDiscussionPersonInfo;
class MeetingRoomGroupDiscussionSetting;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class ToastDiscussCutDown;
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
    // (from the tree, else "gr_name", else the id); false (logged) only when
    // it does not parse: a key missing or of another type leaves its output.
    bool GetGroupInfoByJsParam(const std::string& strJson, QString& qstrGroupId, QString& qstrGroupName,
                               QString& qstrApplyId) const;
    void ViewerProcessSetDiscussGroupSetting(const QString& qstrGroupId, const DiscussionGroupMemberInfo& member);
    void AddGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId, const QString& qstrApplyUserId,
                        const QString& qstrLocalUserId);
    void RemoveGrpIDOfHelp(const QString& qstrGroupId, const QString& qstrApplyId, const QString& qstrApplyUserId,
                           const QString& qstrLocalUserId);
    bool IsHaveHelpInGroup(const QString& qstrGroupId) const;
    void ReplyGroupHelp(const QString& qstrGroupId, bool bAccept);

    // ---- joining, returning (MeetingRoomGroupDiscussionIn_Joining.cpp) ----
    // Offers to join the group again after a failed request.
    void RejoinGroupDiscuss();
    void OnGetGroupMeetingInfo(const QString& qstrJson);
    void OnGetMasterPlaceInfo(const QString& qstrJson);
    // The group the local user entered, with the group's name from the tree.
    JoinedDiscussGroupInfo GetJoinedDiscussGroupInfo();
    void SetJoinedDiscussGroupInfo(const JoinedDiscussGroupInfo& joined) { m_stJoinedGroup = joined; }
    JoinedDiscussGroupInfo masterPlace() const { return m_stMasterPlace; }
    // Whether the library's current meeting is that group's.
    bool IsJoinedGroup(const QString& qstrGroupId) const;
    QString inviteGroupId() const { return m_qstrInviteGroupId; }
    // Rejoin: a fresh join record put the user into the meeting of that
    // global id, a group's (or back into the main meeting, bJoined false)
    // (MeetingRoomDialog_Rejoin.cpp).
    void UpdateGroupDiscussJoinStatus(bool bJoined, const QString& qstrGlobalId);
    // A right the room learnt outside a rights message (rejoin, tests).
    void SetRightAuth(const QString& qstrRight) { m_stGroupRight.qstrAuth = qstrRight; }
    void SetDiscussionGroupStatus(int iStatus) { m_stGroupRight.iDiscussStatus = iStatus; }

    // ---- clocks (MeetingRoomGroupDiscussionIn_Timers.cpp) ----
    void OnStartDiscussTimers();
    // Seconds left of the end countdown.
    int endCountDown() const { return m_iEndCountDown; }
    // Unix seconds now; tests give their own clock and a shorter tick.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    void setTickInterval(int iMs);
    bool isDiscussClockActive() const;
    bool isSecondClockActive() const;
    bool isEndClockActive() const;

    // ---- the form, for the room and tests ----
    QLabel* titleLabel() const { return m_pLblTitle; }
    QLabel* remindLabel() const { return m_pLblRemind; }
    QWidget* countDownWidget() const { return m_pCountDownWidget; }
    QWidget* grayWidget() const { return m_pGrayWidget; }
    QPushButton* button(const QString& qstrObjectName) const;
    QPushButton* installButton() const { return m_pPbInstall; }
    MeetingRoomGroupDiscussionSetting* settingDialog() const { return m_pDlgSetting; }
    BreakDiscussion* breakDiscussion() const { return m_pBreakDiscussion; }
    ToastDiscussCutDown* cutDownNotice() const { return m_pToastCutDown; }
    DlgDisGrpChat* allGroupsMessage() const { return m_pDlgDisGrpChat; }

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
    void on_pbInstall_clicked();
    void on_pbAdd_clicked();
    void on_pbReCreate_clicked();
    void on_pbStart_clicked();
    void on_btnSendAllMsg_clicked();
    void slotHideGrayWidget();
    void OnUpdateGroupCount(int iCount);
    void slotTimeoutDiscuss();
    void slotTimeoutRemind();
    void slotTimeoutSecondDiscuss();

private:
    void buildForm();
    void buildTimers();
    void DiscussionStatusUpdate(int iStatus);
    void setHostButtons(bool bCreated, bool bRunning);
    void confirmEndDiscussion();
    void showGrayWidget();
    QString localUserId() const;
    // Clocks.
    void startSecondClock();
    void ShowBreakDiscussion();
    void StartTimerCutdown();
    void resumeEndCountdown();
    void stopDiscussClocks();
    // The end countdown over: its strip and the member's notice go.
    void stopEndCountdown();
    QString runningTitle(int iSeconds) const;
    qint64 now() const;
    // Joining.
    void attendeeSettingStep();
    void ViewerProcessSetMemberStatus(const QString& qstrGroupId, const DiscussionGroupMemberInfo& member);
    void inviteToGroup(const QString& qstrGroupName, std::function<QString()> fnGroup);
    void askGroupMeeting(const QString& qstrGroupId, const QString& qstrGroupName);
    void returnToMainMeeting();

    QWidget* m_pFrame = nullptr;
    QLabel* m_pLblTitle = nullptr;
    QPushButton* m_pPbClose = nullptr;
    QPushButton* m_pPbReCreate = nullptr;
    QPushButton* m_pPbAdd = nullptr;
    QPushButton* m_pPbStart = nullptr;
    QPushButton* m_pBtnSendAllMsg = nullptr;
    QPushButton* m_pBtnEndDiscuss = nullptr;
    QPushButton* m_pPbInstall = nullptr;
    QWidget* m_pCountDownWidget = nullptr;
    QLabel* m_pLblRemind = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;

    DlgDisGrpChat* m_pDlgDisGrpChat = nullptr;
    MeetingRoomGroupDiscussionSetting* m_pDlgSetting = nullptr;
    QWidget* m_pGrayWidget = nullptr;
    BreakDiscussion* m_pBreakDiscussion = nullptr;
    ToastDiscussCutDown* m_pToastCutDown = nullptr;
    bool m_bPressed = false;
    GroupDiscussionPersonInfo* m_pPersonInfo = nullptr;
    QPoint m_ptPress;
    DiscussGroupSetting m_stSetting;
    CUSTOMER_GROUP_RIGHT m_stGroupRight{QString(), 0, 5};
    JoinedDiscussGroupInfo m_stJoinedGroup;
    JoinedDiscussGroupInfo m_stMasterPlace;
    int m_iCountdown = 0;
    int m_iCountStartTime = 0;
    QTimer* m_pTimerDiscuss = nullptr;
    QTimer* m_pTimerRemind = nullptr;
    QTimer* m_pTimerSecondDiscuss = nullptr;
    QString m_qstrInviteGroupId;
    // The group whose meeting the local user is in (from the room's rejoin).
    int m_iEndCountDown = 0;
    int m_iTickMs = 1000;
    Clock m_clock;
};
