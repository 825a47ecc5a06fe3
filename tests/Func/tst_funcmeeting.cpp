// Meeting helpers: join name, device choice, assistant groups, formats,
// random values and upgrade chores.
#include "TestSupport.h"

#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "NorvaneAppManager.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

#include <cstddef>

// QTest::addColumn and QFETCH pass values through Qt's metatype system. This declaration lets
// formatMeetingId_data use std::string columns, so the test hands the helper raw bytes instead of
// a converted QString.
Q_DECLARE_METATYPE(std::string)

namespace {

// Log lines written while an instance lives.
class LogCapture {
public:
    // The lines are static and cleared here, so one instance at a time may live: a second one
    // would wipe what the first had gathered. The handler found at this point is kept so the
    // destructor can put it back.
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::handler); }
    // QVERIFY and QCOMPARE leave a test by a plain return, so undoing the handler in the
    // destructor also covers a test that fails halfway.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // The list is returned by value, so a caller can loop over it while further messages are being
    // logged.
    static QStringList lines() { return s_lines; }

private:
    // Qt takes a plain function pointer here, hence a static method and a static list. Severity
    // and context are dropped and nothing is passed on to the previous handler, so filters see the
    // bare message text.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) { s_lines << msg; }
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
QStringList LogCapture::s_lines;

// The file name is spelled the way the helpers write it. Correcting the spelling here alone would
// make every read look at another file and find nothing.
QString joinNameFile(const QString& userData)
{
    return userData + QStringLiteral("/user_data/sys_swtich_cfg.ini");
}

// The settings are opened anew on each call, so a QTRY_COMPARE that polls this function can pick
// up a value stored after the previous poll. A missing file or key gives an empty string.
QString iniValue(const QString& file, const QString& key)
{
    QSettings s(file, QSettings::IniFormat);
    return s.value(key).toString();
}

// The login state is read after settle(), once the simulated login has had its chance to finish.
// QVERIFY returns from this helper and not from its caller, so after a failure here the test is
// already marked failed while the caller's next lines still run.
void signIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);   // the demo's saved account, customer id 90001
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// The journal holds the JSON as text in an argument. An index past the end, or text that does not
// parse, gives an empty object, so such a case shows up as a failed field comparison and not as a
// crash.
QJsonObject jsonArg(const ZelSim::Call& call, int index = 0)
{
    return QJsonDocument::fromJson(call.args.value(index).toString().toUtf8()).object();
}

