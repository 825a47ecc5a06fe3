/*
 * Turns direct calls on one shared listener object into Qt signals, passing the arguments on
 * unchanged, and releases message records handed back by address.
 */
#include "ZelSignalListener.h"

#include "Singleton.h"
#include "ZelMeetingTypes.h"

namespace {
CZelSignalListener* s_listener = nullptr;
}

CZelSignalListener::CZelSignalListener()
{
    // Queued delivery of the message signal needs the names known.
    qRegisterMetaType<uintptr_t>("uintptr_t");
    qRegisterMetaType<uintptr_t>("uintptr_t&");
    ZelSimInternal::toMainThread(this);
}

CZelSignalListener* CZelSignalListener::GetInstance()
{
    return ZelSimInternal::singleton(s_listener);
}

void CZelSignalListener::OnMessage(int msg, uintptr_t wParam, uintptr_t lParam)
{
    emit PostMsg(msg, wParam, lParam);
}

void CZelSignalListener::OnToast(const QString& text, int timeout, int imageId)
{
    emit ToastMsg(text, timeout, imageId);
}

void ZelReleaseMsgContent(stMsgContent* record)
{
    if (!record)
        return;
    // The journal gets only the address, taken before the release. A null record has already
    // returned by then and leaves no entry.
    ZelSimInternal::core().journal.record(QStringLiteral("ZelReleaseMsgContent"),
                                          {QVariant::fromValue(reinterpret_cast<quintptr>(record))});
    // Only records are released this way; anything else is ignored.
    ZelSimInternal::core().payloads.release(record);
}
