#pragma once
// What the whiteboard tests do as the user or read from the stand-in kit,
// whichever kit generation the board runs on, and the steps their rooms
// begin and end with.

#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "CGlobal.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "ZelSim.h"
#include "ZelSimWhiteboard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace WhiteboardTest {

// A stroke of the left button over the kit's drawing view, in its coordinates.
inline void drawLine(const QPoint& from, const QPoint& to)
{
    QWidget* view = ZelSim::whiteboardView();
    QVERIFY(view);
    auto send = [view](QEvent::Type type, const QPoint& pt, Qt::MouseButtons held) {
        QMouseEvent event(type, pt, view->mapToGlobal(pt), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A toolbar button takes the user's press once the toolbar is shown and
// enabled (the board enables it when the kit reports that it is up) and the
// button has its place (the toolbar has been painted) and is enabled.
inline bool canPress(const DlgWhiteBoardToolbar* bar, int id)
{
    return bar->isVisible() && bar->isEnabled() && bar->isToolEnabled(id) && !bar->buttonRect(id).isNull();
}

// Presses the button as the user does, once it can take the press; false on a hang.
[[nodiscard]] inline bool pressToolbarButton(DlgWhiteBoardToolbar* bar, int id)
{
    if (!QTest::qWaitFor([bar, id] { return canPress(bar, id); }, TestWaits::kHangMs))
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(id).center());
    return true;
}

inline void pressToolbar(DlgWhiteBoardToolbar* bar, int id)
{
    QVERIFY2(pressToolbarButton(bar, id), "the toolbar button never took a press");
}

// The next board of either kind starts from an all-zero remembered choice.
inline void forgetToolChoices()
{
    CGlobal& g = CGlobal::Instance();
    for (bool bNote : {false, true}) {
        bNote ? g.SaveNoteToolSel(0) : g.SaveWBToolSel(0);
        bNote ? g.SaveNotePenSel(0, 0) : g.SaveWBPenSel(0, 0);
        bNote ? g.SaveNoteLightSel(0, 0) : g.SaveWBLightSel(0, 0);
        bNote ? g.SaveNoteShapeSel(0, 0, 0) : g.SaveWBShapeSel(0, 0, 0);
    }
}

inline QColor pixelOf(QWidget* w, const QPoint& pt) { return w->grab().toImage().pixelColor(pt); }

// The arguments of each journalled call of that name, in order.
inline QList<QVariantList> kitCalls(const QString& name)
{
    QList<QVariantList> out;
    for (const ZelSim::Call& c : ZelSim::calls(name))
        out << c.args;
    return out;
}

inline bool kitCallSent(const QString& name, const QVariantList& args) { return kitCalls(name).contains(args); }

// The visible button of a box with that text, or null.
inline QPushButton* buttonLabelled(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// HOME in the test's own folder, so that saved pages go to a Pictures
// folder of its own.
inline void usePicturesIn(const QTemporaryDir& home)
{
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
             home.path() + QStringLiteral("/Pictures"));
}

// A fresh join with all-zero tool records, then the test's own preparation.
[[nodiscard]] inline bool joinWithFreshTools(RoomTest::RoomFixture& room, std::function<void()> before = {})
{
    RoomTest::Join how;
    how.before = [before] {
        forgetToolChoices();
        if (before)
            before();
        return true;
    };
    return room.join(how);
}

// The user shares a whiteboard from the room's share picker.
[[nodiscard]] inline bool shareOwnWhiteboard()
{
    MeetingRoomDialog* room = ControllerTest::room();
    return room && SharePickerDriver::choose(room->GetSelectShareSourcePtr(), SharePickerDriver::Kind::Whiteboard) &&
           ZelSim::settle();
}

// After each test: no prompt left, every board closed, the room left and
// the share state as at the start.
[[nodiscard]] inline bool closeBoardsAndRoom(RoomTest::RoomFixture& room)
{
    if (DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip())
        tip->hide();
    MeetingRoomShareManager* shares = MeetingRoomShareManager::GetInstance();
    shares->HideLumoWBAndAnnonate();
    if (!ZelSim::settle() || !room.close())
        return false;
    shares->ResetData();
    ShareManager::GetInstance()->SetShareStatus(0);
    QGlobalData::Instance().SetMySelfShare(false);
    ControllerTest::clearToasts();
    return true;
}

} // namespace WhiteboardTest