// The index goes into the record's own field and into its id, so device("AirPods", 4) gets the id
// "dev-4". It is independent of the record's place in a list.
RtcDeviceRecord device(const char* name, int index)
{
    RtcDeviceRecord r;
    r.name = name;
    r.id = std::string("dev-") + std::to_string(index);
    r.index = index;
    return r;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot with the suffix _data
// supplies the rows for the slot of the same name. A new test must be declared here to run. As the
// class is declared in a .cpp file, its moc output has to be included at the end.
class QGlobalFuncMeeting : public QObject {
    Q_OBJECT
private slots:
    void formatMeetingId_data();
    void formatMeetingId();
    void formatDates_data();
    void formatDates();

    void randomPasswordShape_data();
    void randomPasswordShape();
    void randomPasswordNeverLoggedInClear();
    void randomStringShape_data();
    void randomStringShape();

    void joinNameWithoutUser();
    void joinNameSignedIn();
    void joinNameLastSaveWins();
    void joinNameQuickSavesPerUser();
    void plantedLinkIsNotWrittenThrough_data();
    void plantedLinkIsNotWrittenThrough();

    void deviceChoice_data();
    void deviceChoice();
    void deviceChoiceSpeaker();

    void assistantRecordLayouts();
    void assistJoinGroup();
    void assistJoinGroupCutsLongFields();
    void assistJoinGroupWithoutUser();
    void assistLeaveGroup();
    void assistLeaveGroupEmptyOnlyLogs();
    void checkLanguageSettings_data();
    void checkLanguageSettings();
    void reconnectAudio_data();
    void reconnectAudio();

    void networkProxy_data();
    void networkProxy();

    void saveIgnoreInstallTime();
    void clearUploadPkg();
};

// ---- Formats --------------------------------------------------------------------

void QGlobalFuncMeeting::formatMeetingId_data()
{
    // Blanks are removed first and the remaining length picks the pattern. In these rows lengths 6
    // to 12 are grouped, while 5 and 13 come back in one piece.
    QTest::addColumn<std::string>("number");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow("blanks only") << std::string("   ") << std::string();
    QTest::newRow("5 unchanged") << std::string("12345") << std::string("12345");
    QTest::newRow("6: 3-3") << std::string("123456") << std::string("123 456");
    QTest::newRow("7: 3-4") << std::string("1234567") << std::string("123 4567");
    QTest::newRow("8: 4-4") << std::string("12345678") << std::string("1234 5678");
    QTest::newRow("9: 3-3-3") << std::string("123456789") << std::string("123 456 789");
    QTest::newRow("9 with blanks anywhere") << std::string(" 12 3456  78 9 ") << std::string("123 456 789");
    QTest::newRow("10: 3-3-4") << std::string("1234567890") << std::string("123 456 7890");
    QTest::newRow("11: 3-4-4") << std::string("13812345678") << std::string("138 1234 5678");
    QTest::newRow("12: 4-4-4") << std::string("123456789012") << std::string("1234 5678 9012");
    QTest::newRow("13 unchanged") << std::string("1234567890123") << std::string("1234567890123");
    // This input has 14 bytes with its blank and 13 without. No pattern exists for 13, yet the
    // blank is still gone from the result.
    QTest::newRow("13 with blank, blank removed") << std::string("123456 7890123") << std::string("1234567890123");
    // The tab counts towards the length, so this is a six byte input and is split 3-3 into "123"
    // and "45\t". Nothing requires the bytes to be digits.
    QTest::newRow("tab is not a blank") << std::string("12345\t") << std::string("123 45\t");
    // Bytes, not characters: three ideographs are nine bytes.
    QTest::newRow("CJK bytes") << std::string("会议号") << std::string("\xE4\xBC\x9A \xE8\xAE\xAE \xE5\x8F\xB7");
}

void QGlobalFuncMeeting::formatMeetingId()
{
    QFETCH(std::string, number);
    QFETCH(std::string, expected);
    QCOMPARE(QGlobalFunc::GetFormatMeetingID(number), expected);
}

void QGlobalFuncMeeting::formatDates_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("line");
    // The moments are built in local time, so the expected dates hold in whatever time zone the
    // tests run. The rows close to midnight catch a formatter that works in UTC: at UTC+8,
    // 2023-12-31 00:01 is still 2023-12-30 16:01 in UTC.
    const auto local = [](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch();
    };
    QTest::newRow("ordinary day") << local(2024, 3, 5, 12, 0) << QStringLiteral("2024年03月05日")
                                  << QStringLiteral("2024-03-05");
    QTest::newRow("just after midnight") << local(2023, 12, 31, 0, 1) << QStringLiteral("2023年12月31日")
                                         << QStringLiteral("2023-12-31");
    QTest::newRow("just before midnight") << local(2023, 12, 31, 23, 59) << QStringLiteral("2023年12月31日")
                                          << QStringLiteral("2023-12-31");
    QTest::newRow("leap day") << local(2024, 2, 29, 8, 30) << QStringLiteral("2024年02月29日")
                              << QStringLiteral("2024-02-29");
    // This moment is a negative number of milliseconds, so the value must stay signed all the way
    // through.
    QTest::newRow("before 1970") << local(1969, 7, 20, 20, 17) << QStringLiteral("1969年07月20日")
                                 << QStringLiteral("1969-07-20");
    QTest::newRow("far future") << local(2100, 1, 1, 9, 0) << QStringLiteral("2100年01月01日")
                                << QStringLiteral("2100-01-01");
}

void QGlobalFuncMeeting::formatDates()
{
    QFETCH(qint64, ms);
    QFETCH(QString, chinese);
    QFETCH(QString, line);
    QCOMPARE(QGlobalFunc::formatDateStrFromMs(ms), chinese);
    QCOMPARE(QGlobalFunc::formatDateStrFromMsLine(ms), line);
}

// ---- Random values --------------------------------------------------------------

void QGlobalFuncMeeting::randomPasswordShape_data()
{
    // The requested count and the expected length differ in one row only: a negative count must
    // give an empty password.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::newRow("4 digits") << 4 << 4;
    QTest::newRow("6 digits") << 6 << 6;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("long") << 64 << 64;
}

void QGlobalFuncMeeting::randomPasswordShape()
{
    QFETCH(int, count);
    QFETCH(int, length);
    const QString pwd = QGlobalFunc::GetRandomPassword(count);
    QCOMPARE(pwd.size(), length);
    // The pattern also accepts an empty string, which the rows with length 0 need. Missing digits
    // are caught by the size check above, not here.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]*$")).match(pwd).hasMatch(), qPrintable(pwd));
}

void QGlobalFuncMeeting::randomPasswordNeverLoggedInClear()
{
    // Passwords of one second must not repeat (a clock-seeded generator would),
    // and no log line may carry one.
    QStringList pwds;
    {
        // The inner block ends the capture before the check for repeats, so the earlier message
        // handler is back by then.
        LogCapture capture;
        for (int i = 0; i < 20; ++i)
            pwds << QGlobalFunc::GetRandomPassword(12);
        const QStringList lines = capture.lines();
        // Exactly one such line per call is required. Without this check the search below would
        // also pass if nothing had been logged at all.
        QCOMPARE(lines.filter(QStringLiteral("[APP]GetRandomPassword, qstrPwd:")).size(), 20);
        for (const QString& pwd : pwds)
            for (const QString& line : lines)
                QVERIFY2(!line.contains(pwd), qPrintable(line));
    }
    pwds.removeDuplicates();
    // Twenty passwords form 190 pairs out of 10^12 possible values, so with evenly drawn digits a
    // chance repeat is negligible and a shorter list points to the generator.
    QCOMPARE(pwds.size(), 20);
}

void QGlobalFuncMeeting::randomStringShape_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("request id") << 10;
    QTest::newRow("none") << 0;
    QTest::newRow("long") << 500;
}

