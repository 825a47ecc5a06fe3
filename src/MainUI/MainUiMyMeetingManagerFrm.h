#pragma once
// The "我的会议" sub-page: the meeting lists and the detail pages of a past
// and of a scheduled meeting, one shown at a time.

#include "Common/MeetingDetailInfo.h"

#include <QWidget>

#include <cstdint>

class MainUiMeetingHistoryDetailWgt;
class MainUiMeetingMyMeetingFrm;
class MainUi_Meeting_ScheduleMeetingWgt;

class MainUiMyMeetingManagerFrm : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMyMeetingManagerFrm(QWidget* parent = nullptr);

    // Back to the lists.
    void ResetStatus(bool bReset);
    void IninFrame();

    MainUiMeetingMyMeetingFrm* listsFrm() const { return m_pLists; }
    MainUiMeetingHistoryDetailWgt* historyDetail() const { return m_pHistoryDetail; }
    MainUi_Meeting_ScheduleMeetingWgt* scheduleDetail() const { return m_pScheduleDetail; }

signals:
    void showGrayWindow();
    void hideGrayWindow();
    void JoinedMeeting(int msg, uintptr_t wParam);

public slots:
    void on_showHistoryDetail(MeetingDetailInfo& info);
    void on_backFromHistoryDetail(bool bResetStatus);
    void on_showScheduleDetail(int iId, bool bGetShortUrl);
    void on_backFromScheduleDetail(int iAppointID);
    void on_deleteFromScheduleDetail_click(int iId);

private:
    void onDeleteHistory(int iId);
    void onExportSummary(int iReload);

    MainUiMeetingMyMeetingFrm* m_pLists = nullptr;
    MainUiMeetingHistoryDetailWgt* m_pHistoryDetail = nullptr;
    MainUi_Meeting_ScheduleMeetingWgt* m_pScheduleDetail = nullptr;
};
