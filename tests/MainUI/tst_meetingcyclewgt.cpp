// The series view: months built from the replies, a month continued by the
// next page (or an earlier one added to by a later page), the ended-series
// note, failures sending the user back, late answers of another series, and
// the pages asked of the library on scrolling.
#include "TestSupport.h"

#include "MainUI/MeetingCycleWgt.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingTypes.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>

namespace {
// The name under which the simulator knows the request. It is used to silence the request and to
// read its last call. The call counts below spell the same name out, so both must change together.
const char* const kAsk = "CZelSignalHelper::GetRelateAttendListInfo";

void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// A local time in milliseconds, in the fixed year 2031. The view's local clock times then match
// the expected texts in whatever time zone the test runs.
qint64 at(int month, int day, int hour)
{
    return QDateTime(QDate(2031, month, day), QTime(hour, 0)).toMSecsSinceEpoch();
}

// Builds a reply by hand. Each pair is a month and a day and becomes a meeting from 9 to 10
// o'clock. A nextPage of 0 means that nothing follows; the tests use 1 for a page that has a
// successor.
RelateAttendListInfo page(const QList<QPair<int, int>>& monthDays, qint64 nextPage)
{
    RelateAttendListInfo reply;
    for (const auto& md : monthDays)
        reply.list.push_back(RelateOccurrence{at(md.first, md.second, 9), at(md.first, md.second, 10), "x"});
    reply.next_page = nextPage;
    return reply;
}

// Counts the meetings shown under each month, in list order. Item 0 is the header, so the count
// starts at 1. An item that holds some other widget gives -1, which no expected list contains.
QList<int> rowsPerBlock(const MeetingCycleWgt& view)
{
    QList<int> rows;
    for (int i = 1; i < view.list()->count(); ++i) {
        auto* block = qobject_cast<MeetingCycleDetailWgt*>(view.list()->itemWidget(view.list()->item(i)));
        rows << (block ? block->table()->rowCount() : -1);
    }
    return rows;
}
} // namespace

