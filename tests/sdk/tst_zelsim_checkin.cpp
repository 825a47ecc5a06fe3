// Check-in in the simulated service's live meeting: every change reaches
// the member as a broadcast (launch, list, update, update event, finish),
// members check in from their devices with their contacts, and a new
// meeting has no check-in.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// The local user u1 owns the room, with u3 and u4 as the other members. u1 is not listed as an
// attendee and enters by joining.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" }, { "userId": "u4", "nickname": "Dan" } ] }
  ]
})";

// Text that is not a JSON object gives an empty object, so later lookups yield default values and
// the comparisons fail instead of crashing.
QJsonObject objectOf(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// The check-in signals in their order, "name: text".
struct Broadcasts : QObject {
    // One entry per signal in order of arrival, for example "update: {...}". kinds() reads the
    // part before the colon and last() the part after it.
    QStringList seen;
    Broadcasts()
    {
        SDKSignal* sdk = SDKSignal::Get();
        // Builds a slot for a given name. The inner lambda keeps the bare pointer, which is fine
        // for the string literals passed below because they live as long as the program.
        auto text = [this](const char* name) {
            return [this, name](QString p) { seen << QString::fromLatin1(name) + QStringLiteral(": ") + p; };
        };
        // "answer" and "updated" are the replies to the local user's own requests; the other names
        // are broadcasts. Since this is the context object, the connections end when the
        // Broadcasts of a test goes out of scope.
        connect(sdk, &SDKSignal::sigLaunchSignIn, this, text("answer"), Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigLanuchSignInBroadcast, this, text("launch"), Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigSignInListBroadcast, this, text("list"), Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigSignInUpdateResp, this, text("updated"), Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigSignInUpdateBroadcast, this, text("update"), Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigSignInUpdateEventBroadcast, this, text("event"), Qt::DirectConnection);
        connect(sdk, &SDKSignal::sigFinishSignInBroadcast, this,
                [this](void* p) {
                    // This signal carries a record instead of text, and its receiver has to
                    // release it, after the id has been copied out.
                    auto* rec = static_cast<stMsgContent*>(p);
                    seen << QStringLiteral("finish: ") + QString::fromStdString(rec->customer.device_id);
                    ZelReleaseMsgContent(rec);
                },
                Qt::DirectConnection);
    }
    // Cuts each entry at its first colon, so "launch: {...}" gives "launch" and colons inside the
    // JSON do not matter.
    QStringList kinds() const
    {
        QStringList out;
        for (const QString& s : seen)
            out << s.section(QLatin1Char(':'), 0, 0);
        return out;
    }
    QJsonObject last(const char* kind) const
    {
        // Searches from the end to find the newest entry. The colon belongs to the prefix, as
        // "update" alone would also match "updated: ...". Everything after the first ": " is
        // parsed, and an empty object means that no such signal came.
        for (int i = seen.size() - 1; i >= 0; --i)
            if (seen[i].startsWith(QLatin1String(kind) + QLatin1Char(':')))
                return objectOf(seen[i].section(QStringLiteral(": "), 1));
        return {};
    }
};
} // namespace

