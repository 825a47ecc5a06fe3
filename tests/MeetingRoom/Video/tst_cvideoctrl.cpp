// The attendee record: what its setters tell the screen module's tiles and
// the media helper (through the stand-in's journal), and what they leave
// alone.
#include "KitTestSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"

#include "ZelSim.h"

#include <QMutexLocker>
#include <QSignalSpy>

#include <memory>

namespace {

// The hub is one object for the whole process, so whatever a test changes in it lasts until init
// or cleanup puts it back.
QGlobalData& hub() { return QGlobalData::Instance(); }

// A remote record of the hub (which owns it) with a tile in the screen
// module, as every attendee with a tile is.
CVideoCtrl* remoteWithTile(const std::string& userId)
{
    auto* rec = new CVideoCtrl;
    rec->SetUserId(userId);
    // Ownership passes to the hub only when the add succeeds. On failure the record is still ours
    // to delete, and the null result stops the calling test at its QVERIFY.
    if (!hub().AddVideoCtrl(userId, rec)) {
        delete rec;
        return nullptr;
    }
    QtVideoHelper::AddOnePerson(userId, "", "name", 0, 0, rec, 1);
    // The tile's first info came with it; the tests count what follows.
    ZelSim::clearJournal();
    // The pointer is borrowed: the hub's map is emptied in cleanup, so callers must not delete it
    // or keep it beyond the test.
    return rec;
}

// Arguments are read by position. QVariantList::value gives an invalid QVariant for an index past
// the end, which converts to 0, false or an empty string instead of asserting.
QVariantList lastArgs(const char* name) { return ZelSim::lastCall(QString::fromLatin1(name)).args; }

} // namespace

