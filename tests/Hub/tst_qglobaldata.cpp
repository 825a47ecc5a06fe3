// The hub: one instance, its exit of the program, its signal catalogue and
// the state it starts with.
#include "TestSupport.h"

#include "Common/PinYinTable.h"

#include "Common/ProcessExit.h"
#include "QGlobalData.h"
#include "ThreadAppLog.h"
#include "ThreadCallSignalSDK.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

namespace {

// What happened, in order, across threads: log lines, the tray request and
// the kill.
QMutex s_eventsMutex;
// Guarded by s_eventsMutex and reached through record(), events() and resetEvents(), because the
// kill hook may write from another thread while a test reads.
QStringList s_events;
// Atomic and outside the mutex, so that killedOnceWith9() can poll it while the kill thread
// writes.
std::atomic<int> s_killCount{0};
std::atomic<int> s_lastSignal{0};

void record(const QString& event)
{
    QMutexLocker lock(&s_eventsMutex);
    s_events << event;
}

// Returns a copy taken under the lock, so a caller can filter or compare it while other threads go
// on recording.
QStringList events()
{
    QMutexLocker lock(&s_eventsMutex);
    return s_events;
}

void resetEvents()
{
    QMutexLocker lock(&s_eventsMutex);
    s_events.clear();
}

// Keeps just the two prefixes that the tests care about. Some tests compare the complete event
// list, and an unrelated Qt message would break them.
void captureHandler(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    if (msg.startsWith(QLatin1String("[APP]")) || msg.startsWith(QLatin1String("probe:")))
        record(QStringLiteral("log:") + msg);
}

// Qt has no getter for the message handler, but installing one returns its predecessor. So the
// default handler is put in for a moment and the found one goes straight back.
QtMessageHandler currentHandler()
{
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    return current;
}

// Installs the capture handler for one test and puts the previous one back.
class ScopedCapture {
public:
    // Keeps the replaced handler for the destructor. Handlers installed on top during a test have
    // to be gone by then, since the destructor puts the old one back whatever is in place.
    ScopedCapture() : m_previous(qInstallMessageHandler(captureHandler)) {}
    ~ScopedCapture() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

} // namespace

// The hub lives for the whole process and the tests share it, so whatever a test connects to it or
// changes in it is seen by the tests after it. init() renews just the user data, the event list
// and the kill record. The kill hook from initTestCase() stays in place throughout, since each
// exit test ends in a request to kill the process.
class TstQGlobalData : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Waits for the detached kill thread and checks it asked exactly once.
    static bool killedOnceWith9()
    {
        // qWaitFor runs the event loop while it waits, which is what lets the timer of a delayed
        // exit fire. Nothing else in those tests has to turn the loop.
        if (!QTest::qWaitFor([] { return s_killCount.load() >= 1; }, TestWaits::kHangMs))
            return false;
        // Gives events that are already queued a turn, so that a second exit among them can show
        // up in the count.
        QCoreApplication::processEvents();
        return s_killCount.load() == 1 && s_lastSignal.load() == 9;
    }

private slots:
    void initTestCase()
    {
        // Never cleared: a late kill thread must never reach the real kill.
        ProcessExit::setHook([](int signal) {
            // The signal is stored before the count goes up. The waiting side polls the count, so
            // once it sees 1 the matching signal is already there.
            s_lastSignal.store(signal);
            ++s_killCount;
            record(QStringLiteral("kill:%1").arg(signal));
        });
        // The hub and its worker have started and said what they say at start.
        ScopedCapture capture;
        QGlobalData& hub = QGlobalData::Instance();
        // The pinyin table is not built on the way to the first window: the
        // worker, once it has handled all it was asked so far, has not built it.
        QVERIFY(hub.m_pThreadCallSignalSDK);
        // The empty function goes to the end of the worker's queue, and the call returns after it
        // has run, so everything posted to the worker before has been handled. This needs the
        // worker to live in another thread: a blocking call to an object of the calling thread
        // would deadlock.
        QVERIFY(QMetaObject::invokeMethod(hub.m_pThreadCallSignalSDK, [] {}, Qt::BlockingQueuedConnection));
        QVERIFY(!PinYinTable::isSharedBuilt());
        // The event loop then has it built, and its size logged.
        QTRY_VERIFY(PinYinTable::isSharedBuilt());
        // Waited for separately, as the log line need not be out at the moment the table counts as
        // built. The text must match the logged spelling letter by letter, "inti" included.
        QTRY_VERIFY(!events().filter(QStringLiteral("log:[APP]inti pinyin map size:")).isEmpty());
    }

