#pragma once
// The meeting invitation dialog: the invitation text (inviter, subject, time,
// recurrence, link, number, password) shown as rich text and copied to the
// clipboard as plain text. The main window opens it for a scheduled meeting,
// the meeting room keeps one for the running meeting.

#include "Component/PlacedAsShown.h"

#include <QDialog>
#include <QPoint>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class WidgetMacTitle;

class MainUIMeetingShareDlg : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    explicit MainUIMeetingShareDlg(QWidget* parent = nullptr);

    // bInMeeting selects the in-meeting form of the text and its colours.
    void SetStyleSheetFile(const QString& qstrQss, bool bInMeeting);
    void SetInvitation(const QString& qstrText);
    void SetMeetingUrl(const QString& qstrLink, const QString& qstrColour);
    void SetMeetingNumber(const QString& qstrNumber);
    // "无" when empty.
    void SetMeetingPassword(const QString& qstrPassword);
    void SetMeetingTheme(const QString& qstrTheme);
    void SetMeeingCycle(const QString& qstrCycle);
    void SetMeetingStartTime(const QString& qstrTime);
    // Keeps the part after the first blank ("yyyy-MM-dd hh:mm" gives "hh:mm").
    void SetMeetingEndTime(const QString& qstrTime);
    // Sizes the dialog for a recurrence line, once.
    void InitDlg();
    void setShareContent();

    QString invitationText() const;

    // The link as it may appear in the text: only http and https links are
    // made clickable; anything else is shown as plain text.
    static bool isOpenableLink(const QString& qstrLink);

signals:
    void inviteMessageCopied();

public slots:
    void on_pbCopyMeetingInfo_clicked();
    void on_pbClose_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString linkParagraph(const QString& qstrStyle) const;

    QFrame* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pContent = nullptr;
    QPushButton* m_pCopy = nullptr;
    QPushButton* m_pClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;

    QString m_Invitation;
    QString m_MeetingUrl;
    QString m_urlColor = QStringLiteral("#2B2F37");
    QString m_MeetingNumber;
    QString m_MeetingPassword;
    QString m_MeetingTheme;
    QString m_qstrStart;
    QString m_qstrEnd;
    QString m_qstrCycle;
    bool m_IsInMeeting = false;
    bool m_bSized = false;
};
