// The relay of the library's messages: every subscriber sees every message on
// the main thread in posting order, in subscription order per message, also
// when one of them runs a nested event loop, and subscribers coming and going
// during a delivery neither crash nor get what was posted before them.
#include "KitTestSupport.h"

#include "Common/LibraryMessages.h"
#include "ZelSignalListener.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <functional>

namespace {

const int kFirst = 9001;
const int kSecond = 9002;
const int kThird = 9003;

QStringList g_seen;

class Probe : public QObject {
    Q_OBJECT
public:
    explicit Probe(const QString& name) : m_name(name) { LibraryMessages::subscribe(this, &Probe::onMessage); }

    std::function<void(int)> hook;
    bool onMainThread = true;

    void onMessage(int msg, uintptr_t, uintptr_t)
    {
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        g_seen << QStringLiteral("%1:%2").arg(m_name).arg(msg);
        if (hook)
            hook(msg);
    }

private:
    QString m_name;
};

QStringList seenAll(const QStringList& names, const QList<int>& msgs)
{
    QStringList out;
    for (int msg : msgs)
        for (const QString& name : names)
            out << QStringLiteral("%1:%2").arg(name).arg(msg);
    return out;
}

} // namespace

class TstLibraryMessages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void inPostingAndSubscriptionOrder();
    void burstFromLibraryThreadKeepsOrder();
    void nestedLoopDoesNotHoldOthersBack();
    void unsubscribedOrDeletedDuringDelivery_data();
    void unsubscribedOrDeletedDuringDelivery();
    void subscribedDuringDeliveryGetsOnlyLaterMessages();
    void mainThreadPostIsDeliveredAtOnce();
    void newListenerStartsWithoutSubscribers();

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
};

void TstLibraryMessages::init()
{
    m_data.reset();
    m_data = std::make_unique<TestSupport::ScopedUserData>();
    g_seen.clear();
}

void TstLibraryMessages::inPostingAndSubscriptionOrder()
{
    Probe a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
    for (int msg : {kFirst, kSecond, kThird})
        ZelSim::post(msg);
    QVERIFY(ZelSim::settle());
    QCOMPARE(g_seen, seenAll({"A", "B", "C"}, {kFirst, kSecond, kThird}));
    QVERIFY(a.onMainThread && b.onMainThread && c.onMainThread);
}

void TstLibraryMessages::burstFromLibraryThreadKeepsOrder()
{
    // Posted faster than the main thread takes them: they reach it in batches.
    Probe a(QStringLiteral("A")), b(QStringLiteral("B"));
    QList<int> msgs;
    for (int i = 0; i < 5000; ++i)
        msgs << kFirst + i % 3;
    ZelSim::onService([msgs] {
        for (int msg : msgs)
            ZelSim::post(msg);
    });
    QVERIFY(ZelSim::settle());
    QCOMPARE(g_seen, seenAll({"A", "B"}, msgs));
    QVERIFY(a.onMainThread && b.onMainThread);
}

void TstLibraryMessages::nestedLoopDoesNotHoldOthersBack()
{
    Probe a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
    QEventLoop loop;
    bool ranLoop = false;
    // A waits in its own loop on the first message (a modal prompt) while the
    // library posts the second; C's sight of the second ends A's wait.
    a.hook = [&](int msg) {
        if (msg != kFirst)
            return;
        ZelSim::post(kSecond);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);   // guard only
        ranLoop = true;
        loop.exec();
        g_seen << QStringLiteral("A:back");
    };
    c.hook = [&](int msg) {
        if (msg == kSecond)
            loop.quit();
    };
    ZelSim::post(kFirst);
    QTRY_VERIFY(g_seen.contains(QStringLiteral("A:back")));
    QVERIFY(ranLoop);
    QCOMPARE(g_seen, seenAll({"A", "B", "C"}, {kFirst, kSecond}) << QStringLiteral("A:back"));
}

void TstLibraryMessages::unsubscribedOrDeletedDuringDelivery_data()
{
    QTest::addColumn<bool>("deleteIt");
    QTest::newRow("unsubscribed") << false;
    QTest::newRow("deleted") << true;
}

void TstLibraryMessages::unsubscribedOrDeletedDuringDelivery()
{
    QFETCH(bool, deleteIt);
    Probe a(QStringLiteral("A"));
    auto* b = new Probe(QStringLiteral("B"));
    QPointer<Probe> c = new Probe(QStringLiteral("C"));
    b->hook = [&](int msg) {
        if (msg != kFirst)
            return;
        if (deleteIt)
            delete c.data();
        else
            LibraryMessages::unsubscribe(c);
    };
    ZelSim::post(kFirst);
    ZelSim::post(kSecond);
    QVERIFY(ZelSim::settle());
    QCOMPARE(g_seen, seenAll({"A", "B"}, {kFirst, kSecond}));
    QCOMPARE(c.isNull(), deleteIt);
    delete c.data();
    delete b;
    QCOMPARE(LibraryMessages::subscriberCount(), 1);
}

void TstLibraryMessages::subscribedDuringDeliveryGetsOnlyLaterMessages()
{
    Probe a(QStringLiteral("A"));
    std::unique_ptr<Probe> late;
    a.hook = [&](int msg) {
        if (msg == kFirst)
            late = std::make_unique<Probe>(QStringLiteral("D"));
    };
    Probe b(QStringLiteral("B"));
    ZelSim::post(kFirst);
    ZelSim::post(kSecond);
    QVERIFY(ZelSim::settle());
    QCOMPARE(g_seen, QStringList({"A:9001", "B:9001", "A:9002", "B:9002", "D:9002"}));
}

void TstLibraryMessages::mainThreadPostIsDeliveredAtOnce()
{
    Probe a(QStringLiteral("A")), b(QStringLiteral("B"));
    // The program posts a few messages itself, on the main thread.
    emit CZelSignalListener::GetInstance()->PostMsg(kThird, 0, 0);
    QCOMPARE(g_seen, seenAll({"A", "B"}, {kThird}));
}

void TstLibraryMessages::newListenerStartsWithoutSubscribers()
{
    Probe old(QStringLiteral("old"));
    ZelSim::reset();   // the library's listener is made anew
    Probe fresh(QStringLiteral("new"));
    ZelSim::post(kFirst);
    QVERIFY(ZelSim::settle());
    QCOMPARE(g_seen, QStringList({"new:9001"}));
    QCOMPARE(LibraryMessages::subscriberCount(), 1);
}

ZEL_KIT_TEST_MAIN(TstLibraryMessages)
#include "tst_librarymessages.moc"
