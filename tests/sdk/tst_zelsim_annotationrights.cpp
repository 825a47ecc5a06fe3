// The whiteboard sharer's annotation rights in the simulated service: the
// mode in force and the member limit come from the scenario's room at a
// join, each of the three requests is journalled with its members, sets
// the mode and is answered by the rights message the controller reads.
#include "SimSession.h"
#include "TestSupport.h"
#include "ZelSimAnnotationRights.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {
// Amy owns all four rooms. Room 100 names neither mode nor limit and so shows the defaults, 200
// and 300 set values of their own, and 400 holds values outside the ranges. The expected numbers
// in the tests below are read off this table.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" }, { "userId": "u4", "nickname": "Dan" } ] },
    { "number": "200", "topic": "chosen", "owner": "u1", "annotationMode": 1, "annotationLimit": 3 },
    { "number": "300", "topic": "nobody", "owner": "u1", "annotationMode": 0 },
    { "number": "400", "topic": "odd", "owner": "u1", "annotationMode": 7, "annotationLimit": -4 }
  ]
})";

// The device id repeats the user id and the type is fixed at 2. The expected journal entries
// further down spell out the same four values in this order, so both have to change together.
BoardUserInfo boardUser(const char* userId, int customerId)
{
    BoardUserInfo info;
    info.user_id = userId;
    info.customer_id = customerId;
    info.device_id = userId;
    info.device_type = 2;
    return info;
}
} // namespace

