#include "ZelSim.h"

#include "../MediaEngine.h"
#include "../Singleton.h"
#include "SimThreads.h"
#include "CGlobal.h"
#include "GlobalSubtitleData.h"
#include "SDKSignal.h"
#include "ZelMeetingTypes.h"
#include "ZelSignalListener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <cstdlib>
#include <mutex>

static void initSdkResources() { Q_INIT_RESOURCE(sdk); }

namespace ZelSimInternal {

QRecursiveMutex& singletonMutex()
{
    static QRecursiveMutex m;
    return m;
}

void registerOwnedThread(OwnedThread* thread)
{
    QMutexLocker lock(&core().threadsMutex);
    core().ownedThreads.insert(thread);
    armShutdown();
}

void unregisterOwnedThread(OwnedThread* thread)
{
    QMutexLocker lock(&core().threadsMutex);
    core().ownedThreads.erase(thread);
}

void shutdown()
{
    Core& c = core();
    if (c.shutDown.exchange(true))
        return;
    // As in a reset: the render thread reads the service state, so it ends first.
    if (MediaEngine* media = mediaEngineIfAlive())
        media->stopThread();
    {
        QMutexLocker lock(&c.threadsMutex);
        for (OwnedThread* thread : c.ownedThreads)
            thread->stop();
    }
    // Not under the pointer's lock: a job that runs meanwhile may ask for it.
    Service* running = nullptr;
    {
        QMutexLocker lock(&c.serviceMutex);
        running = c.service.get();
    }
    if (running)
        running->stop();
}

void armShutdown()
{
    // The latest registration runs first, before the statics built so far go.
    std::atexit([] { shutdown(); });
    static std::once_flag postRoutine;
    if (QCoreApplication::instance())
        std::call_once(postRoutine, [] { qAddPostRoutine([] { shutdown(); }); });
}

} // namespace ZelSimInternal

using namespace ZelSimInternal;

