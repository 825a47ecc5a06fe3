#include "MainUI/MainUiMyMeetingManagerFrm.h"

#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "Common/Toast.h"
#include "SDKSignal.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"
#include "ZelMeetingTypes.h"

#include <QDebug>

#include <QLocale>
#include <QVBoxLayout>

MainUiMyMeetingManagerFrm::MainUiMyMeetingManagerFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMyMeetingManagerFrm"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLists = new MainUiMeetingMyMeetingFrm(this);
    m_pHistoryDetail = new MainUiMeetingHistoryDetailWgt(this, 0);
    layout->addWidget(m_pLists);
    layout->addWidget(m_pHistoryDetail);
    m_pHistoryDetail->hide();
    m_pScheduleDetail = new MainUi_Meeting_ScheduleMeetingWgt(this, 0);
    layout->addWidget(m_pScheduleDetail);
    m_pScheduleDetail->hide();

    connect(m_pLists, &MainUiMeetingMyMeetingFrm::myMeetingSignalShowScheduleDetail, this,
            &MainUiMyMeetingManagerFrm::on_showScheduleDetail);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalBack, this,
            &MainUiMyMeetingManagerFrm::on_backFromScheduleDetail);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::scheduleMeetingSignalCancel, this,
            &MainUiMyMeetingManagerFrm::on_deleteFromScheduleDetail_click);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::showGrayWindow, this,
            &MainUiMyMeetingManagerFrm::showGrayWindow);
    connect(m_pScheduleDetail, &MainUi_Meeting_ScheduleMeetingWgt::hideGrayWindow, this,
            &MainUiMyMeetingManagerFrm::hideGrayWindow);
    connect(SDKSignal::Get(), &SDKSignal::sigMeetingNotStartOrEnd, m_pScheduleDetail, &QWidget::hide);

    connect(m_pLists, &MainUiMeetingMyMeetingFrm::myMeetingSignalShowHistoryDetail, this,
            &MainUiMyMeetingManagerFrm::on_showHistoryDetail);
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
}

void MainUiMyMeetingManagerFrm::IninFrame()
{
    on_backFromHistoryDetail(false);
}

void MainUiMyMeetingManagerFrm::ResetStatus(bool)
{
    m_pHistoryDetail->hide();
    m_pScheduleDetail->hide();
    m_pLists->ResetStatus();
    m_pLists->show();
}

void MainUiMyMeetingManagerFrm::on_showHistoryDetail(MeetingDetailInfo& info)
{
    m_pLists->hide();
    m_pScheduleDetail->hide();
    MainUiMeetingHistoryDetailWgt* detail = m_pHistoryDetail;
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
    detail->SetStartTime(info.m_llStartTime);
    detail->show();
    detail->raise();
}

void MainUiMyMeetingManagerFrm::on_backFromHistoryDetail(bool bResetStatus)
{
    m_pHistoryDetail->hide();
    m_pScheduleDetail->hide();
    if (bResetStatus)
        m_pLists->ResetHistoryList();
    m_pLists->setMeetingHistoryShow(true);
    m_pLists->show();
}

void MainUiMyMeetingManagerFrm::onDeleteHistory(int iId)
{
    m_pHistoryDetail->hide();
    m_pLists->DeleteHistory(iId);
}

void MainUiMyMeetingManagerFrm::onExportSummary(int)
{
    // The minutes are not ready yet: the list is pulled afresh on its next show.
    m_pLists->ResetHistoryList();
}

void MainUiMyMeetingManagerFrm::on_showScheduleDetail(int iId, bool bGetShortUrl)
{
    qInfo() << "[APP]on_showScheduleDetail, iAppointmentID:" << iId << ",bGetShortUrl:"
            << (bGetShortUrl ? "true" : "false");
    AppointmentInfoAll* record = m_pLists->GetAppointAttendV2(iId);
    if (!record)
        return;
    AppointmentInfoV2 detail;
    const int rc = MeetingApi_GetAppointInfoByUnicodeV2(record->appointment_code, &detail, nullptr);
    if (rc != 0) {
        Toast::showTip(rc == 10207 ? QStringLiteral("会议不存在") : QStringLiteral("获取会议数据失败，请重试"), nullptr,
                       QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
        return;
    }
    record->detail = detail;
    m_pLists->hide();
    m_pHistoryDetail->hide();
    MainUi_Meeting_ScheduleMeetingWgt* page = m_pScheduleDetail;
    page->initDialog();
    page->SetCycleInfo(QString::fromUtf8(detail.recurrence_text.data(), int(std::min<size_t>(detail.recurrence_text.size(), 2048))),
                       detail.recurrence_id, detail.recurrence_end_time,
                       !record->recurrence_id.empty() && !record->recurrence_text.empty());
    if (page->SetAppointInfo(record, bGetShortUrl && detail.meeting_url.empty())) {
        page->setMeetingLink(QString::fromUtf8(detail.meeting_url.data(), int(std::min<size_t>(detail.meeting_url.size(), 2048))));
        page->show();
        page->raise();
    }
}

void MainUiMyMeetingManagerFrm::on_backFromScheduleDetail(int iAppointID)
{
    m_pHistoryDetail->hide();
    m_pScheduleDetail->hide();
    m_pLists->UpdatePlantAppoint(iAppointID);
    m_pLists->show();
}

void MainUiMyMeetingManagerFrm::on_deleteFromScheduleDetail_click(int iId)
{
    const QString icon = QStringLiteral(":/Image/video/tishi_2x.png");
    if (!CZelSignalHelper::GetInstance()->DeleteAppointment(iId)) {
        Toast::showTip(QStringLiteral("取消失败"), nullptr, icon, 3000);
        return;
    }
    m_pHistoryDetail->hide();
    m_pScheduleDetail->hide();
    m_pLists->DeletePlantAppoint(iId);
    Toast::showTip(QStringLiteral("取消成功"), nullptr, icon, 3000);
}
