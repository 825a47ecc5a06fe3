// Meeting-scope state of the hub: the address book, the meeting-end reset,
// the local share flag, avatar colours, RTC statistics and the record tip.
#include "KitTestSupport.h"

#include "Common/mycontact.h"
#include "Dialog/QDlgMessageBox.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"

#include "CGlobal.h"
#include "ShareManager.h"
#include "ZelAccountHelper.h"

#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Turns a small number into a distinct non-null pointer without building an object. It suits
// containers that the reset merely empties; a member whose entries the reset deletes needs a real
// heap object, as the "u9" tile below is.
template <typename T>
T* fake(quintptr address)
{
    // Only ever used as a key or a stored address, never dereferenced.
    return reinterpret_cast<T*>(address);
}

using Snapshot = QGlobalData::AttendeeSnapshot;

// One stored address more in one of the attendee vectors.
void addToSnapshot(QGlobalData& h, std::vector<CVideoCtrl*> Snapshot::*vec)
{
    // The snapshot is taken, extended and written back whole, so the other vectors keep their
    // contents. That matters in resetRestoresEverythingAtOnce(), where four cases call this one
    // after another and each must leave the earlier entries in place.
    Snapshot snapshot = h.GetAttendeeSnapshot();
    (snapshot.*vec).push_back(fake<CVideoCtrl>(0x30));
    h.SetAttendeeSnapshot(snapshot);
}

// One row of the two tables below. change must make isInitial return false, or the tests of the
// single rows fail. restore stays empty in resetMembers(), where ResetGlobalData() does that work;
// in keptMembers() each row needs one, because cleanup() calls it and calling an empty
// std::function throws std::bad_function_call.
struct MemberCase {
    const char* name;
    std::function<void(QGlobalData&)> change;        // away from the initial value
    std::function<bool(QGlobalData&)> isInitial;     // back at the initial value
    std::function<void(QGlobalData&)> restore;       // for members the reset keeps
};

