// The stand-in's attendees coming and going, the end of the meeting under the
// local user, the media library's reports and the speaking simulation, the
// live meeting's network figures, the history messages after a join, and
// the host's end of the meeting for everybody.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "ZelRTCReports.h"

#include <chrono>
#include <future>
#include <thread>

namespace {
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501",
                  "phone": "13812345678", "mail": "amy@example.com" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "open", "owner": "u2",
      "attendees": [ { "userId": "u2", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Able", "screenshotAbility": true } ] },
    { "number": "200", "topic": "mine", "owner": "u1" }
  ]
})";

bool hasMember(const std::string& userId)
{
    for (const ZelSim::Member& m : ZelSim::meeting().members)
        if (m.customer.device_id == userId)
            return true;
    return false;
}
} // namespace

class TstZelSimRoomReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    void join(const char* number)
    {
        QVERIFY(SimSession::logInAndJoin(number));
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup()
    {
        ZelSim::stopSpeaking();
        m_data.reset();
    }

    void attendeesJoinAndLeaveTheLiveMeeting()
    {
        join("100");
        MsgRecorder rec;
        ZelSim::joinAttendee("u7", "小七", 2, 1, true, false);
        QVERIFY(ZelSim::settle());
        QVERIFY(hasMember("u7"));
        QCOMPARE(rec.ids(), QVector<int>{WM_JOINED_MEETING_BROADCAST});
        const auto* joined = reinterpret_cast<const stMsgContent*>(rec.msgs[0].w);
        QCOMPARE(joined->full_customer.nick_name, std::string("小七"));
        QCOMPARE(joined->full_customer.role, 2);
        QCOMPARE(joined->full_customer.mic_open, 1);
        QCOMPARE(joined->full_customer.open_id, std::string("open-u7"));
        ZelSim::leaveAttendee("u7");
        QVERIFY(ZelSim::settle());
        QVERIFY(!hasMember("u7"));
        QCOMPARE(rec.msgs.last().id, int(WM_LEFT_MEETING_BROADCAST));
        QCOMPARE(reinterpret_cast<const stMsgContent*>(rec.msgs.last().w)->target.device_id, std::string("u7"));
    }

    // The record's screenshot ability: from the scenario for the members at
    // the join, from joinAttendee for one who comes later.
    void screenshotAbilityIsInTheRecord()
    {
        join("100");
        const auto ability = [](const std::string& userId) {
            for (const ZelSim::Member& m : ZelSim::meeting().members)
                if (m.customer.device_id == userId)
                    return m.customer.screenshot_ability;
            return -1;
        };
        QCOMPARE(ability("u2"), 0);
        QCOMPARE(ability("u3"), 1);
        MsgRecorder rec;
        ZelSim::joinAttendee("u7", "小七", 3, 1, false, false, true);
        ZelSim::joinAttendee("u8", "小八");
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING_BROADCAST, WM_JOINED_MEETING_BROADCAST}));
        QCOMPARE(reinterpret_cast<const stMsgContent*>(rec.msgs[0].w)->full_customer.screenshot_ability, 1);
        QCOMPARE(reinterpret_cast<const stMsgContent*>(rec.msgs[1].w)->full_customer.screenshot_ability, 0);
        QCOMPARE(ability("u7"), 1);
    }

    // The live meeting reports its connection once its media room is
    // entered, at the pace set, until the media room is left; 0 stops it.
    void networkFiguresOfTheJoinedMeeting()
    {
        QCOMPARE(ZelSim::networkReportInterval(), 0);   // the test support's
        join("100");
        MsgRecorder rec;
        // Checked, then freed as the receiver does.
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.id == WM_USER_AUDIO_AVAILABLE || m.id == WM_USER_VIDEO_AVAILABLE)
                delete[] reinterpret_cast<char*>(m.w);
            if (m.id != WM_RTC_NET_STATS)
                return;
            const auto* net = reinterpret_cast<const stNetStats*>(m.w);
            QCOMPARE(net->netType, 1);
            QVERIFY(net->rtt >= 28 && net->rtt <= 42);
            QCOMPARE(net->upBandwidth, 2000);
            QCOMPARE(net->downBandwidth, 4000);
            delete net;
        };
        ZelSim::setNetworkReportInterval(50);
        QVERIFY(ZelSim::settle());
        QVERIFY(!rec.ids().contains(WM_RTC_NET_STATS));   // not before the media room
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        rtc->EnterMeeting(1, "100", "u1", "Amy", 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.ids().contains(WM_RTC_NET_STATS));   // at once
        QTRY_VERIFY(rec.ids().count(WM_RTC_NET_STATS) >= 3);
        rtc->ExitMeeting();
        QVERIFY(ZelSim::settle());
        const int afterExit = rec.ids().count(WM_RTC_NET_STATS);
        // One round more at most was under way; then nothing.
        QTest::qWait(300);
        QVERIFY(rec.ids().count(WM_RTC_NET_STATS) <= afterExit + 1);
        ZelSim::setNetworkReportInterval(0);
    }

    // The remote members' streams, reported once the media room is entered,
    // go out with the state free: a reader of the state on another thread
    // gets its answer while they are being posted. They keep their order:
    // the entry, each member's video and audio, then the first figures.
    void streamsAtTheMediaEntryLeaveTheStateFree()
    {
        join("100");
        MsgRecorder rec;
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.id == WM_USER_AUDIO_AVAILABLE || m.id == WM_USER_VIDEO_AVAILABLE)
                delete[] reinterpret_cast<char*>(m.w);
            else if (m.id == WM_RTC_NET_STATS)
                delete reinterpret_cast<stNetStats*>(m.w);
        };
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        std::promise<bool> answered;
        std::future<bool> answer = answered.get_future();
        bool answeredMeanwhile = false;
        std::thread reader;
        QMetaObject::Connection direct;
        // Also when a check fails: nothing outlives the test.
        struct Done {
            std::thread& reader;
            QMetaObject::Connection& direct;
            ~Done()
            {
                QObject::disconnect(direct);
                if (reader.joinable())
                    reader.join();
            }
        } done{reader, direct};
        // On the service thread, as the first stream is posted.
        direct = connect(
            CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
            [&](int id, uintptr_t, uintptr_t) {
                if (id != WM_USER_VIDEO_AVAILABLE || reader.joinable())
                    return;
                reader = std::thread([signal, &answered] {
                    signal->IsInGroupDiscussion();
                    answered.set_value(true);
                });
                // A limit only a hang reaches: the reader waits for nothing else.
                answeredMeanwhile = answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            },
            Qt::DirectConnection);
        ZelSim::setNetworkReportInterval(50);
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        rtc->EnterMeeting(1, "100", "u1", "Amy", 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(reader.joinable());
        QVERIFY2(answeredMeanwhile, "the reader of the state waited until the streams were posted");
        QVector<int> streams;
        for (const MsgRecorder::Msg& m : rec.msgs)
            if (m.id != WM_RTC_NET_STATS || streams.isEmpty() || streams.last() != WM_RTC_NET_STATS)
                streams.append(m.id);
        QCOMPARE(streams, (QVector<int>{WM_RTC_ENTER_ROOM, WM_USER_VIDEO_AVAILABLE, WM_USER_AUDIO_AVAILABLE,
                                        WM_USER_VIDEO_AVAILABLE, WM_USER_AUDIO_AVAILABLE, WM_RTC_NET_STATS}));
        rtc->ExitMeeting();
        ZelSim::setNetworkReportInterval(0);
        QVERIFY(ZelSim::settle());
    }

    // The number joined or started goes into the local history: 2211 after
    // a join, 2212 after a start, both after the join's 2079.
    void joinsAskToRecordTheirNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("id");
        QTest::newRow("join") << "100" << int(WM_MEETING_HISTORY_RECORD1);
        QTest::newRow("start") << "" << int(WM_MEETING_HISTORY_RECORD2);
    }
    void joinsAskToRecordTheirNumber()
    {
        QFETCH(QString, number);
        QFETCH(int, id);
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        MsgRecorder rec;
        rec.releaseRecords();
        if (number.isEmpty())
            QVERIFY(CZelSignalHelper::GetInstance()->OwnerReSponsorMeetingReg(0, "Amy", "", 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                              0, "周会"));
        else
            QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg(number.toStdString(), "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        const QVector<int> ids = rec.ids();
        QCOMPARE(ids.count(id), 1);
        QVERIFY(ids.indexOf(id) > ids.indexOf(WM_JOINED_MEETING));
        QCOMPARE(ids.count(id == WM_MEETING_HISTORY_RECORD1 ? WM_MEETING_HISTORY_RECORD2 : WM_MEETING_HISTORY_RECORD1), 0);
    }

    void joinOutsideAMeetingPostsNothing()
    {
        MsgRecorder rec;
        ZelSim::joinAttendee("u7", "小七");
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
    }

    void endForTheLocalUserClearsTheMeeting()
    {
        join("100");
        MsgRecorder rec;
        ZelSim::endMeetingForLocal(100044);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_KICKOUT_OR_OVER});
        QCOMPARE(rec.msgs[0].w, uintptr_t(100044));
        QVERIFY(ZelSim::meeting().number.empty());
    }

    // Only the host's end request ends the room; anyone else's changes nothing.
    void hostEndsTheRoomForEverybody_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("ends");
        QTest::newRow("host") << "200" << true;
        QTest::newRow("attendee") << "100" << false;
    }
    void hostEndsTheRoomForEverybody()
    {
        QFETCH(QString, number);
        QFETCH(bool, ends);
        join(number.toUtf8().constData());
        CZelSignalHelper::GetInstance()->OverMeetingReq();
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::OverMeetingReq")), 1);
        QCOMPARE(ZelSim::meeting().number.empty(), ends);
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        MsgRecorder rec;
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg(number.toStdString(), "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids().contains(2194), ends);   // not started
    }

    void mediaErrorCarriesItsTextOrNone()
    {
        MsgRecorder rec;
        ZelSim::postMediaError(2006, std::string("\xff\xfe bad"));
        ZelSim::postMediaError(4007, std::nullopt);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_WEBRTC_ERROR, WM_WEBRTC_ERROR}));
        QCOMPARE(rec.msgs[0].w, uintptr_t(2006));
        std::unique_ptr<char[]> text(reinterpret_cast<char*>(rec.msgs[0].l));
        QCOMPARE(QByteArray(text.get()), QByteArray("\xff\xfe bad"));
        QCOMPARE(rec.msgs[1].l, uintptr_t(0));
    }

    void volumeIdsAreCutToTheirField()
    {
        MsgRecorder rec;
        ZelSim::postVolumes({{std::string(300, 'x'), 12}, {"u2", 0}}, QString());
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.msgs.size(), 1);
        auto* info = reinterpret_cast<ZelUsersVolumeInfo*>(rec.msgs[0].w);
        QCOMPARE(info->count, 2u);
        QCOMPARE(strnlen(info->entries[0].userId, sizeof(info->entries[0].userId)), size_t(255));
        QCOMPARE(info->entries[0].volume, 12u);
        QCOMPARE(QByteArray(info->entries[1].userId), QByteArray("u2"));
        QVERIFY(info->speaker.isEmpty());
        ZelReleaseUsersVolume(info);
    }

    // The simulation names its speaker loud, the others quiet, and reports
    // statistics and network figures; a local speaker's sentences come too.
    void speakingSimulationReportsTheSpeaker()
    {
        join("100");
        MsgRecorder rec;
        QString speaker;
        int loud = -1;
        int quiet = -1;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id == WM_USERS_AUDIO_VOLUME) {
                auto* info = reinterpret_cast<ZelUsersVolumeInfo*>(m.w);
                speaker = info->speaker;
                for (uint32_t i = 0; i < info->count; ++i)
                    (QByteArray(info->entries[i].userId) == "u1" ? loud : quiet) = int(info->entries[i].volume);
                ZelReleaseUsersVolume(info);
            } else if (m.id == WM_RTC_NET_STATS) {
                delete reinterpret_cast<stNetStats*>(m.w);
            } else if (m.id == WM_NEW_LOCAL_SENTENCE) {
                delete[] reinterpret_cast<char32_t*>(m.w);
            }
        };
        ZelSim::startSpeaking("u1", 50);
        QTRY_VERIFY(rec.ids().count(WM_USERS_AUDIO_VOLUME) >= 3);
        QTRY_VERIFY(rec.ids().contains(WM_RTC_STATISTICS));
        QTRY_VERIFY(rec.ids().contains(WM_RTC_NET_STATS));
        QTRY_VERIFY(rec.ids().contains(WM_NEW_LOCAL_SENTENCE));
        ZelSim::stopSpeaking();
        QVERIFY(ZelSim::settle());
        QCOMPARE(speaker, QStringLiteral("u1"));
        QVERIFY(loud >= 40);
        QVERIFY(quiet >= 0 && quiet < 5);
        const int seen = rec.msgs.size();
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.msgs.size(), seen);
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }

    // The recogniser reports a sentence while it grows: the same sentence
    // id three times, each text longer, then the next id.
    void speakingReportsGrowingSentencesById()
    {
        join("100");
        MsgRecorder rec;
        QList<QPair<int, QString>> sentences;
        rec.onEach = [&sentences](const MsgRecorder::Msg& m) {
            if (m.id == WM_USERS_AUDIO_VOLUME) {
                ZelReleaseUsersVolume(reinterpret_cast<ZelUsersVolumeInfo*>(m.w));
            } else if (m.id == WM_RTC_NET_STATS) {
                delete reinterpret_cast<stNetStats*>(m.w);
            } else if (m.id == WM_NEW_LOCAL_SENTENCE) {
                auto* text = reinterpret_cast<char32_t*>(m.w);
                sentences.append({int(m.l), QString::fromUcs4(text)});
                delete[] text;
            }
        };
        ZelSim::startSpeaking("u1", 500);
        QTRY_VERIFY_WITH_TIMEOUT(sentences.size() >= 4, TestWaits::kHangMs);
        ZelSim::stopSpeaking();
        QVERIFY(ZelSim::settle());
        QCOMPARE(sentences[0].first, 1);
        QCOMPARE(sentences[1].first, 1);
        QCOMPARE(sentences[2].first, 1);
        QCOMPARE(sentences[3].first, 2);
        QVERIFY(sentences[1].second.startsWith(sentences[0].second));
        QVERIFY(sentences[2].second.size() > sentences[1].second.size());
        QCOMPARE(sentences[2].second, QStringLiteral("大家好，我们开始吧"));
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }

    // settle() waits for the round due when it is called, not for the rounds
    // each round schedules after it: it returns while the simulation runs on.
    void settleWaitsForTheDueRoundOnly()
    {
        join("100");
        MsgRecorder rec;
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.id == WM_USERS_AUDIO_VOLUME)
                ZelReleaseUsersVolume(reinterpret_cast<ZelUsersVolumeInfo*>(m.w));
            else if (m.id == WM_RTC_NET_STATS)
                delete reinterpret_cast<stNetStats*>(m.w);
        };
        ZelSim::startSpeaking("u2", 50);
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.ids().contains(WM_USERS_AUDIO_VOLUME));
        ZelSim::stopSpeaking();
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::pendingPayloads(), 0);
    }

    // A simulation that reports every two seconds, as the live meeting's
    // network figures do: settle() waits for the round due when it is called,
    // and no round scheduled while it waits holds it, however many come.
    void settleFollowsNoRoundScheduledWhileItWaits_data()
    {
        QTest::addColumn<bool>("speaking");
        QTest::addColumn<int>("message");
        QTest::newRow("speaking") << true << int(WM_USERS_AUDIO_VOLUME);
        QTest::newRow("network figures") << false << int(WM_RTC_NET_STATS);
    }
    void settleFollowsNoRoundScheduledWhileItWaits()
    {
        QFETCH(bool, speaking);
        QFETCH(int, message);
        join("100");
        MsgRecorder rec;
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.id == WM_USER_AUDIO_AVAILABLE || m.id == WM_USER_VIDEO_AVAILABLE)
                delete[] reinterpret_cast<char*>(m.w);
            else if (m.id == WM_USERS_AUDIO_VOLUME)
                ZelReleaseUsersVolume(reinterpret_cast<ZelUsersVolumeInfo*>(m.w));
            else if (m.id == WM_RTC_NET_STATS)
                delete reinterpret_cast<stNetStats*>(m.w);
        };
        CZelRTCHelper* rtc = CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
        if (speaking) {
            ZelSim::startSpeaking("u2", 2000);
        } else {
            rtc->EnterMeeting(1, "100", "u1", "Amy", 0);
            QVERIFY(ZelSim::settle());
            ZelSim::setNetworkReportInterval(2000);
        }
        QVERIFY(ZelSim::settle());
        const int rounds = rec.ids().count(unsigned(message));
        // The first round, and the second if it was already scheduled.
        QVERIFY2(rounds >= 1 && rounds <= 2, qPrintable(QStringLiteral("%1 rounds").arg(rounds)));
        ZelSim::stopSpeaking();
        ZelSim::setNetworkReportInterval(0);
        if (!speaking)
            rtc->ExitMeeting();
        QVERIFY(ZelSim::settle());
    }

    void accountMailAndPhoneAreTheLoggedInOnes()
    {
        CZelAccountHelper* account = CZelAccountHelper::GetInstance();
        QVERIFY(account->GetUserMail().empty());
        account->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(account->GetUserMail(), std::string("amy@example.com"));
        QCOMPARE(account->GetUserPhone(), std::string("13812345678"));
    }

    void realDeviceIdsAreKept()
    {
        CGlobal::Instance().SetAudioRealInputID("mic-2");
        CGlobal::Instance().SetAudioRealOutputID("spk-3");
        QCOMPARE(CGlobal::Instance().GetAudioRealInputID(), std::string("mic-2"));
        QCOMPARE(CGlobal::Instance().GetAudioRealOutputID(), std::string("spk-3"));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetAudioRealInputID")).args.value(0).toString(),
                 QStringLiteral("mic-2"));
    }
};

ZEL_TEST_MAIN(TstZelSimRoomReports)
#include "tst_zelsim_roomreports.moc"
