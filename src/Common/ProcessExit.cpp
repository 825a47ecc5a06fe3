#include "ProcessExit.h"

#include <QMutex>

#include <csignal>
#include <unistd.h>

namespace ProcessExit {
namespace {
QMutex s_mutex;
Hook s_hook;
} // namespace

void setHook(Hook hook)
{
    QMutexLocker lock(&s_mutex);
    s_hook = std::move(hook);
}

bool hasHook()
{
    QMutexLocker lock(&s_mutex);
    return bool(s_hook);
}

void killSelf(int signal)
{
    Hook hook;
    {
        QMutexLocker lock(&s_mutex);
        hook = s_hook;
    }
    if (hook) {
        hook(signal);
        return;
    }
    ::kill(::getpid(), signal);
}

} // namespace ProcessExit