namespace ZelSim {

QList<Call> journal() { return core().journal.all(); }

QList<Call> calls(const QString& name) { return core().journal.calls(name); }

int callCount(const QString& name) { return core().journal.count(name); }

Call lastCall(const QString& name)
{
    const QList<Call> list = calls(name);
    return list.isEmpty() ? Call{} : list.last();
}

void clearJournal() { core().journal.clear(); }

void setJournalMode(JournalMode mode) { core().journal.setMode(mode); }
JournalMode journalMode() { return core().journal.mode(); }
void setJournalMode(const QString& name, JournalMode mode) { core().journal.setMode(name, mode); }
void setJournalCap(int entries) { core().journal.setCap(entries); }
int journalCap() { return core().journal.cap(); }
int journalDropped() { return core().journal.dropped(); }

void setResult(const QString& name, int code) { core().switches.setResult(name, code); }
void setDelay(const QString& name, int ms) { core().switches.setDelay(name, ms); }
void setSilent(const QString& name, bool silent) { core().switches.setSilent(name, silent); }
void clearSwitches() { core().switches.clear(); }

void post(int msg, uintptr_t wParam, uintptr_t lParam)
{
    service().run([=](SimState&) { service().post(msg, wParam, lParam); });
}

void postRecord(int msg, stMsgContent* record, uintptr_t lParam)
{
    // Owned by the pool from now on, so a reset before the post still frees it.
    const uintptr_t w = core().payloads.adopt(kRecord, std::unique_ptr<stMsgContent>(record));
    service().run([=](SimState&) { service().postAdopted(msg, w, lParam); });
}

stMsgContent* makeRecord(const std::string& content)
{
    auto* rec = new stMsgContent;
    rec->content = content;
    return rec;
}

void postText(int msg, const std::string& text) { postRecord(msg, makeRecord(text)); }

void postCustomer(int msg, const FullCustomerInfo& info, const std::string& meetingId)
{
    stMsgContent* rec = makeRecord();
    rec->customer = info;
    rec->full_customer = info;
    rec->meeting_id = meetingId;
    postRecord(msg, rec);
}

void toast(const QString& text, int type, int duration)
{
    service().run([=](SimState&) { service().toast(text, type, duration); });
}

void onService(std::function<void()> fn)
{
    service().run([fn = std::move(fn)](SimState&) { fn(); });
}

void emitSignal(std::function<void(SDKSignal*)> fn)
{
    SDKSignal* target = SDKSignal::Get();
    // Emitted once the job has released the state lock: a receiver connected
    // blocking-queued may call back into the library while the emitter waits.
    service().run([fn = std::move(fn), target](SimState&) {
        service().callClient([fn, target] { emitCounted(target, [&] { fn(target); }); });
    });
}

void exitRtcBeforeJoinGroup(const std::string& groupMeetingId, const std::string& topic)
{
    SDKSignal* target = SDKSignal::Get();
    service().run([target, groupMeetingId, topic](SimState& s) {
        auto rec = std::make_unique<stMsgContent>();
        rec->meeting_id = groupMeetingId;
        rec->meeting_number = s.meeting.number;
        rec->meeting_topic = topic;
        for (const SimMember& member : s.meeting.members)
            rec->customers.push_back(member.customer);
        const uintptr_t p = core().payloads.adopt(kRecord, std::move(rec));
        service().callClient([target, p] {
            emitCounted(target, [&] { emit target->sigExitRTCBeforeJoinGroup(reinterpret_cast<void*>(p)); }, p);
        });
    });
}

void setTvEdition(bool on) { ZelSingletonAccess::store(CGlobal::Instance(), QStringLiteral("app/tvEdition"), on); }

void setMeetingCompanyName(const std::string& name)
{
    service().withState([&name](SimState& s) { s.meetingCompany = name; });
}

bool changeMeetingPassword(const std::string& pwd)
{
    const bool joined = service().withState([&pwd](SimState& s) {
        SimRoom* r = s.currentRoom();
        if (r)
            r->password = pwd;
        return r != nullptr;
    });
    if (joined)
        emitSignal([](SDKSignal* sdk) { emit sdk->sigChangeMeetingPwd(); });
    return joined;
}

int liveRecords() { return livePayloads(QStringLiteral("record")); }

int livePayloads(const QString& kind) { return core().payloads.live(kind); }

int pendingPayloads() { return core().payloads.pending(); }

int resetHookCount()
{
    QMutexLocker lock(&singletonMutex());
    return int(core().resetHooks.size());
}

bool loadScenario(const QByteArray& json, QString* error) { return service().loadScenario(json, error); }

QString scenarioError() { return service().scenarioError(); }

QThread* serviceThread()
{
    Core& c = core();
    QMutexLocker lock(&c.serviceMutex);
    return c.service ? c.service->thread_() : nullptr;
}

QByteArray demoScenario()
{
    initSdkResources();
    QFile f(QStringLiteral(":/zelsdk/demo_scenario.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void reset()
{
    Core& c = core();
    // Stop answering first, then let every message already posted arrive, so
    // no receiver sees a record after it is gone. The thread stops while the
    // service is still reachable and not under the pointer's lock: a job that
    // runs meanwhile asks for its own service, never makes a new one.
    // The render thread reads the service state: it ends before the service.
    const auto stopService = [&c] {
        if (MediaEngine* media = mediaEngineIfAlive())
            media->stopThread();
        if (Service* running = c.service.get())
            running->stop();
        std::unique_ptr<Service> old;
        {
            QMutexLocker lock(&c.serviceMutex);
            old = std::move(c.service);
        }
        return old != nullptr;
    };
    // Each message's delivery mark is queued behind it when it is posted, so
    // with the service stopped, once a call queued now has run every message
    // posted is marked: none of their payloads is freed below after a
    // receiver took it. A receiver may deliver a long burst over several
    // passes, each ending early.
    const auto deliverPosted = [] {
        if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        bool behind = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&behind] { behind = true; }, Qt::QueuedConnection);
        while (!behind)
            QCoreApplication::sendPostedEvents();
    };
    stopService();
    deliverPosted();
    // What was delivered may have called the library again and started a
    // service anew; its jobs would reach the receivers the hooks below delete.
    while (stopService())
        deliverPosted();
    std::vector<std::function<void()>> hooks;
    {
        QMutexLocker lock(&singletonMutex());
        hooks.swap(c.resetHooks);
    }
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        (*it)();
    c.payloads.freeAll();
    c.barrier.clear();
    c.journal.clear();
    c.journal.clearOverrides();
    c.switches.clear();
    CGlobalSubtitleData::Reset();
}

namespace {
constexpr int kFollowRounds = 3;
} // namespace

bool settle(int timeoutMs)
{
    const SettleBarrier& barrier = core().barrier;
    QDeadlineTimer deadline(timeoutMs);
    // Work the caller deferred to the event loop before the call (a queued
    // call, a zero timer) is work from before the call: it runs first, and
    // what it starts, or defers once more, counts too. (No ticket is held
    // meanwhile: a receiver it runs may settle in turn.)
    for (int turn = 0; turn < 2; ++turn)
        QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const quint64 called = barrier.newest();
    quint64 upTo = called;
    for (int round = 0;; ++round) {
        // A periodic simulation's round scheduled meanwhile is left out: each
        // round schedules the next, and following them made every settle()
        // in a live meeting wait out four rounds of its reports.
        while (!barrier.doneUpTo(upTo, called)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(1);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // Work that began while it waited, such as the client's call from a
        // short timer it started while handling a message, is followed for a
        // few rounds; work that keeps coming does not hold settle() longer.
        const quint64 newest = barrier.newest();
        if (newest == upTo || round == kFollowRounds)
            return true;
        upTo = newest;
    }
}

} // namespace ZelSim
