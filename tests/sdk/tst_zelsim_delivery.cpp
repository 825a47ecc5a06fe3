// Delivery of the library's reports: from its own thread, queued to the main
// thread, in posting order.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include "SDKSignal.h"
#include "ZelSignalHelper.h"

#include <QAtomicPointer>
#include <QTimer>

namespace {
// A call without an answer of its own, for scripted answers.
const char* kCheckIn = "CZelSignalHelper::UpdateCheckIn";
} // namespace

// These tests load no scenario; each gets new user data and creates its receivers itself. They
// post from the test's thread, and settle() runs the event loop until the posts and what they
// caused have been delivered.
class TstZelSimDelivery : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void postsArriveOnMainThreadInOrder()
    {
        // The ids repeat after 50 posts, so w and l identify the position: post 123 has id 2023, w
        // 123 and l 246. A swapped or lost message would show at its index.
        MsgRecorder rec;
        QAtomicPointer<QThread> emitter;
        // A direct slot runs in the thread that emits, which is how the library's thread becomes
        // visible. The pointer is atomic because it is written there and read here.
        auto direct = connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
                              [&emitter](int, uintptr_t, uintptr_t) { emitter.storeRelaxed(QThread::currentThread()); },
                              Qt::DirectConnection);
        for (int i = 0; i < 300; ++i)
            ZelSim::post(2000 + i % 50, uintptr_t(i), uintptr_t(i * 2));
        QVERIFY(ZelSim::settle());
        // The lambda refers to the local emitter, while its context, this, outlives the function,
        // so the connection must be cut before returning.
        disconnect(direct);

        QCOMPARE(rec.msgs.size(), 300);
        for (int i = 0; i < 300; ++i) {
            QCOMPARE(rec.msgs[i].id, 2000 + i % 50);
            QCOMPARE(rec.msgs[i].w, uintptr_t(i));
            QCOMPARE(rec.msgs[i].l, uintptr_t(i * 2));
            QVERIFY(rec.msgs[i].onMainThread);
        }
        // The library emitted from its own thread, not the receivers' one.
        QVERIFY(emitter.loadRelaxed() != nullptr);
        // The test itself runs on the main thread, so a different emitter together with
        // onMainThread above proves the hand-over between threads.
        QVERIFY(emitter.loadRelaxed() != QThread::currentThread());
    }

    void nothingArrivesBeforeTheEventLoopRuns()
    {
        MsgRecorder rec;
        ZelSim::post(WM_LOGIN_SUCCESS);
        // Queued: the receiver cannot run inside the poster's call.
        QVERIFY(rec.msgs.isEmpty());
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_LOGIN_SUCCESS});
    }

    // The text and both numbers must come through unchanged and in their positions.
    void toastsArriveWithTheirArguments()
    {
        MsgRecorder rec;
        ZelSim::toast(QStringLiteral("网络异常"), 3000, 1);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.toasts.size(), 1);
        QCOMPARE(rec.toasts[0].text, QStringLiteral("网络异常"));
        QCOMPARE(rec.toasts[0].a, 3000);
        QCOMPARE(rec.toasts[0].b, 1);
    }

    // A receiver calls back into the library while it handles a message or
    // a signal: settle() waits for what that call causes, a delayed answer
    // included.
    void settleFollowsACascadeThroughAReceiver_data()
    {
        QTest::addColumn<bool>("throughSignal");
        QTest::newRow("message") << false;
        QTest::newRow("signal") << true;
    }
    // The scripted answer, message 2200, comes 80 ms after UpdateCheckIn, and that call is made
    // only inside a receiver. If settle() returned once the first delivery was done, 2200 would be
    // missing from the ids.
    void settleFollowsACascadeThroughAReceiver()
    {
        QFETCH(bool, throughSignal);
        ZelSim::Message answer;
        answer.id = 2200;
        ZelSim::scriptAnswer(QString::fromLatin1(kCheckIn), {answer}, 80);
        MsgRecorder rec;
        // As the context of either connection it ends them with the test, so later posts do not
        // run the callback again.
        QObject context;
        auto callBack = [] { CZelSignalHelper::GetInstance()->UpdateCheckIn("code", "Amy"); };
        if (throughSignal) {
            connect(SDKSignal::Get(), &SDKSignal::sigTimeStart, &context, callBack);
            ZelSim::emitSignal([](SDKSignal* s) { emit s->sigTimeStart(QStringLiteral("now")); });
        } else {
            connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, &context,
                    [callBack](int msg, uintptr_t, uintptr_t) {
                        // The filter keeps the answer 2200 from triggering another call, which
                        // would go round without end.
                        if (msg == 2197)
                            callBack();
                    });
            ZelSim::post(2197);
        }
        QVERIFY(ZelSim::settle());
        // In the signal case the trigger is no message and the recorder sees 2200 alone; in the
        // message case 2197 comes first.
        QCOMPARE(rec.ids(), throughSignal ? QVector<int>{2200} : (QVector<int>{2197, 2200}));
    }

    // Work that begins on its own while settle() waits (here a timer of the
    // client posting on every turn of the event loop) is not waited for.
    void settleReturnsWhileUnrelatedWorkKeepsComing()
    {
        MsgRecorder rec;
        QTimer busy;
        connect(&busy, &QTimer::timeout, [] { ZelSim::post(2300); });
        // An interval of 0 fires on every pass of the event loop, so a settle() that waited for an
        // empty queue would not return.
        busy.start(0);
        ZelSim::post(2197);
        QVERIFY(ZelSim::settle());
        busy.stop();
        QVERIFY(rec.ids().contains(2197));
        // With the timer stopped, this delivers the posts it left behind while rec still exists.
        QVERIFY(ZelSim::settle());
    }

    // The context object lives in the main thread and the signal is emitted from another, so Qt
    // queues the slot to the main thread. onMain is combined with &&, so a single call on a wrong
    // thread keeps it false to the end.
    void emittedSignalsArriveOnMainThreadBeforeSettleReturns()
    {
        QStringList seen;
        bool onMain = true;
        QObject context;
        connect(SDKSignal::Get(), &SDKSignal::sigTimeStart, &context, [&](const QString& text) {
            seen << text;
            onMain = onMain && QThread::currentThread() == qApp->thread();
        });
        for (int i = 0; i < 20; ++i)
            ZelSim::emitSignal([i](SDKSignal* s) { emit s->sigTimeStart(QString::number(i)); });
        QVERIFY(ZelSim::settle());
        QCOMPARE(seen.size(), 20);
        QCOMPARE(seen.first(), QStringLiteral("0"));
        QCOMPARE(seen.last(), QStringLiteral("19"));
        QVERIFY(onMain);
    }

    // Each record is written as content|device_id|meeting_id, where unset fields stay empty:
    // postText gives "61||" and postCustomer gives "|u7|mid-1". Both messages carry a record, so
    // the handler reads and releases w without checking the id.
    void injectedRecordsCarryTheirFields()
    {
        MsgRecorder rec;
        QStringList seen;
        rec.onEach = [&seen](const MsgRecorder::Msg& m) {
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            seen << QString::fromStdString(r->content + "|" + r->full_customer.device_id + "|" + r->meeting_id);
            ZelReleaseMsgContent(r);
        };
        ZelSim::postText(WM_MEETING_AUTO_END, "61");
        FullCustomerInfo who;
        who.customer_id = 7;
        who.device_id = "u7";
        ZelSim::postCustomer(WM_JOINED_MEETING_BROADCAST, who, "mid-1");
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_MEETING_AUTO_END, WM_JOINED_MEETING_BROADCAST}));
        QCOMPARE(seen, (QStringList{QStringLiteral("61||"), QStringLiteral("|u7|mid-1")}));
        QCOMPARE(ZelSim::liveRecords(), 0);
    }

    // The joined message must come first, followed by the history record and the time
    // synchronisation. Five attendees are the local user plus four simulated ones, and front()
    // being the local user is checked by the nickname passed to the call.
    void joinAnswersInTheOrderTheClientExpects()
    {
        MsgRecorder rec;
        QVector<std::string> numbers;
        QVector<size_t> attendeeCounts;
        std::string firstNick;
        rec.onEach = [&](const MsgRecorder::Msg& m) {
            // The fields are read from the joined message alone; the order of the three messages
            // is checked through rec.ids().
            if (m.id != WM_JOINED_MEETING)
                return;
            auto* r = reinterpret_cast<stMsgContent*>(m.w);
            numbers.append(r->meeting_number);
            attendeeCounts.append(r->customers.size());
            firstNick = r->customers.front().nick_name;
            ZelReleaseMsgContent(r);
        };
        QVERIFY(CZelSignalHelper::GetInstance()->EnterMeetingReg("123456789", "访客甲", "", 0, 0));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_JOINED_MEETING, WM_MEETING_HISTORY_RECORD1, WM_SYNC_MEETING_TIME}));
        QCOMPARE(numbers, QVector<std::string>{"123456789"});
        // The local user first, then the four simulated attendees.
        QCOMPARE(attendeeCounts, QVector<size_t>{5});
        QCOMPARE(QString::fromStdString(firstNick), QStringLiteral("访客甲"));
    }
};

ZEL_TEST_MAIN(TstZelSimDelivery)
#include "tst_zelsim_delivery.moc"
