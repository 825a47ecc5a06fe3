// The journal records what the client asked; switches script the answers.
#include "MsgRecorder.h"
#include "TestSupport.h"

// The tests use one request, entering a meeting, to compare the switches. A scripted result makes
// the call fail, silence accepts it but drops the answer, and a delay sends the answer later. No
// scenario is loaded, and the meeting can be entered all the same.
class TstZelSimSwitches : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // Only number and password vary. The other arguments are fixed, and the journal test expects
    // them back one by one, so a change here must be made there too. Returns whether the request
    // was accepted, not whether the meeting was joined.
    static bool enter(const char* number, const char* pwd)
    {
        return CZelSignalHelper::GetInstance()->EnterMeetingReg(number, "甲", pwd, 42, 1);
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void journalKeepsCallsAndArgumentsInOrder()
    {
        CZelSignalHelper::GetInstance()->SetPublicParam(2);
        enter("123456789", "secret");
        CZelAccountHelper::GetInstance()->ProcessLogin(0);

        // The whole list is compared, so a further journalled call between these three would fail
        // the test as well as a wrong order.
        QCOMPARE(TestSupport::callNames(),
                 (QStringList{"CZelSignalHelper::SetPublicParam", "CZelSignalHelper::EnterMeetingReg",
                              "CZelAccountHelper::ProcessLogin"}));
        const ZelSim::Call c = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        // A password shows only as being there.
        QCOMPARE(c.args, (QVariantList{QStringLiteral("123456789"), QStringLiteral("甲"), QStringLiteral("<set>"),
                                       qlonglong(42), 1}));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::ProcessLogin")).args, QVariantList{0});

        ZelSim::clearJournal();
        QVERIFY(ZelSim::journal().isEmpty());
        // Asking for a call that is not in the journal is no error; it gives a Call with an empty
        // name.
        QVERIFY(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SetPublicParam")).name.isEmpty());
    }

    void loginDataIsNotJournalledInTheClear()
    {
        CZelAccountHelper::GetInstance()->LoginWithDatas("token-abc");
        const ZelSim::Call c = ZelSim::lastCall(QStringLiteral("CZelAccountHelper::LoginWithDatas"));
        // The entry holds true in place of the token, so the text itself cannot be read from the
        // journal.
        QCOMPARE(c.args, QVariantList{true});
    }

    void scriptedResultRefusesWithoutAnswer()
    {
        MsgRecorder rec;
        // A result other than 0 makes the request fail at once: enter() returns false and no
        // message follows, even after settling.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 5);
        QVERIFY(!enter("123456789", ""));
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());

        // A scripted 0 leaves the normal answer in place.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 0);
        QVERIFY(enter("123456789", ""));
        QVERIFY(ZelSim::settle());
        // value(0) gives 0 for an empty list, so a missing answer fails the comparison instead of
        // reading past the end.
        QCOMPARE(rec.ids().value(0), int(WM_JOINED_MEETING));
    }

    // Unlike a scripted failure, silence lets the call succeed and be journalled. The client sees
    // an accepted request that is never answered, until clearSwitches() brings the answers back.
    void silenceDropsTheAnswer()
    {
        MsgRecorder rec;
        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        QVERIFY(enter("123456789", ""));
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());
        ZEL_COMPARE_CALLS("CZelSignalHelper::EnterMeetingReg", 1);

        ZelSim::clearSwitches();
        QVERIFY(enter("123456789", ""));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids().value(0), int(WM_JOINED_MEETING));
    }

    void delayPostponesTheAnswer()
    {
        MsgRecorder rec;
        // The delay of 400 ms is long enough that the single pass over the event queue below finds
        // nothing. settle() then waits the delay out, and the three messages of a join arrive in
        // their usual order.
        ZelSim::setDelay(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 400);
        QVERIFY(enter("123456789", ""));
        QCoreApplication::processEvents();
        QVERIFY(rec.msgs.isEmpty());
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD1, WM_SYNC_MEETING_TIME}));
    }

    void switchesAreReadPerCall()
    {
        // A switch of one call does not touch another.
        MsgRecorder rec;
        // Both calls are made, but only the login is silenced. The recorded list must hold exactly
        // the three join messages, which shows that the join is untouched and the login
        // unanswered.
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::ProcessLogin"));
        QVERIFY(enter("123456789", ""));
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD1, WM_SYNC_MEETING_TIME}));
    }

    void sysConfigAnswersThroughTheSignalObject()
    {
        // This answer comes as a Qt signal and not as a recorded message, so a spy is needed. The
        // count stays at 1 after the second call because that one is silenced.
        QSignalSpy spy(SDKSignal::Get(), &SDKSignal::sigSignalGetSysCfgFinish);
        CZelSignalHelper::GetInstance()->GetSysConfig2(true, true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(spy.count(), 1);

        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetSysConfig2"));
        CZelSignalHelper::GetInstance()->GetSysConfig2(false, true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(spy.count(), 1);
    }

    // Calls whose scripted failure takes the service's failure answer.
    void scriptedFailureTakesTheFailureAnswer_data()
    {
        // The column call serves twice: as the key of the scripted result and, by its ending, to
        // choose the method to run.
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("answer");
        QTest::newRow("FreshToken") << "CZelAccountHelper::FreshToken" << int(WM_ACCOUNT_REFRESHTOKEN_FAILD);
        QTest::newRow("LoginWithDatas") << "CZelAccountHelper::LoginWithDatas" << int(WM_ZELCHAT_LOGINWITHDATA_FAIL);
        QTest::newRow("LoginWithThirdBind") << "CZelAccountHelper::LoginWithThirdBind" << int(WM_LOGIN_THIRD_FAIL);
        QTest::newRow("QueryShortUrlV2") << "CZelAccountHelper::QueryShortUrlV2" << int(WM_QRCODE_SHORT_URL);
        QTest::newRow("Connect") << "CZelAssistantHelper::Connect" << int(IM_CONNECT_FAIL);
    }

    // For these calls a scripted failure is not silent: the test expects exactly one message, the
    // failure answer of its row, with an empty w.
    void scriptedFailureTakesTheFailureAnswer()
    {
        QFETCH(QString, call);
        QFETCH(int, answer);
        CZelAccountHelper::GetInstance()->ProcessLogin(0);   // logged in: the normal answers would succeed
        // The login is settled before the recorder exists, so its messages do not get into the
        // list compared at the end.
        QVERIFY(ZelSim::settle());
        ZelSim::setResult(call, 4);
        MsgRecorder rec;
        auto* account = CZelAccountHelper::GetInstance();
        // The last branch is the fallback. A new row without a branch of its own would run
        // Connect() and fail on the wrong answer.
        if (call.endsWith(QLatin1String("FreshToken")))
            account->FreshToken();
        else if (call.endsWith(QLatin1String("LoginWithDatas")))
            account->LoginWithDatas("data");
        else if (call.endsWith(QLatin1String("LoginWithThirdBind")))
            account->LoginWithThirdBind("p", "u", "c");
        else if (call.endsWith(QLatin1String("QueryShortUrlV2")))
            account->QueryShortUrlV2("https://sim.invalid/qrlogin?ticket=2");
        else
            CZelAssistantHelper::GetInstance()->Connect();
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{answer});
        QCOMPARE(rec.msgs.first().w, uintptr_t(0));   // no payload with a failure
    }

    void scriptedZeroLeavesTheNormalAnswer()
    {
        // A scripted 0 is no refusal: a missing file still fails its upload.
        ZelSim::setResult(QStringLiteral("MeetingApi_UploadLogFile"), 0);
        QCOMPARE(MeetingApi_UploadLogFile("/nonexistent/zel.zip", nullptr), -1);
        QTemporaryFile file;
        // QTemporaryFile creates its file only when opened; before that there is no name to
        // upload.
        QVERIFY(file.open());
        QCOMPARE(MeetingApi_UploadLogFile(file.fileName().toUtf8().constData(), nullptr), 0);
    }

    void anonymousLoginCallsBackFromTheLibraryThread()
    {
        // The callback runs on another thread, hence the atomics. It captures locals by reference,
        // so the test must settle before it returns; the plain bool is read only after that.
        QAtomicInt calls;
        QAtomicPointer<QThread> thread;
        bool ok = false;
        CZelAccountHelper::GetInstance()->LoginAnonymous([&](bool success) {
            ok = success;
            thread.storeRelaxed(QThread::currentThread());
            calls.ref();
        });
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls.loadRelaxed(), 1);
        QVERIFY(ok);
        // Proves that the callback did not run on the test's thread. Client code that touches its
        // own objects there has to pass the result on to their thread.
        QVERIFY(thread.loadRelaxed() != QThread::currentThread());
        QVERIFY(CZelAccountHelper::GetInstance()->IsLoginWithoutUser());

        // A refused anonymous login still calls back, with false. The counter reaching 2 shows
        // that the callback ran again, so ok was set by this call.
        ZelSim::setResult(QStringLiteral("CZelAccountHelper::LoginAnonymous"), 1);
        CZelAccountHelper::GetInstance()->LoginAnonymous([&](bool success) { ok = success; calls.ref(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls.loadRelaxed(), 2);
        QVERIFY(!ok);
    }
};

ZEL_TEST_MAIN(TstZelSimSwitches)
#include "tst_zelsim_switches.moc"
