// The SDK worker: every request of the hub runs on the worker's own thread,
// in order, and is answered with its hub signal; zipped logs are sent and
// deleted; the scripts beside the executable get their arguments as a list.
#include "TestSupport.h"

#include "Common/PinYinTable.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"
#include "ThreadUploadLog.h"

#include "CGlobal.h"
#include "ZelMeetingTypes.h"
#include "ZelSignalHelper.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// A message together with the thread that logged it, which is how the tests tell where a piece of
// work ran.
struct LogLine {
    QThread* thread;
    QString text;
};

// Guards s_log, since the main thread, the worker and the zip threads may all log at the same
// time.
QMutex s_logMutex;
QList<LogLine> s_log;
QtMessageHandler s_previousHandler = nullptr;

// Runs on whichever thread logs. The lock ends before the message is passed on, so slow output in
// the previous handler does not hold up the readers of s_log.
void captureHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    {
        QMutexLocker lock(&s_logMutex);
        s_log << LogLine{QThread::currentThread(), msg};
    }
    if (s_previousHandler)
        s_previousHandler(type, context, msg);
}

// Returns copies, so the caller can look through them without the lock while other threads go on
// logging. The prefix must match from the first character of the message.
QList<LogLine> logLines(const QString& prefix)
{
    QMutexLocker lock(&s_logMutex);
    QList<LogLine> out;
    for (const LogLine& line : s_log)
        if (line.text.startsWith(prefix))
            out << line;
    return out;
}

void clearLog()
{
    QMutexLocker lock(&s_logMutex);
    s_log.clear();
}

// Stand-ins for the scripts beside the executable: each writes its arguments,
// one a line, to $ZELTEST_SCRIPT_OUT/<name>.args once it is done.
const char kRecordingScript[] =
    "#!/bin/sh\n"
    "sleep \"${ZELTEST_SCRIPT_SLEEP:-0}\"\n"
    "out=\"$ZELTEST_SCRIPT_OUT/%1.args\"\n"
    "printf '%s\\n' \"$@\" > \"$out.tmp\"\n"
    "%2"
    "mv \"$out.tmp\" \"$out\"\n";

// The names removeScripts() clears away; a test that installs a further script has to add it here,
// or the script stays beside the executable.
const QStringList kScripts{"getMacLog.sh", "zipLog.sh", "resetSysConf.sh", "resetScreenAuth.sh"};

QString scriptPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// The worker's line about the collection script (the zip thread logs its own).
QString collectionLogPrefix()
{
    return QStringLiteral("[APP]program: ") + scriptPath(QStringLiteral("getMacLog.sh"));
}

QString zipStepLogPrefix()
{
    return QStringLiteral("[APP]program: ") + scriptPath(QStringLiteral("zipLog.sh"));
}

// Makes the collection script write its pid, then hang until the test
// creates $ZELTEST_SCRIPT_OUT/release.
const char kHoldUntilReleased[] =
    "echo $$ > \"$ZELTEST_SCRIPT_OUT/pid\"\n"
    "while [ ! -e \"$ZELTEST_SCRIPT_OUT/release\" ]; do sleep 0.05; done\n";

