#pragma once
// The application's general message box: title, message, up to two buttons
// and the red close dot. Callers never build it themselves; they use one of
// the static entry points and learn the answer through a callback (1 for OK,
// 0 for Cancel or an event-driven close).

#include "Component/PlacedAsShown.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <map>

namespace Ui {
class DlgLumoMsgBox;
}
class QLabel;
class QPushButton;
class WidgetMacTitle;

// Registers the style sheets and pictures of the message boxes; the boxes
// call it themselves, the core is a static library.
void initDialogResources();

// Application events that close a box that listens for them.
enum _MSB_EVENT {
    MSB_EVENT_GROUP_END = 0,   // the breakout discussion has ended
};

// Ids of ShowSinglePopupMsgBox: one box per notice, however often it comes.
enum SinglePopupId {
    SinglePopup_LinkNotOpened = 1,   // a link the system could not open
    SinglePopup_MediaVideoError = 10,   // the camera failed and was closed
    SinglePopup_MediaAudioError = 11,   // the call's audio failed and was closed
    SinglePopup_MediaShareError = 12,   // the share failed and was ended
};

// Answer callback: the result (1 OK, 0 otherwise) and the box's user data.
typedef std::function<void(int, void*)> DlgLumoMsgBoxCallback;

class DlgLumoMsgBox : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    // The bool has no effect.
    explicit DlgLumoMsgBox(QWidget* parent = nullptr, bool bUnused = false);
    ~DlgLumoMsgBox() override;

    // true: colours of the active palette; false: the fixed light look.
    void setUIStyle(bool bUIStyle);
    // An empty Cancel text leaves a single, centred OK button.
    void setButtonText(const QString& qstrOK, const QString& qstrCancel);
    void setMessageInfo(const QString& qstrTitle, const QString& qstrMsg);
    void setCallback(DlgLumoMsgBoxCallback fnCallback);
    void handleCallback(int iResult);
    // The listed events close the box as its hidden close button would.
    void ListenEvents(const QList<_MSB_EVENT>& listMsbEvents);
    // Keeps the box above shared content while the desktop or a whiteboard is shared.
    void TestRaiseTop();
    // The message the user reads and the OK button.
    QLabel* messageLabel() const;
    QString messageText() const;
    QPushButton* okButton() const;
    // The application-wide non-modal tip on screen, or null.
    static DlgLumoMsgBox* NonblockTip() { return s_pDlgNoneblockTip; }

    // Runs the box modally; 1 after OK, 0 after every other way of closing.
    // The box is deleted afterwards.
    static int MsgBoxExec(DlgLumoMsgBox* pDlgMsgBox, QString qstrTitle, QString qstrMsg,
                          DlgLumoMsgBoxCallback fnCallback, bool bUIStyle, QString qstrOK,
                          QString qstrCancel);
    static int ShowLumoMsgBox(QString qstrTitle, QString qstrMsg, DlgLumoMsgBoxCallback fnCallback,
                              QWidget* pParent, bool bUIStyle, QString qstrOK, QString qstrCancel,
                              bool bUnused = false);
    static int ShowLumoMsgBoxWithEvents(QList<_MSB_EVENT> listMsbEvents, QString qstrTitle,
                                        QString qstrMsg, DlgLumoMsgBoxCallback fnCallback,
                                        QWidget* pParent, bool bUIStyle, QString qstrOK,
                                        QString qstrCancel, bool bUnused = false);
    // Non-modal; the parent defaults to the meeting room, else the main
    // window, else the log-in window. The box lives until it is answered.
    static DlgLumoMsgBox* ShowLumoNonblockMsgBox(QString qstrTitle, QString qstrMsg,
                                                 DlgLumoMsgBoxCallback fnCallback, QWidget* pParent,
                                                 bool bUIStyle, QString qstrOK, QString qstrCancel);
    // The one application-wide non-modal tip; a newer tip removes the older
    // one without calling its callback.
    static DlgLumoMsgBox* ShowDlgNonblockTip(QString qstrTitle, QString qstrMsg,
                                             DlgLumoMsgBoxCallback fnCallback, bool bUIStyle,
                                             QString qstrOK, QString qstrCancel);
    // One box per id: a repeated id re-fills the open box instead of stacking.
    static DlgLumoMsgBox* ShowSinglePopupMsgBox(int iID, QString qstrTitle, QString qstrMsg,
                                                DlgLumoMsgBoxCallback fnCallback, QWidget* pParent,
                                                bool bUIStyle, QString qstrOK, QString qstrCancel);
    static void ReleaseAllSinglePopupMsgBox();
    // Removes the application-wide tip (a check-in has ended).
    static void EdnDlgCheckInTip();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void slMsbEvent(int iEvent);

private:
    // Margin of the message on either side of the box.
    static constexpr int kMessageMargin = 20;
    // Longer messages fill the lines as they come (the box shows four).
    static constexpr int kBalancedLinesMax = 4;
    void balanceMessageLines();
    void onOKClicked();
    void onCancelClicked();
    void onCloseClicked();
    void onClickMacButton(int iBtnType, QPushButton* pBtn);
    // The rule of the OK, Cancel and close buttons.
    void answer(int iResult);
    static void moveToParentCenter(DlgLumoMsgBox* pBox);
    static void fill(DlgLumoMsgBox* pBox, const QString& qstrTitle, const QString& qstrMsg,
                     DlgLumoMsgBoxCallback fnCallback, bool bUIStyle, const QString& qstrOK,
                     const QString& qstrCancel);
    // Hides a non-modal box for good and deletes it through the event loop.
    static void retire(DlgLumoMsgBox* pBox);
    // Takes the box off the tip pointer and the per-id map.
    static void forget(DlgLumoMsgBox* pBox);

    Ui::DlgLumoMsgBox* ui = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    DlgLumoMsgBoxCallback m_fnCallback;
    void* m_pUserData = nullptr;
    QList<_MSB_EVENT> m_listMsbEvents;
    bool m_bModalRun = false;     // inside MsgBoxExec
    bool m_bAnswered = false;     // non-modal box answered, deletion pending

    static DlgLumoMsgBox* s_pDlgNoneblockTip;
    static std::map<int, DlgLumoMsgBox*> s_mapSinglePopup;
};
