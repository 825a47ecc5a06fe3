#include "MainUI/MainUiMeetingMyMeetingFrm.h"

#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MeetingListDateTitle.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"

#include <QDate>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstring>

namespace {
// A fixed text field of a record, read up to its end even without a NUL.
template <size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, int(strnlen(field, N)));
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}
} // namespace

MainUiMeetingMyMeetingFrm::MainUiMeetingMyMeetingFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUiMeetingMyMeetingFrm"));
    resize(670, 570);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(24, 0, 0, 8);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->setContentsMargins(0, 8, 0, 0);
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("myMeetingTab"));
    tab->setFixedSize(220, 34);
    m_pHistoryButton = new QPushButton(QStringLiteral("历史会议"), tab);
    m_pHistoryButton->setObjectName(QStringLiteral("meetingsHistoryButton"));
    m_pHistoryButton->setGeometry(0, 0, 84, 32);
    m_pHistoryButton->setCheckable(true);
    m_pHistoryButton->setChecked(true);
    m_pHistoryButton->setFocusPolicy(Qt::ClickFocus);
    m_pHistoryButton->setStyleSheet(QStringLiteral("#meetingsHistoryButton{border:none;font-size:16px;"
                                                   "color:#2C3037;text-align:left;}"));
    auto* underline = new QFrame(tab);
    underline->setObjectName(QStringLiteral("historyLine"));
    underline->setGeometry(0, 32, 32, 2);
    underline->setStyleSheet(QStringLiteral("background: #5998FF;border-radius: 2px;"));
    tabs->addWidget(tab);
    tabs->addItem(new QSpacerItem(40, 32, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(tabs);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("meetingsScrollArea"));
    m_pScrollArea->setStyleSheet(QStringLiteral("border:0px solid rgb(0,0,0);"));
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setWidgetResizable(true);
    layout->addWidget(m_pScrollArea);

    connect(m_pHistoryButton, &QPushButton::clicked, this, &MainUiMeetingMyMeetingFrm::on_meetingHistory_clicked);
    connect(m_pScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainUiMeetingMyMeetingFrm::verticalScrollBarValueChanged);
}

MainUiMeetingMyMeetingFrm::~MainUiMeetingMyMeetingFrm() = default;

void MainUiMeetingMyMeetingFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qInfo() << "[APP]MainUiMeetingMyMeetingFrm::showEvent, m_currentPage:" << m_currentPage;
    if (m_currentPage != 2)
        on_meetingHistory_clicked(true);
}

void MainUiMeetingMyMeetingFrm::newHistoryContainer()
{
    if (QWidget* old = m_pScrollArea->takeWidget())
        old->deleteLater();
    m_pBlank = nullptr;
    m_pHistoryContainer = new QWidget;
    m_pHistoryContainer->setObjectName(QStringLiteral("tmpWidget"));
    m_pHistoryContainer->setStyleSheet(QStringLiteral("#tmpWidget{ border: none; background: #FFFFFF; }"));
    m_pHistoryLayout = new QVBoxLayout(m_pHistoryContainer);
    m_pHistoryLayout->setSpacing(0);
    m_pHistoryLayout->setContentsMargins(0, 0, 32, 0);
    m_pHistoryLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pScrollArea->setWidget(m_pHistoryContainer);
    m_iPlaced = 0;
    m_qstrLastDate.clear();
}

void MainUiMeetingMyMeetingFrm::showBlank(bool bEmpty)
{
    if (QWidget* old = m_pScrollArea->takeWidget())
        old->deleteLater();
    m_pHistoryContainer = nullptr;
    m_pHistoryLayout = nullptr;
    m_pBlank = new MainUIMeetingHistoryBlankWgt;
    m_pBlank->setType(bEmpty);
    m_pScrollArea->setWidget(m_pBlank);
}

void MainUiMeetingMyMeetingFrm::on_meetingHistory_clicked(bool bChecked)
{
    if (!bChecked)
        return;
    m_pHistoryButton->setChecked(true);
    if (m_currentPage == 2)
        return;
    m_currentPage = 2;
    newHistoryContainer();
    qInfo() << "[APP]on_meetingHistory_clicked, m_qstrHistoryStart:" << m_qstrHistoryStart;
    if (!m_vecHistory.isEmpty())
        updateHistoryList();
    else
        PullHistoryList(true);
}

