#include "Common/LibraryMessages.h"

#include "ZelSignalListener.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
// Qt's own queue of posted events: ending a pass over it early is not public.
// Built and run against the same Qt release, whose private layout it reads.
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>

#include <algorithm>

namespace {

// Ends the running pass over the thread's posted events after the event being
// delivered: the rest stays queued, in order, for the next pass, and the event
// loop runs its timers and input first instead of sleeping.
void endPostedEventPass(QObject* onThread)
{
    QThreadData* data = QObjectPrivate::get(onThread)->threadData.loadRelaxed();
    QMutexLocker lock(&data->postEventList.mutex);
    // The pass stops once it reaches the insertion offset; startOffset is the next event's index.
    data->postEventList.insertionOffset = data->postEventList.startOffset;
    data->canWait = false;
}

} // namespace

// A message from one of the library's threads, on its way to the main thread.
class LibraryMessages::Posted : public QEvent {
public:
    static QEvent::Type type()
    {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    Posted(int msg, uintptr_t wParam, uintptr_t lParam, quint64 generation)
        : QEvent(type()), msg(msg), wParam(wParam), lParam(lParam), generation(generation)
    {
    }
    const int msg;
    const uintptr_t wParam;
    const uintptr_t lParam;
    const quint64 generation;
};

LibraryMessages::LibraryMessages()
{
    Posted::type();   // registered before any library thread posts
    m_clock.start();
}

LibraryMessages* LibraryMessages::instance()
{
    // Lives as long as the process: receivers unsubscribe at any time.
    static LibraryMessages* relay = new LibraryMessages;
    return relay;
}

void LibraryMessages::add(QObject* receiver, Call call)
{
    Q_ASSERT_X(QThread::currentThread() == thread() && receiver->thread() == thread(), "LibraryMessages",
               "subscribers live on the main thread");
    attach();
    if (m_depth == 0)
        compact();
    m_subscribers.push_back({receiver, std::move(call)});
}

void LibraryMessages::unsubscribe(QObject* receiver)
{
    LibraryMessages* self = instance();
    for (Subscriber& s : self->m_subscribers) {
        if (s.receiver == receiver)
            s.receiver.clear();
    }
    if (self->m_depth == 0)
        self->compact();
}

int LibraryMessages::subscriberCount()
{
    const auto& all = instance()->m_subscribers;
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Subscriber& s) { return !s.receiver.isNull(); }));
}

void LibraryMessages::attach()
{
    CZelSignalListener* listener = CZelSignalListener::GetInstance();
    if (m_listener == listener)
        return;
    dropAll();
    m_listener = listener;
    // Direct: onPosted sorts out the posting thread itself.
    connect(listener, &CZelSignalListener::PostMsg, this, &LibraryMessages::onPosted, Qt::DirectConnection);
    connect(listener, &QObject::destroyed, this, &LibraryMessages::dropAll);
}

void LibraryMessages::onPosted(int msg, uintptr_t wParam, uintptr_t lParam)
{
    if (QThread::currentThread() == thread()) {
        // The program posts a few itself: delivered at once, as a direct call would be.
        m_pending.push_back({std::make_shared<const LibraryMessage>(msg, wParam, lParam), 0, kNotStarted});
        drain();
        return;
    }
    // An event per message, posted straight to the main thread's queue: it
    // keeps its place among what the library queued there before and after
    // it (a signal, the joined meeting's id), and costs one allocation.
    QCoreApplication::postEvent(this, new Posted(msg, wParam, lParam, m_generation.load(std::memory_order_acquire)));
}

void LibraryMessages::customEvent(QEvent* event)
{
    if (event->type() != Posted::type())
        return;
    const auto* p = static_cast<const Posted*>(event);
    // Its message went with an old listener.
    if (p->generation != m_generation.load(std::memory_order_acquire))
        return;
    const qint64 now = m_clock.nsecsElapsed();
    if (m_runStart < 0 || now - m_runLast > kPauseNs)
        m_runStart = now;
    m_pending.push_back({std::make_shared<const LibraryMessage>(p->msg, p->wParam, p->lParam), 0, kNotStarted});
    // Also when nested in a slot's event loop: the subscribers after it get
    // the earlier message first, then everyone gets this one.
    drain();
    yieldAfterLongRun();
}

void LibraryMessages::yieldAfterLongRun()
{
    m_runLast = m_clock.nsecsElapsed();
    if (m_runLast - m_runStart < kSliceNs)
        return;
    // Qt would deliver the whole burst in one pass, input and timers waiting
    // behind it. Only the rest of the pass waits: what came before is done.
    m_runStart = -1;
    endPostedEventPass(this);
}

void LibraryMessages::drain()
{
    ++m_depth;
    while (!m_pending.empty()) {
        Pending& front = m_pending.front();
        if (front.end == kNotStarted)
            front.end = m_subscribers.size();
        if (front.next >= front.end) {
            m_pending.pop_front();
            continue;
        }
        const size_t i = front.next++;
        // The front may be gone once the slot returns (a nested delivery, a
        // reset): the message stays until this slot is done with it. The
        // subscriber stays where it is while anything is being delivered.
        const std::shared_ptr<const LibraryMessage> message = front.message;
        Subscriber& subscriber = m_subscribers[i];
        if (subscriber.receiver)
            subscriber.call(*message);
    }
    if (--m_depth == 0)
        compact();
}

void LibraryMessages::dropAll()
{
    // As connections to the old listener would have gone with it.
    for (Subscriber& s : m_subscribers)
        s.receiver.clear();
    // Taken messages are ours: released here, or by the slot still running
    // one. Those never taken are still the library's, which frees them itself.
    m_pending.clear();
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    if (m_depth == 0)
        compact();
}

void LibraryMessages::compact()
{
    Q_ASSERT(m_depth == 0 && m_pending.empty());
    m_subscribers.erase(std::remove_if(m_subscribers.begin(), m_subscribers.end(),
                                       [](const Subscriber& s) { return s.receiver.isNull(); }),
                        m_subscribers.end());
}
