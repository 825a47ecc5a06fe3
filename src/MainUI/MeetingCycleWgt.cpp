/*
 * Runs a paged request and reply cycle for one series at a time and turns the replies into list
 * rows. queryRelateInfo() marks the page busy and sends the request; onRecRelateInfoList() drops
 * replies for other series, sorts the occurrences into months and rebuilds the blocks that
 * changed. onScrollChange() then asks for the next page while there is one. Row 0 of the list is
 * the header, the months follow in the order of m_months, and the loading row comes last while it
 * exists.
 */
#include "MainUI/MeetingCycleWgt.h"

#include "Common/GenerateResources.h"
#include "Component/TextFit.h"
#include "Common/Toast.h"
#include "Component/ListLoadingItemWgt.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SDKSignal.h"
#include "ZelMeetingTypes.h"
#include "ZelSignalHelper.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {
const QString kTipIcon = QStringLiteral(":/Image/video/tishi_2x.png");
constexpr int kBlockWidth = 592;
} // namespace

MeetingCycleWgt::MeetingCycleWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MeetingCycleWgt"));
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    resize(672, 557);
    auto* back = new QPushButton(this);
    back->setObjectName(QStringLiteral("pbBack"));
    back->setGeometry(40, 12, 14, 18);
    back->setMaximumSize(16, 20);
    back->setIconSize(QSize(16, 20));
    m_pTheme = new QPushButton(QStringLiteral("会议主题"), this);
    m_pTheme->setObjectName(QStringLiteral("lTheme"));
    m_pTheme->setGeometry(60, 11, 54, 20);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("listContent"));
    m_pList->setGeometry(0, 64, 668, 440);
    // A month is a single item, so scrolling by item would jump a whole month. It also makes the
    // saved scroll position a pixel offset.
    m_pList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pList->setSelectionMode(QAbstractItemView::NoSelection);
    auto* shadow = new QLabel(this);
    shadow->setObjectName(QStringLiteral("lShadow"));
    shadow->setGeometry(0, 496, 672, 8);
    shadow->setMinimumSize(672, 8);
    shadow->setFixedHeight(8);
    auto* share = new QPushButton(QStringLiteral("分享"), this);
    share->setObjectName(QStringLiteral("pbShare"));
    share->setGeometry(286, 514, 100, 36);
    GenerateResources(this, QStringLiteral(":/qss/meetingcyclewgt.qss"));
    // Until a series names it, the heading shows its caption whole.
    TextFit::widen(m_pTheme);
    m_pScrollBar = m_pList->verticalScrollBar();

    connect(back, &QPushButton::clicked, this, &MeetingCycleWgt::on_pbBack_clicked);
    connect(m_pTheme, &QPushButton::clicked, this, &MeetingCycleWgt::on_lTheme_clicked);
    connect(share, &QPushButton::clicked, this, &MeetingCycleWgt::on_pbShare_clicked);
    connect(SDKSignal::Get(), &SDKSignal::sigRelateAttendListInfo, this, &MeetingCycleWgt::onRecRelateInfoList);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, &MeetingCycleWgt::onScrollChange);
    // No series is set yet, so this header has an empty rule and "无截止时间".
    addCycleHeader();
}

MeetingCycleWgt::~MeetingCycleWgt()
{
    // The loading row goes first: clearing the list would delete its item and leave m_pLoadingItem
    // dangling.
    addOrRemoveLoading(false);
    clearBlocks();
}

// The children have fixed positions, so there is nothing to lay out again.
void MeetingCycleWgt::resizeEvent(QResizeEvent*) {}

void MeetingCycleWgt::clearBlocks()
{
    // This deletes the items, the header's included, that m_blockItems points to. The containers
    // below are emptied together because m_monthIndex holds positions in m_months, and
    // m_blockItems runs parallel to it.
    m_pList->clear();
    m_monthIndex.clear();
    m_months.clear();
    m_blockItems.clear();
}

void MeetingCycleWgt::resetPage()
{
    addOrRemoveLoading(false);
    clearBlocks();
    // Without this, a series read to its end would make queryRelateInfo() refuse the next one.
    m_bMore = true;
    // With the id gone, a reply still on its way for the old series no longer matches and is
    // dropped.
    m_strRelateId.clear();
    m_bBusy = false;
    m_pList->scrollToTop();
}

