/*
 * Shows the account's planned and past meetings on two tabs that take turns in one scroll area.
 * m_currentPage steers everything: 1 and 2 mean the planned or the past list is in place, 0 and 3
 * mean that list must be built at the next visit. The first page is pulled by a direct call, later
 * pages by requests sent when the scroll bar reaches its end and answered through
 * on_initHistoryList. Both roads fill m_mapAppoint or m_vecHistory, from which updatePlantList and
 * updateHistoryList make the rows. Cursors, end flags and request trackers must be reset together
 * with the records they describe.
 */
#include "MainUI/MainUiMeetingMyMeetingFrm.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "MainUI/MainUIMeetingToAttendBlankWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MainUiResources.h"
#include "MainUI/MeetingListDateTitle.h"
#include "QGlobalFunc.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"
#include "ZelSignalListener.h"

#include <QDate>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

namespace {
const char kTipIcon[] = ":/Image/video/tishi_2x.png";
// The result on which tryFirstAppointPage waits and repeats its call instead of reporting a
// failure.
constexpr int kAskAgain = 20001;
// Longer texts from the service are cut before they are shown.
constexpr int kMaxShownText = 512;

// Cuts the bytes before decoding, so a huge text is not converted whole. 512 characters need at
// most 2048 bytes of UTF-8, and 2048 bytes decode to at least 682, so a sequence split by the byte
// cut lies behind the 512 that are kept.
QString shownText(const std::string& text)
{
    const size_t n = std::min(text.size(), size_t(kMaxShownText) * 4);
    return QString::fromUtf8(text.data(), int(n)).left(kMaxShownText);
}

// In this edition PullAppointList asks for nothing and onEndMeeting leaves the past list alone.
bool isChatEdition()
{
    return CGlobal::Instance().IsZelChatMeeting();
}

// The line starts hidden; the tab handlers show one and hide the other. At y 32 with height 2 it
// lies right under a button 32 high, so the parent must be at least 34 high.
QFrame* makeUnderline(const char* name, int x, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(x, 32, 32, 2);
    line->setLineWidth(2);
    line->setStyleSheet(QStringLiteral("background: #5998FF;border-radius: 2px;"));
    line->hide();
    return line;
}

// Auto-exclusive buttons exclude each other only under the same parent, so both tabs must be made
// with one parent. A click on the tab already checked leaves it checked and still sends
// clicked(true), which is why the handlers also test m_currentPage.
QPushButton* makeTab(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    return button;
}
} // namespace

// Builds the frame and its connections but pulls no list; the first pull comes from showEvent.
MainUiMeetingMyMeetingFrm::MainUiMeetingMyMeetingFrm(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUiMeetingMyMeetingFrm"));
    resize(670, 570);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(24, 0, 0, 8);

    auto* tabs = new QHBoxLayout;
    tabs->setObjectName(QStringLiteral("horizontalLayout"));
    tabs->setSpacing(0);
    tabs->setContentsMargins(0, 8, 0, 0);
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("myMeetingTab"));
    tab->setFixedSize(220, 34);
    m_pPlannedButton = makeTab(QStringLiteral("待参会"), "plannedMeetingsButton", tab);
    m_pPlannedButton->setGeometry(0, 0, 80, 32);
    m_pPlannedButton->setMinimumSize(80, 32);
    m_pPlannedButton->setMaximumSize(100, 32);
    m_pPlannedButton->setChecked(true);
    m_pHistoryButton = makeTab(QStringLiteral("历史会议"), "meetingsHistoryButton", tab);
    m_pHistoryButton->setGeometry(80, 0, 84, 32);
    m_pHistoryButton->setMinimumSize(64, 32);
    m_pHistoryButton->setMaximumSize(84, 32);
    // The x values set each 32 wide line about the middle of its button: (80 - 32) / 2 = 24 for
    // the first one.
    m_pPlannedLine = makeUnderline("planneLine", 24, tab);
    m_pHistoryLine = makeUnderline("historyLine", 105, tab);
    tabs->addWidget(tab);
    tabs->addItem(new QSpacerItem(40, 32, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(tabs);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("meetingsScrollArea"));
    m_pScrollArea->setStyleSheet(QStringLiteral("border:0px solid rgb(0,0,0);"));
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setWidgetResizable(true);
    // An empty placeholder, replaced by takeContent as soon as a list or a blank page is put in.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_pScrollArea->setWidget(contents);
    layout->addWidget(m_pScrollArea);
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetingmymeetingfrm.qss"));

    LibraryMessages::subscribe(this, &MainUiMeetingMyMeetingFrm::on_initHistoryList);
    // clicked is used rather than toggled, so setChecked() in the code moves the mark without
    // running a handler. Code that wants the handler has to call it or emit the signal itself.
    connect(m_pPlannedButton, &QPushButton::clicked, this, &MainUiMeetingMyMeetingFrm::onPlannedTabClicked);
    connect(m_pHistoryButton, &QPushButton::clicked, this, &MainUiMeetingMyMeetingFrm::onHistoryTabClicked);
    connect(m_pScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MainUiMeetingMyMeetingFrm::verticalScrollBarValueChanged);
    SDKSignal* sdk = SDKSignal::Get();
    connect(sdk, &SDKSignal::sigMeetingNotStartOrEnd, this, &MainUiMeetingMyMeetingFrm::onMeetingNotStartOrEnd);
    connect(sdk, &SDKSignal::sigAppointNotExist, this, &MainUiMeetingMyMeetingFrm::onAppointNotExist);
    connect(MeetingController::Instance(), &MeetingController::sigEndMeeting, this,
            &MainUiMeetingMyMeetingFrm::onEndMeeting);
}

MainUiMeetingMyMeetingFrm::~MainUiMeetingMyMeetingFrm()
{
    clearAppointList();
    clearHistoryList();
}

// ---- content of the scroll area ----

void MainUiMeetingMyMeetingFrm::takeContent()
{
    // Deferred: the content may be the sender of what brought us here.
    if (QWidget* old = m_pScrollArea->takeWidget())
        old->deleteLater();
    // The layouts and containers go with the old content, so every pointer into it is cleared at
    // once. Other methods read a null pointer as "this list is not in the scroll area", and a
    // pointer left behind would lead to a deleted widget.
    m_pPlannedContainer = nullptr;
    m_pPlannedLayout = nullptr;
    m_pHistoryContainer = nullptr;
    m_pHistoryLayout = nullptr;
    m_pHistoryBlank = nullptr;
    m_pPlannedBlank = nullptr;
}