// Members the meeting-end reset restores.
const std::vector<MemberCase>& resetMembers()
{
    // Static, so the references that tests take from at() stay valid. Initial does not mean zero:
    // m_bStartCheckIn starts true, m_iEditControl at 2, m_iEditorName at 1 and m_i64SyncTick at
    // -1. The rows for sharing and play handles ignore the hub argument, since their state sits in
    // CGlobal, QtVideoHelper and ShareManager, which ResetGlobalData() must clear as well.
    static const std::vector<MemberCase> cases = {
        {"m_bSelfShare", [](QGlobalData& h) { h.m_bSelfShare = true; },
         [](QGlobalData& h) { return !h.m_bSelfShare; }, {}},
        {"m_mapZelChatNetReply", [](QGlobalData& h) { h.m_mapZelChatNetReply.insert(fake<QNetworkReply>(0x10), "o1"); },
         [](QGlobalData& h) { return h.m_mapZelChatNetReply.isEmpty(); }, {}},
        {"m_mapDeletedVideoCtrl", [](QGlobalData& h) { h.m_mapDeletedVideoCtrl[fake<CVideoCtrl>(0x20)] = true; },
         [](QGlobalData& h) { return h.m_mapDeletedVideoCtrl.empty(); }, {}},
        {"m_vecAttendee",
         [](QGlobalData& h) { addToSnapshot(h, &Snapshot::vecAttendee); },
         [](QGlobalData& h) { return h.GetAttendeeSnapshot().vecAttendee.empty(); }, {}},
        {"m_vecAttendeeOpenMic",
         [](QGlobalData& h) { addToSnapshot(h, &Snapshot::vecAttendeeOpenMic); },
         [](QGlobalData& h) { return h.GetAttendeeSnapshot().vecAttendeeOpenMic.empty(); }, {}},
        {"m_vecSearchAttendee",
         [](QGlobalData& h) { addToSnapshot(h, &Snapshot::vecSearchAttendee); },
         [](QGlobalData& h) { return h.GetAttendeeSnapshot().vecSearchAttendee.empty(); }, {}},
        {"m_vecSearchAttendeeOpenMic",
         [](QGlobalData& h) { addToSnapshot(h, &Snapshot::vecSearchAttendeeOpenMic); },
         [](QGlobalData& h) { return h.GetAttendeeSnapshot().vecSearchAttendeeOpenMic.empty(); }, {}},
        {"m_bSearchAttendeeList", [](QGlobalData& h) { h.m_bSearchAttendeeList = true; },
         [](QGlobalData& h) { return !h.m_bSearchAttendeeList; }, {}},
        {"m_bSearchAttendeeMicOnList", [](QGlobalData& h) { h.m_bSearchAttendeeMicOnList = true; },
         [](QGlobalData& h) { return !h.m_bSearchAttendeeMicOnList; }, {}},
        {"m_bSearchZelChatUnJoinList", [](QGlobalData& h) { h.m_bSearchZelChatUnJoinList = true; },
         [](QGlobalData& h) { return !h.m_bSearchZelChatUnJoinList; }, {}},
        {"m_bHasViewer", [](QGlobalData& h) { h.m_bHasViewer = true; },
         [](QGlobalData& h) { return !h.m_bHasViewer; }, {}},
        {"m_bJoinByShareCode", [](QGlobalData& h) { h.m_bJoinByShareCode = true; },
         [](QGlobalData& h) { return !h.m_bJoinByShareCode; }, {}},
        {"m_strAStartSignInUserID", [](QGlobalData& h) { h.m_strAStartSignInUserID = "u1"; },
         [](QGlobalData& h) { return h.m_strAStartSignInUserID.empty(); }, {}},
        {"m_strASignCode", [](QGlobalData& h) { h.m_strASignCode = "c1"; },
         [](QGlobalData& h) { return h.m_strASignCode.empty(); }, {}},
        {"m_bStartCheckIn", [](QGlobalData& h) { h.m_bStartCheckIn = false; },
         [](QGlobalData& h) { return h.m_bStartCheckIn; }, {}},
        {"m_bSignedIn", [](QGlobalData& h) { h.m_bSignedIn = true; },
         [](QGlobalData& h) { return !h.m_bSignedIn; }, {}},
        {"m_iCountdown", [](QGlobalData& h) { h.m_iCountdown = -1; },
         [](QGlobalData& h) { return h.m_iCountdown == 0; }, {}},
        {"m_bTimingRunning", [](QGlobalData& h) { h.m_bTimingRunning = true; },
         [](QGlobalData& h) { return !h.m_bTimingRunning; }, {}},
        {"m_i64TimingStart", [](QGlobalData& h) { h.m_i64TimingStart = 1700000000000; },
         [](QGlobalData& h) { return h.m_i64TimingStart == 0; }, {}},
        {"m_bAnnotateActive", [](QGlobalData& h) { h.m_bAnnotateActive = true; },
         [](QGlobalData& h) { return !h.m_bAnnotateActive; }, {}},
        {"m_iEditControl", [](QGlobalData& h) { h.m_iEditControl = 0; },
         [](QGlobalData& h) { return h.m_iEditControl == 2; }, {}},
        {"m_iEditorName", [](QGlobalData& h) { h.m_iEditorName = 5; },
         [](QGlobalData& h) { return h.m_iEditorName == 1; }, {}},
        {"m_bMeetingLock", [](QGlobalData& h) { h.m_bMeetingLock = true; },
         [](QGlobalData& h) { return !h.m_bMeetingLock; }, {}},
        {"m_i64MeetingElapsed", [](QGlobalData& h) { h.m_i64MeetingElapsed = 12345; },
         [](QGlobalData& h) { return h.m_i64MeetingElapsed == 0; }, {}},
        {"m_i64SyncTick", [](QGlobalData& h) { h.m_i64SyncTick = 777; },
         [](QGlobalData& h) { return h.m_i64SyncTick == -1; }, {}},
        {"m_UserVideoMap (tiles deleted)",
         [](QGlobalData& h) {
             // The hub's reset deletes the tiles in m_UserVideoMap, so this one has to live on the
             // heap and is not deleted here.
             auto* tile = new CVideoCtrl;
             tile->SetUserId("u9");
             h.AddVideoCtrl("u9", tile);
         },
         [](QGlobalData& h) { return h.m_UserVideoMap.empty(); }, {}},
        {"local tile net level",
         [](QGlobalData& h) { h.GetLocalVideoCtrlPtr()->SetNetWeak(2, true); },
         [](QGlobalData& h) {
             // The initial state is level 6 without the weak flag. SetNetWeak(2, true) disturbs
             // it, and both parts must be back after the reset.
             return h.GetLocalVideoCtrlPtr()->GetNetLevel() == 6 && !h.GetLocalVideoCtrlPtr()->IsNetWeak();
         },
         {}},
        {"local tile meeting state",
         [](QGlobalData& h) {
             // Both flags are set because isInitial asks for both to be clear; a reset that
             // forgets just one of them still fails the row.
             h.GetLocalVideoCtrlPtr()->m_bHandUp = true;
             h.GetLocalVideoCtrlPtr()->m_bAllLook = true;
         },
         [](QGlobalData& h) { return !h.GetLocalVideoCtrlPtr()->m_bHandUp && !h.GetLocalVideoCtrlPtr()->m_bAllLook; },
         {}},
        {"other user shares the screen", [](QGlobalData&) { CGlobal::Instance().SetOtherShareScreen(true); },
         [](QGlobalData&) { return !CGlobal::Instance().IsOtherShareScreen(); }, {}},
        {"other user shares a whiteboard", [](QGlobalData&) { CGlobal::Instance().SetOtherShareBoard(true); },
         [](QGlobalData&) { return !CGlobal::Instance().IsOtherShareBoard(); }, {}},
        {"screen module play handles", [](QGlobalData&) { QtVideoHelper::s_mapPlay["u1"] = nullptr; },
         [](QGlobalData&) { return QtVideoHelper::s_mapPlay.empty(); }, {}},
        {"screen module pending mutes", [](QGlobalData&) { QtVideoHelper::s_mapNotHandleMute["u1"] = true; },
         [](QGlobalData&) { return QtVideoHelper::s_mapNotHandleMute.empty(); }, {}},
        {"share status", [](QGlobalData&) { ShareManager::GetInstance()->SetShareStatus(3); },
         [](QGlobalData&) { return ShareManager::GetInstance()->GetShareStatus() == 0; }, {}},
        {"share type and index", [](QGlobalData&) { ShareManager::GetInstance()->SetShareTypeAndIndex(2, 1); },
         [](QGlobalData&) {
             // Starting at -1 tells a getter that writes nothing apart from one that reports 0 and
             // 0.
             int type = -1, index = -1;
             ShareManager::GetInstance()->GetShareTypeAndIndex(type, index);
             return type == 0 && index == 0;
         },
         {}},
    };
    return cases;
}

