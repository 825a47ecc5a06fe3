// The "report" group of the version file and the start report.
#include "TestSupport.h"

#include "CGlobal.h"
#include "Controller/MeetingController.h"
#include "Controller/ReportIniWriter.h"
#include "ZelMeetingDLL.h"

#include <QFile>
#include <QMutex>
#include <QSettings>

#include <memory>

namespace {

// Guards g_logLines, because Qt calls the message handler on whichever thread logs, including the
// one that writes the report.
QMutex g_logMutex;
QStringList g_logLines;
QtMessageHandler g_previousHandler = nullptr;

// Keeps a copy of each message and passes it on to the handler that was active before. The inner
// block releases the lock first, so the earlier handler does not run while g_logMutex is held.
void captureHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_logLines << msg;
    }
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

} // namespace

class TestReportRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void writesEveryKey_data();
    void writesEveryKey();
    void syncKeysFollowTableOrder();
    void joinRewritesMeetingId();
    void startReportAfterDelay();
    void secretsNeverWritten();
    void currentJoinAccessors();

private:
    QString iniPath() const { return m_data->path() + QStringLiteral("/user_data/sys_ver.ini"); }
    void logIn(bool bLoggedIn);
    QMap<QString, QString> readReportGroup() const;

    // Held by pointer so that its life can be set exactly: created in initTestCase() before the
    // controller is first asked for, and released in cleanupTestCase() after the writer is idle.
    // All tests share this one folder.
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

void TestReportRecords::initTestCase()
{
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    MeetingController::Instance();
    QVERIFY(ZelSim::settle());
}

void TestReportRecords::cleanupTestCase()
{
    // The writer must have finished before m_data goes, or it would still be writing into a folder
    // that is being removed.
    QVERIFY(ReportIniWriter::waitIdle());
    ZelSim::settle();
    m_data.reset();
}

void TestReportRecords::init()
{
    // Each test and each data row starts without a version file, so the key counts of 11 and 1
    // cover just what that run wrote.
    QFile::remove(iniPath());
    // Calls left from an earlier test would otherwise spoil the call counts and the key order.
    ZelSim::clearJournal();
}

void TestReportRecords::cleanup()
{
    // No writer may outlive its test and write into the next one.
    QVERIFY(ReportIniWriter::waitIdle());
    // CGlobal lives on between tests, so a room number or password set by one test would carry
    // over to the next.
    CGlobal::Instance().m_strCurRoomID.clear();
    CGlobal::Instance().m_qstrMeetingPwd.clear();
}

// Brings the account into the wanted state and does nothing when it is there already. Result 0
// logs in and 10 leaves the account logged out; settle() lets the change arrive before the final
// check.
void TestReportRecords::logIn(bool bLoggedIn)
{
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    if (account->IsUserLogon() != bLoggedIn) {
        account->ProcessLogin(bLoggedIn ? 0 : 10);
        QVERIFY(ZelSim::settle());
    }
    QCOMPARE(account->IsUserLogon(), bLoggedIn);
}

QMap<QString, QString> TestReportRecords::readReportGroup() const
{
    QMap<QString, QString> values;
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("report"));
    // childKeys() returns names relative to the group, so the prefix is put back to match the full
    // key names used in the tables.
    for (const QString& key : ini.childKeys())
        values.insert(QStringLiteral("report/") + key, ini.value(key).toString());
    return values;
}

void TestReportRecords::writesEveryKey_data()
{
    QTest::addColumn<bool>("bLoggedIn");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString system = CGlobal::Instance().GetSystemName(false);
    for (bool in : {false, true}) {
        const char* tag = in ? "in" : "out";
        // Adds one row per key and login state, tagged for example "in report/roomid". With 11
        // keys and two states the table has 22 rows.
        auto row = [&](const char* key, const QString& value) {
            QTest::addRow("%s %s", tag, key) << in << QString::fromLatin1(key) << value;
        };
        row("report/deviceid", QStringLiteral("linux-desktop"));
        row("report/devicetype", QStringLiteral("7"));
        row("report/devicemsg", system);
        row("report/version", QStringLiteral("1.0.0"));
        row("report/versioncode", QStringLiteral("10000"));
        // Logged out, the customer and subscriber ids are written as -1, while the meeting user id
        // below is written as an empty text.
        row("report/customerid", in ? QStringLiteral("90001") : QStringLiteral("-1"));
        row("report/subscriberid", in ? QStringLiteral("sub-u10001") : QStringLiteral("-1"));
        row("report/meetinguserid", in ? QStringLiteral("u10001") : QString());
        row("report/meetingid", QStringLiteral("100000001"));
        // The personal room number of whoever is logged in, asked at write time.
        row("report/roomid", QStringLiteral("<room>"));
        row("report/compid", QStringLiteral("1"));
    }
}