namespace {
// Returns the container and hands its layout back through the reference. The expanding item added
// here must stay last: rows go in before it, so count() - 1 is both the number of widgets and the
// place for the next one, and count() <= 1 means an empty list.
QWidget* makeContainer(QVBoxLayout*& layout, int bottom)
{
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("tmpWidget"));
    container->setStyleSheet(QStringLiteral("#tmpWidget{ border: none; background: #FFFFFF; }"));
    layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 32, bottom);
    layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return container;
}
} // namespace

// Clears the pointers of the past list as well, since both lists share the scroll area. The width
// cap is taken from the scroll area's width at this moment and is not adjusted later.
void MainUiMeetingMyMeetingFrm::newPlannedContainer(bool bLimitWidth)
{
    takeContent();
    m_pPlannedContainer = makeContainer(m_pPlannedLayout, 40);
    if (bLimitWidth)
        m_pPlannedContainer->setMaximumWidth(m_pScrollArea->width() - 10);
    // The scroll area owns the container from here on, until takeContent takes it back.
    m_pScrollArea->setWidget(m_pPlannedContainer);
}

void MainUiMeetingMyMeetingFrm::newHistoryContainer()
{
    takeContent();
    m_pHistoryContainer = makeContainer(m_pHistoryLayout, 0);
    m_pScrollArea->setWidget(m_pHistoryContainer);
    // A new container holds no rows, so placing has to start again at the first record and the
    // first row needs its date title.
    m_iPlaced = 0;
    m_qstrLastDate.clear();
}

// bEmpty is true when the service answered with no meetings and false when the pull failed.
// Afterwards m_pPlannedLayout is null, and updatePlantList makes a new container if records come
// in.
void MainUiMeetingMyMeetingFrm::showPlannedBlank(bool bEmpty)
{
    takeContent();
    m_pPlannedBlank = new MainUIMeetingToAttendBlankWgt;
    m_pPlannedBlank->setType(bEmpty);
    m_pScrollArea->setWidget(m_pPlannedBlank);
}

// Same meaning of bEmpty as for the planned list; updateHistoryList replaces the blank once there
// are records.
void MainUiMeetingMyMeetingFrm::showHistoryBlank(bool bEmpty)
{
    takeContent();
    m_pHistoryBlank = new MainUIMeetingHistoryBlankWgt;
    m_pHistoryBlank->setType(bEmpty);
    m_pScrollArea->setWidget(m_pHistoryBlank);
}

// Gives an empty list while no planned layout exists. The trailing spacer has no widget and falls
// out at the cast. Callers get a list of their own, so they may take rows out of the layout while
// they go through it.
QList<MainUiMeetingPlannedWgt*> MainUiMeetingMyMeetingFrm::plannedItems() const
{
    QList<MainUiMeetingPlannedWgt*> out;
    for (int i = 0; m_pPlannedLayout && i < m_pPlannedLayout->count(); ++i) {
        if (auto* item = qobject_cast<MainUiMeetingPlannedWgt*>(m_pPlannedLayout->itemAt(i)->widget()))
            out << item;
    }
    return out;
}

// ---- tabs and pages ----

void MainUiMeetingMyMeetingFrm::onPlannedTabClicked(bool bChecked)
{
    // Drops what is held of the past list, so the next visit there pulls it from its start. The
    // planned records stay and are shown again without a new pull.
    m_qstrHistoryStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    clearHistoryList();
    on_plannedMeeting_clicked(bChecked);
}

// The mirror of the planned tab's handler. clearAppointList also stops a retry of the first
// planned page that is still waiting.
void MainUiMeetingMyMeetingFrm::onHistoryTabClicked(bool bChecked)
{
    m_qstrAppointStart = QStringLiteral("0");
    m_bAppointEnd = false;
    clearAppointList();
    on_meetingHistory_clicked(bChecked);
}

// Does nothing when the planned list is already in place, so a caller that wants it built again
// must first set m_currentPage to something other than 1.
void MainUiMeetingMyMeetingFrm::on_plannedMeeting_clicked(bool bChecked)
{
    if (!bChecked || m_currentPage == 1)
        return;
    m_pPlannedLine->show();
    m_pHistoryLine->hide();
    // Set before the pull, because the first page may be handled within that very call and
    // deliverAppointPage drops it unless the page is 1.
    m_currentPage = 1;
    newPlannedContainer(true);
    qInfo() << "[APP]on_plannedMeeting_clicked, m_qstrAppointStart:" << m_qstrAppointStart;
    if (m_mapAppoint.empty())
        PullAppointList(true);
    else
        updatePlantList();
}

void MainUiMeetingMyMeetingFrm::on_meetingHistory_clicked(bool bChecked)
{
    if (!bChecked || m_currentPage == 2)
        return;
    m_pPlannedLine->hide();
    m_pHistoryLine->show();
    // As on the planned tab, the page number has to be right before PullHistoryList runs, or its
    // result would be dropped.
    m_currentPage = 2;
    newHistoryContainer();
    qInfo() << "[APP]on_meetingHistory_clicked, m_qstrHistoryStart:" << m_qstrHistoryStart;
    if (!m_vecHistory.isEmpty())
        updateHistoryList();
    else
        PullHistoryList(true);
}

// Builds the list again even though page 1 is current, which on_plannedMeeting_clicked would
// refuse. Held records are reused; only an empty map leads to a pull.
void MainUiMeetingMyMeetingFrm::rebuildPlanned()
{
    newPlannedContainer(false);
    if (m_mapAppoint.empty())
        PullAppointList(true);
    else
        updatePlantList();
}

void MainUiMeetingMyMeetingFrm::rebuildHistory()
{
    // Page and underlines are set here because the call can also come while m_currentPage is 0 or
    // 3.
    m_currentPage = 2;
    m_pPlannedLine->hide();
    m_pHistoryLine->show();
    newHistoryContainer();
    if (!m_vecHistory.isEmpty())
        updateHistoryList();
    else
        PullHistoryList(true);
}

