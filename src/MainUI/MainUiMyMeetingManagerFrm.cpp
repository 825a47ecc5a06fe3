/*
 * Shows the five pages of the meeting area one at a time, all laid over the same rectangle. The
 * lists exist from construction; the getters build the other four on first use, so code that only
 * hides or resizes pages tests the pointers for null. Opening one of those four hides the rest,
 * fills the page, then shows and raises it. The pages answer with signals, which lead back to the
 * lists, on to the change form or out to the owner.
 */
#include "MainUI/MainUiMyMeetingManagerFrm.h"

#include "Common/LibraryMessages.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "MainUI/MeetingCycleWgt.h"
#include "QGlobalDataSignals.h"
#include "Common/Toast.h"
#include "SDKSignal.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelMeetingTypes.h"
#include "ZelSignalListener.h"

#include <QDebug>

#include <QLocale>
#include <QResizeEvent>

namespace {
const QString kTipIcon = QStringLiteral(":/Image/video/tishi_2x.png");
} // namespace

MainUiMyMeetingManagerFrm::MainUiMyMeetingManagerFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMyMeetingManagerFrm"));
    resize(646, 534);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MainUiMyMeetingManagerFrm {border: none; background: #FFFFFF;}"));
    m_pLists = new MainUiMeetingMyMeetingFrm(this);

    LibraryMessages::subscribe(this, &MainUiMyMeetingManagerFrm::on_initMeetingDetail);
    // Both signals come from a global object, so they can be connected before the cycle page
    // exists; on_showMeetingCycle builds it on demand.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigShowMeetingCycle, this,
            &MainUiMyMeetingManagerFrm::on_showMeetingCycle);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigBackFromMeetingCycle, this,
            &MainUiMyMeetingManagerFrm::on_backFromMeetignCycle);
    connect(m_pLists, &MainUiMeetingMyMeetingFrm::myMeetingSignalShowScheduleDetail, this,
            &MainUiMyMeetingManagerFrm::on_showScheduleDetail);
    connect(m_pLists, &MainUiMeetingMyMeetingFrm::myMeetingSignalShowHistoryDetail, this,
            &MainUiMyMeetingManagerFrm::on_showHistoryDetail);
}

template <class Page>
Page* MainUiMyMeetingManagerFrm::placed(Page* page)
{
    // Hidden explicitly, because showing a parent also shows the children that were not. The
    // geometry is taken now since resizeEvent skips pages that do not exist yet: in an 800 x 600
    // frame the page starts at 0, 0, 800, 600.
    page->hide();
    page->setGeometry(rect());
    return page;
}

MainUiMeetingHistoryDetailWgt* MainUiMyMeetingManagerFrm::historyDetail()
{
    // The early return also guards the connects below: repeating them on a later call would run
    // each slot twice per signal.
    if (m_pHistoryDetail)
        return m_pHistoryDetail;
    m_pHistoryDetail = placed(new MainUiMeetingHistoryDetailWgt(this, 0));
    connect(m_pHistoryDetail, &MainUiMeetingHistoryDetailWgt::myMeetingSignalBackFromHistoryDetail, this,
            &MainUiMyMeetingManagerFrm::on_backFromHistoryDetail);
    connect(m_pHistoryDetail, &MainUiMeetingHistoryDetailWgt::sigDeleteHistory, this,
            &MainUiMyMeetingManagerFrm::onDeleteHistory);
    connect(m_pHistoryDetail, &MainUiMeetingHistoryDetailWgt::myMeetingSignalExportSummary, this,
            &MainUiMyMeetingManagerFrm::onExportSummary);
    connect(m_pHistoryDetail, &MainUiMeetingHistoryDetailWgt::showGrayWindow, this,
            &MainUiMyMeetingManagerFrm::showGrayWindow);
    connect(m_pHistoryDetail, &MainUiMeetingHistoryDetailWgt::hideGrayWindow, this,
            &MainUiMyMeetingManagerFrm::hideGrayWindow);
    return m_pHistoryDetail;
}

MainUi_Meeting_ScheduleMeetingWgt* MainUiMyMeetingManagerFrm::scheduleDetail()
{
    if (m_pScheduleDetail)
        return m_pScheduleDetail;
    m_pScheduleDetail = placed(new MainUi_Meeting_ScheduleMeetingWgt(this, 0));
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::sigScheduleMeetingSignalUpdate, this,
            &MainUiMyMeetingManagerFrm::on_updateFromScheduleDetail_click);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalStart, this,
            &MainUiMyMeetingManagerFrm::on_JoinedMeeting);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalBack, this,
            &MainUiMyMeetingManagerFrm::on_backFromScheduleDetail);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalCancel, this,
            &MainUiMyMeetingManagerFrm::on_deleteFromScheduleDetail_click);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::showGrayWindow, this,
            &MainUiMyMeetingManagerFrm::showGrayWindow);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::hideGrayWindow, this,
            &MainUiMyMeetingManagerFrm::hideGrayWindow);
    connect(SDKSignal::Get(), &SDKSignal::sigMeetingNotStartOrEnd, m_pScheduleDetail, &QWidget::hide);
    return m_pScheduleDetail;
}

