#pragma once
// A thread of the library other than the service thread (assistant, and
// later media: frames, audio). Reach it through singleton(slot), so that a
// reset of the stand-in stops and joins it; it calls client functions with
// no lock of the stand-in held.

#include <QObject>
#include <QThread>

#include <functional>

namespace ZelSimInternal {

class OwnedThread;
// Known to the end of the process, which stops them before static destruction.
void registerOwnedThread(OwnedThread* thread);
void unregisterOwnedThread(OwnedThread* thread);

class OwnedThread {
public:
    explicit OwnedThread(const QString& name)
    {
        m_thread.setObjectName(name);
        m_worker.moveToThread(&m_thread);
        m_thread.start();
        registerOwnedThread(this);
    }
    ~OwnedThread()
    {
        unregisterOwnedThread(this);
        stop();
    }
    // Ends the thread; work queued later is dropped.
    void stop()
    {
        m_thread.quit();
        m_thread.wait();
    }
    OwnedThread(const OwnedThread&) = delete;
    OwnedThread& operator=(const OwnedThread&) = delete;

    // Runs fn on the thread and returns once it has returned.
    void runBlocking(const std::function<void()>& fn)
    {
        if (QThread::currentThread() == &m_thread) {
            fn();
            return;
        }
        QMetaObject::invokeMethod(&m_worker, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
    }
    // Queues fn on the thread; dropped when the thread is stopped first.
    void run(std::function<void()> fn) { QMetaObject::invokeMethod(&m_worker, std::move(fn), Qt::QueuedConnection); }
    QThread* thread() { return &m_thread; }

private:
    QThread m_thread;
    QObject m_worker;
};

} // namespace ZelSimInternal
