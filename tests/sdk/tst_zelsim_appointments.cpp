// Planned meetings of the simulated web interface: pages from a start time,
// "ask again" answers, the detail look-up, and the asynchronous pages of
// the signalling library.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "SDKSignal.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingApi.h"
#include "ZelMeetingMsg.h"
#include "ZelSignalHelper.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Takes the demo scenario and puts its own list of planned meetings in place. Entry i gets id 500
// + i, number "8000" followed by i, code "c" followed by i, a start 30 + 10 * i minutes from now,
// scope i % 2 and mute 2. So i = 1 is meeting 501, number 80001, code c1, scope 1; the tests below
// spell these values out and must change with them.
QByteArray scenarioWith(int meetings)
{
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray list;
    // Listed latest first: the pages come ordered by start.
    for (int i = meetings - 1; i >= 0; --i)
        list.append(QJsonObject{{"id", 500 + i}, {"number", "8000" + QString::number(i)},
                                {"title", QStringLiteral("计划%1").arg(i)}, {"organizer", "90001"},
                                {"startMinutesFromNow", 30 + 10 * i}, {"code", QStringLiteral("c%1").arg(i)},
                                {"scope", i % 2}, {"mute", 2}});
    // insert replaces a value already under this key, so the number of meetings depends on the
    // argument alone and not on what the demo scenario plans.
    doc.insert("appointments", list);
    return QJsonDocument(doc).toJson();
}

// Needs a loaded scenario. It settles before returning, so a recorder created afterwards does not
// start in the middle of the login. A failed QVERIFY here leaves only this helper: the test is
// marked failed, but its caller runs on.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
}
} // namespace