MainUiMeetingAppointMeeting* MainUiMyMeetingManagerFrm::changeForm()
{
    if (m_pChangeForm)
        return m_pChangeForm;
    m_pChangeForm = placed(new MainUiMeetingAppointMeeting(this));
    // Leaving the form goes through on_showScheduleDetail, so the detail page is filled from a new
    // fetch and not from the record handed to the form.
    connect(m_pChangeForm, &MainUiMeetingAppointMeeting::sigReturnAppointPlantDetailed, this,
            &MainUiMyMeetingManagerFrm::on_showScheduleDetail);
    return m_pChangeForm;
}

MeetingCycleWgt* MainUiMyMeetingManagerFrm::cyclePage()
{
    if (!m_pCycle)
        m_pCycle = placed(new MeetingCycleWgt(this));
    return m_pCycle;
}

void MainUiMyMeetingManagerFrm::resizeEvent(QResizeEvent* event)
{
    qInfo() << "[APP]MainUiMyMeetingManagerFrm::resizeEvent";
    const QRect area(0, 0, event->size().width(), event->size().height());
    // Hidden pages are resized too, so a later show finds them at the right size. The casts give
    // the braced list a single element type.
    for (QWidget* page : {static_cast<QWidget*>(m_pLists), static_cast<QWidget*>(m_pHistoryDetail),
                          static_cast<QWidget*>(m_pScheduleDetail), static_cast<QWidget*>(m_pChangeForm),
                          static_cast<QWidget*>(m_pCycle)})
        if (page)
            page->setGeometry(area);
    QWidget::resizeEvent(event);
}

void MainUiMyMeetingManagerFrm::IninFrame()
{
    qInfo() << "[APP]MainUiMyMeetingManagerFrm::IninFrame";
    HideAllFrame(false);
    m_pLists->show();
}

// Reads the members and not the getters, which would build pages just to hide them. With bHideList
// false the lists stay as they were, shown or hidden; callers that need them visible call show
// themselves.
void MainUiMyMeetingManagerFrm::HideAllFrame(bool bHideList)
{
    // A page not built yet is hidden already.
    for (QWidget* page : {static_cast<QWidget*>(m_pHistoryDetail), static_cast<QWidget*>(m_pScheduleDetail),
                          static_cast<QWidget*>(m_pChangeForm), static_cast<QWidget*>(m_pCycle)})
        if (page)
            page->hide();
    if (bHideList)
        m_pLists->hide();
}

void MainUiMyMeetingManagerFrm::ResetStatus(bool bReset)
{
    if (bReset)
        m_pLists->ResetStatus2();
    else
        m_pLists->ResetStatus();
}

void MainUiMyMeetingManagerFrm::updatePlanOrHistortyMeeting() { m_pLists->updatePlanOrHistortyMeeting(false); }

void MainUiMyMeetingManagerFrm::HandleApointSuccess()
{
    HideAllFrame(false);
    m_pLists->show();
    m_pLists->HandleAddPlantAppoint();
}

void MainUiMyMeetingManagerFrm::on_updateFromScheduleDetail_click(int iId, AppointmentInfoAll* pAppoint)
{
    HideAllFrame(true);
    MainUiMeetingAppointMeeting* form = changeForm();
    form->setAppointModify(iId, pAppoint);
    form->show();
    form->raise();
}

void MainUiMyMeetingManagerFrm::on_initMeetingDetail(int iMsg, uintptr_t, uintptr_t)
{
    // Other messages are dropped, and so is a cancellation that arrives while the frame is not
    // visible: neither the new pull nor the tip happens then.
    if (iMsg != WM_APPOINTMENT_CANCELLED || !isVisible())
        return;
    HideAllFrame(false);
    m_pLists->show();
    m_pLists->PullAppointList(true);
    Toast::showTip(QStringLiteral("取消成功"), nullptr, kTipIcon, 3000);
}

void MainUiMyMeetingManagerFrm::on_showMeetingCycle(QString qstrTheme, QString qstrCycle, int64_t llEndTime,
                                                    QString qstrId, int64_t llStartTime)
{
    qInfo() << "id:" << qstrId;
    HideAllFrame(true);
    MeetingCycleWgt* cycle = cyclePage();
    cycle->resetPage();
    cycle->queryRelateInfo(qstrTheme, qstrCycle, llEndTime, qstrId, llStartTime, false);
    cycle->show();
    cycle->raise();
}

void MainUiMyMeetingManagerFrm::on_backFromMeetignCycle()
{
    qInfo() << "on_backFromMeetignCycle";
    HideAllFrame(false);
    m_pLists->hide();
    // The getter makes sure the page exists, which lets the next line use the member. Nothing is
    // loaded again: the page keeps what on_showScheduleDetail last put there.
    scheduleDetail()->show();
    m_pScheduleDetail->raise();
}

void MainUiMyMeetingManagerFrm::on_JoinedMeeting(int iMsg, uintptr_t wParam) { emit JoinedMeeting(iMsg, wParam); }

