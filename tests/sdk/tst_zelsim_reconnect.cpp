// The simulated service's reconnects: the media connection that drops and
// comes back, the signalling reconnect with its fresh join record of the
// changed meeting and share holders, the close calls for a share signalling
// still holds, the reconnect time-out setting and the scenario's reconnects.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "CGlobal.h"
#include "ZelSim.h"

#include <QFile>

namespace {
// With amy joining as u1, room 100 has four members in the order u1, u9, u3, u4. The tests below
// index into that order and count on the four, so a change to the attendees has to be followed
// there.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "weekly", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Cat" },
                     { "userId": "u4", "nickname": "Dan", "mic": true } ] }
  ]
})";

// The first reconnect touches only the media connection and has no delays. The second replaces u3
// by u7 and makes u9 the screen holder.
const char* kScripted = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "reconnectTimeout": 12,
  "reconnects": [
    { "afterMs": 0, "downMs": 0, "mediaOnly": true },
    { "afterMs": 10, "downMs": 10, "gone": ["u3"], "screenHolder": "u9",
      "arrived": [ { "userId": "u7", "nickname": "Eve", "identity": 1 } ] }
  ],
  "rooms": [
    { "number": "100", "topic": "weekly", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

// Keeps the order of the record, since the tests compare the member lists position by position.
QStringList userIdsOf(const stMsgContent& rec)
{
    QStringList out;
    for (const FullCustomerInfo& c : rec.customers)
        out << QString::fromStdString(c.device_id);
    return out;
}
} // namespace

// Tests call join() to enter room 100, change the connection or the membership through ZelSim,
// wait with settle() and compare what arrived. The handler set by record() copies facts out of
// each message into the member lists, because the records are released during delivery and cannot
// be read later.
class TstZelSimReconnect : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // What the fresh join records carried, read while they are delivered.
    QVector<QStringList> m_joinUsers;
    QVector<std::string> m_joinGroups;
    QVector<int> m_connection;   // 2191's wParam in order
    // The share holders as the helper showed them when each 2079 arrived.
    QVector<std::string> m_screenHolders;

    // Makes this test the handling receiver that gives back every payload. What w holds depends on
    // the message id, so the branches must stay in this order: a plain flag, then character
    // arrays, then message records.
    void record(MsgRecorder& rec)
    {
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            // Here w is a flag, 0 for lost and 1 for back, so there is nothing to free.
            if (m.id == WM_RTC_CONNECTION_LOST) {
                m_connection << int(m.w);
                return;
            }
            // These messages carry a character array and not an stMsgContent. They have to leave
            // before the cast further down, which would release them the wrong way.
            if (m.id == WM_USER_VIDEO_AVAILABLE || m.id == WM_USER_AUDIO_AVAILABLE || m.id == WM_USER_SHARE_AVAILABLE) {
                delete[] reinterpret_cast<char*>(m.w);
                return;
            }
            // Small values are taken as plain numbers, and only larger ones as pointers to a
            // record.
            if (m.w > 0xffff) {
                auto* r = reinterpret_cast<stMsgContent*>(m.w);
                if (m.id == WM_JOINED_MEETING) {
                    m_joinUsers << userIdsOf(*r);
                    m_joinGroups << r->group;
                    // Sampled during delivery and not afterwards, to show that the helper was
                    // already up to date when the record came in.
                    m_screenHolders << CZelSignalHelper::GetInstance()->m_stShareScreenCustomer.device_id;
                }
                // Last, because the record may be gone after this call; users and group have been
                // copied by then.
                ZelReleaseMsgContent(r);
            }
        };
    }

    // Brings the client into room 100 and then forgets everything the login and the join posted.
    // What a test finds afterwards was caused by its own steps.
    void join(MsgRecorder& rec)
    {
        // Installed before the login, so the payloads of the join itself are released too.
        record(rec);
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        rec.msgs.clear();
        m_joinUsers.clear();
        m_joinGroups.clear();
        m_connection.clear();
        m_screenHolders.clear();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void mediaConnectionDropsAndComesBack()
    {
        // Without a meeting there is no connection to drop, and the call says so by returning
        // false.
        QVERIFY(!ZelSim::dropMediaConnection());   // no meeting yet
        MsgRecorder rec;
        join(rec);
        QVERIFY(ZelSim::dropMediaConnection());
        QVERIFY(ZelSim::restoreMediaConnection());
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_connection, (QVector<int>{0, 1}));
        // A drop of the media connection alone brings no fresh join record, unlike a signalling
        // reconnect.
        QVERIFY(m_joinUsers.isEmpty());
        for (const MsgRecorder::Msg& m : rec.msgs)
            QVERIFY(m.onMainThread);
    }

    void reconnectPostsLostBackAndTheChangedMeeting()
    {
        MsgRecorder rec;
        join(rec);
        // Gives u4 the screen share first, so that the reconnect has a holder to replace.
        QVERIFY(ZelSim::startAttendeeShare("u4", 1));
        QVERIFY(ZelSim::settle());
        ZelSim::ReconnectChange change;
        change.gone = {"u3"};
        change.arrived = {ZelSim::ReconnectMember{"u7", "Eve", 3, 1, true, false}};
        // The last flag reappears below as camera_open 1, and the new name as nick_name.
        change.changed = {ZelSim::ReconnectMember{"u9", "Boss", 1, 1, false, true}};
        change.screenHolder = std::string("u9");
        change.boardHolder = std::string("u1");
        change.group = std::string("g-1");
        QVERIFY(ZelSim::signallingReconnect(change));
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_connection, (QVector<int>{0, 1}));
        const QVector<int> ids = rec.ids();
        // indexOf gives -1 for a missing id, which would also count as earlier. The comparison of
        // m_connection above is what proves that the message was there.
        QVERIFY(ids.indexOf(WM_RTC_CONNECTION_LOST) < ids.indexOf(WM_JOINED_MEETING));
        QCOMPARE(m_joinUsers.size(), 1);
        // From u1, u9, u3, u4 the reconnect takes u3 away and puts u7 at the end. The others keep
        // their order, so u4 moves up to index 2.
        QCOMPARE(m_joinUsers.first(), (QStringList{"u1", "u9", "u4", "u7"}));
        QCOMPARE(m_joinGroups.first(), std::string("g-1"));
        // The holders were in place when the record arrived.
        QCOMPARE(m_screenHolders.first(), std::string("u9"));
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QCOMPARE(signal->m_stShareBoardCustomer.device_id, std::string("u1"));
        // The change named no window holder, and customer_id 0 stands for nobody sharing.
        QCOMPARE(signal->m_stShareWindowCustomer.customer_id, 0);
        const ZelSim::Meeting m = ZelSim::meeting();
        QCOMPARE(int(m.members.size()), 4);
        QCOMPARE(m.members[1].customer.nick_name, std::string("Boss"));
        QCOMPARE(m.members[1].customer.camera_open, 1);
        QCOMPARE(m.members[2].share, 0);   // u4's screen share passed to u9
        QCOMPARE(m.members[1].share, 1);
        // The new group reaches the local member as well, though the change does not list u1.
        QCOMPARE(m.members[0].group, std::string("g-1"));
    }

    // Each row fills one column and leaves the other two empty, so a refusal can only come from
    // that one entry.
    void reconnectNamingNobodyIsRefused_data()
    {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("arrived");
        QTest::newRow("gone unknown") << "u8" << "" << "";
        QTest::newRow("gone local") << "u1" << "" << "";
        QTest::newRow("changed unknown") << "" << "u8" << "";
        QTest::newRow("arrived present") << "" << "" << "u3";
        // The dash stands for an empty user id, because an empty column already means that the
        // list is not used.
        QTest::newRow("arrived without id") << "" << "" << "-";
    }
    void reconnectNamingNobodyIsRefused()
    {
        QFETCH(QString, gone);
        QFETCH(QString, changed);
        QFETCH(QString, arrived);
        QVERIFY(!ZelSim::signallingReconnect());   // no meeting
        MsgRecorder rec;
        join(rec);
        ZelSim::ReconnectChange change;
        if (!gone.isEmpty())
            change.gone = {gone.toStdString()};
        ZelSim::ReconnectMember member;
        if (!changed.isEmpty()) {
            member.userId = changed.toStdString();
            change.changed = {member};
        }
        if (!arrived.isEmpty()) {
            member.userId = arrived == "-" ? std::string() : arrived.toStdString();
            change.arrived = {member};
        }
        // One bad entry refuses the whole change: no message goes out, not even a lost connection,
        // and the four members stay as they were.
        QVERIFY(!ZelSim::signallingReconnect(change));
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
        QCOMPARE(int(ZelSim::meeting().members.size()), 4);
    }

    void closeCallsEndTheLocalShareOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("closeId");
        QTest::newRow("screen") << 1 << "CZelSignalHelper::CloseShareScreen" << 2119;
        QTest::newRow("window") << 2 << "CZelSignalHelper::CloseShareWindow" << 2120;
    }
    void closeCallsEndTheLocalShareOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, call);
        QFETCH(int, closeId);
        MsgRecorder rec;
        join(rec);
        // The reconnect makes u1, the local user, the holder without a share ever being started
        // here. The conditional below picks the field to assign: kind 1 is the screen, kind 2 the
        // window.
        ZelSim::ReconnectChange change;
        (kind == 1 ? change.screenHolder : change.windowHolder) = std::string("u1");
        QVERIFY(ZelSim::signallingReconnect(change));
        QVERIFY(ZelSim::settle());
        // Drops the messages of the reconnect, so the count below covers only the two close calls.
        rec.msgs.clear();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // Picks the method once; it is then called twice on purpose.
        auto close = kind == 1 ? &CZelSignalHelper::CloseShareScreen : &CZelSignalHelper::CloseShareWindow;
        (signal->*close)();
        (signal->*close)();
        QVERIFY(ZelSim::settle());
        // Both calls are counted, but only the first finds a share to end, so the close message
        // comes once.
        QCOMPARE(ZelSim::callCount(call), 2);
        QCOMPARE(rec.ids().count(closeId), 1);
        QCOMPARE((kind == 1 ? signal->m_stShareScreenCustomer : signal->m_stShareWindowCustomer).customer_id, 0);
        QCOMPARE(ZelSim::meeting().members[0].share, 0);
    }

    void reconnectTimeoutIsSettable_data()
    {
        // The value is handed through as it is: zero, negative numbers and the largest int all
        // come back without being limited.
        QTest::addColumn<int>("seconds");
        QTest::newRow("ten") << 10;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("huge") << 2147483647;
    }
    void reconnectTimeoutIsSettable()
    {
        QFETCH(int, seconds);
        ZelSim::setReconnectTimeout(seconds);
        QCOMPARE(CGlobal::Instance().GetSignalSysCfgReconnectTimeout(), seconds);
        // Put back so the row's value is not carried into what runs next.
        ZelSim::setReconnectTimeout(30);
    }

    void scenarioReconnectsFollowTheJoin()
    {
        QVERIFY(ZelSim::loadScenario(kScripted));
        // The steps of join() are repeated here without its clearing at the end. The scripted
        // reconnects come right after the join, so that clearing could wipe out what they
        // recorded.
        m_joinUsers.clear();
        m_joinGroups.clear();
        m_connection.clear();
        m_screenHolders.clear();
        MsgRecorder rec;
        record(rec);
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("100", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        // Two records are expected: index 0 is the join itself and index 1 the signalling
        // reconnect. The media-only entry adds none. Polled, since the second one has delays of
        // its own.
        QTRY_COMPARE(m_joinUsers.size(), 2);
        QCOMPARE(CGlobal::Instance().GetSignalSysCfgReconnectTimeout(), 12);
        // The media-only waver first, then the signalling reconnect.
        QCOMPARE(m_connection, (QVector<int>{0, 1, 0, 1}));
        // u1, u9, u3 without u3 and with u7 at the end.
        QCOMPARE(m_joinUsers.at(1), (QStringList{"u1", "u9", "u7"}));
        QCOMPARE(m_screenHolders.at(1), std::string("u9"));
        ZelSim::setReconnectTimeout(30);
    }

    // The example that shows a reconnect in the running client (README).
    void exampleScenarioLoads()
    {
        // The macro must expand to a string literal, as it is joined with the file name at compile
        // time.
        QFile f(QStringLiteral(ZEL_SDK_SCENARIO_DIR "/reconnect.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString error;
        QVERIFY2(ZelSim::loadScenario(f.readAll(), &error), qPrintable(error));
    }

    void scenarioReconnectsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("not a list") << QByteArray(R"("reconnects": 5)");
        // An unknown key is an error and is not skipped, so a misspelt field in a scenario shows
        // up at load.
        QTest::newRow("unknown field") << QByteArray(R"("reconnects": [ { "later": 1 } ])");
        // Zero is a valid delay, as kScripted uses it; the refusal starts below that.
        QTest::newRow("negative delay") << QByteArray(R"("reconnects": [ { "afterMs": -1 } ])");
        QTest::newRow("member without id") << QByteArray(R"("reconnects": [ { "arrived": [ { "nickname": "x" } ] } ])");
        QTest::newRow("gone not text") << QByteArray(R"("reconnects": [ { "gone": [ 3 ] } ])");
        QTest::newRow("time-out not a number") << QByteArray(R"("reconnectTimeout": "ten")");
    }
    void scenarioReconnectsAreChecked()
    {
        QFETCH(QByteArray, section);
        // Wraps the row into a complete object, for example { "accounts": [], "reconnects": 5 },
        // so the section is the only thing wrong with it.
        const QByteArray json = "{ \"accounts\": [], " + section + " }";
        QString error;
        QVERIFY(!ZelSim::loadScenario(json, &error));
        // The message has to name the section. Both keys, reconnects and reconnectTimeout, contain
        // this word, so a refusal for some unrelated reason does not pass.
        QVERIFY2(error.contains(QLatin1String("reconnect")), qPrintable(error));
    }
};

ZEL_TEST_MAIN(TstZelSimReconnect)
#include "tst_zelsim_reconnect.moc"
