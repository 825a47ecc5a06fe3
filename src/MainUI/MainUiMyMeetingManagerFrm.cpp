#include "MainUI/MainUiMyMeetingManagerFrm.h"

#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"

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
    m_pLists->ResetStatus();
    m_pLists->show();
}

void MainUiMyMeetingManagerFrm::on_showHistoryDetail(MeetingDetailInfo& info)
{
    m_pLists->hide();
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