void TestReportRecords::writesEveryKey()
{
    QFETCH(bool, bLoggedIn);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // Login comes first because the ids and the personal room number are read from the account.
    // The device type and room number set next are the ones the table expects: 7 and 100000001.
    logIn(bLoggedIn);
    CGlobal::Instance().SetDeviceType(7);
    CGlobal::Instance().m_strCurRoomID = "100000001";
    if (expected == QLatin1String("<room>")) {
        // The personal room number can only be looked up once the login state is set, so the table
        // carries a marker that is replaced here. It must be empty exactly when logged out.
        expected = QString::fromStdString(CZelSignalHelper::GetInstance()->GetUserRoomID());
        QCOMPARE(expected.isEmpty(), !bLoggedIn);
    }

    MeetingController::Instance()->WriteReportlogInfo();
    // Part of the report is written by a separate thread, so the file is complete only after this
    // wait.
    QVERIFY(ReportIniWriter::waitIdle());

    const QMap<QString, QString> values = readReportGroup();
    QCOMPARE(values.size(), 11);
    QVERIFY2(values.contains(key), qPrintable(key));
    QCOMPARE(values.value(key), expected);

    // The settings object reads back the same text.
    QString viaSettings;
    CGlobal::Instance().GetSettingStr(viaSettings, ReportIniWriter::versionFile(), key, QStringLiteral("<none>"));
    QCOMPARE(viaSettings, values.value(key));
}

void TestReportRecords::syncKeysFollowTableOrder()
{
    logIn(true);
    MeetingController::Instance()->WriteReportlogInfo();
    QVERIFY(ReportIniWriter::waitIdle());

    QStringList keys;
    // In the recorded SaveSetting calls, argument 0 is the file and argument 1 the key.
    for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("CGlobal::SaveSetting")))
        keys << call.args.value(1).toString();
    QCOMPARE(keys.size(), 11);
    const QStringList expectedFirst{QStringLiteral("report/deviceid"),   QStringLiteral("report/devicetype"),
                                    QStringLiteral("report/devicemsg"),  QStringLiteral("report/version"),
                                    QStringLiteral("report/versioncode"), QStringLiteral("report/customerid"),
                                    QStringLiteral("report/subscriberid"), QStringLiteral("report/meetinguserid")};
    // Only the first eight keys have a fixed order. Of the other three, the meeting id may come at
    // any point after them; just room before company is required.
    QCOMPARE(keys.mid(0, 8), expectedFirst);
    // The thread writes room then company.
    QVERIFY(keys.indexOf(QStringLiteral("report/roomid")) < keys.indexOf(QStringLiteral("report/compid")));
    for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("CGlobal::SaveSetting")))
        QCOMPARE(call.args.value(0).toString(), QStringLiteral("/user_data/sys_ver.ini"));
}

void TestReportRecords::joinRewritesMeetingId()
{
    for (const char* number : {"100000001", "100000002"}) {
        CGlobal::Instance().m_strCurRoomID = number;
        MeetingController::Instance()->WriteMeetingid2Ini();
        // The write happens in the background, so the file is polled. Waiting for each number
        // before setting the next shows that the second one replaces the first.
        QTRY_COMPARE(readReportGroup().value(QStringLiteral("report/meetingid")), QString::fromLatin1(number));
    }
    QVERIFY(ReportIniWriter::waitIdle());
    // A join touches the meeting id alone; the other ten keys must not appear.
    QCOMPARE(readReportGroup().size(), 1);
}

void TestReportRecords::startReportAfterDelay()
{
    // Also a check: the test fails if this exact message is not logged.
    QTest::ignoreMessage(QtInfoMsg, "[APP]ReportAppStartEvent");
    MeetingController::Instance()->ReportAppStartEvent();
    // Not at once: a second later, on the controller's timer.
    ZEL_COMPARE_CALLS("CZelLogReportHelper::ReportStartApp", 0);
    QTRY_COMPARE_WITH_TIMEOUT(ZelSim::callCount(QStringLiteral("CZelLogReportHelper::ReportStartApp")), 1, TestWaits::kHangMs);
}

void TestReportRecords::secretsNeverWritten()
{
    const QString password = QStringLiteral("Zx9-pwd-secret");
    logIn(true);
    CGlobal::Instance().m_qstrMeetingPwd = password;
    CGlobal::Instance().m_strCurRoomID = "100000002";

    g_logLines.clear();
    g_previousHandler = qInstallMessageHandler(captureHandler);
    MeetingController::Instance()->ReportAppStartEvent();
    MeetingController::Instance()->WriteReportlogInfo();
    // The wait comes before the old handler is restored, so messages from the writer thread are
    // captured as well.
    QVERIFY(ReportIniWriter::waitIdle());
    qInstallMessageHandler(g_previousHandler);

    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Proves that the report really was written; otherwise the absence of the secrets would also
    // hold for an empty file.
    QVERIFY(content.contains("100000002"));
    for (const QByteArray& secret : {password.toUtf8(), QByteArray("demo1234")}) {
        QVERIFY2(!content.contains(secret), secret.constData());
        QMutexLocker lock(&g_logMutex);
        for (const QString& line : qAsConst(g_logLines))
            QVERIFY2(!line.contains(QString::fromUtf8(secret)), qPrintable(line));
    }
}

void TestReportRecords::currentJoinAccessors()
{
    MeetingController* controller = MeetingController::Instance();
    QVERIFY(!controller->GetActiveMeetingDialog());
    QVERIFY(!controller->IsJoinByShareCode());
    QVERIFY(controller->UpFileAppExists());
    controller->KillUpLoadLogFileApp();
    controller->StartUpLoadLogFileApp();
    controller->StartUpDxdiagApp();
    // Taken as a starting value because the counter belongs to the shared controller and may
    // already have advanced; each slTimer() call must add exactly one.
    const int before = controller->TimerCount();
    controller->slTimer();
    controller->slTimer();
    QCOMPARE(controller->TimerCount(), before + 2);
    // The do-nothing operations ask nothing of the library.
    QCOMPARE(ZelSim::journal().size(), 0);
}

ZEL_TEST_MAIN(TestReportRecords)
#include "tst_reportrecords.moc"
