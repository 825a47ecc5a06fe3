/*
 * Shows one past meeting, filled by its owner through setters and answering through signals. Set
 * the customer id before the attendee names, because the buttons are arranged only from
 * SetAttendeeNames. Export and delete read the link and the id when they run, so both can be
 * renewed while the page is open.
 */
#pragma once
// The detail page of a past meeting: subject, times, type, attendee chips,
// and the two actions export the minutes and delete the meeting.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

class MainUiMeetingHistoryDetailWgt : public QWidget {
    Q_OBJECT
public:
    MainUiMeetingHistoryDetailWgt(QWidget* parent, int iId);
    ~MainUiMeetingHistoryDetailWgt() override;

    // Clears what is shown, not the ids or the link; set those anew for another meeting.
    void initDialog();
    void SetTitle(const QString& qstrTitle);
    void SetStartTime(const QString& qstrTime);
    void SetEndTime(const QString& qstrTime);
    void SetMeetingType(const QString& qstrType);
    void SetPassword(const QString& qstrPassword);
    void SetAttendeeCount(int iCount);
    // Rebuilds the chips and arranges the buttons for the current customer id.
    void SetAttendeeNames(const QList<QString>& names);
    void SetID(int iId) { m_iId = iId; }
    void SetCustomerId(int iId) { m_iCustomerId = iId; }
    // Stores the milliseconds and leaves the start label alone; the QString overload does the
    // reverse.
    void SetStartTime(long long llStartMs) { m_llStartTime = llStartMs; }
    // While the link is empty, slotExport shows a message instead of the file dialog.
    void SetUrl(const QString& qstrUrl) { m_qstrUrl = qstrUrl; }

    int GetID() const { return m_iId; }
    QString title() const { return m_qstrTitle; }
    // The notes folder under the documents directory, ending in "/".
    static QString NotesFolder();

    QPushButton* deleteButton() const { return m_pBtnDelete; }
    QPushButton* exportButton() const { return m_pBtnExport; }
    QScrollArea* chipArea() const { return m_pScrollArea; }
    QLabel* titleLabel() const { return m_pLabelTitle; }
    QLabel* attendeeCountLabel() const { return m_pLabelCount; }

signals:
    void myMeetingSignalBackFromHistoryDetail(bool bResetStatus);
    // Sent once the API has returned 0, with the id the page holds.
    void sigDeleteHistory(int iId);
    void myMeetingSignalExportSummary(int iReload);
    // Sent just before the delete confirmation opens; hideGrayWindow follows when it closes.
    void showGrayWindow();
    void hideGrayWindow();

public slots:
    void on_back();
    void on_pbBack_clicked();
    void slotExport();
    void slotDelete();

private:
    bool isOwnMeeting() const;
    void arrangeButtons();
    void deleteHisotory();

    QPushButton* m_pBtnBack = nullptr;
    QPushButton* m_pBtnHeading = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QLabel* m_pLabelStart = nullptr;
    QLabel* m_pLabelEnd = nullptr;
    QLabel* m_pLabelType = nullptr;
    QLabel* m_pLabelCount = nullptr;
    QLabel* m_pLabelPassword = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QPushButton* m_pBtnDelete = nullptr;
    QPushButton* m_pBtnExport = nullptr;

    int m_iId = 0;
    int m_iCustomerId = 0;
    int m_iAttendeeCount = 0;
    QString m_qstrTitle;
    QString m_qstrUrl;
    qint64 m_llStartTime = 0;
};