class TstZelSimAnnotationRights : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void joinBringsTheRoomsRights_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("limit");
        // Room 100 gives no values: mode 2 lets everybody annotate, and the limit is 0.
        QTest::newRow("defaults") << QByteArray("100") << 2 << 0;
        QTest::newRow("chosen members, at most three") << QByteArray("200") << 1 << 3;
        QTest::newRow("nobody") << QByteArray("300") << 0 << 0;
        // Neither the scenario loader nor the join clamps: 7 and -4 reach the helper unchanged.
        QTest::newRow("values outside the ranges stay as given") << QByteArray("400") << 7 << -4;
    }
    void joinBringsTheRoomsRights()
    {
        QFETCH(QByteArray, number);
        QFETCH(int, mode);
        QFETCH(int, limit);
        QVERIFY(SimSession::logInAndJoin(number.constData()));
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QCOMPARE(signal->m_iCurEditControl, mode);
        QCOMPARE(signal->m_iMaxCommentUsers, limit);
        // The service and the helper each report a mode; both must agree after the join.
        QCOMPARE(ZelSim::annotationRights().mode, mode);
    }

    void requestsSetTheModeAndAnswer_data()
    {
        // -1 stands for a request for chosen members with an empty list. It needs a number of its
        // own because it makes the same call as 1 with other arguments.
        QTest::addColumn<int>("which");   // 0 nobody, 1 chosen, 2 everybody
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QStringList>("members");
        // Each member is journalled as one argument that is itself a list of four values, so two
        // members give two arguments, not eight.
        const QVariantList two{QVariant(QVariantList{QStringLiteral("u3"), 30001, QStringLiteral("u3"), 2}),
                               QVariant(QVariantList{QStringLiteral("u4"), 30002, QStringLiteral("u4"), 2})};
        QTest::newRow("nobody") << 0 << "CZelSignalHelper::RequestForbidAllComments" << QVariantList()
                                << QStringList();
        QTest::newRow("two members") << 1 << "CZelSignalHelper::RequestSetPartComments" << two
                                     << QStringList{"u3", "u4"};
        // Choosing no one is still mode 1, not mode 0, and leaves the journal entry without
        // arguments.
        QTest::newRow("no member") << -1 << "CZelSignalHelper::RequestSetPartComments" << QVariantList()
                                   << QStringList();
        QTest::newRow("everybody") << 2 << "CZelSignalHelper::RequestAllowAllComments" << QVariantList()
                                   << QStringList();
    }
    void requestsSetTheModeAndAnswer()
    {
        QFETCH(int, which);
        QFETCH(QString, call);
        QFETCH(QVariantList, args);
        QFETCH(QStringList, members);
        // Room 300 starts with mode 0, so modes 1 and 2 are real changes, while the "nobody" row
        // shows that a request is answered even if the mode stays the same.
        QVERIFY(SimSession::logInAndJoin("300"));
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QSignalSpy rights(SDKSignal::Get(), &SDKSignal::sigCommentModiyRight);
        int rightsAtAnswer = -1;
        connect(SDKSignal::Get(), &SDKSignal::sigCommentModiyRight, this,
                [&] { rightsAtAnswer = signal->m_iCurEditControl; });
        // Leaves only the request itself to be counted, whatever the log-in and the join have
        // journalled.
        ZelSim::clearJournal();
        switch (which) {
        case 0: signal->RequestForbidAllComments(); break;
        case 1: signal->RequestSetPartComments({boardUser("u3", 30001), boardUser("u4", 30002)}); break;
        case -1: signal->RequestSetPartComments({}); break;
        default: signal->RequestAllowAllComments(); break;
        }
        QVERIFY(ZelSim::settle());
        // Turns the test's selector into the mode: -1 becomes 1, while 0, 1 and 2 stand for
        // themselves.
        const int mode = which < 0 ? 1 : which;
        QCOMPARE(ZelSim::callCount(call), 1);
        QCOMPARE(ZelSim::lastCall(call).args, args);
        QCOMPARE(ZelSim::annotationRights().mode, mode);
        QCOMPARE(ZelSim::annotationRights().members, members);
        QCOMPARE(signal->m_iCurEditControl, mode);
        QCOMPARE(rights.count(), 1);
        // The helper holds the mode before anybody hears of it.
        QCOMPARE(rightsAtAnswer, mode);
        // The first argument of the signal is JSON text. Reading with a default of -1 keeps a
        // missing key apart from a real 0, which is a valid mode here.
        const QJsonObject json = QJsonDocument::fromJson(rights.at(0).at(0).toString().toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("current_edit_control")).toInt(-1), mode);
        QCOMPARE(json.value(QStringLiteral("editor_name")).toInt(-1), 1);
        QCOMPARE(json.value(QStringLiteral("en_board_edit")).toInt(-1), 1);
        // The second argument names the user who made the request, here amy.
        QCOMPARE(rights.at(0).at(1).toString(), QStringLiteral("u1"));
    }

    // The scenario is loaded but no room is joined. The request is still journalled, yet no
    // message follows, the helper keeps its default mode 2, and the service refuses to set a mode.
    void outsideAMeetingNothingAnswers()
    {
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QSignalSpy rights(SDKSignal::Get(), &SDKSignal::sigCommentModiyRight);
        signal->RequestForbidAllComments();
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::RequestForbidAllComments")), 1);
        QCOMPARE(rights.count(), 0);
        QCOMPARE(signal->m_iCurEditControl, 2);
        QVERIFY(!ZelSim::setAnnotationMode(0));
    }

    void scriptedFailureSendsNothing()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        QSignalSpy rights(SDKSignal::Get(), &SDKSignal::sigCommentModiyRight);
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestAllowAllComments"), 1);
        // Room 100 starts with mode 2, the very mode the request would set. Moving to 0 first
        // makes a wrongly applied request visible. This call sends no rights message either, as
        // the count of 0 below includes it.
        QVERIFY(ZelSim::setAnnotationMode(0));
        CZelSignalHelper::GetInstance()->RequestAllowAllComments();
        QVERIFY(ZelSim::settle());
        QCOMPARE(rights.count(), 0);
        QCOMPARE(CZelSignalHelper::GetInstance()->m_iCurEditControl, 0);
        QCOMPARE(ZelSim::annotationRights().mode, 0);
    }

    void limitControlReachesTheHelper()
    {
        QVERIFY(SimSession::logInAndJoin("100"));
        // The limit is in the helper as soon as the call returns, with no settling needed, and a
        // negative one is passed on as given.
        QVERIFY(ZelSim::setAnnotationMemberLimit(2));
        QCOMPARE(CZelSignalHelper::GetInstance()->m_iMaxCommentUsers, 2);
        QVERIFY(ZelSim::setAnnotationMemberLimit(-1));
        QCOMPARE(CZelSignalHelper::GetInstance()->m_iMaxCommentUsers, -1);
    }
};

// As this .cpp file defines a Q_OBJECT class, the moc output has to be included at its end.
ZEL_TEST_MAIN(TstZelSimAnnotationRights)
#include "tst_zelsim_annotationrights.moc"
