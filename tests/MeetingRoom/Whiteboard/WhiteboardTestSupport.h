#pragma once
// What the whiteboard tests do as the user or read from the stand-in kit,
// whichever kit generation the board runs on.

#include "CGlobal.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoardToolbar.h"
#include "ZelSim.h"
#include "ZelSimWhiteboard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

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

inline void pressToolbar(DlgWhiteBoardToolbar* bar, int id)
{
    // A button has its place once the toolbar has been painted.
    QTRY_VERIFY(!bar->buttonRect(id).isNull());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(id).center());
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

} // namespace WhiteboardTest
