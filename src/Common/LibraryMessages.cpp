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
    // Automatic connection: queued when the library posts from its threads,
    // direct when the program posts on the main thread.
    connect(listener, &CZelSignalListener::PostMsg, this, &LibraryMessages::onMessage);
    connect(listener, &QObject::destroyed, this, &LibraryMessages::dropAll);
}

void LibraryMessages::onMessage(int msg, uintptr_t wParam, uintptr_t lParam)
{
    m_pending.push_back({msg, wParam, lParam, 0, m_subscribers.size()});
    // Also when nested in a slot's event loop: the subscribers after it get
    // the earlier message first, then everyone gets this one.
    drain();
}

void LibraryMessages::drain()
{
    ++m_depth;
    while (!m_pending.empty()) {
        Pending& front = m_pending.front();
        if (front.next >= front.end) {
            m_pending.pop_front();
            continue;
        }
        const size_t i = front.next++;
        const int msg = front.msg;
        const uintptr_t wParam = front.wParam;
        const uintptr_t lParam = front.lParam;
        // The front may be gone once the slot returns; the subscriber stays
        // where it is while anything is being delivered.
        Subscriber& subscriber = m_subscribers[i];
        if (subscriber.receiver)
            subscriber.call(msg, wParam, lParam);
    }
    if (--m_depth == 0)
        compact();
}

void LibraryMessages::dropAll()
{
    // As connections to the old listener would have gone with it.
    for (Subscriber& s : m_subscribers)
        s.receiver.clear();
    m_pending.clear();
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
