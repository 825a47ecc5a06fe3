// The hub's video tiles: the registry by user id, the deleted-address
// registry, the attendee order, the searches and the counts, and the lock
// that keeps the worker's sort and searches away from tiles being deleted.
#include "TestSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "HubTileChanges.h"

#include "CGlobal.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include <QMutexLocker>
#include <QSignalSpy>

#include <atomic>
#include <memory>
#include <numeric>
#include <set>
#include <thread>

namespace {

// The tests share this one hub, so what one leaves in it the next one sees; init and cleanup put
// it back to a known state around each test.
QGlobalData& hub()
{
    return QGlobalData::Instance();
}

// One remote tile as the room fills it.
CVideoCtrl* makeTile(const std::string& id, int role = 3, int identity = 1, bool mic = false, bool camera = false,
                     int64_t joinTime = 0, const QString& name = QString())
{
    // The tile belongs to the caller until AddVideoCtrl returns true. After that the hub deletes
    // it; on a refusal the caller still has to.
    auto* tile = new CVideoCtrl;
    tile->SetUserId(id);
    FullCustomerInfo info;
    // The hash is cut to 0..99999 and raised by 1000, so the number lies between 1000 and 100999.
    // It is never 0, which is what GetCustomerIDByUserID gives for an unknown id, and the same id
    // gets the same number throughout a run.
    info.customer_id = 1000 + int(std::hash<std::string>()(id) % 100000);
    info.device_id = id;
    info.role = role;
    info.identity = identity;
    tile->SetFullCustomerInfo(info);
    // The name is set after the record because SetFullCustomerInfo brings a nick_name of its own,
    // empty here, that would replace it. Without a given name the tile is called by its id, so
    // makeTile("a") can be found by searching for "a".
    tile->SetNickName(name.isEmpty() ? QString::fromStdString(id) : name);
    tile->SetOpenMic(mic);
    tile->SetOpenCamera(camera);
    tile->m_llJoinTime = joinTime;
    // Distinct open ids by default keep GetVideoCtrlPtrByOpenID from matching by accident; lookups
    // overrides two of them to force a clash.
    tile->m_strOpenID = "open_" + id;
    return tile;
}

// Reads each tile, so it may be used only on vectors whose tiles still exist. A snapshot taken
// before a delete can hold freed addresses, and for such a one the tests compare sizes or call
// IsVideoCtrlHadDelete instead.
QStringList ids(const std::vector<CVideoCtrl*>& vec)
{
    QStringList out;
    for (CVideoCtrl* tile : vec)
        out << QString::fromStdString(tile->GetUserID());
    return out;
}

// Log lines of one test.
QMutex s_logMutex;
// Filled by captureHandler under s_logMutex, since a message handler runs on whichever thread
// writes the log line.
QStringList s_logLines;
// Turned on by the long and the threaded tests so that their log lines do not pile up in
// s_logLines.
bool s_quiet = false;

// Keeps only the text of a message, so tests match on words and not on severity. Nothing is passed
// on to the handler that was there before. The quiet check comes before the lock, so a silenced
// thread does not wait for other loggers.
void captureHandler(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    if (s_quiet)
        return;
    QMutexLocker lock(&s_logMutex);
    s_logLines << msg;
}

// Whether another thread can take the hub's lock right now.
bool lockFreeForOtherThreads()
{
    // The try has to come from a new thread: the caller may itself be inside the hub's lock, and
    // with a recursive mutex a try from there would succeed and prove nothing. The join makes the
    // result visible here before it is returned.
    bool bFree = false;
    std::thread probe([&bFree] {
        bFree = hub().m_mutexData.tryLock();
        // A mutex must be released by the thread that took it, so the probe gives it back before
        // it ends.
        if (bFree)
            hub().m_mutexData.unlock();
    });
    probe.join();
    return bFree;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each data row. A slot ending in _data is no test; it fills the rows that the slot of the
// same name fetches with QFETCH.
class TestTileRegistry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addFindAndDelete();
    void addKeepsTheFirstTileOfAnId();
    void addRefusesNullTile();
    void unjoinedPlaceholders_data();
    void unjoinedPlaceholders();
    void deletedRegistry();
    void lookups();
    void emptyIdNamesNobody();
    void cleanAllMarksTilesDeleted();
    void liveTiles_data();
    void liveTiles();

    void attendeeOrder_data();
    void attendeeOrder();
    void orderSkipsShareAndPlaceholderTiles();
    void openMicOrderIncludesLocal();

    void search_data();
    void search();
    void searchSkipsDeletedTiles();
    void searchSeesWhatChangedSinceTheLastOne();
    void micOnSearch();
    void searchLogsOneLine_data();
    void searchLogsOneLine();

    void attendeeNum_data();
    void attendeeNum();
    void notMuteCount();
    void countsFollowTheMap_data();
    void countsFollowTheMap();
    void changesNameTheKeys();
    void layoutAndFocus();
    void virtualShareUser();
    void localStartSignIn();
    void speechPermissionInChatMeeting();

    void lockHeldWhileSortingAndSearching();
    void concurrentReadersSurviveDeletes();
    void mainThreadReadsWhileWorkerResorts();

private:
    // Made before the hub is first used and kept until the test object goes, so it covers the
    // whole run.
    QScopedPointer<TestSupport::ScopedUserData> m_userData;
    // The handler that init replaced. Cleanup must put it back, or the next init would save
    // captureHandler as the previous one.
    QtMessageHandler m_previousHandler = nullptr;
};

void TestTileRegistry::initTestCase()
{
    // The local tile is made once for the run; init only resets it, and tests compare its address.
    // If the check below fails, Qt Test runs none of the tests, which is why they use the pointer
    // without testing it.
    m_userData.reset(new TestSupport::ScopedUserData);
    hub().InitLocalVideoCtrl();
    QVERIFY(hub().GetLocalVideoCtrlPtr());
}

void TestTileRegistry::init()
{
    // These switches change what the hub admits and counts: a chat meeting lets "unjoined_" keys
    // into the map, and a share by someone else lowers the attendee number by one. A value left by
    // an earlier test would shift both.
    CGlobal::Instance().m_bIsZelChatMeeting = false;
    CGlobal::Instance().SetOtherShareScreen(false);
    // The order finds the sharer by this customer record, so one left over could lift a tile of
    // the next test into the sharer's place.
    CZelSignalHelper::GetInstance()->m_stShareScreenCustomer = CCustomerInfo();
    CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
    // The reset comes first so that the values below have the last word. They also bring back the
    // id and open id that emptyIdNamesNobody and localStartSignIn clear.
    local->ResetForSelf();
    local->SetUserId("me");
    local->SetNickName(QStringLiteral("本人"));
    local->SetOpenMic(false);
    local->m_strOpenID = "open_me";
    {
        QMutexLocker lock(&s_logMutex);
        s_logLines.clear();
    }
    // Some tests leave the flag on, and a failed check returns before a test can turn it off, so
    // it is cleared here.
    s_quiet = false;
    // Installed last, so the lines written while the local tile is prepared are not captured and a
    // test that counts lines starts from none.
    m_previousHandler = qInstallMessageHandler(captureHandler);
}

void TestTileRegistry::cleanup()
{
    // Runs after a failed test too, so it must cope with whatever tiles the test left in the map.
    qInstallMessageHandler(m_previousHandler);
    QGlobalData& h = hub();
    // The keys are copied first because each delete erases an entry, and erasing from the map
    // while walking it would invalidate the iterator in use.
    std::vector<std::string> keys;
    for (const auto& entry : h.m_UserVideoMap)
        keys.push_back(entry.first);
    for (const std::string& key : keys)
        h.DeleteVideoCtrlByUserID(key);
    // Deleted tiles are remembered by address, and a later tile may be allocated at the same
    // place. A mark left here would make a fresh tile look deleted before it is even added.
    h.m_mapDeletedVideoCtrl.clear();
    // The order and the search results are not trimmed when a tile is deleted, so they still point
    // at the tiles freed above. The next test must not start with them.
    h.SetAttendeeSnapshot({});
    h.m_strAStartSignInUserID.clear();
}

void TestTileRegistry::addFindAndDelete()
{
    CVideoCtrl* tile = makeTile("u1");
    QVERIFY(hub().AddVideoCtrl("u1", tile));
    QCOMPARE(hub().GetVideoCtrPtrByUserID("u1"), tile);
    QCOMPARE(hub().GetUserVideoMap().size(), size_t(1));
    // Compares addresses: the pointer form must lead to the hub's own map and not to a copy of it.
    QCOMPARE(hub().GetUserVideoMapPtr().get(), &hub().m_UserVideoMap);

    // Two users have statistics so that the checks below can tell removing u1's entry from
    // clearing the whole map.
    hub().m_stQosStatistic.mapRemoteByUser["u1"] = ZelCloudRTCRemoteStatistics();
    hub().m_stQosStatistic.mapRemoteByUser["u2"] = ZelCloudRTCRemoteStatistics();
    // With the journal emptied, the last recorded call can only come from the delete.
    ZelSim::clearJournal();
    hub().DeleteVideoCtrlByUserID("u1");

    QCOMPARE(hub().GetVideoCtrPtrByUserID("u1"), nullptr);
    // The tile is freed by now. The question is answered from its address, so nothing may read
    // through this pointer.
    QVERIFY(hub().IsVideoCtrlHadDelete(tile));
    QCOMPARE(hub().m_stQosStatistic.mapRemoteByUser.count("u1"), size_t(0));
    QCOMPARE(hub().m_stQosStatistic.mapRemoteByUser.count("u2"), size_t(1));
    const ZelSim::Call detach = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SetRemoteVideoRenderCallback"));
    // The recorded pair is the user id and whether a callback was set; false shows that the delete
    // unhooked u1 from the media library.
    QCOMPARE(detach.args, (QVariantList{QStringLiteral("u1"), false}));
    QVERIFY(s_logLines.contains(QStringLiteral("[APP]DeleteVideoCtrlByUserID after delete UserVideoMap size: 0")));
    // Cleanup does not touch the statistics, so u2's entry is removed here.
    hub().m_stQosStatistic.mapRemoteByUser.clear();

    // An unknown id changes nothing and asks nothing of the library.
    ZelSim::clearJournal();
    hub().DeleteVideoCtrlByUserID("nobody");
    ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", 0);
}

void TestTileRegistry::addKeepsTheFirstTileOfAnId()
{
    CVideoCtrl* first = makeTile("u1");
    CVideoCtrl* second = makeTile("u1");
    QVERIFY(hub().AddVideoCtrl("u1", first));
    // The refusal must neither replace the first tile nor delete the second. A hub that freed the
    // refused one would make the delete at the end a double free.
    QVERIFY(!hub().AddVideoCtrl("u1", second));
    QCOMPARE(hub().GetVideoCtrPtrByUserID("u1"), first);
    delete second;   // still the caller's
}

void TestTileRegistry::addRefusesNullTile()
{
    QVERIFY(!hub().AddVideoCtrl("u1", nullptr));
    // The return value alone is not enough: a refusal that left an empty entry under the key would
    // give later walks of the map a null tile to follow.
    QCOMPARE(hub().GetUserVideoMap().count("u1"), size_t(0));
}

void TestTileRegistry::unjoinedPlaceholders_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("chatMeeting");
    QTest::addColumn<bool>("stored");

