#pragma once
// The page of the user's own meetings: two tabs over one scroll area, the
// planned meetings ("待参会") and the past ones ("历史会议"). The first page
// of a list is pulled at once from the web interface, later pages are asked
// of the signalling library when the list is scrolled to its end.

#include "Common/MeetingDetailInfo.h"
#include "MainUI/PageRequests.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>

struct AppointmentInfoAll;
struct AppointmentOverview;
struct AttendListInfo;
struct MeetingHistoryInfo;
struct MeetingHistoryItem;
class MainUIMeetingHistoryBlankWgt;
class MainUIMeetingToAttendBlankWgt;
class MainUiMeetingPlannedWgt;
class QFrame;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class MainUiMeetingMyMeetingFrm : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingMyMeetingFrm(QWidget* parent = nullptr);
    ~MainUiMeetingMyMeetingFrm() override;

    // How often an "ask again" answer of the first planned page is retried,
    // and the wait before the first retry (doubled for each further one).
    static constexpr int kAskAgainRetries = 3;
    static constexpr int kAskAgainBackoffMs = 100;
    // More entries than this in one page, or attendees in one past meeting,
    // are not read.
    static constexpr int kMaxPageEntries = 1000;
    static constexpr int kMaxAttendees = 10000;
    // How long an asked-for later page may take before the request is given
    // up and the list may be paged again (tests shorten it).
    static inline int s_iPageAnswerMs = 10000;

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
    using AppointMap = std::map<int, std::unique_ptr<AppointmentInfoAll>>;

    // Readers of the library's pages, pure so they can be checked alone.
    // copyPage copies at most kMaxPageEntries meetings with at most
    // kMaxAttendees names each; storeAppointments keeps at most
    // kMaxPageEntries entries with a usable id and tells whether one is new.
    static QVector<PastRecord> copyPage(const MeetingHistoryInfo& page);
    static bool storeAppointments(const AttendListInfo& page, AppointMap& into);
    // A planned meeting of a series: it has both a series id and its text.
    static bool isRecurring(const AppointmentInfoAll& record);

    void PullAppointList(bool bSync);
    void PullHistoryList(bool bSync);
    void updatePlanOrHistortyMeeting(bool bHistory);
    void ResetStatus();
    void ResetStatus2();
    // The signed-in account left: its lists, cursors and open requests go.
    void ForgetAccount();
    // Past records dropped; the list is pulled again when next shown.
    void ResetHistoryList();
    void setMeetingHistoryShow(bool bShow);
    void HandleAddPlantAppoint();
    void clearAppointList();
    void clearHistoryList();

    AppointmentInfoAll* GetAppointAttendV2(int iId) const;
    void DeletePlantAppoint(int iId);
    // Refills the planned item of that id from its record and shows the lists.
    void UpdatePlantAppoint(int iId);
    // Removes a deleted past meeting and a day header left without meetings.
    void DeleteHistory(int iId);
    bool IsItemNeedShowDateTitle(int iIndex, long long llStartMs) const;
    void UpdateItemByAttend(MainUiMeetingPlannedWgt* pItem, const AppointmentInfoAll* pRecord, bool bCreator,
                            bool bShowDateTitle);

    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QPushButton* plannedButton() const { return m_pPlannedButton; }
    QPushButton* historyButton() const { return m_pHistoryButton; }
    QWidget* historyContainer() const { return m_pHistoryContainer; }
    QWidget* plannedContainer() const { return m_pPlannedContainer; }
    MainUIMeetingHistoryBlankWgt* blankPage() const { return m_pHistoryBlank; }
    MainUIMeetingToAttendBlankWgt* toAttendBlankPage() const { return m_pPlannedBlank; }
    QList<MainUiMeetingPlannedWgt*> plannedItems() const;
    QString historyCursor() const { return m_qstrHistoryStart; }
    QString appointCursor() const { return m_qstrAppointStart; }
    int currentPage() const { return m_currentPage; }
    int plannedRecordCount() const { return int(m_mapAppoint.size()); }
    int historyRecordCount() const { return m_vecHistory.size(); }

signals:
    void myMeetingSignalShowHistoryDetail(MeetingDetailInfo& meetingInfo);
    void myMeetingSignalShowScheduleDetail(int id, bool bGetShortUrl);
    void myMeetingSignalJoinedMeeting(int msg, uintptr_t wParam);

public slots:
    void on_plannedMeeting_clicked(bool bChecked = true);
    void on_meetingHistory_clicked(bool bChecked = true);
    void on_initHistoryList(int msg, uintptr_t wParam, uintptr_t lParam);
    void verticalScrollBarValueChanged(int iValue);
    void on_scheduleDetail_clicked(int iId);
    void on_historyDetail_clicked(MeetingDetailInfo& info);

protected:
    void showEvent(QShowEvent* event) override;

private:

    void onPlannedTabClicked(bool bChecked);
    void onHistoryTabClicked(bool bChecked);
    void onMeetingNotStartOrEnd(bool bAppoint);
    void onAppointNotExist();
    void onEndMeeting(int iCode, const QString& qstrText);

    void tryFirstAppointPage(int iAttempt);
    void onAppointRepull(int iRet, AppointMap records);
    void onHistoryRepull(int iRet, const QString& qstrStart, QVector<PastRecord> records);
    void askAppointPage(const QString& qstrCursor);
    void askHistoryPage(const QString& qstrCursor);
    void deliverHistoryPage(const MeetingHistoryInfo* pPage, int iRet, bool bFirst);
    void deliverAppointPage(const AttendListInfo* pPage, int iRet, bool bFirst);
    void handleHistoryPage(const MeetingHistoryInfo* pPage, int iRet, bool bFirst);
    void handleAppointPage(const AttendListInfo* pPage, int iRet, bool bFirst);

    void takeContent();
    void newPlannedContainer(bool bLimitWidth);
    void newHistoryContainer();
    void showPlannedBlank(bool bEmpty);
    void showHistoryBlank(bool bEmpty);
    void rebuildPlanned();
    void rebuildHistory();
    void updatePlantList();
    void updateHistoryList();
    void removeAppointItem(int iId, const char* szLog);

    QPushButton* m_pPlannedButton = nullptr;
    QPushButton* m_pHistoryButton = nullptr;
    QFrame* m_pPlannedLine = nullptr;
    QFrame* m_pHistoryLine = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pPlannedContainer = nullptr;
    QVBoxLayout* m_pPlannedLayout = nullptr;
    QWidget* m_pHistoryContainer = nullptr;
    QVBoxLayout* m_pHistoryLayout = nullptr;
    MainUIMeetingHistoryBlankWgt* m_pHistoryBlank = nullptr;
    MainUIMeetingToAttendBlankWgt* m_pPlannedBlank = nullptr;

    int m_currentPage = 0;
    QString m_qstrHistoryStart = QStringLiteral("0");
    QString m_qstrAppointStart = QStringLiteral("0");
    int m_iPlaced = 0;
    QString m_qstrLastDate;
    AppointMap m_mapAppoint;
    QVector<PastRecord> m_vecHistory;

    // One request in flight per list; a list whose last page brought
    // nothing new asks no more until it is pulled from its start again.
    PageRequests m_appointRequests;
    PageRequests m_historyRequests;
    bool m_bAppointEnd = false;
    bool m_bHistoryEnd = false;
    int m_iAppointGeneration = 0;
};
