#pragma once
// The attendee list of the meeting room. Only its button strip exists so
// far: the empty-list placeholder of the application list centres itself
// above it. The list itself, its buttons and signals come with the attendee
// panel.

#include <QWidget>

class QFrame;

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

signals:
    void sigMuteAll(bool allowAttendeeCancel);
    void sigCancelMuteAll();
    void sigApplySpeech();

private:
    QFrame* m_pBtnFrame = nullptr;
    ListKind m_eKind = AllAttendees;
    bool m_bAllowMute = true;
    int m_iAllowMuteFlag = 0;
    bool m_bPopupMode = false;
    int m_iRowXPos = 0;
};