// A current planned page goes before bHistory. The flag matters just for 0 and 3, where it brings
// up the past list.
void MainUiMeetingMyMeetingFrm::updatePlanOrHistortyMeeting(bool bHistory)
{
    if (m_currentPage == 1)
        rebuildPlanned();
    else if (m_currentPage == 2 || bHistory)
        rebuildHistory();
}

// With page 0 the planned list is built, with 3 the past list; with 1 or 2 the handler stops at
// its guard and the rows stay as they are. The planned branch calls the inner handler and so keeps
// the past records, while the past branch emits clicked and goes through onHistoryTabClicked,
// which clears the planned ones.
void MainUiMeetingMyMeetingFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    qInfo() << "[APP]MainUiMeetingMyMeetingFrm::showEvent, m_currentPage:" << m_currentPage;
    if (m_currentPage == 0 || m_currentPage == 1) {
        m_pPlannedButton->setChecked(true);
        on_plannedMeeting_clicked(true);
    } else {
        m_pHistoryButton->setChecked(true);
        emit m_pHistoryButton->clicked(true);
    }
}

// ---- pulling ----

namespace {
// The lists are the signed-in account's: with nobody signed in there is
// nothing to ask (the service would refuse it).
bool signedIn() { return CZelAccountHelper::GetInstance()->IsUserLogon(); }
} // namespace

// With bSync the list starts over and its first page is fetched by a direct call. Without it the
// page after m_qstrAppointStart is requested and comes back as WM_APPOINTMENT_PAGE. When it
// returns early, the records held are left untouched.
void MainUiMeetingMyMeetingFrm::PullAppointList(bool bSync)
{
    if (isChatEdition() || !signedIn())
        return;
    if (!bSync) {
        if (m_appointRequests.pending())
            return;
        askAppointPage(m_qstrAppointStart);
        return;
    }
    // Requests for the earlier list are given up before the new pull, so their answers are not
    // merged into it.
    m_appointRequests.restart();
    m_qstrAppointStart = QStringLiteral("0");
    m_bAppointEnd = false;
    // Must come before the first try, which remembers this number for its retries; retries of an
    // earlier pull see a different one and stop.
    ++m_iAppointGeneration;
    tryFirstAppointPage(0);
}

// Fetches the first page, counting tries from 0. Any result other than a retry, the last busy
// answer included, ends in onAppointRepull.
void MainUiMeetingMyMeetingFrm::tryFirstAppointPage(int iAttempt)
{
    AttendListInfo page;
    const int rc = MeetingApi_GetAttendList(0, &page, nullptr);
    if (rc == kAskAgain && iAttempt < kAskAgainRetries) {
        // The service is busy: ask again a little later, off the call stack,
        // and give up after a few tries rather than spin on the main thread.
        const int generation = m_iAppointGeneration;
        // The wait doubles with each try: one, two, then four times kAskAgainBackoffMs. With this
        // as the context object, the timer does not fire after the frame is destroyed.
        QTimer::singleShot(kAskAgainBackoffMs << iAttempt, this, [this, generation, iAttempt] {
            // A new pull or clearAppointList has raised the number in the meantime if it differs,
            // and this retry must not fill the list then.
            if (generation == m_iAppointGeneration)
                tryFirstAppointPage(iAttempt + 1);
        });
        return;
    }
    // Filled apart from m_mapAppoint and moved in as a whole; after a failure it stays empty and
    // rc tells why.
    AppointMap records;
    if (rc == 0)
        storeAppointments(page, records);
    else
        qWarning() << "[APP]MeetingApi_GetAttendList failed:" << rc;
    onAppointRepull(rc, std::move(records));
}

bool MainUiMeetingMyMeetingFrm::isRecurring(const AppointmentInfoAll& record)
{
    return !record.recurrence_id.empty() && !record.recurrence_text.empty();
}

// Merges a page into the map and tells whether it held at least one new id. For an id already held
// the old record is destroyed, so a pointer taken from GetAppointAttendV2 does not outlive this
// call.
bool MainUiMeetingMyMeetingFrm::storeAppointments(const AttendListInfo& page, AppointMap& into)
{
    bool bNew = false;
    const size_t count = std::min(page.list.size(), size_t(kMaxPageEntries));
    for (size_t i = 0; i < count; ++i) {
        const AppointmentOverview& entry = page.list[i];
        // The map and the row widgets use int ids. With a 32-bit int, 2147483648 would not survive
        // the cast below and could end up as another meeting's key.
        if (entry.appointment_id <= 0 || entry.appointment_id > INT_MAX) {
            qWarning() << "[APP]appointment with an unusable id skipped:" << entry.appointment_id;
            continue;
        }
        auto record = std::make_unique<AppointmentInfoAll>();
        // Copies the overview part only; the fields that AppointmentInfoAll adds keep their
        // initial values.
        static_cast<AppointmentOverview&>(*record) = entry;
        const int id = int(entry.appointment_id);
        // Has to be tested before into[id], which creates the entry. Once true it stays true for
        // the rest of the page.
        bNew = bNew || into.find(id) == into.end();
        into[id] = std::move(record);
    }
    return bNew;
}

// Takes the result of a pull from the start. It replaces all planned records, so a failed pull
// leaves the map empty.
void MainUiMeetingMyMeetingFrm::onAppointRepull(int iRet, AppointMap records)
{
    m_mapAppoint = std::move(records);
    // With page 1 kept, the next showEvent would stop at the guard of on_plannedMeeting_clicked
    // and the new records would get no rows. Page 0 lets it through.
    if (!isVisible() && m_currentPage == 1) {
        // Pulled while hidden: the list is built when the frame shows again.
        m_currentPage = 0;
        return;
    }
    if (m_mapAppoint.empty()) {
        // An empty result takes the same way as a page from the service. As a first page it brings
        // up a blank, and iRet chooses between "no meetings" and "failed".
        AttendListInfo none{};
        deliverAppointPage(&none, iRet, true);
    } else if (isVisible() && m_currentPage == 1) {
        updatePlantList();
    }
}

