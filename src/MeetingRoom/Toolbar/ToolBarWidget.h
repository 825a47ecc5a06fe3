#pragma once
// The meeting room's bottom toolbar: microphone, speaker and camera with
// their arrows at the left, the centre group (invite, attendees, share, chat,
// layout, help, dual screen, more) and the leave button at the right. It
// never switches a device or sends a meeting command itself: it emits, the
// room acts and the device buttons follow the local media state the room
// hands it (setLocalMedia). An idle toolbar hides itself, unless the pointer rests on it.

#include <QPointer>
#include <QVector>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class LocalMedia;
class ShareRights;
class QFrame;
class QLabel;
class ToolbarButton;

class ToolBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarWidget(QWidget* parent = nullptr);
    ~ToolBarWidget() override;

    // ---- frame styles ----
    void setFloatStyle();
    void setFullBottomStyle();
    void setSemiBottomStyle();
    void setMaximumStyle();
    bool IsFloat() const { return m_bFloat; }
    bool isFloatStyle() const { return m_bFloat; }
    bool isFullBottomStyle() const { return !m_bFloat && m_qstrNamedState.isEmpty(); }
    QString frameState() const { return m_qstrNamedState; }

    // ---- placement and positions for the pop-ups ----
    void UpdateToolbarForDualScreen(bool bUnused = false);
    void updateInviteButton();
    int inviteUpdates() const { return m_iInviteUpdates; }
    int GetMoreMenuPos();
    int GetPopMenuMicPos();
    int GetPopMenuSpeakerPos();
    int GetPopMenuCameraPos();
    // The attendee button's top centre / top-left, in the toolbar's coordinates.
    QPoint GetAttendeePos() const;
    QPoint attendeeOffset() const;

    // ---- device buttons ----
    // The state the device buttons show; the toolbar keeps no copy of it.
    void setLocalMedia(LocalMedia* pMedia);
    void refreshMicIcon(bool bOpen);
    void refreshSpeakerIcon(bool bOpen);
    void refreshCameraIcon(bool bOpen);
    // Whether the room found the device: without one the button shows its
    // no-device picture whatever the state.
    void SetHasDevMic(bool bHas);
    void SetHasDevCamera(bool bHas);
    void SetHasDevSpeaker(bool bHas);
    // What the room tells: into the local media state, as far as the
    // platform allows the device (the speaker has no such check).
    void OpenLocalMic(bool bOpen);
    void OpenLocalCamera(bool bOpen);
    void OpenLocalSpeaker(bool bOpen);
    bool GetMicStatus() const;
    bool GetSpeakerStatus() const;
    bool GetCameraStatus() const;
    bool isMicOn() const { return GetMicStatus(); }
    bool isCameraOn() const { return GetCameraStatus(); }
    void SetBtnMicArrowDown();
    void SetBtnSpeakArrowDown();
    void SetBtnCameraArrowDown();
    void SetArrowsUp();
    bool isMicArrowUp() const;
    bool isSpeakArrowUp() const;
    bool isCameraArrowUp() const;

    // ---- check marks, counts, dots ----
    void checkAttend(bool bChecked);
    void UncheckAttend();
    bool isAttendChecked() const;
    void checkChat(bool bChecked);
    bool isChatChecked() const;
    void UncheckChat();
    void UncheckShare();
    void UncheckInvite();
    void showChatDot();
    void hideChatDot();
    bool isChatDotShown() const;
    void showPersonNum();
    // The caption with a count the caller already has.
    void showPersonNum(int iNum);
    int personNumShown() const { return m_iPersonNumShown; }
    void checkHelp(bool bChecked);
    void SetIsGroupMeeting(bool bGroup);
    bool IsShowGroupHelpBtn() const;
    bool IsShowDoubleScreenBtn() const;

    // ---- the share button and the tips (their behaviour is the share's and the tips' own) ----
    void OnToolbarShareStatus(bool bIsShareStatus);
    bool isShareOn() const { return m_bSharing; }
    int groupDiscussTips() const { return m_iGroupTips; }

    // ---- auto-hide ----
    // Where pointer movement shows a toolbar again that hid itself (the room).
    void setReshowArea(QWidget* pArea) { m_pReshowArea = pArea; }
    // Milliseconds since the epoch; replaceable for tests.
    void setClock(std::function<qint64()> fnNow) { m_fnNow = std::move(fnNow); }
    bool isHiddenWhileIdle() const { return m_bIdleHidden; }
    // While one of these pop-ups is shown the idle toolbar stays: hiding it
    // would close the pop-up under the user's hand.
    void holdShownWhile(QWidget* pPopup) { m_popupsHolding.push_back(pPopup); }
    // The room moves the toolbar (hides and shows it again, or hands it to
    // another parent): its pop-ups stay open meanwhile.
    void setMoving(bool bMoving) { m_bMoving = bMoving; }

    ToolbarButton* button(const QString& qstrObjectName) const;

    // Tips: the bubbles over the invite, more and help buttons (ToolBarWidget_Tips.cpp).
    // false only re-places an open invite tip (in the dark skin the first
    // call shows it once); true opens it.
    void showInvateTip(bool bShow);
    void ShowGroupDiscussTip();
    void ShowDiscussHelpTip();
    // Deletes the invite tip and hides the other two.
    void HidePopupTip();
    QWidget* inviteTip() const { return m_pInviteTip; }
    QWidget* groupDiscussTip() const { return m_pGroupDiscussTip; }
    QWidget* helpTip() const { return m_pHelpTip; }
    bool inviteTipShownOnce() const { return m_bInviteTipShown; }
    // How long the group and help tips stay (30 s); tests shorten it.
    void setTipHideMs(int iMs) { m_iTipHideMs = iMs; }
    // Shares: the share button's rules (ToolBarWidget_ShareButton.cpp).
    void OffShare(int iUnused);
    void SetAgreeShare(bool bAgree) { m_bAgreeShare = bAgree; }
    bool isShareAgreed() const { return m_bAgreeShare; }
    void TestEndLocalShare();
    bool IsAllowToShare();
    // What the share button reads of the meeting when pressed (the room's).
    void setShareRights(std::shared_ptr<const ShareRights> pRights);