// Members the reset leaves alone.
const std::vector<MemberCase>& keptMembers()
{
    // ResetGlobalData() cannot tidy these up after a test, so each row brings its own way back. It
    // must do no harm on a member already at its initial value, since cleanup() runs them all. The
    // three statistics rows share ClearRTCStatisticInfo(), and m_iEnBoardEdit returns to 1, not 0.
    static const std::vector<MemberCase> cases = {
        {"m_qstrRecordSavePath", [](QGlobalData& h) { h.SetRecordSavePath("/rec"); },
         [](QGlobalData& h) { return h.GetRecordSavePath().isEmpty(); },
         [](QGlobalData& h) { h.SetRecordSavePath(QString()); }},
        {"click help", [](QGlobalData& h) { h.SaveClickHelpInfo("a", "b"); },
         [](QGlobalData& h) { return h.m_qstrClickHelp1.isEmpty() && h.m_qstrClickHelp2.isEmpty(); },
         [](QGlobalData& h) { h.ClearClickHelpInfo(); }},
        {"network figures", [](QGlobalData& h) { h.m_stQosStatistic.stNet.rtt = 40; },
         [](QGlobalData& h) { return h.m_stQosStatistic.stNet.rtt == 0; },
         [](QGlobalData& h) { h.ClearRTCStatisticInfo(); }},
        {"remote statistics", [](QGlobalData& h) { h.m_stQosStatistic.mapRemoteByUser["u1"].width = 640; },
         [](QGlobalData& h) { return h.m_stQosStatistic.mapRemoteByUser.empty(); },
         [](QGlobalData& h) { h.ClearRTCStatisticInfo(); }},
        {"m_mapQosReportTimes", [](QGlobalData& h) { h.m_mapQosReportTimes["r1"] = 3; },
         [](QGlobalData& h) { return h.m_mapQosReportTimes.empty(); },
         [](QGlobalData& h) { h.ClearRTCStatisticInfo(); }},
        {"m_mapHeadImgNetReply", [](QGlobalData& h) { h.m_mapHeadImgNetReply.insert(fake<QNetworkReply>(0x40), nullptr); },
         [](QGlobalData& h) { return h.m_mapHeadImgNetReply.isEmpty(); },
         [](QGlobalData& h) { h.m_mapHeadImgNetReply.clear(); }},
        {"m_bGetContactListTag", [](QGlobalData& h) { h.m_bGetContactListTag = true; },
         [](QGlobalData& h) { return !h.m_bGetContactListTag; },
         [](QGlobalData& h) { h.m_bGetContactListTag = false; }},
        {"m_bExitAPP", [](QGlobalData& h) { h.m_bExitAPP = true; }, [](QGlobalData& h) { return !h.m_bExitAPP; },
         [](QGlobalData& h) { h.m_bExitAPP = false; }},
        {"m_bOpenLocalSpeaker", [](QGlobalData& h) { h.m_bOpenLocalSpeaker = true; },
         [](QGlobalData& h) { return !h.m_bOpenLocalSpeaker; },
         [](QGlobalData& h) { h.m_bOpenLocalSpeaker = false; }},
        {"m_bWBPageSaved", [](QGlobalData& h) { h.m_bWBPageSaved = true; },
         [](QGlobalData& h) { return !h.m_bWBPageSaved; }, [](QGlobalData& h) { h.m_bWBPageSaved = false; }},
        {"m_qstrWBPagePath", [](QGlobalData& h) { h.m_qstrWBPagePath = "/wb"; },
         [](QGlobalData& h) { return h.m_qstrWBPagePath.isEmpty(); },
         [](QGlobalData& h) { h.m_qstrWBPagePath.clear(); }},
        {"m_iEnBoardEdit", [](QGlobalData& h) { h.m_iEnBoardEdit = 0; },
         [](QGlobalData& h) { return h.m_iEnBoardEdit == 1; }, [](QGlobalData& h) { h.m_iEnBoardEdit = 1; }},
        {"m_qstrSignShortUrl", [](QGlobalData& h) { h.m_qstrSignShortUrl = "http://s/1"; },
         [](QGlobalData& h) { return h.m_qstrSignShortUrl.isEmpty(); },
         [](QGlobalData& h) { h.m_qstrSignShortUrl.clear(); }},
        {"m_i64SignStartTime", [](QGlobalData& h) { h.m_i64SignStartTime = 99; },
         [](QGlobalData& h) { return h.m_i64SignStartTime == 0; },
         [](QGlobalData& h) { h.m_i64SignStartTime = 0; }},
    };
    return cases;
}

