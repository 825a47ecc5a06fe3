#pragma once
// The steps of a kit run that both generations take alike. Each kit names
// itself in the log lines (`who`, "LumoWB" or "LumoWBv1"); the reports go to
// its own delegate. Main thread only.

#include "WhiteboardCanvas.h"

#include "sim/SimCore.h"

#include <QDebug>

#include <type_traits>

namespace LumoWBInner {

inline void warn(const char* who, const QString& what)
{
    qWarning().noquote() << QStringLiteral("[SDK]%1 %2").arg(QLatin1String(who), what);
}

// The process's one kit object of a generation, made on first use and
// after each destroy; a stand-in reset ends it without reports.
template <class Access>
class KitSlot {
public:
    using Kit = std::remove_pointer_t<decltype(Access::make())>;

    Kit* get()
    {
        if (!m_kit) {
            m_kit = Access::make();
            if (!m_hooked) {
                m_hooked = true;
                ZelSimInternal::onReset([this] {
                    Kit* kit = take();
                    m_hooked = false;
                    Access::drop(kit);
                });
            }
        }
        return m_kit;
    }
    Kit* current() const { return m_kit; }
    Kit* take()
    {
        Kit* kit = m_kit;
        m_kit = nullptr;
        return kit;
    }

private:
    Kit* m_kit = nullptr;
    bool m_hooked = false;
};

// Ends a kit object taken from its slot: its view goes at once, the
// delegate it had hears of it after the call.
template <class Kit>
void endKit(Kit* kit, Canvas& c)
{
    auto* delegate = kit->delegate();
    c.detach();
    kit->deleteLater();
    reportTo(delegate, [](auto* d) { d->wbDestroyCompleted(); });
}

// Starts a run over a board of the given size; the start's report follows,
// a failure when scripted or without a room. Ignored while a run is on.
template <class Kit>
void startRun(Kit* kit, Canvas& c, const LumoWBInfoModel& model, const QSize& board, bool scriptedFailure,
              const char* who)
{
    if (c.run != Canvas::Idle) {
        warn(who, QStringLiteral("initWBWithConfig while a run is on: ignored"));
        return;
    }
    c.prepareRun(model, board);
    if (model.roomId.isEmpty())
        warn(who, QStringLiteral("initWBWithConfig without a room: the start fails"));
    const bool ok = !scriptedFailure && !model.roomId.isEmpty();
    c.run = Canvas::Starting;
    QPointer<Kit> self(kit);
    Canvas* canvas = &c;   // owned by the kit: alive while self is
    const QString room = model.roomId;
    later([self, canvas, ok, room] {
        if (!self || canvas->run != Canvas::Starting)
            return;
        canvas->run = ok ? Canvas::Running : Canvas::Failed;
        if (self->delegate())
            self->delegate()->wbInitCompleted(ok, room);
    });
}

// Lays the drawing view over the host's view and reports it and the page.
template <class Kit>
void layView(Kit* kit, Canvas& c, QWidget* host, const char* who)
{
    if (c.run != Canvas::Running) {
        warn(who, QStringLiteral("setWBViewWithWbView outside a running board: ignored"));
        return;
    }
    c.attach(host);
    QPointer<QWidget> view = c.view();
    const int total = int(c.pages.size());
    const int cur = c.curPage + 1;
    report(kit, [view](auto* d) {
        if (view)
            d->wbGetControlView(view);
    });
    report(kit, [cur, total](auto* d) { d->wbUpdatePageInfoWithCurPage(cur, total); });
}

template <class Kit>
void exitRun(Kit* kit, Canvas& c, const char* who)
{
    if (c.run == Canvas::Idle || c.run == Canvas::Exiting) {
        warn(who, QStringLiteral("exitWithNeedLogout without a run: ignored"));
        return;
    }
    c.run = Canvas::Exiting;
    if (c.view())
        c.view()->hide();
    report(kit, [](auto* d) { d->wbExitCompleted(true); });
}

// Pages count from 1; the page after the last adds one, any other number
// is ignored. The page report follows a change.
template <class Kit>
void changePage(Kit* kit, Canvas& c, int pageNum, const char* who)
{
    const int total = int(c.pages.size());
    if (pageNum < 1 || pageNum > total + 1) {
        warn(who, QStringLiteral("changePageToPageNum: no page %1 of %2").arg(pageNum).arg(total));
        return;
    }
    c.goToPage(pageNum - 1);
    const int now = int(c.pages.size());
    report(kit, [pageNum, now](auto* d) { d->wbUpdatePageInfoWithCurPage(pageNum, now); });
}

// The colour and width indexes of a tool (11 highlighter, 12 shape, else
// the pen and text); out-of-range indexes are ignored.
inline void setStyle(Canvas& c, int indexColor, int indexWidth, int tool, const char* who)
{
    if (indexColor < 0 || indexColor > 6 || indexWidth < 0 || indexWidth > 4) {
        warn(who, QStringLiteral("colour %1 or width %2 out of range: ignored").arg(indexColor).arg(indexWidth));
        return;
    }
    if (tool == 11) {
        c.highlighterColorIdx = indexColor;
        c.highlighterWidthIdx = indexWidth;
    } else if (tool == 12) {
        c.shapeColorIdx = indexColor;
        c.shapeWidthIdx = indexWidth;
    } else {
        c.colorIdx = indexColor;
        c.widthIdx = indexWidth;
    }
}

} // namespace LumoWBInner