    // Runs before every test function and every data row, so the rows of one test start with an
    // empty event list and a kill count of 0 too.
    void init()
    {
        // cleanup() has already destroyed the previous object. Without that, the new one would be
        // constructed while the old one still existed.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        resetEvents();
        s_killCount.store(0);
        s_lastSignal.store(0);
    }

    void cleanup() { m_data.reset(); }

    // Runs first, before any other test touches the hub.
    void startsWithItsInitialState()
    {
        QGlobalData& hub = QGlobalData::Instance();
        QVERIFY(hub.m_UserVideoMap.empty());
        QVERIFY(hub.m_pAppManager == nullptr);
        QVERIFY(hub.m_pIPCThread == nullptr);
        // Of the flags checked here, this is the one that starts as true.
        QVERIFY(hub.m_bStartCheckIn);
        QVERIFY(!hub.m_bSignedIn);
        QVERIFY(!hub.m_bExitAPP);
        QVERIFY(!hub.m_bSelfShare);
        QCOMPARE(hub.m_iEditControl, 2);
        QCOMPARE(hub.m_iEditorName, 1);
        QCOMPARE(hub.m_iEnBoardEdit, 1);
        QCOMPARE(hub.m_iCountdown, 0);
        // QCOMPARE wants both sides to have the same type, hence the explicit int64_t around the
        // literals here and below.
        QCOMPARE(hub.m_i64MeetingElapsed, int64_t(0));
        // Starts at -1 and not at 0, so the initial state can be told from a tick of 0.
        QCOMPARE(hub.m_i64SyncTick, int64_t(-1));
        // Default heads: the silhouette on its background colour.
        const QImage& big = hub.defaultHeadBig();
        const QImage& small = hub.defaultHeadSmall();
        QVERIFY(!big.isNull() && !small.isNull());
        // The corner pixel stands for the background, which differs between the two sizes.
        QCOMPARE(QColor(big.pixel(0, 0)), QColor(QStringLiteral("#E6E6E6")));
        QCOMPARE(QColor(small.pixel(0, 0)), QColor(QStringLiteral("#FFFFFF")));
        // The centre must differ from the corner; an image filled with nothing but the background
        // would pass the checks above.
        QVERIFY(big.pixel(big.width() / 2, big.height() / 2) != big.pixel(0, 0));

        // The quality monitor shows these until it has been opened once.
        const stQosStatistic& qos = hub.m_stQosStatistic;
        // The clock is held as text, while the other processor and memory figures here are
        // integers.
        QCOMPARE(qos.strCpuClock, std::string("2.40"));
        QCOMPARE(qos.iCpuCores, 4);
        QCOMPARE(qos.iCpuSelfUsage, 10);
        QCOMPARE(qos.iMemTotal, 16384);
        // Unlike the figures above, the total usage and the network values start at zero.
        QCOMPARE(qos.iCpuTotalUsage, 0);
        QCOMPARE(qos.stNet.netType, 0);
        QCOMPARE(qos.stNet.rtt, 0);
        QVERIFY(qos.mapRemoteByUser.empty());
        QVERIFY(hub.m_mapQosReportTimes.empty());
    }

    void isOneObjectOnTheMainThread()
    {
        QGlobalData& hub = QGlobalData::Instance();
        QCOMPARE(&QGlobalData::Instance(), &hub);
        QCOMPARE(QGlobalData::s_pInstance, &hub);
        // Thread affinity decides where queued slots of the hub run, so the hub must belong to the
        // main thread even if another thread were to ask for it.
        QCOMPARE(hub.thread(), QCoreApplication::instance()->thread());
    }