void setName(MeetingContactEntry& e, const char* utf8)
{
    // The limit of size - 1 leaves the last byte of the field untouched; strncpy pads a shorter
    // name with zeros up to that point.
    std::strncpy(e.name, utf8, sizeof(e.name) - 1);
}

} // namespace

// The tests work on one hub singleton, so state left behind would reach the next test. init() and
// cleanup() run around each test slot and each data row, and cleanup() also runs after a failed
// check, which ends the slot early.
class TstMeetingScope : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    static QGlobalData& hub() { return QGlobalData::Instance(); }

    static void dropContacts()
    {
        // The list holds raw owning pointers. qDeleteAll() deletes the records but leaves the
        // pointers in place, hence the clear() right after it.
        qDeleteAll(hub().m_lstEnterpriseContact);
        hub().m_lstEnterpriseContact.clear();
    }

    static QList<int> contactIds()
    {
        // The ids keep the order of the list, so one QCOMPARE checks both who is in it and how it
        // is sorted.
        QList<int> ids;
        for (const EnterpriseContact* c : *hub().GetEnterpriseContactListPtr())
            ids << c->customerId;
        return ids;
    }

private slots:
    void init();
    void cleanup();

    void resetRestoresMember_data();
    void resetRestoresMember();
    void resetRestoresEverythingAtOnce();
    void resetKeepsMember_data();
    void resetKeepsMember();

    void contactsAreBuiltSortedWithoutSelf();
    void contactsReplaceThePreviousList();
    void contactsWithoutMembers();
    void contactsNullRecordChangesNothing();
    void contactsTagResetFreesRecords();

    void selfShareSignalsOnlyOnChange();
    void faceColorsGoRoundAndStick();
    void statisticsAudioAndVideoApart();
    void clearStatisticsKeepsMachineFigures();
    void recordTipShowsTheNotice();
    void headImageReachesItsTile();
    void headImageOfAGoneTileIsDropped();
};

void TstMeetingScope::init()
{
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    // The local tile must exist before the reset cases run, because they call methods through
    // GetLocalVideoCtrlPtr() without a null check.
    hub().InitLocalVideoCtrl();
    hub().GetLocalVideoCtrlPtr()->m_bIsSelf = true;
}

void TstMeetingScope::cleanup()
{
    dropContacts();
    hub().ResetGlobalData();
    // ResetGlobalData() leaves these members as they are, and a failed check may have returned
    // before resetKeepsMember() could restore its own.
    for (const MemberCase& c : keptMembers())
        c.restore(hub());
    m_data.reset();
}

