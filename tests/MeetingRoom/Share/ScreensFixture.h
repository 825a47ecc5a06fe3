#pragma once
// Two simulated screens beside each other, a room joined on the primary one
// and a window standing for the extended-screen window, for the tests of
// the windows' placement and of the dual-display dialog.

#include "RoomFixture.h"

#include "MeetingRoom/Share/ExtendScreenManager.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace ScreensTest {

// The primary screen with a menu bar, the second one with a task bar.
inline const QRect kPrimaryFull(0, 0, 1920, 1080);
inline const QRect kPrimary(0, 25, 1920, 1055);
inline const QRect kSecondFull(1920, 0, 1600, 900);
inline const QRect kSecond(1920, 0, 1600, 860);

inline ExtendScreenManager* screens() { return ExtendScreenManager::GetInstance(); }

// The widget's centre is the rectangle's (halves truncated either way).
inline bool centredOn(const QWidget* w, const QRect& rc)
{
    const QPoint d = w->geometry().center() - rc.center();
    return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
}

// The extended-screen window fills the screen, one pixel wider.
inline QRect extendGeometryFor(const QRect& rc) { return rc.adjusted(0, 0, 1, 0); }

// Runs a change of the displays. A new display mode tells the screen
// module a second later: that is waited for, so it is never taken for
// what a test does next.
template <typename Change> bool displaysChange(Change change)
{
    const int iModeBefore = screens()->m_iDisplayMode;
    change();
    if (screens()->m_iDisplayMode == iModeBefore)
        return true;
    // What the change told at once does not count.
    const int told = ZelSim::callCount(QStringLiteral("ZELScreen_ChangePrimaryScreen"));
    return QTest::qWaitFor(
        [told] { return ZelSim::callCount(QStringLiteral("ZELScreen_ChangePrimaryScreen")) > told; }, 60000);
}

class ScreensFixture {
public:
    // The room joined, then the second screen attached and the window that
    // stands for the extended-screen window handed to the manager.
    [[nodiscard]] bool join(RoomTest::Join how = {})
    {
        // The first question for the display mode is answered before the
        // room exists, so its delayed report cannot fall into the test.
        if (!displaysChange([] { screens()->GetDisplayMode(); }) || !m_room.join(how))
            return false;
        ExtendScreenManager* manager = screens();
        manager->SetUserDualMode(false);
        manager->SetMainWndShouldInPrimaryScreen(true);
        if (!ZelSim::setPrimaryScreen(kPrimaryFull, kPrimary))
            return false;
        if (!displaysChange([this] { m_second = ZelSim::addScreen(kSecondFull, kSecond, QStringLiteral("副屏")); }) ||
            !m_second)
            return false;
        if (!manager->GetExtendScreenWnd())
            return false;
        // A room of a size that fits either screen, on the primary one.
        room()->showNormal();
        room()->resize(1200, 760);
        room()->move(100, 100);
        return QTest::qWaitForWindowExposed(room(), TestWaits::kHangMs);
    }

    // Dual mode on with the displays extended, laid out as the room does
    // when a share ends.
    [[nodiscard]] bool enterDualLayout()
    {
        ExtendScreenManager* manager = screens();
        manager->SetSecondaryDisplayMode(ExtendScreenManager::DisplayExtend);
        manager->SetUserDualMode(true);
        manager->InitShowStatus(false);
        return manager->GetDisplayMode() == ExtendScreenManager::DisplayExtend && extend()->isVisible() &&
               centredOn(room(), kPrimary) && extend()->geometry() == extendGeometryFor(kSecondFull);
    }

    [[nodiscard]] bool close()
    {
        ExtendScreenManager* manager = screens();
        manager->SetUserDualMode(false);
        manager->SetMainWndShouldInPrimaryScreen(true);
        const bool closed = m_room.close();
        if (QWidget* extend = manager->GetExtendScreenWnd())
            extend->hide();
        const bool settled = displaysChange([] { ZelSim::removeAddedScreens(); });
        m_second = nullptr;
        return closed && settled;
    }

    MeetingRoomDialog* room() const { return m_room.room(); }
    ToolBarWidget* toolbar() const { return m_room.toolbar(); }
    QWidget* extend() const { return screens()->GetExtendScreenWnd(); }
    QScreen* second() const { return m_second; }
    RoomTest::RoomFixture& roomFixture() { return m_room; }

private:
    RoomTest::RoomFixture m_room;
    QScreen* m_second = nullptr;
};

} // namespace ScreensTest