bool installScript(const QString& name, const QString& extra = {})
{
    QFile file(scriptPath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Both markers are filled in one pass, so a percent sign inside the extra text is not taken
    // for a marker. The %s of printf is left alone because it is not a numbered marker.
    file.write(QString::fromLatin1(kRecordingScript).arg(name, extra).toUtf8());
    file.close();
    // Without the execute permission the script could not be started as a program.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A script that is not there is passed over, so this can run whatever a test has installed.
void removeScripts()
{
    for (const QString& name : kScripts)
        QFile::remove(scriptPath(name));
}

// A file that cannot be opened gives the single line "<missing>", which makes a failed comparison
// easy to read. The last newline leaves an empty piece that is dropped: "a\n" splits into "a" and
// "" and returns just "a". An empty argument still shows up as one empty line.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Creates the file or replaces its content, and reports failure when fewer bytes were accepted
// than given. The folder has to exist already.
bool touch(const QString& path, const QByteArray& content = "zip")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Most tests share one running worker. They emit a hub signal, wait with drain() or workerIdle(),
// and then read the result from the simulation's journal, the captured log, the hub's answers or
// the files that the scripts left behind.
class TstThreadCallSignalSDK : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Made anew for each test and each row, so an .args, pid or release file of an earlier test
    // cannot be mistaken for a new one.
    std::unique_ptr<QTemporaryDir> m_scriptOut;
    // Also reachable through the hub, but deleted by cleanupTestCase(), which clears the hub's
    // pointer too.
    ThreadCallSignalSDK* m_worker = nullptr;

    QGlobalData& hub() { return QGlobalData::Instance(); }

    // Returns once the worker has handled everything queued before.
    static void drain(ThreadCallSignalSDK* worker)
    {
        // The empty function queues up behind the earlier requests, and the call returns once it
        // has run. The worker must be running and the caller must be on another thread, otherwise
        // this would wait forever.
        QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
        // Answers posted to the main thread arrive too.
        QCoreApplication::sendPostedEvents();
    }
    void drain() { drain(m_worker); }

    // No log request and no zip between two send attempts left on the worker.
    bool workerIdle()
    {
        // The lambda may write to this local because the blocking call does not return before it
        // has run.
        bool idle = false;
        ThreadCallSignalSDK* worker = m_worker;
        QMetaObject::invokeMethod(
            worker,
            [worker, &idle] {
                // Read on the worker, where the timer lives. A missing timer counts as no retry
                // waiting, the same as a stopped one.
                const QTimer* retry = worker->uploadRetryTimer();
                idle = worker->pendingLogRequests() == 0 && !(retry && retry->isActive());
            },
            Qt::BlockingQueuedConnection);
        return idle;
    }

    // Gives 0 while the file is missing or still empty, so polling for a value above 0 also covers
    // the moment between the shell creating the file and writing to it.
    int scriptPid() const
    {
        QFile file(m_scriptOut->filePath(QStringLiteral("pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }
    // A script held by kHoldUntilReleased looks for this file about every 0.05 seconds. For a test
    // without such a script the file has no effect.
    void releaseScript() const { QVERIFY(touch(m_scriptOut->filePath(QStringLiteral("release")))); }

    // Worked out on each call from the current user data path, so a test that switches the path
    // has to mind when it calls this.
    QString uploadDir() const { return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/uploadfile"); }
    QString scriptArgs(const QString& script) const { return m_scriptOut->filePath(script + QStringLiteral(".args")); }

    // Keeps the worker busy until the returned function is called.
    std::function<void()> holdWorker()
    {
        // Shared ownership, because the function queued to the worker and the function returned to
        // the caller both use the semaphores after holdWorker() has returned.
        auto entered = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(m_worker, [entered, release] {
            entered->release();
            release->acquire();
        });
        // Waits until the worker is really inside the function, so whatever is emitted afterwards
        // queues up behind it.
        entered->acquire();
        // The caller has to call this before drain(), which would otherwise wait for a worker that
        // is itself waiting.
        return [release] { release->release(); };
    }

private slots:
    void initTestCase()
    {
        // Installed before the worker starts, so its first messages are captured as well.
        s_previousHandler = qInstallMessageHandler(captureHandler);
        // Clears scripts that an interrupted run may have left, because some tests depend on a
        // script being absent.
        removeScripts();
        // The hub's worker without the upload timer: every upload check of
        // these tests is asked for explicitly.
        CGlobal::m_startType = 1;
        QGlobalData& h = hub();
        if (!h.m_pThreadCallSignalSDK) {
            // Made the way the hub makes it.
            h.m_pThreadCallSignalSDK = new ThreadCallSignalSDK();
            h.m_pThreadCallSignalSDK->start(QThread::InheritPriority);
        }
        // The start type is needed only while the worker is constructed; the tests themselves
        // begin with 0, the normal start.
        CGlobal::m_startType = 0;
        m_worker = h.m_pThreadCallSignalSDK;
        QVERIFY(m_worker->uploadTimer() == nullptr);
        // Failed sends are retried at once; the spacing has a test of its own.
        ThreadCallSignalSDK::SetUploadRetryInterval(0);
    }

    void cleanupTestCase()
    {
        // The worker stops cleanly: its thread ends and the object goes.
        m_worker->quit();
        // The wait is bounded, so a stuck worker shows as a failed test and not as a hanging run.
        // The object is deleted only after its thread has ended.
        QVERIFY(m_worker->wait(10000));
        delete m_worker;
        hub().m_pThreadCallSignalSDK = nullptr;
        m_worker = nullptr;
        ThreadCallSignalSDK::SetUploadRetryInterval(ThreadCallSignalSDK::kUploadRetryIntervalMs);
        // Put back last, after the worker's thread is gone, so the worker's closing messages still
        // pass through the capture.
        qInstallMessageHandler(s_previousHandler);
    }

    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        m_scriptOut = std::make_unique<QTemporaryDir>();
        // A child process inherits the environment as it is when it starts, so the worker's
        // scripts see this value although the worker has been running for longer.
        qputenv("ZELTEST_SCRIPT_OUT", m_scriptOut->path().toLocal8Bit());
        qunsetenv("ZELTEST_SCRIPT_SLEEP");
        clearLog();
    }

    // The order counts. First whatever could hold the worker up is let go, then the worker and the
    // zip threads are waited for, and only then do the scripts and the user data disappear beneath
    // them.
    void cleanup()
    {
        releaseScript();
        // A send left waiting by a failed test is retried at once.
        ThreadCallSignalSDK::SetUploadRetryInterval(0);
        ThreadCallSignalSDK* worker = m_worker;
        // Handed to the worker because a QTimer may only be started from the thread it lives in.
        QMetaObject::invokeMethod(worker, [worker] {
            if (QTimer* retry = worker->uploadRetryTimer(); retry && retry->isActive())
                retry->start(0);
        });
        QTRY_VERIFY_WITH_TIMEOUT(workerIdle(), TestWaits::kHangMs);
        // An idle worker does not mean that the zip threads are done; they run on their own and
        // are counted separately.
        QTRY_COMPARE_WITH_TIMEOUT(ThreadUploadLog::instanceCount(), 0, TestWaits::kHangMs);
        ThreadCallSignalSDK::SetLogScriptTimeout(ThreadCallSignalSDK::kLogScriptTimeoutMs);
        drain();
        removeScripts();
        m_data.reset();
        // Set back here too, so a start type changed by a test that failed halfway does not reach
        // the next one.
        CGlobal::m_startType = 0;
    }

    // A QThread object normally lives in the thread that created it. This one must live in the
    // thread it runs, otherwise queued requests would be handled on the main thread, and drain()
    // and holdWorker() would lose their meaning.
    void runsItsOwnThread()
    {
        QVERIFY(m_worker->isRunning());
        QCOMPARE(m_worker->thread(), static_cast<QThread*>(m_worker));
        QVERIFY(m_worker != QThread::currentThread());
    }

    // Every request is queued to the worker: nothing happens while the
    // worker is busy, and it happens on the worker once it is free.
    void requestsRunOnTheWorker_data()
    {
        // The number selects the signal in the switch of the test. An empty call or logPrefix
        // means that the row has no such trace to check; rows 6 to 8 are also recognised by their
        // widget update.
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("logPrefix");
        QTest::newRow("contacts") << 0 << "CZelSignalHelper::NewMeetingApi_GetContactsInfo" << "onGetContackList, theadid:";
        QTest::newRow("upload check") << 1 << "MeetingApi_UploadLogFile" << "[APP]日志上传成功2, zipFile:";
        QTest::newRow("keep awake") << 2 << "PlatformOperateMac::PreventOSXSleep" << QString();
        QTest::newRow("log collection") << 3 << QString() << collectionLogPrefix();
        QTest::newRow("reset permissions") << 4 << QString() << "[APP]slogResetSystemAuth program:";
        QTest::newRow("pinyin") << 5 << QString() << "[APP]inti pinyin map size:";
        QTest::newRow("attendee order") << 6 << QString() << "[APP]UpdateUserVectorSort m_vecAttendee size:";
        QTest::newRow("attendee search") << 7 << QString() << QString();
        QTest::newRow("microphone-on search") << 8 << QString() << QString();
    }

    void requestsRunOnTheWorker()
    {
        QFETCH(int, request);
        QFETCH(QString, call);
        QFETCH(QString, logPrefix);
        QVERIFY(QDir().mkpath(uploadDir()));
        // Gives the upload check of row 1 a zip to send.
        QVERIFY(touch(uploadDir() + QStringLiteral("/a.zip")));
        const QString savedPinYin = QGlobalData::s_qstrPinYin;
        // A table text with a single entry for the pinyin row. The text is a static shared by all
        // tests, so the old one is saved and put back.
        QGlobalData::s_qstrPinYin = QStringLiteral("{\"一\":\"yi1\"}");
        QList<QThread*> widgetUpdates;
        // A direct connection runs the lambda on the emitting thread, so it records who emitted.
        // With a queued one it would record the main thread each time.
        const auto c = connect(&hub(), &QGlobalData::sigUpdateAttendeeWidget, this,
                               [&widgetUpdates] { widgetUpdates << QThread::currentThread(); }, Qt::DirectConnection);
        ZelSim::clearJournal();

        auto release = holdWorker();
        switch (request) {
        case 0: emit hub().sigSDKThreadReqGetContactList(); break;
        case 1: emit hub().sigCheckUploadLogFile(); break;
        case 2: emit hub().sigUnSleepMac(true); break;
        case 3: emit hub().sigThreadUploadLog(QStringLiteral("r.zip")); break;
        case 4: emit hub().sigResetSystemAuth(); break;
        case 5: emit hub().sigInitPinYinMap(); break;
        case 6: emit hub().sigUpdateVectorSort(); break;
        case 7: emit hub().sigSearchAttendeeListByText(QStringLiteral("x")); break;
        case 8: emit hub().sigSearchAttendeeMicOnListByText(QStringLiteral("x")); break;
        }
        // Gives anything wrongly delivered to the main thread the chance to run before the checks
        // that nothing has happened yet.
        QCoreApplication::processEvents();
        QCOMPARE(widgetUpdates.size(), 0);
        if (!call.isEmpty())
            QCOMPARE(ZelSim::callCount(call), 0);
        if (!logPrefix.isEmpty())
            QVERIFY(logLines(logPrefix).isEmpty());

        release();
        drain();
        disconnect(c);
        // Restored only after drain(), since the worker reads the text while it handles the pinyin
        // request.
        QGlobalData::s_qstrPinYin = savedPinYin;
        // Requests 6, 7 and 8 each update the attendee widget exactly once, from the worker; the
        // others must not touch it.
        if (request >= 6)
            QCOMPARE(widgetUpdates, QList<QThread*>{m_worker});
        else
            QCOMPARE(widgetUpdates.size(), 0);
        if (!call.isEmpty())
            QCOMPARE(ZelSim::callCount(call), 1);
        if (!logPrefix.isEmpty()) {
            const QList<LogLine> lines = logLines(logPrefix);
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.first().thread, static_cast<QThread*>(m_worker));
        }
    }

    void requestsRunInArrivalOrder()
    {
        ZelSim::clearJournal();
        auto release = holdWorker();
        emit hub().sigUnSleepMac(true);
        emit hub().sigSDKThreadReqGetContactList();
        emit hub().sigUnSleepMac(false);
        release();
        drain();
        // The release stands last although the contacts were asked for second: the answer is
        // posted to the main thread, and drain() delivers it there only after the worker has run
        // all three requests.
        QCOMPARE(TestSupport::callNames(), (QStringList{"PlatformOperateMac::PreventOSXSleep",
                                                        "CZelSignalHelper::NewMeetingApi_GetContactsInfo",
                                                        "PlatformOperateMac::PreventOSXSleep",
                                                        "MeetingApi_ReleaseContactsInfo"}));
        const QList<ZelSim::Call> sleeps = ZelSim::calls(QStringLiteral("PlatformOperateMac::PreventOSXSleep"));
        QCOMPARE(sleeps.at(0).args, QVariantList{true});
        QCOMPARE(sleeps.at(1).args, QVariantList{false});
    }

    void contactsGoToTheHubFromTheWorker()
    {
        MeetingContactsInfo* received = nullptr;
        int count = -1;
        QThread* sentOn = nullptr;
        int answers = 0;
        const auto c = connect(&hub(), &QGlobalData::sigSDKThreadRespGetContactList, this,
                               [&](MeetingContactsInfo* p) {
                                   ++answers;
                                   received = p;
                                   // The count is read here, during the direct delivery, because
                                   // the hub gives the record back to the library later. After
                                   // that the test only compares the pointer with null and does
                                   // not look inside.
                                   count = p ? p->count : -1;
                                   sentOn = QThread::currentThread();
                               },
                               Qt::DirectConnection);
        ZelSim::clearJournal();
        emit hub().sigSDKThreadReqGetContactList();
        drain();
        // Disconnected before the locals that the lambda refers to go out of scope.
        disconnect(c);

        QCOMPARE(answers, 1);
        QVERIFY(received != nullptr);
        QCOMPARE(sentOn, static_cast<QThread*>(m_worker));
        QVERIFY(count > 0);
        // The hub takes the record over and gives it back to the library.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("MeetingApi_ReleaseContactsInfo")), 1);
    }

    void contactsWithoutAnswer_data()
    {
        QTest::addColumn<int>("contactsState");
        QTest::addColumn<int>("scriptedResult");
        QTest::addColumn<bool>("noAccounts");
        QTest::addColumn<QStringList>("calls");
        // Three ways to end without an answer. State 0 makes no library call at all, a failing
        // request makes the call but has no record to release, and an empty list is released by
        // the worker without being passed on.
        QTest::newRow("state 0: no request") << 0 << 0 << false << QStringList();
        QTest::newRow("request fails") << 1 << 3 << false
                                       << QStringList{"CZelSignalHelper::NewMeetingApi_GetContactsInfo"};
        QTest::newRow("no contacts") << 1 << 0 << true
                                     << QStringList{"CZelSignalHelper::NewMeetingApi_GetContactsInfo",
                                                    "MeetingApi_ReleaseContactsInfo"};
    }

    void contactsWithoutAnswer()
    {
        QFETCH(int, contactsState);
        QFETCH(int, scriptedResult);
        QFETCH(bool, noAccounts);
        QFETCH(QStringList, calls);
        if (noAccounts)
            QVERIFY(ZelSim::loadScenario(R"({"accounts": [], "rooms": []})"));
        CZelSignalHelper::GetInstance()->m_iContactsState = contactsState;
        if (scriptedResult)
            ZelSim::setResult(QStringLiteral("CZelSignalHelper::NewMeetingApi_GetContactsInfo"), scriptedResult);
        QSignalSpy answer(&hub(), &QGlobalData::sigSDKThreadRespGetContactList);
        ZelSim::clearJournal();

        emit hub().sigSDKThreadReqGetContactList();
        drain();
        QCOMPARE(answer.count(), 0);
        QCOMPARE(TestSupport::callNames(), calls);
        // Logged in all three rows, state 0 included, which proves that the request did reach the
        // worker and was turned down there.
        QCOMPARE(logLines(QStringLiteral("onGetContackList, theadid:")).size(), 1);
    }

    // The order and the searches are the hub's; the worker runs them and the
    // panels hear of the result.
    void attendeeOrderAndSearchesReachTheHub()
    {
        QGlobalData& h = hub();
        QVERIFY(h.InitLocalVideoCtrl());
        // Join times and names are chosen so that neither the order of adding nor the join time
        // alone gives the expected order.
        const auto addTile = [&h](const char* id, const char* name, bool mic, int64_t joined) {
            auto* tile = new CVideoCtrl;
            tile->SetUserId(id);
            tile->SetNickName(QString::fromUtf8(name));
            tile->SetIdentity(1);
            tile->SetOpenMic(mic);
            tile->m_llJoinTime = joined;
            QVERIFY(h.AddVideoCtrl(id, tile));
        };
        addTile("u2", "Bob", false, 20);
        addTile("u1", "Alice", true, 10);
        addTile("u3", "Alina", true, 30);

        QSignalSpy widget(&h, &QGlobalData::sigUpdateAttendeeWidget);
        emit h.sigUpdateVectorSort();
        // Matches "Alice" and "Alina" whatever the case of the letters, which gives the two
        // results checked below.
        emit h.sigSearchAttendeeListByText(QStringLiteral("ali"));
        // Matches "Alina" but not "Alice", so of the two tiles with an open microphone only u3 is
        // left.
        emit h.sigSearchAttendeeMicOnListByText(QStringLiteral("NA"));
        drain();
        QCOMPARE(widget.count(), 3);

        QStringList order;
        for (CVideoCtrl* tile : h.GetAttendeeSnapshot().vecAttendee)
            order << (tile == h.GetLocalVideoCtrlPtr() ? QStringLiteral("local") : QString::fromStdString(tile->GetUserID()));
        // The local tile comes first. Then come u1 and u3, whose microphones are on, with join
        // time 10 before 30, and last u2, whose microphone is off although it joined at 20, before
        // u3.
        QCOMPARE(order.join(QLatin1Char(',')), QStringLiteral("local,u1,u3,u2"));
        QVERIFY(h.IsSearchAttendeeList());
        QCOMPARE(h.GetAttendeeSnapshot().vecSearchAttendee.size(), size_t(2));
        QVERIFY(h.IsSearchAttendeeMicOnList());
        QCOMPARE(h.GetAttendeeSnapshot().vecSearchAttendeeOpenMic.size(), size_t(1));
        QCOMPARE(h.GetAttendeeSnapshot().vecSearchAttendeeOpenMic.front()->GetUserID(), std::string("u3"));

        // An empty text ends the search.
        emit h.sigSearchAttendeeListByText(QString());
        drain();
        QVERIFY(!h.IsSearchAttendeeList());
        QVERIFY(h.GetAttendeeSnapshot().vecSearchAttendee.empty());
        // Takes the tiles and the search state out of the hub, which the other tests share.
        h.ResetGlobalData();
    }

    void uploadDeletesTheZip_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("lastLog");
        // A result of 0 ends after one attempt. Both 7 and -1 count as failures and lead to five
        // attempts, after which the zip is deleted unsent and the deletion is logged.
        QTest::newRow("sent") << 0 << 1 << "[APP]日志上传成功2, zipFile:";
        QTest::newRow("five failures") << 7 << 5 << "[APP]删除日志压缩包 qstrFile:";
        QTest::newRow("negative failures") << -1 << 5 << "[APP]删除日志压缩包 qstrFile:";
    }

    void uploadDeletesTheZip()
    {
        QFETCH(int, result);
        QFETCH(int, attempts);
        QFETCH(QString, lastLog);
        QVERIFY(QDir().mkpath(uploadDir()));
        // The space and the characters outside ASCII check that the path reaches the library
        // unchanged.
        const QString zip = uploadDir() + QStringLiteral("/日志 1.zip");
        QVERIFY(touch(zip));
        if (result)
            ZelSim::setResult(QStringLiteral("MeetingApi_UploadLogFile"), result);
        ZelSim::clearJournal();

        emit hub().sigCheckUploadLogFile();
        // One drain() is not enough here, since each retry comes from a timer and the worker may
        // be between two attempts. workerIdle() also takes that timer into account.
        QTRY_VERIFY(workerIdle());
        drain();
        const QList<ZelSim::Call> uploads = ZelSim::calls(QStringLiteral("MeetingApi_UploadLogFile"));
        QCOMPARE(uploads.size(), attempts);
        for (const ZelSim::Call& c : uploads)
            QCOMPARE(c.args, QVariantList{zip});
        QVERIFY(!QFile::exists(zip));
        // Each failed attempt logs its own line, so five failures give five lines and a successful
        // send gives none.
        QCOMPARE(logLines(QStringLiteral("[APP]日志上传失败2, zipFile:")).size(), result ? attempts : 0);
        const QList<LogLine> last = logLines(lastLog);
        QCOMPARE(last.size(), 1);
        QVERIFY2(last.first().text.contains(zip), qPrintable(last.first().text));

        // Gone for good: the next check sends nothing.
        ZelSim::clearJournal();
        emit hub().sigCheckUploadLogFile();
        drain();
        ZEL_COMPARE_CALLS("MeetingApi_UploadLogFile", 0);
    }

    void uploadsOneZipPerCheckByName()
    {
        QVERIFY(QDir().mkpath(uploadDir()));
        // Created out of order on purpose, so that sending by name differs from sending by
        // creation.
        for (const char* name : {"b.zip", "A.zip", "c.txt"})
            QVERIFY(touch(uploadDir() + QLatin1Char('/') + QLatin1String(name)));
        QStringList sent;
        for (int tick = 0; tick < 3; ++tick) {
            ZelSim::clearJournal();
            emit hub().sigCheckUploadLogFile();
            drain();
            for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("MeetingApi_UploadLogFile")))
                sent << QFileInfo(c.args.value(0).toString()).fileName();
            // Checks 0 and 1 send one zip each, and check 2 finds only the text file and sends
            // nothing.
            QCOMPARE(ZelSim::callCount(QStringLiteral("MeetingApi_UploadLogFile")), tick < 2 ? 1 : 0);
        }
        QCOMPARE(sent, (QStringList{"A.zip", "b.zip"}));
        QCOMPARE(QDir(uploadDir()).entryList(QDir::Files), QStringList{"c.txt"});
    }

    void whatCountsAsAZip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<bool>("sent");
        QTest::newRow("zip") << "x.zip" << false << true;
        // The name only has to contain ".zip", not end with it. The match is case-sensitive, as
        // the next row shows.
        QTest::newRow("zip with a further extension") << "x.zip.part" << false << true;
        QTest::newRow("upper case") << "x.ZIP" << false << false;
        QTest::newRow("no dot") << "xzip" << false << false;
        QTest::newRow("folder") << "d.zip" << true << false;
    }

    void whatCountsAsAZip()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDir);
        QFETCH(bool, sent);
        QVERIFY(QDir().mkpath(uploadDir()));
        const QString path = uploadDir() + QLatin1Char('/') + name;
        QVERIFY(isDir ? QDir().mkpath(path) : touch(path));
        ZelSim::clearJournal();

        emit hub().sigCheckUploadLogFile();
        drain();
        ZEL_COMPARE_CALLS("MeetingApi_UploadLogFile", sent ? 1 : 0);
        // A sent zip is deleted and anything else stays, so the file exists exactly when it was
        // not sent.
        QCOMPARE(QFileInfo::exists(path), !sent);
    }

    // Without a zip every check prunes the crash texts of the log folder.
    void noZipPrunesCrashFiles_data()
    {
        QTest::addColumn<QString>("userDataName");
        QTest::addColumn<bool>("withUploadFolder");
        QTest::newRow("empty upload folder") << QString() << true;
        QTest::newRow("no upload folder") << QString() << false;
        // Here the folder path contains ".zip" but the only file is notes.txt. Looking for ".zip"
        // in the whole path would send that file, so the match must be on the file name.
        QTest::newRow("user data path holding .zip") << "data.zip" << true;
    }

    void noZipPrunesCrashFiles()
    {
        QFETCH(QString, userDataName);
        QFETCH(bool, withUploadFolder);
        const QByteArray previous = qgetenv("ZELMEETING_USER_DATA_DIR");
        if (!userDataName.isEmpty()) {
            // Lies inside the scoped user data folder, so the row needs no clean-up of its own.
            const QString dir = QString::fromLocal8Bit(previous) + QLatin1Char('/') + userDataName;
            QVERIFY(QDir().mkpath(dir));
            qputenv("ZELMEETING_USER_DATA_DIR", dir.toLocal8Bit());
        }
        const QString logDir = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(logDir));
        // Four files whose names sort by date. The check must keep the last two and delete those
        // of January 1 and 2.
        for (const char* name : {"2024-01-01.crash", "2024-01-02.crash", "2024-01-03.crash", "2024-01-04.crash"})
            QVERIFY(touch(logDir + QLatin1Char('/') + QLatin1String(name)));
        if (withUploadFolder) {
            QVERIFY(QDir().mkpath(uploadDir()));
            QVERIFY(touch(uploadDir() + QStringLiteral("/notes.txt")));
        }
        ZelSim::clearJournal();

        emit hub().sigCheckUploadLogFile();
        drain();
        // Put back before the checks, so a failing one does not leave the changed path behind.
        qputenv("ZELMEETING_USER_DATA_DIR", previous);
        ZEL_COMPARE_CALLS("MeetingApi_UploadLogFile", 0);
        QCOMPARE(QDir(logDir).entryList(QDir::Files), (QStringList{"2024-01-03.crash", "2024-01-04.crash"}));
        // Reached by way of logDir, because uploadDir() follows the path that has just been put
        // back.
        if (withUploadFolder)
            QVERIFY(QFile::exists(logDir + QStringLiteral("/../uploadfile/notes.txt")));
    }

    // The collection script gets the log folder as one argument, whatever the
    // path holds.
    void logCollectionPassesTheFolderAsOneArgument()
    {
        const QByteArray previous = qgetenv("ZELMEETING_USER_DATA_DIR");
        // Quotes, spaces, a semicolon and two forms of command substitution: a shell reading this
        // path as text would split it or run the touch commands.
        const QString tricky = QString::fromLocal8Bit(previous) + QStringLiteral("/it's a $(touch PWNED) `touch PWNED2`; dir");
        QVERIFY(QDir().mkpath(tricky));
        qputenv("ZELMEETING_USER_DATA_DIR", tricky.toLocal8Bit());
        // The script writes its arguments only after this delay. They are read as soon as the
        // worker is idle, so the request must stay pending until the script has ended.
        qputenv("ZELTEST_SCRIPT_SLEEP", "0.3");
        QVERIFY(installScript(QStringLiteral("getMacLog.sh")));

        emit hub().sigThreadUploadLog(QStringLiteral("report.zip"), false);
        QTRY_VERIFY(workerIdle());
        qputenv("ZELMEETING_USER_DATA_DIR", previous);

        // The script writes one line for each argument, so a single line proves that the path was
        // not split.
        QCOMPARE(readLines(scriptArgs(QStringLiteral("getMacLog.sh"))), QStringList{tricky + QStringLiteral("/log")});
        // Looked for both in the current folder and in the data folder, as a command run by
        // accident could have used either.
        QVERIFY(!QFile::exists(QStringLiteral("PWNED")));
        QVERIFY(!QFile::exists(QStringLiteral("PWNED2")));
        QVERIFY(!QFile::exists(tricky + QStringLiteral("/PWNED")));
        QCOMPARE(logLines(collectionLogPrefix()).size(), 1);
    }

    void missingCollectionScriptIsLoggedAndSkipped()
    {
        emit hub().sigThreadUploadLog(QStringLiteral("report.zip"), false);
        QTRY_VERIFY(workerIdle());
        // The program line is logged even though the script cannot be started, so it marks the
        // attempt and not a success.
        QCOMPARE(logLines(collectionLogPrefix()).size(), 1);
        // Skipped, not the end of the request: the zip step follows.
        QTRY_COMPARE(logLines(zipStepLogPrefix()).size(), 1);
        QCOMPARE(logLines(QStringLiteral("[APP]getMacLog.sh not started:")).size(), 1);
        QVERIFY(!QFile::exists(scriptArgs(QStringLiteral("getMacLog.sh"))));
    }

    // A hanging collection script leaves the worker free: contact loading
    // and the attendee order are answered meanwhile. A second log request
    // waits for the first script; both zips follow.
    void hangingCollectionLeavesTheWorkerFree()
    {
        // The script stops after writing its pid and before its .args file appears, so the two
        // files mark its start and its end.
        QVERIFY(installScript(QStringLiteral("getMacLog.sh"), QLatin1String(kHoldUntilReleased)));
        // Atomic because the direct connections count on the worker's thread while the test reads
        // on the main thread.
        std::atomic<int> contacts{0};
        std::atomic<int> orders{0};
        // Both connections end with the test, also when it fails early.
        QObject listener;
        connect(&hub(), &QGlobalData::sigSDKThreadRespGetContactList, &listener,
                [&contacts](MeetingContactsInfo*) { ++contacts; }, Qt::DirectConnection);
        connect(&hub(), &QGlobalData::sigUpdateAttendeeWidget, &listener, [&orders] { ++orders; },
                Qt::DirectConnection);

        emit hub().sigThreadUploadLog(QStringLiteral("first.zip"), false);
        emit hub().sigThreadUploadLog(QStringLiteral("second.zip"), false);
        // From here on the first script is known to be running, so the answers below really come
        // while it hangs.
        QTRY_VERIFY(scriptPid() > 0);
        emit hub().sigSDKThreadReqGetContactList();
        emit hub().sigUpdateVectorSort();
        QTRY_COMPARE(contacts.load(), 1);
        QTRY_COMPARE(orders.load(), 1);
        drain();
        // Still hanging: one script started, no zip yet.
        QCOMPARE(logLines(collectionLogPrefix()).size(), 1);
        QCOMPARE(logLines(zipStepLogPrefix()).size(), 0);
        QVERIFY(!QFile::exists(scriptArgs(QStringLiteral("getMacLog.sh"))));

        releaseScript();
        QTRY_VERIFY_WITH_TIMEOUT(workerIdle(), TestWaits::kHangMs);
        // The release file is still there when the second script starts, so that one runs through
        // without stopping.
        QCOMPARE(logLines(collectionLogPrefix()).size(), 2);
        // The zip threads log from their own threads.
        QTRY_COMPARE(logLines(zipStepLogPrefix()).size(), 2);
        const QList<LogLine> zips = logLines(zipStepLogPrefix());
        // Each comparison adds two booleans, and a sum of 1 means that the name is in exactly one
        // of the lines. The zip threads may log in either order, so no position is assumed.
        QCOMPARE(zips.at(0).text.contains(QLatin1String("first.zip")) + zips.at(1).text.contains(QLatin1String("first.zip")), 1);
        QCOMPARE(zips.at(0).text.contains(QLatin1String("second.zip")) + zips.at(1).text.contains(QLatin1String("second.zip")), 1);
        QVERIFY(logLines(QStringLiteral("[APP]getMacLog.sh not finished in time")).isEmpty());
    }

    // A script that runs past its time is stopped, and the zip step follows.
    void overdueCollectionScriptIsStopped()
    {
        QVERIFY(installScript(QStringLiteral("getMacLog.sh"), QLatin1String(kHoldUntilReleased)));
        // Set before the request, so that it is in place when the script starts; cleanup() puts
        // the default back.
        ThreadCallSignalSDK::SetLogScriptTimeout(3000);   // time enough for the script to start under load
        emit hub().sigThreadUploadLog(QStringLiteral("late.zip"), false);
        QTRY_VERIFY(scriptPid() > 0);
        // Remembered while the script is alive. A killed child that nobody has waited for would
        // still have its entry under /proc, so the missing entry proves both steps.
        const QString proc = QStringLiteral("/proc/%1").arg(scriptPid());

        QTRY_VERIFY_WITH_TIMEOUT(workerIdle(), TestWaits::kHangMs);
        QCOMPARE(logLines(QStringLiteral("[APP]getMacLog.sh not finished in time, stopped")).size(), 1);
        QTRY_COMPARE(logLines(zipStepLogPrefix()).size(), 1);
        // Killed and reaped, never to finish its work.
        QVERIFY(!QFileInfo::exists(proc));
        QVERIFY(!QFile::exists(scriptArgs(QStringLiteral("getMacLog.sh"))));
    }

    // Failed sends are spaced out on a timer: the worker answers other
    // requests in between, and later checks do not start a second zip.
    void failedSendsAreRetriedLater()
    {
        QVERIFY(QDir().mkpath(uploadDir()));
        const QString zip = uploadDir() + QStringLiteral("/a.zip");
        QVERIFY(touch(zip));
        QVERIFY(touch(uploadDir() + QStringLiteral("/b.zip")));
        ZelSim::setResult(QStringLiteral("MeetingApi_UploadLogFile"), 7);
        // Long enough never to fire by itself in this test.
        ThreadCallSignalSDK::SetUploadRetryInterval(3600 * 1000);
        ZelSim::clearJournal();

        emit hub().sigCheckUploadLogFile();
        emit hub().sigSDKThreadReqGetContactList();
        emit hub().sigCheckUploadLogFile();
        drain();
        QStringList calls = TestSupport::callNames();
        calls.removeAll(QStringLiteral("MeetingApi_ReleaseContactsInfo"));   // the hub's, for the answer
        // One upload only: the second check finds a.zip still waiting for its retry and starts
        // nothing, while the contact request between the two checks is answered.
        QCOMPARE(calls, (QStringList{"MeetingApi_UploadLogFile", "CZelSignalHelper::NewMeetingApi_GetContactsInfo"}));
        QVERIFY(QFile::exists(zip));
        QTimer* retry = m_worker->uploadRetryTimer();
        QVERIFY(retry != nullptr);
        // The timer must live on the worker, since its timeouts then make the further attempts
        // there and not on the main thread.
        QCOMPARE(retry->thread(), static_cast<QThread*>(m_worker));
        QVERIFY(!workerIdle());

        // Time passes: the remaining attempts follow, then the zip goes.
        ThreadCallSignalSDK::SetUploadRetryInterval(0);
        // The new interval does not change a timer already started for an hour, so this one is
        // restarted by hand, on its own thread. Further attempts then use the interval of 0.
        QMetaObject::invokeMethod(retry, [retry] { retry->start(0); });
        QTRY_VERIFY(workerIdle());
        // The first attempt and four retries. All five name a.zip, and b.zip stays because no
        // check is left to pick it up.
        ZEL_COMPARE_CALLS("MeetingApi_UploadLogFile", 5);
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("MeetingApi_UploadLogFile")))
            QCOMPARE(c.args, QVariantList{zip});
        QVERIFY(!QFile::exists(zip));
        QVERIFY(QFile::exists(uploadDir() + QStringLiteral("/b.zip")));
    }

    void resetPermissionsRunsItsScript_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("other");
        QTest::newRow("system settings") << 0 << "resetSysConf.sh" << "resetScreenAuth.sh";
        // Leaving the argument out must do the same as passing false.
        QTest::newRow("short form") << 1 << "resetSysConf.sh" << "resetScreenAuth.sh";
        QTest::newRow("screen capture") << 2 << "resetScreenAuth.sh" << "resetSysConf.sh";
    }

    void resetPermissionsRunsItsScript()
    {
        QFETCH(int, form);
        QFETCH(QString, script);
        QFETCH(QString, other);
        QVERIFY(installScript(script));
        // The other script is installed too, so running the wrong one would leave an .args file
        // instead of failing unseen.
        QVERIFY(installScript(other));
        switch (form) {
        case 0: emit hub().sigResetSystemAuth(false); break;
        case 1: emit hub().sigResetSystemAuth(); break;
        case 2: emit hub().sigResetSystemAuth(true); break;
        }
        drain();
        // Detached: the worker does not wait for it.
        QTRY_VERIFY(QFile::exists(scriptArgs(script)));
        // The script is expected to receive the desktop file name, or the application name when
        // none is set.
        const QString desktop = QGuiApplication::desktopFileName();
        const QString identifier = desktop.isEmpty() ? QCoreApplication::applicationName() : desktop;
        QVERIFY(!identifier.isEmpty());
        QCOMPARE(readLines(scriptArgs(script)), QStringList{identifier});
        QVERIFY(!QFile::exists(scriptArgs(other)));
    }

    void missingPermissionScriptIsLogged()
    {
        emit hub().sigResetSystemAuth(true);
        drain();
        QCOMPARE(logLines(QStringLiteral("[APP]slogResetSystemAuth program:")).size(), 1);
        // The program line comes before the start is tried, so a missing script leaves both lines,
        // one of each.
        QCOMPARE(logLines(QStringLiteral("[APP]slogResetSystemAuth not started:")).size(), 1);
    }

    void pinYinTableIsBuiltByTheWorker()
    {
        emit hub().sigInitPinYinMap();
        drain();
        QVERIFY(PinYinTable::isSharedBuilt());
        // Code point 4E00 is the character 一, whose first reading must be "yi1".
        QCOMPARE(PinYinTable::shared().firstReading(QChar(0x4E00)), QStringLiteral("yi1"));
        QCOMPARE(logLines(QStringLiteral("[APP]inti pinyin map size:")).size(), 1);
    }

    // A worker of its own: the timer belongs to the main thread and asks the
    // worker for an upload check every second in a normal start.
    void uploadTimerFollowsTheStartType_data()
    {
        // The two start types are separate because the first decides whether there is a timer at
        // all and the second whether a tick still asks for a check.
        QTest::addColumn<int>("startTypeAtCreation");
        QTest::addColumn<int>("startTypeAtTick");
        QTest::newRow("normal start") << 0 << 0;
        QTest::newRow("changed before the first tick") << 0 << 1;
        QTest::newRow("chat application start") << 1 << 1;
        QTest::newRow("chat application join") << 2 << 2;
    }

    void uploadTimerFollowsTheStartType()
    {
        QFETCH(int, startTypeAtCreation);
        QFETCH(int, startTypeAtTick);
        QSignalSpy checks(&hub(), &QGlobalData::sigCheckUploadLogFile);
        CGlobal::m_startType = startTypeAtCreation;
        // The test main switches the periodic check off for every other test.
        ThreadCallSignalSDK::SetPeriodicUploadCheck(true);
        // Built between the two switches, because the constructor decides whether the upload timer
        // is made.
        auto worker = std::make_unique<ThreadCallSignalSDK>();
        ThreadCallSignalSDK::SetPeriodicUploadCheck(false);
        worker->start(QThread::InheritPriority);
        // Changed well within the first second, so the first tick already sees the new type.
        CGlobal::m_startType = startTypeAtTick;

        QTimer* timer = worker->uploadTimer();
        if (startTypeAtCreation != 0) {
            QVERIFY(timer == nullptr);
        } else {
            QVERIFY(timer != nullptr);
            QCOMPARE(timer->thread(), QThread::currentThread());
            QCOMPARE(timer->interval(), 1000);
            QVERIFY(!timer->isSingleShot());
            if (startTypeAtTick == 0) {
                // Two checks are awaited to show that the timer repeats and does not stop after
                // its first tick.
                QTRY_VERIFY_WITH_TIMEOUT(checks.count() >= 2, TestWaits::kHangMs);
                QVERIFY(timer->isActive());
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), TestWaits::kHangMs);
                // The tick that notices the changed type stops the timer without asking for a
                // check.
                QCOMPARE(checks.count(), 0);
                QCOMPARE(logLines(QStringLiteral("slotTimerUploadFile stop m_pTimerUploadFile")).size(), 1);
                // Stopped by its own thread, as Qt requires.
                QCOMPARE(logLines(QStringLiteral("QObject::killTimer")).size(), 0);
            }
        }
        drain(worker.get());
        drain();
        worker.reset();
    }

    // A worker can be stopped with requests still queued.
    void stopsWithRequestsQueued()
    {
        auto worker = std::make_unique<ThreadCallSignalSDK>();
        worker->start(QThread::InheritPriority);
        // Becomes null by itself when the worker is destroyed.
        const QPointer<ThreadCallSignalSDK> guard(worker.get());
        for (int i = 0; i < 5; ++i)
            emit hub().sigUnSleepMac(i % 2 == 0);
        // Destroyed without quit() or wait(), so the destructor itself has to end the thread; Qt
        // aborts the program when a QThread is destroyed while it still runs.
        worker.reset();
        QVERIFY(guard.isNull());
        // The shared worker received the same five requests and finishes them here, before the
        // test ends.
        drain();
    }
};

ZEL_TEST_MAIN(TstThreadCallSignalSDK)
#include "tst_threadcallsignalsdk.moc"