void MainUiMyMeetingManagerFrm::on_showHistoryDetail(MeetingDetailInfo& info)
{
    HideAllFrame(true);
    MainUiMeetingHistoryDetailWgt* detail = historyDetail();
    detail->initDialog();
    detail->SetID(info.GetAppointmentId());
    detail->SetCustomerId(info.GetCustomerId());
    detail->SetTitle(info.GetTitle());
    const QLocale locale;
    detail->SetStartTime(locale.toString(info.m_dtStartTime, QStringLiteral("yyyy年MM月dd日 hh:mm")));
    detail->SetEndTime(locale.toString(info.m_dtEndTime, QStringLiteral("yyyy年MM月dd日 hh:mm")));
    detail->SetMeetingType(info.GetType());
    detail->SetPassword(info.GetPassword());
    detail->SetAttendeeCount(info.GetCount());
    detail->SetAttendeeNames(info.GetNames());
    detail->SetUrl(info.GetUrl());
    // A second overload: the earlier call passes the formatted text, this one the raw start value.
    // Removing either leaves the page with only one of the two forms.
    detail->SetStartTime(info.m_llStartTime);
    detail->show();
    detail->raise();
}

void MainUiMyMeetingManagerFrm::on_backFromHistoryDetail(bool bResetStatus)
{
    HideAllFrame(false);
    // The reset is optional, but the history view is selected in both cases, so the user returns
    // to the side the detail page was opened from.
    if (bResetStatus)
        m_pLists->ResetHistoryList();
    m_pLists->setMeetingHistoryShow(true);
    m_pLists->show();
}

void MainUiMyMeetingManagerFrm::onDeleteHistory(int iId)
{
    HideAllFrame(false);
    m_pLists->DeleteHistory(iId);
}

void MainUiMyMeetingManagerFrm::onExportSummary(int)
{
    // Pulled again from the start; the answer reaches the lists through the
    // listener.
    m_pLists->ResetHistoryList();
    CZelSignalHelper::GetInstance()->GetHistoryInfoApi("0", 0);
}

// Both exits come before HideAllFrame, so an id the lists do not know, or a failed fetch, leaves
// the current page on screen. The first returns silently, the second shows a tip.
void MainUiMyMeetingManagerFrm::on_showScheduleDetail(int iId, bool bGetShortUrl)
{
    qInfo() << "[APP]on_showScheduleDetail, iAppointmentID:" << iId << ",bGetShortUrl:"
            << (bGetShortUrl ? "true" : "false");
    AppointmentInfoAll* record = m_pLists->GetAppointAttendV2(iId);
    if (!record)
        return;
    AppointmentInfoV2 detail;
    // Zero means success. 10207 has its own text, saying that the meeting does not exist; other
    // codes share the general request to try again.
    const int rc = MeetingApi_GetAppointInfoByUnicodeV2(record->appointment_code, &detail, nullptr);
    if (rc != 0) {
        Toast::showTip(rc == 10207 ? QStringLiteral("会议不存在") : QStringLiteral("获取会议数据失败，请重试"), nullptr,
                       QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
        return;
    }
    // Written into the record itself, because isRecurring and SetAppointInfo below are given the
    // record and not the local detail.
    record->detail = detail;
    HideAllFrame(true);
    MainUi_Meeting_ScheduleMeetingWgt* page = scheduleDetail();
    page->initDialog();
    // Converts at most 2048 bytes: a text of 3000 bytes is cut to 2048, one of 100 is taken whole.
    page->SetCycleInfo(QString::fromUtf8(detail.recurrence_text.data(), int(std::min<size_t>(detail.recurrence_text.size(), 2048))),
                       detail.recurrence_id, detail.recurrence_end_time,
                       MainUiMeetingMyMeetingFrm::isRecurring(*record));
    // The second argument is true only when the caller asked for a short URL and the fetched
    // detail has no meeting_url; with a URL present, a request of true becomes false.
    if (page->SetAppointInfo(record, bGetShortUrl && detail.meeting_url.empty())) {
        page->setMeetingLink(QString::fromUtf8(detail.meeting_url.data(), int(std::min<size_t>(detail.meeting_url.size(), 2048))));
        page->show();
        page->raise();
    }
}

void MainUiMyMeetingManagerFrm::on_backFromScheduleDetail(int iAppointID)
{
    HideAllFrame(false);
    m_pLists->UpdatePlantAppoint(iAppointID);
    m_pLists->show();
}

void MainUiMyMeetingManagerFrm::on_deleteFromScheduleDetail_click(int iId)
{
    // The request goes first. On failure the detail page stays open and the row stays listed, so
    // the list does not lose a meeting that was not cancelled.
    if (!CZelSignalHelper::GetInstance()->DeleteAppointment(iId)) {
        Toast::showTip(QStringLiteral("取消失败"), nullptr, kTipIcon, 3000);
        return;
    }
    HideAllFrame(false);
    m_pLists->DeletePlantAppoint(iId);
    Toast::showTip(QStringLiteral("取消成功"), nullptr, kTipIcon, 3000);
}
