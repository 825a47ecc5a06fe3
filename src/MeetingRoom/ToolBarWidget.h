#pragma once
// The meeting room's toolbar. Its buttons and commands come with the
// toolbar itself; the room already docks it, floats it and follows the chat
// panel's state through it.

#include <QWidget>

class ToolBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolBarWidget(QWidget* parent = nullptr);

    // The docked look along the room's bottom edge.
    void setFullBottomStyle();
    bool isFullBottomStyle() const { return m_bFullBottomStyle; }
    // The chat button follows the chat panel.
    void checkChat(bool bChecked);
    bool isChatChecked() const { return m_bChatChecked; }
    // The floating look over the bottom of the screen.
    void setFloatStyle();
    bool isFloatStyle() const { return !m_bFullBottomStyle; }
    // The top centre of the attendee button, in the toolbar's coordinates.
    QPoint GetAttendeePos() const;
    void checkAttend(bool bChecked) { m_bAttendChecked = bChecked; }
    bool isAttendChecked() const { return m_bAttendChecked; }

    // The arrows of the device buttons back to their closed state.
    void SetBtnMicArrowDown() { m_bMicArrowUp = false; }
    void SetBtnSpeakArrowDown() { m_bSpeakArrowUp = false; }
    void SetBtnCameraArrowDown() { m_bCameraArrowUp = false; }
    void SetArrowsUp() { m_bMicArrowUp = m_bSpeakArrowUp = m_bCameraArrowUp = true; }
    bool isMicArrowUp() const { return m_bMicArrowUp; }
    bool isSpeakArrowUp() const { return m_bSpeakArrowUp; }
    bool isCameraArrowUp() const { return m_bCameraArrowUp; }
    void UncheckMore() {}
    // Refreshes the attendee count on the attendee button.
    void showPersonNum() { ++m_iPersonNumShown; }
    int personNumShown() const { return m_iPersonNumShown; }
    // Where the attendee button sits inside the toolbar (x).
    int attendeeOffset() const { return GetAttendeePos().x(); }
    // What the buttons show; their looks come with the toolbar.
    void OpenLocalMic(bool bOpen) { m_bMicOn = bOpen; }
    bool isMicOn() const { return m_bMicOn; }
    void OpenLocalCamera(bool bOpen) { m_bCameraOn = bOpen; }
    bool isCameraOn() const { return m_bCameraOn; }
    void updateInviteButton() { ++m_iInviteUpdates; }
    int inviteUpdates() const { return m_iInviteUpdates; }
    void showPersonNum(int iNum) { m_iPersonNum = iNum; }
    int personNum() const { return m_iPersonNum; }
    // The share button ends the share while true.
    void OnToolbarShareStatus(bool bSharing) { m_bSharing = bSharing; }
    bool isShareOn() const { return m_bSharing; }
    void ShowGroupDiscussTip() { ++m_iGroupTips; }
    int groupDiscussTips() const { return m_iGroupTips; }
    void showInvateTip(bool) {}
    void HidePopupTip() { emit hideToolTip(); }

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
    void cameraClicked(bool bOpen, bool bForJoin);
    void sigToolCameraMoreClicked(int ixPos, bool bShow);
    void sigToolbarClickShareScreen(bool bShare, bool bDirectEnd);
    void showToolTip(QString s, int x);
    void hideToolTip();
    void hideAllPopMenus();
    void sigDoubleScreenModeClicked();

private:
    bool m_bAttendChecked = false;
    bool m_bMicArrowUp = false;
    bool m_bSpeakArrowUp = false;
    bool m_bCameraArrowUp = false;
    bool m_bFullBottomStyle = false;
    bool m_bChatChecked = false;
    int m_iPersonNumShown = 0;
    bool m_bMicOn = false;
    bool m_bCameraOn = false;
    bool m_bSharing = false;
    int m_iInviteUpdates = 0;
    int m_iPersonNum = 0;
    int m_iGroupTips = 0;
};