void TstMeetingScope::resetRestoresMember_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < resetMembers().size(); ++i)
        QTest::newRow(resetMembers()[i].name) << int(i);
}

void TstMeetingScope::resetRestoresMember()
{
    QFETCH(int, index);
    const MemberCase& c = resetMembers().at(size_t(index));
    QVERIFY(c.isInitial(hub()));
    c.change(hub());
    // Without this check, a change that had no effect would let the test pass with no reset at
    // all.
    QVERIFY(!c.isInitial(hub()));
    hub().ResetGlobalData();
    QVERIFY(c.isInitial(hub()));
}

void TstMeetingScope::resetRestoresEverythingAtOnce()
{
    // Changing all members before a single reset shows what the single cases cannot: a step of the
    // reset that sets again what an earlier step had cleared, for instance while tiles are being
    // deleted.
    for (const MemberCase& c : resetMembers())
        c.change(hub());
    hub().ResetGlobalData();
    for (const MemberCase& c : resetMembers())
        QVERIFY2(c.isInitial(hub()), c.name);
}

void TstMeetingScope::resetKeepsMember_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < keptMembers().size(); ++i)
        QTest::newRow(keptMembers()[i].name) << int(i);
}

void TstMeetingScope::resetKeepsMember()
{
    QFETCH(int, index);
    const MemberCase& c = keptMembers().at(size_t(index));
    QVERIFY(c.isInitial(hub()));
    c.change(hub());
    hub().ResetGlobalData();
    QVERIFY(!c.isInitial(hub()));
    // cleanup() would restore the member anyway; doing it here lets the last check prove the
    // restore function that cleanup() relies on.
    c.restore(hub());
    QVERIFY(c.isInitial(hub()));
}

void TstMeetingScope::contactsAreBuiltSortedWithoutSelf()
{
    // The hub leaves out the logged-in user by customer id, so the login has to be complete before
    // the contacts arrive. The two checks that follow stop the test early otherwise, since the
    // absence of entry 1 would then prove nothing.
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    const int64_t self = CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID();
    QCOMPARE(self, int64_t(90001));

    // The test does not delete this record: the hub has to hand it to
    // MeetingApi_ReleaseContactsInfo, which is counted below.
    auto* info = new MeetingContactsInfo;
    info->count = 8;
    info->entries = new MeetingContactEntry[8];
    MeetingContactEntry* e = info->entries;
    // The entries come unsorted. One of the eight carries the user's own id and drops out, which
    // leaves seven. Their types differ, so memberValue can be traced back to its entry: 12 belongs
    // to Anna.
    e[0].type = 10; e[0].customer_id = 1001; setName(e[0], "张三");
    e[1].type = 11; e[1].customer_id = self; setName(e[1], "演示用户");
    e[2].type = 12; e[2].customer_id = 1002; setName(e[2], "Anna");
    // Only extra is filled in: its text becomes fullname and fallbackName while name stays empty,
    // and the contact is sorted by it.
    e[3].type = 13; e[3].customer_id = 1003; std::strncpy(e[3].extra, "Desk", sizeof(e[3].extra) - 1);
    // A name that fills its field without a terminator is cut at the field's end.
    e[4].type = 14; e[4].customer_id = 1004; std::memset(e[4].name, 'z', sizeof(e[4].name));
    // A name that starts with a digit gets the sort key "^", which follows "Z" in ASCII (0x5E
    // after 0x5A), so it lands at the end of the list.
    e[5].type = 15; e[5].customer_id = 1005; setName(e[5], "007");
    e[6].type = 16; e[6].customer_id = 1006; setName(e[6], "欧阳娜娜");
    // This id does not fit into 32 bits. customerId keeps the low half: 4294967296 + 1007 becomes
    // 1007, the value expected below.
    e[7].type = 17; e[7].customer_id = (int64_t(1) << 32) + 1007; setName(e[7], "Bo");

    QSignalSpy updated(&hub(), &QGlobalData::sigUpdateContactList);
    ZelSim::clearJournal();
    // Takes the route through the hub's own signal instead of calling the slot. The spy is read
    // with no event loop in between, so the handler has to run within the emit.
    emit hub().sigSDKThreadRespGetContactList(info);

    QCOMPARE(updated.count(), 1);
    ZEL_COMPARE_CALLS("MeetingApi_ReleaseContactsInfo", 1);
    // In order of pinyin: Anna, Bo, Desk, 欧阳娜娜, 张三, the name made of z letters and 007.
    QCOMPARE(contactIds(), (QList<int>{1002, 1007, 1003, 1006, 1001, 1004, 1005}));

    const QList<EnterpriseContact*>& list = *hub().GetEnterpriseContactListPtr();
    QCOMPARE(list.at(0)->pinyin, QStringLiteral("ANNA"));
    QCOMPARE(list.at(0)->memberValue, 12);
    QCOMPARE(list.at(2)->fullname, QStringLiteral("Desk"));
    QCOMPARE(list.at(2)->fallbackName, QStringLiteral("Desk"));
    QVERIFY(list.at(2)->name.isEmpty());
    QCOMPARE(list.at(3)->pinyin, QStringLiteral("OUYANGNANA"));
    QCOMPARE(list.at(4)->surnameLetter, QStringLiteral("Z"));
    // The name field is 128 bytes long, and the hub must stop there although no zero byte ends the
    // text.
    QCOMPARE(list.at(5)->fullname, QString(128, QLatin1Char('z')));
    QCOMPARE(list.at(6)->pinyin, QStringLiteral("^"));
    for (int i = 1; i < list.size(); ++i)
        QVERIFY(!(list.at(i)->pinyin < list.at(i - 1)->pinyin));
}

