// The tiles of a joined meeting: every attendee present gets a record and
// (unless in the audience) a tile; the media room is entered; availability
// reports subscribe and mute the streams, also those that arrive before the
// attendee's record; frames then reach the tiles. The partner's callback
// link keeps the meeting password out of the log and takes its sign from a
// setting.
#include "RoomFixture.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/MeetingRoomTileFiller.h"
#include "MeetingRoom/Video/PartnerCallbackLink.h"
#include "MeetingRoom/Video/QtVideoHelper.h"

#include <QDesktopServices>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QUrlQuery>

#include <cstring>

using namespace ControllerTest;

namespace {

// The local user u10001 joins a running meeting with three others: u10009 as host with both
// devices open, u20001 with the camera only, and u20003 with identity 0, the audience, whose
// camera is open as well. The tests rely on these differences, so a change here changes what they
// expect.
const QByteArray kScenario = R"({
  "accounts": [
    { "account": "demo", "password": "p1", "userId": "u10001", "nickname": "演示用户", "customerId": "90001" }
  ],
  "savedAccount": "demo",
  "rooms": [
    { "number": "100000001", "topic": "产品周会", "owner": "u10009", "started": true,
      "attendees": [
        { "userId": "u10009", "nickname": "赵主持", "role": 1, "mic": true, "camera": true },
        { "userId": "u20001", "nickname": "李四", "camera": true },
        { "userId": "u20003", "nickname": "观众", "identity": 0, "camera": true } ] }
  ]
})";

// Tiles are found by object name and tell their user through a property. The ids are sorted so
// that the order of the child widgets does not matter, and duplicates stay in, so a second tile
// for one user fails the comparison.
QStringList tileUsers(QWidget* room)
{
    QStringList ids;
    for (QWidget* w : room->findChildren<QWidget*>(QStringLiteral("zelScreenTile")))
        ids << w->property("userId").toString();
    ids.sort();
    return ids;
}

// Returns null while the user has no tile, so callers that poll have to test the result before
// using it.
QWidget* tileOf(QWidget* room, const QString& userId)
{
    for (QWidget* w : room->findChildren<QWidget*>(QStringLiteral("zelScreenTile")))
        if (w->property("userId").toString() == userId)
            return w;
    return nullptr;
}

// Calls of name whose first two arguments are (userId, flag).
bool called(const char* name, const QString& userId, bool flag)
{
    // One matching call anywhere in the journal is enough, so older calls count unless the journal
    // was cleared. A missing argument reads as an empty string or false, so a call recorded
    // without its flag would match false.
    for (const ZelSim::Call& c : ZelSim::calls(QString::fromLatin1(name)))
        if (c.args.value(0).toString() == userId && c.args.value(1).toBool() == flag)
            return true;
    return false;
}

// A remote record of the hub (the hub owns it).
CVideoCtrl* addRecord(const std::string& userId, int identity)
{
    // The hub takes ownership only when it accepts the record. If it refuses, the record is
    // deleted here and the caller gets null. Identity 0 makes an audience member; the tests pass 1
    // for one whose video may be shown.
    auto* rec = new CVideoCtrl;
    rec->SetUserId(userId);
    FullCustomerInfo info;
    info.device_id = userId;
    info.identity = identity;
    rec->SetFullCustomerInfo(info);
    if (!QGlobalData::Instance().AddVideoCtrl(userId, rec)) {
        delete rec;
        return nullptr;
    }
    return rec;
}

// A text the receiver frees with delete[], as the library hands user ids over.
char* newText(const char* text)
{
    // One more than the length, so that the copy includes the terminating zero.
    const size_t n = std::strlen(text) + 1;
    char* p = new char[n];
    std::memcpy(p, text, n);
    return p;
}

