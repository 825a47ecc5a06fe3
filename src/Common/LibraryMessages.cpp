#include "Common/LibraryMessages.h"

#include "ZelSignalListener.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

LibraryMessages::LibraryMessages() = default;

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
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_inboxMutex);
        m_inbox.push_back({msg, wParam, lParam});
        generation = m_inboxGeneration;
    }
    // One wake-up per message, taking that message only: one taken with an
    // earlier message's wake-up would overtake what the library queued to
    // the main thread in between (a signal, the joined meeting's id).
    QMetaObject::invokeMethod(this, [this, generation] { takeInbox(generation); }, Qt::QueuedConnection);
}

void LibraryMessages::takeInbox(quint64 generation)
{
    Posted p;
    {
        QMutexLocker lock(&m_inboxMutex);
        // Its message went with an old listener.
        if (generation != m_inboxGeneration || m_inbox.empty())
            return;
        p = m_inbox.front();
        m_inbox.pop_front();
    }
    m_pending.push_back({std::make_shared<const LibraryMessage>(p.msg, p.wParam, p.lParam), 0, kNotStarted});
    // Also when nested in a slot's event loop: the subscribers after it get
    // the earlier message first, then everyone gets this one.
    drain();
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
    {
        QMutexLocker lock(&m_inboxMutex);
        m_inbox.clear();
        ++m_inboxGeneration;
    }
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
