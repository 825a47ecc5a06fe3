// The relay of the library's messages: every subscriber sees every message on
// the main thread in posting order, in subscription order per message, also
// when one of them runs a nested event loop, and subscribers coming and going
// during a delivery neither crash nor get what was posted before them. What a
// message carries is released once, after the last subscriber and the last
// slot still holding it: records are counted by the stand-in, the heap
// payloads by the address sanitizer (read after free, second free) and the
// leak sanitizer (never freed) at exit. A long burst is delivered in slices
// with the event loop's turn between them, in the same order, and a reset
// between two slices still lets through everything posted before it.
#include "KitTestSupport.h"

#include "Common/LibraryMessages.h"
#include "ZelMeetingDLL.h"
#include "ZelRTCReports.h"
#include "ZelSignalListener.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <cstring>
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

// Reads a payload through the relay's subscriber interface.
class Reader : public QObject {
    Q_OBJECT
public:
    Reader() { LibraryMessages::subscribe(this, &Reader::onMessage); }
    std::function<void(const LibraryMessage&)> hook;
    void onMessage(const LibraryMessage& m)
    {
        if (hook)
            hook(m);
    }
};

char* heapText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* p = new char[n];
    std::memcpy(p, text, n);
    return p;
}

// What the payload of a message says, read through its typed view; reading
// a payload already freed fails under the address sanitizer.
QString textOf(const LibraryMessage& m)
{
    switch (m.payload()) {
    case LibraryPayload::Record: return QString::fromStdString(m.record()->content);
    case LibraryPayload::UserIdText: return QString::fromStdString(m.userId());
    case LibraryPayload::ErrorText: return QString::fromUtf8(m.errorText());
    case LibraryPayload::WarningText: return *m.warningText();
    case LibraryPayload::SentenceText: return QString::fromUcs4(m.sentence());
    case LibraryPayload::NetStats: return QStringLiteral("x%1").arg(m.netStats()->rtt);
    case LibraryPayload::ChatRecord: return m.chatRecord()->qstrMessage;
    case LibraryPayload::VolumeRecord: return QString::fromLatin1(m.volumes()->entries[0].userId);
    case LibraryPayload::OwnerMeetingText:
        return QString::fromUtf8(reinterpret_cast<const char*>(m.wParam())) +
               QString::fromUtf8(reinterpret_cast<const char*>(m.lParam()));
    case LibraryPayload::ShortUrl: return QString::fromStdString(*m.shortUrl());
    case LibraryPayload::None:
    case LibraryPayload::LibraryOwned: break;
    }
    return QString();
}

// Posts a message of the id with a payload of its kind saying "x1".
const stMsgContent* postWithPayload(int id)
{
    switch (LibraryMessageTable::payloadOf(id)) {
    case LibraryPayload::Record: {
        stMsgContent* record = ZelSim::makeRecord("x1");
        ZelSim::postRecord(id, record);
        return record;
    }
    case LibraryPayload::UserIdText: ZelSim::post(id, reinterpret_cast<uintptr_t>(heapText("x1")), 1); break;
    case LibraryPayload::ErrorText: ZelSim::post(id, 3003, reinterpret_cast<uintptr_t>(heapText("x1"))); break;
    case LibraryPayload::WarningText:
        ZelSim::post(id, 2108, reinterpret_cast<uintptr_t>(new QString(QStringLiteral("x1"))));
        break;
    case LibraryPayload::SentenceText:
        ZelSim::post(id, reinterpret_cast<uintptr_t>(new char32_t[3]{U'x', U'1', 0}), 7);
        break;
    case LibraryPayload::NetStats: {
        auto* stats = new stNetStats;
        stats->rtt = 1;
        ZelSim::post(id, reinterpret_cast<uintptr_t>(stats), 0);
        break;
    }
    case LibraryPayload::ChatRecord: {
        auto* chat = new MeetingChatRecord;
        chat->qstrMessage = QStringLiteral("x1");
        ZelSim::post(id, reinterpret_cast<uintptr_t>(chat), 0);
        break;
    }
    case LibraryPayload::VolumeRecord: {
        auto* info = new ZelUsersVolumeInfo;
        info->count = 1;
        info->entries = new ZelUserVolumeEntry[1];
        std::strcpy(info->entries[0].userId, "x1");
        ZelSim::post(id, reinterpret_cast<uintptr_t>(info), 0);
        break;
    }
    case LibraryPayload::OwnerMeetingText:
        ZelSim::post(id, reinterpret_cast<uintptr_t>(heapText("x")), reinterpret_cast<uintptr_t>(heapText("1")));
        break;
    case LibraryPayload::ShortUrl: ZelSim::post(id, reinterpret_cast<uintptr_t>(new std::string("x1")), 0); break;
    case LibraryPayload::None:
    case LibraryPayload::LibraryOwned: break;
    }
    return nullptr;
}