    // Only a key that starts with the lower-case mark is refused, and only outside a chat meeting.
    // The rows vary one condition at a time.
    QTest::newRow("placeholder outside a chat meeting") << "unjoined_ab12" << false << false;
    QTest::newRow("placeholder in a chat meeting") << "unjoined_ab12" << true << true;
    // The admission test is case-sensitive.
    QTest::newRow("capital marker outside a chat meeting") << "UNJOINED_ab12" << false << true;
    QTest::newRow("ordinary id") << "u9" << false << true;
    // The mark stands at position 3, not at the start, so a test for "contains" would wrongly turn
    // this member away.
    QTest::newRow("member id holding the mark") << "pc-unjoined_7" << false << true;
}

void TestTileRegistry::unjoinedPlaceholders()
{
    QFETCH(QString, key);
    QFETCH(bool, chatMeeting);
    QFETCH(bool, stored);

    CGlobal::Instance().m_bIsZelChatMeeting = chatMeeting;
    CVideoCtrl* tile = makeTile(key.toStdString());
    QCOMPARE(hub().AddVideoCtrl(key.toStdString(), tile), stored);
    QCOMPARE(hub().GetUserVideoMap().count(key.toStdString()), size_t(stored ? 1 : 0));
    // A refused tile is still the test's to free; an accepted one goes with cleanup.
    if (!stored)
        delete tile;
}

void TestTileRegistry::deletedRegistry()
{
    CVideoCtrl* tile = makeTile("u1");
    // A tile that was never added is not deleted either; the registry knows only the addresses it
    // has marked.
    QVERIFY(!hub().IsVideoCtrlHadDelete(tile));
    hub().m_mapDeletedVideoCtrl[tile] = true;   // a tile that lives where a deleted one lived
    QVERIFY(hub().IsVideoCtrlHadDelete(tile));
    QVERIFY(s_logLines.contains(QStringLiteral("[APP]IsVideoCtrlHadDelete")));
    QVERIFY(hub().AddVideoCtrl("u1", tile));
    // Adding the tile lifts the old mark. Without that, a new tile placed at the address of a
    // freed one would be skipped by the searches as deleted.
    QVERIFY(!hub().IsVideoCtrlHadDelete(tile));

    hub().DeleteVideoCtrlByUserID("u1");
    // The second argument decides whether the mark is used up. With false it stays, so the next
    // call still finds it; with true that call answers yes and removes it, so the last check says
    // no. The order of these three calls matters.
    QVERIFY(hub().IsVideoCtrlHadDelete(tile, false));
    QVERIFY(hub().IsVideoCtrlHadDelete(tile, true));
    QVERIFY(s_logLines.contains(QStringLiteral("[APP]IsVideoCtrlHadDelete delete")));
    QVERIFY(!hub().IsVideoCtrlHadDelete(tile));
}

