#pragma once
// The share toolbar's own more menu: one for the process, created on first
// use. Its entries come with the share toolbar; the room's more menu carries
// out the entries it shares with it, so both menus behave alike.

#include <QWidget>

class DlgShareToolMoreMenu : public QWidget {
    Q_OBJECT
public:
    static DlgShareToolMoreMenu* GetInstance(QWidget* parent = nullptr);

signals:
    void sigShareToolMoreMenuClickMeetingSet();
    void sigShareToolMoreMenuClickCheckIn();
    void sigShareToolMoreMenuClickLocalRecord();
    void sigShareToolMoreMenuClickSubtitle();
    void sigShareToolMoreMenuClickAudioSet();
    void sigShareToolMoreMenuClickVideoSet();
    void sigShareToolMoreMenuClickGroupDiscuss();
    void sigShareToolMoreMenuClickAssist();
    void sigShareToolMoreMenuClickHelp();
    void sigShareToolMoreMenuClickV2Subtitle();
    void sigShareToolMoreMenuClickAISummary();
    // Relayed by the room's toolbar.
    void sigShareToolMoreMenuClickInvate();
    void sigShareToolMoreMenuClickChat();
    void sigShareToolMoreMenuClickLayout();
    void sigShareToolMoreMenuClickEndMeeting();

private:
    explicit DlgShareToolMoreMenu(QWidget* parent);
};
