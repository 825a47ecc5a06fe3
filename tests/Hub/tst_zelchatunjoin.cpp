// Invited chat contacts who have not joined: the list kept from the
// library's JSON messages, merging, removal, call outcomes, search, count,
// the re-call and withdraw requests and the reset at meeting end.
#include "KitTestSupport.h"
#include "LanAddress.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/UnjoinedTileId.h"
#include "QGlobalData.h"
#include "ZelChatUnJoinPerson.h"

#include "CGlobal.h"
#include "ZelSim.h"

#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

// All tests share this one object, so whatever a test leaves in it is seen by the next one unless
// init() clears it.
QGlobalData& hub() { return QGlobalData::Instance(); }

// The ids come out in the order the hub keeps its records, so comparing this list checks order as
// well as membership. A record without an open id shows up as an empty string.
QStringList openIds()
{
    QStringList out;
    for (const tagZelChatUnJoinPerson* p : hub().m_vecZelChatUnJoin)
        out << p->qstrOpenID;
    return out;
}

// The avatar downloads not yet finished and handled.
QList<QPointer<QNetworkReply>> avatarDownloads()
{
    // Each reply is held in a QPointer, which turns null when the reply is deleted. A list taken
    // earlier can therefore be polled later without touching a freed reply.
    QList<QPointer<QNetworkReply>> out;
    for (QNetworkReply* reply : hub().m_netAccessUnJoin->findChildren<QNetworkReply*>())
        out << reply;
    return out;
}

// An avatar server on this machine's network address, taken for another
// machine's, that answers nothing and holds each download until released;
// the downloads then fail quietly.
class HoldingServer : public QTcpServer {
public:
    HoldingServer()
    {
        const QHostAddress lan = TestSupport::lanAddress();
        // Without a network address the server never listens. avatar() then gives its fallback
        // address, and the tests that need a download under way check isListening() and skip.
        if (!lan.isNull())
            listen(lan);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The loop drains the queue, so one signal is enough for several waiting connections.
            // Nothing is read or written on the sockets, which is what keeps the downloads open.
            while (QTcpSocket* socket = nextPendingConnection())
                m_held << socket;
        });
    }
    QString avatar(const char* file) const
    {
        return isListening() ? QStringLiteral("http://%1:%2/%3").arg(serverAddress().toString()).arg(serverPort()).arg(file)
                             : QStringLiteral("http://127.0.0.1:1/%1").arg(file);   // refused: nothing is fetched
    }
    void release()
    {
        // abort() closes the connection at once without a reply, so the waiting download ends with
        // an error. A socket that has already been deleted reads as null and is passed over.
        for (QTcpSocket* socket : qAsConst(m_held))
            if (socket)
                socket->abort();
        // Emptying the list makes a second call harmless, which matters because some tests call
        // release() themselves and cleanup() calls it again.
        m_held.clear();
    }

private:
    // As a member it is built before the constructor body runs, so it is already in force when the
    // server starts to listen.
    TestSupport::LanAsElsewhere m_elsewhere;
    QList<QPointer<QTcpSocket>> m_held;
};

// Null until initTestCase() creates the server. avatar1() and avatar2() use it unchecked, so they
// may be called only after that.
HoldingServer* g_server = nullptr;
QString avatar1() { return g_server->avatar("a1.png"); }
QString avatar2() { return g_server->avatar("a2.png"); }

} // namespace