// Tests of a remote attendee with a tile use remoteWithTile; the others build a record on the
// stack and, for the local user, set m_bIsSelf. Results are read from the record, the ZelSim
// journal and the hub's signals.
class TstCVideoCtrl : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // Some tests switch this off to keep tiles out of the way, so it is set again before each
        // one. The journal is cleared last, so that calls made during setup are not counted.
        hub().m_bAddTileToScreen = true;
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // Frees the records handed over by remoteWithTile. The two play maps are static and would
        // carry entries into the next test, so they are emptied too, under the mutex that guards
        // them.
        hub().CleanAllUserVideoMap();
        QMutexLocker lock(&QtVideoHelper::s_mutexPlay);
        QtVideoHelper::s_mapPlay.clear();
        QtVideoHelper::s_mapNotHandleMute.clear();
    }

    // Other tests start from these values: a level of 6 is the net state that counts as unchanged,
    // and a camera is assumed present although it cannot be opened until SetOpenCamera(true) is
    // called.
    void defaults()
    {
        CVideoCtrl rec;
        QCOMPARE(rec.GetNetLevel(), 6);
        QVERIFY(rec.IsHasCamera());
        QVERIFY(rec.IsHasMic());
        QVERIFY(!rec.IsCanOpenCamera());
        QCOMPARE(rec.m_iStatus, 1);
        QVERIFY(!rec.GetScreenShotAbility());   // no ability reported
        QVERIFY(!rec.m_bVideoSubscribed);
    }

    // Role 0, a cleared role, counts as admin just like 1 and 2; of the values tried, 3 alone is
    // refused. A new record starts with role 0.
    void adminOrHostByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("cleared") << 0 << true;
        QTest::newRow("host") << 1 << true;
        QTest::newRow("administrator") << 2 << true;
        QTest::newRow("attendee") << 3 << false;
    }
    void adminOrHostByRole()
    {
        QFETCH(int, role);
        QFETCH(bool, admin);
        CVideoCtrl rec;
        rec.SetRole(role);
        QCOMPARE(rec.IsAdminOrHost(), admin);
    }

    // A new record already has role 0, so setting 0 changes nothing and sends nothing. The journal
    // count is cumulative: it stays at 1 after the repeated 2, which shows that the repeat was
    // dropped.
    void roleChangesReachTheTileOnce()
    {
        auto rec = remoteWithTile("u1");
        QVERIFY(rec);
        rec->SetRole(0);
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 0);
        rec->SetRole(2);
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 1);
        QCOMPARE(lastArgs("ZELScreen_SetPersonInfo").value(3).toInt(), 2);
        rec->SetRole(2);
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 1);
        QCOMPARE(rec->GetRole(), 2);
    }

    // Three calls give one signal. The second repeats role 1, and going back to 0 is a change that
    // is not announced, so the single signal carries 1.
    void localRoleChangeTellsTheHub()
    {
        CVideoCtrl rec;
        rec.m_bIsSelf = true;
        QSignalSpy spy(&hub(), &QGlobalData::sigLocalRoleChange);
        rec.SetRole(1);
        rec.SetRole(1);
        rec.SetRole(0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
    }

    // The first call sends the name to the tile and fills the short name and the search text; the
    // repeat does neither again. The media helper is not told, since this record is not the local
    // user's.
    void sameNickNameMakesNoTileUpdate()
    {
        auto rec = remoteWithTile("u1");
        QVERIFY(rec);
        rec->SetNickName(QStringLiteral("王 小明"));
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 1);
        QCOMPARE(lastArgs("ZELScreen_SetPersonInfo").value(4).toString(), QStringLiteral("王 小明"));
        const QString shortName = rec->GetShorName();
        QVERIFY(!shortName.isEmpty());
        QVERIFY(!rec->PinYinForSearch().isEmpty());
        rec->SetNickName(QStringLiteral("王 小明"));
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 1);
        QCOMPARE(rec->GetShorName(), shortName);
        ZEL_COMPARE_CALLS("CZelRTCHelper::UpdateUserName", 0);
    }

    // With m_bIsSelf set, the same setter passes the name to the media helper, and it needs no
    // tile for that.
    void localNickNameGoesToTheMedia()
    {
        CVideoCtrl rec;
        rec.m_bIsSelf = true;
        rec.SetNickName(QStringLiteral("小明"));
        ZEL_COMPARE_CALLS("CZelRTCHelper::UpdateUserName", 1);
        QCOMPARE(lastArgs("CZelRTCHelper::UpdateUserName").value(0).toString(), QStringLiteral("小明"));
    }

    // The return value says whether anything changed. 6 and false are the starting state, so the
    // first call returns false and leaves the tile alone; 2 and true are reported once, and their
    // repeat is not.
    void unchangedNetStateDoesNothing()
    {
        auto rec = remoteWithTile("u1");
        QVERIFY(rec);
        QVERIFY(!rec->SetNetWeak(6, false));
        ZEL_COMPARE_CALLS("ZELScreen_UpdateNetWeak", 0);
        QVERIFY(rec->SetNetWeak(2, true));
        ZEL_COMPARE_CALLS("ZELScreen_UpdateNetWeak", 1);
        QCOMPARE(lastArgs("ZELScreen_UpdateNetWeak").value(1).toString(), QStringLiteral("u1"));
        QVERIFY(!rec->SetNetWeak(2, true));
        ZEL_COMPARE_CALLS("ZELScreen_UpdateNetWeak", 1);
    }

    // The stream type is a sum: 2 for an open camera plus 1 for an open microphone, so both give 3
    // and neither gives 0.
    void identityOneSubscribesByOpenDevices_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("mic");
        QTest::addColumn<int>("type");
        QTest::newRow("both") << true << true << 3;
        QTest::newRow("camera") << true << false << 2;
        QTest::newRow("microphone") << false << true << 1;
        QTest::newRow("neither") << false << false << 0;
    }
    void identityOneSubscribesByOpenDevices()
    {
        QFETCH(bool, camera);
        QFETCH(bool, mic);
        QFETCH(int, type);
        // Keeps the tile out of this test, so that the subscription is seen by itself.
        hub().m_bAddTileToScreen = false;
        CVideoCtrl rec;
        rec.SetUserId("u7");
        rec.SetOpenCamera(camera);
        rec.SetOpenMic(mic);
        // Opening or closing the devices may already have made calls; clearing here leaves those
        // made by SetIdentity.
        ZelSim::clearJournal();
        rec.SetIdentity(1);
        // The stream is started even with both devices closed, with type 0. The render callback
        // and the two mute calls, by contrast, depend on the device they belong to, and so do the
        // subscribed flags.
        QCOMPARE(lastArgs("CZelRTCHelper::StartRemoteStream"), (QVariantList{QStringLiteral("u7"), type}));
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", camera ? 1 : 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::MuteRemoteVideoStream", camera ? 1 : 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::MuteRemoteAudio", mic ? 1 : 0);
        QCOMPARE(rec.m_bVideoSubscribed, camera);
        QCOMPARE(rec.m_bAudioSubscribed, mic);
        // Hooked once: a second identity only subscribes again.
        rec.SetIdentity(1);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartRemoteStream", 2);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", camera ? 1 : 0);
        ZEL_COMPARE_CALLS("ZELScreen_AddPerson", 0);
    }

    // While m_bAddTileToScreen is false, identity 1 adds no tile. Setting the same identity again
    // once the flag is true does add it, so an unchanged identity must not be skipped as the role
    // and the nickname are.
    void identityOneAddsTheTileOnceTheJoinIsApplied()
    {
        CVideoCtrl rec;
        rec.SetUserId("u8");
        hub().m_bAddTileToScreen = false;
        rec.SetIdentity(1);
        ZEL_COMPARE_CALLS("ZELScreen_AddPerson", 0);
        hub().m_bAddTileToScreen = true;
        QImage head(8, 8, QImage::Format_ARGB32);
        head.fill(Qt::red);
        rec.SetHeadImgBig(head);   // no tile yet: kept for it
        rec.SetIdentity(1);
        ZEL_COMPARE_CALLS("ZELScreen_AddPerson", 1);
        QCOMPARE(lastArgs("ZELScreen_AddPerson").value(1).toString(), QStringLiteral("u8"));
        // The picture was set before there was a tile, so it has to be handed over when the tile
        // is added; 8 is the size of the 8 by 8 image above.
        QCOMPARE(lastArgs("ZELScreen_SetPersonHeadImg").value(3).toInt(), 8);
    }

    // Both values stop the remote stream and clear the subscribed flags. Identity 0 alone also
    // removes the tile and releases m_bLockLook; with 2 the tile and the lock stay.
    void identityZeroStopsAndRemovesTheTile_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("removed");
        QTest::newRow("audience") << 0 << 1;
        QTest::newRow("other value") << 2 << 0;
    }
    void identityZeroStopsAndRemovesTheTile()
    {
        QFETCH(int, identity);
        QFETCH(int, removed);
        auto rec = remoteWithTile("u9");
        QVERIFY(rec);
        // Set by hand, because these flags are false on a new record and their clearing would not
        // show.
        rec->m_bVideoSubscribed = true;
        rec->m_bAudioSubscribed = true;
        rec->m_bLockLook = true;
        rec->SetIdentity(identity);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopRemoteViewEx", 1);
        ZEL_COMPARE_CALLS("ZELScreen_DelPerson", removed);
        QVERIFY(!rec->m_bVideoSubscribed);
        QVERIFY(!rec->m_bAudioSubscribed);
        QCOMPARE(rec->m_bLockLook, removed == 0);
        QCOMPARE(rec->GetIdentity(), identity);
    }

    // The sharescreen_ prefix of the user id marks the record as a share. Identity 0, which stops
    // the stream and removes the tile for an attendee, is then merely stored, and the journal
    // stays empty.
    void shareRecordOnlyStoresItsIdentity()
    {
        CVideoCtrl rec;
        rec.SetUserId("sharescreen_u1");
        rec.SetIdentity(0);
        QCOMPARE(rec.GetIdentity(), 0);
        QVERIFY(ZelSim::journal().isEmpty());
    }

    // For the local user identity 1 means publishing the own video, not subscribing to a remote
    // stream, and the hub announces it with one signal.
    void localIdentityPublishes()
    {
        CVideoCtrl rec;
        rec.m_bIsSelf = true;
        QSignalSpy spy(&hub(), &QGlobalData::sigUpdateLocalIdentity);
        rec.SetIdentity(1);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartPublishVideoStream", 1);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartRemoteStream", 0);
        QCOMPARE(spy.count(), 1);
    }

    // Asking for an open microphone without a device leaves it closed: IsOpenMic stays false and
    // local audio is stopped instead of started.
    void localMicrophoneFollowsTheDevice_data()
    {
        QTest::addColumn<bool>("hasMic");
        QTest::newRow("microphone present") << true;
        QTest::newRow("no microphone") << false;
    }
    void localMicrophoneFollowsTheDevice()
    {
        QFETCH(bool, hasMic);
        if (!hasMic)
            ZelSim::setDevices(0, {});
        CVideoCtrl rec;
        rec.m_bIsSelf = true;
        rec.SetOpenMic(true);
        QCOMPARE(rec.IsOpenMic(), hasMic);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartLocalAudio", hasMic ? 1 : 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopLocalAudio", hasMic ? 0 : 1);
    }

    // A mute set before the tile exists must not get lost: nothing is sent at first, then adding
    // the tile brings exactly one ZELScreen_SetMute. Its argument is the inverse of the microphone
    // state, so SetOpenMic(false) arrives as true.
    void muteBeforeTheTileIsAppliedWithIt()
    {
        CVideoCtrl rec;
        rec.SetUserId("u10");
        rec.SetOpenMic(false);
        ZEL_COMPARE_CALLS("ZELScreen_SetMute", 0);
        QtVideoHelper::AddOnePerson("u10", "", "name", 0, 0, &rec, 1);
        ZEL_COMPARE_CALLS("ZELScreen_SetMute", 1);
        QCOMPARE(lastArgs("ZELScreen_SetMute").value(2).toBool(), true);
        rec.SetOpenMic(true);
        QCOMPARE(lastArgs("ZELScreen_SetMute").value(2).toBool(), false);
    }

    void cameraOpensTheTileAndMarksACamera()
    {
        auto rec = remoteWithTile("u11");
        QVERIFY(rec);
        rec->SetHasCamera(false);
        QCOMPARE(lastArgs("ZELScreen_Preview").value(2).toBool(), false);
        // Opening the camera overrides the earlier SetHasCamera(false): an open camera proves that
        // there is one. It also makes IsCanOpenCamera true and turns the tile's preview back on.
        rec->SetOpenCamera(true);
        QVERIFY(rec->IsHasCamera());
        QVERIFY(rec->IsCanOpenCamera());
        QCOMPARE(lastArgs("ZELScreen_Preview").value(2).toBool(), true);
        rec->SetHasMic(false);
        QCOMPARE(lastArgs("ZELScreen_SetHasMic").value(2).toBool(), false);
    }

    void nullHeadImageKeepsTheStoredOne()
    {
        CVideoCtrl rec;
        QImage head(4, 4, QImage::Format_ARGB32);
        head.fill(Qt::green);
        rec.SetHeadImgBig(head);
        rec.SetHeadImgSmall(head);
        // A default-constructed QImage is null. Both setters ignore it, so the 4 by 4 pictures
        // stay in place instead of being blanked.
        QImage none;
        rec.SetHeadImgBig(none);
        rec.SetHeadImgSmall(none);
        QCOMPARE(rec.GetHeadImgBig().size(), QSize(4, 4));
        QCOMPARE(rec.GetHeadImgSmallPtr()->size(), QSize(4, 4));
    }

    // The reset separates who the user is from the state of one meeting. The self flag, customer
    // info, nickname and open id survive; the user id, raised hand, subscription, volume and net
    // state go back to their starting values.
    void resetForSelfKeepsTheRecord()
    {
        CVideoCtrl rec;
        rec.SetSelf(true);
        FullCustomerInfo info;
        info.customer_id = 90001;
        info.nick_name = "小明";
        rec.SetFullCustomerInfo(info);
        rec.SetUserId("u1");
        rec.m_strOpenID = "open-1";
        rec.m_bHandUp = true;
        rec.m_bVideoSubscribed = true;
        rec.m_iVolume = 40;
        // Moves the net state away from its default of 6 and false, so that the checks at the end
        // can tell a reset from a value never touched.
        rec.SetNetWeak(2, true);
        rec.ResetForSelf();
        QVERIFY(rec.m_bIsSelf);
        QCOMPARE(rec.GetCustomerInfo()->customer_id, 90001);
        QCOMPARE(rec.GetNickName(), QStringLiteral("小明"));
        QCOMPARE(rec.m_strOpenID, std::string("open-1"));
        QVERIFY(rec.GetUserID().empty());
        QVERIFY(!rec.m_bHandUp);
        QVERIFY(!rec.m_bVideoSubscribed);
        QCOMPARE(rec.m_iVolume, 0);
        QCOMPARE(rec.GetNetLevel(), 6);
        QVERIFY(!rec.IsNetWeak());
    }
};

ZEL_KIT_TEST_MAIN(TstCVideoCtrl)
#include "tst_cvideoctrl.moc"
