#pragma once
// The main window a signed-in user works in between meetings. For now it
// holds the meeting home page with the quick-meeting and join entries and
// the gray overlay used while a modal box is up.

#include "MainUI/GrayProvider.h"

#include <QMainWindow>

class MainUiMeetingWgt;
class MainUiProfileFrm;
class QWidget;

class MainUiDlg : public QMainWindow, public GrayProvider {
    Q_OBJECT
public:
    explicit MainUiDlg(QWidget* parent = nullptr);
    ~MainUiDlg() override;

    MainUiMeetingWgt* getMainUiMeetingWgtPtr() const { return m_pMeetingWgt; }
    MainUiProfileFrm* GetUserProfileWidgetPtr() const { return m_pProfileFrm; }
    // Back to the initial state before a log-out.
    void ResetMainUI();

    void showGray() override;
    void hideGray() override;
    bool isGrayShown() const;

signals:
    void mainUiSignal(int message, uint param = 0);

public slots:
    void mainUiGrayWindow();
    void mainUiDisableGrayWindow();

private:
    MainUiMeetingWgt* m_pMeetingWgt = nullptr;
    MainUiProfileFrm* m_pProfileFrm = nullptr;
    QWidget* m_pGrayWidget = nullptr;
};
