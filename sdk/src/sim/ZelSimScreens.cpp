// Control surface for the displays of the simulation: screens added to and
// removed from the application through Qt's platform interface, so the
// client sees real QScreens and their signals.
#include "ZelSim.h"

#include "ScenarioSections.h"
#include "SimCore.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <optional>
#include <vector>

using namespace ZelSimInternal;

namespace {

// Adds, resizes and removes displays of the running application, and keeps the simulated display
// mode and window rectangles. The screen functions work on the GUI thread only and share one
// static record: each change is noted there, handed to Qt's window-system interface and flushed
// before the function returns. The first change also registers a reset hook, which takes the added
// screens out and gives the primary its old geometry back. Display mode and window rectangles live
// in SimState instead, reached through the service, and a scenario can preset the mode.
class SimScreen final : public QPlatformScreen {
public:
    SimScreen(const QRect& geometry, const QRect& available, const QString& name, qreal dpr)
        : m_geometry(geometry), m_available(available.isValid() ? available : geometry), m_name(name), m_dpr(dpr)
    {
    }
    qreal devicePixelRatio() const override { return m_dpr; }
    QRect geometry() const override { return m_geometry; }
    QRect availableGeometry() const override { return m_available; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
    QString name() const override { return m_name; }

private:
    QRect m_geometry;
    QRect m_available;
    QString m_name;
    qreal m_dpr = 1.0;
};

struct Screens {
    std::vector<SimScreen*> added;            // owned by Qt once added
    // Filled by the first setPrimaryScreen only, so later calls can't replace it with a geometry
    // that was already changed; emptied once it is restored.
    std::optional<std::pair<QRect, QRect>> primaryFirst;  // the primary's geometry before any change
    bool hookRegistered = false;
};

Screens& screens()
{
    static Screens s;
    return s;
}

bool onGuiThread()
{
    return qGuiApp && QThread::currentThread() == qGuiApp->thread();
}

// Window-system events can wait in Qt's queue; delivering them here lets the caller see the new
// geometry and its signals as soon as the call returns.
void flush()
{
    QWindowSystemInterface::flushWindowSystemEvents();
}

// Screens are the application's, not a singleton's; a reset still puts them
// back so one test's displays never reach the next.
void registerResetHook()
{
    Screens& s = screens();
    if (s.hookRegistered)
        return;
    // The hook clears the flag when it runs, so the first screen change after a reset registers it
    // again.
    s.hookRegistered = true;
    onReset([] {
        screens().hookRegistered = false;
        ZelSim::removeAddedScreens();
    });
}

QScreen* attachScreen(const QRect& geometry, const QRect& available, const QString& name, qreal dpr, bool primary)
{
    if (!onGuiThread() || !geometry.isValid() || dpr <= 0)
        return nullptr;
    // An unnamed screen is numbered after the primary: with none added it is sim-2, with one added
    // sim-3.
    auto* platform = new SimScreen(geometry, available,
                                   name.isEmpty() ? QStringLiteral("sim-%1").arg(screens().added.size() + 2) : name, dpr);
    screens().added.push_back(platform);
    registerResetHook();
    // Qt creates the QScreen in this call, so platform->screen() has a value only afterwards.
    QWindowSystemInterface::handleScreenAdded(platform, primary);
    flush();
    return platform->screen();
}

} // namespace

namespace ZelSim {

QScreen* setPrimaryScreen(const QRect& geometry, const QRect& available)
{
    if (!onGuiThread() || !geometry.isValid())
        return nullptr;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return nullptr;
    Screens& s = screens();
    if (!s.primaryFirst)
        s.primaryFirst = std::make_pair(primary->geometry(), primary->availableGeometry());
    registerResetHook();
    QWindowSystemInterface::handleScreenGeometryChange(primary, geometry, available.isValid() ? available : geometry);
    flush();
    return primary;
}

QScreen* addScreen(const QRect& geometry, const QRect& available, const QString& name)
{
    return attachScreen(geometry, available, name, 1.0, false);
}

QScreen* addScaledScreen(const QRect& geometry, const QRect& available, qreal devicePixelRatio, bool primary)
{
    return attachScreen(geometry, available, QString(), devicePixelRatio, primary);
}

bool removeScreen(QScreen* screen)
{
    if (!onGuiThread() || !screen)
        return false;
    Screens& s = screens();
    for (auto it = s.added.begin(); it != s.added.end(); ++it) {
        if ((*it)->screen() != screen)
            continue;
        // Kept aside because erase invalidates the iterator; the entry goes before Qt deletes the
        // object, so the list never holds a dangling pointer.
        SimScreen* platform = *it;
        s.added.erase(it);
        // Deletes the platform screen and its QScreen; windows on it move to the primary.
        QWindowSystemInterface::handleScreenRemoved(platform);
        flush();
        return true;
    }
    return false;
}

void removeAddedScreens()
{
    if (!onGuiThread())
        return;
    Screens& s = screens();
    while (!s.added.empty())
        removeScreen(s.added.back()->screen());
    // Comes after the removals: an added screen may have been the primary, and primaryScreen()
    // must name the original one again.
    if (s.primaryFirst) {
        if (QScreen* primary = QGuiApplication::primaryScreen())
            QWindowSystemInterface::handleScreenGeometryChange(primary, s.primaryFirst->first, s.primaryFirst->second);
        s.primaryFirst.reset();
        flush();
    }
}

void setWindowRect(unsigned long long window, const QRect& rect)
{
    // An invalid rectangle, such as a default QRect(), takes the window's entry out.
    service().withState([window, rect](SimState& s) {
        if (rect.isValid())
            s.windowRects[window] = rect;
        else
            s.windowRects.erase(window);
    });
}

} // namespace ZelSim

namespace ZelSim {

void setDisplayMode(int mode)
{
    service().withState([mode](SimState& s) { s.displays.fixedMode = mode < 0 ? -1 : mode; });
}

int displayMode()
{
    // Counted before the state is entered; without an application one screen is assumed.
    const int screens = qGuiApp ? qGuiApp->screens().size() : 1;
    return service().withState([screens](SimState& s) { return s.displays.modeFor(screens); });
}

bool menuAndDockHidden()
{
    return service().withState([](SimState& s) { return s.displays.menuAndDockHidden; });
}

} // namespace ZelSim

namespace ZelSimInternal {

namespace {
void parseDisplays(const Json::Value& v, SimState& state)
{
    using namespace scenario;
    if (!v.isObject())
        throw Error{QStringLiteral("field \"displays\" in the scenario must be an object")};
    checkKeys(v, "displays", {"mode"});
    // A missing mode gives -1, and lower values are raised to it as in setDisplayMode: -7 is
    // stored as -1.
    state.displays.fixedMode = integer(v, "mode", "displays", -1);
    if (state.displays.fixedMode < -1)
        state.displays.fixedMode = -1;
}
} // namespace

void registerDisplaySections() { scenario::registerSection({"displays", parseDisplays, 0}); }

} // namespace ZelSimInternal