void MeetingCycleWgt::queryRelateInfo(const QString& qstrTheme, const QString& qstrCycle, int64_t llEndTime,
                                      const QString& qstrId, int64_t llPageNo, bool bLoadMore)
{
    // This check and the busy check come before the id is looked at, so they turn away a new
    // series as well. Call resetPage() first to open another series while one is loading or after
    // it has been read to its end.
    if (llPageNo < 0 || !m_bMore) {
        qInfo() << "noMore";
        return;
    }
    if (m_bBusy) {
        qInfo() << "busy id:" << m_strRelateId << ",pageNo:" << m_llNextPage << ",nId:" << qstrId
                << ",nPageNo:" << llPageNo;
        return;
    }
    bool bNewSeries = false;
    // An empty id means the current series goes on, which is how onScrollChange() asks for more;
    // the theme, rule and end time are then ignored.
    if (!qstrId.isEmpty() && qstrId != m_strRelateId) {
        resetPage();
        m_strTheme = qstrTheme;
        m_pTheme->setText(qstrTheme);
        m_pTheme->adjustSize();
        m_strCycle = qstrCycle;
        m_llEndTime = llEndTime;
        m_strRelateId = qstrId;
        bNewSeries = true;
    }
    // Scrolling can lead here before any series has been opened.
    if (m_strRelateId.isEmpty())
        return;
    m_iSavedScroll = 0;
    m_llNextPage = llPageNo;
    // Set before the loading row is added: that scrolls to the bottom, which can call
    // onScrollChange() and come back here, where the busy check stops it.
    m_bBusy = true;
    if (bLoadMore) {
        addOrRemoveLoading(true);
        m_iSavedScroll = m_pScrollBar->value();
    }
    // Enabled again once a successful reply has been processed.
    m_pScrollBar->setEnabled(false);
    // The last argument is 1 only for the request that opens a series.
    CZelSignalHelper::GetInstance()->GetRelateAttendListInfo(m_strRelateId.toStdString(), llPageNo,
                                                            bNewSeries ? 1 : 0);
}

void MeetingCycleWgt::onScrollChange(int index)
{
    if (index >= m_pScrollBar->maximum() && m_bMore)
        queryRelateInfo(QString(), QString(), 0, QString(), m_llNextPage, true);
}

void MeetingCycleWgt::addOrRemoveLoading(bool bAdd)
{
    if (bAdd) {
        if (m_pLoadingItem)
            return;
        m_pLoading = new ListLoadingItemWgt(this);
        m_pLoadingItem = new QListWidgetItem;
        m_pLoadingItem->setSizeHint(QSize(kBlockWidth, 48));
        m_pLoading->resize(kBlockWidth, 48);
        m_pList->addItem(m_pLoadingItem);
        m_pList->setItemWidget(m_pLoadingItem, m_pLoading);
        m_pLoading->start();
        m_pList->scrollToBottom();
        return;
    }
    if (!m_pLoadingItem)
        return;
    // takeItem() hands the item over to the caller, hence the delete. m_pLoading is a QPointer, so
    // if the view has already deleted the widget it is null and deleting it does nothing.
    m_pList->removeItemWidget(m_pLoadingItem);
    delete m_pList->takeItem(m_pList->row(m_pLoadingItem));
    m_pLoadingItem = nullptr;
    delete m_pLoading.data();
}

MeetingCycleRow MeetingCycleWgt::formatCycleDetailFromMs(long long llStart, long long llEnd)
{
    // This is local time, so the time zone decides the month: 1735660800000 is 16:00 on 31
    // December 2024 in UTC but falls under "2025年01月" in UTC+8.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(llStart);
    MeetingCycleRow row;
    row.month = start.toString(QStringLiteral("yyyy年MM月"));
    row.day = start.toString(QStringLiteral("MM月dd日"));
    row.weekday = QLocale::system().toString(start.date(), QStringLiteral("ddd"));
    row.time = start.toString(QStringLiteral("hh:mm"));
    // Without an end the row shows "09:00" instead of "09:00-10:00".
    if (llEnd > 0)
        row.time += QStringLiteral("-") + QDateTime::fromMSecsSinceEpoch(llEnd).toString(QStringLiteral("hh:mm"));
    return row;
}

void MeetingCycleWgt::addCycleHeader()
{
    const QString end = m_llEndTime < 1 ? QStringLiteral("无截止时间") : QGlobalFunc::formatDateStrFromMs(m_llEndTime);
    auto* header = new MeetingCycleHeaderWgt(this);
    const int h = header->setContentAndGetHeight(m_strCycle, end);
    header->resize(kBlockWidth, h);
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(kBlockWidth, h));
    m_pList->addItem(item);
    m_pList->setItemWidget(item, header);
}

