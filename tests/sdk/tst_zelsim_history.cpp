// Past meetings of the simulated web interface: pages with cursors, the
// release of a page, deletion, the minutes download, the assistant address
// and the joined-number history.
#include "TestSupport.h"

#include "CGlobal.h"
#include "DataManager.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "ZelSignalHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Builds on the demo scenario, whose accounts are kept, and replaces its history. Ids count up
// from 100 while the start times go further back, so the lowest id is the newest meeting: 25
// meetings give 100 to 124, newest first.
QByteArray scenarioWith(int meetings)
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray history;
    for (int i = 0; i < meetings; ++i)
        history.append(QJsonObject{{"id", 100 + i}, {"title", QStringLiteral("会%1").arg(i)}, {"starter", "90001"},
                                   {"startMinutesAgo", 10 + i}, {"attendees", QJsonArray{"甲", "乙"}}});
    doc.insert("history", history);
    doc.insert("assistantUrl", "https://as.example/x");
    return QJsonDocument(doc).toJson();
}

// The login is answered later, so the service is settled before anything that needs the session. A
// failed check in here marks the test as failed but returns only from this helper.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
}
} // namespace

// There is no init or cleanup here: each test creates its own ScopedUserData before it touches the
// service.
class TstZelSimHistory : public QObject {
    Q_OBJECT

private slots:
    void pagesFollowTheCursor()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(25)));
        logIn();
        MeetingHistoryInfo page;
        // The cursor "0" asks for the first page.
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, "0", 0, &page, nullptr), 0);
        // A page holds at most 20 of the 25 meetings, ids 100 to 119, which is why the cursor
        // below is 119.
        QCOMPARE(page.count, 20);
        // The cursor names the page's last meeting.
        QCOMPARE(QString::fromUtf8(page.next_cursor), QStringLiteral("119"));
        QCOMPARE(page.items[0].id, 100);
        QCOMPARE(QString::fromUtf8(page.items[0].title), QStringLiteral("会0"));
        QCOMPARE(page.items[0].attendee_count, 2);
        QCOMPARE(QString::fromUtf8(page.items[0].attendees[1].name), QStringLiteral("乙"));
        // Pins the memory layout of the structure. A changed, added or reordered field that alters
        // the size shows up here.
        QCOMPARE(int(sizeof(MeetingHistoryAttendee)), 952);
        // The page's items belong to the library until this call, which also sets the count to 0
        // and the pointer to null.
        MeetingApi_ReleaseMeetingHistoryInfo(&page);
        QCOMPARE(page.count, 0);
        QVERIFY(page.items == nullptr);
        MeetingHistoryInfo next;
        // The page starts after the meeting the cursor names, so 119 gives 120 to 124.
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, "119", 0, &next, nullptr), 0);
        QCOMPARE(next.count, 5);
        QCOMPARE(next.items[0].id, 120);
        QCOMPARE(QString::fromUtf8(next.next_cursor), QStringLiteral("124"));
        MeetingApi_ReleaseMeetingHistoryInfo(&next);
        MeetingHistoryInfo none;
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, "124", 0, &none, nullptr), 0);
        QCOMPARE(none.count, 0);
        // Past the end the cursor is handed back unchanged, so a caller recognises the end by the
        // count of 0 and not by an empty cursor.
        QCOMPARE(QString::fromUtf8(none.next_cursor), QStringLiteral("124"));
    }

    // Meetings deleted after a page was served, before it or the page's
    // last one: the next page still starts right after that page.
    void deletionSkipsNothingOnTheNextPage_data()
    {
        QTest::addColumn<QList<int>>("deleted");
        // A cursor counted as an offset would fail here: with 105 gone, skipping 20 meetings would
        // start at 121 and lose 120.
        QTest::newRow("one on the page") << QList<int>{105};
        // The cursor names a meeting that no longer exists, yet its place in the order must still
        // be known.
        QTest::newRow("the page's last") << QList<int>{119};
        QTest::newRow("the last two, newer first") << QList<int>{118, 119};
        // Deleting 119 first and 118 after it removes the cursor's meeting and then the neighbour
        // before it; both orders must lead to the same next page.
        QTest::newRow("the last two, older first") << QList<int>{119, 118};
    }
    void deletionSkipsNothingOnTheNextPage()
    {
        QFETCH(QList<int>, deleted);
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(25)));
        logIn();
        MeetingHistoryInfo page;
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, "0", 0, &page, nullptr), 0);
        // Copied before the release, because the page's contents may not be used after it.
        const QByteArray cursor(page.next_cursor);
        MeetingApi_ReleaseMeetingHistoryInfo(&page);
        for (int id : deleted) {
            // The call gets no count of ids; the seven elements after the first are zero.
            int ids[8] = {id};
            QCOMPARE(MeetingApi_DeleteMeetingHistoryInfo(ids, nullptr), 0);
        }
        MeetingHistoryInfo next;
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, cursor.constData(), 0, &next, nullptr), 0);
        QCOMPARE(next.count, 5);
        QCOMPARE(next.items[0].id, 120);
        MeetingApi_ReleaseMeetingHistoryInfo(&next);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QByteArray>("cursor");
        QTest::addColumn<int>("code");
        // The cursor is valid here, so the missing login alone explains the 401.
        QTest::newRow("nobody logged in") << false << QByteArray("0") << 401;
        QTest::newRow("cursor not a number") << true << QByteArray("x1") << 400;
        // A well-formed number is not enough: it must name a meeting. A deleted meeting still
        // counts as one, as the test above shows.
        QTest::newRow("cursor of no meeting") << true << QByteArray("77") << 400;
    }
    void refusals()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QByteArray, cursor);
        QFETCH(int, code);
        TestSupport::ScopedUserData data;
        if (loggedIn)
            logIn();
        MeetingHistoryInfo page;
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, cursor.constData(), 0, &page, nullptr), code);
        // A refused request leaves the page empty, so there is nothing to release.
        QCOMPARE(page.count, 0);
    }

    void deletionRemovesTheMeeting()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(3)));
        logIn();
        int ids[8] = {101};
        QCOMPARE(MeetingApi_DeleteMeetingHistoryInfo(ids, nullptr), 0);
        // Deleting the same meeting again is an error and not a silent success.
        QCOMPARE(MeetingApi_DeleteMeetingHistoryInfo(ids, nullptr), 404);
        MeetingHistoryInfo page;
        QCOMPARE(MeetingApi_GetMeetingHistoryInfo(90001, "0", 0, &page, nullptr), 0);
        QCOMPARE(page.count, 2);
        // Meetings 100 and 102 are left and close up, so 102 moves to index 1.
        QCOMPARE(page.items[1].id, 102);
        MeetingApi_ReleaseMeetingHistoryInfo(&page);
        // The forced result goes before the service's own answer, which would be 404 for this
        // deleted meeting.
        ZelSim::setResult(QStringLiteral("MeetingApi_DeleteMeetingHistoryInfo"), 503);
        QCOMPARE(MeetingApi_DeleteMeetingHistoryInfo(ids, nullptr), 503);
    }

    void minutesAreWritten()
    {
        TestSupport::ScopedUserData data;
        // The file name is not ASCII on purpose, so the path has to survive the conversion to a
        // std::string and back.
        const QString path = data.path() + QStringLiteral("/纪要.xlsx");
        CZelSignalHelper::GetInstance()->DownloadMeetingNotes("https://n.example/a.xlsx", path.toStdString());
        QVERIFY(ZelSim::settle());
        QVERIFY(QFileInfo::exists(path));
    }

    void assistantAddressAndToken()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(0)));
        // Checked before the login, since a token may exist only with a session.
        QVERIFY(CZelAccountHelper::GetInstance()->GetAppToken().empty());
        logIn();
        QCOMPARE(CZelSignalHelper::GetInstance()->GetAssiatantUrl(), QStringLiteral("https://as.example/x"));
        const QByteArray token = QByteArray::fromStdString(CZelAccountHelper::GetInstance()->GetAppToken());
        // A plus sign is read as a space in a URL query unless it is encoded, so a token
        // containing one exposes a caller that forgets to encode it.
        QVERIFY(token.contains('+'));
        QVERIFY(!CZelAccountHelper::GetInstance()->IsPrivateLoginUser());
    }

    void joinedNumbersPerCustomer()
    {
        TestSupport::ScopedUserData data;
        logIn();
        DataManager* dm = DataManager::GetInstance();
        dm->InsertMeetingHistoryRecord("111", "90001");
        dm->InsertMeetingHistoryRecord("222", "90001");
        dm->InsertMeetingHistoryRecord("333", "90002");
        // The list belongs to the customer logged in, 90001, with the latest number first; 333 was
        // stored for 90002 and does not appear.
        QCOMPARE(dm->GetHistroyList(), (std::vector<std::string>{"222", "111"}));
        dm->ClearMeetingHistoryByCustomerID("90001");
        QVERIFY(dm->GetHistroyList().empty());
        // Clearing one customer's numbers must leave the other's record in place.
        QCOMPARE(dm->GetMeetingHistory("90002").size(), size_t(1));
    }
};

ZEL_TEST_MAIN(TstZelSimHistory)
#include "tst_zelsim_history.moc"