void TestTileRegistry::lookups()
{
    CVideoCtrl* a = makeTile("a", 3, 1, false, false, 0, QStringLiteral("甲"));
    CVideoCtrl* b = makeTile("b", 3, 1, false, false, 0, QStringLiteral("乙"));
    b->m_strOpenID = "shared_open";
    CVideoCtrl* c = makeTile("c");
    c->m_strOpenID = "shared_open";
    // Added in the order c, a, b so that insertion order and key order differ. Both b and c hold
    // "shared_open"; c came first, yet b must be found.
    hub().AddVideoCtrl("c", c);
    hub().AddVideoCtrl("a", a);
    hub().AddVideoCtrl("b", b);
    CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();

    QCOMPARE(hub().GetVideoCtrPtrByUserID("me"), local);
    QCOMPARE(hub().GetVideoCtrPtrByUserID("zz"), nullptr);
    // The first in key order wins.
    QCOMPARE(hub().GetVideoCtrlPtrByOpenID("shared_open"), b);
    QCOMPARE(hub().GetVideoCtrlPtrByOpenID("open_me"), local);
    QCOMPARE(hub().GetVideoCtrlPtrByOpenID("nothing"), nullptr);
    QCOMPARE(hub().GetCustomerIDByUserID("a"), a->GetCustomerInfo()->customer_id);
    // Zero comes back for the local tile, freshly reset by init, and for an unknown id alike, so
    // the result 0 does not tell a caller that the user is missing.
    QCOMPARE(hub().GetCustomerIDByUserID("me"), 0);
    QCOMPARE(hub().GetCustomerIDByUserID("zz"), 0);
    QCOMPARE(hub().GetUserNameByUserID(QStringLiteral("a")), QStringLiteral("甲"));
    QCOMPARE(hub().GetUserNameByUserID(QStringLiteral("me")), QStringLiteral("本人"));
    QCOMPARE(hub().GetUserNameByUserID(QStringLiteral("zz")), QString());
}

void TestTileRegistry::emptyIdNamesNobody()
{
    // Between meetings the local tile has no id; an empty id must not find it.
    hub().GetLocalVideoCtrlPtr()->SetUserId(std::string());
    // The open id is emptied as well, so that both lookups would have something to match wrongly.
    hub().GetLocalVideoCtrlPtr()->m_strOpenID.clear();
    QCOMPARE(hub().GetVideoCtrPtrByUserID(std::string()), nullptr);
    QCOMPARE(hub().GetVideoCtrlPtrByOpenID(std::string()), nullptr);
    // The local tile still carries its name from init, so a wrong match on the empty id would show
    // up here as that name.
    QCOMPARE(hub().GetUserNameByUserID(QString()), QString());
}

void TestTileRegistry::cleanAllMarksTilesDeleted()
{
    CVideoCtrl* a = makeTile("a");
    CVideoCtrl* b = makeTile("b");
    hub().AddVideoCtrl("a", a);
    hub().AddVideoCtrl("b", b);
    // Fills the attendee vector before the tiles go; without it there would be no stale pointers
    // for the checks below.
    hub().UpdateUserVectorSort();
    // A role other than 0 is set so that the 0 found afterwards proves CleanAllUserVideoMap resets
    // the local tile too.
    hub().GetLocalVideoCtrlPtr()->SetRole(1);

    hub().CleanAllUserVideoMap();

    QCOMPARE(hub().GetLocalVideoCtrlPtr()->GetRole(), 0);
    QVERIFY(hub().GetUserVideoMap().empty());
    // The attendee vector still holds both: readers must be able to tell.
    QCOMPARE(hub().GetAttendeeSnapshot().vecAttendee.size(), size_t(3));
    // The vector's three entries are the local tile and the two freed ones. The marks are what
    // lets a reader leave out a and b without touching them.
    QVERIFY(hub().IsVideoCtrlHadDelete(a));
    QVERIFY(hub().IsVideoCtrlHadDelete(b));
    hub().SearchAttendeeListByText(QStringLiteral("a"));   // must not touch the freed tiles
    // Both tiles were named by their ids, so "a" would have matched the first one had the search
    // not passed over it.
    QVERIFY(hub().GetAttendeeSnapshot().vecSearchAttendee.empty());
}

void TestTileRegistry::liveTiles_data()
{
    // Steps: "+K N" adds tile N under key K, "-K" deletes key K's tile,
    // "clean" ends the meeting. live: the tiles the hub holds after.
    QTest::addColumn<QStringList>("steps");
    // Lists tile numbers, not keys: in the last row key a first holds tile 0 and later tile 2, and
    // only 2 is live.
    QTest::addColumn<QList<int>>("live");

    QTest::newRow("added") << QStringList{"+a 0", "+b 1"} << QList<int>{0, 1};
    QTest::newRow("deleted") << QStringList{"+a 0", "+b 1", "-a"} << QList<int>{1};
    // The key is taken, so tile 1 never becomes the hub's and must not count as live, although its
    // object exists.
    QTest::newRow("refused for a taken key") << QStringList{"+a 0", "+a 1"} << QList<int>{0};
    QTest::newRow("meeting end") << QStringList{"+a 0", "+b 1", "clean"} << QList<int>{};
    QTest::newRow("a new meeting after the end") << QStringList{"+a 0", "clean", "+a 2"} << QList<int>{2};
}

void TestTileRegistry::liveTiles()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, live);

    // The three are made before the first step, so no tile made during the steps can land on the
    // address of a deleted one and blur the comparison.
    CVideoCtrl* tiles[3] = {makeTile("t0"), makeTile("t1"), makeTile("t2")};
    std::set<CVideoCtrl*> held;   // the hub's to delete; the others stay the test's
    for (const QString& step : steps) {
        // The key is the second character and the tile number the last: "+a 0" gives key "a" and
        // tile 0. For "clean" the value is not used.
        const std::string key = step.mid(1, 1).toStdString();
        if (step == QLatin1String("clean")) {
            hub().CleanAllUserVideoMap();
        } else if (step.startsWith(QLatin1Char('+'))) {
            CVideoCtrl* tile = tiles[step.back().digitValue()];
            // Noted only when the hub accepts the tile. The entry stays even after the hub has
            // deleted it, which keeps the loop at the end from freeing it a second time.
            if (hub().AddVideoCtrl(key, tile))
                held.insert(tile);
        } else {
            hub().DeleteVideoCtrlByUserID(key);
        }
    }
    // Addresses of deleted tiles are compared only, never read.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(hub().IsLiveVideoCtrl(tiles[i]) == live.contains(i), qPrintable(QStringLiteral("t%1").arg(i)));
    // The local tile counts as live although it is not in the map, and null never does.
    QVERIFY(hub().IsLiveVideoCtrl(hub().GetLocalVideoCtrlPtr()));
    QVERIFY(!hub().IsLiveVideoCtrl(nullptr));
    for (CVideoCtrl* tile : tiles)
        if (!held.count(tile))
            delete tile;
}