void QGlobalFuncMeeting::randomStringShape()
{
    QFETCH(int, count);
    const QString s = QGlobalFunc::randomString(count);
    QCOMPARE(s.size(), count);
    QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]*$")).match(s).hasMatch(), qPrintable(s));
    // Short strings are left out because they may repeat by right: with length 0 all 200 would be
    // the same empty string and the set would hold one entry.
    if (count >= 10) {
        // Ids made in the same millisecond still differ.
        QSet<QString> ids;
        for (int i = 0; i < 200; ++i)
            ids.insert(QGlobalFunc::randomString(count));
        // The set drops duplicates, so a size of 200 means that no two strings were equal.
        QCOMPARE(ids.size(), 200);
    }
}

// ---- Join name ------------------------------------------------------------------

void QGlobalFuncMeeting::joinNameWithoutUser()
{
    TestSupport::ScopedUserData data;
    // The expected key, noLoginName, applies only while nobody is signed in, so that is made
    // certain first.
    QVERIFY(!CZelAccountHelper::GetInstance()->IsUserLogon());
    QCOMPARE(QGlobalFunc::GetJoinMeetingName(), QString());

    // The name mixes Chinese characters, an emoji that takes two UTF-16 units, and a blank, so the
    // trip through the ini file has to keep more than Latin text.
    const QString name = QStringLiteral("访客😀 Guest");
    QGlobalFunc::SaveJoinMeetingName(name);
    const QString file = joinNameFile(data.path());
    // A save may still be on its way when the call returns. QTRY_COMPARE keeps the event loop
    // running and repeats the read until the value appears or its time runs out.
    QTRY_COMPARE(iniValue(file, QStringLiteral("Name/noLoginName")), name);
    QCOMPARE(QGlobalFunc::GetJoinMeetingName(), name);
}

void QGlobalFuncMeeting::joinNameSignedIn()
{
    TestSupport::ScopedUserData data;
    const QString file = joinNameFile(data.path());
    // A name stored without a user does not leak into the user's.
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("Name/noLoginName"), QStringLiteral("访客"));
    signIn();

    // A guest name is already in the file, but nothing is stored for this account. The account's
    // own name is offered then, not the guest's.
    QCOMPARE(QGlobalFunc::GetJoinMeetingName(), QStringLiteral("演示用户"));

    QGlobalFunc::SaveJoinMeetingName(QStringLiteral("张三"));
    // The key ends in the customer id, so each account has its own entry. The guest entry checked
    // next must not change with it.
    QTRY_COMPARE(iniValue(file, QStringLiteral("Name/LoginName_90001")), QStringLiteral("张三"));
    QCOMPARE(iniValue(file, QStringLiteral("Name/noLoginName")), QStringLiteral("访客"));
    QCOMPARE(QGlobalFunc::GetJoinMeetingName(), QStringLiteral("张三"));

    // After log-out the user's name is no longer offered.
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
    QVERIFY(ZelSim::settle());
    // With nobody signed in, the lookup goes back to noLoginName, which still holds the value
    // written before the sign-in.
    QCOMPARE(QGlobalFunc::GetJoinMeetingName(), QStringLiteral("访客"));
}

void QGlobalFuncMeeting::joinNameLastSaveWins()
{
    TestSupport::ScopedUserData data;
    const QString file = joinNameFile(data.path());
    // The saves follow one another without waiting, so several can be pending at once. Names in
    // between may or may not reach the file; only name19 has to be found in the end.
    for (int i = 0; i < 20; ++i)
        QGlobalFunc::SaveJoinMeetingName(QStringLiteral("name%1").arg(i));
    QTRY_COMPARE(iniValue(file, QStringLiteral("Name/noLoginName")), QStringLiteral("name19"));
}

void QGlobalFuncMeeting::plantedLinkIsNotWrittenThrough_data()
{
    // The number selects the writer: 0 saves the join name, 1 saves the microphone choice through
    // the join page. Both write to the same ini file.
    QTest::addColumn<int>("write");
    QTest::newRow("join name") << 0;
    QTest::newRow("microphone choice") << 1;
}

// A link planted in the choices file's place is not written through: what
// it points to stays as it was, and the choices' own file takes its place.
void QGlobalFuncMeeting::plantedLinkIsNotWrittenThrough()
{
    QFETCH(int, write);
    TestSupport::ScopedUserData data;
    const QString file = joinNameFile(data.path());
    // Nothing has been saved yet, so the folder may not exist, and creating the link below needs
    // it.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    const QString victim = data.path() + QStringLiteral("/victim.txt");
    {
        // The block closes the file, so its content is on disk before the link is made and before
        // it is read back.
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep\n");
    }
    // QFile::link takes the target first: the ini path becomes a link that points to victim.txt.
    QVERIFY(QFile::link(victim, file));
    if (write == 0) {
        QGlobalFunc::SaveJoinMeetingName(QStringLiteral("张三"));
        // The save has to be finished before the files are inspected, since the checks below read
        // once and do not poll. The microphone branch has no such wait, so its save must be
        // complete when the call returns.
        QVERIFY(QGlobalFunc::WaitJoinMeetingNameSaved());
    } else {
        MainUIMeetingJoinWgt page;
        page.SaveJoinMicSet(false);
    }
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep\n"));
    // This check is needed besides the next one, because isFile() follows links and would also be
    // true with the link still in place.
    QVERIFY(!QFileInfo(file).isSymLink());
    QVERIFY(QFileInfo(file).isFile());
    const QSettings own(file, QSettings::IniFormat);
    // The size is tested first because first() must not be called on an empty list. The key's name
    // is left open here; what counts is a single entry that holds the saved name.
    if (write == 0)
        QVERIFY(own.allKeys().size() == 1 && own.value(own.allKeys().first()).toString() == QStringLiteral("张三"));
    else
        QCOMPARE(own.value(QStringLiteral("JoinMeeting/IsOpenMic")).toString(), QStringLiteral("0"));
}