void TstMeetingScope::contactsReplaceThePreviousList()
{
    // Each round brings other ids: 20 and 10 first, then 21 and 11. If the old list were kept, the
    // second round would show four ids. Ann is second in the record but first in the sorted list.
    for (int round = 0; round < 2; ++round) {
        auto* info = new MeetingContactsInfo;
        info->count = 2;
        info->entries = new MeetingContactEntry[2];
        info->entries[0].customer_id = 10 + round;
        setName(info->entries[0], "李四");
        info->entries[1].customer_id = 20 + round;
        setName(info->entries[1], "Ann");
        hub().onHandleContactsInfo(info);
        // The earlier records were deleted (LeakSanitizer would report them).
        QCOMPARE(contactIds(), (QList<int>{20 + round, 10 + round}));
    }
}

void TstMeetingScope::contactsWithoutMembers()
{
    auto* info = new MeetingContactsInfo;   // count 0
    auto* orphan = new MeetingContactsInfo;
    orphan->count = 3;                      // a count without entries is no list
    QSignalSpy updated(&hub(), &QGlobalData::sigUpdateContactList);
    ZelSim::clearJournal();
    hub().onHandleContactsInfo(info);
    hub().onHandleContactsInfo(orphan);
    QCOMPARE(updated.count(), 2);
    ZEL_COMPARE_CALLS("MeetingApi_ReleaseContactsInfo", 2);
    QVERIFY(hub().GetEnterpriseContactListPtr()->isEmpty());
}

void TstMeetingScope::contactsNullRecordChangesNothing()
{
    // Put straight into the hub's list, which owns it from then on; dropContacts() frees it in
    // cleanup().
    hub().m_lstEnterpriseContact.append(new EnterpriseContact(QStringLiteral("Kept")));
    QSignalSpy updated(&hub(), &QGlobalData::sigUpdateContactList);
    ZelSim::clearJournal();
    // Null differs from a record with count 0: the old list stays, nothing is signalled, and there
    // is no record to release.
    hub().onHandleContactsInfo(nullptr);
    QCOMPARE(updated.count(), 0);
    ZEL_COMPARE_CALLS("MeetingApi_ReleaseContactsInfo", 0);
    QCOMPARE(hub().GetEnterpriseContactListPtr()->size(), 1);
}

void TstMeetingScope::contactsTagResetFreesRecords()
{
    // Counts its own destruction; LeakSanitizer covers what the count misses.
    struct CountedContact : EnterpriseContact {
        explicit CountedContact(int* pDeleted) : EnterpriseContact(QStringLiteral("王五")), m_pDeleted(pDeleted) {}
        // The override compiles only while the base destructor is virtual. The list deletes
        // through EnterpriseContact pointers, so the count depends on that.
        ~CountedContact() override { ++*m_pDeleted; }
        int* m_pDeleted;
    };
    int deleted = 0;
    hub().m_lstEnterpriseContact.append(new CountedContact(&deleted));
    hub().m_lstEnterpriseContact.append(new CountedContact(&deleted));
    hub().m_bGetContactListTag = true;
    hub().ResetGetContactListTag();
    QCOMPARE(deleted, 2);
    QVERIFY(hub().GetEnterpriseContactListPtr()->isEmpty());
    QVERIFY(!hub().m_bGetContactListTag);
}