class TstZelSimAppointments : public QObject {
    Q_OBJECT

private slots:
    // A page holds at most 20 meetings. Of the 25 here the first page has 500 to 519; asked again
    // from the start of 519, the second has 519 to 524, which makes 6.
    void pagesStartAtTheirStartTime()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(25)));
        logIn();
        AttendListInfo page;
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 0);
        QCOMPARE(int(page.list.size()), 20);
        QCOMPARE(page.list.front().appointment_id, 500);
        QCOMPARE(page.list.front().appointment_code, std::string("c0"));
        QCOMPARE(page.list.front().creator_customer_id, 90001);
        // The scenario lists the latest meeting first, so this holds only if the page was sorted
        // by start.
        QVERIFY(page.list.front().start_time < page.list.back().start_time);
        // The next page starts at the last start held: that meeting comes again.
        AttendListInfo next;
        // The start time passed in is inclusive. A caller that appends pages has to drop the
        // repeated meeting, which it can recognise by its id.
        QCOMPARE(MeetingApi_GetAttendList(page.list.back().start_time, &next, nullptr), 0);
        QCOMPARE(int(next.list.size()), 6);
        QCOMPARE(next.list.front().appointment_id, page.list.back().appointment_id);
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 2);
    }

    // The ask-again count is used up one call at a time: 2 gives two answers of 20001, and the
    // third call gets the page.
    void askAgainComesBeforeTheAnswer()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(1)));
        logIn();
        ZelSim::setAttendListAskAgain(2);
        AttendListInfo page;
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 20001);
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 20001);
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 0);
        QCOMPARE(int(page.list.size()), 1);
        // The same code can also be set as the call's result. The page still held one meeting from
        // the call before, so the check below shows that a failing call empties the caller's page
        // instead of leaving old entries in it.
        ZelSim::setResult(QStringLiteral("MeetingApi_GetAttendList"), 20001);
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 20001);
        QVERIFY(page.list.empty());
    }

    void askAgainFromTheScenario()
    {
        TestSupport::ScopedUserData data;
        QJsonObject doc = QJsonDocument::fromJson(scenarioWith(1)).object();
        // The scenario key sets the same count as setAttendListAskAgain: with 1, the first call is
        // put off and the second succeeds.
        doc.insert("appointmentsAskAgain", 1);
        QVERIFY(ZelSim::loadScenario(QJsonDocument(doc).toJson()));
        logIn();
        AttendListInfo page;
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 20001);
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 0);
    }

    // Code c1 belongs to entry 1, hence scope 1 % 2 = 1. An empty code is treated like an unknown
    // one, and without a login even an existing code gets 401. The failing rows expect scope 0.
    void detailLookUp_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("scope");
        QTest::newRow("known") << true << "c1" << 0 << 1;
        QTest::newRow("unknown") << true << "zz" << 10207 << 0;
        QTest::newRow("empty code") << true << "" << 10207 << 0;
        QTest::newRow("nobody logged in") << false << "c1" << 401 << 0;
    }
    void detailLookUp()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QString, code);
        QFETCH(int, result);
        QFETCH(int, scope);
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(3)));
        if (loggedIn)
            logIn();
        AppointmentInfoV2 info;
        QCOMPARE(MeetingApi_GetAppointInfoByUnicodeV2(code.toStdString(), &info, nullptr), result);
        QCOMPARE(info.join_scope, scope);
        // Mute 2 is what scenarioWith gives each meeting, so it can only come from a successful
        // look-up; after a failure the field reads 0.
        QCOMPARE(info.mute_mode, result == 0 ? 2 : 0);
        // The call is journalled with its code as the first argument even when it fails, also when
        // nobody is logged in.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2")).args.value(0).toString(),
                 code);
    }

    void scriptedLookUpFailure()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(3)));
        logIn();
        // The code c1 exists, so the 500 can only come from this switch. The meeting's scope is 1,
        // and the 0 below shows that none of its details were filled in.
        ZelSim::setResult(QStringLiteral("MeetingApi_GetAppointInfoByUnicodeV2"), 500);
        AppointmentInfoV2 info;
        QCOMPARE(MeetingApi_GetAppointInfoByUnicodeV2("c1", &info, nullptr), 500);
        QCOMPARE(info.join_scope, 0);
    }

    // The column "scripted" selects the switch: 0 sets none, a negative value makes one ask-again
    // answer, and a positive value is set as the call's result. A history call refused with 7
    // reports -1 in its message, not the 7 itself.
    void pagesComeAsMessages_data()
    {
        QTest::addColumn<bool>("planned");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("entries");
        QTest::newRow("planned") << true << 0 << 0 << 3;
        QTest::newRow("planned, ask again") << true << -1 << 20001 << 0;
        QTest::newRow("past") << false << 0 << 0 << 2;
        QTest::newRow("past, refused") << false << 7 << -1 << 0;
    }
    void pagesComeAsMessages()
    {
        QFETCH(bool, planned);
        QFETCH(int, scripted);
        QFETCH(int, result);
        QFETCH(int, entries);
        TestSupport::ScopedUserData data;
        QJsonObject doc = QJsonDocument::fromJson(scenarioWith(3)).object();
        // Two past meetings against three planned ones: a page of the wrong kind would show in the
        // number of entries.
        doc.insert("history", QJsonArray{QJsonObject{{"id", 1}, {"starter", "90001"}},
                                         QJsonObject{{"id", 2}, {"starter", "90001"}}});
        QVERIFY(ZelSim::loadScenario(QJsonDocument(doc).toJson()));
        logIn();
        const QString call = planned ? QStringLiteral("CZelSignalHelper::GetAppointment")
                                     : QStringLiteral("CZelSignalHelper::GetHistoryInfoApi");
        if (scripted < 0)
            ZelSim::setAttendListAskAgain(1);
        else if (scripted > 0)
            ZelSim::setResult(call, scripted);
        MsgRecorder rec;
        int seen = -1;
        int code = -1;
        const int id = planned ? WM_APPOINTMENT_PAGE : WM_MEETING_HISTORY_PAGE;
        // The message carries the address of the page in w and the result in l. Only plain numbers
        // are copied out while the message is being handled, so the test never touches the page
        // later. The two kinds of page are different structs, so the cast has to match the call
        // made.
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            if (m.id != id)
                return;
            code = int(m.l);
            seen = planned ? int(reinterpret_cast<const AttendListInfo*>(m.w)->list.size())
                           : reinterpret_cast<const MeetingHistoryInfo*>(m.w)->count;
        };
        if (planned)
            CZelSignalHelper::GetInstance()->GetAppointment(0);
        else
            CZelSignalHelper::GetInstance()->GetHistoryInfoApi("0", 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(call), 1);
        QCOMPARE(code, result);
        QCOMPARE(seen, result < 0 ? -1 : entries);
    }

    // A planned meeting has its number from the start: a new one for a
    // random number, the personal meeting room for a fixed one. Before it
    // starts a join hears that it has not started; its start opens it under
    // that number.
    // Another client cancels a planned meeting: 2187, the meeting leaves
    // the lists, and a later start or join of it is told it is gone.
    void cancelledElsewhere_data()
    {
        // Both rows aim at the same meeting, entry 1 of scenarioWith: id 501 with code c1, or
        // number 80001.
        QTest::addColumn<bool>("start");
        QTest::newRow("start by its id") << true;
        QTest::newRow("join by its number") << false;
    }
    void cancelledElsewhere()
    {
        QFETCH(bool, start);
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(2)));
        logIn();
        MsgRecorder rec;
        rec.releaseRecords();
        int gone = 0;
        QObject context;
        // The lambda holds a reference to the local counter. Tying the connection to context,
        // which is declared after the counter and so destroyed before it, ends the connection
        // before the reference dangles.
        connect(SDKSignal::Get(), &SDKSignal::sigAppointNotExist, &context, [&gone] { ++gone; });
        ZelSim::cancelAppointmentElsewhere(501);
        ZelSim::cancelAppointmentElsewhere(999);   // no such meeting: nothing
        QVERIFY(ZelSim::settle());
        // Exactly one message for two cancellations: the unknown id 999 posted nothing.
        QCOMPARE(rec.ids(), QVector<int>{WM_APPOINTMENT_CANCELLED});
        AttendListInfo page;
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 0);
        QCOMPARE(int(page.list.size()), 1);
        QCOMPARE(page.list.front().appointment_id, 500);
        // The cancellation itself does not raise the signal; only the attempt to use the meeting
        // below does.
        QCOMPARE(gone, 0);

        rec.msgs.clear();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        if (start)
            QVERIFY(signal->SponsorMeetingReg("Amy", "", 0, 0, 501, "c1", 1, 0, 0, 0, 0, 0, 0, 0));
        else
            QVERIFY(signal->EnterMeetingReg("80001", "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        // Both calls above return true although the meeting is gone. The refusal comes afterwards
        // through the signal, so it can be checked only once the service has settled.
        QCOMPARE(gone, 1);
        QVERIFY(!rec.ids().contains(WM_JOINED_MEETING));
    }

    void scheduledMeetingsHaveTheirNumber_data()
    {
        QTest::addColumn<int>("randomNumber");
        QTest::newRow("random number") << 1;
        QTest::newRow("fixed number") << 0;
    }
    void scheduledMeetingsHaveTheirNumber()
    {
        QFETCH(int, randomNumber);
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(scenarioWith(3)));
        logIn();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // Read before anything is planned, as the value for the fixed-number row and for the last
        // check, that starting a meeting leaves the personal number as it was.
        const std::string personal = signal->GetUserRoomID();
        // An hour ahead, in milliseconds, so that the join below comes before the start.
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3600000;
        QList<MeetingAttendee> nobody;
        // Two meetings are planned for the same time because one could not show the difference:
        // random numbers must differ from each other, while fixed ones are both the personal
        // number.
        for (const char* subject : {"周会", "评审"})
            QCOMPARE(signal->NewMeetingAppointment(QString::fromUtf8(subject), start, start + 3600000, QString(), false,
                                                   0, 0, 0, 0, randomNumber, false, 1, 0, nobody),
                     0);
        AttendListInfo page;
        QCOMPARE(MeetingApi_GetAttendList(0, &page, nullptr), 0);
        std::vector<std::string> numbers;
        int appointId = 0;
        // The three meetings of the scenario are in the page too, so the new ones are picked by
        // title. appointId is the id of the first one planned, and numbers[0] is later taken as
        // its number; this relies on the page listing meetings with equal starts in the order they
        // were planned.
        for (const AppointmentOverview& a : page.list) {
            if (a.title == "周会" || a.title == "评审") {
                numbers.push_back(a.meeting_number);
                if (a.title == "周会")
                    appointId = a.appointment_id;
            }
        }
        QCOMPARE(int(numbers.size()), 2);
        if (randomNumber) {
            QVERIFY(numbers[0] != numbers[1]);
            for (const std::string& n : numbers) {
                QCOMPARE(int(n.size()), 9);
                QVERIFY(n != personal);
                // The two new meetings are skipped by title, since each would otherwise be
                // compared with its own number.
                for (const AppointmentOverview& a : page.list)
                    QVERIFY(a.title == "周会" || a.title == "评审" || a.meeting_number != n);
            }
        } else {
            QCOMPARE(numbers[0], personal);
            QCOMPARE(numbers[1], personal);
        }
        const std::string number = randomNumber ? numbers[0] : personal;

        MsgRecorder rec;
        rec.releaseRecords();
        // The join is accepted and returns true; that the meeting has not started is reported by
        // the message that follows.
        QVERIFY(signal->EnterMeetingReg(number, "Amy", "", 0, 0));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_MEETING_NOT_START});

        std::string joined;
        rec.msgs.clear();
        // Copies the number out before releasing the record, as the record must not be read
        // afterwards. A w of up to 0xffff is taken as a plain number or null and is not released.
        rec.onEach = [&joined](const MsgRecorder::Msg& m) {
            if (m.id == WM_JOINED_MEETING)
                joined = reinterpret_cast<stMsgContent*>(m.w)->meeting_number;
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        // The id alone is enough to start the meeting here, as the code is empty. The number it
        // opens under is read from the joined message.
        QVERIFY(signal->SponsorMeetingReg("Amy", "", 0, 0, appointId, "", 1, 0, 0, 0, 0, 0, 0, 1));
        QVERIFY(ZelSim::settle());
        QCOMPARE(joined, number);
        QCOMPARE(signal->GetUserRoomID(), personal);
    }
};

ZEL_TEST_MAIN(TstZelSimAppointments)
#include "tst_zelsim_appointments.moc"