signals:
    void sigAttendeeButtonCheck(bool bChecked);
    void sigMoreMenuClicked();
    void sigInviteClicked(bool bSelectPerson);
    void sigAttendeeBtnClicked(bool isChecked);
    void sigChatClicked(bool isChecked);
    void sigExitMeetingClicked();
    void sigSpeakerClicked(bool bOpen);
    void sigGrouDiscussClicked();
    void sigToolSpeakerMoreClicked(int ixPos, bool bShow);
    void sigToolbarMicClicked(bool bOpen);
    void sigToolMicMoreClicked(int ixPos, bool bShow);
    void cameraClicked(bool bOpen, bool bForJoin = false);
    void sigToolCameraMoreClicked(int ixPos, bool bShow);
    void sigToolbarClickShareScreen(bool bShare, bool bDirectEnd = false);
    // The user accepted to apply to the host for the share right.
    void sigShareApplicationRequested();
    // The user confirmed ending another attendee's share by sharing.
    void sigShareTakeOverConfirmed();
    void showToolTip(QString s, int x);
    void hideToolTip();
    void hideAllPopMenus();
    void sigDoubleScreenModeClicked();
    void sigShowToolbar();

public slots:
    void on_toolButtonMic_clicked();
    void on_toolButtonSpeaker_clicked();
    void on_toolButtonCamera_clicked();
    void on_toolButtonAttendee_clicked();
    void on_toolButtonChat_clicked();
    void on_toolButtonInvite_clicked();
    void on_toolButtonWindowLayout_clicked();
    void on_toolButtonDoubleScreenMode_clicked();
    void on_toolButtonMore_clicked();
    void on_toolButtonExitMeeting_clicked();
    void on_toolButtonShareScreen_clicked();
    void on_toolButtonHelp_clicked();
    void onTimerCheckHide();
    void slotShowToolbar();
    void onSwitchDualScreenMode(bool bDual);
    void slotAttendeeButtonCheck(bool bCheck);
    void UncheckMore();
    // Shares: the answer to the share application box.
    void onEndDlgMsg(int iEndType, int iMsgTag);
    // The user's wish for the microphone or the camera, the opposite of what
    // is shown; the room checks, acts and reports.
    void OnOpenMic();
    void OnOpenCamera();
    // The meeting library's lock signal: the attendee button's picture.
    void onMeetingLock(bool bLock);
    // Tips: the invite arrow, the invite tip's time-out and press, the group tip's press.
    void slotToolBtnInviteCliked(bool bArrowUp);
    void slotCloseMessageTip();
    void slotClickMessageTip();
    void slotClickGGroupDiscussTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the pointer at global brings the idle-hidden toolbar back.
    bool reshowsAt(const QPoint& global) const;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    ToolbarButton* addButton(QWidget* parent, const char* name, int x, QSize minSize, QSize maxSize, bool checkable);
    void placeButtons();
    void closeInviteTip();
    void InitShareToolbarSlotMap();
    void InitSlogMap();
    qint64 now() const;

    QFrame* m_pFrame = nullptr;
    QFrame* m_pFrameCenter = nullptr;
    ToolbarButton* m_pBtnMic = nullptr;
    ToolbarButton* m_pBtnSpeaker = nullptr;
    ToolbarButton* m_pBtnCamera = nullptr;
    ToolbarButton* m_pBtnInvite = nullptr;
    ToolbarButton* m_pBtnAttendee = nullptr;
    ToolbarButton* m_pBtnShare = nullptr;
    ToolbarButton* m_pBtnChat = nullptr;
    ToolbarButton* m_pBtnLayout = nullptr;
    ToolbarButton* m_pBtnHelp = nullptr;
    ToolbarButton* m_pBtnDual = nullptr;
    ToolbarButton* m_pBtnMore = nullptr;
    ToolbarButton* m_pBtnExit = nullptr;
    QLabel* m_pChatDot = nullptr;
    QPointer<QWidget> m_pInviteTip;
    QPointer<QWidget> m_pGroupDiscussTip;
    QPointer<QWidget> m_pHelpTip;
    QPointer<QWidget> m_pReshowArea;
    QVector<QPointer<QWidget>> m_popupsHolding;
    bool m_bMoving = false;
    QPointer<LocalMedia> m_pMedia;

    bool m_bHasMic = true;
    bool m_bHasSpeaker = true;
    bool m_bHasCamera = true;
    bool m_bFloat = false;
    QString m_qstrNamedState;
    bool m_bSharing = false;
    bool m_bGroupMeeting = false;
    bool m_bIdleHidden = false;
    QTimer m_timerHide;
    qint64 m_i64LastActivity = 0;
    QPoint m_ptLastCursor;
    std::function<qint64()> m_fnNow;

    int m_iInviteUpdates = 0;
    int m_iPersonNumShown = 0;
    int m_iGroupTips = 0;

    // Tips: wiring, placement and state.
    void initTips();
    QWidget* tipOwner();
    QPoint tipAnchor(QWidget* pButton);
    bool m_bInviteTipShown = false;
    int m_iTipHideMs = 30000;
    // Shares: the application box and the host's answer.
    void showApplyShareBox();
    bool sharesDirectly() const;
    bool m_bAgreeShare = false;
    std::shared_ptr<const ShareRights> m_pShareRights;
};
