// The hub's stack of toasts on screen: at most five, newest first, each one
// 10 pixels below the one before it; one pushed off the stack ends at once.
#include "QGlobalData.h"

#include "Common/Toast.h"

namespace {
constexpr int kMaxToasts = 5;
constexpr int kToastGap = 10;
} // namespace

void QGlobalData::onToastAdd(Toast* pToast)
{
    if (!pToast)
        return;
    // A toast put on the stack twice moves to the top instead of doubling.
    g_vecToast.removeAll(pToast);
    if (g_vecToast.size() >= kMaxToasts) {
        // Off the stack it would only wait hidden for its time: it ends now.
        Toast* pOldest = g_vecToast.last();
        pOldest->hide();
        onToastRemove(pOldest);
    }
    g_vecToast.prepend(pToast);
    for (int i = 1; i < g_vecToast.size(); ++i) {
        const Toast* pAbove = g_vecToast.at(i - 1);
        Toast* pToastI = g_vecToast.at(i);
        pToastI->move(pToastI->x(), pAbove->y() + pAbove->height() + kToastGap);
    }
}

void QGlobalData::onToastRemove(Toast* pToast)
{
    if (g_vecToast.contains(pToast)) {
        emit sigToastDelete(pToast);
        g_vecToast.removeAll(pToast);
    }
    if (!pToast)
        return;
    emit pToast->on_close_event();
    pToast->close();
    pToast->deleteLater();
}