// Each tile: "id role identity mic camera joinTime"; sharer: the id whose
// customer record is the share source ("" when nobody shares).
void TestTileRegistry::attendeeOrder_data()
{
    // The places are: local, host (role 1), administrator (role 2), sharer, guests with microphone
    // and camera, microphone only, camera only, neither, and last the audience (identity 0). In
    // the second row g1 to g4 all joined at 10, so only their devices part them; the host joined
    // at 99 and still leads, and aud comes last with both devices on.
    QTest::addColumn<QStringList>("tiles");
    QTest::addColumn<QString>("sharer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("hasViewer");

    QTest::newRow("empty map: local only") << QStringList() << QString() << QStringList{"me"} << false;
    QTest::newRow("all places, keys scrambled")
        << QStringList{"g4 3 1 0 0 10", "aud 3 0 1 1 5", "g3 3 1 0 1 10", "host 1 0 0 0 99", "g2 3 1 1 0 10",
                       "adm 2 1 1 1 50", "shr 3 1 0 0 70", "g1 3 1 1 1 10"}
        << "shr" << QStringList{"me", "host", "adm", "shr", "g1", "g2", "g3", "g4", "aud"} << true;
    // Inside one place the earlier join time goes first: -5, 20, 300 gives b, c, a. Compared as
    // unsigned, -5 would come last. The two guests without devices follow, e at 1 before d at 7.
    QTest::newRow("join time inside a group, signed")
        << QStringList{"a 3 1 1 1 300", "b 3 1 1 1 -5", "c 3 1 1 1 20", "d 3 1 0 0 7", "e 3 1 0 0 1"} << QString()
        << QStringList{"me", "b", "c", "a", "e", "d"} << false;
    // The role outranks the share, so a sharing administrator is neither moved nor listed twice.
    QTest::newRow("administrator who shares stays administrator")
        << QStringList{"adm 2 1 0 0 1", "x 3 1 0 0 2"} << "adm" << QStringList{"me", "adm", "x"} << false;
    QTest::newRow("host who shares stays host")
        << QStringList{"h 1 1 0 0 1", "x 3 1 1 1 2"} << "h" << QStringList{"me", "h", "x"} << false;
    // s has no device on and joined later, yet goes first because it shares. It has identity 0 but
    // does not end up in the audience place, so the viewer flag stays false.
    QTest::newRow("sharer ahead of guests with devices on")
        << QStringList{"a 3 1 1 1 1", "s 3 0 0 0 9"} << "s" << QStringList{"me", "s", "a"} << false;
    // a2 joined at 20 and a1 at 30, so join time decides here and not the key, which would put a1
    // first.
    QTest::newRow("two administrators both stay")
        << QStringList{"a2 2 1 0 0 20", "a1 2 1 0 0 30", "x 3 1 0 0 1"} << QString()
        << QStringList{"me", "a2", "a1", "x"} << false;
    QTest::newRow("two hosts both stay")
        << QStringList{"h1 1 1 0 0 5", "h2 1 1 0 0 6"} << QString() << QStringList{"me", "h1", "h2"} << false;
    QTest::newRow("only audience") << QStringList{"v2 3 0 0 0 2", "v1 3 0 1 1 1"} << QString()
                                   << QStringList{"me", "v1", "v2"} << true;
}

void TestTileRegistry::attendeeOrder()
{
    QFETCH(QStringList, tiles);
    QFETCH(QString, sharer);
    QFETCH(QStringList, expected);
    QFETCH(bool, hasViewer);

    for (const QString& tileText : tiles) {
        const QStringList f = tileText.split(' ');
        // Guards the fixed indexes below against a mistyped row.
        QCOMPARE(f.size(), 6);
        const std::string id = f[0].toStdString();
        CVideoCtrl* tile = makeTile(id, f[1].toInt(), f[2].toInt(), f[3] == "1", f[4] == "1", f[5].toLongLong());
        QVERIFY(hub().AddVideoCtrl(id, tile));
        // The sharer is named to the hub by a copy of the tile's customer record, not by its user
        // id.
        if (f[0] == sharer)
            CZelSignalHelper::GetInstance()->m_stShareScreenCustomer = *tile->GetCustomerInfo();
    }
    QSignalSpy spy(&hub(), &QGlobalData::sigUpdateAttendeeWidget);
    // Starts from the opposite of the expected value, so the later check proves that the sort
    // wrote the flag.
    hub().m_bHasViewer = !hasViewer;

    hub().UpdateUserVectorSort();

    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecAttendee), expected);
    QCOMPARE(hub().m_bHasViewer, hasViewer);
    // One sort must tell the attendee panel once, however many tiles it placed.
    QCOMPARE(spy.count(), 1);
    QVERIFY(s_logLines.filter(QStringLiteral("[APP]UpdateUserVectorSort m_vecAttendee size:")).size() == 1);
}

void TestTileRegistry::orderSkipsShareAndPlaceholderTiles()
{
    // Needed for "unjoined_o1" to be admitted to the map at all; outside a chat meeting the order
    // would have no such tile to leave out.
    CGlobal::Instance().m_bIsZelChatMeeting = true;
    hub().AddVideoCtrl("u1", makeTile("u1"));
    hub().AddVideoCtrl("sharescreen_u1", makeTile("sharescreen_u1"));
    hub().AddVideoCtrl("unjoined_o1", makeTile("unjoined_o1"));
    hub().AddVideoCtrl("UNJOINED_o2", makeTile("UNJOINED_o2"));
    // A placeholder without a filled record must not pose as the sharer either.
    hub().AddVideoCtrl("zero", new CVideoCtrl);

    hub().UpdateUserVectorSort();

    // The last, empty entry is the tile under "zero", whose own user id was never set. Had its
    // blank record matched the blank share record, it would stand ahead of u1. The share tile and
    // both placeholders are left out, so here the mark counts in either case, unlike at admission.
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecAttendee), (QStringList{"me", "u1", ""}));
}

void TestTileRegistry::openMicOrderIncludesLocal()
{
    hub().GetLocalVideoCtrlPtr()->SetOpenMic(true);
    hub().AddVideoCtrl("a", makeTile("a", 3, 1, true, false, 2));
    hub().AddVideoCtrl("b", makeTile("b", 3, 1, false, true, 1));
    hub().AddVideoCtrl("h", makeTile("h", 1, 1, true, false, 9));
    hub().AddVideoCtrl("v", makeTile("v", 3, 0, true, false, 0));

    hub().UpdateUserVectorSort();

    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecAttendee), (QStringList{"me", "h", "a", "b", "v"}));
    // The microphone list keeps the attendee order and drops only those whose microphone is off,
    // here b. The audience member v stays in, and the count of 4 includes the local tile.
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecAttendeeOpenMic), (QStringList{"me", "h", "a", "v"}));
    QCOMPARE(hub().GetAttendeeOpenMicNum(), 4);
}

void TestTileRegistry::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("pinyin in lower case finds Chinese name") << "zhang" << true << QStringList{"zs"};
    // The name's syllables are searched as one run: "zhangsan" contains "ngsa" across the border
    // between zhang and san.
    QTest::newRow("pinyin across syllables") << "ngsa" << true << QStringList{"zs"};
    QTest::newRow("Chinese characters") << "李" << true << QStringList{"ls"};
    // Both names match whatever their case; al is listed first because it joined at 3 and ax at 4.
    QTest::newRow("Latin, any case") << "AL" << true << QStringList{"al", "ax"};
    QTest::newRow("own name") << "本人" << true << QStringList{"me"};
    QTest::newRow("no match") << "xyz" << true << QStringList();
    QTest::newRow("empty ends the search") << "" << false << QStringList();
}

void TestTileRegistry::search()
{
    QFETCH(QString, text);
    QFETCH(bool, searching);
    QFETCH(QStringList, expected);

    // Makes sure pinyin can be looked up at all, so a missing table fails here with a plain cause
    // and not as a search that finds nobody.
    QVERIFY(!QGlobalData::FindChinesePinYin(QStringLiteral("张三")).isEmpty());
    hub().AddVideoCtrl("zs", makeTile("zs", 3, 1, false, false, 1, QStringLiteral("张三")));
    hub().AddVideoCtrl("ls", makeTile("ls", 3, 1, false, false, 2, QStringLiteral("李四")));
    hub().AddVideoCtrl("al", makeTile("al", 3, 1, false, false, 3, QStringLiteral("Alice")));
    hub().AddVideoCtrl("ax", makeTile("ax", 3, 1, false, false, 4, QStringLiteral("alex")));
    hub().UpdateUserVectorSort();
    // A stale earlier result must not survive.
    QGlobalData::AttendeeSnapshot stale = hub().GetAttendeeSnapshot();
    stale.vecSearchAttendee.push_back(hub().GetLocalVideoCtrlPtr());
    // The snapshot was changed as a copy, so it has to be written back to take effect. The local
    // tile is now an old result that the "no match" and "empty" rows must clear.
    hub().SetAttendeeSnapshot(stale);

    QSignalSpy spy(&hub(), &QGlobalData::sigUpdateAttendeeWidget);
    hub().SearchAttendeeListByText(text);

    // A search that finds nobody is still a search: "xyz" leaves the flag on with an empty result,
    // and only an empty text turns it off.
    QCOMPARE(hub().IsSearchAttendeeList(), searching);
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), expected);
    QCOMPARE(spy.count(), 1);
}

