#pragma once
// The pop-up behind the toolbar's more button. Which rows it offers depends
// on the local role, breakout groups, the meeting's feature rights and the
// running check-in, subtitle and AI-summary states; each row either hands
// over to the room (settings, breakout groups, the check-in dialog) or runs
// a short flow of its own (ToolBarMoreWidget_Flows.cpp: prompts and texts).
// What reaches the library is asked of the room by a signal. The share
// toolbar's more menu reaches the same actions.

#include <QDialog>
#include <QPointer>

#include <functional>

class QPropertyAnimation;
class ToolbarMoreButton;

// What the meeting lets the menu offer, read each time the rows are laid out.
struct MoreMenuRights {
    bool inGroup = false;          // the local user is in a breakout group
    int discussCapacity = 0;       // breakout groups the meeting may hold
    bool translation = false;      // live subtitles
    bool summary = false;          // AI summary
    bool creatorAccount = false;   // the meeting's creator's account: the control assistant
    bool groupButton = false;      // a non-host is offered the breakout groups
};

class ToolBarMoreWidget : public QDialog {
    Q_OBJECT
public:
    // The role is not kept: every layout reads the current one.
    explicit ToolBarMoreWidget(int iRole, QWidget* parent = nullptr);
    ~ToolBarMoreWidget() override;

    void OnClickCheckIn();
    void OnClickOpenV2Subtitle();
    // Lays the rows out for the current state; returns nothing, sets the height.
    void reposBtn();
    int reposHostBtn();
    int reposViewBtn(int iRole);

    // The control assistant's address: the page address followed by the
    // query, each value percent-encoded (nothing in a value can end it or
    // start another key); keys and their order are fixed.
    static QString BuildControlAssistantUrl(const QString& qstrAddress, const QString& qstrToken,
                                            const QString& qstrCustomerId, const QString& qstrSubscribeId,
                                            const QString& qstrMeetingId);
    // Where the menu sits over the toolbar's more button (false without a room).
    bool anchorTarget(QPoint& target) const;

    ToolbarMoreButton* item(const char* objectName) const;
    // The rows shown, top to bottom, by object name.
    QStringList shownItems() const;
    bool userClickedV2Subtitle() const { return m_bUserClickV2Subtitle; }
    // The check-in row's text: a new check-in can be started, or the local
    // user has checked in (view it), or not yet (check in).
    void showCheckIn(bool bCanStart, bool bSignedIn);
    // Where the rights come from (the room); without one nothing is offered
    // beyond the plain rows.
    void setRightsSource(std::function<MoreMenuRights()> fnRights) { m_fnRights = std::move(fnRights); }

signals:
    void sigMoreSubtitleSettings();
    void sigMoreRecordClicked();
    void sigHideToolbarMoreMenu();
    void sigMoreBasicMeetingSetting();
    void sigMoreAudioSetting();
    void sigMoreVideoSetting();
    // true: the user starts a check-in (the room launches it); false: views it.
    void sigMoreCheckIn(bool bStartCheckIn);
    void sigMoreGroupDiscussion();
    // The user switched the live subtitles on (agreed) or off.
    void sigMoreSubtitles(bool bOpen);
    // The subtitles went off: their transcript groups are to be left.
    void sigSubtitlesClosed();
    // The user agreed to an AI summary of the meeting.
    void sigMoreAISummary();
    // The user asked for the control assistant's page.
    void sigMoreControlAssistant();

public slots:
    void on_toolButtonMeetingSetting_clicked();
    void on_toolButtonRecord_clicked();
    void on_toolButtonSubtitles_clicked();
    void on_toolButtonAudioSetting_clicked();
    void on_toolButtonVideoSetting_clicked();
    void on_toolButtonControlAssistant_clicked();
    void on_toolButtonGroupDiscussion_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InitUI();
    void InitSlotMap();
    void InitShareToolMoreMenuSlotMap();
    void onLocalRoleChange(int iRole);
    void reanchor();
    void setCheckInText(const QString& qstrText);
    void setAISummaryText(const QString& qstrText);
    // Flows (ToolBarMoreWidget_Flows.cpp).
    void onAISummaryClicked(bool bChecked);
    void onCloseAISummary();
    void onSubtitleItemBtn(int iBtnType);
    void onTabMenuItem(int iTabBtnType, int iMenuID);
    void onTranslateStatus(int iCode);
    void revertV2Subtitle();
    void onAISummaryResult(int iCode);
    // The summary cannot run: the user is told why and the item offers it again.
    void refuseAISummary(const QString& qstrWhy);
    // A new check-in is offered only while none runs that the local user started.
    static bool canStartCheckIn();
    int placeRows(const QList<ToolbarMoreButton*>& rows);

    QWidget* m_pContainer = nullptr;
    ToolbarMoreButton* m_pBtnMeetingSetting = nullptr;
    ToolbarMoreButton* m_pBtnRecord = nullptr;
    ToolbarMoreButton* m_pBtnSubtitles = nullptr;
    ToolbarMoreButton* m_pBtnCheckIn = nullptr;
    ToolbarMoreButton* m_pBtnAudioSetting = nullptr;
    ToolbarMoreButton* m_pBtnVideoSetting = nullptr;
    ToolbarMoreButton* m_pBtnControlAssistant = nullptr;
    ToolbarMoreButton* m_pBtnGroupDiscussion = nullptr;
    ToolbarMoreButton* m_pBtnAISummary = nullptr;
    ToolbarMoreButton* m_pBtnOpenV2Subtitle = nullptr;
    QPointer<QPropertyAnimation> m_pAnimation;
    bool m_bUserClickV2Subtitle = false;
    std::function<MoreMenuRights()> m_fnRights;
};
