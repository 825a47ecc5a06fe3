#pragma once
// The application manager: owns the top-level windows for the whole run and
// acts on the meeting library's account, token, upgrade and device messages.

#include <QObject>
#include <QString>

class MainUiDlg;
class AppDlgBase;
class QWidget;

class NorvaneAppManager : public QObject {
    Q_OBJECT
public:
    explicit NorvaneAppManager(QObject* parent = nullptr);

    // Creates the windows and starts the automatic log-in.
    void norvaneInitialize();

    MainUiDlg* m_pMainUiDlg = nullptr;
    AppDlgBase* m_pAppDlgBase = nullptr;
    bool m_bInMeeting = false;
    // The top-level window shown last: the log-in host or the main window.
    QWidget* m_pCurWidget = nullptr;

    static bool s_bHandleUpgrade;
    static bool s_bClickCheckUpdate;
    static bool s_bInstallNextTime;
    static QString s_qstrInviteMeetingID;
    static QString s_qstrInviteMeetingPwd;

public slots:
    void OnInvite(QString meetingId, QString pwd);
    void OnRaiseApp();
    void slotLCStartApp();
};
