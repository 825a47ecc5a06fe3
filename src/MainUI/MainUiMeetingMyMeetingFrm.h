#pragma once
// The page of the user's own meetings. So far it holds the past meetings:
// pulled page by page from the web interface, grouped by day under date
// headers, with a placeholder when there are none or loading failed.

#include "Common/MeetingDetailInfo.h"

#include <QString>
#include <QVector>
#include <QWidget>

class MainUIMeetingHistoryBlankWgt;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class MainUiMeetingMyMeetingFrm : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingMyMeetingFrm(QWidget* parent = nullptr);
    ~MainUiMeetingMyMeetingFrm() override;

    // The next page of past meetings ("0": the first), placed at the end.
    void PullHistoryList(bool bSync = true);
    void ResetStatus();
    // Past records dropped; the list is pulled again when next shown.
    void ResetHistoryList();
    void setMeetingHistoryShow(bool bShow);
    // Removes a deleted past meeting and a day header left without meetings.
    void DeleteHistory(int iId);

    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QWidget* historyContainer() const { return m_pHistoryContainer; }
    MainUIMeetingHistoryBlankWgt* blankPage() const { return m_pBlank; }
    QString historyCursor() const { return m_qstrHistoryStart; }
    int currentPage() const { return m_currentPage; }

signals:
    void myMeetingSignalShowHistoryDetail(MeetingDetailInfo& meetingInfo);

public slots:
    void on_meetingHistory_clicked(bool bChecked = true);
    void verticalScrollBarValueChanged(int iValue);
    void on_historyDetail_clicked(MeetingDetailInfo& info);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One past meeting as copied out of a page of the web interface.
    struct PastRecord {
        int id = 0;
        qint64 customerId = 0;
        QString starter;
        QString number;
        QString title;
        qint64 startMs = 0;
        qint64 endMs = 0;
        bool audio = false;
        QString link;
        QList<QString> names;
    };

    void newHistoryContainer();
    void showBlank(bool bEmpty);
    void updateHistoryList();
    void clearHistoryList();

    QPushButton* m_pHistoryButton = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pHistoryContainer = nullptr;
    QVBoxLayout* m_pHistoryLayout = nullptr;
    MainUIMeetingHistoryBlankWgt* m_pBlank = nullptr;
    QVector<PastRecord> m_vecHistory;
    QString m_qstrHistoryStart = QStringLiteral("0");
    bool m_bHistoryEnd = false;
    int m_iPlaced = 0;
    int m_currentPage = 0;
    QString m_qstrLastDate;
    bool m_bPulling = false;
};
