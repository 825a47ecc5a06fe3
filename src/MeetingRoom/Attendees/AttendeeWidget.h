#pragma once
// One page of the meeting room's attendee panel: the painted attendee list
// above a strip of buttons that follows the local attendee's role. Hosts and
// administrators mute all (after a confirmation), cancel it and open the
// panel's more menu; others apply to speak while they may not unmute
// themselves, and the meeting's creator who is no longer host takes the host
// role back. The room shows all attendees on one page and, on the second,
// those whose microphone is on or, in chat-application meetings, the invited
// contacts who have not joined (that page has no strip).

#include <QWidget>

#include <memory>

class AttendeeMyWidget;
class MoreMenuAttendee;
class QFrame;
class QPushButton;

class AttendeeWidget : public QWidget {
    Q_OBJECT
public:
    explicit AttendeeWidget(QWidget* parent = nullptr);
    ~AttendeeWidget() override;

    // The button strip's current height in pixels.
    int GetBtnFrameHeight() const;

    enum ListKind { AllAttendees, OpenMic, ZelChatUnJoin };
    void setAttendeeOpenMicList();
    void setZelChatUnJoinList();
    ListKind listKind() const { return m_eKind; }
    // The meeting's self-unmute flag as the room last heard it; kept only.
    void setAllowMute(bool bAllow, int iFlag);
    bool isAllowMute() const { return m_bAllowMute; }
    // The pop-up style indents the rows.
    void setPopupMode(bool bPopup);
    bool isPopupMode() const { return m_bPopupMode; }
    void setAttendeeMyWidgetXPos(int ixPos);
    int attendeeMyWidgetXPos() const;
    void setBackColor(const QColor& color);

    // Lays the strip out again for the local attendee's role and identity.
    void updateMyRole();

    AttendeeMyWidget* attendeeList() const { return m_pList; }
    MoreMenuAttendee* moreMenu() const { return m_pMoreMenu.get(); }
    QFrame* buttonFrame() const { return m_pBtnFrame; }
    QPushButton* muteAllButton() const { return m_pBtnMuteAll; }
    QPushButton* cancelMuteAllButton() const { return m_pBtnCancelMuteAll; }
    QPushButton* applySpeechButton() const { return m_pBtnApplySpeech; }
    QPushButton* retrieveHostButton() const { return m_pBtnRetrieveHost; }
    QPushButton* moreButton() const { return m_pBtnMore; }

signals:
    void sigMuteAll(bool allowAttendeeCancel);
    void sigCancelMuteAll();
    void sigApplySpeech();

public slots:
    void slotUpdateLocalIdentity();
    void slotApplySpeechVisible();
    void slotUpdateMicOnNum(int iNum);
    void slotAllMuteWidgetEndMsg(int iEndType, int iMsgType);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateChildWgtPos();
    void on_pushButtonMuteAll_clicked();
    void on_pushButtonCancelMuteAll_clicked();
    void on_pushButtonApplySpeech_clicked();
    void on_pushButtonRetrieveHost_clicked();
    void on_pushButtonMore_clicked();
    void askAllMute(int iMsgType, const QString& qstrMsg, bool bCheckbox, const QString& qstrOk,
                    const QString& qstrCancel);

    QFrame* m_pFrameAttendee = nullptr;
    AttendeeMyWidget* m_pList = nullptr;
    QFrame* m_pBtnFrame = nullptr;
    QPushButton* m_pBtnApplySpeech = nullptr;
    QPushButton* m_pBtnRetrieveHost = nullptr;
    QPushButton* m_pBtnCancelMuteAll = nullptr;
    QPushButton* m_pBtnMuteAll = nullptr;
    QPushButton* m_pBtnMore = nullptr;
    std::unique_ptr<MoreMenuAttendee> m_pMoreMenu;   // a pop-up window: no parent
    ListKind m_eKind = AllAttendees;
    bool m_bAllowMute = true;
    bool m_bPopupMode = false;
    bool m_bMicOnPageEmpty = false;   // the microphone-on page has no rows: no strip
};
