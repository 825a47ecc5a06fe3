#pragma once
// The menu of actions on one attendee, opened from the more button of an
// attendee row or of a video tile. It keeps a copy of the attendee's record,
// shows the rows the local user's role allows and hands its copy back with
// every row's signal; the room carries the request out.

#include "MeetingRoom/Toolbar/MoreMenuItem.h"

#include <QString>
#include <QVector>
#include <QWidget>

class CVideoCtrl;
class QFrame;

struct _MORE_MENU_CONTACT_INFO {
    int iCustomerID = -1;
    QString qstrUserID;
    bool bOpenMic = false;        // open, or (in a row's signal) the wished state
    bool bOpenCamera = false;
    bool bHandUp = false;
    bool bLockLook = false;
    bool bAllLook = false;
    int iLocalRole = 3;           // 1 host, 2 administrator, 3 attendee
    int iRole = 3;
    bool bIsSelf = false;
    bool bFocusOnly = false;      // somebody is shown to everybody
    int iIdentity = 0;            // 1 guest, 0 audience
    bool bIdentityChangeable = true;
    CVideoCtrl* pVideoCtrl = nullptr;   // not owned; the room finds the record by user id
};
typedef _MORE_MENU_CONTACT_INFO MORE_MENU_CONTACT_INFO;

class MoreMenuWidget : public QWidget {
    Q_OBJECT
public:
    explicit MoreMenuWidget(QWidget* parent = nullptr);

    // The attendee panel's floating and docked looks leave the menu as it is.
    void setFloatStyle() {}
    void clearFloatStyle() {}

    // Whether the meeting has audience members; read by the next updateMenu.
    void setHasViewer(bool bHasViewer) { m_bHasViewer = bHasViewer; }
    // Copies the record and lays the rows out for it.
    void setCurrentContactAndStatus(MORE_MENU_CONTACT_INFO& info);
    void updateMenu();

    const MORE_MENU_CONTACT_INFO& currentContact() const { return m_info; }
    // Texts of the rows shown, top to bottom.
    QStringList visibleItems() const;
    // The shown row with that text, or null.
    MoreMenuItem* itemByText(const QString& qstrText) const;

    static constexpr int kItemHeight = 35;
    static constexpr int kWidth = 150;

signals:
    void sigMenuOpenMicClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuCloseCameraClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuSendMessageClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuTransferHostClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuSetAdministratorClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuRenameClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuAllLookAtHimClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuLockLookAtHimClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMenuKickOutAtteneeClicked(MORE_MENU_CONTACT_INFO& info);
    void sigIdentityClicked(MORE_MENU_CONTACT_INFO& info);
    void sigMoreMenuHide(MORE_MENU_CONTACT_INFO& info);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void on_toolButtonMute_clicked();
    void on_toolButtonCloseCarmera_clicked();
    void on_toolButtonSendMessage_clicked();
    void on_toolButtonTransferModerator_clicked();
    void on_toolButtonSetAdminstrator_clicked();
    void on_toolButtonIdentity_clicked();
    void on_toolButtonRename_clicked();
    void on_toolButtonAllLookAtHim_clicked();
    void on_toolButtonLockLookAtHim_clicked();
    void on_toolButtonExitMeeting_clicked();

private:
    MoreMenuItem* addRow(const char* pszName, void (MoreMenuWidget::*slot)(), QSize minimum = QSize(120, 20));
    // Every row hands the record over and closes the menu.
    void emitAndHide(void (MoreMenuWidget::*signal)(MORE_MENU_CONTACT_INFO&));
    // Shows the row at y when bShow; returns the next row's y.
    static int place(MoreMenuItem* pRow, bool bShow, int y);

    bool m_bHasViewer = false;
    MORE_MENU_CONTACT_INFO m_info;
    QWidget* m_pContainer = nullptr;
    QFrame* m_pLine = nullptr;
    MoreMenuItem* m_pMute = nullptr;
    MoreMenuItem* m_pCamera = nullptr;
    MoreMenuItem* m_pSendMessage = nullptr;
    MoreMenuItem* m_pTransferHost = nullptr;
    MoreMenuItem* m_pSetAdmin = nullptr;
    MoreMenuItem* m_pIdentity = nullptr;
    MoreMenuItem* m_pRename = nullptr;
    MoreMenuItem* m_pAllLook = nullptr;
    MoreMenuItem* m_pLockLook = nullptr;
    MoreMenuItem* m_pKickOut = nullptr;
    // The list rows in their fixed order (the header rows are not in it).
    QVector<MoreMenuItem*> m_vecRows;
};