void TstMeetingScope::selfShareSignalsOnlyOnChange()
{
    // Four calls make two changes and so two signals, because a value equal to the stored flag is
    // ignored. The test relies on the flag starting as false.
    QSignalSpy changed(&hub(), &QGlobalData::sigLocalShareStatusChange);
    hub().SetMySelfShare(true);
    hub().SetMySelfShare(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(hub().IsSelfShare());
    hub().SetMySelfShare(false);
    hub().SetMySelfShare(false);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!hub().IsSelfShare());
}

void TstMeetingScope::faceColorsGoRoundAndStick()
{
    // The counter runs for the whole process; start from wherever it is.
    const int first = hub().GetFaceColorByCustomerID(700001, "a", 0);
    QVERIFY(first >= 0 && first <= 3);
    QList<int> got{first};
    // New ids take the next colour in turn, modulo 4: with first = 2 the five ids get 2, 3, 0, 1,
    // 2. They must not have been used before in this process, since a known id keeps its colour.
    // Passing 9 shows that the third argument does not shape the result.
    for (int id : {700002, 700003, 700004, 700005})
        got << hub().GetFaceColorByCustomerID(id, {}, 9);
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got.at(i), (first + i) % 4);
    // A known id is only looked up: neither the missing arguments here nor the other name on the
    // next line change its colour.
    QCOMPARE(hub().GetFaceColorByCustomerID(700003), (first + 2) % 4);
    QCOMPARE(hub().GetFaceColorByCustomerID(700001, "other name", 3), first);
    // Kept across the meeting-end reset.
    hub().ResetGlobalData();
    QCOMPARE(hub().GetFaceColorByCustomerID(700002), (first + 1) % 4);
}

void TstMeetingScope::statisticsAudioAndVideoApart()
{
    auto& remote = hub().m_stQosStatistic.mapRemoteByUser;
    ZelCloudRTCRemoteStatistics s;
    s.audioLevel = 5;
    s.audioBitrate = 6;
    s.width = 640;
    s.height = 360;
    s.frameRate = 15;
    s.videoBitrate = 800;
    s.finalLoss = 2;
    remote["u1"] = s;
    remote["u2"] = s;

    hub().UpdateRTCStatisticByAudioAvailable("u1", true);
    QCOMPARE(remote["u1"].audioLevel, 5u);
    hub().UpdateRTCStatisticByAudioAvailable("u1", false);
    QCOMPARE(remote["u1"].audioLevel, 0u);
    QCOMPARE(remote["u1"].audioBitrate, 0u);
    QCOMPARE(remote["u1"].width, 640u);
    QCOMPARE(remote["u1"].videoBitrate, 800u);

    hub().UpdateRTCStatisticByVideoAvailable("u2", false);
    QCOMPARE(remote["u2"].width, 0u);
    QCOMPARE(remote["u2"].height, 0u);
    QCOMPARE(remote["u2"].frameRate, 0u);
    QCOMPARE(remote["u2"].videoBitrate, 0u);
    QCOMPARE(remote["u2"].audioLevel, 5u);
    // finalLoss is cleared with neither medium, so it survives the loss of video just as the audio
    // level does.
    QCOMPARE(remote["u2"].finalLoss, 2u);

    // Unknown users must not gain an entry, as an operator[] inside the hub would give them, so
    // the size stays at 2.
    hub().UpdateRTCStatisticByVideoAvailable("nobody", false);
    hub().UpdateRTCStatisticByAudioAvailable("nobody", false);
    QCOMPARE(remote.size(), size_t(2));
}

void TstMeetingScope::clearStatisticsKeepsMachineFigures()
{
    stQosStatistic& q = hub().m_stQosStatistic;
    q.stNet = {1, 30, 1000, 2000, 3, 4};
    q.iCpuCores = 12;
    q.stLocalMain.width = 1280;
    q.mapRemoteByUser["u1"].width = 1;
    hub().m_mapQosReportTimes["r"] = 2;
    hub().ClearRTCStatisticInfo();
    QCOMPARE(q.stNet.netType, 0);
    QCOMPARE(q.stNet.rtt, 0);
    QCOMPARE(q.stNet.upBandwidth, 0);
    QCOMPARE(q.stNet.downBandwidth, 0);
    QCOMPARE(q.stNet.upLossRate, 0);
    QCOMPARE(q.stNet.downLossRate, 0);
    QVERIFY(q.mapRemoteByUser.empty());
    QVERIFY(hub().m_mapQosReportTimes.empty());
    QCOMPARE(q.iCpuCores, 12);
    QCOMPARE(q.stLocalMain.width, 1280u);
    // The clear leaves these two in place, so the test sets them by hand before the next one runs.
    q.iCpuCores = 4;
    q.stLocalMain = ZelCloudRTCLocalStatistics();
}

