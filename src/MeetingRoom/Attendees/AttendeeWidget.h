#pragma once
// The attendee list of the meeting room: one row per attendee (name, role,
// raised hand, microphone, camera and more buttons) and a button strip with
// mute-all and its cancel for hosts and administrators, or the application to
// speak for the others.

#include <QList>
#include <QWidget>

#include <string>

class AttendeeMyWidget;
class QCheckBox;
class QFrame;
class QPushButton;
class QVBoxLayout;

class AttendeeWidget : public QWidget {
    Q_OBJECT
public:
    explicit AttendeeWidget(QWidget* parent = nullptr);

    // The button strip's current height in pixels.
    int GetBtnFrameHeight() const;

    // What the list shows: the attendees with open microphone, or the invited
    // chat contacts that have not joined.
    enum ListKind { AllAttendees, OpenMic, ZelChatUnJoin };
    void setAttendeeOpenMicList() { m_eKind = OpenMic; }
    void setZelChatUnJoinList() { m_eKind = ZelChatUnJoin; }
    ListKind listKind() const { return m_eKind; }
    // Whether attendees may unmute themselves; the int is kept for the rows.
    void setAllowMute(bool bAllow, int iFlag);
    bool isAllowMute() const { return m_bAllowMute; }
    // Whether the list lives in a separate pop-up window.
    void setPopupMode(bool bPopup) { m_bPopupMode = bPopup; }
    bool isPopupMode() const { return m_bPopupMode; }
    // The x offset of the list's rows.
    void setAttendeeMyWidgetXPos(int ixPos);
    int attendeeMyWidgetXPos() const { return m_iRowXPos; }
    int attendeeRowX() const { return m_iRowXPos; }

    // Rebuilds the rows from the hub's records (the local user first).
    void refreshRows();
    QList<AttendeeMyWidget*> rows() const;
    AttendeeMyWidget* rowOf(const std::string& strUserID) const;
    // Shows the strip's buttons for the local user's current role.
    void updateMyRole();
    QPushButton* muteAllButton() const { return m_pBtnMuteAll; }
    QPushButton* cancelMuteAllButton() const { return m_pBtnCancelMuteAll; }
    QPushButton* applySpeechButton() const { return m_pBtnApplySpeech; }
    QCheckBox* allowUnmuteBox() const { return m_pAllowUnmute; }

signals:
    void sigMuteAll(bool allowAttendeeCancel);
    void sigCancelMuteAll();
    void sigApplySpeech();

private:
    QFrame* m_pBtnFrame = nullptr;
    QWidget* m_pRows = nullptr;
    QVBoxLayout* m_pRowLayout = nullptr;
    QPushButton* m_pBtnMuteAll = nullptr;
    QPushButton* m_pBtnCancelMuteAll = nullptr;
    QPushButton* m_pBtnApplySpeech = nullptr;
    QCheckBox* m_pAllowUnmute = nullptr;
    ListKind m_eKind = AllAttendees;
    bool m_bAllowMute = true;
    int m_iAllowMuteFlag = 0;
    bool m_bPopupMode = false;
    int m_iRowXPos = 0;
};