    void startsTheWorkerOnlyOnce()
    {
        QGlobalData& hub = QGlobalData::Instance();
        // Created after initTestCase() has already brought the hub up, so it sees repeated starts
        // and not the first one.
        QSignalSpy pinYin(&hub, &QGlobalData::sigInitPinYinMap);
        QGlobalData::Instance();
        // Called directly as well, because a second InitInstance() must do no more than a second
        // Instance().
        hub.InitInstance();
        // The spy records in the emitting call itself, so no event loop has to run before the
        // count is read.
        QCOMPARE(pinYin.count(), 0);
    }

    // The second row expects one more log line and then the same steps as the first, because the
    // timeout slot exits by way of AppHandleExit().
    void exitRunsItsStepsInOrder_data()
    {
        QTest::addColumn<bool>("byTimeoutSlot");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("AppHandleExit") << false
            << QStringList{"log:[APP]AppHandleExit", "tray", "kill:9"};
        QTest::newRow("slotTimeoutProcessMeetingExist") << true
            << QStringList{"log:[APP]slotTimeoutProcessMeetingExist", "log:[APP]AppHandleExit", "tray", "kill:9"};
    }

    void exitRunsItsStepsInOrder()
    {
        QFETCH(bool, byTimeoutSlot);
        QFETCH(QStringList, expected);
        // Without the hook the exit below would go on to the real kill and end the test program.
        QVERIFY(ProcessExit::hasHook());
        QGlobalData& hub = QGlobalData::Instance();
        // Signal and receiver are in the same thread, so the lambda runs inside the emission and
        // "tray" is recorded at its true place between the log line and the kill.
        const auto tray = connect(&hub, &QGlobalData::sigDeleteTrayIcon, this, [] { record(QStringLiteral("tray")); });
        // Empties the record of library calls, so that the last check sees just what the exit
        // itself called.
        ZelSim::clearJournal();
        {
            ScopedCapture capture;
            if (byTimeoutSlot)
                hub.slotTimeoutProcessMeetingExist();
            else
                QGlobalData::AppHandleExit();
            // The kill is asked for from a detached thread and can come after the exit function
            // has returned, so it is waited for while the capture is still installed.
            QVERIFY(killedOnceWith9());
        }
        // The hub outlives this test. A connection left behind would add "tray" to the lists that
        // delayedExitWaitsForTheEventLoop() compares.
        disconnect(tray);
        QCOMPARE(events(), expected);
        // Nothing is said to the meeting library: no leave, no log-out.
        QCOMPARE(TestSupport::callNames(), QStringList());
    }

