// Scenarios: the demo by default, a file when named, a clear error otherwise;
// and the answers of the simulated service to joins and log-ins.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "ZelMeetingApi.h"
#include "ZelMeetingTypes.h"
#include "ZelSignalHelper.h"

#include <QTemporaryFile>

namespace {
// Each room is set up to draw a different answer to a join: 100 lets anyone in, 200 asks for a
// password, 300 has not started, 400 is full and 500 is private with one attendee inside. Bob is
// the saved account and also the owner of room 100, and sponsorWhileOwnMeetingRunsReportsIt()
// relies on both. Changing a room here changes what the rows of joinAnswers_data() must expect.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "password": "pw", "userId": "u1", "nickname": "Amy", "customerId": "501" },
                { "account": "bob", "userId": "u2", "nickname": "Bob", "customerId": "502" } ],
  "savedAccount": "bob",
  "rooms": [
    { "number": "100", "topic": "open", "owner": "u2" },
    { "number": "200", "topic": "locked", "password": "p&w", "owner": "u1" },
    { "number": "300", "started": false },
    { "number": "400", "full": true },
    { "number": "500", "private": true, "attendees": [ { "userId": "x", "nickname": "X", "role": 1 } ] }
  ]
})";
}

// Qt Test calls init() and cleanup() around each test function and around each row of a
// data-driven one, so a scenario loaded by one row must not be relied on by the next.
class TstZelSimScenario : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Fresh user data for each run, so that what one log-in stores is not found by the next.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // Done here and not at the end of the tests that set it, because a failed check returns
        // from its test function at once, while cleanup() still runs.
        qunsetenv("ZELMEETING_SCENARIO");
        m_data.reset();
    }

    // Neither a scenario nor the environment variable is set here, so what answers is the built-in
    // demo. Its saved log-in succeeds, unlike the anonymous one that an empty service gives in
    // invalidScenarios().
    void demoIsTheDefault()
    {
        QVERIFY(ZelSim::scenarioError().isEmpty());
        // The recorder is made before the call so that it is there for whatever the log-in posts,
        // and settle() runs before the ids are compared, because the answers come after
        // ProcessLogin() has returned.
        MsgRecorder rec;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        // The extra parentheses are needed: the preprocessor does not see braces as grouping and
        // would split the list at its commas into further macro arguments.
        QCOMPARE(rec.ids(), (QVector<int>{WM_LOGIN_SUCCESS, WM_ACCOUNT_GETUSERINFO_SUCCESS, WM_CHECK_UPGRADE}));
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
        QCOMPARE(CZelAccountHelper::GetInstance()->GetNickName(), std::string("演示用户"));
    }

    // Each row pairs a scenario that must be refused with a piece of text its error has to
    // contain. Field names are expected in quotes and array elements by path and index, so that a
    // person editing a scenario file can find the place. A row should hold a single mistake,
    // otherwise a different check may answer first.
    void invalidScenarios_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mentions");
        // The array is never closed, so this fails in the parser, before any field is looked at.
        QTest::newRow("not json") << QByteArray("{ rooms: [") << "JSON";
        QTest::newRow("root not object") << QByteArray("[]") << "must be an object";
        QTest::newRow("unknown root field") << QByteArray(R"({"room": []})") << "\"room\"";
        // The key for a room's password is "password", as in kScenario; a near miss must be
        // reported and not silently leave the room open.
        QTest::newRow("unknown room field") << QByteArray(R"({"rooms": [{"number": "1", "pwd": "x"}]})") << "\"pwd\"";
        QTest::newRow("unknown attendee field")
            << QByteArray(R"({"rooms": [{"number": "1", "attendees": [{"userId": "a", "mute": true}]}]})") << "\"mute\"";
        // Room numbers are strings, so a bare 1 is refused and not converted.
        QTest::newRow("wrong type") << QByteArray(R"({"rooms": [{"number": 1}]})") << "\"number\"";
        QTest::newRow("self-camera right not a flag")
            << QByteArray(R"({"rooms": [{"number": "1", "selfCamera": "no"}]})") << "\"selfCamera\"";
        QTest::newRow("bool as string") << QByteArray(R"({"rooms": [{"number": "1", "full": "yes"}]})") << "\"full\"";
        QTest::newRow("board kit out of range")
            << QByteArray(R"({"rooms": [{"number": "1", "boardKit": 3}]})") << "\"boardKit\"";
        QTest::newRow("board kit not a number")
            << QByteArray(R"({"rooms": [{"number": "1", "boardKit": "first"}]})") << "\"boardKit\"";
        QTest::newRow("breakout: unknown field") << QByteArray(R"({"breakout": {"groups": 3}})") << "\"groups\"";
        QTest::newRow("breakout: unknown role") << QByteArray(R"({"breakout": {"role": "host"}})") << "\"role\"";
        QTest::newRow("breakout: group limit out of range")
            << QByteArray(R"({"breakout": {"maxGroups": -1}})") << "\"maxGroups\"";
        // A list of the right kind with a wrong element is reported by its path, here index 0, and
        // not just by the name of the list.
        QTest::newRow("breakout: lacking not user ids")
            << QByteArray(R"({"breakout": {"lacking": [1]}})") << "breakout.lacking[0]";
        QTest::newRow("rooms not array") << QByteArray(R"({"rooms": {}})") << "\"rooms\"";
        QTest::newRow("assistant: unknown field") << QByteArray(R"({"assistant": {"lines": []}})") << "\"lines\"";
        QTest::newRow("assistant: level out of range")
            << QByteArray(R"({"assistant": {"captureLevels": [40000]}})") << "assistant.captureLevels[0]";
        QTest::newRow("assistant: unknown speech field")
            << QByteArray(R"({"assistant": {"speech": [{"text": "x"}]}})") << "\"text\"";
        QTest::newRow("assistant: summary piece not a text")
            << QByteArray(R"({"assistant": {"summary": {"pieces": [1]}}})") << "assistant.summary.pieces[0]";
        QTest::newRow("assistant: capture rate out of range")
            << QByteArray(R"({"assistant": {"captureRate": -5}})") << "\"captureRate\"";
        QTest::newRow("contacts not array") << QByteArray(R"({"contacts": {}})") << "\"contacts\"";
        QTest::newRow("contact without id") << QByteArray(R"({"contacts": [{"name": "a"}]})") << "\"id\"";
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
        // Cut to 32 bits it would turn into 0, so the check has to look at the value before any
        // narrowing.
        QTest::newRow("contact id too large")
            << QByteArray(R"({"contacts": [{"id": 4294967296, "name": "a"}]})") << "\"id\"";
        // Both entries are valid on their own; only comparing the ids with each other can refuse
        // this one.
        QTest::newRow("contact listed twice")
            << QByteArray(R"({"contacts": [{"id": 5, "name": "a"}, {"id": 5, "name": "b"}]})") << "twice";
        QTest::newRow("unknown contact field")
            << QByteArray(R"({"contacts": [{"id": 5, "nick": "a"}]})") << "\"nick\"";
        // Put together with escaped quotes because a raw string literal cannot take in the 128
        // characters made at run time.
        QTest::newRow("contact name too long")
            << QByteArray("{\"contacts\": [{\"id\": 5, \"name\": \"" + QByteArray(128, 'x') + "\"}]}") << "\"name\"";
        QTest::newRow("room without number") << QByteArray(R"({"rooms": [{"topic": "t"}]})") << "\"number\"";
        // A reference between two sections: "b" has the right type, but the only account listed is
        // "a".
        QTest::newRow("unknown saved account")
            << QByteArray(R"({"accounts": [{"account": "a", "userId": "u"}], "savedAccount": "b"})") << "savedAccount";
        // The check of root keys is built from the sections the features register.
        QTest::newRow("unknown root field names the known ones")
            << QByteArray(R"({"rom": []})") << "known: accounts";
        QTest::newRow("saved account not a string") << QByteArray(R"({"savedAccount": 1})") << "\"savedAccount\"";
        QTest::newRow("answers not array") << QByteArray(R"({"answers": {}})") << "\"answers\"";
        QTest::newRow("media not object") << QByteArray(R"({"media": 15})") << "media";
        QTest::newRow("unknown media field") << QByteArray(R"({"media": {"fps": 15}})") << "\"fps\"";
        QTest::newRow("media rate too high") << QByteArray(R"({"media": {"frameRate": 1000}})") << "\"frameRate\"";
        // Only the width is given, so the odd 321 alone has to be enough for a refusal. The error
        // speaks of the frame size and does not quote a key.
        QTest::newRow("media odd frame width") << QByteArray(R"({"media": {"frameWidth": 321}})") << "frame size";
        // Both sides are even here, so it is the limit on the size that refuses this row and not
        // the check for odd sides.
        QTest::newRow("media frame too large")
            << QByteArray(R"({"media": {"frameWidth": 4096, "frameHeight": 2160}})") << "frame size";
        QTest::newRow("answer without call") << QByteArray(R"({"answers": [{"post": []}]})") << "\"call\"";
        QTest::newRow("unknown answer field")
            << QByteArray(R"({"answers": [{"call": "X::Y", "delay": 1}]})") << "\"delay\"";
        QTest::newRow("history not array") << QByteArray(R"({"history": {}})") << "\"history\"";
        QTest::newRow("unknown history field")
            << QByteArray(R"({"history": [{"id": 1, "subject": "x"}]})") << "\"subject\"";
        QTest::newRow("history without id") << QByteArray(R"({"history": [{"title": "x"}]})") << "\"id\"";
        QTest::newRow("company not a number")
            << QByteArray(R"({"accounts": [{"account": "a", "companyId": "x"}]})") << "\"companyId\"";
        QTest::newRow("appointments not array") << QByteArray(R"({"appointments": {}})") << "\"appointments\"";
        QTest::newRow("unknown appointment field")
            << QByteArray(R"({"appointments": [{"id": 1, "subject": "x"}]})") << "\"subject\"";
        QTest::newRow("appointment without id") << QByteArray(R"({"appointments": [{"title": "x"}]})") << "\"id\"";
        QTest::newRow("appointment scope not a number")
            << QByteArray(R"({"appointments": [{"id": 1, "scope": "all"}]})") << "\"scope\"";
        QTest::newRow("negative appointment length")
            << QByteArray(R"({"appointments": [{"id": 1, "minutes": -5}]})") << "\"minutes\"";
        QTest::newRow("appointment occurrences not array")
            << QByteArray(R"({"appointments": [{"id": 1, "occurrences": {}}]})") << "\"occurrences\"";
        QTest::newRow("negative occurrence length")
            << QByteArray(R"({"appointments": [{"id": 1, "occurrences": [{"minutes": -1}]}]})") << "\"minutes\"";
        QTest::newRow("unknown occurrence field")
            << QByteArray(R"({"appointments": [{"id": 1, "occurrences": [{"start": 1}]}]})") << "\"start\"";
        QTest::newRow("appointment attendees not array")
            << QByteArray(R"({"appointments": [{"id": 1, "attendees": {}}]})") << "\"attendees\"";
        // The check is for contained text, so the end of the path is enough and the row does not
        // depend on how the appointment in front of it is written.
        QTest::newRow("appointment attendee not object")
            << QByteArray(R"({"appointments": [{"id": 1, "attendees": ["a"]}]})") << "attendees[0]";
        QTest::newRow("appointment attendee unknown key")
            << QByteArray(R"({"appointments": [{"id": 1, "attendees": [{"id": 2, "nick": "a"}]}]})") << "\"nick\"";
        QTest::newRow("appointment watermark not a number")
            << QByteArray(R"({"appointments": [{"id": 1, "watermark": "on"}]})") << "\"watermark\"";
        QTest::newRow("ask again not a count") << QByteArray(R"({"appointmentsAskAgain": -1})")
                                               << "\"appointmentsAskAgain\"";
        QTest::newRow("history attendee not a text")
            << QByteArray(R"({"history": [{"id": 1, "attendees": [1]}]})") << "attendees[0]";
        QTest::newRow("assistant address not a string") << QByteArray(R"({"assistantUrl": 1})") << "\"assistantUrl\"";
        QTest::newRow("unknown posted field")
            << QByteArray(R"({"answers": [{"call": "X::Y", "post": [{"id": 2146, "who": "u"}]}]})") << "\"who\"";
        // Both levels carry their index: the first posted message of the first answer.
        QTest::newRow("posted without id")
            << QByteArray(R"({"answers": [{"call": "X::Y", "post": [{"w": 1}]}]})") << "answers[0].post[0]";
        QTest::newRow("negative answer delay")
            << QByteArray(R"({"answers": [{"call": "X::Y", "afterMs": -1}]})") << "\"afterMs\"";
        QTest::newRow("open registration not a bool")
            << QByteArray(R"({"openRegistration": "yes"})") << "\"openRegistration\"";
    }

    // Loads the row's scenario, checks that the error returned and the one the service keeps are
    // the same text, and then uses the service to see that nothing was taken over from the refused
    // scenario.
    void invalidScenarios()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mentions);
        QString error;
        QVERIFY(!ZelSim::loadScenario(json, &error));
        QVERIFY2(error.contains(mentions), qPrintable(error));
        // The caller's out parameter and scenarioError() must agree, since a scenario read from a
        // file at reset() can be asked about only through the latter.
        QCOMPARE(ZelSim::scenarioError(), error);

        // The service is left empty, never the demo.
        MsgRecorder rec;
        // With no saved account to log in with, ProcessLogin() ends in an anonymous log-in. Had
        // the demo been left in place, WM_LOGIN_SUCCESS would come instead, as in
        // demoIsTheDefault().
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        // True means only that the request was taken. The room is not known, and that answer comes
        // later, as the toast counted below, with no message of its own among the ids.
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("123456789", "甲", "", 0, 0));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_STARTUP_BUTTONS_HIDE, WM_LOGIN_ANONYMOUS_SUCCESS, WM_CHECK_UPGRADE}));
        QCOMPARE(rec.toasts.size(), 1);   // unknown room
    }

    // Contacts, when given, are the whole address book; accounts fill it only when a scenario has
    // no contacts. The first scenario has both, and its count of 2 shows that account "a" is not
    // mixed in.
    void addressBookComesFromContactsOrAccounts()
    {
        QString error;
        QVERIFY2(ZelSim::loadScenario(R"({"accounts": [{"account": "a", "userId": "ua", "customerId": "7", "nickname": "甲"}],
                                         "contacts": [{"id": 12, "name": "乙", "type": 2}, {"id": 11, "name": "Bo"}]})",
                                      &error),
                 qPrintable(error));
        MeetingContactsInfo info;
        QCOMPARE(CZelSignalHelper::GetInstance()->NewMeetingApi_GetContactsInfo(&info), 0);
        QCOMPARE(info.count, 2);
        // Id 12 is listed ahead of 11 and must stay there: the entries keep the order of the
        // scenario and are not sorted by id.
        QCOMPARE(info.entries[0].customer_id, int64_t(12));
        QCOMPARE(QString::fromUtf8(info.entries[0].name), QStringLiteral("乙"));
        QCOMPARE(info.entries[0].type, 2);
        QCOMPARE(info.entries[1].customer_id, int64_t(11));
        // The same struct is filled again below, so the first result has to be released before
        // that.
        MeetingApi_ReleaseContactsInfo(&info);

        // Loading replaces the former scenario as a whole. The count of 1 shows that the two
        // contacts from before are gone, and the entry's id 7 is the account's customerId.
        QVERIFY(ZelSim::loadScenario(R"({"accounts": [{"account": "a", "userId": "ua", "customerId": "7", "nickname": "甲"}]})"));
        QCOMPARE(CZelSignalHelper::GetInstance()->NewMeetingApi_GetContactsInfo(&info), 0);
        QCOMPARE(info.count, 1);
        QCOMPARE(info.entries[0].customer_id, int64_t(7));
        MeetingApi_ReleaseContactsInfo(&info);
    }

    // The file is valid JSON with one unknown root key. The error has to name both the key and the
    // file, and the service must be left empty as after a failed loadScenario().
    void badScenarioFileIsReportedNotReplaced()
    {
        QTemporaryFile file;
        // A QTemporaryFile has no usable name until it has been opened, so this comes before
        // fileName() is asked for.
        QVERIFY(file.open());
        file.write(R"({"accounts": [], "extra": 1})");
        // The file stays open while the service reads it by name. Without the flush the text could
        // still sit in this object's buffer and the service would find an empty file.
        file.flush();
        qputenv("ZELMEETING_SCENARIO", file.fileName().toLocal8Bit());
        // The variable takes effect at reset(), so it must be set before this call.
        ZelSim::reset();
        QVERIFY(ZelSim::scenarioError().contains(QStringLiteral("\"extra\"")));
        QVERIFY(ZelSim::scenarioError().contains(file.fileName()));
        QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
        MsgRecorder rec;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_STARTUP_BUTTONS_HIDE, WM_LOGIN_ANONYMOUS_SUCCESS, WM_CHECK_UPGRADE}));
    }

    // A path that cannot be opened is an error of its own and not a reason to fall back to the
    // demo silently.
    void missingScenarioFileIsReported()
    {
        qputenv("ZELMEETING_SCENARIO", "/nonexistent/zel-scenario.json");
        ZelSim::reset();
        QVERIFY(ZelSim::scenarioError().contains(QStringLiteral("cannot open")));
    }

    // The log-in must pick the account named by savedAccount. Amy is listed first, so getting Bob
    // and 502 shows that the name is followed and not the order of the accounts.
    void scenarioFileIsUsed()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(kScenario);
        file.flush();
        qputenv("ZELMEETING_SCENARIO", file.fileName().toLocal8Bit());
        ZelSim::reset();
        QVERIFY2(ZelSim::scenarioError().isEmpty(), qPrintable(ZelSim::scenarioError()));
        MsgRecorder rec;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(CZelAccountHelper::GetInstance()->GetNickName(), std::string("Bob"));
        QCOMPARE(CZelAccountHelper::GetInstance()->GetCustomerId(), std::string("502"));
    }

    // A refused join is told either by a message or by a toast: each known room answers with
    // messages and no toast, the unknown number with one toast and no message. The three
    // successful ids must come in the order given, because the lists are compared as they are.
    void joinAnswers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QVector<int>>("ids");
        QTest::addColumn<int>("toasts");
        QTest::newRow("open room") << "100" << "" << QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD1, WM_SYNC_MEETING_TIME} << 0;
        QTest::newRow("password needed") << "200" << "" << QVector<int>{WM_SIGNAL_NEED_PWD} << 0;
        // Differs from the right password only in the case of the last letter, so a comparison
        // that ignores case would let this one in.
        QTest::newRow("wrong password") << "200" << "p&W" << QVector<int>{WM_MEETING_PWD_ERROR} << 0;
        QTest::newRow("right password") << "200" << "p&w" << QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD1, WM_SYNC_MEETING_TIME} << 0;
        QTest::newRow("not started") << "300" << "" << QVector<int>{WM_MEETING_NOT_START} << 0;
        QTest::newRow("full") << "400" << "" << QVector<int>{WM_SIGNAL_RIGHT_INSUFFICIENT} << 0;
        QTest::newRow("unknown") << "999" << "" << QVector<int>{} << 1;
    }

    // Joins one room of kScenario and compares the messages, the toasts and the number of records
    // still alive afterwards.
    void joinAnswers()
    {
        QFETCH(QString, number);
        QFETCH(QString, pwd);
        QFETCH(QVector<int>, ids);
        QFETCH(int, toasts);
        QVERIFY(ZelSim::loadScenario(kScenario));
        MsgRecorder rec;
        // The receiver owns the record that comes with these two messages and has to release it.
        // The ids are checked first because w must not be taken for a record in the other messages
        // of these rows.
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.id == WM_JOINED_MEETING || m.id == WM_SYNC_MEETING_TIME)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg(number.toStdString(), "甲", pwd.toStdString(), 0, 0));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), ids);
        QCOMPARE(rec.toasts.size(), toasts);
        // Each record made for the join must have been released by the handler above; a new
        // message that carries one would show up here as a leak.
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // Room 500 lists one attendee, yet the record must hold two people, with the listed one at
    // index 1. Role and user id must come through as the scenario gives them.
    void joinedRecordDescribesTheAttendees()
    {
        QVERIFY(ZelSim::loadScenario(kScenario));
        MsgRecorder rec;
        std::vector<FullCustomerInfo> people;
        rec.onEach = [&people](const MsgRecorder::Msg& m) {
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            // The list is copied out here because the record is released right after, and the
            // checks run only once the handler is long done.
            if (m.id == WM_JOINED_MEETING)
                people = r->customers;
            ZelReleaseMsgContent(r);
        };
        CZelSignalHelper::GetInstance()->EnterMeetingReg("500", "甲", "", 0, 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(int(people.size()), 2);
        QCOMPARE(people[1].nick_name, std::string("X"));
        QCOMPARE(people[1].role, 1);
        QCOMPARE(people[1].state, 1);
        QCOMPARE(CZelAccountHelper::GetInstance()->GetMeetingUserId(people[1]), std::string("x"));
    }

    // Bob owns room 100, which is running, so sponsoring a meeting must not open a second one but
    // report the first, with its number and topic.
    void sponsorWhileOwnMeetingRunsReportsIt()
    {
        QVERIFY(ZelSim::loadScenario(kScenario));
        CZelAccountHelper::GetInstance()->ProcessLogin(0);   // bob, owner of room 100
        QVERIFY(ZelSim::settle());
        // Made only after the log-in has settled, so that the log-in's own messages are not among
        // the ids compared below.
        MsgRecorder rec;
        QString number, topic;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            // Only this message carries two character arrays in w and l. The early return keeps
            // anything else from being cast and deleted.
            if (m.id != WM_OWNER_MEETING_EXIST)
                return;
            // The receiver frees both arrays.
            auto* n = reinterpret_cast<char*>(m.w);
            auto* t = reinterpret_cast<char*>(m.l);
            // QString takes a copy, so both texts outlive the arrays deleted below.
            number = QString::fromUtf8(n);
            topic = QString::fromUtf8(t);
            delete[] n;
            delete[] t;
        };
        auto* sig = CZelSignalHelper::GetInstance();
        QVERIFY(sig->SponsorMeetingReg("Bob", "", 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 1));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_OWNER_MEETING_EXIST});
        QCOMPARE(number, QStringLiteral("100"));
        QCOMPARE(topic, QStringLiteral("open"));

        // Starting anew ends it and opens a fresh room.
        rec.msgs.clear();
        // The messages that follow carry records instead of arrays, so the handler has to be
        // exchanged along with clearing the list. With the old handler the records would stay
        // unreleased.
        rec.onEach = [](const MsgRecorder::Msg& m) { ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w)); };
        QVERIFY(sig->OwnerReSponsorMeetingReg(0, "Bob", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, "新会议"));
        QVERIFY(ZelSim::settle());
        // A meeting one starts oneself is followed by WM_MEETING_HISTORY_RECORD2, where joining
        // another's room gives WM_MEETING_HISTORY_RECORD1.
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD2, WM_SYNC_MEETING_TIME}));
        QVERIFY(sig->IsHostOrAdmin());
        QCOMPARE(QString::fromStdString(sig->GetMeetingTheme()), QStringLiteral("新会议"));
    }
};

// The moc output is included after this line because the class with Q_OBJECT is defined in this
// source file and not in a header.
ZEL_TEST_MAIN(TstZelSimScenario)
#include "tst_zelsim_scenario.moc"
