#pragma once
// The main window a signed-in user works in between meetings: the
// navigation bar, the meeting home page and the settings window in a page
// stack, the profile pop-ups and the gray overlay used while a modal box is
// up. It also reacts to the tray menu, the dock click and screen changes.

#include "MainUI/GrayProvider.h"

#include <QMainWindow>
#include <QPoint>
#include <QSystemTrayIcon>

class DlgProfileEnterprise;
class MainUISettingWgt;
class MainUiMeetingWgt;
class MainUiNavWgt;
class MainUiProfileFrm;
class QFrame;
class QStackedWidget;
class QWidget;

class MainUiDlg : public QMainWindow, public GrayProvider {
    Q_OBJECT
public:
    explicit MainUiDlg(QWidget* parent = nullptr);
    ~MainUiDlg() override;

    MainUiMeetingWgt* getMainUiMeetingWgtPtr() const { return m_pMeetingWgt; }
    MainUiProfileFrm* GetUserProfileWidgetPtr() const { return m_pProfileFrm; }
    // The organisation profile pop-up, built hidden on its first use.
    DlgProfileEnterprise* GetEnterpriseProfilePtr();
    MainUISettingWgt* GetSettingWgtPtr() const { return m_pSettingWgt; }
    MainUiNavWgt* GetNavWgtPtr() const { return m_pNavWgt; }
    QStackedWidget* pageStack() const { return m_pStack; }
    QWidget* grayWidget() const { return m_pGrayWidget; }
    // Back to the initial state before a log-out.
    void ResetMainUI();

    void showGray() override;
    void hideGray() override;
    bool isGrayShown() const;

    // Where the window goes when the screens change: centred in the rectangle.
    static QPoint CenteredIn(const QRect& screen, const QSize& window);

signals:
    void mainUiSignal(int message, uint param = 0);
    void sigThemeChanged();
    void mySig_ReverseNormal();

public slots:
    void mainUiGrayWindow();
    void mainUiDisableGrayWindow();
    void onShowMeetingShareDlg(void* pInfo);
    void myMinSlot();
    void myCloseSlot();
    void slotMainNavButtonClicked(int iID);
    void mainUiLogout();
    void on_MeetingEvent(int msg, uint param);
    void sltFocusOutHideProfilePage();
    void slotHideMainui();
    void showInvitationDlg();
    void deleteTrayIcon();
    void on_showMainAction();
    void on_exitAppAction();
    void on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static bool isInMeeting();
    void hideProfilePages();
    // The pop-up of the signed-in account's kind.
    QWidget* currentProfilePage();
    void onScreenChanged();

    QStackedWidget* m_pStack = nullptr;
    QSystemTrayIcon* m_pTrayIcon = nullptr;   // the tray lives in StatusBarIcon; never set here
    QFrame* m_pFrame = nullptr;
    MainUiMeetingWgt* m_pMeetingWgt = nullptr;
    MainUISettingWgt* m_pSettingWgt = nullptr;
    MainUiProfileFrm* m_pProfileFrm = nullptr;
    DlgProfileEnterprise* m_pProfileEnterprise = nullptr;
    QWidget* m_pGrayWidget = nullptr;
    bool m_bDragArmed = false;
    QPoint m_ptDragOffset;
    MainUiNavWgt* m_pNavWgt = nullptr;
    bool m_bMaxAtPress = false;
    bool m_bMaxAtMove = false;
    bool m_bMaxAtRelease = false;
};