void MeetingCycleWgt::onRecRelateInfoList(QString qstrRelateId, void* pReply)
{
    if (qstrRelateId != m_strRelateId) {
        // A late answer for a series left behind: the request of the shown
        // series is still outstanding, so its busy flag and loading row stay.
        qInfo() << "not match relateId:" << qstrRelateId << m_strRelateId;
        return;
    }
    addOrRemoveLoading(false);
    m_bBusy = false;
    // The list is empty after resetPage(), so the header is built here from the new rule and end
    // time. The loading row must be gone by now, or the count would not be 0.
    if (m_pList->count() == 0)
        addCycleHeader();
    const auto* reply = static_cast<const RelateAttendListInfo*>(pReply);
    if (!reply) {
        qInfo() << "empty data";
    } else if (reply->error_code != 0 || reply->result != 0) {
        Toast::showTip(QStringLiteral("获取会议数据失败，请重试"), nullptr, kTipIcon, 3000);
        qInfo() << "errorCode:" << reply->error_code << ",result:" << reply->result;
        // Leaves the page, with the page number and m_bMore as they were before the request.
        emit QGlobalDataSignals::Instance().sigBackFromMeetingCycle();
        return;
    } else {
        qInfo() << "onRecRelateInfoList:" << reply->next_page << "size:" << reply->list.size();
        if (!reply->list.empty()) {
            // The reply is read-only, so a copy is sorted. Only this page is put in order; its
            // rows are appended to months that already exist.
            std::vector<RelateOccurrence> list = reply->list;
            std::stable_sort(list.begin(), list.end(), [](const RelateOccurrence& l, const RelateOccurrence& r) {
                return l.start_time < r.start_time;
            });
            // Blocks from the first month this page adds to are built again:
            // usually the last one, continued by the next page, but a page
            // may also add to an earlier month.
            const int known = int(m_months.size());
            int firstChanged = known;
            // Example: with June and July known, known is 2. A page with July and August lowers
            // firstChanged to 1, so July's block is removed and July and August are built.
            for (size_t i = 0; i < list.size(); ++i) {
                MeetingCycleRow row = formatCycleDetailFromMs(list[i].start_time, list[i].end_time);
                const auto it = m_monthIndex.constFind(row.month);
                if (it != m_monthIndex.constEnd()) {
                    m_months[size_t(it.value())].rows.push_back(row);
                    firstChanged = std::min(firstChanged, it.value());
                } else {
                    m_monthIndex.insert(row.month, int(m_months.size()));
                    m_months.push_back(MeetingCycleMonth{row.month, {row}});
                }
            }
            const bool bUpdateLast = firstChanged < known;
            qInfo() << "updateLast:" << bUpdateLast << ", Datasize:" << m_months.size()
                    << ",itemSize:" << m_blockItems.size();
            // Removing from the back keeps m_blockItems[i] matched to m_months[i], which the loop
            // below relies on.
            while (int(m_blockItems.size()) > firstChanged) {
                QListWidgetItem* last = m_blockItems.back();
                m_blockItems.pop_back();
                delete m_pList->takeItem(m_pList->row(last));
            }
            for (int i = int(m_blockItems.size()); i < int(m_months.size()); ++i) {
                auto* item = new QListWidgetItem;
                auto* block = new MeetingCycleDetailWgt(this);
                m_blockItems.push_back(item);
                const int h = block->setDataAndGetH(m_months[size_t(i)]);
                block->resize(kBlockWidth, h);
                item->setSizeHint(QSize(kBlockWidth, h));
                m_pList->addItem(item);
                m_pList->setItemWidget(item, block);
            }
            // Puts the user back where the next page was requested, as the rows below have been
            // rebuilt. It is 0 for a request made without bLoadMore, which leaves the position
            // alone.
            if (m_iSavedScroll > 0)
                m_pScrollBar->setValue(m_iSavedScroll);
        }
        m_llNextPage = reply->next_page;
        m_bMore = reply->next_page > 0;
        m_pScrollBar->setEnabled(true);
    }
    // A count of 1 means only the header is there: the last page has arrived and no month was ever
    // added.
    if (!m_bMore && m_pList->count() == 1) {
        auto* block = new MeetingCycleDetailWgt(this);
        const int h = block->setNoCycle();
        block->resize(kBlockWidth, h);
        auto* item = new QListWidgetItem;
        item->setSizeHint(QSize(kBlockWidth, h));
        m_pList->addItem(item);
        m_pList->setItemWidget(item, block);
    }
}

// The page does not hide itself; these handlers only emit signals on the shared hub.
void MeetingCycleWgt::on_pbBack_clicked() { emit QGlobalDataSignals::Instance().sigBackFromMeetingCycle(); }
void MeetingCycleWgt::on_lTheme_clicked() { emit QGlobalDataSignals::Instance().sigBackFromMeetingCycle(); }
void MeetingCycleWgt::on_pbShare_clicked() { emit QGlobalDataSignals::Instance().sigShowShareScheduleMeetingDlg(); }
