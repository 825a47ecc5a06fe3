#pragma once
// A window its owner builds when it is first needed instead of up front: a
// hidden dialog then costs nothing until the user asks for it. The owner
// hands over how to build and wire it; state the window shows is read by the
// window itself when built, so owners push state only into a built one.

#include <QPointer>

#include <functional>
#include <utility>

template <typename T> class LazyWindow {
public:
    using Build = std::function<T*()>;

    LazyWindow() = default;
    LazyWindow(const LazyWindow&) = delete;
    LazyWindow& operator=(const LazyWindow&) = delete;
    ~LazyWindow() { reset(); }

    void setBuild(Build build) { m_build = std::move(build); }
    // The window, built now if it was not yet (null without a way to build).
    T* get()
    {
        if (!built() && m_build) {
            m_window = m_build();
            m_guard = m_window;
        }
        return built();
    }
    // The window if it was built (and not deleted since), else null.
    T* built() const { return m_guard ? m_window : nullptr; }
    // Deletes the window and forgets how to build it.
    void reset()
    {
        m_build = nullptr;
        QObject* const window = m_guard.data();
        m_guard.clear();
        m_window = nullptr;
        delete window;
    }

private:
    Build m_build;
    // Held as a QObject so that owners need not see the window's class.
    T* m_window = nullptr;
    QPointer<QObject> m_guard;
};