void MainUiMeetingMyMeetingFrm::PullHistoryList(bool)
{
    if (m_bPulling || m_bHistoryEnd)
        return;
    m_bPulling = true;
    const bool bFirst = m_qstrHistoryStart == QLatin1String("0");
    MeetingHistoryInfo page;
    const QByteArray cursor = m_qstrHistoryStart.toUtf8();
    const int rc = MeetingApi_GetMeetingHistoryInfo(CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID(),
                                                    cursor.constData(), 0, &page, nullptr);
    m_bPulling = false;
    if (rc != 0) {
        qWarning() << "[APP]PullHistoryList failed:" << rc;
        MeetingApi_ReleaseMeetingHistoryInfo(&page);
        if (bFirst && m_currentPage == 2)
            showBlank(false);
        return;
    }
    const int count = page.items ? qMax(0, page.count) : 0;
    for (int i = 0; i < count; ++i) {
        const MeetingHistoryItem& item = page.items[i];
        PastRecord rec;
        rec.id = item.id;
        rec.customerId = item.customer_id;
        rec.starter = fieldText(item.nick_name);
        rec.number = fieldText(item.meeting_number);
        rec.title = fieldText(item.title);
        rec.startMs = item.start_time;
        rec.endMs = item.end_time;
        rec.audio = item.type != 0;
        rec.link = fieldText(item.link);
        const int names = item.attendees ? qMax(0, item.attendee_count) : 0;
        for (int k = 0; k < names; ++k)
            rec.names.append(fieldText(item.attendees[k].name));
        m_vecHistory.append(rec);
    }
    const QString next = fieldText(page.next_cursor);
    MeetingApi_ReleaseMeetingHistoryInfo(&page);
    // A page without entries, or one that names no further page, ends the list.
    m_bHistoryEnd = count == 0 || next.isEmpty() || next == m_qstrHistoryStart;
    if (!next.isEmpty())
        m_qstrHistoryStart = next;
    qInfo() << "[APP]m_qstrHistoryStart:" << m_qstrHistoryStart;
    if (m_currentPage != 2)
        return;
    if (m_vecHistory.isEmpty())
        showBlank(true);
    else
        updateHistoryList();
}

void MainUiMeetingMyMeetingFrm::updateHistoryList()
{
    if (!m_pHistoryLayout)
        newHistoryContainer();
    const bool bOnlySpacer = m_pHistoryLayout->count() <= 1;
    if (bOnlySpacer)
        m_qstrLastDate.clear();
    int pos = m_pHistoryLayout->count() - 1;
    m_pHistoryContainer->setUpdatesEnabled(false);
    const qint64 myId = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    const QDate today = QDate::currentDate();
    for (int i = m_iPlaced; i < m_vecHistory.size(); ++i) {
        const PastRecord& rec = m_vecHistory.at(i);
        auto* item = new MainUiMeetingHistoryWgt(m_pHistoryContainer, rec.id);
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(rec.startMs);
        const QString day = start.toString(QStringLiteral("yyyy:MM:dd"));
        if (day != m_qstrLastDate) {
            auto* title = new MeetingListDateTitle(m_pHistoryContainer);
            if (start.date() == today)
                title->SetDateFirst(QStringLiteral("今天"));
            else if (start.date() == today.addDays(-1))
                title->SetDateFirst(QStringLiteral("昨天"));
            else
                title->SetDateFirst(start.toString(QStringLiteral("MM月dd日")));
            title->SetDateSecond(QString());
            if (i == 0 && bOnlySpacer)
                title->HideLine();
            m_pHistoryLayout->insertWidget(pos++, title);
            m_qstrLastDate = day;
        }
        connect(item, &MainUiMeetingHistoryWgt::historyWgtClicked, this,
                &MainUiMeetingMyMeetingFrm::on_historyDetail_clicked);
        MeetingDetailInfo info;
        info.SetMeetingID(rec.number);
        info.SetAppointmentId(rec.id);
        info.SetCustomerId(int(rec.customerId & 0xFFFFFFFF));
        info.SetTitle(rec.title);
        info.SetStartTime(start);
        info.SetEndTime(QDateTime::fromMSecsSinceEpoch(rec.endMs));
        info.SetType(rec.audio ? QStringLiteral("语音会议") : QStringLiteral("视频会议"));
        info.SetPassword(QString());
        info.SetCount(rec.names.size());
        info.SetUrl(rec.link);
        info.SetNames(rec.names);
        info.m_llStartTime = rec.startMs;
        item->SetMeetingInfo(info);
        item->SetTitle(oneLine(rec.title));
        const QString label = rec.customerId == myId ? QStringLiteral("%1(我)").arg(rec.starter) : rec.starter;
        item->SetStarter(rec.starter, label, uint(m_iPlaced));
        m_pHistoryLayout->insertWidget(pos++, item);
        ++m_iPlaced;
    }
    m_pHistoryContainer->setUpdatesEnabled(true);
}

