// The local user's standing in the room as plain state: the role the room
// acts with, the right word, the breakout rights a rights message leaves and
// the recording grant.
#include "TestSupport.h"

#include "MeetingRoom/Session/RoomRoleState.h"

class TstRoomRoleState : public QObject {
    Q_OBJECT

private slots:
    // The local record's role wins once it has one; the right word follows
    // the join's role until a breakout rights message names one.
    void roleAndRightWord_data()
    {
        QTest::addColumn<int>("joinRole");
        QTest::addColumn<int>("recordRole");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("word");
        QTest::newRow("host, no record") << 1 << 0 << QString() << 1 << "HOST";
        QTest::newRow("administrator") << 2 << 0 << QString() << 2 << "ADMIN";
        QTest::newRow("attendee") << 3 << 0 << QString() << 3 << "VIEWER";
        QTest::newRow("no role yet") << 0 << 0 << QString() << 0 << "VIEWER";
        QTest::newRow("record made host") << 3 << 1 << QString() << 1 << "VIEWER";
        QTest::newRow("group word wins") << 1 << 0 << R"({"auth":"VIEWER"})" << 1 << "VIEWER";
        QTest::newRow("auth of the wrong kind") << 1 << 0 << R"({"auth":7})" << 1 << "HOST";
    }
    void roleAndRightWord()
    {
        QFETCH(int, joinRole);
        QFETCH(int, recordRole);
        QFETCH(QString, rights);
        QFETCH(int, role);
        QFETCH(QString, word);
        RoomRoleState roles;
        roles.setJoinRole(joinRole);
        if (!rights.isEmpty())
            roles.applyGroupRights(rights.toStdString());
        QCOMPARE(roles.localRole(recordRole), role);
        QCOMPARE(roles.rightAuth(), word);
    }

    // A rights message changes what it names, each field on its own; bad
    // text or fields of the wrong kind change nothing.
    void groupRights_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("maxNamed");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("maxGroups");
        QTest::newRow("all") << R"({"auth":"HOST","discuss_status":2,"max_grs":9})" << true << true << "HOST" << 2 << 9;
        QTest::newRow("status only") << R"({"discuss_status":2})" << true << false << "" << 2 << 5;
        QTest::newRow("not JSON") << "{auth" << false << false << "" << 0 << 5;
        QTest::newRow("no object") << "[1,2]" << true << false << "" << 0 << 5;
        QTest::newRow("max too large") << R"({"max_grs":1e12})" << true << false << "" << 0 << 5;
        QTest::newRow("status as text") << R"({"discuss_status":"2","max_grs":3})" << true << true << "" << 0 << 3;
        QTest::newRow("max not finite") << R"({"max_grs":"inf"})" << true << false << "" << 0 << 5;
        // Larger than a control message can be: not read at all.
        QTest::newRow("larger than a rights message can be")
            << QStringLiteral(R"({"auth":"HOST","discuss_status":2,"max_grs":9,"x":"%1"})").arg(QString(64 * 1024, 'x'))
            << false << false << "" << 0 << 5;
    }
    void groupRights()
    {
        QFETCH(QString, json);
        QFETCH(bool, parsed);
        QFETCH(bool, maxNamed);
        QFETCH(QString, auth);
        QFETCH(int, status);
        QFETCH(int, maxGroups);
        RoomRoleState roles;
        const RoomRoleState::GroupRightsChange change = roles.applyGroupRights(json.toStdString());
        QCOMPARE(change.bParsed, parsed);
        QCOMPARE(change.bMaxGroups, maxNamed);
        const CUSTOMER_GROUP_RIGHT right = roles.groupRight();
        QCOMPARE(right.qstrAuth, auth);
        QCOMPARE(right.iDiscussStatus, status);
        QCOMPARE(right.iMaxGroups, maxGroups);
        QCOMPARE(roles.isDiscussRunning(), status == RoomRoleState::kDiscussRunning);
    }

    void recreatedGroupsStopTheDiscussion()
    {
        RoomRoleState roles;
        roles.applyGroupRights(R"({"discuss_status":2})");
        QVERIFY(roles.isDiscussRunning());
        roles.resetDiscussStatus();
        QVERIFY(!roles.isDiscussRunning());
    }

    void recordingNeedsRoleOrGrant_data()
    {
        QTest::addColumn<bool>("hostOrAdmin");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("may");
        QTest::newRow("host") << true << false << true;
        QTest::newRow("granted") << false << true << true;
        QTest::newRow("neither") << false << false << false;
    }
    void recordingNeedsRoleOrGrant()
    {
        QFETCH(bool, hostOrAdmin);
        QFETCH(bool, granted);
        QFETCH(bool, may);
        RoomRoleState roles;
        roles.setRecordPermitted(granted);
        QCOMPARE(roles.mayRecord(hostOrAdmin), may);
    }
};

ZEL_TEST_MAIN(TstRoomRoleState)
#include "tst_roomrolestate.moc"