void TstMeetingScope::recordTipShowsTheNotice()
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    hub().ShowRecordTipDlg(QStringLiteral("/secret/path/rec.mp4"), &parent);
    // Read right after the call, so ShowRecordTipDlg() has to return while the box is still open;
    // a blocking exec() would hold the test up.
    QDlgMessageBox* box = QDlgMessageBox::s_pInst;
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->m_pParentWgt.data(), &parent);
    QStringList texts;
    for (const QLabel* l : box->findChildren<QLabel*>())
        texts << l->text();
    QVERIFY2(texts.contains(QStringLiteral("录制结束，已自动保存文件，\n稍后可通过设置-存储页面快速打开。")),
             qPrintable(texts.join('|')));
    // The path goes in as an argument, yet it must not reach any label.
    QVERIFY(!texts.join(QString()).contains(QStringLiteral("/secret/path")));
    box->hide();
}

namespace {
QNetworkReply* requestHead(QGlobalData& h, const QString& path, CVideoCtrl* tile)
{
    // A file URL needs no server. The reply finishes later, from the event loop, so registering it
    // after get() is early enough for the hub to find its tile.
    QNetworkReply* reply = h.m_netAccessHeadImg->get(QNetworkRequest(QUrl::fromLocalFile(path)));
    h.m_mapHeadImgNetReply.insert(reply, tile);
    return reply;
}
} // namespace

void TstMeetingScope::headImageReachesItsTile()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("head.png"));
    QImage pic(50, 50, QImage::Format_ARGB32);
    pic.fill(Qt::red);
    QVERIFY(pic.save(png));

    auto* tile = new CVideoCtrl;
    tile->SetUserId("u-head");
    hub().AddVideoCtrl("u-head", tile);
    auto* other = new CVideoCtrl;
    other->SetUserId("u-missing");
    hub().AddVideoCtrl("u-missing", other);

    // A QPointer turns null once its object is deleted, which is how the last check sees that the
    // replies were released.
    QPointer<QNetworkReply> ok = requestHead(hub(), png, tile);
    // The file does not exist, so this reply ends with an error; it must still leave the map, or
    // the wait below times out.
    QPointer<QNetworkReply> failed = requestHead(hub(), dir.filePath(QStringLiteral("absent.png")), other);
    QTRY_VERIFY(hub().m_mapHeadImgNetReply.isEmpty());

    QVERIFY(!tile->GetHeadImgBig().isNull());
    QVERIFY(!tile->GetHeadImgSmallPtr()->isNull());
    // A failed download leaves the default head.
    QVERIFY(other->GetHeadImgBig().isNull());
    // Both replies are released.
    QTRY_VERIFY(ok.isNull() && failed.isNull());
}

void TstMeetingScope::headImageOfAGoneTileIsDropped()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("head.png"));
    QImage pic(20, 20, QImage::Format_ARGB32);
    pic.fill(Qt::blue);
    QVERIFY(pic.save(png));

    auto* tile = new CVideoCtrl;
    tile->SetUserId("u-gone");
    hub().AddVideoCtrl("u-gone", tile);
    QPointer<QNetworkReply> reply = requestHead(hub(), png, tile);
    // The meeting ends before the picture arrives: the tile is deleted.
    hub().ResetGlobalData();
    // ResetGlobalData() does not empty m_mapHeadImgNetReply, as keptMembers() lists it, so the
    // entry still holds the address of a deleted tile when the reply finishes. The hub has to drop
    // the picture without following that pointer and remove the entry all the same.
    QTRY_VERIFY(hub().m_mapHeadImgNetReply.isEmpty());
    QTRY_VERIFY(reply.isNull());

    // A reply the hub never asked about is released as well.
    QPointer<QNetworkReply> stray = hub().m_netAccessHeadImg->get(QNetworkRequest(QUrl::fromLocalFile(png)));
    // This reply was never entered in the map, so its deletion is the only sign that the hub dealt
    // with it.
    QTRY_VERIFY(stray.isNull());
}

// The test class is declared in this .cpp, so its moc output has to be included below; QtTest
// finds the slots through it.
ZEL_KIT_TEST_MAIN(TstMeetingScope)
#include "tst_meetingscope.moc"