void TestTileRegistry::searchSkipsDeletedTiles()
{
    hub().AddVideoCtrl("a1", makeTile("a1", 3, 1, true, false, 1, QStringLiteral("Anna")));
    hub().AddVideoCtrl("a2", makeTile("a2", 3, 1, true, false, 2, QStringLiteral("Andy")));
    hub().UpdateUserVectorSort();
    hub().DeleteVideoCtrlByUserID("a1");   // the order still points at it

    // Both names contain "an" and no new sort has run, so each search has to pass over the freed
    // Anna by itself.
    hub().SearchAttendeeListByText(QStringLiteral("an"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), QStringList{"a2"});
    hub().SearchAttendeeMicOnListByText(QStringLiteral("an"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendeeOpenMic), QStringList{"a2"});
}

// The search keeps its own copy of the names between searches: a name given
// since, by itself or with a whole record, and a tile gone since count, with
// no new order in between.
void TestTileRegistry::searchSeesWhatChangedSinceTheLastOne()
{
    CVideoCtrl* anna = makeTile("a1", 3, 1, true, false, 1, QStringLiteral("Anna"));
    CVideoCtrl* bert = makeTile("b1", 3, 1, true, false, 2, QStringLiteral("Bert"));
    hub().AddVideoCtrl("a1", anna);
    hub().AddVideoCtrl("b1", bert);
    hub().AddVideoCtrl("c1", makeTile("c1", 3, 1, true, false, 3, QStringLiteral("Carl")));
    hub().UpdateUserVectorSort();
    hub().SearchAttendeeListByText(QStringLiteral("an"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), QStringList{"a1"});

    // "Brandon" contains "an" while "Bert" did not. No sort follows, so the search must pick up
    // the new name by itself.
    bert->SetNickName(QStringLiteral("Brandon"));
    hub().SearchAttendeeListByText(QStringLiteral("an"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), (QStringList{"a1", "b1"}));
    hub().SearchAttendeeMicOnListByText(QStringLiteral("an"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendeeOpenMic), (QStringList{"a1", "b1"}));

    // The whole record is copied and only the name changed, so the other fields stay as they were.
    FullCustomerInfo renamed = *anna->GetFullCustomerInfo();
    renamed.nick_name = "Zoe";
    anna->SetFullCustomerInfo(renamed);
    hub().SearchAttendeeListByText(QStringLiteral("an"));
    // Anna is now Zoe, so the old name must no longer match; only Brandon is left.
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), QStringList{"b1"});
    hub().SearchAttendeeListByText(QStringLiteral("zo"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), QStringList{"a1"});

    hub().DeleteVideoCtrlByUserID("b1");   // the order still points at it
    hub().SearchAttendeeListByText(QStringLiteral("an"));
    QVERIFY(hub().GetAttendeeSnapshot().vecSearchAttendee.empty());
    // Carl was neither renamed nor deleted. He must still be found after the other entries
    // changed.
    hub().SearchAttendeeListByText(QStringLiteral("car"));
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendee), QStringList{"c1"});
}

void TestTileRegistry::micOnSearch()
{
    hub().AddVideoCtrl("w1", makeTile("w1", 3, 1, true, false, 1, QStringLiteral("王五")));
    hub().AddVideoCtrl("w2", makeTile("w2", 3, 1, false, false, 2, QStringLiteral("王六")));
    hub().UpdateUserVectorSort();

    // Both names read "wang", but w2's microphone is off, so only w1 is in the list that is
    // searched.
    hub().SearchAttendeeMicOnListByText(QStringLiteral("wang"));
    QVERIFY(hub().IsSearchAttendeeMicOnList());
    QCOMPARE(ids(hub().GetAttendeeSnapshot().vecSearchAttendeeOpenMic), QStringList{"w1"});
    // The two searches keep separate flags; starting one must not switch the other on.
    QVERIFY(!hub().IsSearchAttendeeList());

    hub().SearchAttendeeMicOnListByText(QString());
    QVERIFY(!hub().IsSearchAttendeeMicOnList());
    QVERIFY(hub().GetAttendeeSnapshot().vecSearchAttendeeOpenMic.empty());
}

void TestTileRegistry::searchLogsOneLine_data()
{
    QTest::addColumn<bool>("micOnList");
    QTest::addColumn<QString>("line");

    // The local tile (microphone off) is searched in the whole list only.
    QTest::newRow("attendee list") << false << "[APP]SearchAttendeeListByText searched: 5 ,found: 1";
    QTest::newRow("microphone list") << true << "[APP]SearchAttendeeMicOnListByText searched: 4 ,found: 1";
}

// A keystroke in a meeting of thousands must not write a line per tile.
void TestTileRegistry::searchLogsOneLine()
{
    QFETCH(bool, micOnList);
    QFETCH(QString, line);

    hub().AddVideoCtrl("zs", makeTile("zs", 3, 1, true, false, 1, QStringLiteral("张三")));
    hub().AddVideoCtrl("ls", makeTile("ls", 3, 1, true, false, 2, QStringLiteral("李四")));
    hub().AddVideoCtrl("al", makeTile("al", 3, 1, true, false, 3, QStringLiteral("Alice")));
    hub().AddVideoCtrl("ax", makeTile("ax", 3, 1, true, false, 4, QStringLiteral("alex")));
    hub().UpdateUserVectorSort();
    {
        // Drops the lines of the adds and the sort, so only those of the search below are counted.
        QMutexLocker lock(&s_logMutex);
        s_logLines.clear();
    }

    if (micOnList)
        hub().SearchAttendeeMicOnListByText(QStringLiteral("zhang"));
    else
        hub().SearchAttendeeListByText(QStringLiteral("zhang"));

    QCOMPARE(s_logLines.filter(QStringLiteral("[APP]GetPinYin:")), QStringList());
    // The filter fits the summary line of either search, so the list must hold exactly one line
    // and it must come from the search that was called.
    QCOMPARE(s_logLines.filter(QStringLiteral("ByText searched:")), QStringList{line});
}

void TestTileRegistry::attendeeNum_data()
{
    QTest::addColumn<bool>("chatMeeting");
    QTest::addColumn<bool>("otherShares");
    // Outside a chat meeting "unjoined_o1" is refused, which leaves 4 tiles, and the local user
    // makes 5. In a chat meeting the map holds 5, the local user makes 6, and the two placeholders
    // are taken off: 4.
    QTest::addColumn<int>("expected");

    // The map: u1, u2, sharescreen_u2, unjoined_o1 (chat meetings only), Unjoined_o2.
    QTest::newRow("plain meeting") << false << false << 5;
    // While another user shares, the local user is not added on top of the map, so its size of 4
    // is the answer. In a chat meeting the same rule turns 4 into 3.
    QTest::newRow("another user shares") << false << true << 4;
    QTest::newRow("chat meeting drops placeholders in any case") << true << false << 4;
    QTest::newRow("chat meeting while another shares") << true << true << 3;
}