int releasesOf(const stMsgContent* record)
{
    int n = 0;
    for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("ZelReleaseMsgContent")))
        if (call.args.value(0).value<quintptr>() == reinterpret_cast<quintptr>(record))
            ++n;
    return n;
}

QStringList seenAll(const QStringList& names, const QList<int>& msgs)
{
    QStringList out;
    for (int msg : msgs)
        for (const QString& name : names)
            out << QStringLiteral("%1:%2").arg(name).arg(msg);
    return out;
}

// Holds the main thread as a slow slot does.
void busyFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!clock.hasExpired(ms)) {
    }
}

// Runs post() and waits until the library has queued all it posts to the
// main thread, which takes none of it meanwhile: one burst.
bool queuedAtOnce(const std::function<void()>& post)
{
    QSemaphore done;
    post();
    ZelSim::onService([&done] { done.release(); });
    return done.tryAcquire(1, 60000);
}

// A burst of 40 messages of a millisecond each: many slices.
const int kBurst = 40;

QList<int> burstIds()
{
    QList<int> msgs;
    for (int i = 0; i < kBurst; ++i)
        msgs << (i % 2 ? kSecond : kFirst);
    return msgs;
}

// The library posts the burst while `slow` takes a millisecond a message;
// `meanwhile` runs once from a timer due from the first message on. True
// once all of it, and what `meanwhile` posted, has arrived.
[[nodiscard]] bool burstWithTimer(Probe& slow, const std::function<void()>& meanwhile)
{
    QTimer tick;
    tick.setSingleShot(true);
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, meanwhile);
    slow.hook = [&tick](int) {
        if (g_seen.size() == 1)
            tick.start();
        busyFor(1);
    };
    const QList<int> burst = burstIds();
    const bool arrived = queuedAtOnce([&burst] {
        for (int msg : burst)
            ZelSim::post(msg);
    }) && ZelSim::settle();
    slow.hook = nullptr;
    return arrived;
}

} // namespace