// With bSync the past list starts over by a direct call; otherwise the next page is requested, one
// request at a time and none once the end is reached. Nothing happens while nobody is signed in.
void MainUiMeetingMyMeetingFrm::PullHistoryList(bool bSync)
{
    if (!signedIn())
        return;
    if (!bSync) {
        if (m_historyRequests.pending() || m_bHistoryEnd)
            return;
        askHistoryPage(m_qstrHistoryStart);
        return;
    }
    m_historyRequests.restart();
    m_qstrHistoryStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    const long long customer = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    MeetingHistoryInfo page;
    const int rc = MeetingApi_GetMeetingHistoryInfo(customer, "0", 0, &page, nullptr);
    QVector<PastRecord> records;
    QString cursor = QStringLiteral("0");
    // The cursor stays "0" unless entries came, so after an empty or failed pull the next request
    // is one for the first page again.
    if (rc == 0 && page.items && page.count > 0) {
        records = copyPage(page);
        cursor = FieldText(page.next_cursor);
    }
    // The items belong to the library, so records and cursor are copied out before this call. It
    // is also made when the pull failed.
    MeetingApi_ReleaseMeetingHistoryInfo(&page);
    if (rc != 0)
        qWarning() << "[APP]MeetingApi_GetMeetingHistoryInfo failed:" << rc;
    onHistoryRepull(rc, cursor, records);
}

// Turns a page into records of our own that no longer depend on its memory. Counts are clamped and
// a null array counts as empty, so a count of -1, or one without items, gives no records.
QVector<MainUiMeetingMyMeetingFrm::PastRecord> MainUiMeetingMyMeetingFrm::copyPage(const MeetingHistoryInfo& page)
{
    QVector<PastRecord> out;
    const int count = page.items ? std::clamp(page.count, 0, kMaxPageEntries) : 0;
    for (int i = 0; i < count; ++i) {
        const MeetingHistoryItem& item = page.items[i];
        PastRecord rec;
        rec.id = item.id;
        rec.customerId = item.customer_id;
        rec.starter = FieldText(item.nick_name).left(159);
        rec.number = FieldText(item.meeting_number).left(63);
        rec.title = FieldText(item.title).left(199);
        rec.startMs = item.start_time;
        rec.endMs = item.end_time;
        // Any type other than 0 counts as audio; updateHistoryList picks the row's label by it.
        rec.audio = item.type != 0;
        rec.link = FieldText(item.link);
        const int names = item.attendees ? std::clamp(item.attendee_count, 0, kMaxAttendees) : 0;
        for (int k = 0; k < names; ++k)
            rec.names.append(FieldText(item.attendees[k].name));
        out.append(rec);
    }
    return out;
}

// Takes the result of a pull from the start and replaces all past records. m_iPlaced goes back to
// 0, as it is an index into the list just replaced.
void MainUiMeetingMyMeetingFrm::onHistoryRepull(int iRet, const QString& qstrStart, QVector<PastRecord> records)
{
    m_vecHistory = std::move(records);
    m_iPlaced = 0;
    m_qstrHistoryStart = qstrStart.isEmpty() ? QStringLiteral("0") : qstrStart;
    // Page 3 lets the next showEvent past the guard of on_meetingHistory_clicked, which then finds
    // the records here and shows them without pulling again.
    if (!isVisible() && m_currentPage == 2) {
        // Pulled while hidden: the list is built when the frame shows again.
        m_currentPage = 3;
        return;
    }
    if (m_vecHistory.isEmpty()) {
        MeetingHistoryInfo none{};
        deliverHistoryPage(&none, iRet, true);
    } else if (isVisible() && m_currentPage == 2) {
        // updateHistoryList only appends. With rows already in the layout and m_iPlaced at 0 the
        // old ones would stay above the new, so a fresh container goes in first.
        if (m_pHistoryLayout && m_pHistoryLayout->count() > 1)
            newHistoryContainer();
        updateHistoryList();
    }
}

// ---- messages ----

void MainUiMeetingMyMeetingFrm::askAppointPage(const QString& qstrCursor)
{
    // The timer below is not cancelled when the answer arrives. The serial ties it to this one
    // request, so it cannot end a later one.
    const int serial = m_appointRequests.ask(qstrCursor);
    QTimer::singleShot(s_iPageAnswerMs, this, [this, serial] {
        if (m_appointRequests.expire(serial))
            qWarning() << "[APP]planned page not answered in time, asked again on the next scroll";
    });
    // The planned cursor is a start time in milliseconds, as updatePlantList leaves it, and
    // travels as a number; "0" asks for the first page.
    CZelSignalHelper::GetInstance()->GetAppointment(qstrCursor.toLongLong());
}

// Works like askAppointPage, but the cursor goes out as the text the service gave.
void MainUiMeetingMyMeetingFrm::askHistoryPage(const QString& qstrCursor)
{
    const int serial = m_historyRequests.ask(qstrCursor);
    QTimer::singleShot(s_iPageAnswerMs, this, [this, serial] {
        if (m_historyRequests.expire(serial))
            qWarning() << "[APP]past page not answered in time, asked again on the next scroll";
    });
    CZelSignalHelper::GetInstance()->GetHistoryInfoApi(qstrCursor.toUtf8().toStdString(), 0);
}

void MainUiMeetingMyMeetingFrm::on_initHistoryList(int msg, uintptr_t wParam, uintptr_t lParam)
{
    // wParam carries the address of the page and lParam the result code. The page is read during
    // this call only: the handlers copy the entries they keep.
    const int iRet = int(lParam);
    switch (msg) {
    case WM_MEETING_HISTORY_PAGE:
        // An answer counts only if a request is outstanding. The cursor of that request, not the
        // page itself, tells whether this is the first page.
        if (const std::optional<PageRequests::Request> request = m_historyRequests.answer())
            deliverHistoryPage(reinterpret_cast<const MeetingHistoryInfo*>(wParam), iRet,
                               request->cursor == QLatin1String("0"));
        else
            qInfo("[APP]past page answer of an earlier pull dropped");
        break;
    case WM_APPOINTMENT_PAGE:
        if (const std::optional<PageRequests::Request> request = m_appointRequests.answer())
            deliverAppointPage(reinterpret_cast<const AttendListInfo*>(wParam), iRet,
                               request->cursor.toLongLong() == 0);
        else
            qInfo("[APP]planned page answer of an earlier pull dropped");
        break;
    case WM_MEETING_NOT_START:
        if (isVisible())
            Toast::showTipNew(this, QStringLiteral("会议未开始，请与会议发起人确认"), Toast::POS_CENTER, 0, 0,
                              QString::fromLatin1(kTipIcon), 3000);
        break;
    default:
        break;
    }
}

