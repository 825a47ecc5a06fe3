// The page of the user's own meetings: the first pages pulled at once, the
// placeholders, "ask again" retried a few times without blocking, paging
// by scrolling with one request in flight per list and no doubled entries,
// the reactions to library messages and signals, and bad records.
#include "TestSupport.h"

#include "ToastProbe.h"

#include "Controller/MeetingController.h"
#include "MainUI/MainUIMeetingToAttendBlankWgt.h"
#include "MainUI/MainUiMeetingHistoryWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSignalSpy>

#include <cstring>

namespace {
constexpr int kPlannedOwn = 90001;   // the demo account

// Planned ids run from 600 with starts one minute apart, and past ids from 900 with each one a
// minute older than the last, so both lists appear in id order. Even planned entries belong to the
// signed-in account and odd ones to 90002: 600 can be started, 601 joined.
QByteArray scenario(int planned, int past)
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray list;
    for (int i = 0; i < planned; ++i)
        list.append(QJsonObject{{"id", 600 + i}, {"number", QStringLiteral("7%1").arg(10000000 + i)},
                                {"title", QStringLiteral("计划%1").arg(i)},
                                {"organizer", i % 2 ? "90002" : "90001"}, {"startMinutesFromNow", 30 + i},
                                {"code", QStringLiteral("k%1").arg(i)}});
    doc.insert("appointments", list);
    QJsonArray history;
    for (int i = 0; i < past; ++i)
        history.append(QJsonObject{{"id", 900 + i}, {"title", QStringLiteral("过去%1").arg(i)}, {"starter", "90001"},
                                   {"startMinutesAgo", 10 + i}, {"link", "https://n.example/x.xlsx"}});
    doc.insert("history", history);
    return QJsonDocument(doc).toJson();
}

// To be called once the scenario is loaded. Results scripted for the list calls are set after it,
// so that they meet the page's own calls.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// Counts the rows directly inside the container and leaves the date titles out. A past list that
// was not built counts as 0, like an empty one.
int historyItems(const MainUiMeetingMyMeetingFrm& frame)
{
    QWidget* container = frame.historyContainer();
    return container ? container->findChildren<MainUiMeetingHistoryWgt*>(QString(), Qt::FindDirectChildrenOnly).size()
                     : 0;
}

// Moves the bar off its end and back, so it lands on its end once more.
void scrollToEnd(QScrollBar* bar)
{
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
}

// Fills a fixed-size field of a library record. The size comes from the array itself, the rest is
// zeroed, and longer input is cut at N. Input of N bytes or more leaves no terminating NUL, which
// badRecordsAreReadSafely makes use of.
template <size_t N> void put(char (&field)[N], const QByteArray& bytes)
{
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), std::min(size_t(bytes.size()), N));
}
} // namespace

