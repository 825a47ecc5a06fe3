#pragma once
// The menu of actions on one attendee, opened from the more button of an
// attendee row or of a video tile. It keeps a copy of the attendee's record,
// shows the items the local user's role allows and hands its copy back with
// every item's signal.

#include <QString>
#include <QWidget>

class CVideoCtrl;
class QToolButton;
class QVBoxLayout;

struct _MORE_MENU_CONTACT_INFO {
    int iCustomerID = -1;
    QString qstrUserID;
    bool bMic = false;            // open, or (in a signal of the item) the wished state
    bool bCamera = false;
    bool bHand = false;
    bool bLockLook = false;
    bool bAllLook = false;
    int iLocalRole = 3;
    int iTargetRole = 3;
    bool bSelf = false;
    bool bFocusOnly = false;
    int iIdentity = 0;            // 1 guest, 0 audience
    bool bIdentityChangeable = true;
    bool bSelfMayUnmute = false;  // own row: the microphone opens without asking the host
    CVideoCtrl* pVideoCtrl = nullptr;   // not owned
};
typedef _MORE_MENU_CONTACT_INFO MORE_MENU_CONTACT_INFO;

class MoreMenuWidget : public QWidget {
    Q_OBJECT
public:
    explicit MoreMenuWidget(QWidget* parent = nullptr);
    // Look for a pop-up (set) or docked (clear) attendee panel.
    void setFloatStyle() { m_bFloat = true; }
    void clearFloatStyle() { m_bFloat = false; }
    bool isFloatStyle() const { return m_bFloat; }

    void setHasViewer(bool bHasViewer) { m_bHasViewer = bHasViewer; }
    // Copies the record and rebuilds the items.
    void setCurrentContactAndStatus(MORE_MENU_CONTACT_INFO& info);
    void updateMenu();
    // While breakout groups run, nobody is made administrator.
    const MORE_MENU_CONTACT_INFO& currentContact() const { return m_info; }
    // Texts of the items shown, top to bottom.
    QStringList visibleItems() const;
    // The shown item with that text, or null.
    QToolButton* itemByText(const QString& qstrText) const;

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
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A painted row; bExitStyle: the text in the exit colour (putting somebody out).
    QToolButton* addItem(const char* pszName, void (MoreMenuWidget::*signal)(MORE_MENU_CONTACT_INFO&),
                         bool bExitStyle = false);
    void onItemClicked(QToolButton* pItem);

    bool m_bFloat = false;
    bool m_bHasViewer = false;
    MORE_MENU_CONTACT_INFO m_info;
    QVBoxLayout* m_pLayout = nullptr;
    QToolButton* m_pMute = nullptr;
    QToolButton* m_pCamera = nullptr;
    QToolButton* m_pSendMessage = nullptr;
    QToolButton* m_pTransferHost = nullptr;
    QToolButton* m_pSetAdmin = nullptr;
    QToolButton* m_pIdentity = nullptr;
    QToolButton* m_pRename = nullptr;
    QToolButton* m_pAllLook = nullptr;
    QToolButton* m_pLockLook = nullptr;
    QToolButton* m_pKickOut = nullptr;
};