// A page that arrives while the frame is hidden or the other tab is open is dropped. The cursor
// has not moved by then, so the same page can be requested again later.
void MainUiMeetingMyMeetingFrm::deliverHistoryPage(const MeetingHistoryInfo* pPage, int iRet, bool bFirst)
{
    if (isVisible() && m_pHistoryButton->isChecked() && m_currentPage == 2)
        handleHistoryPage(pPage, iRet, bFirst);
}

// The same gate for planned pages; a dropped page changes neither the records nor m_bAppointEnd.
void MainUiMeetingMyMeetingFrm::deliverAppointPage(const AttendListInfo* pPage, int iRet, bool bFirst)
{
    if (isVisible() && m_pPlannedButton->isChecked() && m_currentPage == 1)
        handleAppointPage(pPage, iRet, bFirst);
}

void MainUiMeetingMyMeetingFrm::handleHistoryPage(const MeetingHistoryInfo* pPage, int iRet, bool bFirst)
{
    // The first page is the one asked with the cursor "0"; a cursor the
    // service made is never read as a number.
    const int count = pPage && pPage->items ? std::clamp(pPage->count, 0, kMaxPageEntries) : 0;
    // Only a failed first page replaces the content with a blank. After a failed later page the
    // rows, the cursor and m_bHistoryEnd stay, so the next scroll to the end tries that page
    // again.
    if (iRet != 0) {
        if (bFirst)
            showHistoryBlank(false);
        return;
    }
    if (bFirst && count == 0) {
        showHistoryBlank(true);
        return;
    }
    const QString next = pPage ? FieldText(pPage->next_cursor) : QString();
    // An empty cursor, or the one already held, would fetch the same page again and again, so
    // either ends the paging. The entries of this page are still taken.
    if (!next.isEmpty() && next != m_qstrHistoryStart) {
        m_qstrHistoryStart = next;
        qInfo() << "[APP]m_qstrHistoryStart:" << m_qstrHistoryStart;
    } else {
        m_bHistoryEnd = true;
    }
    if (count == 0) {
        m_bHistoryEnd = true;
        return;
    }
    // Pages may overlap, so ids already held are skipped. With 7 and 8 held, a page of 8, 9, 9
    // adds a single 9, because insert() also catches the repeat within the page.
    std::set<int> held;
    for (const PastRecord& rec : qAsConst(m_vecHistory))
        held.insert(rec.id);
    int added = 0;
    for (const PastRecord& rec : copyPage(*pPage)) {
        if (held.insert(rec.id).second) {
            m_vecHistory.append(rec);
            ++added;
        }
    }
    // A page that brings nothing new ends the paging even if its cursor moved on.
    if (added == 0) {
        m_bHistoryEnd = true;
        return;
    }
    updateHistoryList();
}

// Merges a planned page and refreshes the rows. As with the past list, only a failed first page
// shows a blank, and a later failure leaves everything for another try.
void MainUiMeetingMyMeetingFrm::handleAppointPage(const AttendListInfo* pPage, int iRet, bool bFirst)
{
    const bool bEntries = pPage && !pPage->list.empty();
    if (iRet != 0) {
        if (bFirst)
            showPlannedBlank(false);
        return;
    }
    if (bFirst && !bEntries) {
        showPlannedBlank(true);
        return;
    }
    // An empty later page ends the paging. The rows are refreshed from the map, or the blank comes
    // up if there are neither records nor rows.
    if (!bEntries) {
        m_bAppointEnd = true;
        if (!m_mapAppoint.empty())
            updatePlantList();
        else if (!m_pPlannedLayout || m_pPlannedLayout->count() <= 1)
            showPlannedBlank(true);
        return;
    }
    // Entries already held replace their records; a page with nothing new
    // ends the paging until the list is pulled from its start again.
    if (!storeAppointments(*pPage, m_mapAppoint))
        m_bAppointEnd = true;
    updatePlantList();
}

// Asks for the next page once the bar stands at its end. A maximum of 0 means that the content
// fits, and there the value 0 equals the maximum without anyone having scrolled.
void MainUiMeetingMyMeetingFrm::verticalScrollBarValueChanged(int iValue)
{
    const QScrollBar* bar = m_pScrollArea->verticalScrollBar();
    if (iValue != bar->maximum() || bar->maximum() == 0)
        return;
    if (m_currentPage == 1 && !m_mapAppoint.empty()) {
        // m_bAppointEnd has to be tested here, since PullAppointList(false) looks only for a
        // pending request.
        if (m_appointRequests.pending() || m_bAppointEnd)
            return;
        qInfo() << "[APP]verticalScrollBarValueChanged, m_qstrAppointStart:" << m_qstrAppointStart;
        PullAppointList(false);
    } else if (m_currentPage == 2 && !m_vecHistory.isEmpty()) {
        if (m_historyRequests.pending() || m_bHistoryEnd)
            return;
        qInfo() << "[APP]verticalScrollBarValueChanged, m_qstrHistoryStart:" << m_qstrHistoryStart;
        PullHistoryList(false);
    }
}

// ---- resets ----

void MainUiMeetingMyMeetingFrm::ResetStatus()
{
    // The records stay. Page 0 makes the next showEvent build the planned list, and setChecked()
    // alone does not run the tab's handler.
    m_pPlannedButton->setChecked(true);
    m_currentPage = 0;
    m_qstrHistoryStart = QStringLiteral("0");
    m_qstrAppointStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    m_bAppointEnd = false;
}

// Clears everything that belongs to the account: outstanding requests, records, cursors and the
// rows on the screen. It ends on page 0 with an empty container, so the next show starts with the
// planned list.
void MainUiMeetingMyMeetingFrm::ForgetAccount()
{
    // Answers still on their way belong to the account that left.
    m_appointRequests.restart();
    m_historyRequests.restart();
    ++m_iAppointGeneration; // a busy service's retry of the first page too
    ResetStatus2();
    ResetStatus();
    newPlannedContainer(false);
    newHistoryContainer();
}