// A save for another user does not cancel one still on its way; under each
// key the last save wins.
void QGlobalFuncMeeting::joinNameQuickSavesPerUser()
{
    TestSupport::ScopedUserData data;
    const QString file = joinNameFile(data.path());
    // Two guest saves are started, then the user changes and two more follow under the account's
    // key. The guest entry must end as guest2 even though newer saves were requested before it was
    // seen on disk.
    QGlobalFunc::SaveJoinMeetingName(QStringLiteral("guest1"));
    QGlobalFunc::SaveJoinMeetingName(QStringLiteral("guest2"));
    signIn();
    QGlobalFunc::SaveJoinMeetingName(QStringLiteral("张三"));
    QGlobalFunc::SaveJoinMeetingName(QStringLiteral("李四"));
    QTRY_COMPARE(iniValue(file, QStringLiteral("Name/LoginName_90001")), QStringLiteral("李四"));
    QTRY_COMPARE(iniValue(file, QStringLiteral("Name/noLoginName")), QStringLiteral("guest2"));
    // The account helper is a shared instance, so the test signs out again before it ends.
    CZelAccountHelper::GetInstance()->ProcessLogin(10);
    QVERIFY(ZelSim::settle());
}

// ---- Devices --------------------------------------------------------------------

void QGlobalFuncMeeting::deviceChoice_data()
{
    // The column index is the value expected in the restart call. It is 0 when nothing matches,
    // but also when the matching record itself carries index 0.
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("replaceList");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("index");
    // The stand-in's own list: "内置麦克风" at index 1.
    QTest::newRow("stand-in list, match, opening") << QStringLiteral("内置麦克风") << false << true << 1;
    QTest::newRow("stand-in list, match, closing") << QStringLiteral("内置麦克风") << false << false << 1;
    QTest::newRow("system default") << QStringLiteral("系统默认") << false << true << 0;
    QTest::newRow("no match") << QStringLiteral("USB Mic") << false << true << 0;
    QTest::newRow("empty name") << QString() << false << true << 0;
    // Names are compared as a whole: "内置" is only the start of "内置麦克风" and so falls back to 0.
    QTest::newRow("prefix is no match") << QStringLiteral("内置") << false << true << 0;
    // Replaced list: first match wins; an entry at index 0 gives 0.
    QTest::newRow("first of two equal names") << QStringLiteral("USB 麦克风") << true << true << 2;
    // The expected value is the record's index field, not its place in the list: "AirPods" sits at
    // position 3 of the replaced list but carries index 4.
    QTest::newRow("third device") << QStringLiteral("AirPods") << true << false << 4;
    QTest::newRow("entry with index 0") << QStringLiteral("默认设备") << true << true << 0;
}

void QGlobalFuncMeeting::deviceChoice()
{
    QFETCH(QString, configured);
    QFETCH(bool, replaceList);
    QFETCH(bool, open);
    QFETCH(int, index);
    TestSupport::ScopedUserData data;
    QGlobalFunc::InitCfgDevSpeaker(true);   // makes the media helper the stand-in way
    QVERIFY(CZelRTCHelper::s_pRtcHelper);
    if (replaceList)
        CZelRTCHelper::s_pRtcHelper->m_vecMicDevices = {device("默认设备", 0), device("USB 麦克风", 2),
                                                        device("USB 麦克风", 3), device("AirPods", 4)};
    CGlobal::Instance().m_qstrMicName = configured;
    // The speaker call above was needed to create the helper and leaves its own entry in the
    // journal. Without clearing it, the zero count for ReStartSpeakerIfNeeded at the end would
    // fail.
    ZelSim::clearJournal();

    QGlobalFunc::InitCfgDevMic(open);

    ZEL_COMPARE_CALLS("CZelRTCHelper::RTCReStartMicIfNeeded", 1);
    const ZelSim::Call call = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::RTCReStartMicIfNeeded"));
    QCOMPARE(call.args.value(0).toInt(), index);
    // The second argument is the reverse of the requested state: opening passes false, closing
    // passes true.
    QCOMPARE(call.args.value(1).toBool(), !open);
    ZEL_COMPARE_CALLS("CZelRTCHelper::ReStartSpeakerIfNeeded", 0);
}