void TestTileRegistry::attendeeNum()
{
    QFETCH(bool, chatMeeting);
    QFETCH(bool, otherShares);
    QFETCH(int, expected);

    CGlobal::Instance().m_bIsZelChatMeeting = chatMeeting;
    for (const char* id : {"u1", "u2", "sharescreen_u2", "unjoined_o1", "Unjoined_o2"}) {
        CVideoCtrl* tile = makeTile(id);
        // Only "unjoined_o1" outside a chat meeting comes here; the refused tile is still the
        // test's to free.
        if (!hub().AddVideoCtrl(id, tile))
            delete tile;
    }
    CGlobal::Instance().SetOtherShareScreen(otherShares);
    QCOMPARE(hub().GetAttendeeNum(), expected);
}

void TestTileRegistry::notMuteCount()
{
    hub().AddVideoCtrl("a", makeTile("a", 3, 1, true));
    hub().AddVideoCtrl("b", makeTile("b", 3, 1, false));
    hub().AddVideoCtrl("c", makeTile("c", 3, 0, true));
    // a and c have their microphones on. c is audience (identity 0) and counts all the same.
    QCOMPARE(hub().GetUserNotMuteCount(), 2);
    QVERIFY(s_logLines.contains(QStringLiteral("[APP]micOn Num: 2")));
    // Has to be checked before the local microphone goes on, because the captured lines add up
    // over the test.
    QVERIFY(!s_logLines.contains(QStringLiteral("[APP]local micOn")));
    hub().GetLocalVideoCtrlPtr()->SetOpenMic(true);
    QCOMPARE(hub().GetUserNotMuteCount(), 3);
    QVERIFY(s_logLines.contains(QStringLiteral("[APP]local micOn")));
}

namespace {

// What the kept counts stand for, read by walking the map.
int walkedMicOn()
{
    // Asks each tile for its present state, so it does not depend on the count the hub keeps and
    // can expose a drift in it.
    int n = hub().GetLocalVideoCtrlPtr()->IsOpenMic() ? 1 : 0;
    for (const auto& entry : hub().GetUserVideoMap())
        n += entry.second->IsOpenMic() ? 1 : 0;
    return n;
}

int walkedAttendeeNum()
{
    const auto tiles = hub().GetUserVideoMap();
    // The map's size already holds the share tile while someone else shares, so one is added for
    // the local user only when nobody else does.
    int n = int(tiles.size()) + (CGlobal::Instance().IsOtherShareScreen() ? 0 : 1);
    // Placeholders are taken off only in a chat meeting, and in any case of letters: "Unjoined_O2"
    // goes as well as "unjoined_o1".
    if (CGlobal::Instance().IsZelChatMeeting())
        for (const auto& entry : tiles)
            n -= QString::fromStdString(entry.first).startsWith(QLatin1String("unjoined_"), Qt::CaseInsensitive) ? 1 : 0;
    return n;
}

// Compares addresses and never reads through the pointer, so it may be asked about tiles already
// freed.
bool walkedLive(const CVideoCtrl* tile)
{
    if (tile == hub().GetLocalVideoCtrlPtr())
        return true;
    for (const auto& entry : hub().GetUserVideoMap())
        if (entry.second == tile)
            return true;
    return false;
}

} // namespace

// The microphone count, the attendee count and the live tiles are kept as
// tiles come, go and change; after every step they are what a walk of the
// map finds.
void TestTileRegistry::countsFollowTheMap_data()
{
    QTest::addColumn<bool>("chatMeeting");
    QTest::addColumn<QStringList>("steps");
    // "+id" adds a tile with the microphone off, "+id*" with it on, "-id"
    // deletes it, "on id" / "off id" switch its microphone, "me on" / "me off"
    // the local one's, "reset id" resets it as the local record is reset.
    QTest::newRow("joins, leaves and microphones")
        << false << QStringList{"+a*", "+b", "+c*", "on b", "off a", "-c", "+c", "on c", "-b", "off c", "-a",
                                "me on", "+d*", "me off", "-d"};
    // The count must move only when the state changes. A count raised on every call would say 2
    // after "on a" twice, while one microphone is on.
    QTest::newRow("a microphone switched twice, or to what it was")
        << false << QStringList{"+a", "on a", "on a", "off a", "off a", "on a", "-a"};
    // A placeholder with its microphone on adds to the microphone count but not to the attendee
    // count, so the two must be kept apart.
    QTest::newRow("placeholders of a chat meeting")
        << true << QStringList{"+unjoined_o1", "+Unjoined_O2*", "+u1", "-unjoined_o1", "+sharescreen_u1*",
                               "-Unjoined_O2", "+unjoined_o3", "-u1"};
    // The reset is another way for a listed tile's microphone state to change, and the kept count
    // has to agree with the tile after it.
    QTest::newRow("a tile reset while listed") << false << QStringList{"+a*", "reset a", "on a", "-a"};
}

void TestTileRegistry::countsFollowTheMap()
{
    QFETCH(bool, chatMeeting);
    QFETCH(QStringList, steps);
    CGlobal::Instance().m_bIsZelChatMeeting = chatMeeting;
    s_quiet = true;
    // Keeps the addresses of deleted tiles too. If a later tile lands on an old address, both
    // entries are the same pointer and both are rightly live again.
    std::vector<CVideoCtrl*> seen;
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        if (step.startsWith(QLatin1Char('+'))) {
            QString id = step.mid(1);
            const bool mic = id.endsWith(QLatin1Char('*'));
            id.remove(QLatin1Char('*'));
            // The microphone is set before the tile is added, so the hub has to count it on
            // joining and not only when it is switched later.
            CVideoCtrl* tile = makeTile(id.toStdString(), 3, 1, mic);
            QVERIFY2(hub().AddVideoCtrl(id.toStdString(), tile), qPrintable(step));
            seen.push_back(tile);
        } else if (step.startsWith(QLatin1Char('-'))) {
            hub().DeleteVideoCtrlByUserID(step.mid(1).toStdString());
        } else if (parts.value(0) == QLatin1String("me")) {
            hub().GetLocalVideoCtrlPtr()->SetOpenMic(parts.value(1) == QLatin1String("on"));
        } else {
            CVideoCtrl* tile = hub().GetVideoCtrPtrByUserID(parts.value(1).toStdString());
            QVERIFY2(tile, qPrintable(step));
            if (parts.value(0) == QLatin1String("reset"))
                tile->ResetForSelf();
            else
                tile->SetOpenMic(parts.value(0) == QLatin1String("on"));
        }
        // Checked after each step, with the step as the message, so a failure names the change
        // that first put the counts out.
        QVERIFY2(hub().GetUserNotMuteCount() == walkedMicOn(), qPrintable(step));
        QVERIFY2(hub().GetAttendeeNum() == walkedAttendeeNum(), qPrintable(step));
        for (const CVideoCtrl* tile : seen)
            QVERIFY2(hub().IsLiveVideoCtrl(tile) == walkedLive(tile), qPrintable(step));
    }
    QVERIFY(hub().IsLiveVideoCtrl(hub().GetLocalVideoCtrlPtr()));
    QVERIFY(!hub().IsLiveVideoCtrl(nullptr));
}

