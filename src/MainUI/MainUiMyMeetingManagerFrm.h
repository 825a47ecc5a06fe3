#pragma once
// The "我的会议" sub-page: the meeting lists, the detail pages of a past and
// of a scheduled meeting, the change form and the occurrences of a
// recurring meeting, one shown at a time.

#include "Common/MeetingDetailInfo.h"

#include <QWidget>

#include <cstdint>

struct AppointmentInfoAll;
class MainUiMeetingAppointMeeting;
class MainUiMeetingHistoryDetailWgt;
class MeetingCycleWgt;
class MainUiMeetingMyMeetingFrm;
class MainUi_Meeting_ScheduleMeetingWgt;

class MainUiMyMeetingManagerFrm : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMyMeetingManagerFrm(QWidget* parent = nullptr);

    // true: the lists' ResetStatus2, false: their ResetStatus.
    void ResetStatus(bool bReset);
    // The lists shown, every other page hidden.
    void IninFrame();
    // Hides the four other pages, and the lists too when bHideList.
    void HideAllFrame(bool bHideList);
    void updatePlanOrHistortyMeeting();
    // A meeting was just scheduled.
    void HandleApointSuccess();

    MainUiMeetingMyMeetingFrm* listsFrm() const { return m_pLists; }
    // The four other pages are built, hidden, on their first use.
    MainUiMeetingHistoryDetailWgt* historyDetail();
    MainUi_Meeting_ScheduleMeetingWgt* scheduleDetail();
    MainUiMeetingAppointMeeting* changeForm();
    MeetingCycleWgt* cyclePage();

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
    void on_updateFromScheduleDetail_click(int iId, AppointmentInfoAll* pAppoint);
    void on_initMeetingDetail(int iMsg, uintptr_t wParam, uintptr_t lParam);
    void on_showMeetingCycle(QString qstrTheme, QString qstrCycle, int64_t llEndTime, QString qstrId,
                             int64_t llStartTime);
    void on_backFromMeetignCycle();
    void on_JoinedMeeting(int iMsg, uintptr_t wParam);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A page of the frame, hidden and covering it.
    template <class Page>
    Page* placed(Page* page);
    void onDeleteHistory(int iId);
    void onExportSummary(int iReload);

    MainUiMeetingMyMeetingFrm* m_pLists = nullptr;
    MainUiMeetingHistoryDetailWgt* m_pHistoryDetail = nullptr;
    MainUi_Meeting_ScheduleMeetingWgt* m_pScheduleDetail = nullptr;
    MainUiMeetingAppointMeeting* m_pChangeForm = nullptr;
    MeetingCycleWgt* m_pCycle = nullptr;
};
