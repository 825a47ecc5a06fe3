// Reading the breakout messages' texts: which keys are taken, what a wrong
// type, a broken text or a list element that is no object does, names
// decrypted whatever their length, and every complete help request kept.
#include "TestSupport.h"

#include "MeetingRoom/Breakout/BreakoutPayloads.h"

using namespace BreakoutPayloads;

namespace {

// Flattens a group list into one comparable text, so that a single QCOMPARE checks ids, names,
// order and count together. An empty list gives an empty text, and an entry with neither id nor
// name still shows as "=".
QString groupsText(const QVector<DiscussionGroupInfo>& groups)
{
    QStringList out;
    for (const DiscussionGroupInfo& g : groups)
        out << g.qstrGroupId + '=' + g.qstrGroupName;
    return out.join(',');
}

// Same idea for members, as id:name:status. The two-string arg() fills %1 and %2 in one pass, then
// the number takes the marker that is left, %3.
QString membersText(const QVector<DiscussionGroupMemberInfo>& members)
{
    QStringList out;
    for (const DiscussionGroupMemberInfo& m : members)
        out << QStringLiteral("%1:%2:%3").arg(m.qstrUserId, m.qstrName).arg(m.iStatus);
    return out.join(',');
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, and a slot without such a
// partner once. The QFETCH names must match the column names and types exactly.
class TstBreakoutPayloads : public QObject {
    Q_OBJECT

private slots:
    void setting_data()
    {
        // Each row gives the whole expected state after the read, including the fields that must
        // keep their earlier value.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("status");
        QTest::addColumn<int>("discussStatus");   // the stored status, 1 before
        QTest::addColumn<int>("allowChoose");     // 0 before
        QTest::addColumn<QString>("allocate");    // "g0" before
        QTest::addColumn<QString>("groups");      // "-": grs_list not there
        // The group list read back has one entry more than the message: a "default" group comes
        // first, followed by the groups in the order they were sent.
        QTest::newRow("all keys") << R"({"discuss_status":2,"allow_choose":1,"allocate_grs":"g2",)"
                                     R"("grs_list":[{"gr_id":"g1","gr_n":"一组"},{"gr_id":"g2","gr_n":"二组"}]})"
                                  << true << true << 2 << 1 << "g2" << "default=未分配,g1=一组,g2=二组";
        // The status flag follows discuss_status alone: allow_choose is taken here and the flag
        // still stays false.
        QTest::newRow("no status") << R"({"allow_choose":1})" << true << false << 1 << 1 << "g0" << "-";
        // Text is not converted to a number, so "2" counts as no status and the stored 1 stays.
        QTest::newRow("status as text") << R"({"discuss_status":"2"})" << true << false << 1 << 0 << "g0" << "-";
        QTest::newRow("fraction taken as int") << R"({"discuss_status":2.7})" << true << true << 2 << 0 << "g0" << "-";
        // Numbers that do not fit an int are ignored rather than clamped, so both stored values
        // stay as they were.
        QTest::newRow("number out of range") << R"({"discuss_status":1e300,"allow_choose":-1e20})" << true << false << 1
                                             << 0 << "g0" << "-";
        // A grs_list of the wrong type counts as absent, which is not the same as the empty list
        // below: that one is a list and yields the default group.
        QTest::newRow("group list not a list") << R"({"grs_list":{"gr_id":"g1"}})" << true << false << 1 << 0 << "g0"
                                               << "-";
        // The 3 and the "x" are dropped, but objects are kept even when incomplete: the one
        // without a name gives "g1=", and the one with only a numeric name gives "=".
        QTest::newRow("group list with strays") << R"({"grs_list":[3,"x",{"gr_id":"g1"},{"gr_n":7}]})" << true << false
                                                << 1 << 0 << "g0" << "default=未分配,g1=,=";
        QTest::newRow("empty group list") << R"({"grs_list":[]})" << true << false << 1 << 0 << "g0" << "default=未分配";
        QTest::newRow("broken") << "{\"discuss_status\":2" << false << false << 1 << 0 << "g0" << "-";
        QTest::newRow("array") << R"([{"discuss_status":2}])" << false << false << 1 << 0 << "g0" << "-";
        QTest::newRow("empty") << "" << false << false << 1 << 0 << "g0" << "-";
    }
    void setting()
    {
        QFETCH(QString, json);
        QFETCH(bool, read);
        QFETCH(bool, status);
        QFETCH(int, discussStatus);
        QFETCH(int, allowChoose);
        QFETCH(QString, allocate);
        QFETCH(QString, groups);
        DiscussGroupSetting setting;
        // Values other than the usual defaults, so that a field left alone can be told from one
        // that was reset. iAllowChoose is not set here, so the rows expecting 0 rely on its
        // initial value.
        setting.iDiscussStatus = 1;
        setting.qstrAllocateGroup = QStringLiteral("g0");
        const std::optional<SettingRead> result = readSetting(json.toStdString(), setting);
        QCOMPARE(result.has_value(), read);
        if (result) {
            QCOMPARE(result->bStatus, status);
            QCOMPARE(result->groups ? groupsText(*result->groups) : QStringLiteral("-"), groups);
        }
        // Outside the if on purpose: a text that cannot be read must leave the caller's setting
        // unchanged too.
        QCOMPARE(setting.iDiscussStatus, discussStatus);
        QCOMPARE(setting.iAllowChoose, allowChoose);
        QCOMPARE(setting.qstrAllocateGroup, allocate);
    }

    void members_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("members");
        // The second member has no u_s and gets status 0.
        QTest::newRow("decrypted names") << R"({"gr_id":"g1","u_list":[{"uuid":"a","u_n":"enc:张三","u_s":2},)"
                                            R"({"uuid":"b","u_n":"enc:李四"}]})"
                                         << true << "g1" << "a:张三:2,b:李四:0";
        // A name the library cannot decrypt is shown as it came.
        QTest::newRow("undecryptable name") << R"({"gr_id":"g1","u_list":[{"uuid":"a","u_n":"plain"}]})" << true << "g1"
                                            << "a:plain:0";
        // The null and the 1 are dropped, while the object is kept with each wrongly typed field
        // at its empty value, hence "::0". The numeric group id likewise becomes empty without
        // failing the read.
        QTest::newRow("strays and wrong types")
            << R"({"gr_id":5,"u_list":[null,1,{"uuid":9,"u_n":[],"u_s":"2"}]})" << true << "" << "::0";
        // A u_list that is no list still reads as a message, with the group id and no members.
        QTest::newRow("no list") << R"({"gr_id":"g1","u_list":"x"})" << true << "g1" << "";
        QTest::newRow("array") << R"([])" << false << "" << "";
    }
    void members()
    {
        QFETCH(QString, json);
        QFETCH(bool, read);
        QFETCH(QString, group);
        QFETCH(QString, members);
        const std::optional<GroupMembers> result = readGroupMembers(json.toStdString());
        QCOMPARE(result.has_value(), read);
        if (result) {
            QCOMPARE(result->qstrGroupId, group);
            QCOMPARE(membersText(result->members), members);
        }
    }

    // The plain text is as long as the name: a long name is never cut, also
    // not in the middle of a character.
    void longNamesDecryptWhole()
    {
        const QString name = QString(QStringLiteral("很长的名字")).repeated(20);   // 300 bytes of UTF-8
        QVERIFY(name.toUtf8().size() > 128);
        QCOMPARE(decryptName(QStringLiteral("enc:") + name), name);
        // Every character here takes three bytes in UTF-8 and one QChar, so 85 of them make 255
        // bytes.
        const QString allowed = name.left(85);   // 255 bytes, the longest name the service gives
        // The name is pasted into the JSON unescaped, which works because it holds no quote or
        // backslash.
        const auto place = readMemberPlace(R"({"gr_id":"g1","uuid":"a","u_n":"enc:)" + allowed.toStdString() + R"("})");
        QVERIFY(place);
        QCOMPARE(place->member.qstrName, allowed);
    }

    // Every name a peer gives in these messages is held to what the service
    // allows, cut at the start of a character: a host cannot freeze the room
    // with a group called by a whole book.
    void peerNamesAreBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("group rename") << "group";
        QTest::newRow("group list") << "setting";
        QTest::newRow("member") << "member";
        QTest::newRow("room joined") << "join";
    }
    void peerNamesAreBounded()
    {
        QFETCH(QString, kind);
        const std::string huge = QString(QStringLiteral("组")).repeated(50000).toStdString();   // 150 kB, within a roster message
        QString name;
        if (kind == QLatin1String("group")) {
            const auto group = readGroup(R"({"gr_id":"g1","gr_n":")" + huge + R"("})");
            QVERIFY(group);
            name = group->qstrGroupName;
        } else if (kind == QLatin1String("setting")) {
            DiscussGroupSetting setting;
            const auto read = readSetting(R"({"grs_list":[{"gr_id":"g1","gr_n":")" + huge + R"("}]})", setting);
            // Two entries, because the default group stands at index 0; the group sent is at index
            // 1.
            QVERIFY(read && read->groups && read->groups->size() == 2);
            name = read->groups->at(1).qstrGroupName;
        } else if (kind == QLatin1String("member")) {
            // The bound applies to the decrypted name: if the four bytes of "enc:" counted, fewer
            // than 85 characters would be left.
            const auto place = readMemberPlace(R"({"gr_id":"g1","uuid":"a","u_n":"enc:)" + huge + R"("})");
            QVERIFY(place);
            name = place->member.qstrName;
        } else {
            const auto join = readJoinData(R"({"gr_id":"g1","global_discuss_id":"d","room_name":")" + huge + R"("})");
            QVERIFY(join);
            name = join->qstrRoomName;
        }
        // 85 characters of three bytes are exactly 255 bytes, the same limit for all four kinds.
        QCOMPARE(name, QString(QStringLiteral("组")).repeated(85));
    }