// The keys that came, went or were renamed, in order; a reader further
// behind than the changes kept is told to read the whole map.
void TestTileRegistry::changesNameTheKeys()
{
    // The serial runs on through the whole program and earlier tests have moved it, so everything
    // below is measured from here.
    const uint64_t start = HubTileChanges::serial();
    CVideoCtrl* a = makeTile("a");
    QVERIFY(hub().AddVideoCtrl("a", a));
    QVERIFY(hub().AddVideoCtrl("b", makeTile("b")));
    a->SetNickName(QStringLiteral("甲"));
    a->SetNickName(QStringLiteral("甲"));   // the same name: no change
    a->SetOpenMic(true);                    // not a name
    hub().DeleteVideoCtrlByUserID("b");
    std::unique_ptr<CVideoCtrl> outside(makeTile("c"));
    outside->SetNickName(QStringLiteral("丙"));   // not in the map
    std::vector<std::string> keys;
    uint64_t now = 0;
    QVERIFY(HubTileChanges::since(start, keys, now));
    // The joined keys read: a added, b added, a renamed, b deleted. A key that changed twice is
    // named twice, and the other calls add nothing.
    QCOMPARE(QString::fromStdString(std::accumulate(keys.begin(), keys.end(), std::string())), QStringLiteral("abab"));
    QCOMPARE(now, start + 4);
    // The vector still holds the four keys from before, so finding it empty shows that the call
    // replaces its contents and does not append.
    QVERIFY(HubTileChanges::since(now, keys, now));
    QVERIFY(keys.empty());

    s_quiet = true;
    // Each round adds and deletes once, so 3000 rounds make 6000 changes, more than are kept.
    for (int i = 0; i < 3000; ++i) {
        QVERIFY(hub().AddVideoCtrl("x", makeTile("x")));
        hub().DeleteVideoCtrlByUserID("x");
    }
    uint64_t later = 0;
    // Even when it has to refuse, the call hands back the present serial, so a reader can take in
    // the whole map and go on from there.
    QVERIFY(!HubTileChanges::since(start, keys, later));
    QCOMPARE(later, now + 6000);
    QVERIFY(HubTileChanges::since(later - 10, keys, later));
    // The ten changes all concern "x" and are still listed one by one.
    QCOMPARE(keys.size(), size_t(10));
}

void TestTileRegistry::layoutAndFocus()
{
    CVideoCtrl* a = makeTile("a");
    hub().AddVideoCtrl("a", a);
    CVideoCtrl* local = hub().GetLocalVideoCtrlPtr();
    QVERIFY(hub().CanChangeLayout());

    // Each of the three obstacles is set alone and cleared before the next, so each one is shown
    // to block the layout by itself.
    a->m_bAllLook = true;
    QVERIFY(!hub().CanChangeLayout());
    a->m_bAllLook = false;
    local->m_bAllLook = true;
    QVERIFY(!hub().CanChangeLayout());
    local->m_bAllLook = false;
    CGlobal::Instance().SetOtherShareScreen(true);
    QVERIFY(!hub().CanChangeLayout());
    CGlobal::Instance().SetOtherShareScreen(false);
    QVERIFY(hub().CanChangeLayout());

    // Set on a tile of the map and on the local one, which is not in the map and must be reached
    // separately.
    a->m_bLockLook = true;
    local->m_bLockLook = true;
    hub().ResetAllLocalFocus();
    QVERIFY(!a->m_bLockLook);
    QVERIFY(!local->m_bLockLook);
}

void TestTileRegistry::virtualShareUser()
{
    CVideoCtrl* share = makeTile("sharescreen_u1");
    CVideoCtrl* plain = makeTile("u1");
    QVERIFY(hub().IsVirtualShareUser(share));
    QVERIFY(!hub().IsVirtualShareUser(plain));
    QVERIFY(!hub().IsVirtualShareUser(nullptr));
    // Neither tile was given to the hub, so both are freed here.
    delete share;
    delete plain;
}

void TestTileRegistry::localStartSignIn()
{
    hub().m_strAStartSignInUserID = "me";
    QVERIFY(hub().IsLocalStartSignIn());
    // Counted before the second call, which may write a line of its own.
    QVERIFY(s_logLines.filter(QStringLiteral("[APP]QGlobalData::IsLocalStartSignIn strALocalUserID:")).size() == 1);
    hub().m_strAStartSignInUserID = "other";
    QVERIFY(!hub().IsLocalStartSignIn());
    // Two empty ids are no match.
    hub().m_strAStartSignInUserID.clear();
    hub().GetLocalVideoCtrlPtr()->SetUserId(std::string());
    QVERIFY(!hub().IsLocalStartSignIn());
}

void TestTileRegistry::speechPermissionInChatMeeting()
{
    CGlobal::Instance().m_bIsZelChatMeeting = true;
    // The first question in a chat meeting is answered with no, and its line carries no identity.
    // The counts further down show that the second call writes the other kind of line.
    QVERIFY(!hub().IsNeedRequestpermissionSpeech());
    QVERIFY(s_logLines.filter(QStringLiteral("bRet:")).size() == 1);
    QVERIFY(s_logLines.filter(QStringLiteral("iLocalIdentity")).isEmpty());
    // Every later call asks the library (in the stand-in the microphone may open).
    QCOMPARE(hub().IsNeedRequestpermissionSpeech(), !CZelSignalHelper::GetInstance()->IsHostOrAdmin()
                                                        && !CZelSignalHelper::GetInstance()->CanOpenLocalMic());
    QCOMPARE(s_logLines.filter(QStringLiteral("[APP]IsNeedRequestpermissionSpeech bRet:")).size(), 1);
    QCOMPARE(s_logLines.filter(QStringLiteral(",iLocalIdentity:")).size(), 1);
}

void TestTileRegistry::lockHeldWhileSortingAndSearching()
{
    hub().AddVideoCtrl("a", makeTile("a", 3, 1, true, false, 1, QStringLiteral("Ann")));
    QList<bool> freeDuringEmit;
    // A direct connection runs the lambda inside the emit, on the emitting thread, while the hub
    // is still in the middle of its work. A queued one would run later, find the lock free and
    // prove nothing.
    const QMetaObject::Connection c = connect(&hub(), &QGlobalData::sigUpdateAttendeeWidget, this,
                                              [&freeDuringEmit] { freeDuringEmit << lockFreeForOtherThreads(); },
                                              Qt::DirectConnection);
    hub().UpdateUserVectorSort();
    hub().SearchAttendeeListByText(QStringLiteral("a"));
    hub().SearchAttendeeMicOnListByText(QStringLiteral("a"));
    // The lambda refers to a local list, so it must be cut off before the test returns and later
    // signals arrive.
    disconnect(c);
    // One false for each of the three calls: the lock was held at the signal each time. The check
    // after it shows that the lock is released again.
    QCOMPARE(freeDuringEmit, (QList<bool>{false, false, false}));
    QVERIFY(lockFreeForOtherThreads());
}