class TstMainUiMyMeeting : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // A fresh object for every test and data row; cleanup releases it even after a failed check.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void firstShowPullsThePlannedList_data()
    {
        // The scripted column is the result forced on the list call, with 0 leaving the call
        // alone. An empty blank text means that items are expected; otherwise it is the text of
        // the placeholder, and the items column is not looked at.
        QTest::addColumn<int>("planned");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("blank");
        QTest::newRow("none") << 0 << 0 << 0 << "没有要参加的会议";
        QTest::newRow("refused") << 3 << 500 << 0 << "数据加载失败";
        QTest::newRow("three") << 3 << 0 << 3 << "";
    }
    void firstShowPullsThePlannedList()
    {
        QFETCH(int, planned);
        QFETCH(int, scripted);
        QFETCH(int, items);
        QFETCH(QString, blank);
        QVERIFY(ZelSim::loadScenario(scenario(planned, 0)));
        logIn();
        // Has to come before the page is shown, because showing it makes the first call at once.
        if (scripted)
            ZelSim::setResult(QStringLiteral("MeetingApi_GetAttendList"), scripted);
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // Exactly one call: construction and show together must not pull the list twice.
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 1);
        // Page 1 is the planned list; the past list is page 2 in the tests below.
        QCOMPARE(frame.currentPage(), 1);
        QVERIFY(frame.plannedButton()->isChecked());
        if (blank.isEmpty()) {
            QVERIFY(!frame.toAttendBlankPage());
            QCOMPARE(frame.plannedItems().size(), items);
        } else {
            QVERIFY(frame.toAttendBlankPage());
            QCOMPARE(frame.toAttendBlankPage()->textLabel()->text(), blank);
        }
    }

    void plannedItemsBySartWithTheirActions()
    {
        QVERIFY(ZelSim::loadScenario(scenario(3, 0)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        const QList<MainUiMeetingPlannedWgt*> items = frame.plannedItems();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0)->GetAppointID(), 600);
        QCOMPARE(items.at(2)->GetAppointID(), 602);
        QCOMPARE(items.at(0)->actionButton()->text(), QStringLiteral("开始"));   // own meeting
        QCOMPARE(items.at(1)->actionButton()->text(), QStringLiteral("加入"));
        QVERIFY(items.at(0)->IsTitleShown());
        QVERIFY(items.at(0)->line()->isHidden());
        // The paging cursor of the planned list is the start of its last item, in milliseconds
        // since the epoch, written as text.
        QCOMPARE(frame.appointCursor(), QString::number(items.at(2)->StartTime().toMSecsSinceEpoch()));
        QSignalSpy detail(&frame, &MainUiMeetingMyMeetingFrm::myMeetingSignalShowScheduleDetail);
        // Raised on the item itself to see that the page passes it on: the same id comes out of
        // the page's own signal, with true added as a second argument.
        emit items.at(1)->meetingPlannedWgtSignalScheduleDetail(601);
        QCOMPARE(detail.count(), 1);
        QCOMPARE(detail.at(0).at(0).toInt(), 601);
        QCOMPARE(detail.at(0).at(1).toBool(), true);
        Q_UNUSED(kPlannedOwn)
    }

    // "Ask again" is retried later, a bounded number of times, and the show
    // returns at once; then the list fails like any other failed page.
    void askAgainIsRetriedAFewTimes()
    {
        QVERIFY(ZelSim::loadScenario(scenario(2, 0)));
        logIn();
        // Set without a limit, so each retry gets the same answer and only the page's own bound
        // can end the series.
        ZelSim::setResult(QStringLiteral("MeetingApi_GetAttendList"), 20001);
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // Checked before the event loop runs again: show has made just the first call, and the
        // retries are left to later.
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 1);
        QTRY_VERIFY(frame.toAttendBlankPage());
        QCOMPARE(frame.toAttendBlankPage()->textLabel()->text(), QStringLiteral("数据加载失败"));
        // The first call plus the retries. Deriving it from the page's constant keeps the test
        // right when that number changes.
        const int tries = 1 + MainUiMeetingMyMeetingFrm::kAskAgainRetries;
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", tries);
        // Waits well past the backoff and counts again, so that a retry still scheduled after the
        // failure would be noticed.
        QTest::qWait(MainUiMeetingMyMeetingFrm::kAskAgainBackoffMs * 16);
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", tries);
    }

    void askAgainThenTheList()
    {
        QVERIFY(ZelSim::loadScenario(scenario(2, 0)));
        logIn();
        // Only the first two calls are told to ask again. The third brings the list, which makes
        // the three calls counted below, and no failure placeholder may be left behind.
        ZelSim::setAttendListAskAgain(2);
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        QTRY_COMPARE(frame.plannedItems().size(), 2);
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 3);
        QVERIFY(!frame.toAttendBlankPage());
    }

    // The next page starts at the last start held, so its first meeting is
    // one already listed: it is not doubled, and a page with nothing new
    // ends the paging.
    void plannedPagingAsksOnceAndDoublesNothing()
    {
        QVERIFY(ZelSim::loadScenario(scenario(25, 0)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        // A fixed size at which twenty rows do not fit, so that there is a scroll bar to reach the
        // end of.
        frame.resize(670, 570);
        frame.show();
        QCOMPARE(frame.plannedItems().size(), 20);
        QScrollBar* bar = frame.scrollArea()->verticalScrollBar();
        // The range is set by a later layout pass, so the bar is waited for before it is used.
        QTRY_VERIFY(bar->maximum() > 0);
        // Kept before scrolling, since the cursor moves on once the next page has arrived.
        const QString cursor = frame.appointCursor();
        // The end is reached twice before any answer can come in; the second time must find the
        // request still open and send nothing.
        scrollToEnd(bar);
        scrollToEnd(bar);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetAppointment", 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::GetAppointment")).args.value(0).toString(),
                 cursor);
        QVERIFY(ZelSim::settle());
        // The first page holds 600 to 619 and the cursor is the start of 619. The next page
        // therefore repeats 619 and brings 620 to 624, and the total has to be 25, not 26.
        QTRY_COMPARE(frame.plannedItems().size(), 25);
        QCOMPARE(frame.plannedRecordCount(), 25);
        QTRY_VERIFY(bar->maximum() > 0);
        // The cursor is now the start of 624, the last meeting there is, so this page brings only
        // a meeting already held. The request is still made, which gives two; the scroll after it
        // must not add a third.
        scrollToEnd(bar);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetAppointment", 2);
        QCOMPARE(frame.plannedItems().size(), 25);
        scrollToEnd(bar);
        QVERIFY(ZelSim::settle());
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetAppointment", 2);
    }

    void pastPagingAsksOnceAndDoublesNothing()
    {
        QVERIFY(ZelSim::loadScenario(scenario(0, 25)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.resize(670, 570);
        frame.show();
        frame.historyButton()->click();
        QCOMPARE(frame.currentPage(), 2);
        QCOMPARE(historyItems(frame), 20);
        // The past list pages by id: 919 is the twentieth meeting counted from 900. The first page
        // came through the click, so the signal helper has not been asked yet.
        QCOMPARE(frame.historyCursor(), QStringLiteral("919"));
        QScrollBar* bar = frame.scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        scrollToEnd(bar);
        scrollToEnd(bar);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetHistoryInfoApi", 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(historyItems(frame), 25);
        // A page holding meetings already listed adds only the new one.
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi"));
        QTRY_VERIFY(bar->maximum() > 0);
        // Opens a request whose answer stays out, so that the page built by hand below arrives as
        // the one being waited for. A page nobody asked for would be dropped.
        scrollToEnd(bar);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetHistoryInfoApi", 2);
        // 900 and 924 are the first and last meetings already listed and only 990 is new, so 25
        // becomes 26.
        MeetingHistoryItem items[3];
        items[0].id = 900;
        items[1].id = 924;
        items[2].id = 990;
        items[2].start_time = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
        MeetingHistoryInfo page;
        page.count = 3;
        page.items = items;
        put(page.next_cursor, "26");
        // Messages carry the record's address as an integer parameter. Calling the handler
        // directly delivers the answer without the message queue, so the results can be checked at
        // once.
        frame.on_initHistoryList(WM_MEETING_HISTORY_PAGE, reinterpret_cast<uintptr_t>(&page), 0);
        QCOMPARE(historyItems(frame), 26);
        QCOMPARE(frame.historyRecordCount(), 26);
        // The cursor is taken from the page's own next_cursor, not from the id of its last entry,
        // which would have been 990.
        QCOMPARE(frame.historyCursor(), QStringLiteral("26"));
    }

    void pagesForTheOtherListAreIgnored()
    {
        QVERIFY(ZelSim::loadScenario(scenario(2, 3)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // Asks for a past page behind the page's back while the planned list is shown. The answer
        // must neither build the past list nor move its cursor.
        CZelSignalHelper::GetInstance()->GetHistoryInfoApi("0", 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(!frame.historyContainer());
        QCOMPARE(frame.historyRecordCount(), 0);
        QCOMPARE(frame.historyCursor(), QStringLiteral("0"));
        QCOMPARE(frame.plannedItems().size(), 2);
    }

    void switchingTabsDropsTheOtherList()
    {
        QVERIFY(ZelSim::loadScenario(scenario(2, 3)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        QCOMPARE(frame.plannedRecordCount(), 2);
        frame.historyButton()->click();
        // Leaving a tab gives up its records and puts its cursor back to "0", so coming back
        // starts from the first page with a new call; that is why two calls are counted at the
        // end.
        QCOMPARE(frame.plannedRecordCount(), 0);
        QCOMPARE(frame.appointCursor(), QStringLiteral("0"));
        QCOMPARE(historyItems(frame), 3);
        frame.plannedButton()->click();
        QCOMPARE(frame.historyRecordCount(), 0);
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 2);
        QCOMPARE(frame.plannedItems().size(), 2);
    }

    void meetingEndPullsThePastListAgain()
    {
        QVERIFY(ZelSim::loadScenario(scenario(0, 3)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        frame.historyButton()->click();
        ZEL_COMPARE_CALLS("MeetingApi_GetMeetingHistoryInfo", 1);
        // The end of a meeting is announced by the controller alone. The page pulls within the
        // signal, so the second call is counted right away, and three items instead of six show
        // that the list was replaced, not added to.
        emit MeetingController::Instance()->sigEndMeeting(0, QString());
        ZEL_COMPARE_CALLS("MeetingApi_GetMeetingHistoryInfo", 2);
        QCOMPARE(frame.currentPage(), 2);
        QCOMPARE(historyItems(frame), 3);
    }

    // A meeting that ends while the lists are hidden: the past list is
    // there when they show again, without a tab switch.
    void meetingEndWhileHiddenBuildsOnTheNextShow()
    {
        QVERIFY(ZelSim::loadScenario(scenario(0, 3)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        frame.historyButton()->click();
        QCOMPARE(historyItems(frame), 3);
        frame.hide();
        // Sent while the page is hidden. The next show has to bring the past tab with its rows,
        // not an empty area or the planned list.
        emit MeetingController::Instance()->sigEndMeeting(0, QString());
        frame.show();
        QVERIFY(frame.historyButton()->isChecked());
        QCOMPARE(frame.currentPage(), 2);
        QCOMPARE(historyItems(frame), 3);
        QVERIFY(!frame.blankPage());
    }

    // A later page whose answer never comes: once it is overdue, or once
    // the list is pulled afresh, scrolling to the end asks again.
    void unansweredPageIsAskedAgain_data()
    {
        QTest::addColumn<bool>("freshPull");
        QTest::newRow("overdue") << false;
        QTest::newRow("pulled afresh") << true;
    }
    void unansweredPageIsAskedAgain()
    {
        QFETCH(bool, freshPull);
        // The time limit is a static shared by all pages in the process; the rollback restores it
        // on every way out, including a failed check. At 50 ms the overdue row can run out
        // quickly, while an hour in the other row rules out lateness as the reason for asking
        // again.
        QScopedValueRollback<int> wait(MainUiMeetingMyMeetingFrm::s_iPageAnswerMs, freshPull ? 3600 * 1000 : 50);
        // 45 meetings make two full pages of 20 and leave some over, so the second page can be
        // told from the end of the list.
        QVERIFY(ZelSim::loadScenario(scenario(0, 45)));
        logIn();
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi"));
        MainUiMeetingMyMeetingFrm frame;
        frame.resize(670, 570);
        frame.show();
        frame.historyButton()->click();
        QCOMPARE(historyItems(frame), 20);
        QScrollBar* bar = frame.scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        scrollToEnd(bar);
        // Still within the limit, so a second arrival at the end adds no call.
        scrollToEnd(bar);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetHistoryInfoApi", 1);
        // From here on requests are answered again; the one already sent stays without an answer.
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi"), false);
        if (freshPull) {
            // Going to the other tab and back pulls the past list afresh, which must also forget
            // the open request. Otherwise the scroll below would be held back for an hour.
            frame.plannedButton()->click();
            frame.historyButton()->click();
            QCOMPARE(historyItems(frame), 20);
            QTRY_VERIFY(bar->maximum() > 0);
            scrollToEnd(bar);
            ZEL_COMPARE_CALLS("CZelSignalHelper::GetHistoryInfoApi", 2);
        } else {
            // Scrolls anew on each poll, because reaching the end is what makes the page ask: the
            // limit running out does not send anything by itself.
            QTRY_VERIFY_WITH_TIMEOUT(
                (scrollToEnd(bar), ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi")) == 2), TestWaits::kHangMs);
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(historyItems(frame), 40);
            // Twenty more rows after 919 end at 939, so the late request continued where the first
            // page stopped.
            QCOMPARE(frame.historyCursor(), QStringLiteral("939"));
        }
    }

    // An answer to a page asked before the list was pulled afresh belongs
    // to the old list: it is dropped, and the cursor stays.
    void answerOfAnEarlierPullIsDropped_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("past") << true;
        QTest::newRow("planned") << false;
    }
    void answerOfAnEarlierPullIsDropped()
    {
        QFETCH(bool, history);
        // Fills only the list under test, with 25 meetings so that a second page exists to be
        // asked for.
        QVERIFY(ZelSim::loadScenario(scenario(history ? 0 : 25, history ? 25 : 0)));
        logIn();
        const QString call = history ? QStringLiteral("CZelSignalHelper::GetHistoryInfoApi")
                                     : QStringLiteral("CZelSignalHelper::GetAppointment");
        // Silenced before the scroll, so the request stays open across the tab switch and its
        // answer can be delivered by hand.
        ZelSim::setSilent(call);
        MainUiMeetingMyMeetingFrm frame;
        frame.resize(670, 570);
        frame.show();
        if (history)
            frame.historyButton()->click();
        // Reads whichever list the row is about, so that the same checks serve both.
        auto shown = [&] { return history ? historyItems(frame) : frame.plannedItems().size(); };
        QCOMPARE(shown(), 20);
        QScrollBar* bar = frame.scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        scrollToEnd(bar);
        QCOMPARE(ZelSim::callCount(call), 1);
        // Pulled afresh from the other tab; then the old answer comes.
        (history ? frame.plannedButton() : frame.historyButton())->click();
        (history ? frame.historyButton() : frame.plannedButton())->click();
        QCOMPARE(shown(), 20);
        // Taken after the fresh pull: this is the cursor the late answer must leave alone.
        const QString cursor = history ? frame.historyCursor() : frame.appointCursor();
        if (history) {
            MeetingHistoryInfo page;
            MeetingHistoryItem item;
            // The id is one the list does not hold, so if the page were accepted a row would be
            // added. Only its belonging to the earlier pull can keep it out.
            item.id = 990;
            item.start_time = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
            page.count = 1;
            page.items = &item;
            put(page.next_cursor, "21");
            frame.on_initHistoryList(WM_MEETING_HISTORY_PAGE, reinterpret_cast<uintptr_t>(&page), 0);
        } else {
            AttendListInfo page;
            AppointmentOverview late;
            late.appointment_id = 990;
            // Two days ahead, later than the starts in the list; accepting it would move the
            // planned cursor as well as add a row.
            late.start_time = QDateTime::currentMSecsSinceEpoch() + 48 * 3600 * 1000;
            page.list = {late};
            frame.on_initHistoryList(WM_APPOINTMENT_PAGE, reinterpret_cast<uintptr_t>(&page), 0);
        }
        QCOMPARE(shown(), 20);
        QCOMPARE(history ? frame.historyCursor() : frame.appointCursor(), cursor);
    }

    // A planned meeting cancelled elsewhere while its list is shown: joining
    // it from its row finds it gone, and the row goes.
    void meetingCancelledElsewhereGoesOnJoin()
    {
        QVERIFY(ZelSim::loadScenario(scenario(2, 0)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        QCOMPARE(frame.plannedItems().size(), 2);
        // The row is kept by pointer and clicked after the cancellation, so it has to be the same
        // widget the user would still see.
        MainUiMeetingPlannedWgt* row = frame.plannedItems().at(1);
        QCOMPARE(row->GetAppointID(), 601);
        QCOMPARE(row->ActionType(), 2);   // organised by someone else: join
        ZelSim::cancelAppointmentElsewhere(601);
        QVERIFY(ZelSim::settle());
        // The cancellation by itself changes nothing on the page: the row stays until joining
        // discovers that the meeting is gone.
        QCOMPARE(frame.plannedItems().size(), 2);
        QTest::mouseClick(row->actionButton(), Qt::LeftButton);
        // The join goes out as one request, and its answer is what removes the row, so the row's
        // going is waited for after settle.
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(frame.plannedItems().size(), 1);
        QCOMPARE(frame.plannedItems().at(0)->GetAppointID(), 600);
    }

    void meetingGoneRemovesItsItem()
    {
        QVERIFY(ZelSim::loadScenario(scenario(2, 0)));
        logIn();
        // Keeps the simulated library from answering the join itself, so that the signal sent
        // below is the only reply.
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // Makes 601 the appointment the controller is busy with. The signal that follows carries
        // no id, so this has to be in place first.
        MeetingController::Instance()->EnterScheduleMeeting(QDateTime::currentDateTime().addSecs(3600),
                                                            QDateTime::currentDateTime(), QStringLiteral("710000001"),
                                                            QString(), 601, &frame);
        QCOMPARE(MeetingController::Instance()->GetAppointID(), 601);
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigAppointNotExist(); });
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(frame.plannedItems().size(), 1);
        QCOMPARE(frame.plannedItems().at(0)->GetAppointID(), 600);
        QVERIFY(!frame.GetAppointAttendV2(601));
        // Arrives after the appointment has been dealt with and must not cost the list another
        // row: 600 stays.
        ZelSim::emitSignal([](SDKSignal* s) { emit s->sigMeetingNotStartOrEnd(true); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(frame.plannedItems().size(), 1);
    }

    // After a new appointment the planned list asks for its first page
    // again: merged by message when it holds meetings, pulled anew when not.
    void newAppointmentRefreshesThePlannedList_data()
    {
        // Both call counts include what the first show did. With two meetings that is one pull,
        // then one request by message; with the placeholder it is one pull, then a second one.
        QTest::addColumn<int>("planned");
        QTest::addColumn<int>("asked");    // GetAppointment
        QTest::addColumn<int>("pulled");   // MeetingApi_GetAttendList
        QTest::newRow("list shown") << 2 << 1 << 1;
        QTest::newRow("placeholder shown") << 0 << 0 << 2;
    }
    void newAppointmentRefreshesThePlannedList()
    {
        QFETCH(int, planned);
        QFETCH(int, asked);
        QFETCH(int, pulled);
        QVERIFY(ZelSim::loadScenario(scenario(planned, 0)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // Stands for the new appointment: three meetings are now on record while the page still
        // shows what it had.
        QVERIFY(ZelSim::loadScenario(scenario(3, 0)));
        logIn();
        frame.HandleAddPlantAppoint();
        // Back to "0" at once, so the request starts from the first page and can find a meeting
        // that lies before those already listed.
        QCOMPARE(frame.appointCursor(), QStringLiteral("0"));
        // In the first row the new first page repeats 600 and 601; merged, they give three items,
        // not five.
        QTRY_COMPARE(frame.plannedItems().size(), 3);
        QCOMPARE(frame.currentPage(), 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetAppointment", asked);
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", pulled);
    }

    void notStartedIsToasted()
    {
        // Works without a scenario or a login of its own: the message alone has to raise the
        // toast.
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        // The comparison is with the whole list of toasts, so one left from earlier would spoil
        // it.
        ToastProbe::clearToasts();
        ZelSim::post(WM_MEETING_NOT_START);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ToastProbe::toastTexts(), QStringList{QStringLiteral("会议未开始，请与会议发起人确认")});
    }

    // Records as the service may send them: unusable ids, huge and broken
    // texts, counts that do not match their arrays.
    void badRecordsAreReadSafely()
    {
        QVERIFY(ZelSim::loadScenario(scenario(1, 0)));
        logIn();
        MainUiMeetingMyMeetingFrm frame;
        frame.show();
        AttendListInfo page;
        AppointmentOverview good;
        good.appointment_id = 700;
        // A very long title that ends in two bytes which cannot occur in UTF-8.
        good.title = std::string(200000, 'x') + "\xff\xfe";
        good.meeting_number = std::string(5000, '9');
        good.start_time = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        AppointmentOverview noId = good;
        noId.appointment_id = 0;
        AppointmentOverview hugeId = good;
        // Does not fit in 32 bits: cut down to them, 1 << 40 would become 0.
        hugeId.appointment_id = (1LL << 40);
        page.list = {good, noId, hugeId};
        // The answers come as the library's messages to pages asked for.
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetAppointment"));
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetHistoryInfoApi"));
        // Opens a request so that the page below is read and not dropped as unasked. The same goes
        // for each pull with false that comes before a message in this test.
        frame.PullAppointList(false);
        frame.on_initHistoryList(WM_APPOINTMENT_PAGE, reinterpret_cast<uintptr_t>(&page), 0);
        // The scenario's own meeting plus 700. The entries with id 0 and with the oversized id are
        // left out, without taking the good one along.
        QCOMPARE(frame.plannedRecordCount(), 2);
        QCOMPARE(frame.plannedItems().size(), 2);
        frame.PullAppointList(false);
        // A message with a null address has to leave the two items as they are.
        frame.on_initHistoryList(WM_APPOINTMENT_PAGE, 0, 0);   // no record at all
        QCOMPARE(frame.plannedItems().size(), 2);

        frame.historyButton()->click();
        QVERIFY(frame.blankPage());   // no past meetings
        MeetingHistoryInfo none;
        none.count = 1 << 30;          // but no entries
        // Drops the past list's state before the tab is clicked again, so that the hollow page
        // below meets a list starting from nothing.
        frame.ResetHistoryList();
        frame.historyButton()->click();
        frame.PullHistoryList(false);
        frame.on_initHistoryList(WM_MEETING_HISTORY_PAGE, reinterpret_cast<uintptr_t>(&none), 0);
        // The count promises 1 << 30 entries; reading must go by the missing array, not by the
        // number.
        QCOMPARE(frame.historyRecordCount(), 0);
        MeetingHistoryItem item;
        item.id = 5;
        item.start_time = QDateTime::currentMSecsSinceEpoch();
        put(item.title, QByteArray(300, 'T'));               // no terminating NUL
        // Begins with two bytes of a three-byte UTF-8 character, followed by plain letters where
        // the third should be.
        put(item.nick_name, QByteArray("\xe4\xbd", 2) + QByteArray(200, 'n'));
        put(item.link, QByteArray(2000, 'l'));
        item.attendee_count = 1 << 30;                       // no attendee array
        MeetingHistoryInfo one;
        one.count = 1;
        one.items = &item;
        // Sixteen digits must come back as exactly sixteen, so reading the field has to stop at
        // its size and not look for a NUL beyond it.
        put(one.next_cursor, QByteArray(16, '7'));           // fills the field without a NUL
        frame.PullHistoryList(false);
        frame.on_initHistoryList(WM_MEETING_HISTORY_PAGE, reinterpret_cast<uintptr_t>(&one), 0);
        QCOMPARE(frame.historyRecordCount(), 1);
        // The broken texts and the attendee count without an array spoil only their own fields:
        // the meeting is still listed.
        QCOMPARE(historyItems(frame), 1);
        QCOMPARE(frame.historyCursor(), QString(16, QLatin1Char('7')));
        MainUiMeetingHistoryWgt* row = frame.historyContainer()->findChild<MainUiMeetingHistoryWgt*>();
        // 300 letters were offered without an end mark; the title on the row must stay within 199
        // characters.
        QVERIFY(row->title().size() <= 199);
    }
};

ZEL_TEST_MAIN(TstMainUiMyMeeting)
#include "tst_mainuimymeeting.moc"