// init() logs in and joins room 100 before each test. A test then creates a Broadcasts at the
// point from which it wants to count signals, triggers a change, and reads the result after
// settle().
class TstZelSimCheckIn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Shared by the tests of this class and therefore already present when init() logs in.
    MsgRecorder m_rec;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
        m_rec.releaseRecords();
        QVERIFY(SimSession::logInAndJoin("100"));
    }
    void cleanup()
    {
        ZelSim::clearSwitches();
        m_data.reset();
    }

    // A launch by the local user gives three signals: the answer to the request, the launch
    // broadcast and the list. The launcher counts as checked in at once, so the list already has
    // one row, for u1.
    void launchAnswersThenBroadcastsTheList()
    {
        Broadcasts b;
        CZelSignalHelper::GetInstance()->LaunchCheckIn(true, "Amy");
        QVERIFY(ZelSim::settle());
        QCOMPARE(b.kinds(), (QStringList{"answer", "launch", "list"}));
        const QJsonObject list = b.last("list");
        QCOMPARE(list.value("creator_uuid").toString(), QStringLiteral("u1"));
        QCOMPARE(list.value("sign_code").toString().toStdString(), ZelSim::checkIn().code);
        const QJsonArray rows = list.value("sign_list").toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toObject().value("uuid").toString(), QStringLiteral("u1"));
        QCOMPARE(rows[0].toObject().value("nick").toString(), QStringLiteral("Amy"));
        // Read as a double because toInt() gives 0 for a number beyond the range of int.
        QVERIFY(rows[0].toObject().value("time").toDouble() > 0);
    }

    // Refused calls return false and broadcast nothing: of the five made while b listens, two
    // succeed and exactly two signals are seen.
    void membersCheckInFromTheirDevices()
    {
        QVERIFY(!ZelSim::checkInMember("u3", 2, "138"));   // none runs
        CZelSignalHelper::GetInstance()->LaunchCheckIn(true, "Amy");
        QVERIFY(ZelSim::settle());
        // Created after the launch has settled, so its three signals are not counted here.
        Broadcasts b;
        QVERIFY(ZelSim::checkInMember("u3", 2, "13800138000"));
        // The last argument selects the event signal with type 1; without it, u3's check-in came
        // as "update" with type 0.
        QVERIFY(ZelSim::checkInMember("u4", 8, "", true));
        QVERIFY(!ZelSim::checkInMember("u3", 2, ""));      // once
        QVERIFY(!ZelSim::checkInMember("u1", 5, ""));      // the local member checks in itself
        QVERIFY(!ZelSim::checkInMember("nobody", 5, ""));
        QVERIFY(ZelSim::settle());
        QCOMPARE(b.kinds(), (QStringList{"update", "event"}));
        const QJsonObject update = b.last("update");
        QCOMPARE(update.value("uuid").toString(), QStringLiteral("u3"));
        QCOMPARE(update.value("nick").toString(), QStringLiteral("Cat"));
        QCOMPARE(update.value("contact").toString(), QStringLiteral("13800138000"));
        QCOMPARE(update.value("device_type").toInt(), 2);
        QCOMPARE(update.value("type").toInt(), 0);
        QCOMPARE(b.last("event").value("type").toInt(), 1);
        // The launcher comes first, then the members in the order they checked in, so index 1 is
        // u3 with the contact given above.
        QCOMPARE(ZelSim::checkIn().checkedIn, (std::vector<std::string>{"u1", "u3", "u4"}));
        QCOMPARE(ZelSim::checkIn().entries.at(1).contact, std::string("13800138000"));

        QVERIFY(ZelSim::broadcastCheckInList());
        QVERIFY(ZelSim::settle());
        QCOMPARE(b.last("list").value("sign_list").toArray().size(), 3);
    }

    void ownCheckInIsAnsweredAndBroadcast()
    {
        // Started by u3, so that u1 is not yet in the list and can still check in; a launch by u1
        // would have entered it already.
        QVERIFY(ZelSim::startCheckInBy("u3"));
        QVERIFY(ZelSim::settle());
        Broadcasts b;
        // The code is created with the check-in and has to be read from the running one to be sent
        // back.
        const std::string code = ZelSim::checkIn().code;
        CZelSignalHelper::GetInstance()->UpdateCheckIn(code, "Amy");
        QVERIFY(ZelSim::settle());
        QCOMPARE(b.kinds(), (QStringList{"updated", "update"}));
        QCOMPARE(b.last("update").value("uuid").toString(), QStringLiteral("u1"));
        // Again: the same answer, still one entry.
        CZelSignalHelper::GetInstance()->UpdateCheckIn(code, "Amy");
        QVERIFY(ZelSim::settle());
        // Two calls by u1 leave one entry: u3 as launcher, then u1.
        QCOMPARE(ZelSim::checkIn().checkedIn, (std::vector<std::string>{"u3", "u1"}));
    }

    void hostLaunchListsTheHost()
    {
        Broadcasts b;
        QVERIFY(ZelSim::startCheckInBy("u3"));
        QVERIFY(ZelSim::settle());
        // There is no "answer" here, in contrast to a launch by the local user, who alone gets a
        // reply to the request.
        QCOMPARE(b.kinds(), (QStringList{"launch", "list"}));
        QCOMPARE(b.last("launch").value("status").toInt(), 0);
        QCOMPARE(b.last("list").value("sign_list").toArray().at(0).toObject().value("uuid").toString(),
                 QStringLiteral("u3"));
        // Taken as a baseline because other records may be alive at this point. The finish signal
        // adds one, the slot in Broadcasts releases it, and the count must be back at this value.
        const int records = ZelSim::livePayloads(QStringLiteral("record"));
        QVERIFY(ZelSim::finishCheckInBy("u3"));
        QVERIFY(ZelSim::settle());
        QCOMPARE(b.seen.last(), QStringLiteral("finish: u3"));
        QCOMPARE(ZelSim::livePayloads(QStringLiteral("record")), records);   // released by its receiver
        // Once the check-in has finished there is no list to send, so the call is refused.
        QVERIFY(!ZelSim::broadcastCheckInList());
    }

    // The check-in is the meeting's: left and joined again, none runs.
    void aNewMeetingHasNone()
    {
        QVERIFY(ZelSim::startCheckInBy("u3"));
        QVERIFY(ZelSim::settle());
        QVERIFY(ZelSim::checkIn().running);
        CZelSignalHelper::GetInstance()->LeaveMeetingReq();
        QVERIFY(ZelSim::settle());
        // Leaving alone ends the check-in; the second check after joining shows that the same room
        // does not bring it back.
        QVERIFY(!ZelSim::checkIn().running);
        QVERIFY(SimSession::logInAndJoin("100"));
        QVERIFY(!ZelSim::checkIn().running);
        // Succeeds because nothing of the earlier check-in is left running.
        QVERIFY(ZelSim::startCheckInBy("u3"));
    }
};

ZEL_TEST_MAIN(TstZelSimCheckIn)
#include "tst_zelsim_checkin.moc"