class TstLibraryMessages : public QObject {
    Q_OBJECT
private slots:
    void init();
    void inPostingAndSubscriptionOrder();
    void burstFromLibraryThreadKeepsOrder();
    void noMessageOvertakesWhatTheLibraryQueuedBeforeIt();
    void nestedLoopDoesNotHoldOthersBack();
    void unsubscribedOrDeletedDuringDelivery_data();
    void unsubscribedOrDeletedDuringDelivery();
    void subscribedDuringDeliveryGetsOnlyLaterMessages();
    void mainThreadPostIsDeliveredAtOnce();
    void newListenerStartsWithoutSubscribers();
    void payloadIsReleasedOnceAfterTheLastSubscriber_data();
    void payloadIsReleasedOnceAfterTheLastSubscriber();
    void idsOutsideTheTableCarryNothingReleased();
    void longBurstLetsTheEventLoopIn();
    void goneBetweenSlicesGetsNoMore_data();
    void goneBetweenSlicesGetsNoMore();
    void resetBetweenSlicesDeliversWhatWasPosted_data();
    void resetBetweenSlicesDeliversWhatWasPosted();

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

void TstLibraryMessages::noMessageOvertakesWhatTheLibraryQueuedBeforeIt()
{
    // On the library's thread while the main thread is busy, as a join is
    // reported: a message, its own state queued to the main thread, then
    // the message that needs it.
    Probe a(QStringLiteral("A"));
    QObject mainThreadObject;
    QSemaphore done;
    ZelSim::post(kFirst);
    ZelSim::onService([&mainThreadObject] {
        QMetaObject::invokeMethod(&mainThreadObject, [] { g_seen << QStringLiteral("state"); }, Qt::QueuedConnection);
    });
    ZelSim::post(kSecond);
    ZelSim::onService([&done] { done.release(); });
    QVERIFY(done.tryAcquire(1, 60000));
    QVERIFY(ZelSim::settle());
    QCOMPARE(g_seen, QStringList({QStringLiteral("A:%1").arg(kFirst), QStringLiteral("state"),
                                  QStringLiteral("A:%1").arg(kSecond)}));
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

void TstLibraryMessages::payloadIsReleasedOnceAfterTheLastSubscriber_data()
{
    QTest::addColumn<int>("msg");
    QTest::addColumn<QString>("way");
    // One id of every kind the client releases.
    const int ids[] = {WM_LEFT_MEETING_BROADCAST, WM_USER_VIDEO_AVAILABLE, WM_WEBRTC_ERROR,     WM_WEBRTC_WARNING,
                       WM_NEW_LOCAL_SENTENCE,     WM_RTC_NET_STATS,        WM_CHAT_MESSAGE,     WM_USERS_AUDIO_VOLUME,
                       WM_OWNER_MEETING_EXIST,    WM_QRCODE_SHORT_URL};
    for (int id : ids)
        for (const char* way : {"read by all", "read by none", "nested loop", "listener reset"})
            QTest::addRow("%d %s", id, way) << id << QString::fromLatin1(way);
}

void TstLibraryMessages::payloadIsReleasedOnceAfterTheLastSubscriber()
{
    QFETCH(int, msg);
    QFETCH(QString, way);
    Reader first, last;
    QEventLoop loop;
    bool lastSawIt = false;
    QStringList read;
    first.hook = [&](const LibraryMessage& m) {
        if (m.id() != msg || way == QLatin1String("read by none"))
            return;
        read << textOf(m);
        if (way == QLatin1String("nested loop")) {
            // A prompt's loop while the library posts on: the last subscriber
            // gets this message meanwhile, and this slot still holds it.
            ZelSim::post(kSecond);
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);   // guard only
            loop.exec();
            QVERIFY(lastSawIt);
            read << textOf(m);
        } else if (way == QLatin1String("listener reset")) {
            ZelSim::reset();
            // A record is the library's again once it is gone; the heap
            // payloads stay the relay's until this slot returns.
            if (m.payload() != LibraryPayload::Record)
                read << textOf(m);
        }
    };
    last.hook = [&](const LibraryMessage& m) {
        if (m.id() == msg) {
            lastSawIt = true;
            if (way != QLatin1String("read by none"))
                read << textOf(m);
        } else if (m.id() == kSecond) {
            loop.quit();
        }
    };
    const stMsgContent* record = postWithPayload(msg);
    QVERIFY(ZelSim::settle());
    if (way == QLatin1String("listener reset")) {
        QVERIFY(!lastSawIt);
        QTRY_COMPARE(read.size(), record ? 1 : 2);
    } else {
        QVERIFY(lastSawIt);
        QCOMPARE(read.size(), way == QLatin1String("read by none") ? 0 : way == QLatin1String("nested loop") ? 3 : 2);
    }
    for (const QString& text : read)
        QCOMPARE(text, QStringLiteral("x1"));
    if (record) {
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
        QCOMPARE(releasesOf(record), 1);
    }
}

void TstLibraryMessages::idsOutsideTheTableCarryNothingReleased()
{
    // A record under an id no row names stays its receiver's.
    Reader reader;
    stMsgContent* record = ZelSim::makeRecord("x1");
    ZelSim::postRecord(2062, record);
    QVERIFY(ZelSim::settle());
    QCOMPARE(ZelSim::liveRecords(), 1);
    QCOMPARE(releasesOf(record), 0);
    ZelReleaseMsgContent(record);
    QTRY_COMPARE(ZelSim::liveRecords(), 0);
}

void TstLibraryMessages::longBurstLetsTheEventLoopIn()
{
    Probe a(QStringLiteral("A")), b(QStringLiteral("B"));
    QObject mainThreadObject;
    // The timer runs between two slices.
    QVERIFY(burstWithTimer(a, [&mainThreadObject] {
        g_seen << QStringLiteral("tick");
        // What the library queues now waits for the rest of the burst.
        ZelSim::onService([&mainThreadObject] {
            QMetaObject::invokeMethod(&mainThreadObject, [] { g_seen << QStringLiteral("state"); }, Qt::QueuedConnection);
        });
        ZelSim::post(kThird);
    }));
    const QList<int> burst = burstIds();
    const int at = g_seen.indexOf(QStringLiteral("tick"));
    QVERIFY2(at > 0, qPrintable(g_seen.join(u' ')));
    QVERIFY2(at < 2 * kBurst, "the timer waited for the whole burst");
    g_seen.removeAt(at);
    QCOMPARE(g_seen, seenAll({"A", "B"}, burst) << QStringLiteral("state") << seenAll({"A", "B"}, {kThird}));
}

void TstLibraryMessages::goneBetweenSlicesGetsNoMore_data()
{
    QTest::addColumn<bool>("deleteIt");
    QTest::newRow("unsubscribed") << false;
    QTest::newRow("deleted") << true;
}

void TstLibraryMessages::goneBetweenSlicesGetsNoMore()
{
    QFETCH(bool, deleteIt);
    Probe a(QStringLiteral("A"));
    QPointer<Probe> b = new Probe(QStringLiteral("B"));
    QVERIFY(burstWithTimer(a, [&] {
        g_seen << QStringLiteral("gone");
        if (deleteIt)
            delete b.data();
        else
            LibraryMessages::unsubscribe(b);
    }));
    const QList<int> burst = burstIds();
    const int at = g_seen.indexOf(QStringLiteral("gone"));
    // Between two messages, before the burst's end: B saw the first ones only.
    QVERIFY2(at > 0 && at % 2 == 0 && at < 2 * kBurst, qPrintable(g_seen.join(u' ')));
    const int before = at / 2;
    QCOMPARE(g_seen, seenAll({"A", "B"}, burst.mid(0, before)) << QStringLiteral("gone")
                                                                 << seenAll({"A"}, burst.mid(before)));
    QCOMPARE(b.isNull(), deleteIt);
    delete b.data();
    QCOMPARE(LibraryMessages::subscriberCount(), 1);
}

void TstLibraryMessages::resetBetweenSlicesDeliversWhatWasPosted_data()
{
    QTest::addColumn<int>("msg");
    QTest::newRow("records") << int(WM_LEFT_MEETING_BROADCAST);
    QTest::newRow("user id texts") << int(WM_USER_VIDEO_AVAILABLE);
}

void TstLibraryMessages::resetBetweenSlicesDeliversWhatWasPosted()
{
    QFETCH(int, msg);
    Reader reader;
    QStringList read;
    int readAtReset = -1;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        readAtReset = read.size();
        // Lets every message posted so far arrive, then makes the listener anew.
        ZelSim::reset();
    });
    reader.hook = [&](const LibraryMessage& m) {
        if (m.id() != msg)
            return;
        if (read.isEmpty())
            tick.start();
        read << textOf(m);   // a payload freed already fails here
        busyFor(1);
    };
    QVERIFY(queuedAtOnce([msg] {
        for (int i = 0; i < kBurst; ++i) {
            if (msg == WM_USER_VIDEO_AVAILABLE)
                ZelSim::postUserAvailability(true, "x1", true);
            else
                ZelSim::postRecord(msg, ZelSim::makeRecord("x1"));
        }
    }));
    QTRY_VERIFY(readAtReset >= 0);
    QVERIFY2(readAtReset > 0 && readAtReset < kBurst, qPrintable(QString::number(readAtReset)));
    QCOMPARE(read, QStringList(QVector<QString>(kBurst, QStringLiteral("x1")).toList()));
    QCOMPARE(LibraryMessages::subscriberCount(), 0);
    // Each payload freed once: by its receiver or the library, never both (the
    // address sanitizer), and none left over (the counts, the leak sanitizer).
    QTRY_COMPARE(ZelSim::liveRecords(), 0);
    QCOMPARE(ZelSim::livePayloads(QStringLiteral("userIdText")), 0);
}

ZEL_KIT_TEST_MAIN(TstLibraryMessages)
#include "tst_librarymessages.moc"