void TestTileRegistry::concurrentReadersSurviveDeletes()
{
    s_quiet = true;
    CZelSignalHelper::GetInstance();   // made on the main thread
    for (int i = 0; i < 20; ++i) {
        const std::string id = "base" + std::to_string(i);
        // Identity, microphone and camera follow different steps of i, so the sort has tiles for
        // several places to arrange.
        hub().AddVideoCtrl(id, makeTile(id, 3, i % 2, i % 3 == 0, i % 4 == 0, i, QStringLiteral("名%1").arg(i)));
    }

    std::atomic<bool> stop{false};
    // Lets the loop below go on until the worker has done at least 20 rounds, so a slow start
    // cannot leave the deletes without readers beside them.
    std::atomic<int> rounds{0};
    std::thread worker([&] {
        while (!stop) {
            hub().UpdateUserVectorSort();
            hub().SearchAttendeeListByText(QStringLiteral("1"));
            hub().SearchAttendeeMicOnListByText(QStringLiteral("MING"));
            ++rounds;
        }
    });
    // Takes a copy of the order and asks about its addresses only. A tile may be freed between the
    // two calls, so this thread must not read it.
    std::thread registryReader([&] {
        while (!stop) {
            std::vector<CVideoCtrl*> seen;
            seen = hub().GetAttendeeSnapshot().vecAttendee;
            for (CVideoCtrl* tile : seen)
                hub().IsVideoCtrlHadDelete(tile);
        }
    });

    // Each of the seven ids is added and deleted in turn: churn0 comes at step 0, goes at 7 and is
    // back at 14. Keep returning checks such as QVERIFY out of this stretch, since leaving with
    // the threads not joined would end the program.
    for (int i = 0; i < 400 || rounds < 20; ++i) {
        const std::string id = "churn" + std::to_string(i % 7);
        if (hub().GetVideoCtrPtrByUserID(id))
            hub().DeleteVideoCtrlByUserID(id);
        else
            hub().AddVideoCtrl(id, makeTile(id, 3, 1, true, true, i, QStringLiteral("张%1").arg(i)));
        // Lets the main thread handle what was queued to it meanwhile, so that it does not pile up
        // until the end.
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    stop = true;
    worker.join();
    registryReader.join();
    s_quiet = false;

    // With both threads gone, one last sort gives a settled order: the map's tiles and the local
    // one.
    hub().UpdateUserVectorSort();
    QCOMPARE(hub().GetAttendeeSnapshot().vecAttendee.size(), hub().GetUserVideoMap().size() + 1);
}

// The attendee panel reads the order, the searches and the counts on the main
// thread while the worker keeps replacing them: every read must be one whole
// state (a torn count, or a search flag without its result, is a fault; a
// freed vector read shows under ASan).
void TestTileRegistry::mainThreadReadsWhileWorkerResorts()
{
    s_quiet = true;
    const int kTiles = 300;
    size_t micOn = 0;
    for (int i = 0; i < kTiles; ++i) {
        const std::string id = "t" + std::to_string(i);
        const bool mic = i % 3 == 0;
        // Every third of the 300 tiles has its microphone on, which makes 100.
        micOn += mic ? 1 : 0;
        // Odd tiles are audience, and the join times run down from 300 to 1, so the sort has to
        // turn the order in which they were added.
        hub().AddVideoCtrl(id, makeTile(id, 3, 1 - i % 2, mic, i % 5 == 0, kTiles - i, QStringLiteral("名%1").arg(i)));
    }
    const size_t order = size_t(kTiles) + 1;   // with the local tile, whose microphone is off

    // Counted on the thread that emits the signal, hence atomic and directly connected. Each
    // request is expected to end in one signal.
    std::atomic<int> finished{0};
    const QMetaObject::Connection c = connect(&hub(), &QGlobalData::sigUpdateAttendeeWidget, this,
                                              [&finished] { ++finished; }, Qt::DirectConnection);
    // Every name matches the search text; an empty text ends the search.
    const int kRounds = 150;
    // Makes 450 requests for the worker. Odd rounds start the list search and end the microphone
    // search, even rounds do the reverse, so both flags keep changing under the reader.
    for (int r = 0; r < kRounds; ++r) {
        emit hub().sigUpdateVectorSort();
        emit hub().sigSearchAttendeeListByText(r % 2 ? QStringLiteral("ming") : QString());
        emit hub().sigSearchAttendeeMicOnListByText(r % 2 ? QString() : QStringLiteral("名"));
    }

    // Also keeps the loop going for at least one read should the worker be done before it starts.
    int reads = 0;
    // Faults are collected because a check that returned here would let cleanup delete tiles the
    // worker is still using, and leave the connection with a dead counter.
    QStringList faults;
    // Reads until the worker has answered every request.
    while (finished < 3 * kRounds || reads == 0) {
        const QGlobalData::AttendeeSnapshot snap = hub().GetAttendeeSnapshot();
        // Asked for separately, so it may belong to a newer state than the snapshot. It is
        // therefore compared with 0 and 100, not with the snapshot's own list.
        const size_t micNum = size_t(hub().GetAttendeeOpenMicNum());
        ++reads;
        // Before the first sort the order is empty; after it the size can only be 301.
        if (!snap.vecAttendee.empty() && snap.vecAttendee.size() != order)
            faults << QStringLiteral("order of %1").arg(snap.vecAttendee.size());
        if (!snap.vecAttendeeOpenMic.empty() && snap.vecAttendeeOpenMic.size() != micOn)
            faults << QStringLiteral("microphone list of %1").arg(snap.vecAttendeeOpenMic.size());
        if (micNum != 0 && micNum != micOn)
            faults << QStringLiteral("microphone count %1").arg(micNum);
        // The flag and the result come from one snapshot and must agree: 300 while searching, else
        // none. The local tile's name does not match, so it is 300 and not 301.
        if (snap.vecSearchAttendee.size() != (snap.bSearchAttendeeList ? size_t(kTiles) : 0))
            faults << QStringLiteral("search of %1, searching %2").arg(snap.vecSearchAttendee.size()).arg(snap.bSearchAttendeeList);
        if (snap.vecSearchAttendeeOpenMic.size() != (snap.bSearchAttendeeMicOnList ? micOn : 0))
            faults << QStringLiteral("microphone search of %1").arg(snap.vecSearchAttendeeOpenMic.size());
        size_t micOnInOrder = 0;
        // The tiles may be read here because only this thread would delete them, and it deletes
        // none before the worker is done.
        for (CVideoCtrl* tile : snap.vecAttendee)
            micOnInOrder += tile->IsOpenMic() ? 1 : 0;
        if (!snap.vecAttendee.empty() && micOnInOrder != micOn)
            faults << QStringLiteral("order with %1 microphones").arg(micOnInOrder);
        if (faults.size() > 5)
            break;
    }
    // Whatever happened, let the worker finish before the tiles go.
    QTRY_COMPARE_WITH_TIMEOUT(finished.load(), 3 * kRounds, 60000);
    // Cut off once the last signal has come, as the counter goes when the test returns.
    disconnect(c);
    s_quiet = false;

    QCOMPARE(faults, QStringList());
    const QGlobalData::AttendeeSnapshot last = hub().GetAttendeeSnapshot();
    QCOMPARE(last.vecAttendee.size(), order);
    QCOMPARE(last.vecAttendeeOpenMic.size(), micOn);
    // The last round searched the whole list and ended the microphone search.
    QVERIFY(last.bSearchAttendeeList);
    // The last round is number 149, an odd one, so the list search is on with its 300 matches and
    // the microphone search is off.
    QCOMPARE(last.vecSearchAttendee.size(), size_t(kTiles));
    QVERIFY(!last.bSearchAttendeeMicOnList);
    QVERIFY(last.vecSearchAttendeeOpenMic.empty());
    QCOMPARE(last.bHasViewer, true);
}

ZEL_TEST_MAIN(TestTileRegistry)
#include "tst_tileregistry.moc"