void QGlobalFuncMeeting::deviceChoiceSpeaker()
{
    TestSupport::ScopedUserData data;
    CGlobal::Instance().m_qstrSpeakerName = QStringLiteral("内置扬声器");
    QGlobalFunc::InitCfgDevSpeaker(false);
    ZelSim::Call call = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded"));
    // The speaker follows the same rule as the microphone: the name is found at index 1, and
    // closing is passed on as true.
    QCOMPARE(call.args, (QVariantList{1, true}));

    // The microphone's name is not looked for in the speaker list.
    CGlobal::Instance().m_qstrSpeakerName = QStringLiteral("内置麦克风");
    QGlobalFunc::InitCfgDevSpeaker(true);
    call = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::ReStartSpeakerIfNeeded"));
    QCOMPARE(call.args, (QVariantList{0, false}));
    // Neither of the two speaker calls may restart the microphone, not even the one configured
    // with a microphone's name.
    ZEL_COMPARE_CALLS("CZelRTCHelper::RTCReStartMicIfNeeded", 0);
}

// ---- Meeting assistant ----------------------------------------------------------

void QGlobalFuncMeeting::assistantRecordLayouts()
{
    // Fixed by the library; the helpers fill the fields by these offsets.
    QCOMPARE(sizeof(AssistTokenReqParam), size_t(352));
    QCOMPARE(offsetof(AssistTokenReqParam, reqId), size_t(0));
    // The distance to the next offset is the room for a field: 192 - 128 leaves groupId 64 bytes,
    // that is 63 characters and the terminating zero. assistJoinGroupCutsLongFields relies on this
    // number.
    QCOMPARE(offsetof(AssistTokenReqParam, groupId), size_t(128));
    QCOMPARE(offsetof(AssistTokenReqParam, businessTag), size_t(192));
    QCOMPARE(offsetof(AssistTokenReqParam, guid), size_t(224));
    QCOMPARE(offsetof(AssistTokenReqParam, userId), size_t(288));
    QCOMPARE(offsetof(AssistTokenInfo, token), size_t(80));
    QCOMPARE(sizeof(AssistJoinParamV2), size_t(1152));
    QCOMPARE(offsetof(AssistJoinParamV2, businessTag), size_t(0));
    QCOMPARE(offsetof(AssistJoinParamV2, client), size_t(32));
    QCOMPARE(offsetof(AssistJoinParamV2, guid), size_t(64));
    // The JSON text has the rest of the record: 1152 - 128 = 1024 bytes, so at most 1023 bytes of
    // text and the terminating zero.
    QCOMPARE(offsetof(AssistJoinParamV2, json), size_t(128));
}

void QGlobalFuncMeeting::assistJoinGroup()
{
    TestSupport::ScopedUserData data;
    signIn();
    // The three values are kept in the shared assistant helper, and joining or leaving a group
    // reads them from there later. This call therefore has to come before AssistJoinGroup.
    QGlobalFunc::InitAssistJoinParam("biz-tag", "guid-1", "assist-user");
    CZelAssistantHelper* assist = CZelAssistantHelper::GetInstance();
    QCOMPARE(assist->m_strBusinessTag, std::string("biz-tag"));
    QCOMPARE(assist->m_strGuid, std::string("guid-1"));
    QCOMPARE(assist->m_strUserId, std::string("assist-user"));
    // Calls made by the sign-in and the set-up are dropped, so the list of names below holds just
    // what the join itself does.
    ZelSim::clearJournal();

    QGlobalFunc::AssistJoinGroup("grp-zh", IM_GROUP_ZH);

    // The order matters, because the token fetched by the first call is part of the JSON given to
    // join.
    QCOMPARE(TestSupport::callNames(QStringLiteral("CZelAssistantHelper::")),
             (QStringList{QStringLiteral("CZelAssistantHelper::GetGroupMemberToken"),
                          QStringLiteral("CZelAssistantHelper::join")}));
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::GetGroupMemberToken")).args.value(0).toString(),
             QStringLiteral("grp-zh"));
    const ZelSim::Call join = ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::join"));
    QCOMPARE(join.args.value(1).toInt(), int(IM_GROUP_ZH));
    QVERIFY(assist->m_bZhJoined);

    const QJsonObject o = jsonArg(join);
    QCOMPARE(o.value(QStringLiteral("deviceId")).toString(),
             QString::fromStdString(CZelAccountHelper::GetInstance()->DeviceId()));
    QCOMPARE(o.value(QStringLiteral("deviceExt")).toString(), QStringLiteral("winpc"));
    QCOMPARE(o.value(QStringLiteral("deviceType")).toInt(), 3);
    QCOMPARE(o.value(QStringLiteral("tvType")).toInt(), 1);
    QCOMPARE(o.value(QStringLiteral("versionCode")).toString(), CGlobal::Instance().GetZelMeetingVerCode());
    QCOMPARE(o.value(QStringLiteral("versionName")).toString(),
             QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName()));
    QCOMPARE(o.value(QStringLiteral("token")).toString(), QStringLiteral("token-grp-zh"));
    // toInt() gives 0 for a string, so the type is checked separately: the id has to be sent as a
    // JSON number, not as "90001" in quotes.
    QVERIFY(o.value(QStringLiteral("customerId")).isDouble());
    QCOMPARE(o.value(QStringLiteral("customerId")).toInt(), 90001);
    QCOMPARE(o.value(QStringLiteral("nickName")).toString(), QStringLiteral("演示用户"));
    const QJsonArray groups = o.value(QStringLiteral("groups")).toArray();
    // The size is checked before at(0) is used, since reading past the end of the array is not
    // allowed.
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.at(0).toObject().value(QStringLiteral("groupId")).toString(), QStringLiteral("grp-zh"));
    QCOMPARE(groups.at(0).toObject().value(QStringLiteral("userId")).toString(), QStringLiteral("assist-user"));
}