    void exitRemovesTheLogWriterAfterItsLastLine()
    {
        QVERIFY(ProcessExit::hasHook());
        // Installed before the log writer, which makes captureHandler the handler that the writer
        // replaces and that the exit has to put back.
        ScopedCapture capture;
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
        // Makes sure that the writer is really in front; otherwise finding captureHandler after
        // the exit would prove nothing.
        QVERIFY(currentHandler() == &ThreadAppLog::myMessageOutput);

        QGlobalData::AppHandleExit();
        QVERIFY(killedOnceWith9());

        // The handler installed before the writer is back in place ...
        QVERIFY(currentHandler() == &captureHandler);
        // The same probe is looked for in two places: it must reach the capture handler and must
        // be absent from the writer's files.
        qDebug("probe:after exit");
        QVERIFY(events().contains(QStringLiteral("log:probe:after exit")));
        // ... the exit line reached the writer, not the handler behind it.
        QVERIFY(!events().contains(QStringLiteral("log:[APP]AppHandleExit")));
        QByteArray written;
        const QString folder = ThreadAppLog::LogFolder();
        // Reads all log files that fit the pattern and joins their contents, so the test does not
        // depend on the exact file name or on how many files there are.
        const QStringList files = QDir(folder).entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files);
        for (const QString& name : files) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written += file.readAll();
        }
        // On failure the collected log text is printed as the message.
        QVERIFY2(written.contains("[APP]AppHandleExit"), written.constData());
        QVERIFY(!written.contains("probe:after exit"));
        // Comes after the files have been read and checked.
        ThreadAppLog::Release();
    }

    void delayedExitWaitsForTheEventLoop_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("0 ms") << 0;
        QTest::newRow("50 ms") << 50;
        QTest::newRow("negative counts as 0") << -5;
    }

    // Checks that the exit comes from the event loop and not from within the call. With 0 or a
    // negative delay, too, nothing may have happened by the time Delay2ExitApp() returns.
    void delayedExitWaitsForTheEventLoop()
    {
        QFETCH(int, delayMs);
        QVERIFY(ProcessExit::hasHook());
        QGlobalData& hub = QGlobalData::Instance();
        QSignalSpy tray(&hub, &QGlobalData::sigDeleteTrayIcon);
        ScopedCapture capture;

        hub.Delay2ExitApp(delayMs);
        // A zero timer started after the 50 ms one must still fire before it, which shows that the
        // loop keeps running during the delay. For 0 and -5 there is no such gap to observe, so no
        // marker is set.
        if (delayMs > 0)
            QTimer::singleShot(0, this, [] { record(QStringLiteral("event loop turned")); });
        // No event has been processed since the call, so a kill or a tray request at this point
        // would mean a direct exit.
        QCOMPARE(s_killCount.load(), 0);
        QCOMPARE(tray.count(), 0);

        QVERIFY(killedOnceWith9());
        QCOMPARE(tray.count(), 1);
        // The tray request is missing from this list because here a spy counts it, and nothing
        // records it as an event. For 50 ms the full list is "event loop turned", the log line,
        // "kill:9".
        QStringList expected{"log:[APP]AppHandleExit", "kill:9"};
        if (delayMs > 0)
            expected.prepend(QStringLiteral("event loop turned"));
        QCOMPARE(events(), expected);
    }

    // The names column joins the parameter names with commas, leaving an unnamed parameter empty.
    // "" therefore means no parameter or a single unnamed one, "," means two unnamed ones, and
    // ",bReCall" means that just the second has a name.
    void declaresTheCatalogueSignals_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("names");
        // One or more per area, with the unusual types and spellings.
        QTest::newRow("tray") << QByteArray("sigDeleteTrayIcon()") << QByteArray("");
        QTest::newRow("app msg") << QByteArray("sigAppUIMsg(int,void*)") << QByteArray("iMsg,pParam");
        QTest::newRow("setup menu") << QByteArray("sigShowSetupMenu(QWidget*,QPoint)") << QByteArray("pWidget,ptBtn");
        // The meta-object keeps type names as written in the declaration, so int64_t here and
        // qlonglong in the subtitle row are different text and cannot be swapped.
        QTest::newRow("meeting cycle") << QByteArray("sigShowMeetingCycle(QString,QString,int64_t,QString,int64_t)")
                                       << QByteArray("theme,recurrence,endTime,id,startTime");
        QTest::newRow("end dlg message") << QByteArray("sigEndDlgMessage(int,int)") << QByteArray("iEndType,iMsgType");
        QTest::newRow("update info") << QByteArray("sigUpdateInfo(QString,QString)") << QByteArray(",");
        QTest::newRow("upload log") << QByteArray("sigThreadUploadLog(QString,bool)") << QByteArray("qstrZipFile,bUploadForCrash");
        QTest::newRow("contacts answer") << QByteArray("sigSDKThreadRespGetContactList(MeetingContactsInfo*)") << QByteArray("");
        QTest::newRow("one contact") << QByteArray("sigUpdateOneContact(EnterpriseContact*)") << QByteArray("");
        // Signal names are matched as strings, so unusual spellings such as this one must be kept
        // exactly as declared.
        QTest::newRow("camera status") << QByteArray("sigLcoalCameraStatus(int)") << QByteArray("iStatus");
        QTest::newRow("net level") << QByteArray("sigUpdateLocalNetLevel(bool,int)") << QByteArray("bNetWeak,iLevel");
        QTest::newRow("main widget") << QByteArray("sigShowMainWidget(int,QString)") << QByteArray("iMeetingExitCode,qstrMsg");
        QTest::newRow("raise room") << QByteArray("sigReiseMeetingRoom(bool)") << QByteArray("bCloseForAttendee");
        QTest::newRow("attendee camera") << QByteArray("sigClickAttendeeCamera(CVideoCtrl*,bool)") << QByteArray(",");
        QTest::newRow("recall contact") << QByteArray("sigZelChatReCallUnJoinPerson(ST_ZelChatUnJoinPerson*,bool)")
                                        << QByteArray(",bReCall");
        QTest::newRow("screen mode") << QByteArray("ScreenMod_NotifyCurMode(int,void*)") << QByteArray("iMode,pVidCtrl");
        // The reference stays in the signature because it is not const; normalization would reduce
        // a const QRect& to QRect.
        QTest::newRow("share geometry") << QByteArray("sigRemoteShareWgtGeometry(QRect&)") << QByteArray("");
        QTest::newRow("extend screen") << QByteArray("sigSwitchExtendScreenModeNoExtendNormalX(QRect)") << QByteArray("rcPrimary");
        QTest::newRow("share confirm") << QByteArray("sigShareSelectConfirm(int,int)") << QByteArray("iShareType,iSelIdx");
        QTest::newRow("wb clean") << QByteArray("sigWBBtnCleanScreen(QWidget*,bool,bool)") << QByteArray("pWB,bClean,bDelSelf");
        QTest::newRow("wb pen") << QByteArray("sigWBSelectPen(QObject*,int,int,int)") << QByteArray("pSender,iPenType,iColorIdx,iShapeType");
        QTest::newRow("wb join") << QByteArray("sigWBShowForJoinMeeting(QString&,QString&)") << QByteArray("qstrShareUserID,qstrShareUserName");
        QTest::newRow("annotate right") << QByteArray("sigUpdateAnnonateRight(int,int,int)") << QByteArray("iEditControl,iEditorName,iEnBoardEdit");
        QTest::newRow("combo item") << QByteArray("sigMeetingRoomComboxItemClick(QWidget*,QWidget*,QString,int)")
                                    << QByteArray("pDlgPopup,pComboBox,qstrItemText,index");
        QTest::newRow("toast add") << QByteArray("sigToastAdd(Toast*)") << QByteArray("pToast");
        QTest::newRow("subtitle msg") << QByteArray("sigShowSubtitleMsg(QString,QString,qlonglong,QString,QString,QString)")
                                      << QByteArray("strWordID,strUserID,i64TS,strName,strMsgCh,strMsgEn");
        QTest::newRow("ai summary") << QByteArray("sigShowAISummary(QString,bool,bool,int)") << QByteArray("strMsg,isStream,isEnd,nResult");
        QTest::newRow("v2 subtitle") << QByteArray("sigOpenV2Subtitle(bool,bool)") << QByteArray("bOpen,bTip");
    }

    void declaresTheCatalogueSignals()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, names);
        // Declared by the signal catalogue, found through the hub.
        const QMetaObject& mo = QGlobalData::staticMetaObject;
        // The lookup compares normalized text, so the signature is normalized first to keep
        // spacing from mattering. indexOfSignal() also searches the base classes and gives -1 when
        // nothing fits.
        const int index = mo.indexOfSignal(QMetaObject::normalizedSignature(signature.constData()).constData());
        QVERIFY2(index >= 0, signature.constData());
        const QMetaMethod method = mo.method(index);
        QCOMPARE(method.methodType(), QMetaMethod::Signal);
        // The signal has to come from the base class QGlobalDataSignals; the same signal declared
        // in the hub itself would fail here.
        QCOMPARE(method.enclosingMetaObject(), &QGlobalDataSignals::staticMetaObject);
        QCOMPARE(method.parameterNames().join(','), names);
    }

    void declaresTheWholeCatalogue()
    {
        // Every form counts, the shorter forms of default arguments too.
        // Counted from the catalogue's first method up to the hub's last, so
        // that a signal the hub itself declares counts too.
        const QMetaObject& mo = QGlobalData::staticMetaObject;
        int count = 0;
        // Starting at the catalogue's own offset leaves out the signals of QObject, such as
        // destroyed(). The test on the method type leaves out slots and invokable methods.
        for (int i = QGlobalDataSignals::staticMetaObject.methodOffset(); i < mo.methodCount(); ++i)
            count += mo.method(i).methodType() == QMetaMethod::Signal ? 1 : 0;
        // Has to be changed along with the catalogue. A new signal with one default argument adds
        // 2, as its short form is a method of its own: sigAppUIMsg(int,void*) and
        // sigAppUIMsg(int).
        QCOMPARE(count, 172);
    }

    // The number in the first column selects the emission in the switch of the test, because a
    // signal call with a default argument has to be written out in code.
    void shorterFormsCarryTheDefault_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("shortForm");
        QTest::addColumn<QByteArray>("fullForm");
        QTest::newRow("sigAppUIMsg") << 0 << QByteArray("sigAppUIMsg(int)") << QByteArray("sigAppUIMsg(int,void*)");
        QTest::newRow("sigThreadUploadLog") << 1 << QByteArray("sigThreadUploadLog(QString)") << QByteArray("sigThreadUploadLog(QString,bool)");
        QTest::newRow("sigResetSystemAuth") << 2 << QByteArray("sigResetSystemAuth()") << QByteArray("sigResetSystemAuth(bool)");
        QTest::newRow("sigReiseMeetingRoom") << 3 << QByteArray("sigReiseMeetingRoom()") << QByteArray("sigReiseMeetingRoom(bool)");
        QTest::newRow("sigOpenV2Subtitle") << 4 << QByteArray("sigOpenV2Subtitle(bool)") << QByteArray("sigOpenV2Subtitle(bool,bool)");
    }

    void shorterFormsCarryTheDefault()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, shortForm);
        QFETCH(QByteArray, fullForm);
        QGlobalData& hub = QGlobalData::Instance();
        // "2" is the prefix that the SIGNAL() macro puts before a signature. The macro works on
        // source text, so for a signature held in a variable it is added by hand.
        QSignalSpy shortSpy(&hub, QByteArray("2" + shortForm).constData());
        QSignalSpy fullSpy(&hub, QByteArray("2" + fullForm).constData());
        QVERIFY(shortSpy.isValid());
        QVERIFY(fullSpy.isValid());

        // Each case leaves out the last argument, so the value that the spies see for it comes
        // from the default in the declaration.
        switch (which) {
        case 0: emit hub.sigAppUIMsg(65537); break;
        case 1: emit hub.sigThreadUploadLog(QStringLiteral("a.zip")); break;
        case 2: emit hub.sigResetSystemAuth(); break;
        case 3: emit hub.sigReiseMeetingRoom(); break;
        case 4: emit hub.sigOpenV2Subtitle(true); break;
        }

        // One emission must reach both spies: a connection to the short form is served by the same
        // signal as one to the full form.
        QCOMPARE(shortSpy.count(), 1);
        QCOMPARE(fullSpy.count(), 1);
        // The full form carries the left-out argument in last place: a null pointer for
        // sigAppUIMsg, false for the four others.
        const QVariant last = fullSpy.at(0).last();
        if (which == 0)
            QCOMPARE(last.value<void*>(), nullptr);
        else
            QCOMPARE(last.toBool(), false);
    }

    // The worker hands the address book over from its own thread.
    void contactsAnswerCrossesThreads()
    {
        QGlobalData& hub = QGlobalData::Instance();
        // The hub takes the record over and deletes it.
        auto* info = new MeetingContactsInfo;
        // Compared by address alone and never dereferenced, since the hub deletes the record.
        MeetingContactsInfo* received = nullptr;
        QThread* receivedOn = nullptr;
        // With this object as context the lambda belongs to the test's thread. An emission from
        // another thread is then queued and not run on the spot.
        const auto c = connect(&hub, &QGlobalData::sigSDKThreadRespGetContactList, this,
                               [&](MeetingContactsInfo* p) {
                                   received = p;
                                   receivedOn = QThread::currentThread();
                               });
        // The signal is emitted on the new thread, although the hub itself lives in the main
        // thread.
        std::unique_ptr<QThread> worker(QThread::create([&hub, info] { emit hub.sigSDKThreadRespGetContactList(info); }));
        worker->start();
        // wait() does not process events, so the queued call is still pending when it returns. The
        // QTRY_COMPARE below turns the loop and delivers it.
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(received, info);
        QCOMPARE(receivedOn, QThread::currentThread());
        // The lambda refers to local variables of this function, so the connection must end before
        // they do.
        disconnect(c);
    }
};

ZEL_TEST_MAIN(TstQGlobalData)
#include "tst_qglobaldata.moc"
