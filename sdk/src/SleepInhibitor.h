#pragma once
// Keeps the machine from going to sleep while a meeting runs: the desktop's
// screen-saver inhibit over the session bus, else a systemd-inhibit child.
// Both end by themselves when the program dies (the bus connection closes,
// the child watches our process).
//
// One per thread: the child process belongs to the thread that started it,
// so it is held and released there, and a thread that ends releases its hold.

#include <QString>

#include <memory>

class QProcess;

class SleepInhibitor {
public:
    static SleepInhibitor& forCurrentThread();

    SleepInhibitor() = default;
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // A second hold keeps the first; a release without a hold does nothing.
    void hold();
    void release();
    bool held() const { return !m_busName.isEmpty() || m_child; }

private:
    bool holdOverBus();
    bool holdWithChild();

    QString m_busName;   // our connection while the bus holds, else empty
    uint m_cookie = 0;
    std::unique_ptr<QProcess> m_child;
};
