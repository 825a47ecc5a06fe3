#pragma once
// The meeting-room message box: a non-modal question with a tag. Its answer
// goes to the whole program as QGlobalData::sigEndDlgMessage(end type, tag);
// every window that raised a question connects its own slot to that signal
// and acts only on its own tags. Four shared boxes exist, created by the
// first raiser that needs one and kept for the whole run.

#include "ZelMeetingTypes.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>

namespace Ui {
class QDlgMessageBox;
}
class QPushButton;
class WidgetMacTitle;

// How a question was answered: the first argument of sigEndDlgMessage.
enum MsgBoxEndType {
    MsgBoxEnd_Accept = 0,   // OK
    MsgBoxEnd_Cancel = 1,   // Cancel; closing every question but the notices below
    MsgBoxEnd_Close = 2,    // closing the join notices 17, 18, 22 and 23
};

// Which question it was: the second argument of sigEndDlgMessage.
enum MsgDlgBoxType {
    MsgDlgBox_Tip = 0,
    MsgDlgBox_RecordDiskFull = 2,
    MsgDlgBox_ApplyShare = 5,
    MsgDlgBox_NoAudioDevice = 6,
    MsgDlgBox_NoCamera = 7,
    MsgDlgBox_ApplySpeak = 9,
    MsgDlgBox_MeetingRoomDlg_EndMeeting = 10,
    MsgDlgBox_MeetingRoomDlg_HostEndMeeting = 11,
    MsgDlgBox_ApplyRecord = 12,
    MsgDlgBox_InviteSpeak = 14,
    MsgDlgBox_ClearJoinHistory = 16,
    MsgDlgBox_SwitchNetAccount = 17,
    MsgDlgBox_ExternalMeetingNotice = 18,
    MsgDlgBox_JoinNorvaneMeeting = 19,
    MsgDlgBox_JoinInternalMeeting = 20,
    MsgDlgBox_JoinInternalMeetingToLogin = 21,
    MsgDlgBox_SwitchNetAccountShareCode = 22,
    MsgDlgBox_ExternalMeetingNoticeShareCode = 23,
    MsgDlgBox_IsEndOtherShare = 24,
    MsgDlgBox_EndOtherShare = 25,
    MsgDlgBox_ScreenRecordDenied = 27,
    MsgDlgBox_CameraDenied = 28,
    MsgDlgBox_MicrophoneDenied = 29,
    MsgDlgBox_SignalOpenAllCamera = 30,
    MsgDlgBox_HostOpenMic = 34,
    MsgDlgBox_RestartMeeting = 36,
};

class QDlgMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit QDlgMessageBox(QWidget* parent = nullptr);
    ~QDlgMessageBox() override;

    // s_pInst, created when needed, set to centre on pParentWgt and styled.
    static QDlgMessageBox* GetInstance(QWidget* pParentWgt, bool bUIStyle);
    // The end type that closing (close button, red dot, Escape) gives for a tag.
    static int CloseEndType(int iMsgTag);

    // true: colours of the active palette; false: the fixed light look.
    void setUIStyle(bool bUIStyle);
    // Fills the box, shows each button whose text is not empty, shows it
    // centred on the meeting room or main window.
    void setMessage(QString qstrMsg, int iMsgTag, QString qstrOK, QString qstrCancel, QString qstrTitle);
    // One OK button, the title "提示", centred on m_pParentWgt. The bool has no effect.
    void setMessage2(QString qstrMsg, int iMsgTag, QString qstrOK, bool bUnused = false);
    // Centred on the screen.
    void CustomizeDialog(QString qstrMsg, QString qstrOK, QString qstrCancel, int iMsgTag, QString qstrTitle);
    // Centred on m_pParentWgt (the screen when none is set).
    void CustomizeDialogInParentCenter(QString qstrMsg, QString qstrOK, QString qstrCancel, int iMsgTag,
                                       QString qstrTitle);
    // Centred on the screen, one OK button.
    void CustomizeDialog2(QString qstrMsg, QString qstrOK, int iMsgTag, QString qstrTitle);
    void showInParentCenter();
    void reposBtn();
    // The OK button the user presses.
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;

    // The answers. Plain functions, not slots: they are connected explicitly,
    // so the form's connection by name must not find them. The application
    // manager calls on_pushButtonClose_clicked to withdraw its question.
    void on_pushButtonClose_clicked();
    void on_pushButtonOK_clicked();
    void on_pushButtonCancel_clicked();

    int m_iMsgTag = 0;
    QString m_qstrMsgData;            // raiser's text, read back by its handler
    void* m_pUserData = nullptr;      // raiser's record; its handler deletes it
    CCustomerInfo m_customerInfo;     // attendee of a host's request
    QPointer<QWidget> m_pParentWgt;   // the window to centre on; may die while the box lives

    static QDlgMessageBox* s_pInst;
    static QDlgMessageBox* s_pInst2;
    static QDlgMessageBox* s_pInst3;
    static QDlgMessageBox* s_pInst4;

public slots:
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);
    // Shows the box and centres it on the meeting room, else the main window.
    void showNormal();
    // Escape and close requests end the question as the close button does,
    // so that its raiser is never left waiting.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Hides the box, then broadcasts the answer: a handler may raise its
    // next question on this same box.
    void endQuestion(int iEndType);
    // Disconnects every connection from the box's widget and dialog signals.
    void dropRaiserConnections();
    void centerOnParentOrScreen(bool bHasParent, const QPoint& ptParentCenter);

    Ui::QDlgMessageBox* ui = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
};