void QGlobalFuncMeeting::assistJoinGroupCutsLongFields()
{
    TestSupport::ScopedUserData data;
    // A stored join name far beyond what the join record can carry.
    QSettings(joinNameFile(data.path()), QSettings::IniFormat)
        .setValue(QStringLiteral("Name/noLoginName"), QString(3000, QLatin1Char('n')));
    // At 100 characters each value is longer than its field: the tag has 32 bytes in both records,
    // the guid and the user id have 64.
    QGlobalFunc::InitAssistJoinParam(std::string(100, 'b'), std::string(100, 'g'), std::string(100, 'u'));
    const std::string longGroup(300, 'x');

    QGlobalFunc::AssistJoinGroup(longGroup, IM_GROUP_QUALITY);

    // Each field is cut to its size with the terminating zero inside it.
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::GetGroupMemberToken")).args.value(0).toString(),
             QString(63, QLatin1Char('x')));
    // A JSON text cut at 1023 bytes no longer parses, so the raw text is checked instead of going
    // through jsonArg. Starting with a brace shows that the beginning was kept and the end
    // dropped.
    const QString json = ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::join")).args.value(0).toString();
    QCOMPARE(json.toUtf8().size(), 1023);
    QVERIFY(json.startsWith(QLatin1Char('{')));
}

void QGlobalFuncMeeting::assistJoinGroupWithoutUser()
{
    TestSupport::ScopedUserData data;
    QGlobalFunc::AssistJoinGroup("grp-q", IM_GROUP_QUALITY);
    const QJsonObject o = jsonArg(ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::join")));
    // No customer id to send: still an integer, never an error.
    QVERIFY(o.value(QStringLiteral("customerId")).isDouble());
    // This alone would also pass for a missing field, because toInt() gives 0 there too. The type
    // check above tells the two apart.
    QCOMPARE(o.value(QStringLiteral("customerId")).toInt(), 0);
    QCOMPARE(o.value(QStringLiteral("nickName")).toString(), QString());
}

void QGlobalFuncMeeting::assistLeaveGroup()
{
    TestSupport::ScopedUserData data;
    signIn();
    QGlobalFunc::InitAssistJoinParam("biz", "guid", "assist-user");
    QGlobalFunc::AssistLeaveGroup("grp-en");
    ZEL_COMPARE_CALLS("CZelAssistantHelper::Leave", 1);
    const QJsonObject o = jsonArg(ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::Leave")));
    QCOMPARE(o.value(QStringLiteral("customerId")).toInt(), 90001);
    // Leaving sends this fixed text as the nick name, while joining sends the user's name.
    QCOMPARE(o.value(QStringLiteral("nickName")).toString(), QStringLiteral("winPC"));
    const QJsonArray groups = o.value(QStringLiteral("groups")).toArray();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.at(0).toObject().value(QStringLiteral("groupId")).toString(), QStringLiteral("grp-en"));
    QCOMPARE(groups.at(0).toObject().value(QStringLiteral("userId")).toString(), QStringLiteral("assist-user"));
}

void QGlobalFuncMeeting::assistLeaveGroupEmptyOnlyLogs()
{
    TestSupport::ScopedUserData data;
    LogCapture capture;
    QGlobalFunc::AssistLeaveGroup(std::string());
    // An empty group id has to stop the helper before any assistant call, the token request
    // included.
    QCOMPARE(TestSupport::callNames(QStringLiteral("CZelAssistantHelper::")), QStringList());
    QVERIFY(!capture.lines().filter(QStringLiteral("AssistLeaveGroup")).isEmpty());
}

void QGlobalFuncMeeting::checkLanguageSettings_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("both");
    QTest::addColumn<bool>("hasZh");
    QTest::addColumn<bool>("hasEn");
    // The trailing number is the second argument of join, 2 for the Chinese group and 3 for the
    // English one. The order of entries counts as well: the Chinese group is handled first.
    QTest::addColumn<QStringList>("expected");   // "join:<group>:<kind>" or "leave:<group>"
    const QString joinZh = QStringLiteral("join:zh-grp:2");
    const QString joinEn = QStringLiteral("join:en-grp:3");
    const QString leaveZh = QStringLiteral("leave:zh-grp");
    const QString leaveEn = QStringLiteral("leave:en-grp");
    QTest::newRow("Chinese source") << 0 << false << true << true << QStringList{joinZh, leaveEn};
    QTest::newRow("English source") << 1 << false << true << true << QStringList{leaveZh, joinEn};
    // The source language is English here, yet both groups are joined: with both languages open,
    // the source no longer decides.
    QTest::newRow("both languages") << 1 << true << true << true << QStringList{joinZh, joinEn};
    QTest::newRow("no groups") << 0 << true << false << false << QStringList();
    // A group without an id is skipped. The source is Chinese, so the Chinese group would be
    // joined, but only the leave for the English one remains.
    QTest::newRow("English group only") << 0 << false << false << true << QStringList{leaveEn};
    QTest::newRow("Chinese group only") << 1 << false << true << false << QStringList{leaveZh};
}