void MainUiMeetingMyMeetingFrm::clearHistoryList()
{
    m_vecHistory.clear();
    m_iPlaced = 0;
}

void MainUiMeetingMyMeetingFrm::ResetStatus()
{
    m_pHistoryButton->setChecked(true);
    m_currentPage = 0;
    m_qstrHistoryStart = QStringLiteral("0");
    m_bHistoryEnd = false;
}

void MainUiMeetingMyMeetingFrm::ResetHistoryList()
{
    clearHistoryList();
    m_qstrHistoryStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    m_currentPage = 3;
}

void MainUiMeetingMyMeetingFrm::setMeetingHistoryShow(bool)
{
    m_pHistoryButton->setChecked(true);
    QScrollBar* bar = m_pScrollArea->verticalScrollBar();
    if (bar->value() != bar->minimum())
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void MainUiMeetingMyMeetingFrm::verticalScrollBarValueChanged(int iValue)
{
    const QScrollBar* bar = m_pScrollArea->verticalScrollBar();
    if (iValue < bar->maximum() || bar->maximum() == 0 || m_currentPage != 2 || m_vecHistory.isEmpty())
        return;
    qInfo() << "[APP]verticalScrollBarValueChanged, m_qstrHistoryStart:" << m_qstrHistoryStart;
    PullHistoryList(false);
}

void MainUiMeetingMyMeetingFrm::on_historyDetail_clicked(MeetingDetailInfo& info)
{
    if (info.GetUrl().isEmpty()) {
        // The minutes may be ready by the next visit: pull the list anew then.
        ResetHistoryList();
    }
    emit myMeetingSignalShowHistoryDetail(info);
}

void MainUiMeetingMyMeetingFrm::DeleteHistory(int iId)
{
    setMeetingHistoryShow(true);
    show();
    if (m_currentPage != 2 || !m_pHistoryLayout)
        return;
    for (int i = 0; i < m_vecHistory.size(); ++i) {
        if (m_vecHistory.at(i).id == iId) {
            m_vecHistory.remove(i);
            --m_iPlaced;
            break;
        }
    }
    const int spacer = m_pHistoryLayout->count() - 1;
    for (int i = 0; i < spacer; ++i) {
        auto* item = qobject_cast<MainUiMeetingHistoryWgt*>(m_pHistoryLayout->itemAt(i)->widget());
        if (!item || item->GetID() != iId)
            continue;
        QWidget* prev = i > 0 ? m_pHistoryLayout->itemAt(i - 1)->widget() : nullptr;
        QWidget* next = i + 1 < spacer ? m_pHistoryLayout->itemAt(i + 1)->widget() : nullptr;
        auto* prevTitle = qobject_cast<MeetingListDateTitle*>(prev);
        auto* nextTitle = qobject_cast<MeetingListDateTitle*>(next);
        if (next) {
            if (prevTitle && nextTitle) {
                m_pHistoryLayout->removeWidget(prevTitle);
                delete prevTitle;
                if (i == 1)
                    nextTitle->HideLine();
            }
        } else if (prevTitle) {
            m_pHistoryLayout->removeWidget(prevTitle);
            delete prevTitle;
        }
        m_pHistoryLayout->removeWidget(item);
        delete item;
        break;
    }
    if (m_pHistoryLayout->count() <= 1)
        showBlank(true);
}
