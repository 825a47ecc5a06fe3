// The journal records what the client asked; switches script the answers.
#include "MsgRecorder.h"
#include "TestSupport.h"

class TstZelSimSwitches : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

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

        QCOMPARE(TestSupport::callNames(),
                 (QStringList{"CZelSignalHelper::SetPublicParam", "CZelSignalHelper::EnterMeetingReg",
                              "CZelAccountHelper::ProcessLogin"}));
        const ZelSim::Call c = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::EnterMeetingReg"));
        QCOMPARE(c.args, (QVariantList{QStringLiteral("123456789"), QStringLiteral("甲"), QStringLiteral("secret"),
                                       qlonglong(42), 1}));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::ProcessLogin")).args, QVariantList{0});

        ZelSim::clearJournal();
        QVERIFY(ZelSim::journal().isEmpty());
        QVERIFY(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SetPublicParam")).name.isEmpty());
    }

    void loginDataIsNotJournalledInTheClear()
    {
        CZelAccountHelper::GetInstance()->LoginWithDatas("token-abc");
        const ZelSim::Call c = ZelSim::lastCall(QStringLiteral("CZelAccountHelper::LoginWithDatas"));
        QCOMPARE(c.args, QVariantList{true});
    }

    void scriptedResultRefusesWithoutAnswer()
    {
        MsgRecorder rec;
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 5);
        QVERIFY(!enter("123456789", ""));
        QVERIFY(ZelSim::settle());
        QVERIFY(rec.msgs.isEmpty());

        // A scripted 0 leaves the normal answer in place.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 0);
        QVERIFY(enter("123456789", ""));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids().value(0), int(WM_JOINED_MEETING));
    }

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
        ZelSim::setDelay(QStringLiteral("CZelSignalHelper::EnterMeetingReg"), 400);
        QVERIFY(enter("123456789", ""));
        QCoreApplication::processEvents();
        QVERIFY(rec.msgs.isEmpty());
        QVERIFY(ZelSim::settle(5000));
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING, WM_SYNC_MEETING_TIME}));
    }

    void switchesAreReadPerCall()
    {
        // A switch of one call does not touch another.
        MsgRecorder rec;
        ZelSim::setSilent(QStringLiteral("CZelAccountHelper::ProcessLogin"));
        QVERIFY(enter("123456789", ""));
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING, WM_SYNC_MEETING_TIME}));
    }

    void sysConfigAnswersThroughTheSignalObject()
    {
        QSignalSpy spy(SDKSignal::Get(), &SDKSignal::sigSignalGetSysCfgFinish);
        CZelSignalHelper::GetInstance()->GetSysConfig2(true, true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(spy.count(), 1);

        ZelSim::setSilent(QStringLiteral("CZelSignalHelper::GetSysConfig2"));
        CZelSignalHelper::GetInstance()->GetSysConfig2(false, true);
        QVERIFY(ZelSim::settle());
        QCOMPARE(spy.count(), 1);
    }

    void anonymousLoginCallsBackFromTheLibraryThread()
    {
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
        QVERIFY(thread.loadRelaxed() != QThread::currentThread());
        QVERIFY(CZelAccountHelper::GetInstance()->IsLoginWithoutUser());

        ZelSim::setResult(QStringLiteral("CZelAccountHelper::LoginAnonymous"), 1);
        CZelAccountHelper::GetInstance()->LoginAnonymous([&](bool success) { ok = success; calls.ref(); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(calls.loadRelaxed(), 2);
        QVERIFY(!ok);
    }
};

ZEL_TEST_MAIN(TstZelSimSwitches)
#include "tst_zelsim_switches.moc"
