#pragma once
// The meeting invitation dialog: the invitation text built from its parts.
// Its full look comes with the invitation work.

#include <QDialog>
#include <QString>

class QLabel;

class MainUIMeetingShareDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUIMeetingShareDlg(QWidget* parent = nullptr);

    void SetStyleSheetFile(const QString& qstrQss, bool bUnused);
    void SetInvitation(const QString& qstrText);
    void SetMeetingUrl(const QString& qstrLink, const QString& qstrColour);
    void SetMeetingNumber(const QString& qstrNumber);
    // "无" when empty.
    void SetMeetingPassword(const QString& qstrPassword);
    void SetMeetingTheme(const QString& qstrTheme);
    void SetMeeingCycle(const QString& qstrCycle);
    void SetMeetingStartTime(const QString& qstrTime);
    void SetMeetingEndTime(const QString& qstrTime);
    void InitDlg();

    QString invitationText() const;

private:
    void rebuild();

    QLabel* m_pLabelText = nullptr;
    QString m_qstrInvitation;
    QString m_qstrUrl;
    QString m_qstrNumber;
    QString m_qstrPassword;
    QString m_qstrTheme;
    QString m_qstrCycle;
    QString m_qstrStart;
    QString m_qstrEnd;
};