void QGlobalFuncMeeting::checkLanguageSettings()
{
    QFETCH(int, source);
    QFETCH(bool, both);
    QFETCH(bool, hasZh);
    QFETCH(bool, hasEn);
    QFETCH(QStringList, expected);
    TestSupport::ScopedUserData data;
    CZelAssistantHelper* assist = CZelAssistantHelper::GetInstance();
    assist->m_strZhGroupId = hasZh ? "zh-grp" : "";
    assist->m_strEnGroupId = hasEn ? "en-grp" : "";
    CGlobalSubtitleData::iSrcLanguageType = source;
    CGlobalSubtitleData::bOpenDulLanguage = both;
    // The flag is cleared first so that the check after the call proves it was set there. The
    // other static values are written for each row too, so no row depends on the one before.
    CGlobalSubtitleData::bCheckLangChange = false;

    QGlobalFunc::CheckLanguageSettings();

    QVERIFY(CGlobalSubtitleData::bCheckLangChange);
    ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateSetTranslateStatus", 1);
    QStringList actual;
    // The journal is walked in call order and other entries, such as token requests, are passed
    // over. The final comparison thus covers which groups were touched, how, and in what sequence.
    for (const ZelSim::Call& c : ZelSim::journal()) {
        if (c.name == QLatin1String("CZelAssistantHelper::join")) {
            const QJsonObject o = jsonArg(c);
            actual << QStringLiteral("join:%1:%2")
                          .arg(o.value(QStringLiteral("groups")).toArray().at(0).toObject().value(
                                   QStringLiteral("groupId")).toString())
                          .arg(c.args.value(1).toInt());
        } else if (c.name == QLatin1String("CZelAssistantHelper::Leave")) {
            const QJsonObject o = jsonArg(c);
            actual << QStringLiteral("leave:%1").arg(o.value(QStringLiteral("groups")).toArray().at(0).toObject().value(
                          QStringLiteral("groupId")).toString());
        }
    }
    QCOMPARE(actual, expected);
}

void QGlobalFuncMeeting::reconnectAudio_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("localTile");
    QTest::newRow("link up") << true << true;
    QTest::newRow("link down: reconnection still scheduled") << false << true;
    QTest::newRow("no local tile") << true << false;
}

void QGlobalFuncMeeting::reconnectAudio()
{
    QFETCH(bool, connected);
    QFETCH(bool, localTile);
    TestSupport::ScopedUserData data;
    QGlobalData& hub = QGlobalData::Instance();
    // The tile below lives on this function's stack while the hub outlives the test, so the
    // earlier pointer is kept to be put back at the end.
    CVideoCtrl* previous = hub.m_pLocalVideoCtrl;
    CVideoCtrl tile;
    tile.SetNickName(QStringLiteral("本地用户"));
    hub.m_pLocalVideoCtrl = localTile ? &tile : nullptr;
    CZelAssistantHelper::GetInstance()->m_bAudioConnected = connected;

    QGlobalFunc::ReconnectAudioNmai();

    // A disconnect is sent only if the link was up. The connection is made again in either case.
    ZEL_COMPARE_CALLS("CZelAssistantHelper::DisconnectAudio", connected ? 1 : 0);
    ZEL_COMPARE_CALLS("CZelAssistantHelper::ConnectAudio", 0);   // not before the delay
    // The delayed call needs a running event loop, which QTRY_COMPARE provides while it waits.
    // That is why the count could still be checked as 0 just before.
    QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelAssistantHelper::ConnectAudio")), 1);
    QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::ConnectAudio")).args.value(0).toString(),
             QString());
    const QStringList order = TestSupport::callNames(QStringLiteral("CZelAssistantHelper::"));
    if (localTile) {
        // Only the last two calls are compared, because a DisconnectAudio comes first when the
        // link was up. The nick name must be set directly before the connection is opened.
        QCOMPARE(order.mid(order.size() - 2),
                 (QStringList{QStringLiteral("CZelAssistantHelper::SetNickName"),
                              QStringLiteral("CZelAssistantHelper::ConnectAudio")}));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAssistantHelper::SetNickName")).args.value(0).toString(),
                 QStringLiteral("本地用户"));
    } else {
        // Without a local tile there is no name to take, so none is sent, but the connection is
        // still opened.
        ZEL_COMPARE_CALLS("CZelAssistantHelper::SetNickName", 0);
    }
    hub.m_pLocalVideoCtrl = previous;
}

// ---- Proxy ----------------------------------------------------------------------

void QGlobalFuncMeeting::networkProxy_data()
{
    QTest::addColumn<QByteArray>("httpsProxy");
    QTest::addColumn<bool>("expected");
    QTest::newRow("no proxy") << QByteArray() << false;
    QTest::newRow("proxy set") << QByteArray("http://proxy.internal:3128") << true;
}