    void memberPlaceAndRemoval()
    {
        const auto place = readMemberPlace(R"({"gr_id":"default","uuid":"a","u_n":"enc:A","u_s":2})");
        QVERIFY(place);
        QCOMPARE(place->qstrGroupId, QStringLiteral("default"));
        QCOMPARE(membersText({place->member}), QStringLiteral("a:A:2"));
        // Valid JSON, but no object, so there is no result.
        QVERIFY(!readMemberPlace("null"));
        const auto removal = readMemberRemoval(R"({"gr_id":"g1","uuid":"a"})");
        // A removal is a pair: the group id first, then the member's id.
        QVERIFY(removal);
        QCOMPARE(removal->first, QStringLiteral("g1"));
        QCOMPARE(removal->second, QStringLiteral("a"));
        QVERIFY(!readMemberRemoval("[1]"));
    }

    void group_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("group");
        QTest::newRow("group") << R"({"gr_id":"g1","gr_n":"一组"})" << true << "g1=一组";
        // Wrong types do not fail the read; the group comes back with an empty id and name.
        QTest::newRow("wrong types") << R"({"gr_id":1,"gr_n":false})" << true << "=";
        QTest::newRow("valid JSON, but an array") << R"([{"gr_id":"g1","gr_n":"一组"}])" << false << "";
        QTest::newRow("text") << R"("g1")" << false << "";
    }
    void group()
    {
        QFETCH(QString, json);
        QFETCH(bool, read);
        QFETCH(QString, group);
        const std::optional<DiscussionGroupInfo> result = readGroup(json.toStdString());
        QCOMPARE(result.has_value(), read);
        if (result)
            QCOMPARE(groupsText({*result}), group);
    }

    void helpList_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("requests");
        // Every complete entry is a request; none is lost to the next one.
        QTest::newRow("two complete") << R"({"gr_id":"g1","apply_list":[{"apply_uuid":"u1","apply_id":"r1"},)"
                                         R"({"apply_uuid":"u2","apply_id":"r2"}]})"
                                      << "r1/u1,r2/u2";
        // The first entry lacks apply_id and the second apply_uuid. Skipping them does not end the
        // list, so the third is still read.
        QTest::newRow("incomplete entries skipped")
            << R"({"gr_id":"g1","apply_list":[{"apply_uuid":"u1"},{"apply_id":"r2"},{"apply_uuid":"u3","apply_id":"r3"}]})"
            << "r3/u3";
        QTest::newRow("empty list") << R"({"gr_id":"g1","apply_list":[]})" << "";
        // Stricter than the member list: a numeric apply_uuid counts as missing and drops the
        // entry. The list itself is still read, only without requests.
        QTest::newRow("wrong types") << R"({"gr_id":"g1","apply_list":[{"apply_uuid":1,"apply_id":"r"},7]})" << "";
    }
    void helpList()
    {
        QFETCH(QString, json);
        QFETCH(QString, requests);
        const std::optional<HelpList> result = readHelpList(json.toStdString());
        QVERIFY(result);
        QCOMPARE(result->qstrGroupId, QStringLiteral("g1"));
        QStringList out;
        // The request id comes before the user id here, the reverse of the key order in the
        // messages, so a swap of the two would show.
        for (const HelpRequest& r : result->requests)
            out << r.qstrApplyId + '/' + r.qstrApplyUserId;
        QCOMPARE(out.join(','), requests);
        QVERIFY(!readHelpList("[]"));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
ZEL_TEST_MAIN(TstBreakoutPayloads)
#include "tst_breakoutpayloads.moc"