// Drops records and cursors but leaves m_currentPage and the rows alone; ResetStatus does the
// opposite with page and records.
void MainUiMeetingMyMeetingFrm::ResetStatus2()
{
    m_qstrHistoryStart = QStringLiteral("0");
    m_qstrAppointStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    m_bAppointEnd = false;
    clearAppointList();
    clearHistoryList();
}

// Page 3 makes the next show or tab click pull the past list anew. Until then scrolling asks for
// no page and late answers are dropped, as both need page 2.
void MainUiMeetingMyMeetingFrm::ResetHistoryList()
{
    clearHistoryList();
    m_qstrHistoryStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    m_currentPage = 3;
}

void MainUiMeetingMyMeetingFrm::clearAppointList()
{
    // A retry of the first page still waiting in tryFirstAppointPage would otherwise fill the list
    // again after it was cleared.
    ++m_iAppointGeneration;
    m_mapAppoint.clear();
}

// m_iPlaced is an index into m_vecHistory and must fall back with it. The row widgets are not
// touched here.
void MainUiMeetingMyMeetingFrm::clearHistoryList()
{
    m_vecHistory.clear();
    m_iPlaced = 0;
}

// Marks the tab but neither changes m_currentPage nor loads anything. The single step up takes the
// bar off its lower end, so that reaching the end again raises valueChanged and can ask for a
// page.
void MainUiMeetingMyMeetingFrm::setMeetingHistoryShow(bool)
{
    m_pHistoryButton->setChecked(true);
    QScrollBar* bar = m_pScrollArea->verticalScrollBar();
    if (bar->value() != bar->minimum())
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

// Brings a newly added meeting into the planned list. With no records held, page 0 makes the
// delayed call below pull the list; otherwise the first page is requested and merged into the
// records when it arrives.
void MainUiMeetingMyMeetingFrm::HandleAddPlantAppoint()
{
    m_qstrAppointStart = QStringLiteral("0");
    m_bAppointEnd = false;
    if (m_mapAppoint.empty()) {
        m_currentPage = 0;
    } else if (!isChatEdition()) {
        // Answers to later pages asked before would land in the new list.
        m_appointRequests.restart();
        askAppointPage(QStringLiteral("0"));
    }
    // If page 1 is already current by then, the call ends at its guard; otherwise it switches to
    // the planned tab.
    QTimer::singleShot(200, this, [this] {
        m_pPlannedButton->setChecked(true);
        on_plannedMeeting_clicked(true);
    });
}

// ---- library and controller signals ----

void MainUiMeetingMyMeetingFrm::removeAppointItem(int iId, const char* szLog)
{
    // The record is removed only if a row shows it. The loop ends right after the removal, which
    // may have put a blank in place of the whole container.
    for (MainUiMeetingPlannedWgt* item : plannedItems()) {
        qInfo() << szLog << item->GetAppointID() << ",iAppointID:" << iId;
        if (item->GetAppointID() == iId) {
            DeletePlantAppoint(iId);
            return;
        }
    }
}

// An id of 0 is taken as "no appointment". The container pointer is null while the past list or a
// blank is shown, and nothing is removed then.
void MainUiMeetingMyMeetingFrm::onMeetingNotStartOrEnd(bool bAppoint)
{
    const int id = MeetingController::Instance()->GetAppointID();
    qInfo() << "bAppoint:" << bAppoint << ", iAppointID:" << id;
    if (bAppoint && id != 0 && m_pPlannedContainer)
        removeAppointItem(id, "[APP]sigMeetingNotStartOrEnd, iWgtAppoint:");
}

// DeletePlantAppoint ends with showNormal() and raise(), so the test for visibility keeps this
// signal from bringing up a hidden frame.
void MainUiMeetingMyMeetingFrm::onAppointNotExist()
{
    qInfo("[APP]sigAppointNotExist");
    if (isVisible() && m_pPlannedContainer)
        removeAppointItem(MeetingController::Instance()->GetAppointID(), "[APP]sigAppointNotExist, iWgtAppoint:");
}

void MainUiMeetingMyMeetingFrm::onEndMeeting(int, const QString&)
{
    if (isChatEdition())
        return;
    // The records held were pulled before this meeting ended. If the past list is open it is
    // pulled again at once, as the empty list makes rebuildHistory do; otherwise that happens at
    // the next visit.
    clearHistoryList();
    m_qstrHistoryStart = QStringLiteral("0");
    m_bHistoryEnd = false;
    if (m_currentPage == 2) {
        m_currentPage = 3;
        updatePlanOrHistortyMeeting(true);
    }
}

// ---- the planned list ----

bool MainUiMeetingMyMeetingFrm::IsItemNeedShowDateTitle(int iIndex, long long llStartMs) const
{
    // The row must already be in the layout: count() - 1 is the place of the spacer, and no index
    // from there on is a row.
    if (!m_pPlannedLayout || iIndex >= m_pPlannedLayout->count() - 1)
        return false;
    if (iIndex == 0)
        return true;
    // Compares with the start time shown by the row above, so rows have to be filled from the top
    // down. Rows at 09:00 and 15:00 of one day share the first one's title, and one at 00:30 on
    // the next day gets its own.
    auto* prev = qobject_cast<MainUiMeetingPlannedWgt*>(m_pPlannedLayout->itemAt(iIndex - 1)->widget());
    if (!prev)
        return true;
    const QString day = QDateTime::fromMSecsSinceEpoch(llStartMs).toString(QStringLiteral("yyyy:MM:dd"));
    return day != prev->StartTime().toString(QStringLiteral("yyyy:MM:dd"));
}

// Writes a record into a row, new or reused. Every value is set each time, because a reused row
// still carries those of another meeting.
void MainUiMeetingMyMeetingFrm::UpdateItemByAttend(MainUiMeetingPlannedWgt* pItem, const AppointmentInfoAll* pRecord,
                                                   bool bCreator, bool bShowDateTitle)
{
    if (!pItem || !pRecord)
        return;
    const QString title = shownText(pRecord->title);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(pRecord->start_time);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(pRecord->end_time);
    const std::string number = pRecord->meeting_number.substr(0, 64);
    const QString shownNumber = QString::fromStdString(QGlobalFunc::GetFormatMeetingID(number));
    // Gives for example "09:30-10:15", two spaces and the number. All three texts are passed in
    // one arg() call, so a percent sign in one is not taken for a placeholder.
    const QString line = QStringLiteral("%1-%2  %3")
                             .arg(start.toString(QStringLiteral("hh:mm")), end.toString(QStringLiteral("hh:mm")),
                                  shownNumber);
    const QDate today = QDate::currentDate();
    QString day;
    if (start.date() == today) {
        day = QStringLiteral("今天");
    } else if (start.date() == today.addDays(1)) {
        day = QStringLiteral("明天");
    } else {
        static const char* const kDays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
        // Qt counts from Monday as 1 to Sunday as 7, so a Wednesday gives 3 and index 2. An
        // invalid date gives 0 and falls back to index 6, which keeps the access inside the array.
        const int weekDay = start.date().dayOfWeek();
        if (weekDay < 1 || weekDay > 7)
            qInfo() << "iDayWeek=" << weekDay;
        day = QString::fromUtf8(kDays[(weekDay >= 1 && weekDay <= 7) ? weekDay - 1 : 6]);
    }
    pItem->SetTitleDay(day);
    pItem->SetTitleDate(QStringLiteral("|  ") + start.toString(QStringLiteral("MM月dd日")));
    pItem->ShowTitleDayAndDate(bShowDateTitle);
    pItem->SetTitle(OneLine(title));
    pItem->SetMeetingInfo(number, pRecord->appointment_code, pRecord->password.substr(0, 64), start, end);
    pItem->SetDateTime(line);
    // 1 for a meeting the user created, 2 for one created by somebody else.
    pItem->SetActionType(2 - (bCreator ? 1 : 0));
    pItem->SetID(int(pRecord->appointment_id));
    pItem->update();
}

void MainUiMeetingMyMeetingFrm::updatePlantList()
{
    qInfo() << "[APP]updatePlantList, m_currentPage:" << m_currentPage;
    if (!m_pPlannedLayout)
        newPlannedContainer(false);
    // The container is hidden and not repainted while its rows change, so the steps in between do
    // not show. Both settings are undone at the end.
    m_pPlannedContainer->setUpdatesEnabled(false);
    m_pPlannedContainer->hide();
    // Borrowed pointers into the map, which must not change until the loop is done.
    std::vector<const AppointmentInfoAll*> sorted;
    for (const auto& entry : m_mapAppoint)
        sorted.push_back(entry.second.get());
    std::sort(sorted.begin(), sorted.end(),
              [](const AppointmentInfoAll* l, const AppointmentInfoAll* r) { return l->start_time < r->start_time; });
    const qint64 me = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    for (int i = 0; i < int(sorted.size()); ++i) {
        const AppointmentInfoAll* record = sorted[size_t(i)];
        // Read before a row is inserted below, as it tells whether the container was still empty.
        const bool bOnlySpacer = m_pPlannedLayout->count() <= 1;
        MainUiMeetingPlannedWgt* item = nullptr;
        // Rows are reused by position, not by meeting: row i takes over whatever record is now
        // i-th by start time, and its id is set anew with the rest.
        if (i < m_pPlannedLayout->count() - 1)
            item = qobject_cast<MainUiMeetingPlannedWgt*>(m_pPlannedLayout->itemAt(i)->widget());
        if (!item) {
            item = new MainUiMeetingPlannedWgt(this, int(record->appointment_id));
            connect(item, &MainUiMeetingPlannedWgt::meetingPlannedWgtSignalScheduleDetail, this,
                    &MainUiMeetingMyMeetingFrm::on_scheduleDetail_clicked);
            m_pPlannedLayout->insertWidget(m_pPlannedLayout->count() - 1, item);
        }
        if (i == 0 && bOnlySpacer)
            item->HideLine();
        item->SetIsCycleMeeting(isRecurring(*record));
        const bool bTitle = IsItemNeedShowDateTitle(i, record->start_time);
        UpdateItemByAttend(item, record, record->creator_customer_id == me, bTitle);
        // Ends up as the latest start time, since the records are sorted: starts of 1000, 3000 and
        // 2000 leave "3000" as the cursor for the next page. With no records the cursor stays as
        // it was.
        m_qstrAppointStart = QString::number(record->start_time);
    }
    // Items left over from a longer list have no record any more.
    while (m_pPlannedLayout->count() - 1 > int(sorted.size())) {
        // Surplus rows all start at this index. With 5 rows and 3 records, index 3 is removed
        // twice.
        QWidget* extra = m_pPlannedLayout->itemAt(int(sorted.size()))->widget();
        // Lowers count() at once. The deletion itself is deferred, so without this line the loop
        // would not end.
        m_pPlannedLayout->removeWidget(extra);
        extra->deleteLater();
    }
    m_pPlannedContainer->setUpdatesEnabled(true);
    m_pPlannedContainer->show();
    qInfo() << "[APP]]m_qstrAppointStart:" << m_qstrAppointStart;
}

// The record stays the map's property. The pointer holds until that id is replaced or erased, and
// is null for an unknown id.
AppointmentInfoAll* MainUiMeetingMyMeetingFrm::GetAppointAttendV2(int iId) const
{
    const auto it = m_mapAppoint.find(iId);
    return it == m_mapAppoint.end() ? nullptr : it->second.get();
}

// Refreshes one row from the record already held, without asking the service. In any case the
// frame is then brought to the front, also when the id has no row or another list is shown.
void MainUiMeetingMyMeetingFrm::UpdatePlantAppoint(int iId)
{
    if (m_currentPage == 1 && m_pPlannedLayout) {
        const QList<MainUiMeetingPlannedWgt*> items = plannedItems();
        for (int i = 0; i < items.size(); ++i) {
            MainUiMeetingPlannedWgt* item = items.at(i);
            if (item->GetAppointID() != iId)
                continue;
            if (const AppointmentInfoAll* record = GetAppointAttendV2(iId)) {
                item->SetIsCycleMeeting(isRecurring(*record));
                const bool bTitle = IsItemNeedShowDateTitle(m_pPlannedLayout->indexOf(item), record->start_time);
                const bool bCreator = record->creator_customer_id ==
                                      QString::fromStdString(CZelAccountHelper::GetInstance()->GetCustomerId())
                                          .toLongLong();
                UpdateItemByAttend(item, record, bCreator, bTitle);
            }
            break;
        }
    }
    showNormal();
    raise();
    QScrollBar* bar = m_pScrollArea->verticalScrollBar();
    if (bar->value() != bar->minimum())
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

// Removes record and row only while the planned list is in place, but brings the frame to the
// front either way.
void MainUiMeetingMyMeetingFrm::DeletePlantAppoint(int iId)
{
    if (m_currentPage == 1 && m_pPlannedLayout) {
        m_mapAppoint.erase(iId);
        const QList<MainUiMeetingPlannedWgt*> items = plannedItems();
        for (int i = 0; i < items.size(); ++i) {
            MainUiMeetingPlannedWgt* item = items.at(i);
            if (item->GetAppointID() != iId)
                continue;
            // The date title is shown by the first row of a day and would vanish with it, so the
            // next row takes it over. If that row begins another day it already shows its own, and
            // nothing changes.
            if (item->IsTitleShown() && i + 1 < items.size())
                items.at(i + 1)->ShowTitleDayAndDate(true);
            qInfo("[APP]MainUiMeetingMyMeetingFrm::DeletePlantAppoint");
            m_pPlannedLayout->removeWidget(item);
            item->deleteLater();
            break;
        }
        // Only the spacer is left.
        if (m_pPlannedLayout->count() <= 1)
            showPlannedBlank(true);
    }
    showNormal();
    raise();
}

void MainUiMeetingMyMeetingFrm::on_scheduleDetail_clicked(int iId)
{
    qInfo() << "schedule detail iAppointmentID: " << iId;
    emit myMeetingSignalShowScheduleDetail(iId, true);
}

// ---- the past list ----

void MainUiMeetingMyMeetingFrm::updateHistoryList()
{
    // Adds rows for the records from m_iPlaced on and leaves earlier rows alone: with 20 placed
    // and 15 new ones it handles 20 to 34. The records are shown in the order they came and are
    // not sorted.
    if (!m_pHistoryLayout)
        newHistoryContainer();
    const bool bOnlySpacer = m_pHistoryLayout->count() <= 1;
    if (bOnlySpacer)
        m_qstrLastDate.clear();
    // The index of the spacer; each insertion moves it on by one, so titles and rows keep their
    // order in front of it.
    int pos = m_pHistoryLayout->count() - 1;
    m_pHistoryContainer->setUpdatesEnabled(false);
    m_pHistoryContainer->hide();
    const qint64 myId = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    const QDate today = QDate::currentDate();
    for (int i = m_iPlaced; i < m_vecHistory.size(); ++i) {
        const PastRecord& rec = m_vecHistory.at(i);
        auto* item = new MainUiMeetingHistoryWgt(m_pHistoryContainer, rec.id);
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(rec.startMs);
        const QString day = start.toString(QStringLiteral("yyyy:MM:dd"));
        // The last day is remembered between calls, so a page that goes on with the same day does
        // not repeat its title.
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
        item->SetTitle(OneLine(rec.title));
        // Meetings the user started get a mark behind the name, while SetStarter also receives the
        // plain name.
        const QString label = rec.customerId == myId ? QStringLiteral("%1(我)").arg(rec.starter) : rec.starter;
        item->SetStarter(rec.starter, label, uint(m_iPlaced));
        m_pHistoryLayout->insertWidget(pos++, item);
        ++m_iPlaced;
    }
    m_pHistoryContainer->setUpdatesEnabled(true);
    m_pHistoryContainer->show();
}

// After the reset the rows stay on the screen, since only the records are cleared. Page 3 then
// lets the next show or tab click pull them anew.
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
    // Comes before the page test, because showing a hidden frame can run showEvent, which may move
    // page 3 to 2 and build the list.
    show();
    if (m_currentPage != 2 || !m_pHistoryLayout)
        return;
    for (int i = 0; i < m_vecHistory.size(); ++i) {
        if (m_vecHistory.at(i).id == iId) {
            m_vecHistory.remove(i);
            // One record fewer in front means the first unplaced one has moved down too: of 20
            // placed 19 are left, and 19 is the next index to place. Otherwise the next page's
            // first record would be skipped.
            --m_iPlaced;
            break;
        }
    }
    const int spacer = m_pHistoryLayout->count() - 1;
    for (int i = 0; i < spacer; ++i) {
        auto* item = qobject_cast<MainUiMeetingHistoryWgt*>(m_pHistoryLayout->itemAt(i)->widget());
        if (!item || item->GetID() != iId)
            continue;
        // The neighbours show whether the row was the only one of its day: a title right above it
        // and a title or nothing below. The spacer does not count as a neighbour.
        QWidget* prev = i > 0 ? m_pHistoryLayout->itemAt(i - 1)->widget() : nullptr;
        QWidget* next = i + 1 < spacer ? m_pHistoryLayout->itemAt(i + 1)->widget() : nullptr;
        auto* prevTitle = qobject_cast<MeetingListDateTitle*>(prev);
        auto* nextTitle = qobject_cast<MeetingListDateTitle*>(next);
        if (next) {
            if (prevTitle && nextTitle) {
                m_pHistoryLayout->removeWidget(prevTitle);
                delete prevTitle;
                // The removed title was at 0 and the row at 1, so the next title now becomes the
                // first entry and goes without a line.
                if (i == 1)
                    nextTitle->HideLine();
            }
        } else if (prevTitle) {
            // The last row of the list was alone under its title, which would otherwise stay with
            // nothing below it.
            m_pHistoryLayout->removeWidget(prevTitle);
            delete prevTitle;
        }
        // Removed by pointer, since the index i no longer fits once the title above has gone.
        m_pHistoryLayout->removeWidget(item);
        delete item;
        break;
    }
    if (m_pHistoryLayout->count() <= 1)
        showHistoryBlank(true);
}