// Most tests feed a JSON string to one of the hub's parse methods, then check the list, the number
// of update signals and, for requests, the calls noted by ZelSim. Qt Test runs init() before and
// cleanup() after each test or data row, so each row starts from an empty list.
class TstZelChatUnJoin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // The result is dropped on purpose: the call makes sure the hub exists, with the user data
        // folder already set up.
        hub();
        g_server = new HoldingServer;
    }
    void cleanupTestCase()
    {
        // The list goes first, then the held sockets, so the downloads end with no record left for
        // them. The wait runs the event loop, which lets the replies finish and be deleted.
        hub().ResetGlobalData();
        g_server->release();
        // Avatar downloads still under way end before the data goes.
        QTRY_VERIFY(avatarDownloads().isEmpty());
        m_data.reset();
    }
    // This also runs after a failed or skipped test, where the check macro has returned before the
    // body reached its own release().
    void cleanup() { g_server->release(); }
    void init()
    {
        hub().ResetGlobalData();
        // An empty text ends a search, so no filter from an earlier test is left.
        hub().SearchZelChatUnJoinListByText(QString());
        // The user's own open id. It is set after the reset so that it holds for the test, and the
        // row "own entry never listed" depends on this exact value.
        CGlobal::Instance().m_strZelChatOpenID = "self-open";
        // Cleared last, so that calls caused by the lines above cannot count towards a test's
        // totals.
        ZelSim::clearJournal();
    }

    // A placeholder's id is the mark and then the open id; the mark counts
    // only at the start.
    void placeholderIds_data()
    {
        // "placeholder" is the answer of the exact check, "anyCase" the answer when is() gets true
        // as its second argument, and "openId" what openIdOf() returns, which is the whole id when
        // the exact mark is not at the start.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("anyCase");
        QTest::addColumn<QString>("openId");

        QTest::newRow("placeholder") << "unjoined_o1" << true << true << "o1";
        // The mark with nothing after it still counts as a placeholder, with an empty open id.
        // openIdOf() gives the same empty result for an empty id, so only is() tells the two
        // apart.
        QTest::newRow("mark alone") << "unjoined_" << true << true << "";
        QTest::newRow("mark inside a member's id") << "pc-unjoined_7" << false << false << "pc-unjoined_7";
        QTest::newRow("mark at the end") << "u1unjoined_" << false << false << "u1unjoined_";
        QTest::newRow("share of a placeholder") << "sharescreen_unjoined_o1" << false << false
                                                << "sharescreen_unjoined_o1";
        // Only the any-case check accepts this id. openIdOf() stays case-sensitive, so it strips
        // nothing and returns "UNJOINED_o2" whole.
        QTest::newRow("mark in capitals") << "UNJOINED_o2" << false << true << "UNJOINED_o2";
        QTest::newRow("mark in mixed case") << "Unjoined_O2" << false << true << "Unjoined_O2";
        QTest::newRow("mark cut short") << "unjoined" << false << false << "unjoined";
        QTest::newRow("other underscore") << "unjoined-o1" << false << false << "unjoined-o1";
        QTest::newRow("empty") << "" << false << false << "";
        QTest::newRow("ordinary id") << "u9" << false << false << "u9";
    }
    void placeholderIds()
    {
        QFETCH(QString, id);
        QFETCH(bool, placeholder);
        QFETCH(bool, anyCase);
        QFETCH(QString, openId);
        const std::string strId = id.toStdString();
        QCOMPARE(UnjoinedTileId::is(strId), placeholder);
        QCOMPARE(UnjoinedTileId::is(strId, true), anyCase);
        QCOMPARE(QString::fromStdString(UnjoinedTileId::openIdOf(strId)), openId);
        // The round trip holds for placeholders only. For "u9", openIdOf() returns "u9" and of()
        // would put the mark in front, giving a different id.
        if (placeholder)
            QCOMPARE(UnjoinedTileId::of(UnjoinedTileId::openIdOf(strId)), strId);
    }

    void arraysFillTheList_data()
    {
        // "op" picks the parser: "list", "resp", or anything else for the broadcast.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("names");

        // The entry has no status, so the list parser fills in 10.
        QTest::newRow("list defaults to calling") << "list"
            << R"([{"zel_open_id":"o1","zel_name":"张三","zel_avatar_url":"avatar-a.png"}])"
            << QStringList{"o1"} << QList<int>{10} << QStringList{"张三"};
        // The first entry uses the alternative keys and has no status, so it gets 10. The second
        // uses the usual keys and keeps its own 14.
        QTest::newRow("answer alternative keys") << "resp"
            << R"([{"openId":"o2","name":"Bob","avatarUrl":"x"},{"zel_open_id":"o3","zel_name":"C","status":14}])"
            << QStringList{"o2", "o3"} << QList<int>{10, 14} << QStringList{"Bob", "C"};
        // The broadcast parser finds none of its keys in the first object, yet lists it because
        // the object is not empty: the id and name are empty and the status is 0. A missing status
        // does not become 10 here.
        QTest::newRow("broadcast ignores alternative keys") << "broadcast"
            << R"([{"openId":"o2","name":"Bob"},{"zel_open_id":"o4","zel_name":"D","status":1}])"
            << QStringList{"", "o4"} << QList<int>{0, 1} << QStringList{"", "D"};
        QTest::newRow("own entry never listed") << "list"
            << R"([{"zel_open_id":"self-open","zel_name":"Me"},{"zel_open_id":"o5","zel_name":"E"}])"
            << QStringList{"o5"} << QList<int>{10} << QStringList{"E"};
        QTest::newRow("non-objects and empty objects skipped") << "list"
            << R"([1,"x",{},null,[],{"zel_open_id":"o6"}])"
            << QStringList{"o6"} << QList<int>{10} << QStringList{""};
        // The default of 10 applies only when the status key is absent. Here the key is present
        // but holds the text "11", which reads as 0, and the numeric name reads as empty.
        QTest::newRow("mistyped values read as empty") << "list"
            << R"([{"zel_open_id":"o7","zel_name":5,"status":"11"}])"
            << QStringList{"o7"} << QList<int>{0} << QStringList{""};
        // JSON that is valid but not an array is no failure: the parser still returns true and
        // signals one update, with the list left empty.
        QTest::newRow("object document yields nothing") << "list"
            << R"({"zel_open_id":"o8"})" << QStringList{} << QList<int>{} << QStringList{};
    }
    void arraysFillTheList()
    {
        QFETCH(QString, op);
        QFETCH(QString, json);
        QFETCH(QStringList, ids);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, names);
        QSignalSpy update(&hub(), &QGlobalData::sigZelChatUnJoinListUpdate);
        bool ok = false;
        if (op == "list")
            ok = hub().parseZelChatUnJoinList(json);
        else if (op == "resp")
            ok = hub().parseZelChatInviteJoinResp(json);
        else
            ok = hub().parseZelChatInviteJoinBroadcast(json);
        QVERIFY(ok);
        // One signal for each message, not for each entry: the "resp" row adds two contacts and
        // still counts 1.
        QCOMPARE(update.count(), 1);
        QCOMPARE(openIds(), ids);
        // A failed comparison returns from the test, so the loop below cannot index past the end
        // of a list that is too short.
        QCOMPARE(hub().GetZelChatUnjoinNum(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            QCOMPARE(hub().m_vecZelChatUnJoin[i]->iStatus, statuses[i]);
            QCOMPARE(hub().m_vecZelChatUnJoin[i]->qstrName, names[i]);
            // Parsing makes records only; no tile is attached to them yet.
            QVERIFY(!hub().m_vecZelChatUnJoin[i]->pVideoCtrl);
        }
    }

    void sameContactTwiceMerges()
    {
        const QString json = QStringLiteral(
            R"([{"zel_open_id":"o1","zel_name":"First","zel_avatar_url":"%1","status":10},)"
            R"({"zel_open_id":"o1","zel_name":"Second","zel_avatar_url":"%2","status":13}])")
                                 .arg(avatar1(), avatar2());
        QVERIFY(hub().parseZelChatUnJoinList(json));
        QCOMPARE(hub().GetZelChatUnjoinNum(), 1);
        const tagZelChatUnJoinPerson* p = hub().GetUnJoinPerson("o1");
        QVERIFY(p);
        // The second entry updates the first record in part: the name stays "First", while the
        // status goes from 10 to 13 and the avatar address becomes the second one.
        QCOMPARE(p->qstrName, QString("First"));
        QCOMPARE(p->iStatus, 13);
        QCOMPARE(p->qstrAvatarUrl, avatar2());
        // The skip comes after the field checks, so those run on machines without a network too.
        if (!g_server->isListening())
            QSKIP("this machine has no address on a network to serve avatars from");
        // Each of the two addresses starts its own download, and both are filed under "o1". The
        // server answers neither, so both entries can be seen at the same time.
        QTRY_COMPARE_WITH_TIMEOUT(hub().m_mapZelChatNetReply.size(), 2, TestWaits::kHangMs);
        QCOMPARE(hub().m_mapZelChatNetReply.values(), (QList<QString>{"o1", "o1"}));
        g_server->release();
    }

    void contactWithTileIsNotListed()
    {
        auto* tile = new CVideoCtrl;
        tile->SetUserId("u-joined");
        // The match is made on the open id, not the user id: the two differ here, and the message
        // names only "o-joined".
        tile->m_strOpenID = "o-joined";
        QVERIFY(hub().AddVideoCtrl("u-joined", tile));
        QVERIFY(hub().parseZelChatInviteJoinBroadcast(R"([{"zel_open_id":"o-joined","zel_name":"In"}])"));
        QCOMPARE(hub().GetZelChatUnjoinNum(), 0);
        QCOMPARE(hub().m_mapZelChatNetReply.size(), 0);
    }

    void notJsonChangesNothing_data()
    {
        QTest::addColumn<int>("op");
        // The bound must equal the number of parsers in ops below, as the row number is used as
        // the index. Row 3, for example, runs parseZelChatJoined.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void notJsonChangesNothing()
    {
        QFETCH(int, op);
        // The list is filled before the spy exists, so this update is not counted.
        QVERIFY(hub().parseZelChatUnJoinList(R"([{"zel_open_id":"o1","zel_name":"A"}])"));
        QSignalSpy update(&hub(), &QGlobalData::sigZelChatUnJoinListUpdate);
        const QString bad = QStringLiteral("[{\"zel_open_id\":");
        using Parse = bool (QGlobalData::*)(const QString&);
        const Parse ops[] = {&QGlobalData::parseZelChatInviteJoinBroadcast, &QGlobalData::parseZelChatUnJoinList,
                             &QGlobalData::parseZelChatInviteJoinResp, &QGlobalData::parseZelChatJoined,
                             &QGlobalData::parseZelChatDelUnJoined, &QGlobalData::parseZelChatCallCancel,
                             &QGlobalData::parseZelChatCallTimeout, &QGlobalData::parseZelChatCallReject};
        // Both cut-off JSON and a null string must return false and signal nothing, unlike valid
        // JSON of the wrong shape, which returns true.
        QVERIFY(!(hub().*ops[op])(bad));
        QVERIFY(!(hub().*ops[op])(QString()));
        QCOMPARE(update.count(), 0);
        QCOMPARE(openIds(), QStringList{"o1"});
        QCOMPARE(hub().m_vecZelChatUnJoin[0]->iStatus, 10);
    }

    void outcomesAndRemoval_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("ids");
        // -1 means "o1" should be gone, so its status is not looked up.
        QTest::addColumn<int>("statusO1");
        QTest::newRow("timeout") << "timeout" << R"({"zel_open_id":"o1"})" << QStringList{"o1", "o2"} << 11;
        QTest::newRow("cancel") << "cancel" << R"({"zel_open_id":"o1"})" << QStringList{"o1", "o2"} << 12;
        QTest::newRow("reject") << "reject" << R"({"zel_open_id":"o1"})" << QStringList{"o1", "o2"} << 13;
        QTest::newRow("reject unknown") << "reject" << R"({"zel_open_id":"zz"})" << QStringList{"o1", "o2"} << 10;
        // These parsers expect a single object. An array around it is accepted as valid JSON but
        // matches no contact, so "o1" stays at 10.
        QTest::newRow("reject array doc") << "reject" << R"([{"zel_open_id":"o1"}])" << QStringList{"o1", "o2"}
                                          << 10;
        QTest::newRow("joined") << "joined" << R"({"zel_open_id":"o1"})" << QStringList{"o2"} << -1;
        QTest::newRow("dropped") << "del" << R"({"zel_open_id":"o2"})" << QStringList{"o1"} << 10;
        QTest::newRow("joined unknown") << "joined" << R"({"zel_open_id":"zz"})" << QStringList{"o1", "o2"} << 10;
        QTest::newRow("joined array doc") << "joined" << R"([{"zel_open_id":"o1"}])" << QStringList{"o1", "o2"}
                                          << 10;
        // The number 7 is not taken as an id, so no contact is removed.
        QTest::newRow("joined id mistyped") << "joined" << R"({"zel_open_id":7})" << QStringList{"o1", "o2"} << 10;
    }
    void outcomesAndRemoval()
    {
        QFETCH(QString, op);
        QFETCH(QString, json);
        QFETCH(QStringList, ids);
        QFETCH(int, statusO1);
        QVERIFY(hub().parseZelChatUnJoinList(R"([{"zel_open_id":"o1"},{"zel_open_id":"o2"}])"));
        QSignalSpy update(&hub(), &QGlobalData::sigZelChatUnJoinListUpdate);
        bool ok = false;
        if (op == "timeout") ok = hub().parseZelChatCallTimeout(json);
        else if (op == "cancel") ok = hub().parseZelChatCallCancel(json);
        else if (op == "reject") ok = hub().parseZelChatCallReject(json);
        else if (op == "joined") ok = hub().parseZelChatJoined(json);
        else ok = hub().parseZelChatDelUnJoined(json);
        QVERIFY(ok);
        // The update is signalled once even when no contact matched and the list is unchanged.
        QCOMPARE(update.count(), 1);
        QCOMPARE(openIds(), ids);
        if (statusO1 >= 0)
            QCOMPARE(hub().GetUnJoinPerson("o1")->iStatus, statusO1);
        // An outcome for "o1" must leave the other contact at its starting status.
        if (ids.contains("o2"))
            QCOMPARE(hub().GetUnJoinPerson("o2")->iStatus, 10);
    }

    void removalDropsThePlaceholderTile()
    {
        QVERIFY(hub().parseZelChatUnJoinList(R"([{"zel_open_id":"o1"}])"));
        CGlobal::Instance().m_bIsZelChatMeeting = true;
        auto* tile = new CVideoCtrl;
        tile->SetUserId("unjoined_o1");
        QVERIFY(hub().AddVideoCtrl("unjoined_o1", tile));
        // Parsing leaves this pointer null, so the test ties the record to its tile by hand.
        hub().GetUnJoinPerson("o1")->pVideoCtrl = tile;
        QVERIFY(hub().parseZelChatJoined(R"({"zel_open_id":"o1"})"));
        // Lowered before the remaining checks, so that a failure in them does not leave the flag
        // set for later tests.
        CGlobal::Instance().m_bIsZelChatMeeting = false;
        QCOMPARE(hub().GetZelChatUnjoinNum(), 0);
        QVERIFY(!hub().GetVideoCtrPtrByUserID("unjoined_o1"));
        // The tile may be gone by now, so the test only hands over the pointer and does not read
        // through it.
        QVERIFY(hub().IsVideoCtrlHadDelete(tile));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QStringList>("found");
        // The name is written in Chinese characters, so this text can match only through its
        // pinyin.
        QTest::newRow("pinyin only") << "zhang" << true << QStringList{"o1"};
        QTest::newRow("lower finds capitals") << "alice" << true << QStringList{"o2"};
        QTest::newRow("upper finds lower") << "BOB" << true << QStringList{"o3"};
        QTest::newRow("name") << "张" << true << QStringList{"o1"};
        // Case is ignored, so "B" matches both "ALICE B" and "bob", and the results keep the order
        // of the list.
        QTest::newRow("several in order") << "B" << true << QStringList{"o2", "o3"};
        QTest::newRow("none") << "qqq" << true << QStringList{};
        QTest::newRow("empty ends search") << "" << false << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, searching);
        QFETCH(QStringList, found);
        QVERIFY(hub().parseZelChatUnJoinList(
            R"([{"zel_open_id":"o1","zel_name":" 张三 "},{"zel_open_id":"o2","zel_name":"ALICE B"},)"
            R"({"zel_open_id":"o3","zel_name":"bob"}])"));
        // This starts a search that matches nobody, so the empty-text row has a running search to
        // end and the other rows must replace an old result.
        hub().SearchZelChatUnJoinListByText(QStringLiteral("zzz"));
        QSignalSpy update(&hub(), &QGlobalData::sigZelChatUnJoinListUpdate);
        // The request goes in through the signal, as a sender would make it, and the checks
        // straight after need it handled before emit returns.
        emit hub().sigZelChatSearchUnJoinListByText(text);
        QCOMPARE(update.count(), 1);
        QCOMPARE(hub().IsSearchZelChatUnJoinList(), searching);
        QCOMPARE(hub().m_vecSearchZelChatUnJoin, found);
        // A search fills its own list of ids and takes nothing away from the contacts, even when
        // it finds none.
        QCOMPARE(hub().GetZelChatUnjoinNum(), 3);
    }

    void reCallAndRemoveAskTheLibrary()
    {
        QVERIFY(hub().parseZelChatUnJoinList(
            QStringLiteral(R"([{"zel_open_id":"o1","zel_name":"张三","zel_avatar_url":"%1"}])").arg(avatar1())));
        tagZelChatUnJoinPerson* p = hub().GetUnJoinPerson("o1");
        // The flag chooses the request: true invites the contact again, false withdraws the
        // invitation through the same library call as a removal.
        emit hub().sigZelChatReCallUnJoinPerson(p, true);
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ZelchatInviteJoin"), 1);
        // The comparison is on text, so key order and spacing count: the keys are sorted by name,
        // though the message above had the open id first.
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::ZelchatInviteJoin").args.value(0).toString(),
                 QStringLiteral(R"([{"zel_avatar_url":"%1","zel_name":"张三","zel_open_id":"o1"}])").arg(avatar1()));
        emit hub().sigZelChatReCallUnJoinPerson(p, false);
        emit hub().sigZelChatRemoveUnJoinPerson(p);
        // One call comes from the re-call signal with false and one from the remove signal.
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ZelChatDelUnJoined"), 2);
        QCOMPARE(ZelSim::lastCall("CZelSignalHelper::ZelChatDelUnJoined").args.value(0).toString(), QString("o1"));
        // The record stays until the library confirms.
        QCOMPARE(hub().GetZelChatUnjoinNum(), 1);

        // A record already removed is not touched.
        QVERIFY(hub().parseZelChatDelUnJoined(R"({"zel_open_id":"o1"})"));
        ZelSim::clearJournal();
        // A valid object that was never in the list. The hub must find the pointer among its
        // records before acting on it, so no library call may follow.
        auto stale = std::make_unique<tagZelChatUnJoinPerson>();
        emit hub().sigZelChatRemoveUnJoinPerson(stale.get());
        QCOMPARE(ZelSim::callCount("CZelSignalHelper::ZelChatDelUnJoined"), 0);
    }

    void resetEmptiesTheList()
    {
        QVERIFY(hub().parseZelChatUnJoinList(QStringLiteral(R"([{"zel_open_id":"o1","zel_avatar_url":"%1"}])")
                                                 .arg(avatar1())));
        hub().SearchZelChatUnJoinListByText(QStringLiteral("x"));
        QVERIFY(hub().IsSearchZelChatUnJoinList());
        if (!g_server->isListening())
            QSKIP("this machine has no address on a network to serve avatars from");
        // The reset must meet a download that is still under way, so the test waits until one
        // exists.
        QTRY_VERIFY_WITH_TIMEOUT(!avatarDownloads().isEmpty(), TestWaits::kHangMs);
        // Taken before the reset, so the wait below follows these very replies.
        const QList<QPointer<QNetworkReply>> downloads = avatarDownloads();
        hub().ResetGlobalData();
        // Released only after the reset, so the downloads end when their record is already gone.
        g_server->release();
        QCOMPARE(hub().GetZelChatUnjoinNum(), 0);
        QVERIFY(hub().m_mapZelChatNetReply.isEmpty());
        QVERIFY(!hub().IsSearchZelChatUnJoinList());
        // A download still under way finds no entry and changes nothing.
        QTRY_VERIFY(std::all_of(downloads.begin(), downloads.end(), [](const auto& r) { return r.isNull(); }));
        // Checked again because the downloads have ended since the first check, and their handling
        // must not bring a record back.
        QCOMPARE(hub().GetZelChatUnjoinNum(), 0);
    }
};

ZEL_KIT_TEST_MAIN(TstZelChatUnJoin)
#include "tst_zelchatunjoin.moc"
