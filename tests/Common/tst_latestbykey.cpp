// The newest request per key, as the detached join-name writers ask for it.
#include "BaseTestSupport.h"

#include "Common/LatestByKey.h"

#include <QThread>

#include <vector>

// Takes tickets from LatestByKey::next() and checks through isLatest() that a ticket stays the
// newest of its key until the same key is asked for again. Sequences on one thread come from a
// table, and a key never asked for has a test of its own. The last test lets four threads draw
// tickets at once and judges them after all have ended.
class TstLatestByKey : public QObject {
    Q_OBJECT
private slots:
    void newestPerKey_data();
    void newestPerKey();
    void unknownKeyHasNoLatest();
    void concurrentRequestsLeaveOneNewestPerKey();
};

void TstLatestByKey::newestPerKey_data()
{
    // Requests in order, then the index of each request expected to still be
    // the newest one.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("latest");
    QTest::newRow("one request") << QStringList{"a"} << QList<int>{0};
    QTest::newRow("same key: the last wins") << QStringList{"a", "a", "a"} << QList<int>{2};
    QTest::newRow("other key does not overtake") << QStringList{"a", "b"} << QList<int>{0, 1};
    // Requests 0 and 1 are overtaken by 2 and 4, which repeat their keys; 3 is the only one for c.
    QTest::newRow("interleaved") << QStringList{"a", "b", "a", "c", "b"} << QList<int>{2, 3, 4};
    QTest::newRow("empty key is a key") << QStringList{"", "a", ""} << QList<int>{1, 2};
}

void TstLatestByKey::newestPerKey()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, latest);
    LatestByKey requests;
    QList<quint64> tickets;
    for (const QString& key : keys)
        tickets << requests.next(key);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(requests.isLatest(keys.at(i), tickets.at(i)), latest.contains(i));
}

void TstLatestByKey::unknownKeyHasNoLatest()
{
    LatestByKey requests;
    const quint64 ticket = requests.next(QStringLiteral("a"));
    QVERIFY(!requests.isLatest(QStringLiteral("b"), ticket));
    // Ticket 0 must not pass for the newest of a key that has none.
    QVERIFY(!requests.isLatest(QStringLiteral("b"), 0));
}

// Writers on several threads: per key exactly the ticket handed out last
// stays the newest.
void TstLatestByKey::concurrentRequestsLeaveOneNewestPerKey()
{
    LatestByKey requests;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    // Sized before the threads start, and each thread appends only to its own inner vector, so the
    // tickets need no lock.
    std::vector<std::vector<quint64>> tickets(kThreads);
    std::vector<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(QThread::create([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                tickets[t].push_back(requests.next(QStringLiteral("key%1").arg(i % 2)));
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    for (int key = 0; key < 2; ++key) {
        const QString name = QStringLiteral("key%1").arg(key);
        quint64 newest = 0;
        int latestCount = 0;
        for (int t = 0; t < kThreads; ++t) {
            // The threads put even i under key0 and odd i under key1, so this visits the 4 * 100
            // tickets of one key.
            for (int i = key; i < kPerThread; i += 2) {
                newest = qMax(newest, tickets[t][i]);
                latestCount += requests.isLatest(name, tickets[t][i]) ? 1 : 0;
            }
        }
        QCOMPARE(latestCount, 1);
        // Later tickets have to be larger: the highest number of a key must be the one still
        // latest.
        QVERIFY(requests.isLatest(name, newest));
    }
}

ZEL_BASE_TEST_MAIN(TstLatestByKey)
#include "tst_latestbykey.moc"