void QGlobalFuncMeeting::networkProxy()
{
    QFETCH(QByteArray, httpsProxy);
    QFETCH(bool, expected);
    // The variables are handled in both spellings, together with the catch-all and exception
    // lists, so that settings of the machine running the tests cannot change the result.
    const QList<QByteArray> names = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                                     "ALL_PROXY", "no_proxy", "NO_PROXY"};
    QMap<QByteArray, QByteArray> saved;
    for (const QByteArray& n : names) {
        // Only variables that were set are remembered. One that was unset therefore stays unset
        // afterwards and does not come back as an empty value.
        if (qEnvironmentVariableIsSet(n.constData()))
            saved.insert(n, qgetenv(n.constData()));
        qunsetenv(n.constData());
    }
    if (!httpsProxy.isEmpty()) {
        qputenv("http_proxy", httpsProxy);
        qputenv("https_proxy", httpsProxy);
    }
    LogCapture capture;
    const bool used = QGlobalFunc::IsUseNetworkProxy();
    // The environment is restored before the first check, because a failing QCOMPARE returns at
    // once and would leave the changed variables to later tests.
    for (const QByteArray& n : names)
        qunsetenv(n.constData());
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        qputenv(it.key().constData(), it.value());

    QCOMPARE(used, expected);
    if (expected)
        QVERIFY(!capture.lines().filter(QStringLiteral("[APP]proxy hostName: proxy.internal ,port: 3128")).isEmpty());
}

// ---- Upgrade chores -------------------------------------------------------------

void QGlobalFuncMeeting::saveIgnoreInstallTime()
{
    TestSupport::ScopedUserData data;
    // The flag starts as false so that the check below proves the call set it. It is shared by the
    // whole process and is reset at the end for the same reason.
    NorvaneAppManager::s_bInstallNextTime = false;
    QGlobalFunc::SaveIgnoreInstalTime();
    // The file is read once without polling, so the date has to be stored by the time the call
    // returns.
    QCOMPARE(iniValue(data.path() + QStringLiteral("/user_data/sys_ver.ini"),
                      QStringLiteral("update/ignore_install_time")),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(NorvaneAppManager::s_bInstallNextTime);
    NorvaneAppManager::s_bInstallNextTime = false;
}

void QGlobalFuncMeeting::clearUploadPkg()
{
    TestSupport::ScopedUserData data;
    // A user-data path with characters a shell would act on.
    const QString userData = data.path() + QStringLiteral("/App Data/o'neil $HOME;x");
    const QString upgrades = userData + QStringLiteral("/upgrades");
    QVERIFY(QDir().mkpath(upgrades + QStringLiteral("/pkg dir/inner")));
    // The result is true only if the file could be created and its one byte written, so a failed
    // set-up stops the test before the clean-up is judged.
    const auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    QVERIFY(touch(upgrades + QStringLiteral("/QZelMeeting 2.0.pkg")));
    QVERIFY(touch(upgrades + QStringLiteral("/pkg dir/inner/file")));
    // A name with a leading dot is not matched by the shell pattern * that the logged command ends
    // in, so this file is expected to survive.
    QVERIFY(touch(upgrades + QStringLiteral("/.keep")));
    const QString outside = data.path() + QStringLiteral("/outside.txt");
    QVERIFY(touch(outside));
    // The link itself has to go while the file it points to stays, which is checked through
    // outside.txt below.
    QVERIFY(QFile::link(outside, upgrades + QStringLiteral("/link")));
    // The target of this link does not exist. QFile::exists() is false for such a link, so a
    // clean-up that asks it first would leave the link behind.
    QVERIFY(QFile::link(data.path() + QStringLiteral("/gone"), upgrades + QStringLiteral("/dangling")));
    QVERIFY(touch(userData + QStringLiteral("/neighbour")));

    qputenv("ZELMEETING_USER_DATA_DIR", userData.toLocal8Bit());
    LogCapture capture;
    QGlobalFunc::ClearUploadPkg();
    // The variable goes back to the scoped folder right after the call, before any check can leave
    // the function.
    qputenv("ZELMEETING_USER_DATA_DIR", data.path().toLocal8Bit());

    QDir dir(upgrades);
    QVERIFY(dir.exists());
    // Hidden is needed to see .keep, and System to have a link without a target listed. Without
    // these flags leftovers could go unnoticed.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral(".keep")});
    QVERIFY(QFile::exists(outside));
    QVERIFY(QFile::exists(userData + QStringLiteral("/neighbour")));
    QVERIFY(!capture.lines().filter(QStringLiteral("ClearUploadPkg, qstrCMD: rm -rf ")).isEmpty());
    // This looks at the logged text only, where the blanks carry a backslash and the quote, dollar
    // sign and semicolon stand as they are. What was really removed is shown by the checks on the
    // disk above.
    QVERIFY(!capture.lines().filter(QStringLiteral("App\\ Data/o'neil\\ $HOME;x/upgrades/*")).isEmpty());
}

ZEL_TEST_MAIN(QGlobalFuncMeeting)
#include "tst_funcmeeting.moc"
