#pragma once
// The meeting library's numbered messages, handed on to the program's
// receivers on the main thread.
//
// The library emits CZelSignalListener::PostMsg from its own threads. A
// receiver connected there directly costs one queued event per message, and
// the program has a score of receivers; here each message costs one queued
// event for all of them, and the relay calls every subscriber in
// subscription order. Each subscriber sees the messages on the main thread
// in posting order, none ahead of what the library queued to the main
// thread before it (its signals, its own state), and one that runs a nested
// event loop in its slot does not hold later messages back, nor the message
// from the subscribers after it.
//
// A long run of messages (thousands at once when a crowded room's media
// starts) is delivered in slices of a few milliseconds: after each the event
// loop has its turn (input, timers) before the rest, which stays queued in
// place, so nothing the library queued later overtakes it and settle()-like
// waits for the work behind it still see it pending.
//
// The relay owns what a message carries (LibraryMessage): it is released
// once, when the last subscriber has seen the message and every slot that
// got it has returned, also when nobody handles it and when the listener
// goes mid-delivery. Subscribers only borrow it.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include "Common/LibraryMessage.h"
#include "ZelSignalListener.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>


class LibraryMessages : public QObject {
    Q_OBJECT
public:
    // Subscribes a main-thread receiver; it gets every message posted from
    // now on until it is destroyed or unsubscribed, and borrows what the
    // message carries for the call. A listener of the library made anew (a
    // reset of the stand-in) starts with no subscribers.
    template <class R, class T>
    static void subscribe(R* receiver, void (T::*slot)(int, uintptr_t, uintptr_t))
    {
        static_assert(std::is_base_of<T, R>::value, "the slot must be the receiver's");
        T* target = receiver;
        instance()->add(receiver,
                        [target, slot](const LibraryMessage& m) { (target->*slot)(m.id(), m.wParam(), m.lParam()); });
    }
    // The same with the message and its typed payload.
    template <class R, class T> static void subscribe(R* receiver, void (T::*slot)(const LibraryMessage&))
    {
        static_assert(std::is_base_of<T, R>::value, "the slot must be the receiver's");
        T* target = receiver;
        instance()->add(receiver, [target, slot](const LibraryMessage& m) { (target->*slot)(m); });
    }
    // No further message reaches receiver, also not the one being delivered.
    static void unsubscribe(QObject* receiver);
    static int subscriberCount();

private:
    using Call = std::function<void(const LibraryMessage&)>;
    struct Subscriber {
        QPointer<QObject> receiver;
        Call call;
    };
    class Posted;
    static constexpr size_t kNotStarted = size_t(-1);
    // How long a run of messages holds the main thread before the event loop
    // gets its turn; a pause as long as a quarter of it starts a new run.
    static constexpr qint64 kSliceNs = 4'000'000;
    static constexpr qint64 kPauseNs = kSliceNs / 4;
    struct Pending {
        // Shared with the slots running it: released once the last of them returned.
        std::shared_ptr<const LibraryMessage> message;
        size_t next;   // the next subscriber to call
        size_t end;    // subscribers when its delivery began: later ones do not get it
    };

    LibraryMessages();
    static LibraryMessages* instance();
    void add(QObject* receiver, Call call);
    void attach();
    void onPosted(int msg, uintptr_t wParam, uintptr_t lParam);   // any thread
    void customEvent(QEvent* event) override;
    void drain();
    void dropAll();
    void compact();
    void yieldAfterLongRun();

    QPointer<CZelSignalListener> m_listener;
    // A deque: a subscriber added from a slot leaves the running one in place.
    std::deque<Subscriber> m_subscribers;
    std::deque<Pending> m_pending;
    int m_depth = 0;
    QElapsedTimer m_clock;
    qint64 m_runStart = -1;   // on m_clock, -1 when no run is on
    qint64 m_runLast = 0;     // when the run's last message was done

    // One more at each drop: messages posted before it went with the old listener.
    std::atomic<quint64> m_generation{0};
};
