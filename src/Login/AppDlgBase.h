#pragma once
// The log-in window host: one frameless 340 x 520 top-level window that owns
// every page shown before a user reaches the main window and shows exactly
// one of them at a time. Pages ask for another page by window-management id
// (their manage signal or the hub's sigAppUIMsg); log-in results of the
// library arrive here and are handed on to the application manager.

#include <QList>
#include <QMainWindow>
#include <QPoint>

#include <cstdint>
#include <functional>

class AppAuthCodeLoginDlg;
class AppEnterpriseDlg;
class AppFetchPasswordDlg;
class AppJoinMeetingDlg;
class AppLoginDlg;
class AppQRCodeWgt;
class AppRegisterDlg;
class AppStartupDlg;
class DlgEnvSelect;
class DlgNetCheck;
class QFrame;

class AppDlgBase : public QMainWindow {
    Q_OBJECT
public:
    explicit AppDlgBase(QWidget* parent = nullptr);
    ~AppDlgBase() override;

    // Back to the startup page (or the end of the program when another
    // application started it); never shows the host itself.
    void resetDefault();

    // The start page is built with the host; every other page when it is
    // first asked for (here or by a navigation), hidden and wired.
    AppStartupDlg* startupDlg() const { return m_pStartupDlg; }
    AppLoginDlg* loginDlg();
    AppAuthCodeLoginDlg* authCodeLoginDlg();
    AppRegisterDlg* registerDlg();
    AppJoinMeetingDlg* joinMeetingDlg();
    AppFetchPasswordDlg* fetchPasswordDlg();
    AppEnterpriseDlg* enterpriseDlg();
    DlgEnvSelect* envSelectDlg() const { return m_pEnvSelectDlg; }
    // The pages built so far, the start page first.
    QList<QWidget*> builtPages() const;

    // The network check dialogs: log-in style and in-meeting style, each
    // made on its first request (null before it and after it was closed).
    static DlgNetCheck* netCheckDialog(bool bRoomStyle);
    // The dialog of that style, made hidden when there is none.
    static DlgNetCheck* makeNetCheckDialog(bool bRoomStyle);

    // Milliseconds since the epoch, for the right-click gesture; tests
    // put their own clock here.
    void setClock(std::function<qint64()> clock);

signals:
    void appStartupTo(int message, uint param = 0);
    void appStartupClose(int message, uint param = 0);

public slots:
    void on_dialogManage(int message, unsigned long param = 0);
    void slotAppUIMsg(int iMsgVal, void* pParam);
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void slotShowStartupdlg();
    void slotHideAppDlgBase();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildFrame();
    template <class Page, class Signal>
    Page* pageOnDemand(Page*& slot, Signal manageSignal);
    void hideAllPages();
    void showStartupOrExit();
    void showPasswordReset(const QString& qstrPhone);
    void onLoginSuccess(int msg);
    void stopLoading();
    void handOverShortUrl(uintptr_t wParam);
    AppQRCodeWgt* visibleQrPage() const;
    void onRightButtonPress();
    void onShowSetupMenu(QWidget* pWidget, QPoint ptBtn);
    void onNetCheck(QWidget* pWidget, QPoint ptBtn);
    void onHideNetCheck(QWidget* pNetCheck);
    void onEndMeeting(int endCode, QString endMessage);

    AppStartupDlg* m_pStartupDlg = nullptr;
    AppLoginDlg* m_pLoginDlg = nullptr;
    AppAuthCodeLoginDlg* m_pAuthCodeLoginDlg = nullptr;
    AppRegisterDlg* m_pRegisterDlg = nullptr;
    AppJoinMeetingDlg* m_pJoinMeetingDlg = nullptr;
    AppFetchPasswordDlg* m_pFetchPasswordDlg = nullptr;
    AppEnterpriseDlg* m_pEnterpriseDlg = nullptr;
    DlgEnvSelect* m_pEnvSelectDlg = nullptr;
    // Set when a page is asked for while the window is hidden; the next
    // log-out keeps that page instead of going back to the start.
    bool m_bPageAskedWhileHidden = false;
    bool m_bDragging = false;
    QPoint m_ptDragOffset;

    QFrame* m_pFrame = nullptr;
    std::function<qint64()> m_clock;
    // Quick right-button presses so far and the time of the last one.
    int m_iRightClicks = 0;
    qint64 m_iLastRightPressMs = 0;
    bool m_bRightPressSeen = false;
};