// Takes the place of the system's URL handler and collects the links instead of opening them.
// QDesktopServices calls the slot by its name, so it has to be a QObject and "open" has to match
// the string given at registration.
struct UrlCatcher : QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class TstMeetingRoomTiles : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;

    RoomTest::RoomFixture m_room;

    // Gives null on a failure instead of checking with QVERIFY, whose plain return does not fit a
    // function with a result; the tests verify the pointer themselves.
    MeetingRoomDialog* joinRoom()
    {
        // The journal is not cleared after the join, because the wait for EnterMeeting below and
        // the first test both read calls made during it.
        RoomTest::Join how;
        how.scenario = kScenario;
        how.settledOnly().clearJournal = false;
        if (!m_room.join(how))
            return nullptr;
        MeetingRoomDialog* r = m_room.room();
        // A room without a tile filler has nothing to wait for. The filler is fetched anew on each
        // poll, and a timeout makes the join fail.
        if (r->GetTileFillerPtr() && !QTest::qWaitFor([r] { return !r->GetTileFillerPtr()->isRunning(); }, TestWaits::kHangMs))
            return nullptr;
        // The media room is entered and the reports of the remote streams are in.
        if (!QTest::qWaitFor([] { return ZelSim::callCount(QStringLiteral("CZelRTCHelper::EnterMeeting")) == 1; }, TestWaits::kHangMs))
            return nullptr;
        // Entering the media room sets off the reports of the remote streams; settling lets them
        // arrive before a test clears the journal or sends reports of its own.
        if (!ZelSim::settle())
            return nullptr;
        return r;
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // Set back here as well as in the tests, because a failed check leaves a test before its
        // last lines and would otherwise leave frames running.
        ZelSim::setFrameRate(0);
        // CGlobal outlives the room, so the flag set by the partner link test would reach the
        // tests after it.
        CGlobal::Instance().m_bThirdLaunch = false;
        QVERIFY(m_room.close());
    }

    void joinShowsEveryAttendeeWithMovingVideo()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        QGlobalData& hub = QGlobalData::Instance();
        // A record for everybody present, the audience member too.
        for (const char* id : {"u10009", "u20001", "u20003"})
            QVERIFY2(hub.GetVideoCtrPtrByUserID(id), id);
        const std::string local = hub.GetLocalVideoCtrlPtr()->GetUserID();
        QCOMPARE(local, std::string("u10001"));
        // Tiles for all but the audience member.
        QTRY_COMPARE(tileUsers(r), (QStringList{"u10001", "u10009", "u20001"}));
        // The cameras that can be received are hooked and unmuted.
        QVERIFY(called("CZelRTCHelper::SetRemoteVideoRenderCallback", "u10009", true));
        // The guest passes through the whole chain: callback hooked, stream unmuted, record marked
        // as subscribed.
        QVERIFY(called("CZelRTCHelper::SetRemoteVideoRenderCallback", "u20001", true));
        QVERIFY(called("CZelRTCHelper::MuteRemoteVideoStream", "u20001", false));
        QVERIFY(hub.GetVideoCtrPtrByUserID("u20001")->m_bVideoSubscribed);
        // The audience member's camera is open in the scenario too, yet the stream is muted by an
        // explicit call and no callback is hooked.
        QVERIFY(!called("CZelRTCHelper::SetRemoteVideoRenderCallback", "u20003", true));
        QVERIFY(called("CZelRTCHelper::MuteRemoteVideoStream", "u20003", true));
        // The host's microphone is received, the guest's is not open.
        QVERIFY(called("CZelRTCHelper::MuteRemoteAudio", "u10009", false));
        // The scenario gives u20001 no open microphone, so the audio is muted rather than left
        // alone.
        QVERIFY(called("CZelRTCHelper::MuteRemoteAudio", "u20001", true));

        // Frames flow to the tiles.
        const int before = ZelSim::callCount(QStringLiteral("ZELScreen_PlayFrame"));
        // Frames start only now, after the count was taken, so the growth below comes from them.
        ZelSim::setFrameRate(30);
        // Checked in stages: the service delivers frames for the user, the tiles play them, and
        // the tile reports that it shows video. More than three frames are asked for, so that a
        // single still picture does not pass.
        QTRY_VERIFY(ZelSim::deliveredFrames("u20001") > 3);
        QTRY_VERIFY(ZelSim::callCount(QStringLiteral("ZELScreen_PlayFrame")) > before + 3);
        // The lookup is repeated on each try, and the null test has to come first because the
        // macro evaluates the whole expression again every time.
        QTRY_VERIFY(tileOf(r, QStringLiteral("u20001")) && tileOf(r, QStringLiteral("u20001"))->property("showsVideo").toBool());
        QTRY_VERIFY(tileOf(r, QStringLiteral("u10009"))->property("showsVideo").toBool());
        ZelSim::setFrameRate(0);
    }

    void videoReportBeforeTheRecordIsKeptAndApplied()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ZelSim::clearJournal();
        r->OnUserVideoAvailable("late1", true);
        // Without a record there is nowhere to subscribe, so the report is only remembered under
        // the user id and no callback is hooked yet.
        QVERIFY(r->pendingVideo().count("late1"));
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", 0);
        // Withdrawn before the record came: nothing kept.
        r->OnUserVideoAvailable("late2", true);
        // A withdrawal removes the remembered entry instead of storing a false, so a later record
        // finds nothing to apply.
        r->OnUserVideoAvailable("late2", false);
        QVERIFY(!r->pendingVideo().count("late2"));

        CVideoCtrl* rec = addRecord("late1", 1);
        QVERIFY(rec);
        // Called directly, as the arrival of an attendee would: the kept report now does what it
        // would have done with a record at hand.
        r->ApplyPendingStreams("late1", "[APP]OnJoinedMeetingBroadcast");
        QVERIFY(called("CZelRTCHelper::SetRemoteVideoRenderCallback", "late1", true));
        QVERIFY(called("CZelRTCHelper::MuteRemoteVideoStream", "late1", false));
        QVERIFY(rec->m_bVideoSubscribed);
        // Applying the report also brings the camera state in the record up to date, not just the
        // subscription.
        QVERIFY(rec->IsOpenCamera());
    }

    void audienceVideoIsMuted()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        // The record exists before the report, so this goes through the identity check and not
        // through the list of pending reports.
        CVideoCtrl* rec = addRecord("aud1", 0);
        QVERIFY(rec);
        ZelSim::clearJournal();
        r->OnUserVideoAvailable("aud1", true);
        QVERIFY(called("CZelRTCHelper::MuteRemoteVideoStream", "aud1", true));
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", 0);
        QVERIFY(!rec->m_bVideoSubscribed);
        // The report was dealt with by muting, so nothing may stay behind to be applied later.
        QVERIFY(!r->pendingVideo().count("aud1"));
    }

    void combinedReportForAnUnknownUser_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("video");
        // The kept value has video as 1 and audio as 2, so both give 3 and audio alone gives 2.
        QTest::addColumn<int>("kept");
        QTest::newRow("both") << true << true << 3;
        QTest::newRow("audio only") << true << false << 2;
        QTest::newRow("video only") << false << true << 1;
        QTest::newRow("neither") << false << false << 0;
    }
    void combinedReportForAnUnknownUser()
    {
        QFETCH(bool, audio);
        QFETCH(bool, video);
        QFETCH(int, kept);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ZelSim::clearJournal();
        // Through the library's signal, as the service emits it.
        ZelSim::emitSignal([audio, video](SDKSignal* s) { emit s->sigUserStreamAvailable(QStringLiteral("comb1"), audio, video); });
        QVERIFY(ZelSim::settle());
        // Even a report with neither stream is kept, as the value 0. The entry is checked first
        // because at() throws for a missing key.
        QVERIFY(r->pendingStreams().count("comb1"));
        QCOMPARE(r->pendingStreams().at("comb1"), kept);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartRemoteStream", 0);
        QVERIFY(addRecord("comb1", 1));
        r->ApplyPendingStreams("comb1", "[APP]OnJoinedMeetingBroadcast");
        // The start call is made for every row, also for the one with neither stream, which passes
        // 0.
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartRemoteStream", 1);
        // The library's argument has the bits the other way round from the kept value, video 2 and
        // audio 1: a report with audio only is kept as 2 but started with 1. Passing the kept
        // value on unchanged would start the wrong stream.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::StartRemoteStream")).args.value(1).toInt(),
                 (video ? 2 : 0) | (audio ? 1 : 0));
        QVERIFY(!r->pendingStreams().count("comb1"));
        QCOMPARE(QGlobalData::Instance().GetVideoCtrPtrByUserID("comb1")->IsOpenCamera(), video);
    }

    // The library repeats a member's stream reports; the log keeps one line
    // per change of state, while every report is still acted on.
    void streamReportsAreLoggedOncePerChange_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<bool>>("reports");
        QTest::addColumn<QStringList>("logged");
        // The scenario's 李四 (u20001) joins with the camera on and the microphone off.
        QTest::newRow("video") << true << "OnUserVideoAvailable userID: u20001 ,bVideoOpen:"
                               << QList<bool>{false, false, false, true, true, false}
                               << QStringList{"false", "true", "false"};
        // The microphone is off after the join, so the first true is a change and is logged, the
        // second is not; true, true, false, false, false, true leaves three lines.
        QTest::newRow("audio") << false << "OnUserAudioAvailable userID: u20001 ,bOpenMic:"
                               << QList<bool>{true, true, false, false, false, true}
                               << QStringList{"true", "false", "true"};
    }
    void streamReportsAreLoggedOncePerChange()
    {
        QFETCH(bool, video);
        QFETCH(QString, line);
        QFETCH(QList<bool>, reports);
        QFETCH(QStringList, logged);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ZelSim::clearJournal();
        LogCapture log;
        for (bool available : reports)
            ZelSim::postUserAvailability(video, "u20001", available);
        QVERIFY(ZelSim::settle());
        QStringList states;
        // The state is cut out by its place between colons: in "userID: u20001 ,bVideoOpen:false"
        // part 0 ends at userID, part 1 holds the id and the field name, and part 2 starts with
        // the state, which is cut at the next comma. A colon added earlier in the line would shift
        // the parts and break the test.
        for (const QString& l : log.lines())
            if (l.contains(line))
                states << l.section(QLatin1Char(':'), 2, 2).section(QLatin1Char(','), 0, 0).trimmed();
        QCOMPARE(states, logged);
        const QString mute = video ? QStringLiteral("CZelRTCHelper::MuteRemoteVideoStream")
                                   : QStringLiteral("CZelRTCHelper::MuteRemoteAudio");
        // All six reports must lead to a mute call, although only three of them are logged.
        QCOMPARE(ZelSim::callCount(mute), int(reports.size()));
    }

    // Bad reports: no user id, no text at all, an id nobody has.
    void badAvailabilityReportsAreLoggedAndDropped_data()
    {
        QTest::addColumn<int>("kind");   // 0 empty id, 1 no text, 2 unknown share user
        QTest::addColumn<QString>("line");
        QTest::newRow("empty id") << 0 << "OnUserVideoAvailable without a user id";
        QTest::newRow("no text") << 1 << "without its user id, ignored";
        QTest::newRow("share of nobody") << 2 << "OnUserShareAvaliable pszAUserID:";
    }
    void badAvailabilityReportsAreLoggedAndDropped()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        ZelSim::clearJournal();
        LogCapture log;
        // The missing text is a null pointer in the raw message. The share report needs a text
        // from newText(), because the receiver frees it with delete[]; a literal would break
        // there.
        if (kind == 0)
            ZelSim::postUserAvailability(true, "", true);
        else if (kind == 1)
            ZelSim::post(WM_USER_VIDEO_AVAILABLE, 0, 1);
        else
            ZelSim::post(WM_USER_SHARE_AVAILABLE, reinterpret_cast<uintptr_t>(newText("nobody")), 1);
        QVERIFY(ZelSim::settle());
        QVERIFY(log.contains(line));
        ZEL_COMPARE_CALLS("CZelRTCHelper::SetRemoteVideoRenderCallback", 0);
        // A report with an empty id must not be remembered either, as no record would ever come to
        // collect it.
        QVERIFY(r->pendingVideo().count("") == 0);
    }

    void mediaEntryStartsTheLocalMediaAsTheRecordSays_data()
    {
        QTest::addColumn<bool>("mic");
        QTest::addColumn<bool>("camera");
        QTest::newRow("mic and camera") << true << true;
        QTest::newRow("both closed") << false << false;
    }
    void mediaEntryStartsTheLocalMediaAsTheRecordSays()
    {
        QFETCH(bool, mic);
        QFETCH(bool, camera);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        // The record is set first because entering the media room reads the devices' states from
        // it.
        local->SetOpenMic(mic);
        local->SetOpenCamera(camera);
        ZelSim::clearJournal();
        // Called by hand after the join has already entered once; with the journal cleared, only
        // this entry is counted.
        r->OnRtcEnterRoom();
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartPublishVideoStream", camera ? 1 : 0);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartLocalAudio", mic ? 1 : 0);
        // The two devices differ when closed: the microphone gets an explicit stop, while for the
        // camera the publishing is just not started.
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopLocalAudio", mic ? 0 : 1);
        QVERIFY(r->micNumAtEntry() > 0);
    }

    void partnerLinkMasksThePasswordAndTakesItsSignFromASetting_data()
    {
        // An empty setting stands for a missing key, where the built-in sign has to appear. The
        // last column switches off the search for the sign in the log where the sign is also
        // ordinary text of a log line.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<bool>("signTraceable");   // a word a log line would not hold otherwise
        QTest::newRow("built-in value") << QString() << QString::fromLatin1(PartnerCallbackLink::kDefaultSign) << true;
        QTest::newRow("deployment's value") << "s-4711" << "s-4711" << true;
        // Signs made of the link's own characters or words.
        QTest::newRow("an equals sign") << "=" << "=" << false;
        QTest::newRow("the password's key") << "meetingPwd" << "meetingPwd" << false;
        QTest::newRow("an ampersand") << "&" << "&" << false;
        QTest::newRow("the password's key and an equals sign") << "meetingPwd=" << "meetingPwd=" << false;
    }
    void partnerLinkMasksThePasswordAndTakesItsSignFromASetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, sign);
        QFETCH(bool, signTraceable);
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        const QString file = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_security.ini");
        QDir().mkpath(QFileInfo(file).absolutePath());
        {
            // The inner block ends the life of the QSettings object, which writes the file on
            // destruction, so the value is on disk before the link is built.
            QSettings ini(file, QSettings::IniFormat);
            // The key is removed rather than skipped, because the file may still hold the value of
            // an earlier row.
            if (setting.isEmpty())
                ini.remove(QStringLiteral("partnerCallbackSign"));
            else
                ini.setValue(QStringLiteral("partnerCallbackSign"), setting);
        }
        // With characters the link writes as escapes, so that it holds the
        // password in another form than the text.
        const QString password = QStringLiteral("pw-8866&=#");
        QVERIFY(ZelSim::changeMeetingPassword(password.toStdString()));
        QVERIFY(ZelSim::settle());
        UrlCatcher catcher;
        // From here on links with this scheme go to the catcher. The registration has to be undone
        // before the catcher, a local object, goes out of scope.
        QDesktopServices::setUrlHandler(QStringLiteral("kestrove"), &catcher, "open");
        CGlobal::Instance().m_bThirdLaunch = true;
        LogCapture log;
        r->onScreenModAddPersonFinish();
        QDesktopServices::unsetUrlHandler(QStringLiteral("kestrove"));
        QCOMPARE(catcher.urls.size(), 1);
        const QUrlQuery query(catcher.urls.first());
        QCOMPARE(catcher.urls.first().path(), QStringLiteral("/meetingCreateCallBack"));
        QCOMPARE(query.queryItemValue(QStringLiteral("meetingId")), QStringLiteral("100000001"));
        // Decoded fully, since the default form can leave characters such as & and # as escapes,
        // and the comparison with the plain password would fail.
        QCOMPARE(query.queryItemValue(QStringLiteral("meetingPwd"), QUrl::FullyDecoded), password);
        QCOMPARE(query.queryItemValue(QStringLiteral("sign")), sign);
        QVERIFY(log.contains(QStringLiteral("[APP]onScreenModAddPersonFinish qstrScheme:")));
        for (const QString& l : log.lines()) {
            // Only the front part of the password is searched for: it has no characters that need
            // escaping, so it is found in the plain and the escaped form alike.
            QVERIFY2(!l.contains(QLatin1String("pw-8866")), qPrintable(l));
            QVERIFY2(!signTraceable || !l.contains(sign), qPrintable(l));
        }
    }

    void videoPollEndsWithTheLastOne()
    {
        MeetingRoomDialog* r = joinRoom();
        QVERIFY(r);
        CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
        // Identity 0 puts the local user in the audience, the case in which the poll has to start
        // the publishing.
        local->SetIdentity(0);
        ZelSim::clearJournal();
        LogCapture log;
        stMsgContent first;
        first.customer = *local->GetCustomerInfo();
        // A duration of 0 lets the poll end as soon as the event loop runs, and the token gives
        // the log check a secret to look for.
        first.content = R"({"polling_duration":0,"token":"t0ps3cret"})";
        stMsgContent bad = first;
        bad.content = "{not json";
        // Text that is not JSON must be dropped before anything is published; the 0 below is
        // checked before the good requests are sent.
        r->OnSignalSetPublisher(&bad);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartPublishVideoStream", 0);
        r->OnSignalSetPublisher(&first);
        r->OnSignalSetPublisher(&first);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartPublishVideoStream", 2);
        // Read before the test waits again, so both polls are still counted; the wait on the next
        // line lets them run out.
        QCOMPARE(MeetingRoomDialog::PollVideoCount(), 2);
        QTRY_COMPARE(MeetingRoomDialog::PollVideoCount(), 0);
        // Two polls but one stop report: it goes out with the last one, not with each.
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateStopPolling", 1);
        // The request is logged, its secrets masked.
        QVERIFY(log.contains(QStringLiteral("[APP]OnSignalSetPublisher qstrJson:")));
        // The line checked above shows that the request was logged, so a missing token means that
        // it was masked.
        QVERIFY(!log.contains(QStringLiteral("t0ps3cret")));
    }
};

ZEL_TEST_MAIN(TstMeetingRoomTiles)
#include "tst_meetingroomtiles.moc"