// Most tests silence the request and hand the view their own replies, which fixes the content and
// the moment of each answer. The last two let the simulated library answer.
class TstMeetingCycleWgt : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        // Each test gets fresh user data and its own login, so none depends on what another left
        // behind.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        logIn();
    }
    void cleanup()
    {
        // Switches such as setSilent() belong to the simulator, not to the view, so they are
        // cleared after each test.
        ZelSim::clearSwitches();
        m_data.reset();
    }

    void monthsFromOnePage()
    {
        ZelSim::setSilent(QString::fromLatin1(kAsk));
        MeetingCycleWgt view;
        view.queryRelateInfo(QStringLiteral("周会"), QStringLiteral("每周一"), 0, QStringLiteral("r1"), 0, false);
        // The first request carries the series, page mark 0 and a final 1. The requests for
        // further pages in the tests below end in 0.
        QCOMPARE(ZelSim::lastCall(QString::fromLatin1(kAsk)).args, (QVariantList{QStringLiteral("r1"), 0LL, 1}));
        QVERIFY(view.isBusy());
        // The days are out of order on purpose of the check below: March has the 3rd, 10th and
        // 17th, April the 7th and 14th. The blocks must come out as 3 and 2 rows, with March first
        // and its 3rd on top.
        RelateAttendListInfo reply = page({{4, 7}, {3, 3}, {3, 10}, {4, 14}, {3, 17}}, 0);
        view.onRecRelateInfoList(QStringLiteral("r1"), &reply);
        QVERIFY(!view.isBusy());
        QVERIFY(!view.hasMore());
        QCOMPARE(rowsPerBlock(view), (QList<int>{3, 2}));
        auto* march = qobject_cast<MeetingCycleDetailWgt*>(view.list()->itemWidget(view.list()->item(1)));
        QCOMPARE(march->titleLabel()->text(), QStringLiteral("2031年03月"));
        QCOMPARE(march->table()->item(0, 0)->text(), QStringLiteral("03月03日"));
        QCOMPARE(march->table()->item(0, 2)->text(), QStringLiteral("09:00-10:00"));
        // The height follows the rows: 3 rows of 32 and 48 more make 144.
        QCOMPARE(view.list()->item(1)->sizeHint(), QSize(592, 3 * 32 + 48));
        QCOMPARE(view.themeButton()->text(), QStringLiteral("周会"));
    }

    void nextPageContinuesTheLastMonth()
    {
        ZelSim::setSilent(QString::fromLatin1(kAsk));
        MeetingCycleWgt view;
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("r1"), 0, false);
        RelateAttendListInfo first = page({{3, 3}, {3, 10}, {4, 7}}, 1);
        view.onRecRelateInfoList(QStringLiteral("r1"), &first);
        QVERIFY(view.hasMore());
        // A further page is asked for with an empty series id. The view fills in the one it is
        // showing, as the recorded call proves with "r1".
        view.queryRelateInfo(QString(), QString(), 0, QString(), 1, true);
        QCOMPARE(ZelSim::lastCall(QString::fromLatin1(kAsk)).args, (QVariantList{QStringLiteral("r1"), 1LL, 0}));
        QVERIFY(view.isLoadingShown());
        RelateAttendListInfo second = page({{4, 14}, {5, 5}}, 0);
        view.onRecRelateInfoList(QStringLiteral("r1"), &second);
        QVERIFY(!view.isLoadingShown());
        // April had one meeting on the first page and gets the 14th from the second, so it stays
        // one block of 2 rows. March keeps 2 and May starts with 1.
        QCOMPARE(rowsPerBlock(view), (QList<int>{2, 2, 1}));
        QCOMPARE(view.monthCount(), 3);
    }

    // A page may also add to a month before the last one: that month's
    // block is built again with all of its meetings.
    void laterPageAddsToAnEarlierMonth()
    {
        ZelSim::setSilent(QString::fromLatin1(kAsk));
        MeetingCycleWgt view;
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("r1"), 0, false);
        RelateAttendListInfo first = page({{3, 3}, {4, 7}, {5, 5}}, 1);
        view.onRecRelateInfoList(QStringLiteral("r1"), &first);
        view.queryRelateInfo(QString(), QString(), 0, QString(), 1, true);
        RelateAttendListInfo second = page({{3, 10}, {5, 12}, {6, 2}}, 0);
        view.onRecRelateInfoList(QStringLiteral("r1"), &second);
        // March grows from 1 to 2 with the 10th, April stays at 1, May grows to 2 with the 12th,
        // and June is new with 1.
        QCOMPARE(rowsPerBlock(view), (QList<int>{2, 1, 2, 1}));
        auto* march = qobject_cast<MeetingCycleDetailWgt*>(view.list()->itemWidget(view.list()->item(1)));
        QCOMPARE(march->titleLabel()->text(), QStringLiteral("2031年03月"));
        QCOMPARE(march->table()->item(1, 0)->text(), QStringLiteral("03月10日"));
        // The header is item 0, so March to June are items 1 to 4.
        auto* june = qobject_cast<MeetingCycleDetailWgt*>(view.list()->itemWidget(view.list()->item(4)));
        QCOMPARE(june->titleLabel()->text(), QStringLiteral("2031年06月"));
    }

    void endedSeriesAndOpenEnd_data()
    {
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("shown");
        // An end of 0 stands for a series without an end date. For a dated one only the day is
        // shown, not the hour.
        QTest::newRow("open") << qint64(0) << QStringLiteral("无截止时间");
        QTest::newRow("dated") << at(6, 30, 12) << QStringLiteral("2031年06月30日");
    }
    void endedSeriesAndOpenEnd()
    {
        QFETCH(qint64, end);
        QFETCH(QString, shown);
        ZelSim::setSilent(QString::fromLatin1(kAsk));
        MeetingCycleWgt view;
        view.queryRelateInfo(QString(), QStringLiteral("每天"), end, QStringLiteral("r1"), 0, false);
        RelateAttendListInfo empty = page({}, 0);
        view.onRecRelateInfoList(QStringLiteral("r1"), &empty);
        // Without any meeting the list still has two items: the header and the note. The note uses
        // the same widget type as a month, with its text in the title.
        QCOMPARE(view.list()->count(), 2);
        auto* header = qobject_cast<MeetingCycleHeaderWgt*>(view.list()->itemWidget(view.list()->item(0)));
        QCOMPARE(header->endLabel()->text(), shown);
        auto* note = qobject_cast<MeetingCycleDetailWgt*>(view.list()->itemWidget(view.list()->item(1)));
        QCOMPARE(note->titleLabel()->text(), QStringLiteral("本周期会议已结束"));
    }

    void failedReplyGoesBack()
    {
        ZelSim::setSilent(QString::fromLatin1(kAsk));
        MeetingCycleWgt view;
        QSignalSpy back(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigBackFromMeetingCycle);
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("r1"), 0, false);
        // The failed reply carries a meeting all the same, so a month count of 0 shows that the
        // list of a reply with an error is not used.
        RelateAttendListInfo reply = page({{3, 3}}, 0);
        reply.error_code = 10207;
        view.onRecRelateInfoList(QStringLiteral("r1"), &reply);
        QCOMPARE(back.count(), 1);
        QCOMPARE(view.monthCount(), 0);
    }

    // A late answer for the series shown before must not free the request of
    // the series shown now: a second request would go out beside it.
    void lateReplyOfAnotherSeriesKeepsTheRequest()
    {
        ZelSim::setSilent(QString::fromLatin1(kAsk));
        MeetingCycleWgt view;
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("old"), 0, false);
        // After the reset the view accepts a new series although the first request is still
        // unanswered, so two calls are on record.
        view.resetPage();
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("new"), 0, false);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetRelateAttendListInfo", 2);
        RelateAttendListInfo stale = page({{3, 3}}, 0);
        view.onRecRelateInfoList(QStringLiteral("old"), &stale);
        QVERIFY(view.isBusy());
        QCOMPARE(view.monthCount(), 0);
        // The view is still waiting for "new", so this request must not go out and the count stays
        // at 2.
        view.queryRelateInfo(QString(), QString(), 0, QString(), 0, true);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetRelateAttendListInfo", 2);
    }

    void pagesThroughTheLibrary()
    {
        // The demo's weekly series has 13 meetings: two pages of 10.
        ZelSim::setSeriesPageSize(10);
        MeetingCycleWgt view;
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("r-1"), 0, false);
        QTRY_VERIFY(!view.isBusy());
        QVERIFY(view.hasMore());
        // The slot is called directly with the bar's largest value, which stands for scrolling to
        // the end.
        view.onScrollChange(view.list()->verticalScrollBar()->maximum());
        const QVariantList next = ZelSim::lastCall(QString::fromLatin1(kAsk)).args;
        QCOMPARE(next.value(0).toString(), QStringLiteral("r-1"));
        // From the library the page mark is a time in milliseconds, not a page index, so the test
        // only asks that it lies in the future.
        QVERIFY(next.value(1).toLongLong() > QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(next.value(2).toInt(), 0);
        QTRY_VERIFY(!view.isBusy());
        QVERIFY(!view.hasMore());
        int rows = 0;
        for (int n : rowsPerBlock(view))
            rows += n;
        // The pages bring 10 and 3 meetings. The sum over all months would differ if one were lost
        // or shown twice where the pages meet.
        QCOMPARE(rows, 13);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetRelateAttendListInfo", 2);
    }

    void unknownSeriesGoesBack()
    {
        MeetingCycleWgt view;
        QSignalSpy back(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigBackFromMeetingCycle);
        view.queryRelateInfo(QString(), QString(), 0, QStringLiteral("nowhere"), 0, false);
        // The answer comes later through the event loop, so the signal is waited for. The view
        // must also be free again afterwards.
        QTRY_COMPARE(back.count(), 1);
        QVERIFY(!view.isBusy());
    }
};

ZEL_TEST_MAIN(TstMeetingCycleWgt)
#include "tst_meetingcyclewgt.moc"
